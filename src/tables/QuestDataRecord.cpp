#include "tables/QuestDataRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/ByteReader.h"
#include "core/CBinaryFile.h"
#include "core/ClientLog.h"

namespace {

constexpr long long kMaxQuestFileBytes = 64ll << 20;
constexpr size_t kMaxStringLength = 255;

bool ReadQuestString(QuestFileReader& r, std::string& out) {
    return r.String(out);
}

uint16_t ReadItemCount(QuestFileReader& r, uint32_t version) {
    return version < 22 ? r.U8() : r.U16();
}

// int16 count, then {int32 item type, count}; the first entry per type wins.
void ReadItemCountMap(QuestFileReader& r, uint32_t version, std::map<int32_t, uint16_t>& out) {
    const int16_t n = r.I16();
    for (int16_t i = 0; i < n && r.Ok(); ++i) {
        const int32_t type = r.I32();
        const uint16_t count = ReadItemCount(r, version);
        if (r.Ok()) out.emplace(type, count);
    }
}

void WriteQuestString(CBinaryFile& f, const std::string& text) {
    f.WriteStdString(text.size() > kMaxStringLength ? text.substr(0, kMaxStringLength) : text);
}

void WriteItemCountMap(CBinaryFile& f, const std::map<int32_t, uint16_t>& items) {
    f.WriteShort(static_cast<int16_t>(items.size()));
    for (const auto& [type, count] : items) {
        f.WriteInt(type);
        f.WriteShort(count);
    }
}

int32_t ClampOptionCount(int32_t n) {
    return n < 0 ? 0 : (n > QuestRewardItem::kMaxOptions ? QuestRewardItem::kMaxOptions : n);
}

void ReadOptions(QuestFileReader& r, QuestRewardItem& item) {
    for (auto& [id, value] : item.options) {
        id = r.I32();
        value = r.I32();
    }
}

// Limits are minutes and are counted in seconds: a limit past what seconds can hold is cut there.
constexpr int32_t kMaxLimitMinutes = std::numeric_limits<int32_t>::max() / 60;

int32_t CappedMinutes(int32_t minutes) {
    if (minutes <= kMaxLimitMinutes && minutes >= -kMaxLimitMinutes) return minutes;
    ClientLogOnce("quest.limit.capped", "quest.bin: a time limit of %d minutes is cut to %d", minutes,
                  kMaxLimitMinutes);
    return minutes > 0 ? kMaxLimitMinutes : -kMaxLimitMinutes;
}

int32_t StoredLimit(int32_t minutes) {
    return minutes < 1 ? -1 : CappedMinutes(minutes);
}

}  // namespace

bool QuestFileReader::Take(bool read, size_t n) {
    if (!read) return Fail();
    m_Position += n;
    return true;
}

uint8_t QuestFileReader::U8() {
    uint8_t v = 0;
    return m_Ok && Take(m_File.ReadByte(&v), 1) ? v : 0;
}

int16_t QuestFileReader::I16() {
    int16_t v = 0;
    return m_Ok && Take(m_File.ReadShort(&v), 2) ? v : 0;
}

int32_t QuestFileReader::I32() {
    int32_t v = 0;
    return m_Ok && Take(m_File.ReadInt(&v), 4) ? v : 0;
}

float QuestFileReader::F32() {
    const int32_t bits = I32();
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool QuestFileReader::ReadBytes(void* out, size_t n) {
    if (!m_Ok) return false;
    return n == 0 || Take(m_File.Read(out, n), n);
}

bool QuestFileReader::Skip(size_t n) {
    uint8_t scratch[64];
    while (n > 0 && m_Ok) {
        const size_t step = std::min(n, sizeof scratch);
        ReadBytes(scratch, step);
        n -= step;
    }
    return m_Ok;
}

bool QuestFileReader::String(std::string& out) {
    if (!m_Ok) return false;
    int required = 0;
    if (m_File.ReadStdString256(out, &required)) {
        m_Position += 4 + static_cast<size_t>(required - 1);
        return true;
    }
    if (required >= 0) return Fail();
    m_Position += 4;
    return true;
}

void QuestRewardItem::ReadBlock(QuestFileReader& r) {
    itemType = r.I32();
    count = r.U16();
    rewardFlag = r.U8();
    r.U8();
    rewardValue = r.I32();
    optionCount = ClampOptionCount(r.I32());
    ReadOptions(r, *this);
}

std::unique_ptr<SubQuestDataRecord> SubQuestDataRecord::Create(int32_t kind) {
    switch (kind) {
        case kTalk:
            return std::make_unique<GotoType_SubQuestDataRecord>();
        case kGetItems:
            return std::make_unique<GetType_SubQuestDataRecord>();
        case kKill:
            return std::make_unique<KillType_SubQuestDataRecord>();
        case kValue:
            return std::make_unique<SubQuestDataRecord>();
        case kMovement:
            return std::make_unique<MovementType_SubQuestDataRecord>();
        case kDlgLsn:
            return std::make_unique<DlgLsnType_SubQuestDataRecord>();
        default:
            return nullptr;
    }
}

bool SubQuestDataRecord::Read(QuestFileReader& r, int32_t questId, uint32_t version) {
    m_Kind = r.U8();
    m_Index = r.U8();
    const int16_t p = r.I16();
    if (p > 0) {
        m_Prerequisites.assign(static_cast<size_t>(p), 255);
        for (uint8_t& b : m_Prerequisites) b = r.U8();
    }
    m_ExtraFlag = r.U8();
    m_QuestId = r.I32();
    if (m_QuestId != questId) m_QuestId = questId;
    if (!ReadQuestString(r, m_Name)) return false;
    m_ExtraByte = r.U8();
    m_ExtraValue1 = r.I32();
    m_ExtraValue2 = r.I32();
    m_TimeLimit = StoredLimit(r.I32());
    if (version >= 2) {
        m_ValueRecord.kind = r.I32();
        m_ValueRecord.a = r.I32();
        m_ValueRecord.b = r.I32();
        r.ReadBytes(m_ValueRecord.rest.data(), m_ValueRecord.rest.size());
    }
    return r.Ok();
}

void SubQuestDataRecord::Write(CBinaryFile& f) const {
    f.WriteByte(m_Kind);
    f.WriteByte(m_Index);
    f.WriteShort(static_cast<int16_t>(m_Prerequisites.size()));
    for (uint8_t index : m_Prerequisites) f.WriteByte(index);
    f.WriteByte(m_ExtraFlag);
    f.WriteInt(m_QuestId);
    WriteQuestString(f, m_Name);
    f.WriteByte(m_ExtraByte);
    f.WriteInt(m_ExtraValue1);
    f.WriteInt(m_ExtraValue2);
    f.WriteInt(m_TimeLimit);
    f.WriteInt(m_ValueRecord.kind);
    f.WriteInt(m_ValueRecord.a);
    f.WriteInt(m_ValueRecord.b);
    f.Write(m_ValueRecord.rest.data(), m_ValueRecord.rest.size());
}

void SubQuestDataRecord::Write(ByteWriter& w) const {
    char* bytes = nullptr;
    size_t size = 0;
    {
        CBinaryFile f;
        if (!f.Attach(open_memstream(&bytes, &size))) return;
        Write(f);
        // Closing the stream settles the bytes and their count.
        if (!f.Close()) size = 0;
    }
    if (bytes && size > 0) w.Bytes(bytes, size);
    std::free(bytes);
}

bool GotoType_SubQuestDataRecord::Read(QuestFileReader& r, int32_t questId, uint32_t version) {
    if (!SubQuestDataRecord::Read(r, questId, version)) return false;
    m_TargetNpc = r.I32();
    ReadItemCountMap(r, version, m_HandInItems);
    ReadItemCountMap(r, version, m_SecondItems);
    return ReadQuestString(r, m_TalkDialog) && ReadQuestString(r, m_RetalkDialog);
}

void GotoType_SubQuestDataRecord::Write(CBinaryFile& f) const {
    SubQuestDataRecord::Write(f);
    f.WriteInt(m_TargetNpc);
    WriteItemCountMap(f, m_HandInItems);
    WriteItemCountMap(f, m_SecondItems);
    WriteQuestString(f, m_TalkDialog);
    WriteQuestString(f, m_RetalkDialog);
}

bool GetType_SubQuestDataRecord::Read(QuestFileReader& r, int32_t questId, uint32_t version) {
    if (!SubQuestDataRecord::Read(r, questId, version)) return false;
    m_TargetItem = r.I32();
    m_GroupCount = r.I32();
    if (!r.Ok() || m_GroupCount < 0 || m_GroupCount > kMaxGroups) return r.Fail();
    for (int32_t g = 0; g < m_GroupCount && r.Ok(); ++g) {
        QuestItemGroup& group = m_Groups[static_cast<size_t>(g)];
        if (version >= 19) {
            const int32_t n = r.I32();
            for (int32_t i = 0; i < n && r.Ok(); ++i) {
                const int32_t type = r.I32();
                if (r.Ok()) group.itemTypes.push_back(type);
            }
            group.groupValue = r.U8();
        } else {
            const int slots = version >= 7 ? 10 : 5;
            for (int i = 0; i < slots; ++i) {
                const int32_t type = r.I32();
                if (r.Ok() && type != -1) group.itemTypes.push_back(type);
            }
            group.groupValue = r.U8();
            r.Skip(3);
        }
    }
    m_RequiredCount = r.U16();
    m_GetFlag = r.U8();
    return r.Ok();
}

void GetType_SubQuestDataRecord::Write(CBinaryFile& f) const {
    SubQuestDataRecord::Write(f);
    f.WriteInt(m_TargetItem);
    f.WriteInt(m_GroupCount);
    for (int32_t g = 0; g < m_GroupCount && g < kMaxGroups; ++g) {
        const QuestItemGroup& group = m_Groups[static_cast<size_t>(g)];
        f.WriteInt(static_cast<int32_t>(group.itemTypes.size()));
        for (int32_t type : group.itemTypes) f.WriteInt(type);
        f.WriteByte(group.groupValue);
    }
    f.WriteShort(m_RequiredCount);
    f.WriteByte(m_GetFlag);
}

bool KillType_SubQuestDataRecord::Read(QuestFileReader& r, int32_t questId, uint32_t version) {
    if (!SubQuestDataRecord::Read(r, questId, version)) return false;
    if (version >= 19) {
        const int32_t n = r.I32();
        for (int32_t i = 0; i < n && r.Ok(); ++i) {
            const int32_t type = r.I32();
            if (r.Ok()) m_Monsters.push_back(type);
        }
    } else {
        const int slots = version >= 7 ? 10 : 5;
        for (int i = 0; i < slots; ++i) {
            const int32_t type = r.I32();
            if (r.Ok() && type != 0 && type != -1) m_Monsters.push_back(type);
        }
    }
    m_KillTarget = r.I32();
    m_RequiredCount = r.U16();
    m_KillFlag = r.U8();
    m_KillValue = r.I32();
    return r.Ok();
}

void KillType_SubQuestDataRecord::Write(CBinaryFile& f) const {
    SubQuestDataRecord::Write(f);
    f.WriteInt(static_cast<int32_t>(m_Monsters.size()));
    for (int32_t type : m_Monsters) f.WriteInt(type);
    f.WriteInt(m_KillTarget);
    f.WriteShort(m_RequiredCount);
    f.WriteByte(m_KillFlag);
    f.WriteInt(m_KillValue);
}

bool MovementType_SubQuestDataRecord::Read(QuestFileReader& r, int32_t questId, uint32_t version) {
    if (!SubQuestDataRecord::Read(r, questId, version)) return false;
    if (version >= 17) {
        const int32_t n = r.I32();
        for (int32_t i = 0; i < n && r.Ok(); ++i) {
            const int32_t region = r.I32();
            const int32_t area = r.I32();
            if (r.Ok()) m_Zones.emplace_back(region, area);
        }
    }
    return r.Ok();
}

void MovementType_SubQuestDataRecord::Write(CBinaryFile& f) const {
    SubQuestDataRecord::Write(f);
    f.WriteInt(static_cast<int32_t>(m_Zones.size()));
    for (const auto& [region, area] : m_Zones) {
        f.WriteInt(region);
        f.WriteInt(area);
    }
}

bool MovementType_SubQuestDataRecord::MatchesZone(int32_t regionId, int32_t areaCode) const {
    for (const auto& [region, area] : m_Zones)
        if (region == regionId && (area == -1 || area == 0 || area == areaCode)) return true;
    return false;
}

bool DlgLsnType_SubQuestDataRecord::Read(QuestFileReader& r, int32_t questId, uint32_t version) {
    if (!SubQuestDataRecord::Read(r, questId, version)) return false;
    const int16_t n = r.I16();
    for (int16_t i = 0; i < n && r.Ok(); ++i) {
        std::string text;
        if (!ReadQuestString(r, text)) return false;
        m_Texts.push_back(std::move(text));
    }
    return r.Ok();
}

void DlgLsnType_SubQuestDataRecord::Write(CBinaryFile& f) const {
    SubQuestDataRecord::Write(f);
    f.WriteShort(static_cast<int16_t>(m_Texts.size()));
    for (const std::string& text : m_Texts) WriteQuestString(f, text);
}

QuestDataRecord::QuestDataRecord() {
    for (int32_t key : {0, 1, 2, 3, 7, 8}) m_StateDialogs.emplace(key, std::string());
}

bool QuestDataRecord::Read(QuestFileReader& r, uint32_t version) {
    if (!ReadQuestString(r, m_Name) || !ReadQuestString(r, m_SecondText)) return false;
    m_QuestId = r.I32();
    m_StartNpc = r.I32();
    m_EndNpc = r.I32();
    m_MinLevel = r.I16();
    m_MaxLevel = r.I16();
    m_QuestLevel = r.I16();
    m_ClassMask = r.U16();
    m_ChainFlag = r.U8();
    m_PrevQuestId = r.I32();
    m_NextQuestId = r.I32();
    m_Hidden = r.U8();
    m_Repeatable = r.U8();
    m_Tag11009 = r.U8();
    m_ExtraFlag2 = r.U8();
    m_ExpReward = r.U32();
    m_MoneyReward = r.U32();
    m_ExtraValue = r.I32();
    m_RewardChoiceCount = r.I32();

    const int16_t rewards = r.I16();
    for (int16_t i = 0; i < rewards && r.Ok(); ++i) {
        QuestRewardItem item;
        item.itemType = r.I32();
        item.count = ReadItemCount(r, version);
        if (version >= 18) {
            item.rewardFlag = r.U8();
            item.rewardValue = r.I32();
            item.optionCount = ClampOptionCount(r.I32());
            ReadOptions(r, item);
        }
        if (r.Ok()) m_Rewards.push_back(item);
    }

    ReadItemCountMap(r, version, m_RequiredItems);

    const int16_t dialogs = r.I16();
    for (int16_t i = 0; i < dialogs && r.Ok(); ++i) {
        const uint8_t key = r.U8();
        std::string file;
        if (!ReadQuestString(r, file)) return false;
        if (auto it = m_StateDialogs.find(key); it != m_StateDialogs.end()) it->second = std::move(file);
    }

    const int16_t subs = r.I16();
    for (int16_t i = 0; i < subs && r.Ok(); ++i) {
        const uint8_t kind = r.U8();
        std::unique_ptr<SubQuestDataRecord> sub = r.Ok() ? SubQuestDataRecord::Create(kind) : nullptr;
        // Without a layout for the kind the stream cannot be followed further.
        if (!sub || !sub->Read(r, m_QuestId, version)) return r.Fail();
        if (sub->m_Kind != kind) return r.Fail();
        m_SubQuests.push_back(std::move(sub));
    }

    m_TimeLimit = StoredLimit(r.I32());
    m_BlockFlag = r.U8();
    r.ReadBytes(m_BlockA.data(), m_BlockA.size());
    r.ReadBytes(m_BlockB.data(), m_BlockB.size());

    if (version >= 1 && version <= 17) {
        const uint8_t flag = r.U8();
        const int32_t value = r.I32();
        if (r.Ok() && flag)
            for (QuestRewardItem& item : m_Rewards) item.rewardValue = value;
    }
    if (version >= 2) {
        const int32_t c = r.I32();
        for (int32_t i = 0; i < c && r.Ok(); ++i) {
            QuestCondition cond;
            if (!r.ReadBytes(cond.raw.data(), cond.raw.size())) break;
            ByteReader b(cond.raw.data(), cond.raw.size());
            cond.kind = b.I32();
            cond.standingId = b.U8();
            b.Skip(3);
            cond.minimum = b.U32();
            cond.maximum = b.U32();
            if (m_Conditions.size() < kMaxConditions) m_Conditions.push_back(cond);
        }
        m_SpecialReward.kind = r.I32();
        m_SpecialReward.value = r.I32();
        r.ReadBytes(m_SpecialReward.rest.data(), m_SpecialReward.rest.size());
    }
    if (version >= 3) m_ExtraFlag1 = r.U8();
    if (version >= 4) m_ClassChange = r.U8();
    if (version >= 5) {
        m_TypeCode = r.I32();
        if (version < 23 && m_TypeCode == 12) m_TypeCode = 255;
    }
    if (version >= 6) m_Tag11014 = r.U8();
    if (version >= 8) {
        m_TimeAttack = r.U8();
        r.ReadBytes(m_TimeAttackStart.data(), m_TimeAttackStart.size());
        r.ReadBytes(m_TimeAttackEnd.data(), m_TimeAttackEnd.size());
        m_TimeAttackValue1 = r.I32();
        m_TimeAttackValue2 = r.I32();
        m_TimeAttackValue3 = r.I32();
        m_TimeAttackLimit = CappedMinutes(r.I32());
        r.ReadBytes(m_TimeAttackDays.data(), m_TimeAttackDays.size());
        const int32_t k = r.I32();
        for (int32_t i = 0; i < k && r.Ok(); ++i) {
            const int32_t rank = r.I32();
            QuestRankReward reward;
            if (version >= 18) {
                reward.money = r.I32();
                reward.exp = r.I32();
                reward.item.ReadBlock(r);
            } else {
                reward.money = r.I32();
                reward.exp = r.I32();
                reward.item.itemType = r.I32();
                reward.item.count = r.U16();
                r.Skip(2);
                const uint8_t hasValue = r.U8();
                r.Skip(3);
                const int32_t value = r.I32();
                if (hasValue) reward.item.rewardValue = value;
            }
            if (r.Ok()) m_RankRewards[rank] = reward;
        }
        m_TimeAttackValue4 = r.I32();
        for (std::string& text : m_TimeAttackDialogs)
            if (!ReadQuestString(r, text)) return false;
    }
    if (version >= 9) m_NewDialogs = r.U8();
    if (version >= 17) m_Tag7578 = r.U8();
    if (version >= 20) m_ExtraFlag3 = r.U8();
    if (version >= 21) {
        m_ExtraFlag4 = r.U8();
        m_ExtraFlag5 = r.U8();
        m_ExtraFlag6 = r.U8();
    }
    return r.Ok();
}

bool QuestDataRecord::HasStateDialog(int32_t key) const {
    auto it = m_StateDialogs.find(key);
    return it != m_StateDialogs.end() && it->second.size() > 4;
}

const std::string& QuestDataRecord::GetStateDialog(int32_t key) const {
    static const std::string empty;
    auto it = m_StateDialogs.find(key);
    return it == m_StateDialogs.end() ? empty : it->second;
}

const SubQuestDataRecord* QuestDataRecord::GetSubQuestData(uint8_t index) const {
    if ((index & 0x80) || index >= m_SubQuests.size()) return nullptr;
    return m_SubQuests[index].get();
}

int CQuestDataTable::Load(const std::string& path) {
    m_Path = path;
    CBinaryFile file;
    if (!file.OpenRead(path)) return kCannotOpen;
    if (file.GetFileSize() > kMaxQuestFileBytes) {
        Clear();
        ClientLog("quest data: %s is larger than the format allows", path.c_str());
        return kMalformed;
    }
    return LoadFrom(file);
}

int CQuestDataTable::LoadBytes(const uint8_t* data, size_t size) {
    CBinaryFile file;
    // No bytes, no version: there is nothing to stream over.
    if (size == 0 || !data || !file.Attach(fmemopen(const_cast<uint8_t*>(data), size, "rb"))) {
        Clear();
        return kMalformed;
    }
    return LoadFrom(file);
}

int CQuestDataTable::LoadFrom(CBinaryFile& file) {
    QuestFileReader r(file);
    const uint32_t version = r.U32();
    if (!r.Ok()) {
        Clear();
        return kMalformed;
    }
    if (version > kMaxVersion) return kBadVersion;

    QuestExpEvent event = m_ExpEvent;
    if (version >= 6 && version <= 15) {
        const int32_t n = r.I32();
        if (n > 1) {
            event.on = true;
            event.factor = static_cast<float>(n);
        }
    } else if (version >= 16) {
        event.on = r.U8() != 0;
        if (event.on) {
            const float value = r.F32();
            // A non-finite or negative factor is dropped: the event stays off.
            if (std::isfinite(value) && value >= 0.0f)
                event.factor = value;
            else
                event.on = false;
        }
    }

    CQuestDataTable loaded;
    const int16_t count = r.I16();
    if (!r.Ok()) {
        Clear();
        ClientLog("quest data: %s is cut short in its header; no quest is loaded", m_Path.c_str());
        return kMalformed;
    }
    for (int16_t i = 0; i < count && r.Ok(); ++i) {
        auto record = QuestDataRecord::Create();
        if (!record->Read(r, version)) break;
        loaded.Add(std::move(record));
    }
    // The whole quests in front of a cut or a record outside the format are kept.
    const bool whole = r.Ok();
    if (!whole)
        ClientLog("quest data: %s is cut short or outside the format near byte %zu; %zu quests are kept",
                  m_Path.c_str(), r.Position(), loaded.m_Quests.size());
    m_Quests = std::move(loaded.m_Quests);
    m_QuestsByGroup = std::move(loaded.m_QuestsByGroup);
    for (auto& [id, record] : m_Quests) record->m_pExpEvent = &m_ExpEvent;
    m_DataVersion = version;
    m_ExpEvent = event;
    return whole ? kLoaded : kMalformed;
}

const QuestDataRecord* CQuestDataTable::Find(int32_t questId) const {
    auto it = m_Quests.find(static_cast<uint32_t>(questId));
    return it == m_Quests.end() ? nullptr : it->second.get();
}

bool CQuestDataTable::Add(std::unique_ptr<QuestDataRecord> record) {
    if (!record) return false;
    const uint32_t id = static_cast<uint32_t>(record->m_QuestId);
    if (m_Quests.count(id)) return false;
    record->m_pExpEvent = &m_ExpEvent;
    if (record->m_Hidden == 0) m_QuestsByGroup[record->m_StartNpc].push_back(record->m_QuestId);
    m_Quests.emplace(id, std::move(record));
    return true;
}

void CQuestDataTable::Clear() {
    m_Quests.clear();
    m_QuestsByGroup.clear();
}

const std::vector<int32_t>* CQuestDataTable::FindByGiver(int32_t npcType) const {
    auto it = m_QuestsByGroup.find(npcType);
    return it == m_QuestsByGroup.end() ? nullptr : &it->second;
}

uint32_t QuestDataRecord::GetRewardExp() const {
    if (!m_pExpEvent || !m_pExpEvent->on) return m_ExpReward;
    const double product = static_cast<double>(m_ExpReward) * static_cast<double>(m_pExpEvent->factor);
    // A product beyond the 32-bit range is held at its top instead of wrapping.
    if (!(product >= 0.0)) return 0;
    if (product >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    uint32_t whole = static_cast<uint32_t>(product);
    if (product - static_cast<double>(whole) > 0.0) ++whole;
    return whole;
}

int32_t QuestDataRecord::GetRewardItemCount() const {
    return static_cast<int32_t>(m_Rewards.size());
}

uint8_t* QuestDataRecord::GetWeekdays(uint8_t* buf) const {
    std::memcpy(buf, m_TimeAttackDays.data(), m_TimeAttackDays.size());
    return buf;
}

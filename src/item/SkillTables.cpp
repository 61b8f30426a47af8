/*
 * Parses the skill, skill level and skill tree files into process-wide stores and runs the state
 * changes of learned skills. Skill records are loaded before level rows, because each row is
 * copied into an entry that must already exist. Lookups hand out pointers into the stores, so
 * loading again invalidates them. A LearnedSkill keeps only its id and looks the definition up on
 * each query, which is why its methods handle an unknown skill.
 */
#include "item/SkillTables.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "platform/win32/Time.h"
#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

namespace {

// The ordered map is what gives ForEachSkillInfo its ascending ids.
std::map<uint32_t, std::unique_ptr<SkillInfo>>& SkillInfoMap() {
    static std::map<uint32_t, std::unique_ptr<SkillInfo>> s_Map;
    return s_Map;
}

SkillTree* SkillTrees() {
    static SkillTree s_Trees[kSkillTreeCount];
    return s_Trees;
}

// Copies a text field cut to the destination's length with a terminator.
template <size_t N>
void CopySkillText(RecordView& view, size_t offset, size_t fileWidth, char (&out)[N]) {
    // N is the destination's size: a 50-byte field read into the 40-byte textA keeps at most 39
    // characters.
    std::string text = view.Text(offset, fileWidth);
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Reads fields at fixed offsets and tests the view once at the end, so one failed read discards
// the whole record. The levels are not part of this record; LoadSkillTables fills them in.
std::unique_ptr<SkillInfo> ReadSkillRecord(const uint8_t* data, size_t size) {
    RecordView v(data, size);
    auto info = std::make_unique<SkillInfo>();
    info->skillId = v.U16(0);
    CopySkillText(v, 8, 50, info->textA);
    CopySkillText(v, 58, 50, info->textB);
    info->kind = v.U8(108);
    info->byteC = v.U8(112);
    info->valueD = v.I32(116);
    info->range = v.I32(120);
    CopySkillText(v, 124, 128, info->textE);
    CopySkillText(v, 252, 30, info->iconName1);
    CopySkillText(v, 282, 30, info->textF);
    CopySkillText(v, 312, 30, info->iconName3);
    info->valueH = v.I32(344);
    info->valueI = v.I32(348);
    CopySkillText(v, 352, 30, info->iconName2);
    CopySkillText(v, 382, 128, info->textJ);
    CopySkillText(v, 510, 30, info->iconName4);
    info->extraLevels = v.U8(540);
    info->valueK = v.I32(544);
    info->valueL = v.I32(548);
    info->valueM = v.I32(552);
    if (!v.Ok()) return nullptr;
    return info;
}

}  // namespace

// A zeroed level has RequiredLevel 0, which UpdateMaxLevel takes as the end of the defined levels.
void ClearSkillLevels(SkillInfo* skill) {
    if (!skill) return;
    for (SkillLevelInfo& level : skill->levels) std::memset(level.bytes, 0, sizeof level.bytes);
}

bool LoadSkillTables(const char* skillPath, const char* skillLevelPath) {
    auto& map = SkillInfoMap();
    // Emptied before any check, so a failed load leaves no skills rather than the old ones.
    map.clear();
    if (!skillPath || !skillLevelPath) return false;
    CBinTableReader skills(kSkillRecordSize);
    CBinTableReader levels(kSkillLevelRecordSize);
    // A short last record is dropped by the reader; the whole ones still count.
    bool skillsRead = skills.Load(skillPath) || skills.RecordCount() > 0;
    bool levelsRead = levels.Load(skillLevelPath) || levels.RecordCount() > 0;
    // Both files are needed; with only one readable the map stays empty.
    if (!skillsRead || !levelsRead) {
        ClientLog("skill tables not read: %s, %s", skillPath, skillLevelPath);
        return false;
    }
    for (const TableRecord rec : skills.Records()) {
        std::unique_ptr<SkillInfo> info = ReadSkillRecord(rec.data(), rec.size());
        if (!info) continue;
        ClearSkillLevels(info.get());
        const uint32_t id = info->skillId;
        // emplace keeps the first record of a repeated id and drops later ones.
        map.emplace(id, std::move(info));
    }
    // 7 levels of 421 bytes make 2947; with the 4-byte id in front, 2951 of the record's 2952
    // bytes are used.
    constexpr size_t kLevelBytes = SkillInfo::kLevelCount * SkillLevelInfo::kSize;
    for (const TableRecord rec : levels.Records()) {
        ByteReader r(rec.data(), rec.size());
        const uint32_t id = r.U32();
        if (!r.Ok() || rec.size() < 4 + kLevelBytes) continue;
        auto it = map.find(id);
        // Rows for unknown skills are ignored. If an id repeats, the later row overwrites the
        // earlier, the reverse of the skill records.
        if (it == map.end()) continue;
        for (int i = 0; i < SkillInfo::kLevelCount; ++i)
            std::memcpy(it->second->levels[i].bytes, rec.data() + 4 + i * SkillLevelInfo::kSize,
                        SkillLevelInfo::kSize);
    }
    return true;
}

bool LoadSkillTree(const char* path) {
    SkillTree* trees = SkillTrees();
    // All trees are cleared first, since the records of one file are spread over them by index.
    for (int i = 0; i < kSkillTreeCount; ++i) trees[i].Clear();
    if (!path) return false;
    CBinTableReader reader(kSkillTreeRecordSize);
    if (!reader.Load(path) && reader.RecordCount() == 0) {
        ClientLog("skill tree not read: %s", path);
        return false;
    }
    for (const TableRecord rec : reader.Records()) {
        if (rec.size() < kSkillTreeRecordSize) continue;
        const uint8_t index = rec.data()[0];
        // The index comes straight from the file, so it is checked before it selects an array
        // element.
        if (index >= kSkillTreeCount) {
            ClientLogOnce("skilltree.index", "skilltree.bin: tree index %u out of range, record skipped",
                          static_cast<unsigned>(index));
            continue;
        }
        trees[index].AddRecord(rec.data());
    }
    return true;
}

const SkillInfo* FindSkillInfo(uint32_t skillId) {
    auto& map = SkillInfoMap();
    auto it = map.find(skillId);
    return it == map.end() ? nullptr : it->second.get();
}

const SkillLevelInfo* GetSkillLevelInfo(const SkillInfo* skill, int level) {
    if (!skill || level < 0 || level >= SkillInfo::kLevelCount) return nullptr;
    return &skill->levels[level];
}

const SkillLevelInfo* GetSkillLevelInfo(uint32_t skillId, int level) {
    return GetSkillLevelInfo(FindSkillInfo(skillId), level);
}

size_t GetSkillInfoCount() {
    return SkillInfoMap().size();
}

void ForEachSkillInfo(const std::function<void(const SkillInfo&)>& visit) {
    for (const auto& [id, info] : SkillInfoMap()) visit(*info);
}

// Needs seven readable bytes: tree index 1, skill id 2, prerequisite 2, extras 1 and 1.
// LoadSkillTree filters out shorter records beforehand.
void SkillTree::AddRecord(const uint8_t* record7) {
    ByteReader r(record7, kSkillTreeRecordSize);
    SkillTreeRecord rec;
    rec.treeIndex = r.U8();
    rec.skillId = r.U16();
    rec.prerequisiteId = r.U16();
    rec.extra[0] = r.U8();
    rec.extra[1] = r.U8();
    AddRecord(rec);
}

void SkillTree::AddRecord(const SkillTreeRecord& record) {
    // Only the first record of a skill is stored, but each one adds its links. Skill 20 listed
    // with prerequisite 10 and then 11 has parents 10 and 11, while GetRecord(20) shows 10.
    m_Records.emplace(record.skillId, record);
    if (record.prerequisiteId == 0) return;
    m_Children[record.prerequisiteId].push_back(record.skillId);
    m_Parents[record.skillId].push_back(record.prerequisiteId);
}

// A skill without prerequisites gives null, not an empty list; GetChildren does the same for a
// skill nothing depends on.
const std::vector<uint16_t>* SkillTree::GetParents(uint16_t skillId) const {
    auto it = m_Parents.find(skillId);
    return it == m_Parents.end() ? nullptr : &it->second;
}

const std::vector<uint16_t>* SkillTree::GetChildren(uint16_t skillId) const {
    auto it = m_Children.find(skillId);
    return it == m_Children.end() ? nullptr : &it->second;
}

const SkillTreeRecord* SkillTree::GetRecord(uint16_t skillId) const {
    auto it = m_Records.find(skillId);
    return it == m_Records.end() ? nullptr : &it->second;
}

void SkillTree::Clear() {
    m_Children.clear();
    m_Parents.clear();
    m_Records.clear();
}

const SkillTree* GetSkillTree(int index) {
    if (index < 0 || index >= kSkillTreeCount) return nullptr;
    return &SkillTrees()[index];
}

bool LearnedSkillRecord::Read(const uint8_t* data, size_t size, LearnedSkillRecord* out) {
    // Longer buffers are accepted and only the first 14 bytes are read.
    if (!data || !out || size < kSize) return false;
    ByteReader r(data, kSize);
    out->skillId = r.U16();
    out->level = r.U8();
    out->nextLevel = r.U8();
    out->state = r.U8();
    out->stateTime = r.U32();
    out->bonusLevel = r.U8();
    out->value = r.U32();
    return r.Ok();
}

// The caller provides room for 14 bytes. The field order must match Read, or records no longer
// survive a round trip.
void LearnedSkillRecord::Write(uint8_t* out) const {
    ByteWriter w;
    w.U16(skillId).U8(level).U8(nextLevel).U8(state).U32(stateTime).U8(bonusLevel).U32(value);
    std::memcpy(out, w.Bytes().data(), w.Size());
}

LearnedSkill::LearnedSkill(const LearnedSkillRecord& record)
    : m_SkillId(record.skillId),
      m_Level(record.level),
      m_NextLevel(record.nextLevel),
      m_State(record.state),
      m_StateTime(record.stateTime),
      m_BonusLevel(record.bonusLevel),
      m_Value(record.value) {
    ResetIdentity();
    // Consults the skill table, so the tables should be loaded before learned skills are created;
    // without a definition the maximum is 4.
    UpdateMaxLevel();
}

LearnedSkill::LearnedSkill(uint16_t skillId) : LearnedSkill(skillId, 0, 0) {}

LearnedSkill::LearnedSkill(uint16_t skillId, uint8_t level, uint8_t bonusLevel)
    : m_SkillId(skillId),
      m_Level(level),
      m_NextLevel(static_cast<uint8_t>(level + 1)),
      m_BonusLevel(bonusLevel) {
    ResetIdentity();
    UpdateMaxLevel();
}

// Capped at 6, the last index of the seven-entry level array: level 5 with bonus 3 gives 6, not 8.
int LearnedSkill::EffectiveLevel() const {
    int level = m_Level + m_BonusLevel;
    return level > 6 ? 6 : level;
}

const SkillLevelInfo* LearnedSkill::GetLevelInfo() const {
    return GetSkillLevelInfo(GetSkillInfo(), EffectiveLevel());
}

LearnedSkillRecord LearnedSkill::ToRecord() const {
    LearnedSkillRecord r;
    r.skillId = m_SkillId;
    r.level = m_Level;
    r.nextLevel = m_NextLevel;
    r.state = m_State;
    r.stateTime = m_StateTime;
    r.bonusLevel = m_BonusLevel;
    r.value = m_Value;
    return r;
}

// Milliseconds of the local system clock, replacing any time that came with a record.
void LearnedSkill::StampTime() {
    m_StateTime = win32::timeGetTime();
}

// The first of levels 0 to 4 with RequiredLevel 0 ends the defined range. If level 3 is the first
// such level, the maximum is 2, or 4 with extraLevels 1; with all five defined it is 4 or 6.
void LearnedSkill::UpdateMaxLevel() {
    int max = 4;
    const SkillInfo* info = GetSkillInfo();
    if (info) {
        for (int i = 0; i <= 4; ++i) {
            if (info->levels[i].RequiredLevel() == 0) {
                max = i - 1;
                break;
            }
        }
        if (info->extraLevels == 1) max += 2;
    }
    // An undefined level 0 gives -1, which would become 255 in the byte without this clamp.
    m_MaxLevel = static_cast<uint8_t>(max < 0 ? 0 : max);
}

// Returns 0 only when the skill is not idle. An unknown skill or an unlisted kind returns 1 with
// nothing changed, so 1 does not prove that a state was entered.
int LearnedSkill::BeginUse(int32_t targetValue) {
    if (m_State != kIdle) return 0;
    const SkillInfo* info = GetSkillInfo();
    if (!info) return 1;
    switch (info->kind) {
        case 1:
        case 3:
        case 5:
        case 144:
            m_State = kUsed;
            StampTime();
            break;
        case 128:  // a passive skill stays idle
            StampTime();
            break;
        case 8:
        case 16:
        case 48:
        case 80:
            StartCast(targetValue);
            break;
        default:
            break;
    }
    return 1;
}

int LearnedSkill::StartCast(int32_t targetValue) {
    m_TargetValue = targetValue;
    // Without a target the value is stored but no cast starts and the state stays as it was.
    if (targetValue == 0) return 1;
    const SkillLevelInfo* level = GetLevelInfo();
    if (!level) return 1;
    // Any lead or cast time makes the skill wait in kCasting; with both 0 it goes straight to
    // kUsed.
    m_State = (level->LeadTimeMs() != 0 || level->CastTimeMs() != 0) ? kCasting : kUsed;
    StampTime();
    return 1;
}

// Moves one step per call and checks no clock, so the caller decides when a phase is over. A used
// skill with a cool-down needs two calls to become idle, through kCooling; from the other states
// one call is enough.
int LearnedSkill::AdvanceState() {
    if (m_State == kIdle) return 0;
    const SkillLevelInfo* level = GetLevelInfo();
    if (m_State == kUsed && level && level->CoolDownMs() != 0)
        m_State = kCooling;
    else
        m_State = kIdle;
    StampTime();
    return 1;
}

// The 16-bit times are added as int, so the sum cannot wrap. An unknown skill gives 0, as in the
// getters below.
int LearnedSkill::GetTotalTimeMs() const {
    const SkillLevelInfo* level = GetLevelInfo();
    return level ? level->LeadTimeMs() + level->FurtherTimeMs() : 0;
}

int LearnedSkill::GetCastTimeMs() const {
    const SkillLevelInfo* level = GetLevelInfo();
    return level ? level->CastTimeMs() + level->CastTimeMs2() : 0;
}

int LearnedSkill::GetUpkeepCost() const {
    const SkillLevelInfo* level = GetLevelInfo();
    return level ? level->UpkeepCost() : 0;
}

// Adds the same stored bytes as GetTotalTimeMs under their cost names, so both return the same
// number.
int LearnedSkill::GetCost() const {
    const SkillLevelInfo* level = GetLevelInfo();
    return level ? level->ManaCost() + level->UpkeepCost() : 0;
}

uint32_t LearnedSkill::GetSkillCoolTime() const {
    const SkillLevelInfo* level = GetLevelInfo();
    return level ? level->CoolDownMs() : 0;
}

// Restarts the state time and leaves m_State alone.
void LearnedSkill::MarkUsed() {
    StampTime();
}

// Takes the state as given, without the idle check and kind rules of BeginUse.
void LearnedSkill::SetState(uint8_t state, int32_t value) {
    m_State = state;
    m_TargetValue = value;
    ResetIdentity();
    StampTime();
}

void LearnedSkill::Reset(uint16_t skillId, uint8_t level, uint8_t state, int32_t value) {
    m_SkillId = skillId;
    m_Level = level;
    m_State = state;
    m_TargetValue = value;
    // The identity is built from the id, so this must follow the assignment of m_SkillId: skill
    // 300 gives type 0x1F012C.
    ResetIdentity();
    StampTime();
}

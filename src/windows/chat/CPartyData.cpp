/*
 * Holds the one record of the player's party: the members, the leader, the party key, the portal
 * number and the loot mode. Server news enters through SetParty, the AddMember calls, OnMemberLeft
 * and OnPartyLeft, which change the list, print chat lines and bring the member status window up
 * to date. Requests go the other way: the invite methods check the rules first, then build a small
 * body and pass it to Send. Members are looked up by character id alone, and the list owns them,
 * so a member pointer is good only until that member is removed or the party is cleared.
 */
#include "windows/chat/CPartyData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "entity/NetEntityClass2.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CUIPartyWindow.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CUIMiniPartyMemberStatus.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kPartyLineKind = 12;
// Compared with the upper 16 bits of an entity's type word.
constexpr uint32_t kPlayerKind = 3;
constexpr uint32_t kPvPFeature = 25;
constexpr uint32_t kGuildWarFeature = 102;
constexpr uint32_t kMemberListFeature = 191;
constexpr const char* kVoiceRefused = "SystemVoice\\sys_voice24.wav";
constexpr const char* kVoiceExiled = "SystemVoice\\sys_voice34.wav";
constexpr const char* kVoiceLeft = "SystemVoice\\sys_voice35.wav";

std::string PartyText(int32_t id) {
    return GameText(id);
}

void PartyLine(const std::string& line, int kind = kPartyLineKind) {
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

void PartyVoice(const char* file) {
    Services().Sound().PlaySystemVoice(file);
}

CUIWindowMgr* PartyWindows() {
    return CUIWindowMgr::GetInstance();
}

NetEntityClass2* FindNetEntity(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // Null when there is no scene, when the entity is not in it, or when it is of another class.
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(key)) : nullptr;
}

int32_t EntityLevel(const NetEntityClass2& entity) {
    const EntityStatRecord* stats = entity.GetStats();
    return stats ? stats->m_Level : 0;
}

// Text 1050 followed by the reason.
void Refuse(int32_t reason, const char* voiceFirst) {
    // A null voice means the refusal is text only.
    if (voiceFirst) PartyVoice(voiceFirst);
    PartyLine(PartyText(1050) + PartyText(reason));
}

void RefuseFull() {
    // Printed without the leading text 1050 that Refuse adds.
    PartyLine(PartyText(1047));
    PartyVoice(kVoiceRefused);
}

std::string LeaderNotice(const std::string& name) {
    char line[CTextTable::kFormatBufferSize] = {};
    // Without a text table, or when formatting fails, the bare name serves as the notice.
    if (!g_pTextTable || !g_pTextTable->FormatText(7012, line, sizeof line, "%s", name.c_str())) return name;
    return line;
}

void PutName(uint8_t* field, const char* name) {
    // The whole field is cleared and at most kNameField - 1 bytes are copied, so a long name is
    // cut and a terminating zero remains.
    std::memset(field, 0, CPartyData::kNameField);
    if (name) std::memcpy(field, name, std::min(std::strlen(name), CPartyData::kNameField - 1));
}

}  // namespace

void CPartyMember::SetFromEntity(const HalixID2& key, const std::string& name, int32_t level) {
    m_Key = key;
    m_Name = name;
    // Status words are dropped here; only key, name and level come from the entity.
    m_Status = {};
    m_Level = level;
}

CPartyData& CPartyData::Instance() {
    static CPartyData instance;
    return instance;
}

bool CPartyData::IsPartyMember(uint32_t characterId) const {
    if (!IsInParty()) return false;
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [characterId](const auto& m) { return m->GetKey().m_ID == characterId; });
}

CPartyMember* CPartyData::FindMember(const HalixID2& key) const {
    for (const auto& m : m_Members)
        if (m->GetKey().m_ID == key.m_ID) return m.get();
    return nullptr;
}

bool CPartyData::HasMemberKey(const HalixID2& key) const {
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [&key](const auto& m) { return m->GetKey() == key; });
}

HalixID2 CPartyData::GetMemberKeyAt(size_t index) const {
    // An index past the end yields a default key, not an error.
    return index < m_Members.size() ? m_Members[index]->GetKey() : HalixID2();
}

void CPartyData::ReplaceMemberKey(const HalixID2& oldKey, const HalixID2& newKey) {
    if (CPartyMember* member = FindMember(oldKey)) member->SetKey(newKey);
}

void CPartyData::UpdateMemberPosition(uint32_t partyIdWord, uint32_t characterId, float x, float y, float z) {
    // Positions tagged with another party's id are ignored.
    if (partyIdWord != m_PartyId.m_ID) return;
    // Stops NaN and infinity from reaching the stored position and whatever is computed from it.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        ClientLogOnce("party.position", "party: a member position that is not a finite number is dropped");
        return;
    }
    if (CPartyMember* member = FindMember(HalixID2(0, characterId))) member->SetPosition(x, y, z);
}

void CPartyData::AddMember(const HalixID2& key, const std::string& name,
                           const std::array<uint32_t, 4>& status, int32_t level) {
    AddMemberChecked(key, name, status, level, Notice::Joined);
}

void CPartyData::AddMemberWithLeaderNotice(const HalixID2& key, const std::string& name,
                                           const std::array<uint32_t, 4>& status, int32_t level) {
    AddMemberChecked(key, name, status, level, Notice::Leader);
}

void CPartyData::AddMemberChecked(const HalixID2& key, const std::string& name,
                                  const std::array<uint32_t, 4>& status, int32_t level, Notice notice) {
    const NetEntityClass2* entity = FindNetEntity(key);
    CPartyMember* member = FindMember(key);
    // The limit applies to newcomers only; a member already listed is still updated when the party
    // is full.
    if (!member && m_Members.size() >= kMaxMembers) {
        ClientLogOnce("party.full", "party: a member beyond the sixth is dropped");
        return;
    }
    if (!member) {
        m_Members.push_back(std::make_unique<CPartyMember>(key, name, status, level));
        member = m_Members.back().get();
    } else {
        *member = CPartyMember(key, name, status, level);
    }
    // An entity present in the scene wins over the values passed in: its name and level replace
    // them, and the status words are zeroed.
    if (entity) member->SetFromEntity(entity->GetID(), entity->GetName(), EntityLevel(*entity));
    const std::string shown = member->GetName();
    if (notice == Notice::Joined) {
        PartyLine(shown + PartyText(7002));
    } else {
        const CPlayer* local = CPlayer::GetLocalPlayer();
        // In this mode most additions are silent; a line appears only for the leader or the local
        // player. m_Leader must therefore be set before members are added.
        if (key.m_ID == m_Leader.m_ID || (local && key == local->GetID())) PartyLine(LeaderNotice(shown));
    }
    RefreshMemberStatusWindow();
}

void CPartyData::AddMemberFromEntity(const NetEntityClass2& entity) {
    CPartyMember* member = FindMember(entity.GetID());
    if (!member && m_Members.size() >= kMaxMembers) return;
    if (!member) {
        // Unlike AddMemberChecked, this prints no line and leaves the status window alone.
        m_Members.push_back(std::make_unique<CPartyMember>(entity.GetID(), entity.GetName(),
                                                           std::array<uint32_t, 4>{}, EntityLevel(entity)));
        return;
    }
    member->SetFromEntity(entity.GetID(), entity.GetName(), EntityLevel(entity));
}

void CPartyData::OnMemberEntityAppeared(const HalixID2& key, int32_t level) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (local && local->GetID().m_ID == key.m_ID) return;
    CPartyMember* member = FindMember(key);
    if (!member) return;
    // Status is reset to zeros once the member's entity shows up; the local player's own entry is
    // skipped above.
    member->SetStatus({});
    member->SetLevel(level);
}

void CPartyData::RemoveMember(const CPartyMember* member) {
    auto it = std::find_if(m_Members.begin(), m_Members.end(),
                           [member](const auto& m) { return m.get() == member; });
    if (it == m_Members.end()) return;
    // Destroys the member, so the caller's pointer is dead from here on; anything needed from it,
    // such as the name, has to be read before.
    m_Members.erase(it);
    RefreshMemberStatusWindow();
}

void CPartyData::Clear() {
    m_Members.clear();
    m_PartyId = HalixID2();
    m_Leader = HalixID2();
    // The loot mode is not part of this reset. SetParty starts with Clear and so keeps it, while
    // ResetForNewPlayer and OnPartyLeft zero it themselves.
    m_PortalNumber = -1;
    if (CUIWindowMgr* windows = PartyWindows()) {
        windows->CloseWindowById(kMemberStatusWindow);
        windows->CloseWindowById(kKillCountWindow);
    }
}

void CPartyData::ResetForNewPlayer() {
    Clear();
    m_LootMode = 0;
}

void CPartyData::SetParty(const std::vector<MemberRecord>& records, int32_t portalNumber, bool leaderNotice) {
    Clear();
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const Notice notice = leaderNotice ? Notice::Leader : Notice::Joined;
    // Set ahead of the loop because adding the local player just below already compares against
    // the leader for the notice.
    if (!records.empty()) m_Leader = records.front().key;
    // The local player goes in first, wherever the records place them. Records A, me, B give the
    // list me, A, B with A as leader.
    if (local) AddMemberChecked(local->GetID(), local->GetName(), {}, EntityLevel(*local), notice);
    // Has to follow Clear, which puts it back to -1.
    m_PortalNumber = portalNumber;
    for (size_t i = 0; i < records.size(); ++i) {
        const MemberRecord& r = records[i];
        if (i == 0) {
            m_Leader = r.key;
            // The first record's key doubles as the party's key, which later requests send as the
            // party id.
            m_PartyId = r.key;
        }
        // Skips empty records and the local player, who is already in the list.
        if (r.key.m_ID == 0 || (local && r.key.m_ID == local->GetID().m_ID)) continue;
        AddMemberChecked(r.key, r.name, r.status, r.level, notice);
    }
}

bool CPartyData::MayInvite() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // Outside a party anyone may invite; inside one only the leader may, and with no local player
    // the answer is no.
    return !IsInParty() || (local && IsLeader(local->GetID()));
}

int CPartyData::Send(uint16_t id, const void* payload) const {
    CDisposer* disposer = CDisposer::GetInstance();
    // Without a disposer the result is 1, so callers that test for 0 do not announce an invitation
    // that never left.
    return disposer ? disposer->SendProtocol(id, payload) : 1;
}

void CPartyData::InviteEntity(NetEntityClass2* entity) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    // A null argument means the player's current target.
    if (!entity) entity = FindNetEntity(local->GetBioticTarget().GetTarget());
    if (!entity || entity == local) return;
    if (!MayInvite()) return;
    if ((entity->GetID().m_Type >> 16) != kPlayerKind) return;
    if (entity->HasPvPFlagBit0()) return Refuse(1051, kVoiceRefused);
    if (local->HasPvPFlagBit0()) return;
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (features.IsEnabled(kPvPFeature) && (GetEntityPvPMode(entity) == CPvPModeTimer::kFixed ||
                                            GetEntityPvPMode(local) == CPvPModeTimer::kFixed))
        return Refuse(1051, kVoiceRefused);
    if (features.IsEnabled(kGuildWarFeature)) {
        CRegionAttrMap* regions = GetRegionAttrMap();
        // It is enough that one of the two stands in the zone; then the target must belong to the
        // player's own guild or an allied one.
        if (regions && (regions->IsInGuildWarZone(local->GetScenePosition()) ||
                        regions->IsInGuildWarZone(entity->GetScenePosition()))) {
            const GuildDataManager& guilds = GuildDataManager::Instance();
            const auto guild = static_cast<int32_t>(entity->GetGuildId());
            if (!guilds.IsMyGuild(guild) && !guilds.IsAllianceGuild(guild)) return Refuse(1067, nullptr);
        }
    }
    if (m_Members.size() >= kMaxMembers) return RefuseFull();
    ByteWriter body;
    body.U32(local->GetID().m_ID).U32(entity->GetID().m_ID);
    if (Send(kInvite, body.Bytes().data()) == 0) PartyLine(local->GetNameShownTo(entity) + PartyText(7008));
}

void CPartyData::InviteByName(uint32_t, const char* name) {
    if (!MayInvite()) return;
    if (m_Members.size() >= kMaxMembers) return RefuseFull();
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // Only the player's own state can be tested, since there is just a name and no entity for the
    // other side.
    if (local && local->HasPvPFlagBit0()) return Refuse(1051, kVoiceRefused);
    if (local && CFeatureSwitch::Instance().IsEnabled(kPvPFeature) &&
        GetEntityPvPMode(local) == CPvPModeTimer::kFixed)
        return Refuse(1051, kVoiceRefused);
    if (!name) return;
    uint8_t body[4 + kNameField];
    const uint32_t self = CPlayer::GetLocalPlayerId();
    // The id goes lowest byte first, followed by the fixed-size name field.
    for (int i = 0; i < 4; ++i) body[i] = static_cast<uint8_t>(self >> (8 * i));
    PutName(body + 4, name);
    if (Send(kInviteByName, body) == 0) PartyLine(name + PartyText(7008));
}

void CPartyData::InviteMatchedPlayer(uint32_t characterId, const char* name, uint8_t flag) {
    if (!MayInvite()) return;
    if (m_Members.size() >= kMaxMembers) return RefuseFull();
    ByteWriter body;
    // Nine bytes: the flag reduced to 0 or 1, then the two ids.
    body.U8(flag != 0 ? 1 : 0).U32(CPlayer::GetLocalPlayerId()).U32(characterId);
    if (Send(kInviteMatched, body.Bytes().data()) == 0)
        PartyLine(std::string(name ? name : "") + PartyText(7008));
}

void CPartyData::LeaveParty(const HalixID2& localKey) {
    if (!IsInParty()) return;
    ByteWriter body;
    // The last byte tells the two uses of this message apart: 0 for leaving, 1 for exiling.
    body.U32(m_PartyId.m_ID).U32(localKey.m_ID).U8(0);
    Send(kLeave, body.Bytes().data());
    // Comes after the send because it wipes the party id that the body needs. The party is dropped
    // at once, without waiting for an answer.
    Clear();
}

void CPartyData::ExileMember(const HalixID2& key) {
    ByteWriter body;
    body.U32(m_PartyId.m_ID).U32(key.m_ID).U8(1);
    // The list is not touched here; OnMemberLeft takes the member out and prints the line.
    Send(kLeave, body.Bytes().data());
}

void CPartyData::RequestLeaderChange(const HalixID2& key) {
    ByteWriter body;
    body.U32(m_PartyId.m_ID).U32(key.m_ID);
    // m_Leader stays as it is; this only sends the request.
    Send(kLeaderChange, body.Bytes().data());
}

void CPartyData::SendLootMode() {
    const auto mode = static_cast<uint8_t>(m_LootMode);
    Send(kLootMode, &mode);
}

void CPartyData::OnMemberLeft(uint32_t characterId, bool exiled) {
    CPartyMember* member = FindMember(HalixID2(0, characterId));
    // Someone not in the list, for instance after the party was already cleared, gets the voice
    // but no line.
    if (!member) {
        PartyVoice(kVoiceLeft);
        return;
    }
    const CPlayer* local = CPlayer::GetLocalPlayer();
    std::string line;
    if (exiled && local && local->GetID().m_ID == characterId) {
        Services().Sound().PlayInterfaceSound("exile.wav");
        line = PartyText(7006);
        // An exiled local player loses the whole party, not just one entry.
        Clear();
        PartyVoice(kVoiceExiled);
    } else if (exiled) {
        // The name is copied before RemoveMember destroys its owner.
        line = member->GetName() + PartyText(7004);
        RemoveMember(member);
        PartyVoice(kVoiceExiled);
    } else {
        line = member->GetName() + PartyText(7003);
        RemoveMember(member);
        PartyVoice(kVoiceLeft);
    }
    PartyLine(line);
}

void CPartyData::OnPartyLeft() {
    CUIWindowMgr* windows = PartyWindows();
    if (windows) windows->CloseWindowById(kPartyChatWindow);
    // Clear leaves the loot mode alone, so it is zeroed here, and the counter is told before Clear
    // closes windows.
    m_LootMode = 0;
    if (CUIPartyKillCount* counter = CUIPartyKillCount::Find()) counter->SetLootMode(0);
    Clear();
    PartyLine(PartyText(7005));
}

void CPartyData::ShowPartyResult(uint8_t code) {
    struct Result {
        uint8_t code;
        int32_t text;
        const char* voice;
    };
    static constexpr Result kResults[] = {
        {2, 2308, nullptr},       {3, 2317, nullptr},
        {4, 1047, kVoiceRefused}, {5, 1048, "SystemVoice\\sys_voice26.wav"},
        {6, 1043, kVoiceRefused}, {7, 1052, nullptr},
        {8, 1053, nullptr},       {9, 1045, nullptr},
        {10, 1054, nullptr},      {11, 1049, nullptr},
        {12, 2320, nullptr},      {13, 1051, kVoiceRefused},
        {14, 1023, nullptr},      {15, 1055, nullptr},
        {16, 1056, nullptr},      {17, 1057, kVoiceRefused},
        {18, 1058, nullptr},      {21, 61068, nullptr},
        {23, 1067, nullptr},
    };
    for (const Result& r : kResults)
        if (r.code == code) return Refuse(r.text, r.voice);
    PartyLine(PartyText(1050));
}

void CPartyData::ArrangeMemberStatusWindow() {
    CUIWindowMgr* windows = PartyWindows();
    CUIBase* list = windows ? windows->FindWindowById(kMemberStatusWindow) : nullptr;
    CUIBase* status = windows ? windows->FindWindowById(kMiniStatusWindow) : nullptr;
    if (!list || !status) return;
    const int y = status->m_Height + 1;
    // Handled apart because size() is unsigned and subtracting 1 from 0 would wrap around.
    if (m_Members.empty()) {
        list->SetRect(0, y, 0, 0);
        return;
    }
    // One row fewer than there are members, as the list also holds the local player: four members
    // give three rows.
    list->SetRect(0, y, kMemberListWidth, kMemberRowHeight * static_cast<int>(m_Members.size() - 1));
    if (CFeatureSwitch::Instance().IsEnabled(kMemberListFeature))
        if (auto* rows = dynamic_cast<CUIMiniPartyMemberStatus*>(list)) rows->ArrangePosition();
}

void CPartyData::RefreshMemberStatusWindow() {
    CUIWindowMgr* windows = PartyWindows();
    if (!windows) return;
    CUIBase* list = windows->FindWindowById(kMemberStatusWindow);
    CUIBase* status = windows->FindWindowById(kMiniStatusWindow);
    // Collapsed to zero size under the status window before opening; the real size follows in
    // ArrangeMemberStatusWindow.
    if (list && status) list->SetRect(0, status->m_Height, 0, 0);
    windows->OpenWindowById(kMemberStatusWindow, 0);
    // Runs after the open call and looks the window up again, so a window that was not there
    // before is sized too.
    ArrangeMemberStatusWindow();
}

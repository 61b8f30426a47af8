/*
 * Answers guild relation questions and applies the guild notices for creation, dissolution,
 * joining, leaving, alliance and war. A notice may touch three places that have to agree: the
 * store's own fields, the directory records, and the guild id and name carried by the players in
 * view. The relation questions combine the local player's id with the store's fields, or walk the
 * partner and opponent links of the directory. The directory and the marks are each a map paired
 * with a deque of ids in creation order, and both halves must change together. With no local
 * player, most notice handlers return without changing anything.
 */
#include "windows/guild/GuildDataManager.h"

#include <algorithm>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "platform/d3d9/D3DXTexture.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixTexture.h"
#include "tables/CTextTable.h"
#include "windows/chat/CChatWindows.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kGuildTextSwitch = 16;
constexpr int kGuildLineKind = 12;
constexpr size_t kMaxGuildNameLength = 17;

// Prints through the chat window; before that window exists the line is dropped, not queued.
void GuildLine(const std::string& line, int kind = kGuildLineKind) {
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->AddSystemMessage(line.c_str(), kind);
}

bool GuildTextSwitch() {
    return CFeatureSwitch::Instance().IsEnabled(kGuildTextSwitch);
}

// The cast to signed lets a character id be compared with the store's signed guild ids, which come
// from the same number range.
int32_t OwnId(const NetEntityClass2& player) {
    return static_cast<int32_t>(player.GetID().m_ID);
}

int32_t StoreGuildOf(const NetEntityClass2& player) {
    return static_cast<int32_t>(player.GetGuildId());
}

// Null when there is no scene graph, when the player is not found, or when the entity is of
// another type, so callers must test the result.
NetEntityClass2* PlayerInView(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindPlayerById(id)) : nullptr;
}

// Visits the entities of the player manager and skips those that are not NetEntityClass2; without
// a scene graph it does nothing.
template <typename Each>
void ForEachPlayer(Each each) {
    const SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph) return;
    for (const auto& [key, entity] : graph->GetManagerEntities(SceneGraphClass::kPlayerManager))
        if (auto* player = dynamic_cast<NetEntityClass2*>(entity)) each(*player);
}

}  // namespace

// A 65th opponent is refused, and so is a repeat, which keeps each id in the list once.
bool GuildDirectoryRecord::AddOpponent(int32_t guildId) {
    if (HasOpponent(guildId) || opponents.size() >= kMaxOpponents) return false;
    opponents.push_back(guildId);
    return true;
}

void GuildDirectoryRecord::RemoveOpponent(int32_t guildId) {
    opponents.erase(std::remove(opponents.begin(), opponents.end(), guildId), opponents.end());
}

bool GuildDirectoryRecord::HasOpponent(int32_t guildId) const {
    return std::find(opponents.begin(), opponents.end(), guildId) != opponents.end();
}

GuildDataManager& GuildDataManager::Instance() {
    static GuildDataManager instance;
    return instance;
}

// A guild's id is its founder's character id, so equal ids mean master. HasGuild must hold as
// well, because a player without a guild also has m_GuildId set to its own id.
bool GuildDataManager::IsMaster() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return local && HasGuild() && m_GuildId == OwnId(*local);
}

uint32_t GuildDataManager::LocalPlayerId() {
    return CPlayer::GetLocalPlayerId();
}

// The player's own id counts too, even while m_GuildId holds another guild. Id 0 never matches,
// which matters because m_GuildId starts at 0.
bool GuildDataManager::IsMyGuild(int32_t guildId) const {
    if (guildId == 0) return false;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return guildId == m_GuildId || (local && guildId == OwnId(*local));
}

// The id test alone is not enough: after ResetGuildToSelf the player carries its own nonzero id,
// and the empty name is what marks it as having no guild.
bool GuildDataManager::HasGuild() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return local && local->GetGuildId() != 0 && !m_GuildName.empty();
}

bool GuildDataManager::IsAllianceGuild(int32_t guildId) const {
    return guildId != 0 && HasGuild() && guildId == m_AllianceId;
}

// Works from the directory record of a, so the answer is false when a has none. Example: guild 10
// has partner 20, 20 is at war with 30, and 30 has partner 40. For (10, 40), the opponents of 10
// give nothing; then partner 20 is tried, its opponent 30 has partner 40, and the result is true.
bool GuildDataManager::IsAlliedGuild(int32_t a, int32_t b) const {
    if (a == 0 || b == 0) return false;
    const GuildDirectoryRecord* own = FindGuild(a);
    if (!own) return false;
    const auto hostileTo = [this, b](const GuildDirectoryRecord& side) {
        if (side.HasOpponent(b)) return true;
        for (int32_t opponent : side.opponents) {
            const GuildDirectoryRecord* record = FindGuild(opponent);
            // Opponents can outlive or precede their own directory record, so a missing record is
            // passed over.
            if (record && record->partner != 0 && record->partner == b) return true;
        }
        return false;
    };
    if (hostileTo(*own)) return true;
    if (own->partner == 0) return false;
    const GuildDirectoryRecord* partner = FindGuild(own->partner);
    return partner && hostileTo(*partner);
}

bool GuildDataManager::IsAlliedWithMyGuild(int32_t guildId) const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return local && IsAlliedGuild(local->GetGuildId(), guildId);
}

const GuildDirectoryRecord* GuildDataManager::FindGuild(int32_t guildId) const {
    auto it = m_Directory.find(guildId);
    return it == m_Directory.end() ? nullptr : &it->second;
}

// The pointer stays good until its record is erased, and a later call for a new id may do that to
// make room. Do not hold it across such a call.
GuildDirectoryRecord* GuildDataManager::GetOrCreateGuild(int32_t guildId) {
    if (guildId == 0) return nullptr;
    auto it = m_Directory.find(guildId);
    if (it != m_Directory.end()) return &it->second;
    // At 1024 records the front id goes, leaving 1023 before the new one is added. Age counts from
    // creation: looking a record up does not move it back in the queue.
    while (m_Directory.size() >= kMaxRecords && !m_DirectoryOrder.empty()) {
        m_Directory.erase(m_DirectoryOrder.front());
        m_DirectoryOrder.pop_front();
    }
    m_DirectoryOrder.push_back(guildId);
    GuildDirectoryRecord& record = m_Directory[guildId];
    record.id = guildId;
    return &record;
}

void GuildDataManager::OnGuildCreated(int32_t guildId, const std::string& name) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    // For the founder this must come first: it gives the player the new guild id, so the next test
    // passes and the name is stored too. With own id 500, a notice for guild 500 runs both blocks.
    if (guildId == OwnId(*local)) {
        local->SetGuildId(static_cast<uint32_t>(guildId));
        m_GuildId = guildId;
    }
    if (guildId == local->GetGuildId()) {
        GuildLine(name + GameText(7542));
        local->SetGuildName(name);
        m_GuildId = guildId;
        m_GuildName = name;
    }
    // Players in view get the name whether or not the guild is the local player's. A name of 18 or
    // more characters is not put on them.
    if (!name.empty() && name.size() <= kMaxGuildNameLength) SetPlayersGuild(guildId, name);
}

void GuildDataManager::OnGuildDissolvedOld(int32_t guildId) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (guildId == 0 || !local) return;
    if (guildId == local->GetGuildId()) {
        // The text must be chosen and printed before the reset: 7544 for the founder, 7588 for a
        // member.
        GuildLine(GameText(guildId == OwnId(*local) ? 7544 : 7588));
        ResetGuildToSelf();
    }
    // If the own guild was the one dissolved, the reset above has already set m_AllianceId to 0,
    // so this block is skipped and a single line is printed.
    if (guildId == m_AllianceId) {
        // The alliance name is read here because ClearAlliance empties it.
        GuildLine(m_AllianceName.empty() ? std::string(GameText(7637)) : m_AllianceName + GameText(7525));
        ClearAlliance();
    }
    RemoveGuild(guildId);
    ClearPlayersGuild(guildId);
}

void GuildDataManager::OnMemberJoinedOld(uint32_t memberId, int32_t guildId, const std::string& memberName,
                                         const std::string& guildName) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    const bool named = !guildName.empty();
    // The second case is a member whose guild id equals the joining player's id, that is, whose
    // founder now joins another guild: the local player's guild id follows the founder's.
    if (static_cast<int32_t>(memberId) == OwnId(*local) ||
        static_cast<int32_t>(memberId) == local->GetGuildId())
        local->SetGuildId(static_cast<uint32_t>(guildId));
    // The guild id is compared after the update above, so a join that just changed it counts as
    // the own guild's. A notice without a guild name is reported as well, with its own texts, and
    // leaves the stored names alone.
    if (guildId == local->GetGuildId() || !named) {
        if (static_cast<int32_t>(memberId) == OwnId(*local)) {
            GuildLine(GameText(named ? 7549 : 7547));
            local->SetGuildId(static_cast<uint32_t>(guildId));
            m_GuildId = guildId;
            if (named) {
                local->SetGuildName(guildName);
                m_GuildName = guildName;
            }
        } else {
            GuildLine(memberName + GameText(named ? 7548 : 7546));
        }
    }
    if (NetEntityClass2* member = PlayerInView(memberId)) {
        member->SetGuildId(static_cast<uint32_t>(guildId));
        if (named) member->SetGuildName(guildName);
    }
}

// Shared by both leave notices, which differ in the texts they pass. An empty guild name lets the
// notice through whatever the guild id, but then no player in view is changed.
void GuildDataManager::MemberLeft(uint32_t memberId, int32_t guildId, const std::string& memberName,
                                  const std::string& guildName, int32_t ownText, int32_t otherText) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    if (guildId == local->GetGuildId() || guildId == OwnId(*local) || guildName.empty()) {
        if (static_cast<int32_t>(memberId) == OwnId(*local)) {
            GuildLine(GameText(ownText));
            ResetGuildToSelf();
        } else {
            GuildLine(memberName + GameText(otherText));
        }
    }
    // The local player keeps the own id its reset gave it.
    NetEntityClass2* member = guildName.empty() ? nullptr : PlayerInView(memberId);
    // The local player is excluded because ResetGuildToSelf has just set its guild id to its own
    // id, and writing 0 here would undo that.
    if (member && member != local) {
        member->SetGuildId(0);
        member->SetGuildGrade(0);
        member->SetGuildName(std::string());
    }
}

void GuildDataManager::OnMemberLeftOld(uint32_t memberId, int32_t guildId, bool expelled,
                                       const std::string& memberName, const std::string& guildName) {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    if (GuildTextSwitch()) {
        // The notice only; the guild fields follow from the newer messages.
        if (static_cast<int32_t>(memberId) == OwnId(*local))
            GuildLine(GameText(expelled ? 7590 : 7513));
        else
            GuildLine(memberName + GameText(expelled ? 7589 : 7514));
        return;
    }
    MemberLeft(memberId, guildId, memberName, guildName, 7513, expelled ? 7589 : 7514);
}

// The switch selects the text set. For an expelled member with the switch on, that member reads
// 7591 and the others 7566; with it off, 7513 and 7589.
void GuildDataManager::OnMemberLeftAlt(uint32_t memberId, int32_t guildId, bool expelled,
                                       const std::string& memberName, const std::string& guildName) {
    const bool texts = GuildTextSwitch();
    MemberLeft(memberId, guildId, memberName, guildName, texts ? (expelled ? 7591 : 7563) : 7513,
               texts ? (expelled ? 7566 : 60020) : (expelled ? 7589 : 7514));
}

void GuildDataManager::OnGuildRateSet(int32_t rate) {
    m_GuildRate = rate;
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessageF(2, "%s %d %s", GameText(944), rate, GameText(943));
}

// Unlike ResetGuildToSelf, this leaves the player with guild id 0 and drops the warehouse page
// count, while m_GuildId still becomes the own id.
void GuildDataManager::ClearGuildInfo() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    local->SetGuildName(std::string());
    local->SetGuildId(0);
    local->SetGuildGrade(0);
    m_LocalAuthority = 0;
    local->SetGuildRank(0);
    m_WareHousePages = 0;
    m_GuildName.clear();
    m_MasterName.clear();
    m_AllianceName.clear();
    m_AllianceMasterName.clear();
    m_Notice.clear();
    m_AllianceNotice.clear();
    m_MemberCount = 0;
    m_AllianceId = 0;
    m_AllianceMemberCount = 0;
    m_GuildId = OwnId(*local);
}

// The player's guild id becomes its own id instead of 0, so HasGuild turns false through the
// emptied name. The directory is not touched; callers remove the guild there themselves.
void GuildDataManager::ResetGuildToSelf() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    local->SetGuildName(std::string());
    local->SetGuildId(local->GetID().m_ID);
    local->SetGuildGrade(0);
    m_LocalAuthority = 0;
    local->SetGuildRank(0);
    m_GuildName.clear();
    m_MasterName.clear();
    m_AllianceName.clear();
    m_AllianceMasterName.clear();
    m_Notice.clear();
    m_AllianceNotice.clear();
    m_MemberCount = 0;
    m_AllianceId = 0;
    m_AllianceMemberCount = 0;
    m_RankedMemberCount = 0;
    m_GuildId = OwnId(*local);
}

void GuildDataManager::ClearAlliance() {
    m_AllianceName.clear();
    m_AllianceMasterName.clear();
    m_AllianceNotice.clear();
    m_AllianceMemberCount = 0;
    m_AllianceId = 0;
    // The store's fields are cleared even without a local player; the directory links need its
    // guild id to find the record. Both ends are unlinked, so neither guild still names the other
    // as partner.
    const CPlayer* local = CPlayer::GetLocalPlayer();
    auto own = local ? m_Directory.find(local->GetGuildId()) : m_Directory.end();
    if (own == m_Directory.end() || own->second.partner == 0) return;
    auto partner = m_Directory.find(own->second.partner);
    if (partner != m_Directory.end()) partner->second.partner = 0;
    own->second.partner = 0;
}

void GuildDataManager::LinkAlliance(int32_t a, int32_t b) {
    if (GuildDirectoryRecord* r = GetOrCreateGuild(a)) r->partner = b;
    if (GuildDirectoryRecord* r = GetOrCreateGuild(b)) r->partner = a;
    // Looked up again: making room for b may have pushed a out.
    const GuildDirectoryRecord* ra = FindGuild(a);
    const GuildDirectoryRecord* rb = FindGuild(b);
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!ra || !rb || !local) return;
    // A directory record without a name keeps the name the alliance notice gave.
    const auto take = [this](int32_t id, const GuildDirectoryRecord& r) {
        m_AllianceId = id;
        if (!r.masterName.empty()) m_AllianceMasterName = r.masterName;
        if (r.memberCount != 0) m_AllianceMemberCount = r.memberCount;
        if (!r.name.empty()) m_AllianceName = r.name;
    };
    // The local player's guild may be either side, and the alliance fields take the other one. For
    // (10, 20) a member of 20 gets alliance id 10.
    if (a == static_cast<int32_t>(local->GetGuildId())) take(b, *rb);
    if (b == static_cast<int32_t>(local->GetGuildId())) take(a, *ra);
}

// Looks records up without creating them, so unlinking unknown guilds does not push older ones out
// of the directory.
void GuildDataManager::UnlinkAlliance(int32_t a, int32_t b) {
    for (int32_t id : {a, b}) {
        auto it = m_Directory.find(id);
        if (it != m_Directory.end()) it->second.partner = 0;
    }
}

void GuildDataManager::AddWarPair(int32_t a, int32_t aPartner, int32_t b, int32_t bPartner) {
    SetWarPair(a, aPartner, b, bPartner, true);
}

void GuildDataManager::RemoveWarPair(int32_t a, int32_t aPartner, int32_t b, int32_t bPartner) {
    SetWarPair(a, aPartner, b, bPartner, false);
}

void GuildDataManager::SetWarPair(int32_t a, int32_t aPartner, int32_t b, int32_t bPartner, bool atWar) {
    if (a == 0 || b == 0) return;
    // Each guild becomes the other's opponent. A war of 10 (partner 11) with 20 (partner 0) puts
    // 20 in the list of 10 and 10 in the list of 20.
    const struct { int32_t guild, partner, opponent; } sides[] = {{a, aPartner, b}, {b, bPartner, a}};
    for (const auto& side : sides) {
        GuildDirectoryRecord* r = GetOrCreateGuild(side.guild);
        if (!r) continue;
        // The partner is taken from the notice both when a war starts and when it ends, so a 0
        // here clears an existing link.
        r->partner = side.partner;
        if (atWar)
            r->AddOpponent(side.opponent);
        else
            r->RemoveOpponent(side.opponent);
    }
}

void GuildDataManager::RemoveGuild(int32_t guildId) {
    if (guildId == 0) return;
    // Done before the erase, so partner links to the guild go even when it has no record of its
    // own.
    for (auto& [id, record] : m_Directory)
        if (record.partner == guildId) record.partner = 0;
    if (m_Directory.erase(guildId) == 0) return;
    for (auto& [id, record] : m_Directory) record.RemoveOpponent(guildId);
    // A stale id left in the queue would use up an eviction step, or push out the guild's record
    // too early if it were created again.
    m_DirectoryOrder.erase(std::remove(m_DirectoryOrder.begin(), m_DirectoryOrder.end(), guildId),
                           m_DirectoryOrder.end());
}

void GuildDataManager::ClearDirectory() {
    m_Directory.clear();
    m_DirectoryOrder.clear();
}

void GuildDataManager::SetPlayersGuild(int32_t guildId, const std::string& name) {
    ForEachPlayer([&](NetEntityClass2& player) {
        // The own id is tested as well because the founder's id is the guild id, which catches a
        // founder whose guild id is not set yet.
        if (StoreGuildOf(player) == guildId || OwnId(player) == guildId) {
            player.SetGuildName(name);
            player.SetGuildId(static_cast<uint32_t>(guildId));
        }
    });
}

void GuildDataManager::ClearPlayersGuild(int32_t guildId) {
    // Without this, every player whose guild id is 0 would match below and be given its own id.
    if (guildId == 0) return;
    ForEachPlayer([&](NetEntityClass2& player) {
        if (StoreGuildOf(player) == guildId) {
            player.SetGuildName(std::string());
            player.SetGuildId(player.GetID().m_ID);
        }
    });
}

const GuildMarkRecord* GuildDataManager::FindGuildMark(int32_t guildId) const {
    auto it = m_Marks.find(guildId);
    return it == m_Marks.end() ? nullptr : &it->second;
}

// An existing record is left as it is, picture included. The oldest records make room in creation
// order, as in the directory.
void GuildDataManager::AddPendingGuildMark(int32_t guildId) {
    if (m_Marks.count(guildId)) return;
    while (m_Marks.size() >= kMaxRecords && !m_MarkOrder.empty()) {
        m_Marks.erase(m_MarkOrder.front());
        m_MarkOrder.pop_front();
    }
    m_MarkOrder.push_back(guildId);
    m_Marks[guildId].guildId = guildId;
}

void GuildDataManager::SetGuildMarkTexture(int32_t guildId, const ResHandle& texture) {
    AddPendingGuildMark(guildId);
    m_Marks[guildId].texture = texture;
}

// The record is made before the bytes are checked, so a failed decode still leaves an entry
// behind. False also means that the guild already has a picture.
bool GuildDataManager::SetGuildMark(int32_t guildId, int width, int height, const uint8_t* image,
                                    size_t size) {
    if (guildId == 0) return false;
    AddPendingGuildMark(guildId);
    GuildMarkRecord& mark = m_Marks[guildId];
    if (mark.picture || !image || size == 0) return false;
    HalixD3DDevice* device = HalixD3DDevice::Get();
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d) return false;
    IDirect3DTexture9* texture = nullptr;
    // With default sizes D3DX rounds the texture up to powers of two, so the mark's width and
    // height are passed on separately below. The managed pool lets the texture survive a device
    // reset.
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
            d3d, image, static_cast<UINT>(size), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)) ||
        !texture) {
        ClientLogOnce("guild mark", "guild %d: its mark does not decode", guildId);
        return false;
    }
    auto picture = std::make_shared<HalixTexture>();
    picture->TakeTexture(texture, width, height);
    mark.picture = std::move(picture);
    return true;
}

void GuildDataManager::CreateWareHouse() {
    if (!m_pWareHouse) m_pWareHouse = std::make_unique<CGuildWareHouse>();
}

// The reference is good until Clear, which destroys the warehouse along with the rest of the
// store.
CGuildWareHouse& GuildDataManager::WareHouse() {
    CreateWareHouse();
    return *m_pWareHouse;
}

bool GuildDataManager::MayMoveWareHouseItems() const {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    return m_GuildId == 0 || (HasGuild() && local && m_GuildId == OwnId(*local));
}

// Replaces the whole store with a fresh one, so record pointers and the warehouse reference taken
// earlier become invalid. Guild ids and names on the players in view stay as they are.
void GuildDataManager::Clear() {
    *this = GuildDataManager();
    // The fresh store has this flag off, so it is read again from the feature switch.
    m_bNewGuildFeatures = CFeatureSwitch::Instance().IsEnabled(47);
}

std::string GuildDataManager::GetGuildRankName(int32_t rank) {
    if (rank < 1 || rank > 10) return {};
    return GameText(7700 + rank);
}

// Grades count downwards in the text table: grade 2 gives 7585 - 2 = 7583.
std::string GuildDataManager::GetGuildGradeName(int32_t grade) {
    if (grade < 1 || grade > 5) return {};
    return GameText(7585 - grade);
}

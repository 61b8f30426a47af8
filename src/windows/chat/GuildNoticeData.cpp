/*
 * Applies guild notices to the local state and to the player entities in the scene, and prints the
 * matching chat lines. The own guild is held both here and on the local player's entity, and most
 * checks read the entity through PlayerGuildId. Partners and relations live in a bounded
 * directory: Touch finds or creates an entry for writing and may return null, while Find only
 * looks.
 */
#include "windows/chat/GuildNoticeData.h"

#include <algorithm>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "windows/chat/CChatWindows.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kGuildFeatureRanks = 16;
constexpr int kGuildResultKind = 12;

void GuildPrint(const std::string& line) {
    // Without a chat window set the line is dropped.
    if (CChatWindows* chat = CChatWindows::GetInstance())
        chat->AddSystemMessage(line.c_str(), kGuildResultKind);
}

CPlayer* PlayerEntity(uint32_t id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The cast turns an entity that is not a player into null, so callers need one test for both
    // cases.
    return graph ? dynamic_cast<CPlayer*>(graph->FindPlayerById(id)) : nullptr;
}

uint32_t GuildOf(const CPlayer* player) {
    return player ? static_cast<uint32_t>(player->GetGuildId()) : 0;
}

void GuildLogFirstUse() {
    ClientLogOnce("guild.standin", "guilds: the guild notices keep their state in a stand-in guild store");
}

}  // namespace

GuildNoticeData& GuildNoticeData::Instance() {
    static GuildNoticeData data;
    return data;
}

// Assigning a fresh object empties the singleton in place: the reference from Instance stays good,
// but Entry pointers from Find do not. The player entity keeps its guild.
void GuildNoticeData::Reset() {
    *this = GuildNoticeData();
}

uint32_t GuildNoticeData::PlayerGuildId() const {
    return GuildOf(CPlayer::GetLocalPlayer());
}

bool GuildNoticeData::IsMyGuild(uint32_t guildId) const {
    // Zero means no guild and is refused first, or it would match a player without one.
    return guildId != 0 && (guildId == m_GuildId || guildId == PlayerGuildId());
}

bool GuildNoticeData::IsAllianceGuild(uint32_t guildId) const {
    return guildId != 0 && guildId == m_AllianceId;
}

const GuildNoticeData::Entry* GuildNoticeData::Find(uint32_t guildId) const {
    auto it = m_Directory.find(guildId);
    return it == m_Directory.end() ? nullptr : &it->second;
}

GuildNoticeData::Entry* GuildNoticeData::Touch(uint32_t guildId) {
    auto it = m_Directory.find(guildId);
    if (it != m_Directory.end()) return &it->second;
    // The limit stops new ids only; a guild already listed is still found when the directory is
    // full.
    if (m_Directory.size() >= kMaxDirectory) {
        ClientLogOnce("guild.directory.full", "guilds: the guild directory is full (%zu); guild %u not kept",
                      kMaxDirectory, guildId);
        return nullptr;
    }
    return &m_Directory[guildId];
}

// Clears both holders of the own guild, this object and the entity; the alliance fields and the
// directory stay as they are.
void GuildNoticeData::ClearPlayerGuild() {
    m_GuildId = 0;
    m_GuildName.clear();
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetGuild(0, std::string());
}

void GuildNoticeData::SetGuildName(uint32_t guildId, const std::string& name) {
    GuildLogFirstUse();
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (player && guildId == player->GetID().m_ID) {
        player->SetGuild(static_cast<int32_t>(guildId), player->GetGuildName());
        m_GuildId = guildId;
    }
    // Only the own guild's name is kept; the name of another guild changes nothing here.
    if (player && guildId != 0 && guildId == GuildOf(player)) {
        GuildPrint(name + GameText(7542));
        player->SetGuild(static_cast<int32_t>(guildId), name);
        m_GuildName = name;
    }
}

void GuildNoticeData::RemoveGuild(uint32_t guildId) {
    GuildLogFirstUse();
    // The directory entry below goes for any guild, but the line and the clearing are for the own
    // guild only.
    if (guildId != 0 && guildId == PlayerGuildId()) {
        GuildPrint(GameText(CFeatureSwitch::Instance().IsEnabled(kGuildFeatureRanks) ? 7588 : 7544));
        ClearPlayerGuild();
    }
    m_Directory.erase(guildId);
}

void GuildNoticeData::OnMemberJoined(uint32_t memberId, uint32_t guildId, const std::string& memberName,
                                     const std::string& guildName) {
    GuildLogFirstUse();
    CPlayer* player = CPlayer::GetLocalPlayer();
    const bool local = player && (memberId == player->GetID().m_ID || memberId == GuildOf(player));
    // The entity takes the new id before the test below, so that PlayerGuildId already equals
    // `guildId` when the local player is the one joining.
    if (local) player->SetGuild(static_cast<int32_t>(guildId), player->GetGuildName());
    if (guildId == PlayerGuildId() || guildName.empty()) {
        if (local) {
            GuildPrint(GameText(guildName.empty() ? 7547 : 7549));
            m_GuildId = guildId;
            m_GuildName = guildName;
            player->SetGuild(static_cast<int32_t>(guildId), guildName);
        } else {
            GuildPrint(memberName + GameText(guildName.empty() ? 7546 : 7548));
        }
    }
    // Other players are updated only if they are in the scene; an empty guild name leaves the name
    // they already show.
    if (CPlayer* member = PlayerEntity(memberId); member && member != player)
        member->SetGuild(static_cast<int32_t>(guildId),
                         guildName.empty() ? member->GetGuildName() : guildName);
}

void GuildNoticeData::OnMemberLeft(uint32_t memberId, uint32_t guildId, bool flag,
                                   const std::string& memberName, bool removed) {
    GuildLogFirstUse();
    CPlayer* player = CPlayer::GetLocalPlayer();
    const bool local = player && memberId == player->GetID().m_ID;
    const bool ranks = CFeatureSwitch::Instance().IsEnabled(kGuildFeatureRanks);
    // Without the ranks feature the text is 7513 whatever the arguments. With it, flag and removed
    // give 7591, flag alone 7590, removed alone 7563 and neither 7513.
    const int32_t text = !ranks ? 7513 : flag ? (removed ? 7591 : 7590) : (removed ? 7563 : 7513);
    if (local || (guildId != 0 && guildId == PlayerGuildId())) {
        if (local) {
            // The local player's line is the text alone, while another member's line starts with
            // the name.
            GuildPrint(GameText(text));
            ClearPlayerGuild();
        } else {
            GuildPrint(memberName + GameText(text));
        }
    }
    if (CPlayer* member = PlayerEntity(memberId)) member->SetGuild(0, std::string());
}

void GuildNoticeData::SetAllianceName(const std::string& name) {
    GuildLogFirstUse();
    GuildPrint(name + GameText(7524));
    m_AllianceName = name;
}

void GuildNoticeData::ClearAlliance() {
    GuildLogFirstUse();
    const uint32_t own = PlayerGuildId();
    // Both sides lose their partner, and this has to happen before m_AllianceId is zeroed, since
    // that id finds the other side.
    if (Entry* e = own ? Touch(own) : nullptr) e->partner = 0;
    if (m_AllianceId != 0)
        if (Entry* e = Touch(m_AllianceId)) e->partner = 0;
    m_AllianceId = 0;
    m_AllianceName.clear();
}

void GuildNoticeData::SetAlliance(uint32_t a, uint32_t b) {
    GuildLogFirstUse();
    if (Entry* e = Touch(a)) e->partner = b;
    if (Entry* e = Touch(b)) e->partner = a;
    // The alliance name is the one the alliance notice (0x1F13) gave; the directory keeps no names.
    const uint32_t own = PlayerGuildId();
    // The alliance id is the other side's guild: for own guild 7, a pair of 3 and 7 stores 3. A
    // pair without the own guild changes the directory only.
    if (own != 0 && a == own)
        m_AllianceId = b;
    else if (own != 0 && b == own)
        m_AllianceId = a;
}

void GuildNoticeData::ClearPartners(uint32_t a, uint32_t b) {
    GuildLogFirstUse();
    if (Entry* e = Touch(a)) e->partner = 0;
    if (Entry* e = Touch(b)) e->partner = 0;
}

void GuildNoticeData::ChangeRelation(uint32_t a, uint32_t aPartner, uint32_t b, uint32_t bPartner, bool add) {
    GuildLogFirstUse();
    if (a == 0 || b == 0) return;
    // Run once for each side, so the relation is recorded in both entries. The partner is set even
    // when the list is full; adding a listed guild or removing an absent one leaves the list
    // unchanged.
    auto change = [&](uint32_t guild, uint32_t partner, uint32_t other) {
        Entry* e = Touch(guild);
        if (!e) return;
        e->partner = partner;
        auto it = std::find(e->related.begin(), e->related.end(), other);
        if (add && it == e->related.end() && e->related.size() < kMaxRelated) e->related.push_back(other);
        if (!add && it != e->related.end()) e->related.erase(it);
    };
    change(a, aPartner, b);
    change(b, bPartner, a);
}

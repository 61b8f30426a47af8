/*
 * Connects the guild store, GuildDataManager, and the guild windows to the rest of the client by
 * registering window factories and filling hook tables. InstallGuildWiring only stores the
 * callbacks; they run later, when an item, skill, entity, menu or character window caller needs an
 * answer. The callbacks capture nothing and look up the store, a window or the local player at the
 * time of the call, so a window may open or close between two calls. Assigning a hook replaces
 * what it held before, so the order of this setup and other wiring matters.
 */
#include "shell/GuildWiring.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/CFeatureSwitch.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemTooltipHooks.h"
#include "item/ItemUseLinks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CRankMemberList.h"
#include "windows/guild/CUIGuildMemberSearch.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/CUIGuildSkill.h"
#include "windows/guild/CUIGuildSkillMessageManager.h"
#include "windows/guild/CUIGuildWarNpcMgr.h"
#include "windows/guild/CUINewGuildViewUserLink.h"
#include "windows/guild/CUINpcGuildWareHouseMgr.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guild/GuildMessageLink.h"
#include "windows/hud/CPlayerFloatMenu.h"
#include "windows/hud/CharacterWindowLinks.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/PortalWarps.h"

namespace {

// A missing entity counts as guild 0, the same as an entity whose guild id is 0. The relation
// hooks below can therefore pass their target on without a null check of their own.
int32_t GuildOfEntity(const NetEntityClass2* entity) {
    return entity ? static_cast<int32_t>(entity->GetGuildId()) : 0;
}

// The invitation hook reads this switch at each call, so the choice between the two requests is
// not fixed at installation.
constexpr uint32_t kNewGuildWindowSwitch = 93;

// The guild window group (262) owns the skills tab while it exists; otherwise the wiring keeps one so
// the tab's state follows the server.
CUIGuildSkill* GuildSkillTab() {
    // Owns the fallback tab across calls. Callers get a plain pointer and must not delete it.
    static std::unique_ptr<CUIGuildSkill> tab;
    // The group's own tab comes first, so that updates reach the one shown in the window. A group
    // that exists but has no tab yet falls through to the next lookup.
    if (const CGuildWindowMgr3* group = CGuildWindowMgr3::Find(); group && group->GetSkillTab())
        return group->GetSkillTab();
    if (CUIGuildSkill* live = CUIGuildSkill::Find()) return live;
    // The fallback is built with a null argument because no window manager is involved. Since this
    // last step makes a tab when both lookups fail, the function does not return null.
    tab = std::make_unique<CUIGuildSkill>(nullptr);
    return tab.get();
}

// Window must derive from CUIBase and be constructible from a window manager pointer alone. The
// id, rectangle and last number given to the factory are ignored, so a class that needs its table
// rectangle cannot be registered through this helper.
template <typename Window>
void RegisterGuildWindow(const char* className) {
    CUIWindowMgr::RegisterWindowClass(
        className, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallGuildWiring() {
    // Static storage lets the hook hand out this address long after the function has returned; a
    // plain local would leave a dangling pointer.
    static GuildMessageLink link;
    GetSocialMessageHooks().guild = []() -> GuildLink* { return &link; };
    // Content switch 93 picks the generation the window table builds: off 18, on 262.
    CUIWindowMgr::RegisterWindowClass("CGuildWindowMgr2",
                                      [](CUIWindowMgr& windows, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CGuildWindowMgr2(&windows); });
    CUIWindowMgr::RegisterWindowClass("CGuildWindowMgr3",
                                      [](CUIWindowMgr& windows, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CGuildWindowMgr3(&windows); });
    static constexpr uint16_t kWindowRequests[] = {0x1C02, 0x1C03, 0x1C07, 0x1C08, 0x1C0B, 0x1C0C,
                                                   0x1C0D, 0x1C0E, 0x1C1C, 0x2102, 0x210F, 0x2111};
    MarkSentMessages("guild windows", kWindowRequests);
    static constexpr uint16_t kRankPageRequests[] = {0x1C09, 0x1C0A, 0x1C17, 0x1C18, 0x1C19, 0x1C1D, 0x1C26};
    MarkSentMessages("guild rank pages", kRankPageRequests);
    RegisterGuildWindow<CRankSign>("CRankSign");
    // Built right after window 262 when content switch 93 is on (the window table's order).
    RegisterGuildWindow<CUINewGuildViewUserLink>("CUINewGuildViewUserLink");
    static constexpr uint16_t kTreeMenuRequests[] = {0x2113};
    MarkSentMessages("guild member menu", kTreeMenuRequests);
    // The message tab lives only inside window 262: without it the replies and the busy check find none.
    GetItemSlotHooks().guildMessageHasAttachments = [] {
        // With no manager the answer is false, so an item is not held back by a message tab that
        // does not exist.
        const CUIGuildMsgManager* manager = CUIGuildMsgManager::Find();
        return manager && manager->HasAttachedEntries();
    };
    GetItemSlotHooks().classIndexOf = [](uint32_t typeWord) { return GetIdClassIndex(typeWord); };

    RegisterGuildWindow<CUIGuildSkillMessageManager>("CUIGuildSkillMessageManager");
    RegisterGuildWindow<CUIGuildSkillHelp>("CUIGuildSkillHelp");
    RegisterGuildWindow<CUINpcGuildWareHouseMgr>("CUINpcGuildWareHouseMgr");
    RegisterGuildWindow<CUIGuildMemberSearch>("CUIGuildMemberSearch");
    RegisterGuildWindow<CUIGuildMemberSearchHelp>("CUIGuildMemberSearchHelp");
    RegisterGuildWindow<CUIGuildWarNpcMgr>("CUIGuildWarNpcMgr");
    // The dialog is registered with an empty callback because it takes nothing from the NPC id.
    // The warehouse below does need that id.
    RegisterNpcServiceWindow(CUIGuildWarNpcMgr::kWindowId, [](CUIBase&, const HalixID2&, int32_t) {});
    static constexpr uint16_t kWarNpcRequests[] = {0x1C20, 0x1C21, 0x1C22};
    MarkSentMessages("guild-war NPC dialog", kWarNpcRequests);
    RegisterNpcServiceWindow(CUINpcGuildWareHouseMgr::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t) {
                                 // The callback receives the base type, so the cast confirms the
                                 // class before the NPC is set. A window of another class is left
                                 // untouched.
                                 if (auto* wareHouse = dynamic_cast<CUINpcGuildWareHouseMgr*>(&window))
                                     wareHouse->SetNpc(npc);
                             });
    SkillWindowHooks& skills = GetSkillWindowHooks();
    skills.guildSkillUsable = [](uint16_t skillId) {
        return GuildDataManager::Instance().IsSkillUsableByMembers(skillId);
    };
    skills.guildSkillPopup = [](uint16_t skillId, bool show) {
        CUIGuildSkillMessageManager* popups = CUIGuildSkillMessageManager::Find();
        // Popups are optional: without their manager, both show and hide requests are dropped and
        // not remembered.
        if (!popups) return;
        show ? popups->ShowPopup(skillId) : popups->HidePopup(skillId);
    };
    skills.refreshGuildSkills = [] {
        // No null check is needed here, because GuildSkillTab falls back to a tab of its own. The
        // refresh thus works even while the guild window is absent.
        CUIGuildSkill* tab = GuildSkillTab();
        tab->UpdatePointText();
        tab->UpdateSkillStates();
    };

    CPlayerFloatMenu::Hooks().inviteToGuild = [](const HalixID2& target) {
        GuildDataManager& guilds = GuildDataManager::Instance();
        // Both branches pass the same target type and id; only the request differs. With the
        // switch on the store invites, with it off it asks to join.
        if (CFeatureSwitch::Instance().IsEnabled(kNewGuildWindowSwitch))
            guilds.InviteToGuild(target.m_Type, target.m_ID);
        else
            guilds.RequestJoinGuild(target.m_Type, target.m_ID);
    };
    CUINpcMenuHooks& npc = CUINpcMenu::Hooks();
    npc.guildResult = [](int32_t code) {
        GuildDataManager::Instance().ShowResultMessage(static_cast<uint32_t>(code));
    };
    npc.guildWarEntryValue = [] {
        return static_cast<int32_t>(GuildDataManager::Instance().GetGuildFlags());
    };

    // The war lists of the guilds in view; the pet wiring adds the item pet's per-frame work after it.
    GetPlayerHooks().updateSubsystems = [](CPlayer* p) {
        // Both the guild id and the guild name must be present before the war list is requested.
        // For example, id 12 with an empty name sends no request yet, and a later call passes once
        // the name is filled in. This assignment takes the whole hook, so wiring that extends it
        // has to run afterwards and call the earlier function itself.
        if (p && p->GetGuildId() != 0 && !p->GetGuildName().empty())
            GuildDataManager::Instance().RequestGuildWarList(static_cast<int32_t>(p->GetGuildId()));
    };

    NetEntityPursuitHooks& pursuit = GetNetEntityPursuitHooks();
    pursuit.isMyGuild = [](const NetEntityClass2* target) {
        // The three relation hooks share GuildOfEntity, so a null target is asked about as guild 0
        // and the store decides the answer.
        return GuildDataManager::Instance().IsMyGuild(GuildOfEntity(target));
    };
    pursuit.isAllianceGuild = [](const NetEntityClass2* target) {
        return GuildDataManager::Instance().IsAllianceGuild(GuildOfEntity(target));
    };
    pursuit.isAlliedWithMyGuild = [](const NetEntityClass2* target) {
        return GuildDataManager::Instance().IsAlliedWithMyGuild(GuildOfEntity(target));
    };
    // Appearance code already has the guild id, so this version skips the entity lookup but asks
    // the store the same question as the pursuit hook.
    GetEntityAppearanceServices().isAlliedWithMyGuild = [](uint32_t guildId) {
        return GuildDataManager::Instance().IsAlliedWithMyGuild(static_cast<int32_t>(guildId));
    };

    GetItemTooltipHooks().guildRankName = &GuildDataManager::GetGuildRankName;
    CharacterWindowLinks& character = GetCharacterWindowLinks();
    character.guildRankName = &GuildDataManager::GetGuildRankName;
    character.guildGradeName = [] {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // The grade comes from the local player, so before one exists there is no grade to name
        // and the result is empty.
        return player ? GuildDataManager::GetGuildGradeName(player->GetGuildGrade()) : std::string();
    };

    ItemUseLinks& use = GetItemUseLinks();
    // A guild's id is its founder's id; a guildless player holds its own id, which names no master.
    use.guildMasterId = []() -> uint32_t {
        const GuildDataManager& guilds = GuildDataManager::Instance();
        // The HasGuild test must come first: the store's id alone does not show membership, and 0
        // stands for no master here.
        return guilds.HasGuild() ? static_cast<uint32_t>(guilds.GetGuildId()) : 0;
    };
    ItemStorageLinks& storage = GetItemStorageLinks();
    storage.guildWareHouse = []() -> CInventorySlotManager* {
        return &GuildDataManager::Instance().WareHouse();
    };
    storage.guildWareHouseMoney = []() -> uint64_t {
        const int64_t money = GuildDataManager::Instance().WareHouse().GetMoney();
        // The balance is signed in the store but unsigned for the caller. A balance of 500 passes
        // through, while -1 becomes 0; a bare cast would turn it into 18446744073709551615.
        return money > 0 ? static_cast<uint64_t>(money) : 0;
    };
    storage.wareHouseMovePermitted = [] { return GuildDataManager::Instance().MayMoveWareHouseItems(); };
    // The withdrawal's permission test; the caller also asks that the player be the guild's master.
    storage.guildPermits = [] { return GuildDataManager::Instance().HasGuild(); };
    // The warehouse's refusals reach the player as guild result texts.
    storage.showGuildResult = [](int32_t code) {
        GuildDataManager::Instance().ShowResultMessage(static_cast<uint32_t>(code));
    };
    use.guildPointsChanged = [](uint32_t points) {
        // The store is updated before the text, because the text refresh is given no value. Only
        // an existing tab is refreshed; unlike refreshGuildSkills, this hook does not create one.
        GuildDataManager::Instance().SetGuildPoints(points);
        if (CUIGuildSkill* skills = CUIGuildSkill::Find()) skills->UpdateGuildPointsText();
    };
}

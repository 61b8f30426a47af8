/*
 * Registers the party, party matching, player finder and one-to-one chat windows, and fills the
 * hooks through which other subsystems reach them. Party hooks go either to the CPartyData
 * singleton, which needs no open window, or to a window found at the moment of the call. Where a
 * window is not there, queries answer false, 0 or null and commands do nothing, so the hooks can
 * be set before the windows are built.
 */
#include "shell/PartyWiring.h"

#include "entity/EntityAppearance.h"
#include "item/ScrollUseHooks.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CPlayerFindMgr.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/chat/CUIPartyMatchingMgr.h"
#include "windows/chat/CUIPartyWindow.h"
#include "windows/hud/CPlayerFloatMenu.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/hud/CUIMiniPartyMemberStatus.h"

// The hook structs are taken by reference and filled in place; with a copy the assignments would
// be lost when the function returns.
void InstallPartyWiring() {
    CUIWindowMgr::RegisterWindowClass(
        "CUIPartyWindow",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) -> CUIBase* {
            auto* window = new CUIPartyWindow(&manager);
            // The rectangle is applied only when the manager marks it as given; otherwise the
            // window keeps the place its constructor set. The other builders here ignore the
            // rectangle.
            if (rect.given) window->SetRect(rect.x, rect.y, rect.width, rect.height);
            return window;
        });
    CUIWindowMgr::RegisterWindowClass(
        "CUIMiniPartyMemberStatus",
        [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new CUIMiniPartyMemberStatus(&manager);
        });
    CUIWindowMgr::RegisterWindowClass("CUIPartyKillCount",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIPartyKillCount(&manager); });

    CUIWindowMgr::RegisterWindowClass("CUIPartyMatchingMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIPartyMatchingMgr(&manager); });
    // Without window 290 (feature 129) the minimap's party matching button does nothing.
    MiniMapSubLinks& minimap = CUIMiniMapSub::Links();
    // Answers with the matching window's own restriction check. A missing window gives 0, and the
    // click handler looks the window up again for itself, so it does not depend on this answer.
    minimap.partyMatchingUnavailable = []() -> int32_t {
        CUIPartyMatchingMgr* matching = CUIPartyMatchingMgr::Find();
        return matching ? matching->Search().CheckRestrictions() : 0;
    };
    minimap.partyMatchingClick = [](int32_t reason) {
        if (CUIPartyMatchingMgr* matching = CUIPartyMatchingMgr::Find()) matching->OnMiniMapButton(reason);
    };

    CPlayerFloatMenuHooks& menu = CPlayerFloatMenu::Hooks();
    menu.inviteToParty = [] { CPartyData::Instance().InviteEntity(nullptr); };
    // The caller supplies the player's own key; nothing is looked up here.
    menu.leaveParty = [](const HalixID2& self) { CPartyData::Instance().LeaveParty(self); };

    GetEntityAppearanceServices().partyMemberAppeared = [](const HalixID2& key, uint8_t level) {
        CPartyData::Instance().OnMemberEntityAppeared(key, level);
    };
    // Reads the member selected in the small party status window. On false neither output has been
    // written, so the caller must not use them; on true both are set, and both pointers must be
    // valid.
    GetScrollUseHooks().partyTeleportMember = [](uint32_t* serial, D3DXVECTOR3* position) {
        const CUIMiniPartyMemberStatus* rows = CUIMiniPartyMemberStatus::Find();
        if (!rows) return false;
        *serial = rows->GetSelectedMember().m_ID;
        // Three coordinates are read in the order x, y, z and copied into the vector.
        const auto& at = rows->GetSelectedPosition();
        *position = D3DXVECTOR3(at[0], at[1], at[2]);
        return true;
    };
    // The caller has just a serial, so the member key is built with 0 as its first part. The name
    // is written only when a member is found.
    GetSkillWindowHooks().partyMemberName = [](uint32_t serial, std::string* name) {
        const CPartyMember* member = CPartyData::Instance().FindMember(HalixID2(0, serial));
        if (!member) return false;
        *name = member->GetName();
        return true;
    };
}

// Shares the minimap links and the player menu hooks with InstallPartyWiring, but each function
// sets different members, so neither undoes the other and they can run in either order.
void InstallFriendWiring() {
    CUIWindowMgr::RegisterWindowClass("CPlayerFindMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CPlayerFindMgr(&manager); });
    CUIWindowMgr::RegisterWindowClass("CUIOneToOneChatMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIOneToOneChatMgr(&manager); });
    // Without window 47 (feature 8) the messages find no finder and nothing is blocked.
    GetSocialMessageHooks().playerFinder = []() -> PlayerFinderLink* { return CPlayerFindMgr::Find(); };
    CUIMiniMapSub::Links().openWaitingTalk = [](int32_t count) {
        if (CUIOneToOneChatMgr* talks = CUIOneToOneChatMgr::Find()) talks->RestoreByKey(count);
    };
    CPlayerFloatMenu::Hooks().addFriend = [](uint32_t targetId) {
        // The request goes through the finder's friend list, so it is dropped when the finder
        // window does not exist.
        if (CPlayerFindMgr* finder = CPlayerFindMgr::Find()) finder->Friends().RequestAddFriendById(targetId);
    };
}

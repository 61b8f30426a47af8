/*
 * Routes replies about skill items to the skill window and lets the skill request code query the
 * portal warp window. Each hook finds its window at call time, so a reply that arrives while the
 * window is absent is dropped. The same function registers two window factories and marks the
 * message numbers that these windows send.
 */
#include "shell/SkillAutomationWiring.h"

#include <cstdint>
#include <optional>

#include "item/ItemResultMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "skill/SkillRequestHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/skill/CAutoBattleMgr.h"
#include "windows/skill/CAutoControlSystem.h"
#include "windows/skill/CUIPortalWarp.h"
#include "windows/skill/CUISkillBase.h"

void InstallSkillAutomationWiring() {
    // The array is static, so it remains valid after this function returns.
    static const uint16_t kSent[] = {CUISkillBase::kReinforceMessage, CUISkillBase::kReinforce2Message,
                                     CUISkillBase::kReturnMessage, CAutoControlSystem::kSettingsMessage};
    MarkSentMessages("skill window", kSent);
    ItemResultHooks& results = GetItemResultHooks();
    // The optional expiry tells two replies apart: with a value, even 0, the second reinforcement
    // handler runs, and without one the first does. The integer flag becomes a bool, any non-zero
    // value counting as true.
    results.skillReinforceResult = [](int32_t result, int32_t flag, std::optional<int32_t> expiry) {
        CUISkillBase* window = CUISkillBase::Find();
        if (!window) return;
        if (expiry)
            window->OnReinforce2Result(result, flag != 0, static_cast<uint32_t>(*expiry));
        else
            window->OnReinforceResult(result, flag != 0);
    };
    results.skillReturnResult = [](int32_t result, int32_t flag) {
        if (CUISkillBase* window = CUISkillBase::Find()) window->OnReturnResult(result, flag != 0);
    };
    CUIWindowMgr::RegisterWindowClass("CAutoBattleMgr",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CAutoBattleMgr(&manager); });
    CUIWindowMgr::RegisterWindowClass("CUIPortalWarp",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) -> CUIBase* { return new CUIPortalWarp(&manager); });
    SkillRequestHooks& requests = GetSkillRequestHooks();
    // False means there is no window or it reports no selected item. In the first case the
    // caller's item is left untouched.
    requests.portalWarpItem = [](SkillRequestItem* item) {
        const CUIPortalWarp* window = CUIPortalWarp::Find();
        return window && window->GetSelectedItem(item);
    };
    // Passes the caller's flag on unchanged, so the code that sets it to true must also clear it.
    requests.setPortalWarpSent = [](bool sent) {
        if (CUIPortalWarp* window = CUIPortalWarp::Find()) window->SetRequestPending(sent);
    };
}

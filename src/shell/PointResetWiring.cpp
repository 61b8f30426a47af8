/*
 * Connects the reset and ability erase windows to the window manager, the NPC menu and the item
 * code. A reset starts either at an NPC, whose id is passed to the window, or from a used item,
 * which is handed over through the item use links. The server's replies come back through the
 * result hooks to whichever window exists at that time. The busy state decides whether a new NPC
 * or item is accepted.
 */
#include "shell/PointResetWiring.h"

#include "item/ItemResultMessages.h"
#include "item/ItemUseLinks.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/skill/CPointResetItemUse.h"
#include "windows/skill/CUIEraseAbility.h"
#include "windows/skill/CUIPointResetMgr.h"
#include "windows/skill/CUISkillPointInit.h"
#include "windows/skill/CUISkillStatInitMgr.h"

namespace {

// Builds the factory for one window class. Window must derive from CUIBase and have a constructor
// that accepts the manager pointer; the id, rectangle and flags given to the factory are ignored.
template <typename Window>
void RegisterPointResetWindow(const char* className) {
    CUIWindowMgr::RegisterWindowClass(
        className, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallPointResetWiring() {
    RegisterPointResetWindow<CPointResetItemUse>("CPointResetItemUse");
    RegisterPointResetWindow<CUIPointResetMgr>("CUIPointResetMgr");
    RegisterPointResetWindow<CUISkillStatInitMgr>("CUISkillStatInitMgr");
    RegisterPointResetWindow<CUISkillPointInit>("CUISkillPointInit");
    RegisterPointResetWindow<CUIEraseAbility>("CUIEraseAbility");
    GetSkillWindowHooks().eraseAbilityAnswered = [] {
        if (CUIEraseAbility* window = CUIEraseAbility::Find()) window->ClearItem();
    };

    // While a composition or reset waits for its reply the NPC stays the one it was sent to.
    RegisterNpcServiceWindow(CUIPointResetMgr::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t) {
        if (auto* manager = dynamic_cast<CUIPointResetMgr*>(&window); manager && !manager->IsBusy())
            manager->SetNpc(npc);
    });
    RegisterNpcServiceWindow(
        CUISkillStatInitMgr::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t) {
            if (auto* manager = dynamic_cast<CUISkillStatInitMgr*>(&window); manager && !manager->IsBusy())
                manager->SetNpc(npc);
        });
    // This window is told just that an NPC opened it; the NPC id is not passed on, and no busy
    // check is made.
    RegisterNpcServiceWindow(CUISkillPointInit::kWindowId, [](CUIBase& window, const HalixID2&, int32_t) {
        if (auto* init = dynamic_cast<CUISkillPointInit*>(&window)) init->SetFromNpc();
    });

    ItemUseLinks& links = GetItemUseLinks();
    links.startPointReset = [](const HalixID2& item, uint16_t requestId) {
        CPointResetItemUse* use = CPointResetItemUse::Find();
        // A use still in progress is refused before BeginUse, so its item and request id are not
        // overwritten. The busy state read afterwards is the result: true means the new use has
        // started and is waiting.
        if (!use || use->IsBusy()) return false;
        use->BeginUse(item.m_Type, item.m_ID, requestId, 1);
        return use->IsBusy();
    };
    links.takeSkillPointResetItem = [](const HalixID2& item) {
        if (CUISkillPointInit* init = CUISkillPointInit::Find()) init->TakeItem(item);
    };
    links.pointResetReply = [](const uint8_t* record, size_t size) {
        if (CUIPointResetMgr* manager = CUIPointResetMgr::Find())
            manager->StoreCompositionResult(record, size);
    };

    ItemResultHooks& hooks = GetItemResultHooks();
    hooks.pointResetResult = [](int32_t result, bool done) {
        if (CPointResetItemUse* use = CPointResetItemUse::Find()) use->OnUseResult(result, done);
    };
    // Window 222's 0x1817 replies take window 212's road; without that window 222 applies its own.
    hooks.npcResetResult = [](uint16_t id, const uint8_t* record, size_t size) {
        CUISkillStatInitMgr* manager = CUISkillStatInitMgr::Find();
        // EndNpcRequest stands before the test for the manager on purpose: window 222's pending
        // request is ended even when window 212 takes the reply. For example, 0x1817 with both
        // windows present ends the request and goes on to OnInitReply, while with 222 alone it is
        // applied there and returns. Any other id leaves 222 untouched, and without a manager it
        // is dropped.
        if (id == 0x1817)
            if (CUISkillPointInit* init = CUISkillPointInit::Find();
                init && init->EndNpcRequest() && !manager) {
                CUISkillPointInit::ApplyReplyAlone(record, size);
                return;
            }
        if (manager) manager->OnInitReply(id, record, size);
    };
}

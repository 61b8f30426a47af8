/*
 * Makes six craft and service windows buildable by class name and fills the callbacks through
 * which the NPC menu, item use and skill events reach them. The callbacks capture nothing; those
 * that need a window not handed to them look it up when called and skip it if the lookup gives
 * null. Message readers are registered by a separate function, apart from the windows.
 */
#include "shell/CraftServiceWiring.h"

#include "entity/CPlayer.h"
#include "item/ItemUseLinks.h"
#include "skill/SkillWindowHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/craft/CUIBootyMgr.h"
#include "windows/craft/CUIEquipMentReinforce.h"
#include "windows/craft/CUIEquipmentExtraction.h"
#include "windows/craft/CUIProcessingInfo.h"
#include "windows/craft/CUIProcessingList.h"
#include "windows/craft/CUIRobber.h"
#include "windows/craft/CraftServiceMessages.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

// Window is fixed at compile time, so the lambda needs no capture and each instantiation gives its
// own factory. Only the manager is passed on to the new window.
template <class Window>
void RegisterCraftServiceClass(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
            return new Window(&manager);
        });
}

}  // namespace

void InstallCraftServiceWiring() {
    RegisterCraftServiceClass<CUIBootyMgr>("CUIBootyMgr");
    RegisterCraftServiceClass<CUIRobber>("CUIRobber");
    RegisterCraftServiceClass<CUIEquipmentExtraction>("CUIEquipmentExtraction");
    RegisterCraftServiceClass<CUIEquipMentReinforce>("CUIEquipMentReinforce");
    RegisterCraftServiceClass<CUIProcessingInfo>("CUIProcessingInfo");
    RegisterCraftServiceClass<CUIProcessingList>("CUIProcessingList");
    RegisterNpcServiceWindow(CUIBootyMgr::kWindowId, [](CUIBase& window, const HalixID2& npc, int32_t) {
        if (auto* loot = dynamic_cast<CUIBootyMgr*>(&window)) loot->SetNpc(npc);
    });
    CUINpcMenuHooks& menu = CUINpcMenu::Hooks();
    menu.extractionAtNpc = [](const HalixID2& npc) {
        if (CUIEquipmentExtraction* window = CUIEquipmentExtraction::Find()) window->SetNpc(npc);
    };
    // The list and the info window are looked up separately, so either one is updated even if the
    // other is missing. The cast keeps only the low byte of mode: 256 would arrive as 0.
    menu.processingAtNpc = [](const HalixID2& npc, int32_t mode) {
        if (CUIProcessingList* list = CUIProcessingList::Find()) {
            list->SetNpc(npc);
            list->SetMode(static_cast<uint8_t>(mode));
        }
        if (CUIProcessingInfo* info = CUIProcessingInfo::Find()) {
            info->SetNpc(npc);
            info->CheckReplyTimeout();
        }
    };
    // The checks run left to right, so TakeBooster is not called when there is no window or
    // CanOpen refuses; the caller then gets false.
    GetItemUseLinks().takeReinforceBooster = [](HalixItem* booster) {
        CUIEquipMentReinforce* window = CUIEquipMentReinforce::Find();
        return window && window->CanOpen() && window->TakeBooster(booster);
    };
    // Event 0 starts the pose, 1 ends it, and any other value, such as 2, finishes the robber
    // window as failed without looking at entity.
    GetSkillWindowHooks().transformWindow = [](int event, const HalixID2& entity) {
        switch (event) {
            case 0: {
                const CPlayer* local = CPlayer::GetLocalPlayer();
                // The window opens just for the local player's own event, while the pose below is
                // set for whichever entity the event names.
                if (local && local->GetID() == entity)
                    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
                        windows->OpenWindowById(CUIRobber::kWindowId, 0);
                CUIRobber::SetStealPose(entity, true);
                break;
            }
            case 1:
                CUIRobber::SetStealPose(entity, false);
                break;
            default:
                // Broken off: the failure plays even when the window is already shut.
                if (CUIRobber* robber = CUIRobber::Find()) robber->Finish(false);
                break;
        }
    };
}

void RegisterCraftServiceWindowMessages() {
    RegisterLootMessages();
    RegisterCraftServiceMessages();
    RegisterStealMessages();
}

#include "shell/CharacterWindowWiring.h"

#include "entity/EntityAppearance.h"
#include "item/ItemResultMessages.h"
#include "item/ItemUseLinks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CCharacterStatusWindow.h"
#include "windows/hud/CCharacterWindowManager.h"

namespace {

CCharacterStatusWindow* CharacterWiringStatusPage() {
    CCharacterWindowManager* window = CCharacterWindowManager::Find();
    return window ? window->GetStatusWindow() : nullptr;
}

}  // namespace

void InstallCharacterWindowWiring() {
    CUIWindowMgr::RegisterWindowClass("CCharacterWindowManager",
                                      [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&,
                                         uint32_t) { return new CCharacterWindowManager(&manager); });
    GetItemResultHooks().setCharacterStats = [](const uint16_t(&values)[9]) {
        if (CCharacterStatusWindow* page = CharacterWiringStatusPage()) page->SetStats(values);
    };
    EntityAppearanceServices& appearance = GetEntityAppearanceServices();
    appearance.showStatusStats = [](const int16_t(&values)[6]) {
        if (CCharacterStatusWindow* page = CharacterWiringStatusPage()) page->SetStatsFromBlock(values);
    };
    appearance.statRaiseAnswered = [] {
        if (CCharacterStatusWindow* page = CharacterWiringStatusPage()) page->ClearWaiting();
    };
    appearance.statusLevelUp = [](uint8_t level) {
        CCharacterStatusWindow* page = CharacterWiringStatusPage();
        if (!page) return;
        CCharacterStatusWindow::PrintLevelBonus(level);
        page->SetStatsFromRecord();
    };
    GetItemUseLinks().equipHeldItem = [] {
        if (CCharacterWindowManager* window = CCharacterWindowManager::Find()) window->EquipHeldItem();
    };
}

#pragma once
// What the program's window wiring installed for a player interaction test, put back so that the tests
// after it start from empty hooks.
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIWindowMgr.h"

namespace interactiontest {

inline void ResetInteractionWiring() {
    CUIWindowMgr::ClearWindowClasses();
    CUIWindowMgr::Hooks() = {};
    CUIMsgBox::ClearKindAnswers();
    GetItemSlotHooks() = ItemSlotHooks{};
    GetItemUseLinks() = ItemUseLinks{};
    GetItemResultHooks() = ItemResultHooks{};
    GetItemStorageLinks() = ItemStorageLinks{};
    GetPlayerHooks() = PlayerHooks{};
    GetEntityAppearanceServices().showStatusStats = nullptr;
    GetEntityAppearanceServices().statRaiseAnswered = nullptr;
    GetEntityAppearanceServices().statusLevelUp = nullptr;
}

}  // namespace interactiontest

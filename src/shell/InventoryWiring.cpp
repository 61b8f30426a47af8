/*
 * Registers the inventory window and routes the game frame's drop actions and the item slots' bag
 * changes to it. The window and mouse handler are looked up at each call, so requests made while
 * no inventory window exists do nothing.
 */
#include "shell/InventoryWiring.h"

#include "item/HalixItem.h"
#include "item/ItemSlotHooks.h"
#include "shell/GameDocFrameClass.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIWindowMgr.h"
#include "windows/market/CItemInventory.h"

void InstallInventoryWindows() {
    CUIWindowMgr::RegisterWindowClass(
        "CItemInventory", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& rect, uint32_t) {
            return new CItemInventory(&manager, rect.x, rect.y, rect.width, rect.height);
        });
    GameFrameMouseHooks& frame = GameDocFrameClass::MouseHooks();
    frame.dropHeldItem = [] {
        CMouseHandler* mouse = CMouseHandler::GetInstance();
        CItemInventory* inventory = CItemInventory::Find();
        HalixItem* item = mouse ? mouse->GetHeldItem() : nullptr;
        // A non-null item also proves that the mouse handler exists, which makes the reads below
        // valid. The full current stack is dropped, so a held stack of 20 passes 20, along with
        // the page and slot it came from.
        if (inventory && item)
            inventory->DropItem(item, mouse->m_SourcePage, mouse->m_SourceSlot, item->GetCurStack());
    };
    // A bag put on or taken off: its page is shown and what the mouse held is let go.
    GetItemSlotHooks().bagSelected = [](int32_t inventory) {
        if (CItemInventory* window = CItemInventory::Find()) window->SelectBag(inventory);
    };
    frame.beginDropMoney = [] {
        if (CItemInventory* inventory = CItemInventory::Find()) inventory->BeginDropMoney();
    };
}

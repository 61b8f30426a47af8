/*
 * Checks that using an item through the installed window service reaches the local player's slot
 * manager, which equips it and sends one message. The service, the local slot manager and the slot
 * hooks are global, so the test puts them back at its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/ServiceHub.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "support/FakeItemDisposer.h"
#include "support/RecordingServices.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "windows/market/InventoryWindowServices.h"

namespace itemwindowservicestest {

constexpr uint32_t kSword = 0x280001;

// An icon's use goes to the local player's item slots: a sword from the bag is equipped.
TEST(ItemWindowServicesTest, AnIconsUseEquipsTheSwordFromTheBag) {
    HalixItemManager catalogue("no-such-data-folder");
    CItemScript script;
    script.m_Type = kSword;
    script.m_Attributes.Set(kItemAttrKind, 1);
    // The table keeps a pointer to a local variable, so the entry has to stay valid for as long as
    // items are made from it.
    catalogue.GetScriptTable()->m_Scripts[static_cast<int32_t>(kSword)] = &script;
    HalixItemSlotManager items;
    items.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&items);
    HalixItem* sword = catalogue.CreateItemFromID(HalixID2(kSword, 5));
    ASSERT_EQ(items.SetItem(1, 3, sword, nullptr), 1);
    testsupport::FakeItemDisposer server;
    testsupport::RecordingChat chat;
    InventoryWindowServices services;
    ItemWindowServices* previous = Services().InstalledItemWindows();
    Services().SetItemWindows(&services);

    Services().ItemWindows().UseItem(sword);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x150B);
    // The sword has moved from container 1, slot 3 to container 0, slot 5.
    EXPECT_EQ(items.GetItem(0, 5), sword);
    // A null item is ignored: the count of sent messages stays at 1.
    Services().ItemWindows().UseItem(nullptr);
    EXPECT_EQ(server.sent.size(), 1u);

    Services().SetItemWindows(previous);
    HalixItemSlotManager::SetLocal(nullptr);
    GetItemSlotHooks() = ItemSlotHooks{};
    // The script is declared after the catalogue and so destroyed before it; clearing the table
    // keeps the catalogue from holding a dangling pointer.
    catalogue.GetScriptTable()->m_Scripts.clear();
}

}  // namespace itemwindowservicestest

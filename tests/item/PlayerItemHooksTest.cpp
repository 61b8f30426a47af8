/*
 * After the hooks are installed, a player gets its item slot manager from a pool, removing
 * equipment goes through the hook to that manager, and a destroyed player's manager is reused by
 * the next one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/PlayerItemHooks.h"

namespace {

TEST(PlayerItemHooks, PlayersTakeTheirItemSlotsFromThePoolAndDropRemovedEquipment) {
    InstallPlayerItemHooks();
    HalixItemSlotManager* first = nullptr;
    {
        CPlayer player;
        first = player.GetItemSlots();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetOwner(), &player);
        auto* sword = new HalixItem(HalixID2(0x10001, 3), nullptr);
        ASSERT_EQ(first->SetItem(HalixItemSlotManager::kEquipInven, 5, sword, nullptr), 1);
        GetPlayerHooks().removeEquip(&player, 5);
        EXPECT_EQ(first->GetItem(HalixItemSlotManager::kEquipInven, 5), nullptr);
        GetPlayerHooks().removeEquip(&player, 999);  // a slot outside the equipment changes nothing
    }
    {
        // The first player's scope must have ended, since only then is its manager free to be
        // taken again.
        CPlayer next;
        EXPECT_EQ(next.GetItemSlots(), first) << "the manager went back to the pool and is handed out again";
        EXPECT_EQ(next.GetItemSlots()->GetOwner(), &next);
    }
    // The hooks are global, so they are emptied for the tests that follow.
    GetPlayerHooks() = PlayerHooks{};
}

}  // namespace

/*
 * Checks the inventory tables on their own: which item kinds an equipment slot takes, how main and
 * off hand restrict each other, how worn bags open further inventories, and how items are counted
 * and weighed. Make registers a script and builds an item from it; the tests then put it into a
 * HalixItemSlotManager and look at the returned 1 or 0 and at the slots. Inventory 0 is the
 * equipment, 1 the main bag, and a bag worn in slot 15 or 16 opens inventory 2 or 3. A refused
 * call must leave the tables as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "item/HalixItemSlotManager.h"

using itemtest::ItemTestKit;

namespace {

constexpr uint32_t kSlotTestWeaponGroup = 40u << 16;

class InventorySlotTest : public ::testing::Test {
protected:
    // An item of its own type with the given kind and attributes.
    HalixItem* Make(int32_t kind, std::map<int32_t, int32_t> attributes = {}, uint32_t group = 0x10u << 16,
                    int32_t equipFlag = 0) {
        // One counter serves as the low half of the type and as the item id, so each call gets its
        // own script and attributes can't clash. The first item of the default group is 0x100000 |
        // 1 = 0x100001.
        const uint32_t type = group | ++m_NextType;
        kit.AddScript(type, kind, std::move(attributes)).m_EquipFlag = equipFlag;
        return kit.Item(type, m_NextType);
    }

    ItemTestKit kit;
    HalixItemSlotManager items;
    uint32_t m_NextType = 0;
};

TEST_F(InventorySlotTest, EquipmentSlotKindRules) {
    struct Case {
        int slot;
        int32_t kind;
        bool allowed;
    } cases[] = {
        {0, 15, true},   {0, 13, false},   {1, 13, true},   {2, 14, true},   {3, 16, true},
        {4, 17, true},   {7, 22, true},    {7, 97, true},   {8, 23, true},   {9, 95, true},
        {12, 20, true},  {12, 22, false},  {13, 167, true}, {14, 117, true}, {14, 86, false},
        {15, 28, true},  {17, 28, true},   {18, 135, true}, {27, 144, true}, {18, 136, false},
        {28, 109, true}, {29, 109, false}, {-1, 15, false}, {6, 1, true},    {6, 18, true},
        {6, 2, false},   {5, 1, false},  // slot 5 needs type group 40
    };
    for (const Case& c : cases) {
        std::unique_ptr<HalixItem> item(Make(c.kind));
        EXPECT_EQ(items.IsKindAllowedInSlot(c.slot, item.get()), c.allowed)
            << "slot " << c.slot << " kind " << c.kind;
    }
    EXPECT_FALSE(items.IsKindAllowedInSlot(0, nullptr));
}

TEST_F(InventorySlotTest, MainAndOffHandPairing) {
    struct Case {
        int32_t equippedKind;
        int equippedSlot;
        int32_t kind;
        int32_t equipFlag;
        int slot;
        bool allowed;
    } cases[] = {
        {1, 6, 3, 0, 5, true},  // off-hand kind 1 takes main kinds 2-4
        {1, 6, 5, 0, 5, false},
        {18, 6, 9, 1, 5, true},  // off-hand kind 18 needs the pairing flag
        {18, 6, 9, 0, 5, false},
    };
    for (const Case& c : cases) {
        // A fresh manager for each row, so no weapon from an earlier row takes part in the
        // pairing.
        HalixItemSlotManager manager;
        HalixItem* equipped = Make(c.equippedKind, {}, kSlotTestWeaponGroup);
        ASSERT_EQ(manager.PutItem(0, c.equippedSlot, equipped), 1);
        std::unique_ptr<HalixItem> item(Make(c.kind, {}, kSlotTestWeaponGroup, c.equipFlag));
        EXPECT_EQ(manager.IsKindAllowedInSlot(c.slot, item.get()), c.allowed)
            << c.equippedKind << "/" << c.kind;
    }
    // Slot 6: kind 1 only beside main kinds 2-4; kind 18 only beside a flagged main weapon.
    struct OffCase {
        // The flag that lets kind 18 pair is read from the main weapon in both directions: here
        // the candidate has none and mainFlag 1 is enough.
        int32_t mainKind, mainFlag, kind;
        bool allowed;
    } offCases[] = {{2, 0, 1, true}, {7, 0, 1, false}, {7, 1, 18, true}, {7, 0, 18, false}};
    for (const OffCase& c : offCases) {
        HalixItemSlotManager manager;
        ASSERT_EQ(manager.PutItem(0, 5, Make(c.mainKind, {}, kSlotTestWeaponGroup, c.mainFlag)), 1);
        std::unique_ptr<HalixItem> item(Make(c.kind, {}, kSlotTestWeaponGroup));
        EXPECT_EQ(manager.IsKindAllowedInSlot(6, item.get()), c.allowed) << c.mainKind << "/" << c.kind;
    }
}

TEST_F(InventorySlotTest, BagOpensItsInventoryAndStaysWhileItHoldsItems) {
    // Attribute 28 gives the number of slots, 56 and 57 the two inventory flags. The inventory is
    // slot - 13, so slot 16 opens inventory 3.
    HalixItem* bag = Make(28, {{28, 12}, {56, 3}, {57, 4}});
    ASSERT_EQ(items.EquipNewItem(16, bag), 1);
    EXPECT_TRUE(items.IsInvenActive(3));
    EXPECT_EQ(items.GetSlotCount(3), 12);
    EXPECT_EQ(items.GetInvenFlag(3), 3);
    EXPECT_EQ(items.GetInvenFlag2(3), 4);

    ASSERT_EQ(items.PutItem(3, 11, Make(40)), 1);
    EXPECT_EQ(items.UnequipToInven(16, 1, 0), 0) << "a bag holding items stays on";
    EXPECT_EQ(items.GetItem(0, 16), bag);
    EXPECT_EQ(items.ExchangeEquip(16, 3, 11), 0) << "bags are never exchanged";

    // RemoveItem just empties the slot, so the item has to be deleted separately.
    delete items.GetItem(3, 11);
    ASSERT_EQ(items.RemoveItem(3, 11), 1);
    EXPECT_EQ(items.UnequipToInven(16, 1, 0), 1);
    EXPECT_FALSE(items.IsInvenActive(3));
    EXPECT_EQ(items.GetItem(1, 0), bag);
}

TEST_F(InventorySlotTest, OversizedBagIsTakenOutAgain) {
    // 141 slots are more than an inventory takes. The refused bag stays with the caller, who must
    // free it.
    std::unique_ptr<HalixItem> bag(Make(28, {{28, 141}}));
    EXPECT_EQ(items.EquipNewItem(15, bag.get()), 0);
    EXPECT_EQ(items.GetItem(0, 15), nullptr);
    EXPECT_FALSE(items.IsInvenActive(2));
}

TEST_F(InventorySlotTest, SlotPrimitivesRefuseWhatIsNotThere) {
    EXPECT_EQ(items.RemoveItem(1, 0), 0) << "an empty slot reports nothing removed";
    EXPECT_EQ(items.RemoveItem(2, 0), 0) << "an inactive inventory";
    EXPECT_EQ(items.RemoveItem(7, 0), 0);
    HalixItem* a = Make(40);
    // The main bag has slots 0-29. A refused put leaves the item with the caller, which is why it
    // can be tried again at 29.
    EXPECT_EQ(items.PutItem(1, 30, a), 0) << "beyond the capacity";
    ASSERT_EQ(items.PutItem(1, 29, a), 1);
    EXPECT_EQ(items.PutItem(1, 29, a), 0) << "never overwrites";
    EXPECT_EQ(items.GetItemCount(1), 1);
    EXPECT_EQ(items.SwapSlots(1, 29, 0), 0) << "both slots must be occupied";
    EXPECT_EQ(items.FindEmptySlot(1), 0);
    EXPECT_EQ(items.FindEmptySlot(2), -1);
}

TEST_F(InventorySlotTest, ExchangeEquipSwapsAllowedItems) {
    HalixItem* worn = Make(15);
    HalixItem* stored = Make(15);
    HalixItem* wrong = Make(16);
    ASSERT_EQ(items.EquipNewItem(0, worn), 1);
    ASSERT_EQ(items.PutItem(1, 3, stored), 1);
    ASSERT_EQ(items.PutItem(1, 4, wrong), 1);
    EXPECT_EQ(items.ExchangeEquip(0, 1, 4), 0);
    EXPECT_EQ(items.GetItem(0, 0), worn);
    // The worn item goes to the very slot the new one came from, so no free slot is needed.
    EXPECT_EQ(items.ExchangeEquip(0, 1, 3), 1);
    EXPECT_EQ(items.GetItem(0, 0), stored);
    EXPECT_EQ(items.GetItem(1, 3), worn);
}

TEST_F(InventorySlotTest, CountsWeightAndCollections) {
    HalixItem* equipped = Make(15, {{2, 100}});
    ASSERT_EQ(items.EquipNewItem(0, equipped), 1);
    const uint32_t potion = 0x50000 | 900;
    kit.AddScript(potion, 24, {{2, 3}});
    for (int slot = 0; slot < 5; ++slot) {
        HalixItem* p = kit.Item(potion, 100 + static_cast<uint32_t>(slot));
        p->SetAttribute(kItemAttrStack, slot + 1);
        ASSERT_EQ(items.PutItem(1, slot, p), 1);
    }
    HalixItem* other = kit.Item(potion, 200);
    ASSERT_EQ(items.PutItem(0, 14, other), 1);
    EXPECT_EQ(items.CountItemsOfType(potion), 15) << "equipped stacks are not counted";

    HalixItem* found[2] = {};
    // The return value counts all six matches while the array takes two, so a caller must not use
    // it unchecked as the number of filled entries.
    EXPECT_EQ(items.CollectItemsOfKind(24, found, 2, HalixItemSlotManager::kNoFilter, 0, 0, 0), 6);
    EXPECT_NE(found[1], nullptr);
    EXPECT_EQ(items.CollectItemsOfKind(24, found, 2, kItemAttrStack, 2, HalixItemSlotManager::kNoFilter, 0),
              1);

    items.UpdateWeight();
    // The worn item weighs 100. The stacks 1+2+3+4+5 = 15 and the single potion in slot 14 make 16
    // pieces at weight 3, so 100 + 48 = 148.
    EXPECT_EQ(items.GetCarriedWeight(), 100 + 16 * 3);
    // An inventory with bag attribute A set is not counted.
    HalixItem* bag = Make(28, {{28, 4}, {56, 1}});
    ASSERT_EQ(items.EquipNewItem(15, bag), 1);
    HalixItem* heavy = Make(40, {{2, 1000}});
    ASSERT_EQ(items.PutItem(2, 0, heavy), 1);
    items.UpdateWeight();
    EXPECT_EQ(items.GetCarriedWeight(), 148);
}

}  // namespace

/*
 * Drives a mouse handler through its setters and resets, then checks what it holds, who deletes a
 * held icon and which fields outlive a reset. The handler holds one thing at a time, so the cases
 * chain setters on one object and look at the state the last call left. Deletions are counted
 * through an int owned by the test, which can still be read after the icon is gone.
 */
#include <gtest/gtest.h>

#include "ui/CIconBase.h"
#include "ui/CMouseHandler.h"

namespace {

// The handler never looks inside an item; distinct addresses stand for distinct items.
int g_ItemStorage[3];
// The index must stay within 0 to 2. Equal indexes give equal pointers, so a test can call this
// again instead of keeping the pointer.
HalixItem* FakeItem(int index) {
    return reinterpret_cast<HalixItem*>(&g_ItemStorage[index]);
}

class CountedIcon : public CIconBase {
public:
    // The counter is borrowed and must outlive the icon, because the destructor writes through it.
    explicit CountedIcon(int* deleted) : CIconBase(nullptr, 0, 0, 32, 32, 0, 0), m_Deleted(deleted) {}
    ~CountedIcon() override { ++*m_Deleted; }
    void Use() override {}

private:
    int* m_Deleted;
};

TEST(CMouseHandlerTest, StartsEmptyAndRegistersItself) {
    CMouseHandler handler(nullptr);
    EXPECT_EQ(CMouseHandler::GetInstance(), &handler);
    EXPECT_TRUE(handler.IsEmpty());
    EXPECT_FALSE(handler.HasAnythingHeld());
    EXPECT_EQ(handler.GetHeldActionIndex(), -1);
    EXPECT_FLOAT_EQ(handler.GetPickDistance(), 20000.0f);
    EXPECT_FALSE(handler.IsUITookMouse());
}

// Covers two ways an owned icon is released: replacement by another kind of held thing (count 1)
// and a reset (count 2). No test code deletes the icons, since SetHeldIcon takes them over.
TEST(CMouseHandlerTest, OwnedIconIsDeletedByTheNextSetter) {
    int deleted = 0;
    CMouseHandler handler(nullptr);
    HalixItem* item = FakeItem(0);
    handler.SetHeldIcon(new CountedIcon(&deleted));
    EXPECT_NE(handler.GetHeldIcon(), nullptr);
    handler.SetHeldItem(item);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(handler.GetHeldKind(), CMouseHandler::kHeldInventoryItem);
    EXPECT_EQ(handler.GetHeldItem(), item);
    EXPECT_EQ(handler.GetHeldShopItem(), nullptr);

    handler.SetHeldIcon(new CountedIcon(&deleted));
    handler.ResetHeldWithDropMark(true);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(handler.IsDropMarked());
    EXPECT_FALSE(handler.HasAnythingHeld());
}

TEST(CMouseHandlerTest, ListIconsAreNeverDeleted) {
    int deleted = 0;
    // This icon lives on the stack, so a delete by the handler would be invalid as well as
    // counted. It is let go once by another setter and once by ResetHeld.
    CountedIcon listIcon(&deleted);
    CMouseHandler handler(nullptr);
    handler.SetHeldListIcon(&listIcon);
    EXPECT_EQ(handler.GetHeldListIcon(), &listIcon);
    EXPECT_EQ(handler.GetHeldIcon(), nullptr);
    handler.SetHeldAutoControlEntry(3);
    EXPECT_TRUE(handler.IsAutoControlEntryHeld());
    handler.SetHeldListIcon(&listIcon);
    handler.ResetHeld();
    EXPECT_EQ(deleted, 0);
}

TEST(CMouseHandlerTest, EmptyValuesLeaveTheHandlerEmpty) {
    CMouseHandler handler(nullptr);
    handler.SetHeldSkill(12);
    EXPECT_EQ(handler.GetHeldKind(), CMouseHandler::kHeldSkill);
    // Action -1, skill 0 and a null item mean nothing is held, and setting one also drops what was
    // held before, here skill 12.
    handler.SetHeldAction(-1);
    EXPECT_TRUE(handler.IsEmpty());
    EXPECT_EQ(handler.GetHeldActionIndex(), -1);
    handler.SetHeldAction(4);
    EXPECT_EQ(handler.GetHeldActionIndex(), 4);
    handler.SetHeldSkill(0);
    EXPECT_TRUE(handler.IsEmpty());
    handler.SetHeldItem(nullptr);
    EXPECT_TRUE(handler.IsEmpty());

    handler.SetHeldShopItem(FakeItem(0));
    // PickUpItem differs from the setters: a null item changes nothing, so the shop item stays
    // held.
    handler.PickUpItem(nullptr, CMouseHandler::kHeldBankItem);
    EXPECT_EQ(handler.GetHeldShopItem(), FakeItem(0));
}

TEST(CMouseHandlerTest, EntriesAreSpecialButHoldNothing) {
    CMouseHandler handler(nullptr);
    int bar = 0;
    handler.SetHeldQuickSlotEntry(&bar, 7);
    EXPECT_TRUE(handler.IsQuickSlotEntryHeld());
    EXPECT_TRUE(handler.IsSpecialKind());
    EXPECT_FALSE(handler.HasAnythingHeld());
    EXPECT_EQ(handler.m_pEntryOwner, &bar);
    EXPECT_EQ(handler.m_EntryIndex, 7);
    handler.SetHeldAutoControlEntry(11);
    EXPECT_TRUE(handler.IsSpecialKind());
    EXPECT_FALSE(handler.HasAnythingHeld());
}

TEST(CMouseHandlerTest, ResetKeepsTheSourceFields) {
    CMouseHandler handler(nullptr);
    handler.PickUpItem(FakeItem(1), CMouseHandler::kHeldGuildWarehouseItem);
    handler.SetSourceOwnerId(HalixID2(0x30000, 9));
    handler.SetSourcePage(2);
    handler.SetSourceSlot(17);
    EXPECT_TRUE(handler.HasHeldItem());
    EXPECT_EQ(handler.GetHeldItem(), nullptr);  // not an inventory item
    handler.ResetHeld();
    EXPECT_TRUE(handler.IsEmpty());
    EXPECT_EQ(handler.m_SourceOwner, HalixID2(0x30000, 9));
    EXPECT_EQ(handler.m_SourcePage, 2);
    EXPECT_EQ(handler.m_SourceSlot, 17);
}

TEST(CMouseHandlerTest, ForgettingADeletedItemEmptiesTheHandler) {
    CMouseHandler handler(nullptr);
    handler.SetHeldItem(FakeItem(1));
    // Item 2 is not the held one, so forgetting it must leave item 1 in place.
    handler.ForgetItem(FakeItem(2));
    EXPECT_EQ(handler.GetHeldItem(), FakeItem(1));
    handler.ForgetItem(FakeItem(1));
    EXPECT_TRUE(handler.IsEmpty());
    EXPECT_FALSE(handler.HasHeldItem());
}

TEST(CMouseHandlerTest, HoldingTheSameIconAgainKeepsIt) {
    // Declared before the handler so that it is still alive when the handler is destroyed.
    int deleted = 0;
    CMouseHandler handler(nullptr);
    auto* icon = new CountedIcon(&deleted);
    handler.SetHeldIcon(icon);
    handler.SetHeldIcon(icon);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(handler.GetHeldIcon(), icon);
}

}  // namespace

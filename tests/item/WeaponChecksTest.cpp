/*
 * Checks the item manager's weapon and ammunition rules with no player attached: items built from
 * made-up table rows go into the weapon, ammunition and bag slots, and the manager is asked for
 * its verdict. CheckAmmoForWeapon answers with a code, and ShowAmmoError turns such a code into a
 * chat line and sometimes a voice. The looping tests over equipment reset the manager before each
 * case, so an item from one case cannot decide the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "ItemTextsKit.h"
#include "item/HalixItemSlotManager.h"
#include "support/RecordingServices.h"

using itemtest::ItemTestKit;

namespace {

// Stands for an empty slot; 0 would not do, because kind 0 is itself tested.
constexpr int32_t kNone = -1;
constexpr int kWeaponSlot = HalixItemSlotManager::kWeaponSlot;
constexpr int kAmmoSlot = HalixItemSlotManager::kAmmoSlot;

class WeaponChecksTest : public ::testing::Test {
protected:
    void SetUp() override { items.Reset(nullptr); }
    // An item of the kind (with attribute 1 as its item group), owned by the caller until placed.
    HalixItem* Make(int32_t kind, int32_t group = 0) {
        // Gives each kind and group pair its own row while the group stays below 16: kind 29 with
        // group 9 is 29 * 16 + 9 = 473, type 0x6001D9. Group 16 of one kind would collide with
        // group 0 of the next.
        const uint32_t type = 0x600000u + static_cast<uint32_t>(kind * 16 + group);
        kit.AddScript(type, kind, {{1, group}});
        return kit.Item(type, ++nextId);
    }
    // A failed ASSERT leaves this helper, not the test that called it.
    void Equip(int slot, int32_t kind) {
        if (kind != kNone) {
            ASSERT_EQ(items.PutItem(HalixItemSlotManager::kEquipInven, slot, Make(kind)), 1);
        }
    }

    ItemTestKit kit;
    HalixItemSlotManager items;
    uint32_t nextId = 0;
};

// Kind 11 wants ammunition 29, else code 1; kind 12 wants 30, else code 2. The other weapons
// tried, and an empty weapon slot, give 0.
TEST_F(WeaponChecksTest, AmmunitionByWeaponKind) {
    struct Case {
        int32_t weapon;
        int32_t ammo;
        int32_t code;
    } cases[] = {
        {11, 29, 0}, {11, kNone, 1}, {11, 30, 1}, {12, 30, 0},    {12, kNone, 2},
        {12, 29, 2}, {1, kNone, 0},  {7, 29, 0},  {kNone, 29, 0},
    };
    for (const Case& c : cases) {
        items.Reset(nullptr);
        Equip(kWeaponSlot, c.weapon);
        Equip(kAmmoSlot, c.ammo);
        EXPECT_EQ(items.CheckAmmoForWeapon(), c.code) << c.weapon << "/" << c.ammo;
    }
}

TEST_F(WeaponChecksTest, OnlyTheEquippedWeaponIsChecked) {
    Equip(kWeaponSlot, 11);
    Equip(kAmmoSlot, 29);
    HalixItem* carried = Make(11);
    ASSERT_EQ(items.PutItem(HalixItemSlotManager::kMainBag, 0, carried), 1);
    // Same kind as the equipped weapon, with fitting ammunition in place, so the 8 comes from
    // which item is passed. An explicit null gives 8 too, unlike a call without an argument.
    EXPECT_EQ(items.CheckAmmoForWeapon(carried), 8);
    EXPECT_EQ(items.CheckAmmoForWeapon(nullptr), 8);
    EXPECT_EQ(items.CheckAmmoForWeapon(items.GetItem(HalixItemSlotManager::kEquipInven, kWeaponSlot)), 0);
}

TEST_F(WeaponChecksTest, AmmunitionErrorsAndTheirVoices) {
    itemtest::ScopedTexts texts{{3301, 3302, 3303, 3304, 3305, 2314}};
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    const std::string v12 = "SystemVoice\\sys_voice12.wav", v13 = "SystemVoice\\sys_voice13.wav";
    struct Case {
        int32_t code;
        std::string line;
        std::vector<std::string> voices;
    } cases[] = {{1, "T3301", {v12}}, {2, "T3302", {v13}}, {3, "T3303", {v12}}, {4, "T3304", {v13}},
                 {20, "T2314", {}},   {8, "T3305", {}},    {0, "T3305", {}}};
    // Codes 8 and 0 share the text 3305 and play no voice. The recorders add up, hence the
    // clearing before each call.
    for (const Case& c : cases) {
        chat.lines.clear();
        chat.kinds.clear();
        sound.voices.clear();
        items.ShowAmmoError(c.code);
        EXPECT_EQ(chat.lines, std::vector<std::string>{c.line}) << c.code;
        EXPECT_EQ(chat.kinds, std::vector<int>{12}) << c.code;
        EXPECT_EQ(sound.voices, c.voices) << c.code;
    }
}

TEST_F(WeaponChecksTest, WeaponTypeCodeFromTheEquippedKind) {
    // Indexed by kind: kind 4 gives 9 and kind 12 gives 7. Kinds 0 and 13 give 0, the same as no
    // weapon.
    const int32_t expected[] = {0, 1, 2, 3, 9, 15, 8, 10, 13, 11, 16, 6, 7, 0};
    for (int32_t kind = 0; kind <= 13; ++kind) {
        items.Reset(nullptr);
        Equip(kWeaponSlot, kind);
        EXPECT_EQ(items.GetWeaponTypeCode(), expected[kind]) << kind;
    }
    items.Reset(nullptr);
    EXPECT_EQ(items.GetWeaponTypeCode(), 0) << "no weapon";
}

// Each step changes one condition: group 8 is too low, group 9 of kind 30 answers for kind 30
// alone, and group 9 of kind 29 counts even from the ammunition slot.
TEST_F(WeaponChecksTest, Grade9AmmunitionAnywhereHeld) {
    EXPECT_FALSE(items.HasGrade9Ammo29());
    ASSERT_EQ(items.PutItem(HalixItemSlotManager::kMainBag, 3, Make(29, 8)), 1);
    EXPECT_FALSE(items.HasGrade9Ammo29());
    ASSERT_EQ(items.PutItem(HalixItemSlotManager::kMainBag, 7, Make(30, 9)), 1);
    EXPECT_FALSE(items.HasGrade9Ammo29());
    EXPECT_TRUE(items.HasGrade9Ammo30());
    ASSERT_EQ(items.PutItem(HalixItemSlotManager::kEquipInven, kAmmoSlot, Make(29, 9)), 1);
    EXPECT_TRUE(items.HasGrade9Ammo29());
}

}  // namespace

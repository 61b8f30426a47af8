/*
 * Calls the slot manager's result operations directly, with the values a server reply would carry,
 * and checks the item, the player's stats, chat, bug reports and locks. Most tests put an item in
 * a slot, mark it with Hold as if a request were under way, call the operation and then use
 * ExpectSettled to see that the request and the mark are gone. The last test runs many of the
 * operations through that same lock check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ItemResultsKit.h"
#include "support/BugReportCapture.h"
#include "support/ScopedFeatures.h"

using itemtest::ItemResultsKit;
using Slots = HalixItemSlotManager;

namespace {

constexpr uint32_t kUseResetItem = 0x370001;   // kind 55
constexpr uint32_t kUseGuildPoint = 0x720001;  // kind 114, 30 s
constexpr uint32_t kUseAutoItem = 0x510001;    // kind 81
constexpr uint32_t kUsePlain = 0x500001;       // kind 80
// A result code that the error display prints as a number; UseShowedError searches for its text,
// so the two must change together.
constexpr int32_t kUseUnknownCode = 999;

// Searches all lines recorded so far, not just the last, so an earlier error in the same test
// would also count.
bool UseShowedError(const testsupport::RecordingChat& chat) {
    for (const std::string& line : chat.lines)
        if (line.find("[EITEM] : 999") != std::string::npos) return true;
    return false;
}

class ItemUseResultsTest : public ::testing::Test, public ItemResultsKit {
protected:
    // The bases are complete before this body runs, so kit can be used here. kUseAutoItem gets its
    // script in its own test, which needs a different one in each pass.
    ItemUseResultsTest() {
        kit.AddScript(kUseResetItem, 55);
        kit.AddScript(kUseGuildPoint, 114, {{23, 30000}});
        kit.AddScript(kUsePlain, 80);
    }
    void ExpectSettled() {
        EXPECT_FALSE(items.IsRequestPending());
        for (const std::string& rule : BrokenLocks()) ADD_FAILURE() << rule;
    }
};

TEST_F(ItemUseResultsTest, SkillPointResetDeletesTheItemAndStoresThePoints) {
    testsupport::BugReportCapture reports;
    HalixItem* item = Put(kUseResetItem, 0x11, 1, 4);
    Hold(item);
    // The item lies in slot 4 while the reply says 6. It is found by its key and removed from
    // where it really is; the difference is only reported. The last argument becomes the point
    // total.
    EXPECT_TRUE(items.UseSkillPointResetItemResult(0, kUseResetItem, 0x11, 1, 6, 0, 42));
    EXPECT_EQ(items.GetItem(1, 4), nullptr);
    EXPECT_EQ(Stats().m_SkillPoints, 42);
    ExpectSettled();
    EXPECT_EQ(reports.Count("Use Skill Point Init Item Slot diff"), 1u) << "the reply named slot 6";

    // A refusal shows the code and keeps the item; an unknown item is reported.
    HalixItem* second = Put(kUseResetItem, 0x12, 1, 5);
    Hold(second);
    // The refused reply carries 7 points, so the 42 checked below shows that they were not stored.
    EXPECT_FALSE(items.UseSkillPointResetItemResult(kUseUnknownCode, kUseResetItem, 0x12, 1, 5, 0, 7));
    EXPECT_EQ(items.GetItem(1, 5), second);
    EXPECT_EQ(Stats().m_SkillPoints, 42);
    EXPECT_TRUE(UseShowedError(chat));
    ExpectSettled();
    EXPECT_FALSE(items.UseSkillPointResetItemResult(0, kUseResetItem, 0x99, 1, 5, 0, 7));
    EXPECT_EQ(reports.Count("Use Skill Point Init Item NULL"), 1u);
}

TEST_F(ItemUseResultsTest, StatPointResetStoresTheStackOrDeletes) {
    struct Case {
        int stack;
        bool kept;
    };
    // The reply's stack is the count that remains, not the amount used: 4 becomes 3 in the first
    // pass, and 0 deletes the item in the second.
    for (const Case& c : {Case{3, true}, Case{0, false}}) {
        HalixItem* item = Put(kUseResetItem, 0x20, 1, 2, 4);
        Hold(item);
        EXPECT_TRUE(items.UseStatPointResetItemResult(0, kUseResetItem, 0x20, 1, 2, c.stack, 15));
        EXPECT_EQ(items.GetItem(1, 2) != nullptr, c.kept);
        if (c.kept) {
            EXPECT_EQ(items.GetItem(1, 2)->GetCurStack(), c.stack);
        }
        EXPECT_EQ(Stats().m_StatPoints, 15);
        ExpectSettled();
        // EmptySlot takes the item out without freeing it, so a kept item is deleted by hand. In
        // the other pass the operation has already freed it and item must not be touched.
        items.EmptySlot(1, 2);
        if (c.kept) delete item;
        Stats().m_StatPoints = 0;
    }
}

TEST_F(ItemUseResultsTest, StatPointResetInPrisonUsesNothingAndLeavesNothingLocked) {
    GetItemResultHooks().inPrison = [] { return true; };
    HalixItem* item = Put(kUseResetItem, 0x21, 1, 2, 2);
    Hold(item);
    // The reply itself reports success with stack 1 and 15 points. In prison none of it is
    // applied: the stack stays 2, the points stay 0 and one line of kind 12 appears, yet the lock
    // is still released.
    EXPECT_FALSE(items.UseStatPointResetItemResult(0, kUseResetItem, 0x21, 1, 2, 1, 15));
    EXPECT_EQ(item->GetCurStack(), 2);
    EXPECT_EQ(Stats().m_StatPoints, 0);
    ASSERT_EQ(chat.kinds.size(), 1u);
    EXPECT_EQ(chat.kinds[0], 12);
    ExpectSettled();
}

// The members that only use the item up: each deletes on success and keeps it on a refusal.
TEST_F(ItemUseResultsTest, TheUseUpMembersDeleteOnSuccessOnly) {
    using Member = bool (Slots::*)(int32_t, uint32_t, uint32_t, int, int);
    // These five share one signature, which lets a single loop run them through a member pointer.
    // The name is the prefix of each operation's bug report and has to match it letter for letter.
    const std::pair<Member, const char*> members[] = {
        {&Slots::UseExpRecoveryItemResult, "Use ExpRecovery Item"},
        {&Slots::UseReleaseMurdererItemResult, "Use ReleaseMurderer Item"},
        {&Slots::UsePkRecallRechargeItemResult, "Use PkRecallRechange Item"},
        {&Slots::UsePetRebirthItemResult, "Use PetRebirty Item"},
        {&Slots::UseMallEnchantItemResult, "Use Mall Enchant Item"},
    };
    testsupport::BugReportCapture reports;
    uint32_t id = 0x40;
    for (const auto& [member, name] : members) {
        SCOPED_TRACE(name);
        // A new id in each pass, so that no operation can meet the key of an item used up by an
        // earlier one.
        HalixItem* item = Put(kUsePlain, ++id, 1, 0);
        Hold(item);
        // A refusal returns true here, unlike the skill point reset, so the return value does not
        // tell whether the item was used up.
        EXPECT_TRUE((items.*member)(kUseUnknownCode, kUsePlain, id, 1, 0));
        EXPECT_EQ(items.GetItem(1, 0), item);
        ExpectSettled();
        Hold(item);
        // The reply names slot 9 for an item in slot 0: it is deleted all the same, and this call
        // causes the one report counted after the loop.
        EXPECT_TRUE((items.*member)(0, kUsePlain, id, 1, 9));
        EXPECT_EQ(items.GetItem(1, 0), nullptr);
        ExpectSettled();
        EXPECT_FALSE((items.*member)(0, kUsePlain, id, 1, 0)) << "gone already";
    }
    // Exactly one each: neither the refusal with the right slot nor the call for the missing item
    // reports a difference.
    for (const auto& [member, name] : members)
        EXPECT_EQ(reports.Count(std::string(name) + " Slot diff"), 1u) << name;
}

TEST_F(ItemUseResultsTest, GuildPointItemTakesOneAndReportsAStackThatDidNotChange) {
    // One is taken from the item's own count, and replyStack is only compared. 3 held and 3 in the
    // reply leaves 2 with a report, since the server's count did not drop; 3 and 2 leaves 2
    // without one.
    struct Case {
        int stack;
        int replyStack;
        int left;  // 0: deleted
        size_t reports;
    };
    const Case cases[] = {{1, 0, 0, 0}, {3, 3, 2, 1}, {3, 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack * 10 + c.replyStack);
        testsupport::BugReportCapture reports;
        // Without this the cool-down of the previous case would still be running and the checks
        // below would pass even if this case started none.
        items.ClearCoolTimes();
        HalixItem* item = Put(kUseGuildPoint, 0x70, 1, 3, c.stack);
        Hold(item);
        EXPECT_TRUE(items.UseGuildPointItemResult(0, kUseGuildPoint, 0x70, 1, 3, c.replyStack));
        if (c.left == 0) {
            EXPECT_EQ(items.GetItem(1, 3), nullptr);
        } else {
            ASSERT_EQ(items.GetItem(1, 3), item);
            EXPECT_EQ(item->GetCurStack(), c.left);
        }
        EXPECT_TRUE(items.IsCoolingDown(114));
        // Cool-downs are kept by item kind; 30000 is the value of attribute 23 in the script.
        EXPECT_EQ(items.GetCoolTimeLength(114), 30000.0);
        ExpectSettled();
        EXPECT_EQ(reports.Count("Use GuildPointItem Stack Wrong!"), c.reports);
        if (HalixItem* left = items.GetItem(1, 3)) {
            items.EmptySlot(1, 3);
            delete left;
        }
    }
}

TEST_F(ItemUseResultsTest, AutoItemCoolDownPrefersAttribute75) {
    struct Case {
        int a75;
        double length;
    };
    for (const Case& c : {Case{5000, 5000.0}, Case{0, 60000.0}}) {
        // The script is added anew with this pass's attribute 75: 5000 wins over the 60000 of
        // attribute 23, while 0 falls back to 60000.
        kit.AddScript(kUseAutoItem, 81, {{23, 60000}, {75, c.a75}});
        items.ClearCoolTimes();
        HalixItem* item = Put(kUseAutoItem, 0x81, 1, 1, 3);
        // With the flag the count is taken from the reply, 3 to 2. The two later calls pass 9,
        // which is ignored: 2 goes to 1, then the item is deleted and the slot is empty for the
        // next pass.
        EXPECT_TRUE(items.UseAutoItemResult(kUseAutoItem, 0x81, 1, 1, true, 2));
        EXPECT_EQ(items.GetCoolTimeLength(81), c.length);
        EXPECT_TRUE(items.IsCoolingDown(81));
        EXPECT_EQ(item->GetCurStack(), 2);
        // Without the take-stack flag one is taken from what the item holds.
        EXPECT_TRUE(items.UseAutoItemResult(kUseAutoItem, 0x81, 1, 1, false, 9));
        EXPECT_EQ(item->GetCurStack(), 1);
        EXPECT_TRUE(items.UseAutoItemResult(kUseAutoItem, 0x81, 1, 1, false, 9));
        EXPECT_EQ(items.GetItem(1, 1), nullptr);
    }
}

TEST_F(ItemUseResultsTest, LuckBagSale) {
    HalixItem* bag = Put(kUsePlain, 0x90, 1, 7, 2);
    Hold(bag);
    items.SetConfirmItem(bag);
    EXPECT_FALSE(items.SellLuckBagItemResult(false, 0, 1, 7, 1, 0, 0));
    EXPECT_EQ(bag->GetCurStack(), 2);
    ExpectSettled();
    EXPECT_EQ(items.GetDragItem(), nullptr);

    Stats().m_Money = 1000;
    Hold(bag);
    // The reply carries the new money total, not the gain: 1250 against the 1000 held is shown as
    // 250.
    EXPECT_TRUE(items.SellLuckBagItemResult(true, 0, 1, 7, 1, 1250, 0));
    EXPECT_EQ(bag->GetCurStack(), 1);
    EXPECT_EQ(Stats().m_Money, 1250u);
    ASSERT_FALSE(chat.lines.empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(chat.lines.back().rfind("250 ", 0), 0u) << chat.lines.back();
    EXPECT_EQ(chat.kinds.back(), 6);
    ExpectSettled();
}

TEST_F(ItemUseResultsTest, DiscountItemIsDeletedEvenWhenTheSlotsDiffer) {
    testsupport::BugReportCapture reports;
    Put(kUsePlain, 0xD1, 1, 3);
    EXPECT_TRUE(items.UseDiscountItemResult(1, 0xD1, 1, 8));
    EXPECT_EQ(items.GetItem(1, 3), nullptr);
    EXPECT_EQ(chat.kinds, std::vector<int>{6});
    const std::vector<testsupport::BugReportCapture::Report> sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].subject.rfind("discount item err", 0), 0u);
    // The doubled backslash matches a backslash and the letter n in the report, not a line break.
    EXPECT_NE(sent[0].body.find("\\n item inven:1, slot:3, Network Item Inven:1,  Slot:8"), std::string::npos)
        << sent[0].body;
}

TEST_F(ItemUseResultsTest, RecipeAndRemoteBankResults) {
    HalixItem* recipe = Put(kUsePlain, 0xE1, 1, 0, 3);
    Hold(recipe);
    // UseRecipeItemResult receives nothing but the remaining stack, so it depends on the confirm
    // item to know which item is meant.
    items.SetConfirmItem(recipe);
    EXPECT_TRUE(items.UseRecipeItemResult(2));
    EXPECT_EQ(recipe->GetCurStack(), 2);
    ExpectSettled();

    HalixItem* bank = Put(kUsePlain, 0xE2, 1, 1, 1);
    Hold(bank);
    // With the keep flag the item stays and the bank is not opened; without it, in the second
    // call, the item is deleted and the bank opens.
    EXPECT_TRUE(items.UseRemoteBankItemResult(0, 0, 1, 1, 0, true));
    EXPECT_EQ(items.GetItem(1, 1), bank) << "the keep flag leaves the item";
    EXPECT_FALSE(items.IsRemoteBankOpen());
    Hold(bank);
    EXPECT_TRUE(items.UseRemoteBankItemResult(0, 0, 1, 1, 0, false));
    EXPECT_EQ(items.GetItem(1, 1), nullptr);
    EXPECT_TRUE(items.IsRemoteBankOpen());
    ExpectSettled();
}

TEST_F(ItemUseResultsTest, PetRebirthCountErasesOneWhateverTheSlot) {
    testsupport::BugReportCapture reports;
    HalixItem* item = Put(kUsePlain, 0xF1, 1, 5, 3);
    Hold(item);
    // The place is packed with inven in the low byte and the slot in the next: 1 | (5 << 8) is
    // 0x0501. The call below names slot 6, which still takes one and only adds a report.
    EXPECT_TRUE(items.UsePetRebirthCountItemResult(0, kUsePlain, 0xF1, 1 | (5 << 8)));
    EXPECT_EQ(item->GetCurStack(), 2);
    ExpectSettled();
    EXPECT_TRUE(items.UsePetRebirthCountItemResult(0, kUsePlain, 0xF1, 1 | (6 << 8)));
    EXPECT_EQ(item->GetCurStack(), 1);
    EXPECT_EQ(reports.Count("Use PetRebirthCount Item Slot diff"), 1u);
    EXPECT_FALSE(items.UsePetRebirthCountItemResult(kUseUnknownCode, kUsePlain, 0xF1, 1 | (5 << 8)));
    EXPECT_EQ(item->GetCurStack(), 1);
}

TEST_F(ItemUseResultsTest, FireCrackerNeedsItsFeature) {
    HalixItem* item = Put(kUsePlain, 0xC1, 1, 2, 2);
    Hold(item);
    {
        // The block ends this override before the next one is installed, so the two never overlap.
        testsupport::ScopedFeatures off({{57, 0}});
        EXPECT_FALSE(items.UseFireCrackerItemResult(kUsePlain, 0xC1, 1, 2, 1));
        EXPECT_EQ(item->GetCurStack(), 2);
    }
    testsupport::ScopedFeatures on({{57, 1}});
    EXPECT_TRUE(items.UseFireCrackerItemResult(kUsePlain, 0xC1, 1, 2, 1));
    EXPECT_EQ(item->GetCurStack(), 1);
    ExpectSettled();
}

TEST_F(ItemUseResultsTest, PingBagAndItemPetResults) {
    HalixItem* bag = Put(kUsePlain, 0xA1, 1, 3, 5);
    EXPECT_TRUE(items.UsePingBagItemResult(kUsePlain, 0xA1, 1 | (3 << 8), 4, 1500, 0, 20, 0));
    EXPECT_EQ(bag->GetCurStack(), 4);
    EXPECT_EQ(chat.kinds, (std::vector<int>{12, 12, 12}));
    // Amounts are printed with a thousands separator, so 1500 appears as 1,500 in the second of
    // the three lines.
    EXPECT_NE(chat.lines[1].find("1,500"), std::string::npos) << chat.lines[1];

    HalixItem* pet = Put(kUsePlain, 0xA2, 1, 4);
    Hold(pet);
    EXPECT_TRUE(items.ItemPetOptionResult(kUsePlain, 0xA2, 1, 4, 0x12, 0x34));
    // The two bytes join with the first one on top: 0x12 and 0x34 make 0x1234.
    EXPECT_EQ(pet->GetOption(60), 0x1234);
    EXPECT_EQ(chat.kinds.back(), 6);
    ExpectSettled();
}

// Whatever the reply, no request stays pending and no item keeps its mark.
TEST_F(ItemUseResultsTest, NoReplyLeavesALockBehind) {
    using Reply = std::function<void(Slots&, uint32_t id)>;
    // The lambdas that ignore the id call operations that take no key and go by the place or the
    // confirm item. The row with 0xBAD names an item that is in no slot, and must release the
    // request even so.
    const std::pair<const char*, Reply> replies[] = {
        {"skill reset",
         [](Slots& s, uint32_t id) { s.UseSkillPointResetItemResult(0, kUsePlain, id, 1, 0, 0, 1); }},
        {"skill reset refused",
         [](Slots& s, uint32_t id) {
             s.UseSkillPointResetItemResult(kUseUnknownCode, kUsePlain, id, 1, 0, 0, 1);
         }},
        {"stat reset",
         [](Slots& s, uint32_t id) { s.UseStatPointResetItemResult(0, kUsePlain, id, 1, 0, 1, 1); }},
        {"trans job", [](Slots& s, uint32_t id) { s.UseTransJobItemResult(0, kUsePlain, id, 1); }},
        {"deed", [](Slots& s, uint32_t id) { s.UseDeedItemResult(kUseUnknownCode, kUsePlain, id, 1, 0, 1); }},
        {"guild point",
         [](Slots& s, uint32_t id) { s.UseGuildPointItemResult(kUseUnknownCode, kUsePlain, id, 1, 0, 1); }},
        {"guild war",
         [](Slots& s, uint32_t id) {
             s.GuildWarRegisterItemResult({kUsePlain, id, 1, 0, 1});
         }},
        {"recipe", [](Slots& s, uint32_t) { s.UseRecipeItemResult(1); }},
        {"remote bank", [](Slots& s, uint32_t) { s.UseRemoteBankItemResult(0, 0, 1, 0, 1, false); }},
        {"luck bag", [](Slots& s, uint32_t) { s.SellLuckBagItemResult(false, 0, 1, 0, 1, 0, 0); }},
        {"reinforce", [](Slots& s, uint32_t id) { s.SkillReinforceItemResult(1, kUsePlain, id, 1); }},
        {"reinforce missing", [](Slots& s, uint32_t) { s.SkillReinforceItemResult(0, kUsePlain, 0xBAD, 1); }},
        {"skill return",
         [](Slots& s, uint32_t id) {
             s.SkillReturnItemResult({0, kUsePlain, id});
         }},
        {"item pet", [](Slots& s, uint32_t id) { s.ItemPetOptionResult(kUsePlain, id, 1, 0, 1, 2); }},
    };
    testsupport::BugReportCapture reports;
    uint32_t id = 0x100;
    for (const auto& [name, reply] : replies) {
        SCOPED_TRACE(name);
        HalixItem* item = Put(kUsePlain, ++id, 1, 0, 2);
        Hold(item);
        // Set for each row, though only some operations read it, so that one loop body serves them
        // all.
        items.SetConfirmItem(item);
        reply(items, id);
        ExpectSettled();
        // Some replies use the item up and others leave it. What is left is removed and freed, so
        // the next row starts with an empty slot.
        if (HalixItem* left = items.GetItem(1, 0)) {
            items.EmptySlot(1, 0);
            delete left;
        }
    }
}

}  // namespace

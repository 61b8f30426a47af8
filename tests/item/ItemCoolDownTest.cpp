/*
 * Drives the cool-time clocks, the timed restriction and the block flag of HalixItemSlotManager on
 * a hand-moved clock, then checks state, chat lines and voices. A test builds an item from a
 * script with a given kind and length, starts its clock, advances time and asks again. Lengths are
 * in milliseconds, while the clock advances in seconds. Performance time and the slot hooks
 * outlive a fixture, so they are put back after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "ItemTextsKit.h"
#include "core/PerformanceTime.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"

using itemtest::ItemTestKit;

namespace {

constexpr int32_t kAttrCoolTime = 23;
const std::string kVoice07 = "SystemVoice\\sys_voice07.wav";

// The player's manager on a clock that moves only when the test says so.
class ItemClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The result of the second call is dropped, so it matters only for its effect on the
        // freshly reset time; both calls come before the manager is reset.
        ResetPerformanceTime();
        GetPerformanceTime();
        items.Reset(nullptr);
    }
    // The hooks are shared state: without this, the skill reduction installed by one test would
    // still shorten lengths in the next.
    void TearDown() override {
        GetItemSlotHooks() = ItemSlotHooks{};
        ResetPerformanceTime();
    }
    // The type is derived from the kind, so kind 108 becomes 0x50006C and a second call with that
    // kind registers the same type again. The fixture owns the item; growth of the vector moves
    // the owning pointers, not the items, so returned pointers stay valid until the fixture ends.
    HalixItem* Make(int32_t kind, int32_t coolTimeMs, uint32_t id = 1) {
        const uint32_t type = 0x500000u + static_cast<uint32_t>(kind);
        kit.AddScript(type, kind, {{kAttrCoolTime, coolTimeMs}});
        made.emplace_back(kit.Item(type, id));
        return made.back().get();
    }

    // Members are built in declaration order before SetUp runs, so the manual clock exists by the
    // time performance time is reset.
    testsupport::ManualClock clock;
    // Text ids the tests look for in chat: id 1108 appears as "T1108", and a line made of two
    // texts around a number as "T2335 3 T2337".
    itemtest::ScopedTexts texts{{1105, 1108, 1900000, 1064, 1065, 2335, 2337, 2340}};
    ItemTestKit kit;
    HalixItemSlotManager items;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    std::vector<std::unique_ptr<HalixItem>> made;
};

TEST_F(ItemClockTest, ConfirmedUseBlocksItsGroupUntilTheLengthRunsOut) {
    HalixItem* firstUse = Make(108, 60000, 1);
    HalixItem* secondUse = Make(108, 60000, 2);
    HalixItem* otherGroup = Make(86, 60000, 3);
    EXPECT_TRUE(items.CheckEventItemCoolTime(secondUse));
    items.StartItemCoolTime(firstUse);

    // 59.9 s leaves a tenth of the 60000 ms; the later 0.2 s brings the total to 60.1 s and frees
    // the group.
    clock.Advance(59.9);
    EXPECT_FALSE(items.CheckEventItemCoolTime(secondUse)) << "the group, not the item, cools";
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1108"});
    EXPECT_TRUE(sound.voices.empty());
    EXPECT_TRUE(items.CheckEventItemCoolTime(otherGroup));

    clock.Advance(0.2);
    EXPECT_TRUE(items.CheckEventItemCoolTime(secondUse));

    // A confirmed use restarts the group even while it cools.
    items.StartItemCoolTime(firstUse);
    clock.Advance(30.0);
    items.StartItemCoolTime(firstUse);
    // 89 s have passed since the first of these two starts but 59 s since the second, so the group
    // still cools only because the second start replaced the first.
    clock.Advance(59.0);
    EXPECT_TRUE(items.IsCoolingDown(108));
}

TEST_F(ItemClockTest, EachCheckShowsItsOwnRefusal) {
    struct Case {
        int32_t kind;
        bool (HalixItemSlotManager::*check)(const HalixItem*) const;
        std::string line;
        std::vector<std::string> voices;
    } cases[] = {
        {130, &HalixItemSlotManager::CheckTargetItemCoolTime, "T1105", {}},
        {102, &HalixItemSlotManager::CheckTeleportCoolTime, "T1900000", {}},
        {26, &HalixItemSlotManager::CheckPotionCoolTime, "T1108", {kVoice07}},
        {86, &HalixItemSlotManager::CheckEventItemCoolTime, "T1108", {}},
    };
    // The clock stands still during the loop, so all four groups start together and one advance of
    // 5.1 s ends them all.
    for (const Case& c : cases) {
        chat.lines.clear();
        sound.voices.clear();
        HalixItem* item = Make(c.kind, 5000);
        items.StartItemCoolTime(item);
        EXPECT_FALSE((items.*c.check)(item)) << c.kind;
        EXPECT_EQ(chat.lines, std::vector<std::string>{c.line}) << c.kind;
        EXPECT_EQ(sound.voices, c.voices) << c.kind;
        // Cleared so that a line from the refusal above cannot hide one written for the null item.
        chat.lines.clear();
        EXPECT_FALSE((items.*c.check)(nullptr)) << "no item: refused";
        EXPECT_TRUE(chat.lines.empty()) << "silently";
    }
    clock.Advance(5.1);
    for (const Case& c : cases) EXPECT_TRUE((items.*c.check)(Make(c.kind, 5000))) << c.kind;
}

TEST_F(ItemClockTest, SkillReductionShortensOnlyThePotionGroups) {
    // A reduction of 0.2 turns 30000 into 30000 * 0.8 = 24000. The float is not exactly 0.2, hence
    // the comparison with a tolerance.
    GetItemSlotHooks().coolTimeReduction = [](NetEntityClass2*) { return 0.2f; };
    struct Case {
        int32_t kind;
        double stored;
    } cases[] = {{24, 24000}, {25, 24000}, {27, 24000},  {82, 24000}, {84, 24000},
                 {26, 30000}, {81, 30000}, {108, 30000}, {130, 30000}};
    for (const Case& c : cases) {
        items.SetCoolTimeLength(c.kind, 30000);
        EXPECT_NEAR(items.GetCoolTimeLength(c.kind), c.stored, 0.01) << c.kind;
    }
}

TEST_F(ItemClockTest, KindsWithoutAGroupNeverCoolAndPetItemsWaitAMinute) {
    HalixItem* noGroup = Make(40, 90000);
    items.StartItemCoolTime(noGroup);
    // Setting a start directly is ignored as well for a kind without a group: it reads back as 0.
    items.SetCoolTimeStart(40, 0);
    EXPECT_EQ(items.GetCoolTimeStart(40), 0.0);
    EXPECT_EQ(items.GetCoolTimeLength(40), 0.0);
    EXPECT_FALSE(items.IsCoolingDown(40));
    EXPECT_TRUE(items.CheckTargetItemCoolTime(noGroup));
    // No length was set for these kinds, so the minute comes from the manager itself.
    for (int32_t kind : {66, 68, 93, 121, 123, 148, 150})
        EXPECT_EQ(items.GetCoolTimeLength(kind), 60000.0) << kind;
    EXPECT_EQ(items.GetCoolTimeLength(151), 0.0);
}

TEST_F(ItemClockTest, AutomaticItemUsesItsOwnLengthWhenSet) {
    HalixItem* automatic = Make(81, 10000);
    // 0x500051 is 0x500000 + 81, the type Make has just used. Attribute 75 takes precedence over
    // attribute 23 here: 40000 instead of 10000.
    kit.AddScript(0x500051, 81, {{kAttrCoolTime, 10000}, {75, 40000}});
    std::unique_ptr<HalixItem> withOwn(kit.Item(0x500051, 9));
    items.StartItemCoolTime(automatic);
    EXPECT_EQ(items.GetCoolTimeLength(81), 10000.0);
    items.StartItemCoolTime(withOwn.get());
    EXPECT_EQ(items.GetCoolTimeLength(81), 40000.0);
}

TEST_F(ItemClockTest, ScrollClockWaitsWholeSeconds) {
    // The clock is started without an item; the length comes from the item being checked. 2999 /
    // 1000 gives 2 whole seconds, so 1.9 s is refused and 2.1 s passes, although 2.999 s are not
    // over.
    HalixItem* scroll = Make(31, 2999);
    items.StartScrollCoolTime();
    clock.Advance(1.9);
    EXPECT_FALSE(items.CheckScrollCoolTime(scroll));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1108"});
    EXPECT_EQ(sound.voices, std::vector<std::string>{kVoice07});
    clock.Advance(0.2);
    EXPECT_TRUE(items.CheckScrollCoolTime(scroll)) << "2999 ms is two whole seconds";
}

TEST_F(ItemClockTest, TimedItemClockFollowsTheServerOrTheUseReply) {
    HalixItem* timed = Make(130, 60000);
    // The server says 10 seconds are left of the minute.
    timed->SetOption(73, 10);
    // With true, option 73 is read as seconds left: the length stays 60000 and the clock counts as
    // 50 s old, so it ends between 9.9 s and 10.1 s from now.
    items.ApplyTimedCoolTime(timed, true);
    EXPECT_EQ(items.GetCoolTimeLength(130), 60000.0);
    clock.Advance(9.9);
    EXPECT_TRUE(items.IsCoolingDown(130));
    clock.Advance(0.2);
    EXPECT_FALSE(items.IsCoolingDown(130));

    // With false, the full length is written to option 73 and the clock runs from now.
    items.ApplyTimedCoolTime(timed, false);
    EXPECT_EQ(timed->GetOption(73), 60000);
    EXPECT_TRUE(items.IsCoolingDown(130));

    // Zero seconds left must also stop the clock started just above.
    timed->SetOption(73, 0);
    items.ApplyTimedCoolTime(timed, true);
    EXPECT_FALSE(items.IsCoolingDown(130)) << "usable at once";
    EXPECT_EQ(items.GetCoolTimeLength(130), 0.0);
}

TEST_F(ItemClockTest, GuildPointAndBuffSkillClocksAndTheReset) {
    items.SetCoolTimeStart(114, 0);
    items.SetCoolTimeLength(114, 3000);
    EXPECT_FALSE(items.CheckGuildPointCoolTime());
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1105"});
    clock.Advance(3.1);
    EXPECT_TRUE(items.CheckGuildPointCoolTime());

    items.SetBuffSkillCoolTime(0, 5000);
    items.SetBuffSkillCoolTime(700, 5000);
    EXPECT_EQ(items.GetBuffSkillCoolLength(0), 0.0) << "skill 0 starts no clock";
    EXPECT_EQ(items.GetBuffSkillCoolLength(700), 5000.0);
    EXPECT_DOUBLE_EQ(items.GetBuffSkillCoolStart(700), GetPerformanceTime());

    // Gives Reset a running item group to clear besides the clock of skill 700.
    items.StartItemCoolTime(Make(24, 9000));
    items.Reset(nullptr);
    EXPECT_FALSE(items.IsCoolingDown(24));
    EXPECT_EQ(items.GetBuffSkillCoolStart(700), 0.0);
}

TEST_F(ItemClockTest, TimedRestrictionCountsWholeMinutesRoundedUp) {
    items.StartTimedBan(3);
    items.SetTimedBanStart(static_cast<float>(GetPerformanceTime()));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T2335 3 T2337"});
    // Advances add up: 59 s leaves 121 s (3), 60 s leaves 120 s (2), 61 s leaves 119 s (2), 179 s
    // leaves 1 s (1). At 179.5 s the remaining half second already counts as 0.
    struct Step {
        double advance;
        int32_t minutes;
    } steps[] = {{0.0, 3}, {59.0, 3}, {1.0, 2}, {1.0, 2}, {118.0, 1}, {0.5, 0}, {1.0, 0}};
    for (const Step& s : steps) {
        clock.Advance(s.advance);
        EXPECT_EQ(items.GetTimedStateMinutesLeft(), s.minutes) << GetPerformanceTime();
    }
    EXPECT_EQ(chat.lines.back(), "T2340") << "the end is announced once the time is up";
    EXPECT_EQ(items.GetRestrictionLength(), 0.0f);

    chat.lines.clear();
    // A length of zero gives the end text instead of the start text.
    items.StartTimedBan(0);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T2340"});
}

TEST_F(ItemClockTest, BlockFlagAnnouncesOnlyChanges) {
    items.SetBlockFlag(0);
    EXPECT_TRUE(chat.lines.empty()) << "no earlier block";
    EXPECT_FALSE(items.IsBlocked());
    items.SetBlockFlag(1);
    EXPECT_TRUE(items.IsBlocked());
    items.SetBlockFlag(0);
    EXPECT_FALSE(items.IsBlocked());
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"T1064", "T1065"}));
}

}  // namespace

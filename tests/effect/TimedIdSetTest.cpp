/*
 * Checks a set of ids that are forgotten 40 seconds after they were last touched, and the pair
 * made of two such sets. Touch adds an id or renews its time, but old ids leave when Expire is
 * called, so a caller has to run it regularly to make room. The manual clock supplies the time for
 * both.
 */
#include <gtest/gtest.h>

#include "effect/TimedIdSetPair.h"
#include "support/ManualClock.h"

namespace {

TEST(TimedIdSet, HoldsAHundredIdsAndRefreshesHeldOnes) {
    testsupport::ManualClock clock;
    TimedIdSet set;
    for (uint32_t id = 1; id <= 100; ++id) EXPECT_TRUE(set.Touch(id));
    // A full set drops the new id without telling the caller, so Contains is the way to learn
    // whether it was stored.
    EXPECT_TRUE(set.Touch(101));  // reported as success all the same
    EXPECT_FALSE(set.Contains(101));
    EXPECT_EQ(set.Size(), 100u);

    clock.Advance(30.0);
    set.Touch(7);  // refreshed although the set is full
    // Fifty seconds have passed for the other 99 ids but 20 for id 7, so it alone remains and
    // there is room for 101 again.
    clock.Advance(20.0);
    set.Expire();
    EXPECT_EQ(set.Size(), 1u);
    EXPECT_TRUE(set.Contains(7));
    EXPECT_TRUE(set.Touch(101));
    EXPECT_TRUE(set.Contains(101));
}

TEST(TimedIdSet, ExpiresIdsOlderThanFortySecondsAcrossTheClockWrap) {
    struct Case {
        const char* what;
        int64_t startMs;
        int64_t ageMs;
        bool kept;
    };
    // The clock starts 500 ms before a 32-bit millisecond count wraps. After 40000 ms such a count
    // reads 39500, and the age must still come out as 40000.
    const int64_t beforeWrap = (int64_t{1} << 32) - 500;
    const Case cases[] = {
        {"at the limit", 0, 40000, true},
        {"past the limit", 0, 40001, false},
        {"across the wrap", beforeWrap, 40000, true},
        {"past the limit across the wrap", beforeWrap, 40001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ManualClock clock(1000, 0);
        clock.SetTicks(c.startMs);
        TimedIdSet set;
        set.Touch(42);
        clock.SetTicks(c.startMs + c.ageMs);
        set.Expire();
        EXPECT_EQ(set.Contains(42), c.kept);
    }
}

TEST(TimedIdSetPair, TheTwoSetsAreIndependent) {
    testsupport::ManualClock clock;
    TimedIdSetPair pair;
    pair.TouchFirst(5);
    pair.TouchSecond(9);
    EXPECT_TRUE(pair.ContainsFirst(5));
    EXPECT_FALSE(pair.ContainsSecond(5));
    EXPECT_FALSE(pair.ContainsFirst(9));
    // At 41 seconds ids 5 and 9 are past the limit, one in each set, while 6 is touched now and
    // stays.
    clock.Advance(41.0);
    pair.TouchFirst(6);
    pair.ExpireAll();
    EXPECT_FALSE(pair.ContainsFirst(5));
    EXPECT_FALSE(pair.ContainsSecond(9));
    EXPECT_TRUE(pair.ContainsFirst(6));
    pair.Clear();
    EXPECT_EQ(pair.First().Size() + pair.Second().Size(), 0u);
}

}  // namespace

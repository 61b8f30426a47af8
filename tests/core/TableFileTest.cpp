/*
 * Checks that CSyncMap keeps one value per key, negative keys included, and loses no entry when
 * four threads write and read together.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/CSyncMap.h"

TEST(TableFileSyncMap, FindSetClear) {
    CSyncMap map;
    int32_t v = 7;
    EXPECT_FALSE(map.Find(3, &v));
    // A miss overwrites the output with 0 instead of leaving the 7.
    EXPECT_EQ(v, 0);
    map.Set(3, 30);
    map.Set(3, 31);
    map.Set(-1, -10);
    EXPECT_TRUE(map.Find(3, &v));
    EXPECT_EQ(v, 31);
    EXPECT_TRUE(map.Find(-1, &v));
    EXPECT_EQ(v, -10);
    map.Clear();
    EXPECT_FALSE(map.Find(3, &v));
}

TEST(TableFileSyncMap, ConcurrentSetAndFind) {
    CSyncMap map;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // The threads' key ranges never overlap, so 4 * 2000 writes must leave 8000
                // entries.
                map.Set(t * 10000 + i, i);
                int32_t v;
                map.Find(t * 10000 + i / 2, &v);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(map.Size(), 8000u);
}

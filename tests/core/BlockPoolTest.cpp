/*
 * Exercises the fixed-size block pool and the object pool: how many blocks they hold, when they
 * refill, who deletes what, and whether threads can share a pool. Blocks count as available while
 * they are in the pool, and one that is freed is the next to be handed out. The tests return what
 * they take, so the final counts show the pool's total size.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "core/ObjectPool.h"
#include "core/PoolTemplateClass.h"

TEST(BlockPool, ServesItsBlocksThenRefillsThirtyAndOne) {
    PoolTemplateClass pool(200);
    std::set<void*> blocks;
    for (int i = 0; i < 200; ++i) blocks.insert(pool.Alloc());
    // A set drops repeats, so 200 entries prove that no block was handed out twice.
    EXPECT_EQ(blocks.size(), 200u);
    EXPECT_EQ(pool.Available(), 0);
    // The pool is empty here, so this call adds 31 blocks, hands one out and keeps 30. The total
    // becomes 231.
    void* extra = pool.Alloc();
    EXPECT_EQ(pool.Available(), 30);
    EXPECT_FALSE(blocks.count(extra));
    blocks.insert(extra);
    // Last in, first out.
    pool.Free(extra);
    EXPECT_EQ(pool.Alloc(), extra);
    for (void* b : blocks) pool.Free(b);
    EXPECT_EQ(pool.Available(), 231);
}

TEST(BlockPool, ObjectPoolDeletesItsObjectsUnlessExiting) {
    // Static because a local struct cannot use an ordinary local variable of the function around
    // it.
    static int live = 0;
    struct Counted {
        Counted() { ++live; }
        ~Counted() { --live; }
    };
    {
        ObjectPool<Counted> pool(5);
        EXPECT_EQ(live, 5);
        Counted* c = pool.Take();
        pool.Give(c);
    }
    EXPECT_EQ(live, 0);
    std::vector<Counted*> kept;
    // At process exit (the game client manager sets the switch) the free objects are left to the system.
    g_ObjectPoolsLeftToExit = true;
    {
        // With the switch set, the pool's destructor leaves its free objects alive. The pointers
        // in kept therefore stay valid, and the test deletes them itself.
        ObjectPool<Counted> pool(2);
        for (int i = 0; i < 2; ++i) kept.push_back(pool.Take());
        for (Counted* c : kept) pool.Give(c);
    }
    // The switch is global, so it is put back before other pools are destroyed.
    g_ObjectPoolsLeftToExit = false;
    EXPECT_EQ(live, 2);
    for (Counted* c : kept) delete c;
}

TEST(BlockPool, ManyThreadsAllocAndFree) {
    PoolTemplateClass pool(200);
    std::vector<std::thread> threads;
    std::atomic<int> collisions{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::vector<unsigned char*> mine;
            for (int round = 0; round < 500; ++round) {
                // Four threads holding 50 blocks each can take the starting 200 between them, but
                // no more.
                for (int i = 0; i < 50; ++i) {
                    auto* b = static_cast<unsigned char*>(pool.Alloc());
                    // The thread marks the first and last byte of the block. If two threads were
                    // given the same block, or neighbouring blocks overlapped, one mark would
                    // overwrite the other before the check below.
                    b[0] = static_cast<unsigned char>(t);
                    b[PoolTemplateClass::kBlockSize - 1] = static_cast<unsigned char>(t);
                    mine.push_back(b);
                }
                for (unsigned char* b : mine) {
                    if (b[0] != t || b[PoolTemplateClass::kBlockSize - 1] != t) ++collisions;
                    pool.Free(b);
                }
                mine.clear();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(collisions.load(), 0);
    EXPECT_GE(pool.Available(), 200);
}

// The terrain shadow patches and the projected shadows each have a pool of their own from the start,
// with 200 blocks (nothing in this program has taken any).
TEST(BlockPool, TheTwoShadowPoolsStartWithTwoHundredBlocksEach) {
    PoolTemplateClass& patches = PoolTemplateClass::ShadowPatchPool();
    PoolTemplateClass& projected = PoolTemplateClass::ProjectedShadowPool();
    EXPECT_NE(&patches, &projected);
    EXPECT_EQ(patches.Available(), 200);
    EXPECT_EQ(projected.Available(), 200);
}

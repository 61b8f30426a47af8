/*
 * Exercises static index buffers in three forms: the wrapper object, the raw Direct3D buffer the
 * factory can fill, and the pool that makes many wrappers at once. The accounting tests read
 * StaticIndexBufferBytes first and compare against that reading, so bytes already counted
 * elsewhere in the process don't matter. Each test builds its own headless device, whose null
 * control can make buffer creation fail. A failed creation ends the process, so those cases run as
 * death tests in a child process.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/HalixResourceManager.h"
#include "render/HalixIndexBufferPool.h"
#include "render/HalixRenderResources.h"
#include "render/HalixStaticIndexBuffer.h"
#include "render/HalixVertexBuffer.h"
#include "render/RenderTestSupport.h"

namespace {

using rendertest::Headless3D;

TEST(StaticIndexBufferTest, FactoryFillsACountedBuffer) {
    Headless3D h;
    const int64_t before = StaticIndexBufferBytes.load();
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    HalixStaticIndexBuffer* buffer = nullptr;
    HalixIndexBufferFactory* factory = h.system->GetRenderResources()->GetIndexBufferFactory();
    // The factory answers with the address of the caller's out pointer, not with the buffer, so
    // the buffer needs its own null check.
    ASSERT_EQ(factory->CreateStaticIndexBuffer(6, indices, &buffer), &buffer);
    ASSERT_NE(buffer, nullptr);
    // Six 16-bit indices take 6 * 2 = 12 bytes. The counter and the descriptor are in bytes, while
    // the fill position counts indices.
    EXPECT_EQ(StaticIndexBufferBytes.load() - before, 12);
    EXPECT_FALSE(buffer->IsLocked());
    EXPECT_EQ(buffer->GetFillPosition(), 6);
    EXPECT_EQ(buffer->GetDesc().Size, 12u);
    EXPECT_EQ(buffer->GetDesc().Pool, D3DPOOL_MANAGED);
    ASSERT_EQ(buffer->GetBuffer()->Size(), 12u);
    EXPECT_EQ(std::memcmp(buffer->GetBuffer()->Bytes(), indices, 12), 0);
    delete buffer;
    EXPECT_EQ(StaticIndexBufferBytes.load(), before);
}

TEST(StaticIndexBufferTest, LocksBeyondTheCapacityAreRefused) {
    Headless3D h;
    HalixStaticIndexBuffer buffer(h.D3D(), 8);
    // Starts at -1 so that the 0 expected below proves a refused lock still writes the start.
    int start = -1;
    EXPECT_EQ(buffer.Lock(9, &start), nullptr);
    EXPECT_EQ(start, 0);
    ASSERT_NE(buffer.Lock(5, &start), nullptr);
    buffer.Unlock();
    // 5 written: 4 more would run past the end, 3 fit and start at 5.
    EXPECT_EQ(buffer.Lock(4, &start), nullptr);
    ASSERT_NE(buffer.Lock(3, &start), nullptr);
    EXPECT_EQ(start, 5);
    buffer.Unlock();
    // Direct3D takes the offset in bytes: index 5 * 2 = 10.
    EXPECT_EQ(buffer.GetBuffer()->LastLockOffset(), 10u);
}

TEST(StaticIndexBufferTest, CreationFailureEndsTheProcessWithAFailureCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The device is built inside the statement, so the forced failure and the exit stay in the
    // child.
    EXPECT_EXIT(
        {
            Headless3D h;
            h.D3D()->NullControl().failCreateBuffers = true;
            HalixStaticIndexBuffer buffer(h.D3D(), 8);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

// The meshes' and terrain's raw-buffer form ends the process the same way.
TEST(StaticIndexBufferTest, TheRawBufferFormsRefusalEndsTheProcessWithAFailureCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const uint16_t indices[3] = {0, 1, 2};
    EXPECT_EXIT(
        {
            Headless3D h;
            h.D3D()->NullControl().failCreateBuffers = true;
            IDirect3DIndexBuffer9* buffer = nullptr;
            HalixIndexBufferFactory(h.D3D()).CreateStaticIndexBuffer(3, indices, &buffer);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

TEST(StaticIndexBufferTest, TheRawBufferFormFillsACountedBuffer) {
    Headless3D h;
    const int64_t before = StaticIndexBufferBytes.load();
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    IDirect3DIndexBuffer9* buffer = nullptr;
    EXPECT_EQ(HalixIndexBufferFactory(h.D3D()).CreateStaticIndexBuffer(6, indices, &buffer), 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(StaticIndexBufferBytes.load() - before, 12);
    ASSERT_EQ(buffer->Size(), 12u);
    EXPECT_EQ(std::memcmp(buffer->Bytes(), indices, 12), 0);
    // No wrapper owns this buffer, so the caller hands it back here, which also takes its 12 bytes
    // off the counter.
    HalixIndexBufferFactory::ReleaseStaticIndexBuffer(buffer);
    EXPECT_EQ(StaticIndexBufferBytes.load(), before);
}

TEST(IndexBufferPoolTest, MakesAndReleasesItsBuffers) {
    Headless3D h;
    const int64_t before = StaticIndexBufferBytes.load();
    {
        HalixIndexBufferPool pool(h.system->GetDevice(), 1536);
        EXPECT_EQ(pool.GetCount(), 1024);
        ASSERT_EQ(pool.GetBuffers().size(), 1024u);
        // 1024 buffers of 1536 indices, each 1536 * 2 = 3072 bytes.
        EXPECT_EQ(StaticIndexBufferBytes.load() - before, 1024 * 3072);
        int start = 0;
        // Buffer 3 is still locked when the pool goes out of scope; the byte count must return to
        // its start all the same.
        ASSERT_NE(pool.GetBuffers()[3]->Lock(1536, &start), nullptr);
        EXPECT_TRUE(pool.GetBuffers()[3]->GetBuffer()->IsLocked());
    }
    EXPECT_EQ(StaticIndexBufferBytes.load(), before);
}

}  // namespace

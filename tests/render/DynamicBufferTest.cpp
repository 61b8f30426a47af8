/*
 * Checks how the dynamic buffers hand out space and how the render resources survive a device
 * reset, using a headless device that records the flags and offset of the last lock. A lock
 * appends behind the previous one while it fits, and otherwise starts over at 0 with a discard.
 * Batches build on such buffers and remember the start and count of their last fill. Resources
 * must be released before a reset and restored after it, and a failed buffer creation ends the
 * process.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/MessageBox.h"
#include "render/HalixRenderResources.h"
#include "render/RenderTestSupport.h"

namespace {

using rendertest::Headless3D;

TEST(DynamicBufferTest, AppendLocksWrapWithDiscard) {
    Headless3D h;
    ASSERT_TRUE(h.created);
    HalixDynamicBuffer* b = HalixDynamicBuffer::CreateVertexBuffer36(h.D3D(), 0x152, 100);
    int start = -1;

    // The first lock after creation discards even though nothing was written.
    ASSERT_NE(b->Lock(90, &start), nullptr);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(b->GetBuffer()->LastLockFlags(), D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
    b->Unlock();

    // Capacity is 100. From position 90, ten more vertices end exactly at 100 and are appended
    // without overwriting; eleven would reach 101, so that lock wraps to 0 and discards.
    struct Case {
        int position, count, start;
        DWORD flags;
    } cases[] = {
        {90, 10, 90, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK},
        {90, 11, 0, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK},
    };
    for (const Case& c : cases) {
        // Rewind to the case's write position with a discard and a fill.
        b->Lock(100, &start);
        b->Unlock();
        // The fill left the position at 100, so this lock has to wrap and leaves the position at
        // c.position.
        b->Lock(c.position, &start);
        b->Unlock();
        ASSERT_EQ(b->GetWritePosition(), c.position);
        ASSERT_NE(b->Lock(c.count, &start), nullptr);
        EXPECT_EQ(start, c.start) << c.count;
        EXPECT_EQ(b->GetBuffer()->LastLockFlags(), c.flags) << c.count;
        // The device takes bytes, not vertices: a start of 90 is offset 90 * 36 = 3240.
        EXPECT_EQ(b->GetBuffer()->LastLockOffset(), static_cast<UINT>(c.start * 36));
        b->Unlock();
    }

    // A request larger than the whole buffer can't be met by wrapping, so it is refused and the
    // position stays put.
    int before = b->GetWritePosition();
    EXPECT_EQ(b->Lock(101, &start), nullptr);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(b->GetWritePosition(), before);
    delete b;
}

TEST(DynamicBufferTest, BatchRecordsStartsAndCopies) {
    Headless3D h;
    HalixPrimitiveBatch* batch = h.system->GetRenderResources()->GetPairB();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetVertexCapacity(), 8192);
    EXPECT_EQ(batch->GetIndexCapacity(), 35000);
    uint8_t vertices[3 * 32];
    for (int i = 0; i < 96; ++i) vertices[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(batch->FillVertices(3, vertices), 0);
    // The return value is the index of the first vertex written, so the second fill of three
    // begins at 3.
    EXPECT_EQ(batch->FillVertices(3, vertices), 3);
    EXPECT_EQ(batch->GetVertexStart(), 3);
    // The count covers the last fill only and does not add up to 6.
    EXPECT_EQ(batch->GetVertexCount(), 3);
    EXPECT_EQ(std::memcmp(batch->GetVertexBuffer()->GetBuffer()->Bytes() + 3 * 32, vertices, 96), 0);
    void* p = nullptr;
    // 40000 exceeds the capacity of 35000. The returned 0 is also a valid start, so it is the null
    // pointer that tells the refusal apart.
    EXPECT_EQ(batch->LockIndices(40000, &p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(batch->GetIndexCount(), 0);
}

TEST(DynamicBufferTest, ReleaseAndRestoreCycle) {
    Headless3D h;
    HalixRenderResources* r = h.system->GetRenderResources();
    IDirect3DDevice9* d3d = h.D3D();
    // Moves the write position off 0, so the start of 0 seen after the restore can't be left over
    // from the old buffer.
    r->GetPairA()->LockVertices(10, nullptr);
    r->GetPairA()->UnlockVertices();

    // Every default-pool object must be gone, or the reset would fail.
    r->Release();
    // A second release must find nothing left to do.
    r->Release();
    EXPECT_EQ(r->GetPairA(), nullptr);
    EXPECT_EQ(r->GetFadeQuad(), nullptr);
    EXPECT_EQ(r->GetRenderTargetTexture(0), nullptr);
    EXPECT_EQ(d3d->DefaultPoolCount()->load(), 0);
    D3DPRESENT_PARAMETERS pp = d3d->PresentParameters();
    EXPECT_EQ(d3d->Reset(&pp), D3D_OK);

    r->RestoreDeviceObjects();
    int start = -1;
    r->GetPairA()->GetVertexBuffer()->Lock(5, &start);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(r->GetPairA()->GetVertexBuffer()->GetBuffer()->LastLockFlags() & D3DLOCK_DISCARD,
              D3DLOCK_DISCARD);
    r->GetPairA()->UnlockVertices();

    // With a buffer still alive the device refuses to reset.
    EXPECT_EQ(d3d->Reset(&pp), D3DERR_INVALIDCALL);
}

TEST(DynamicBufferTest, RenderTargetSlots) {
    Headless3D h;
    HalixRenderResources* r = h.system->GetRenderResources();
    EXPECT_NE(r->GetRenderTargetTexture(2), nullptr);
    EXPECT_EQ(r->GetRenderTargetTexture(3), nullptr);
    EXPECT_EQ(r->GetRenderToSurface(-1), nullptr);
    r->CreateRenderTarget(3);
    // Releasing one slot leaves its neighbours alone, as the check on slot 0 shows; the create
    // call just before uses an index past the last slot, 2.
    r->ReleaseRenderTarget(1);
    EXPECT_EQ(r->GetRenderTargetTexture(1), nullptr);
    EXPECT_NE(r->GetRenderTargetTexture(0), nullptr);
    // A missing cube map is looked for again on every request.
    EXPECT_EQ(r->GetLobbyCube(), nullptr);
    EXPECT_EQ(r->GetLobbyCube(), nullptr);
}

using DynamicBufferDeathTest = ::testing::Test;

TEST_F(DynamicBufferDeathTest, FailedCreationEndsTheProcessWithAnError) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, which suits a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IDirect3DDevice9* device = nullptr;
            IDirect3DDevice9::CreateNull(D3DPRESENT_PARAMETERS{}, 0, &device);
            device->NullControl().failCreateBuffers = true;
            win32::PushMessageBoxAnswer(IDOK);
            HalixDynamicBuffer::CreateIndexBuffer(device, 10);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

}  // namespace

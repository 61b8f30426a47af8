/*
 * Drives the 2D batcher on a headless device and checks the two routes a draw can take. Queued
 * calls leave a record in a layer of the sprite queue, which the tests read back. Immediate calls
 * clip against the viewport and go straight to the shared sprite, whose counters keep the number
 * of quads and the last source rectangle and colour. The fixture takes batcher, queue and sprite
 * from one system and clears the counters at the end of its setup, so each test starts from zero.
 */
#include <gtest/gtest.h>

#include "platform/d3d9/D3DXSprite.h"
#include "render/HalixMultiRender.h"
#include "render/HalixPixelFormat.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"

namespace {

using rendertest::Headless3D;

struct MultiRenderFixture : ::testing::Test {
    MultiRenderFixture() {
        batcher = h.system->GetMultiRender();
        queue = h.system->GetSpriteQueue();
        sprite = h.system->GetRenderResources()->GetSprite();
        texture.SetRenderer(h.system.get(), batcher);
        texture.CreateEmpty(64, 32, 1);
        sprite->ResetCounters();
    }
    // The cast is unchecked, so this holds only for layers into which a test has put nothing but
    // sprite records.
    const HalixSpriteRecord* Queued(int layer, size_t index) const {
        return static_cast<const HalixSpriteRecord*>(queue->GetLayerRecord(layer, index));
    }

    // Declared first and so destroyed last: the texture goes away while the device still exists.
    Headless3D h;
    HalixMultiRender* batcher = nullptr;
    HalixSpriteQueue* queue = nullptr;
    ID3DXSprite* sprite = nullptr;
    HalixTexture texture;
};

TEST_F(MultiRenderFixture, InitTakesTheDeviceFormat) {
    EXPECT_TRUE(batcher->IsReady());
    EXPECT_EQ(batcher->GetBytesPerPixel(), 4);
    EXPECT_EQ(batcher->GetPixelFormat(), PIXFMT_32BIT_ARGB);
    EXPECT_EQ(batcher->GetRenderMode(), 0);
}

TEST_F(MultiRenderFixture, QueuedCallsBuildRecords) {
    const RECT part{4, 2, 20, 10};
    EXPECT_TRUE(batcher->DrawTexture(&texture, 5, 6, 2));
    EXPECT_TRUE(batcher->DrawTextureColor(&texture, 0, 0, 128, 255, 255, 255, 2));
    EXPECT_TRUE(batcher->DrawTextureColor(&texture, 0, 0, 0, 256, 0, 0, 2));
    // The last three arguments are the layer, the rotation and the scale, here 1, 0.5 and 2.
    EXPECT_TRUE(batcher->DrawTextureRectColorEx(&texture, &part, -3, 7, 255, 1, 2, 3, 1, 0.5f, 2.0f));
    {
        RECT temporary{1, 1, 2, 2};
        EXPECT_TRUE(batcher->DrawTextureRectEx(&texture, &temporary, 0, 0, 3, 0, 1));
        // Cleared before the record is read, so a record that had kept a pointer to the rectangle
        // would not show right = 2 below.
        temporary = {};
    }

    const HalixSpriteRecord* whole = Queued(2, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->m_Source.right, 64);
    EXPECT_EQ(whole->m_Source.bottom, 32);
    EXPECT_EQ(whole->m_Colour, 0xFFFFFFFFu);
    EXPECT_EQ(whole->m_X, 5);
    EXPECT_EQ(whole->m_Y, 6);
    EXPECT_EQ(whole->m_Scale, 1.0f);
    // Alpha is the first colour argument and lands in the top byte: 128 is 0x80.
    EXPECT_EQ(Queued(2, 1)->m_Colour, 0x80FFFFFFu);
    EXPECT_EQ(Queued(2, 2)->m_Colour, 0x01000000u);  // 256 spills into alpha
    const HalixSpriteRecord* full = Queued(1, 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->m_Colour, 0xFF010203u);
    // x was -3, yet the source still starts at 4: a queued call records the rectangle as given and
    // does not clip it.
    EXPECT_EQ(full->m_Source.left, 4);
    EXPECT_EQ(full->m_Source.bottom, 10);
    EXPECT_EQ(full->m_Rotation, 0.5f);
    EXPECT_EQ(full->m_Scale, 2.0f);
    EXPECT_EQ(Queued(3, 0)->m_Source.right, 2);  // copied, not referenced

    HalixTexture unloaded;
    EXPECT_TRUE(batcher->DrawTexture(&unloaded, 0, 0, 2));
    EXPECT_TRUE(batcher->DrawTexture(nullptr, 0, 0, 2));
    // Drawing an unloaded or null texture answers true but adds nothing, so the layer still holds
    // the three records from above.
    EXPECT_EQ(queue->GetLayerCount(2), 3u);
}

TEST_F(MultiRenderFixture, ImmediateDrawsClipToTheViewport) {
    // The source loses whatever hangs outside the 800 x 600 viewport. At x = -10 its left edge
    // moves from 0 to 10; at (790, 590) only 10 x 10 pixels are left. With a given rectangle the
    // cut is added to its own corner: (8, 8) drawn at (-2, -3) starts at (10, 11).
    struct Case {
        int x, y;
        RECT rect;  // given rectangle; right = 0 means the whole texture
        bool drawn;
        RECT source;  // what the sprite drew
    } cases[] = {
        {-10, 0, {}, true, {10, 0, 64, 32}},
        {790, 590, {}, true, {0, 0, 10, 10}},
        {-64, 0, {}, false, {}},
        {800, 0, {}, false, {}},
        {0, 600, {}, false, {}},
        {-5, 0, {0, 0, 5, 8}, false, {}},  // clipped to nothing
        {-2, -3, {8, 8, 16, 16}, true, {10, 11, 16, 16}},
    };
    HalixPixelTexture picture(h.system.get(), batcher);
    ASSERT_TRUE(picture.CreateArgb(64, 32, 1));
    // The texture and the pixel texture calls share the clipping; both are 64 x 32.
    for (bool pixel : {true, false}) {
        for (const Case& c : cases) {
            // Clears the counters for each case, so quads can only be 0 or 1.
            sprite->ResetCounters();
            const RECT* rect = c.rect.right ? &c.rect : nullptr;
            const bool answered =
                pixel ? batcher->DrawPixelTextureNow(&picture, rect, c.x, c.y, 128, 1, 2, 3, 0, 1)
                      : batcher->DrawTextureRectNow(&texture, rect, c.x, c.y, 0, 1);
            // A draw that is clipped away completely still answers true; the answer says that the
            // call was accepted, not that something was drawn.
            EXPECT_TRUE(answered) << c.x;
            EXPECT_EQ(sprite->GetCounters().quads, c.drawn ? 1 : 0) << pixel << ": " << c.x << "," << c.y;
            if (!c.drawn) continue;
            const RECT& s = sprite->GetCounters().lastSource;
            EXPECT_EQ(s.left, c.source.left) << c.x;
            EXPECT_EQ(s.top, c.source.top) << c.x;
            EXPECT_EQ(s.right, c.source.right) << c.x;
            EXPECT_EQ(s.bottom, c.source.bottom) << c.x;
            // The pixel texture call was given alpha 128 and colour 1, 2, 3. The texture call
            // takes no colour and draws in opaque white.
            EXPECT_EQ(sprite->GetCounters().lastColour, pixel ? 0x80010203u : 0xFFFFFFFFu);
            // Each immediate draw has to end the sprite batch it began, or the next one would
            // start inside an open batch.
            EXPECT_FALSE(sprite->IsDrawing());
        }
    }
    sprite->ResetCounters();
    EXPECT_TRUE(batcher->DrawTextureNow(&texture, -10, 0));
    EXPECT_EQ(sprite->GetCounters().lastSource.left, 10);
    EXPECT_EQ(sprite->GetCounters().lastColour, 0xFFFFFFFFu);
    // Nothing was queued by the immediate calls.
    EXPECT_EQ(queue->GetLayerCount(1) + queue->GetLayerCount(2) + queue->GetLayerCount(3), 0u);

    HalixPixelTexture unloaded(h.system.get(), batcher);
    // Unlike the queued texture calls, these answer false when there is no picture to draw.
    EXPECT_FALSE(batcher->DrawPixelTexture(&unloaded, 0, 0));
    HalixTexture empty;
    EXPECT_FALSE(batcher->DrawTextureNow(&empty, 0, 0));
    EXPECT_FALSE(batcher->DrawTextureRectNow(nullptr, nullptr, 0, 0, 0, 1));
}

TEST_F(MultiRenderFixture, OnlyThePixelTextureCallsTurnDepthBackOn) {
    IDirect3DDevice9* d3d = h.D3D();
    HalixPixelTexture picture(h.system.get(), batcher);
    ASSERT_TRUE(picture.CreateArgb(8, 8, 1));
    // Starts at 9, which neither state should hold, so a read that wrote nothing would show up.
    DWORD z = 9, write = 9;
    d3d->SetRenderState(D3DRS_ZENABLE, 0);
    d3d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    // The texture call has to come first, because the pixel texture call below changes both depth
    // states and leaves them changed.
    EXPECT_TRUE(batcher->DrawTextureNow(&texture, 0, 0));
    d3d->GetRenderState(D3DRS_ZENABLE, &z);
    d3d->GetRenderState(D3DRS_ZWRITEENABLE, &write);
    EXPECT_EQ(z, 0u);
    EXPECT_EQ(write, 0u);
    EXPECT_TRUE(batcher->DrawPixelTexture(&picture, 0, 0));
    d3d->GetRenderState(D3DRS_ZENABLE, &z);
    d3d->GetRenderState(D3DRS_ZWRITEENABLE, &write);
    // Only tested for not being zero, since Direct3D has more than one value for an enabled depth
    // buffer.
    EXPECT_NE(z, 0u);
    EXPECT_EQ(write, 1u);
}

TEST_F(MultiRenderFixture, CreateTextureAnswersWithTheDevice) {
    IDirect3DTexture9* made = nullptr;
    ASSERT_TRUE(batcher->CreateTexture(&made, 32, 16, D3DFMT_A8R8G8B8, 0));
    // A level count of 0 asks for the full chain: 32x16, 16x8, 8x4, 4x2, 2x1 and 1x1 make 6
    // levels.
    EXPECT_EQ(made->GetLevelCount(), 6u);
    EXPECT_EQ(made->GetPool(), D3DPOOL_MANAGED);
    made->Release();
    h.D3D()->NullControl().failCreateTextures = true;
    made = nullptr;
    // A refusal by the device comes back as false and the process goes on, unlike a failed static
    // index buffer.
    EXPECT_FALSE(batcher->CreateTexture(&made, 32, 16, D3DFMT_A8R8G8B8, 1));
    h.D3D()->NullControl().failCreateTextures = false;
}

}  // namespace

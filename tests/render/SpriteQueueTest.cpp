/*
 * Queues sprites and texts on a headless renderer, flushes them by layer and checks what came out.
 * Three things are observed: the device's list of recorded draws, the counters and last transform
 * of the shared sprite, and the free counts of the record pools. Adding draws nothing by itself,
 * so the expectations on draws and quads come after a flush. Draws and counters both accumulate,
 * and a test that compares exact numbers has to clear them at the right moment. The text tests
 * tell the font's own drawing from the shared sprite's by subtracting one count from the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/d3d9/D3DXSprite.h"
#include "render/HalixMultiRender.h"
#include "render/HalixRenderResources.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"

namespace {

using rendertest::Headless3D;

struct QueueFixture : ::testing::Test {
    QueueFixture() {
        SetClientLogToStderr(false);
        queue = h.system->GetSpriteQueue();
        sprite = h.system->GetRenderResources()->GetSprite();
        // Counting starts here, so anything done with the sprite while the system was created is
        // left out.
        sprite->ResetCounters();
    }
    ~QueueFixture() override { SetClientLogToStderr(true); }

    // The vector holds pointers, so a reference returned earlier stays valid when a later call
    // makes the vector grow.
    HalixTexture& MakeTexture(int w, int h2) {
        textures.push_back(std::make_unique<HalixTexture>());
        HalixTexture& t = *textures.back();
        t.SetRenderer(h.system.get(), h.system->GetMultiRender());
        t.CreateEmpty(w, h2, 1);
        return t;
    }
    std::vector<D3D9DrawRecord>& Draws() { return h.D3D()->NullControl().draws; }
    void FlushAll() {
        queue->FlushLayer1();
        queue->FlushLayer2();
        queue->FlushLayer3();
    }

    // Declared before the textures, and therefore destroyed after them: members go in reverse
    // order, and the textures were created through this system. The queue and sprite pointers are
    // borrowed from it and are not released here.
    Headless3D h;
    HalixSpriteQueue* queue = nullptr;
    ID3DXSprite* sprite = nullptr;
    std::vector<std::unique_ptr<HalixTexture>> textures;
};

TEST_F(QueueFixture, TextsSplitSpriteBatchesAndLayersDrawInOrder) {
    HalixTexture& a = MakeTexture(16, 16);
    HalixTexture& b = MakeTexture(16, 16);
    HalixTexture& c = MakeTexture(16, 16);
    const RECT r{0, 0, 16, 16};
    // Layer 3 and 2 first: the flush order, not the call order, decides.
    queue->AddSprite(r, 0xFFFFFFFF, 0, 0, &c, 0, 1, 3);
    queue->AddSprite(r, 0xFFFFFFFF, 0, 0, &b, 0, 1, 2);
    queue->AddSprite(r, 0xFFFFFFFF, 0, 0, &a, 0, 1, 1);
    // Same texture and same batch as the sprite before it, so both end up in one draw of four
    // triangles.
    queue->AddSprite(r, 0xFFFFFFFF, 20, 0, &a, 0, 1, 1);
    queue->AddText(nullptr, "skipped", 0xFFFFFFFF, r, 0, 0, 1);  // no font: ends the batch, draws nothing
    queue->AddSprite(r, 0xFFFFFFFF, 40, 0, &a, 0, 1, 1);
    Draws().clear();
    FlushAll();

    // Layer 1: Begin, two sprites, End, the text, Begin, one sprite, End; then one batch per layer.
    EXPECT_EQ(sprite->GetCounters().begins, 4);
    // Layer 1 needs two batches because the text stands between its sprites; layers 2 and 3 add
    // one each, 2 + 1 + 1 = 4.
    EXPECT_EQ(sprite->GetCounters().ends, 4);
    ASSERT_EQ(Draws().size(), 4u);
    const IDirect3DBaseTexture9* want[] = {a.GetTexture(), a.GetTexture(), b.GetTexture(), c.GetTexture()};
    // A quad is two triangles. The third sprite of layer 1 uses the same texture as the first two
    // but gets its own draw, because the text closed their batch.
    const UINT triangles[] = {4, 2, 2, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Draws()[i].texture0, want[i]) << i;
        EXPECT_EQ(Draws()[i].primitiveCount, triangles[i]) << i;
    }
    EXPECT_FALSE(sprite->IsDrawing());
    for (int layer = 1; layer <= 3; ++layer) EXPECT_EQ(queue->GetLayerCount(layer), 0u);
    // A pool starts with 200 records, so 200 free means that the flush gave back every one,
    // including the record of the text without a font.
    EXPECT_EQ(queue->GetPool(HalixQueueRecord::kSprite).GetFreeCount(), 200);
    EXPECT_EQ(queue->GetPool(HalixQueueRecord::kText).GetFreeCount(), 200);

    // Nothing carries over into the next frame.
    Draws().clear();
    FlushAll();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(QueueFixture, PoolGrowsByThirtyOneAndKeepsEveryRecord) {
    HalixTexture& t = MakeTexture(8, 8);
    HalixRecordPool& pool = queue->GetPool(HalixQueueRecord::kSprite);
    // The x positions run from 0 to 249, inside the 800 wide viewport, so no sprite is skipped and
    // the quad count can match the number queued. The pool goes 200, 231, 262, which leaves 262 -
    // 250 = 12 free.
    for (int i = 0; i < 250; ++i) queue->AddSprite({0, 0, 8, 8}, 0xFFFFFFFF, i, 0, &t, 0, 1, 2);
    EXPECT_EQ(pool.GetCreatedCount(), 262);
    EXPECT_EQ(pool.GetFreeCount(), 12);
    queue->FlushLayer2();
    EXPECT_EQ(pool.GetFreeCount(), 262);
    EXPECT_EQ(sprite->GetCounters().quads, 250);
}

TEST_F(QueueFixture, OtherLayersAndTexturelessSpritesQueueNothing) {
    HalixTexture& t = MakeTexture(8, 8);
    HalixTexture unloaded;
    std::vector<std::string> log;
    // Messages that are logged once per process could have been used up by an earlier test, and
    // the log would then stay empty here.
    ResetClientLogOnceForTesting();
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    queue->AddSprite({0, 0, 8, 8}, 0xFFFFFFFF, 0, 0, &t, 0, 1, 0);
    queue->AddSprite({0, 0, 8, 8}, 0xFFFFFFFF, 0, 0, &t, 0, 1, 4);
    queue->AddSprite({0, 0, 8, 8}, 0xFFFFFFFF, 0, 0, &unloaded, 0, 1, 2);
    queue->AddSprite({0, 0, 8, 8}, 0xFFFFFFFF, 0, 0, nullptr, 0, 1, 2);
    // The sink holds a reference to the local log, so it must be removed before this test returns.
    SetClientLogSink(nullptr);
    for (int layer = 1; layer <= 3; ++layer) EXPECT_EQ(queue->GetLayerCount(layer), 0u);
    // The two dropped records were destroyed, not given back.
    EXPECT_EQ(queue->GetPool(HalixQueueRecord::kSprite).GetFreeCount(), 198);
    Draws().clear();
    FlushAll();
    EXPECT_TRUE(Draws().empty());
    EXPECT_FALSE(log.empty());
}

TEST_F(QueueFixture, SpritesOutsideTheViewportOrEmptyAreSkippedWhole) {
    HalixTexture& t = MakeTexture(64, 32);
    struct Case {
        RECT rect;
        int x, y;
        bool drawn;
    } cases[] = {
        {{0, 0, 16, 16}, 800, 0, false},   // x = W
        {{0, 0, 16, 16}, 799, 0, true},    // x = W - 1, drawn whole
        {{0, 0, 16, 16}, 0, 600, false},   // y = H
        {{0, 0, 16, 16}, -16, 0, false},   // x + w = 0
        {{0, 0, 16, 16}, -15, -15, true},  // one texel in view
        {{5, 0, 5, 16}, 10, 10, false},    // right = left
        {{0, 9, 16, 3}, 10, 10, false},    // bottom above top
    };
    for (const Case& c : cases) {
        // Reset for each case, so the count below is 0 or 1 and not a running total.
        sprite->ResetCounters();
        queue->AddSprite(c.rect, 0xFFFFFFFF, c.x, c.y, &t, 0, 1, 2);
        queue->FlushLayer2();
        EXPECT_EQ(sprite->GetCounters().quads, c.drawn ? 1 : 0) << c.x << "," << c.y;
        if (c.drawn) {
            // The source rectangle comes through uncut: at x = 799 one column is visible, yet left
            // and right are still 0 and 16.
            EXPECT_EQ(sprite->GetCounters().lastSource.left, c.rect.left);
            EXPECT_EQ(sprite->GetCounters().lastSource.right, c.rect.right);
        }
    }
}

// Multiplies a row vector by the matrix, as Direct3D does, so the translation is read from the
// fourth row. The z input is taken as 0 and there is no divide by w.
D3DXVECTOR2 Apply(const D3DXMATRIX& m, float x, float y) {
    return {x * m._11 + y * m._21 + m._41, x * m._12 + y * m._22 + m._42};
}

TEST_F(QueueFixture, RotationTurnsAboutTheTextureCentreAndScaleAboutTheRectangle) {
    HalixTexture& t = MakeTexture(64, 32);
    const float quarter = 1.5707964f;
    // The corner rectangle {0,0,16,16} still turns about the texture's centre (32, 16).
    queue->AddSprite({0, 0, 16, 16}, 0xFFFFFFFF, 100, 50, &t, quarter, 1.0f, 2);
    queue->FlushLayer2();
    D3DXMATRIX m;
    // The transform stays set on the sprite after the flush, which is why it can be read back
    // here.
    sprite->GetTransform(&m);
    // The centre of the turn is the one point that rotation leaves in place: 100 + 32 = 132 and 50
    // + 16 = 66.
    D3DXVECTOR2 fixed = Apply(m, 32, 16);
    EXPECT_NEAR(fixed.x, 132.0f, 1e-3);
    EXPECT_NEAR(fixed.y, 66.0f, 1e-3);
    D3DXVECTOR2 corner = Apply(m, 0, 0);
    EXPECT_NEAR(corner.x, 148.0f, 1e-3);  // (-32, -16) turned a quarter: (16, -32)
    EXPECT_NEAR(corner.y, 34.0f, 1e-3);

    // Scale 2 grows the 16 x 16 rectangle around its own centre.
    queue->AddSprite({0, 0, 16, 16}, 0xFFFFFFFF, 100, 100, &t, 0.0f, 2.0f, 2);
    queue->FlushLayer2();
    sprite->GetTransform(&m);
    D3DXVECTOR2 centre = Apply(m, 8, 8);
    EXPECT_NEAR(centre.x, 108.0f, 1e-3);
    EXPECT_NEAR(centre.y, 108.0f, 1e-3);
    // The doubled rectangle is 32 wide around x = 108, so its left edge is at 108 - 16 = 92.
    EXPECT_NEAR(Apply(m, 0, 0).x, 92.0f, 1e-3);
}

// World records take no layer argument. The flush of layer 1 empties both world queues and returns
// their records, even for a text that has no font to draw with.
TEST_F(QueueFixture, WorldRecordsAreTakenBackAtTheFirstFlush) {
    HalixTexture& t = MakeTexture(8, 8);
    D3DXVECTOR3 zero(0, 0, 0), anchor(1, 2, 3);
    queue->AddWorldSprite({0, 0, 8, 8}, 0xFFFFFFFF, 5, 5, &t, zero, anchor, 0, 1);
    queue->AddWorldText(nullptr, "name", 0xFFFFFFFF, {0, 0, 50, 12}, 0, 0, 0, zero, anchor, 0, 1, 2, nullptr);
    EXPECT_EQ(queue->GetWorldSpriteCount(), 1u);
    EXPECT_EQ(queue->GetWorldTextCount(), 1u);
    queue->FlushLayer1();
    EXPECT_EQ(queue->GetWorldSpriteCount(), 0u);
    EXPECT_EQ(queue->GetWorldTextCount(), 0u);
    EXPECT_EQ(queue->GetPool(HalixQueueRecord::kWorldSprite).GetFreeCount(), 200);
    EXPECT_EQ(queue->GetPool(HalixQueueRecord::kWorldText).GetFreeCount(), 200);
}

// The base fixture is built first, so the device exists when the font is created, and the font is
// released before that device goes away. A failed creation leaves the pointer null and the tests
// skip themselves.
struct TextFixture : QueueFixture {
    TextFixture() {
        if (D3DXCreateFontA(h.D3D(), 12, 0, FW_NORMAL, 1, 0, DEFAULT_CHARSET, 0, 0, 0, "Gulim", &font) !=
            D3D_OK)
            font = nullptr;
    }
    ~TextFixture() override {
        if (font) font->Release();
    }
    // Draws of the font's own sprite: everything drawn outside the shared sprite.
    int FontDraws() const {
        // Valid only while the draw list and the sprite counters were started from the same point;
        // clearing one and not the other skews the difference.
        return static_cast<int>(h.D3D()->NullControl().draws.size()) - sprite->GetCounters().batches;
    }
    ID3DXFont* font = nullptr;
};

TEST_F(TextFixture, EffectsDrawShadowOutlineAndHalfSizeCopies) {
    if (!font) GTEST_SKIP() << "no font face found through fontconfig (install fonts-nanum)";
    // The text is a single glyph, so quads count copies: shadow is 2 + 1, outline 4 + 1. At full
    // size shadow replaces outline, while at half size both apply, 2 + 4 + 1 = 7.
    struct Case {
        uint32_t effects;
        int ownDraws;     // plain texts: one draw through the font's own sprite
        int sharedQuads;  // copies and half-size texts: every copy on the shared sprite
        int sharedDraws;  // the copies of one glyph page share a draw
    } cases[] = {
        {0, 1, 0, 0},
        {kTextShadow, 0, 3, 1},
        {kTextOutline, 0, 5, 1},
        {kTextShadow | kTextOutline, 0, 3, 1},  // shadow wins
        {kTextHalfSize | kTextShadow | kTextOutline, 0, 7, 1},
        {kTextHalfSize, 0, 1, 1},
    };
    for (const Case& c : cases) {
        Draws().clear();
        sprite->ResetCounters();
        queue->AddText(font, "A", 0xFFFFFFFF, {10, 10, 200, 40}, DT_LEFT, c.effects, 2);
        queue->FlushLayer2();
        EXPECT_EQ(FontDraws(), c.ownDraws) << c.effects;
        EXPECT_EQ(sprite->GetCounters().quads, c.sharedQuads) << c.effects;
        EXPECT_EQ(sprite->GetCounters().batches, c.sharedDraws) << c.effects;
        EXPECT_FALSE(sprite->IsDrawing()) << c.effects;
    }
}

TEST_F(TextFixture, TextsOfTheConversionLimitAndKoreanBytes) {
    if (!font) GTEST_SKIP() << "no font face found through fontconfig (install fonts-nanum)";
    // The fixture has already zeroed the sprite counters and nothing was queued since, so clearing
    // the draws is enough for the subtraction.
    Draws().clear();
    // The temporary string is gone before the flush, so the test relies on the queue not needing
    // the caller's buffer any more. At 1024 bytes the text is dropped whole, not shortened; 1023
    // is the longest that draws.
    queue->AddText(font, std::string(1024, 'a').c_str(), 0xFFFFFFFF, {0, 0, 800, 20}, 0, 0, 3);
    queue->FlushLayer3();
    EXPECT_EQ(FontDraws(), 0);
    queue->AddText(font, std::string(1023, 'a').c_str(), 0xFFFFFFFF, {0, 0, 800, 20}, 0, 0, 3);
    queue->FlushLayer3();
    EXPECT_EQ(FontDraws(), 1);

    // "한글" in code page 949: two glyphs through the shared sprite in half size.
    sprite->ResetCounters();
    // Four bytes make two characters, so two quads show that the bytes were read in pairs.
    queue->AddText(font, "\xC7\xD1\xB1\xDB", 0xFFFFFFFF, {0, 0, 100, 20}, 0, kTextHalfSize, 3);
    queue->FlushLayer3();
    EXPECT_EQ(sprite->GetCounters().quads, 2);
}

}  // namespace

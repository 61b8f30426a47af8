/*
 * Drives the sprite batcher through Begin, Draw and End and checks what reaches the device. The
 * batch tests use a null device that records its draw calls, so texture order, triangle counts and
 * render states can be compared exactly. The pixel tests render on a GL device and read the target
 * back to check where quads land. Sprites queue quads until End, so most expectations are about
 * how End orders the queue and merges neighbours of one texture. Each quad is two triangles, which
 * is why the expected counts are even.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXSprite.h"
#include "support/GLTestDevice.h"

namespace {

// Fills the texture row by row from texels, starting again at the front when the list is shorter
// than w * h, so one entry gives a plain colour. The list must not be empty, because its size is
// the divisor. Returns null if creation fails; otherwise the caller owns a reference and must
// release it.
IDirect3DTexture9* SolidTexture(IDirect3DDevice9* d, UINT w, UINT h, const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* t = nullptr;
    if (d->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t) != D3D_OK) return nullptr;
    D3DLOCKED_RECT locked;
    t->LockRect(0, &locked, nullptr, 0);
    // Pitch is in bytes and may exceed w * 4, so the row is found on a byte pointer before it is
    // indexed as texels.
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                texels[(y * w + x) % texels.size()];
    t->UnlockRect(0);
    return t;
}

struct NullSpriteDevice {
    NullSpriteDevice() {
        D3DPRESENT_PARAMETERS pp;
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        IDirect3DDevice9::CreateNull(pp, 0, &d);
    }
    ~NullSpriteDevice() { d->Release(); }
    IDirect3DDevice9* d = nullptr;
};

// A red texture a and a green texture b with a sprite on the null device, all released at the end.
struct D3DXSpriteBatch : ::testing::Test {
    void SetUp() override { ASSERT_EQ(D3DXCreateSprite(d, &sprite), D3D_OK); }
    // The body runs before the members are destroyed, so the textures and the sprite are released
    // while dev still holds the device. Stage 0 is unbound first so that the device does not keep
    // pointing at a or b.
    ~D3DXSpriteBatch() override {
        d->SetTexture(0, nullptr);
        if (sprite) sprite->Release();
        if (a) a->Release();
        if (b) b->Release();
    }
    // dev must stay declared first: d copies its pointer, and a and b are created through d, all
    // in declaration order.
    NullSpriteDevice dev;
    IDirect3DDevice9* d = dev.d;
    IDirect3DTexture9* a = SolidTexture(d, 4, 4, {0xFFFF0000});
    IDirect3DTexture9* b = SolidTexture(d, 4, 4, {0xFF00FF00});
    ID3DXSprite* sprite = nullptr;
};

using Draws = std::vector<std::pair<IDirect3DTexture9*, UINT>>;  // texture, triangles

// The size check guards the indexing of expected below. A failed ASSERT leaves this helper only;
// the calling test carries on.
void ExpectDraws(IDirect3DDevice9* d, const Draws& expected) {
    const auto& draws = d->NullControl().draws;
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].texture0, expected[i].first) << i;
        EXPECT_EQ(draws[i].primitiveCount, expected[i].second) << i;
    }
}

// With a, a, b, a queued, plain batching merges neighbours only, giving a 4, b 2, a 2 triangles.
// Texture sorting brings all three a quads together, giving a 6, b 2. The states set up here
// differ from those the sprite draws with, so a missing restore would show.
TEST_F(D3DXSpriteBatch, BatchesByTextureAndRestoresTheDevice) {
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    d->SetTexture(0, b);

    struct Case {
        DWORD flags;
        Draws draws;
    } cases[] = {
        {D3DXSPRITE_ALPHABLEND, {{a, 4}, {b, 2}, {a, 2}}},
        {D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE, {{a, 6}, {b, 2}}},
    };
    for (const Case& c : cases) {
        // The null device keeps adding to its record, so each case starts by emptying it.
        d->NullControl().draws.clear();
        ASSERT_EQ(sprite->Begin(c.flags), D3D_OK);
        // A second Begin is refused without disturbing the open batch, which goes on to draw
        // normally.
        EXPECT_EQ(sprite->Begin(c.flags), D3DERR_INVALIDCALL);
        sprite->Draw(a, nullptr, nullptr, nullptr, 0xFFFFFFFF);
        sprite->Draw(a, nullptr, nullptr, nullptr, 0xFFFFFFFF);
        sprite->Draw(b, nullptr, nullptr, nullptr, 0xFFFFFFFF);
        // Left equals right, so the width is zero. If this quad were queued, the last a run would
        // count 4 triangles instead of 2.
        RECT empty{2, 2, 2, 4};
        sprite->Draw(a, &empty, nullptr, nullptr, 0xFFFFFFFF);  // no area: nothing
        sprite->Draw(a, nullptr, nullptr, nullptr, 0xFFFFFFFF);
        EXPECT_TRUE(d->NullControl().draws.empty());  // nothing reaches the device before End
        ASSERT_EQ(sprite->End(), D3D_OK);
        SCOPED_TRACE(c.flags);
        ExpectDraws(d, c.draws);
        const auto& draws = d->NullControl().draws;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].renderStates[D3DRS_ALPHABLENDENABLE], 1u);
            EXPECT_EQ(draws[i].renderStates[D3DRS_CULLMODE], static_cast<DWORD>(D3DCULL_NONE));
            EXPECT_EQ(draws[i].fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        }
        DWORD value = 0;
        d->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
        EXPECT_EQ(value, 0u);
        d->GetRenderState(D3DRS_CULLMODE, &value);
        EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CW));
        IDirect3DBaseTexture9* bound = nullptr;
        d->GetTexture(0, &bound);
        EXPECT_EQ(bound, b);
        // GetTexture hands out a reference of its own, which has to be given back.
        if (bound) bound->Release();
    }
    EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->Draw(a, nullptr, nullptr, nullptr, 0), D3DERR_INVALIDCALL);
}

// A closed sort group draws as a later batch would: textures sorted within each group, and a run of
// one texture across the boundary in one draw.
TEST_F(D3DXSpriteBatch, SortGroupsKeepTheOrderOfSeparateBatches) {
    // Within a group, textures come in the order they first appear there. In the first case, {a,
    // b, a} gives a 4, b 2 and {b, a} gives b 2, a 2; the two b runs meet at the boundary and
    // become b 4. In the second case b is not moved ahead of a in the later group, even though it
    // was seen earlier in the batch.
    struct Case {
        std::vector<std::vector<IDirect3DTexture9*>> groups;
        Draws draws;
    } cases[] = {
        {{{a, b, a}, {b, a}}, {{a, 4}, {b, 4}, {a, 2}}},
        {{{b}, {a, b}}, {{b, 2}, {a, 2}, {b, 2}}},
        {{{a}, {a}, {a}}, {{a, 6}}},
    };
    for (const Case& c : cases) {
        d->NullControl().draws.clear();
        ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE), D3D_OK);
        for (const auto& group : c.groups) {
            for (IDirect3DTexture9* t : group) sprite->Draw(t, nullptr, nullptr, nullptr, 0xFFFFFFFF);
            // The last group is closed as well, so End also has to cope with an empty group at the
            // tail.
            sprite->CloseSortGroup();
        }
        ASSERT_EQ(sprite->End(), D3D_OK);
        ExpectDraws(d, c.draws);
    }
}

// Depth sorting orders the quads by depth, keeping queue order (or, with texture sorting, the texture
// order) among equal depths; a NaN depth sorts past the others instead of upsetting the sort.
TEST_F(D3DXSpriteBatch, DepthSortKeepsTheQueueOrderAmongEqualDepths) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Back to front, the first case draws depth 0.5 as b, a and then 0.2 as a, a, b; the three a
    // quads in the middle merge into 6 triangles. With texture sorting, a leads at both depths
    // because it was queued first in the batch. In the last case the NaN quad is drawn first, as
    // if farthest away, and -0.0 equals 0.0, so b stays ahead of a there.
    struct Case {
        DWORD flags;
        std::vector<std::pair<IDirect3DTexture9*, float>> quads;  // texture, depth
        Draws draws;
    } cases[] = {
        {D3DXSPRITE_SORT_DEPTH_BACKTOFRONT,
         {{a, 0.2f}, {a, 0.2f}, {b, 0.5f}, {a, 0.5f}, {b, 0.2f}},
         {{b, 2}, {a, 6}, {b, 2}}},
        {D3DXSPRITE_SORT_DEPTH_FRONTTOBACK,
         {{a, 0.2f}, {a, 0.2f}, {b, 0.5f}, {a, 0.5f}, {b, 0.2f}},
         {{a, 4}, {b, 4}, {a, 2}}},
        {D3DXSPRITE_SORT_DEPTH_BACKTOFRONT | D3DXSPRITE_SORT_TEXTURE,
         {{a, 0.2f}, {a, 0.2f}, {b, 0.5f}, {a, 0.5f}, {b, 0.2f}},
         {{a, 2}, {b, 2}, {a, 4}, {b, 2}}},
        {D3DXSPRITE_SORT_DEPTH_BACKTOFRONT,
         {{b, 0.3f}, {a, nan}, {a, 0.1f}, {b, -0.0f}, {a, 0.0f}},
         {{a, 2}, {b, 2}, {a, 2}, {b, 2}, {a, 2}}},
    };
    for (const Case& c : cases) {
        d->NullControl().draws.clear();
        ASSERT_EQ(sprite->Begin(c.flags), D3D_OK);
        for (const auto& [texture, depth] : c.quads) {
            // The z of the position is the depth that is sorted on.
            const D3DXVECTOR3 at(0, 0, depth);
            sprite->Draw(texture, nullptr, nullptr, &at, 0xFFFFFFFF);
        }
        ASSERT_EQ(sprite->End(), D3D_OK);
        SCOPED_TRACE(c.flags);
        ExpectDraws(d, c.draws);
    }
}

// Quads of one texture queued apart and drawn together land where each was placed.
TEST(D3DXSpriteTest, QuadsGatheredIntoOneDrawKeepTheirPlaces) {
    // The quads are 4 pixels wide and start 8 apart, so every quad is followed by a 4 pixel gap of
    // background.
    testsupport::RunWithGLDevice(32, 8, false, [](IDirect3DDevice9* device, std::string&) {
        IDirect3DTexture9* red = SolidTexture(device, 4, 4, {0xFFFF0000});
        IDirect3DTexture9* green = SolidTexture(device, 4, 4, {0xFF00FF00});
        ASSERT_TRUE(red && green);
        ID3DXSprite* sprite = nullptr;
        D3DXCreateSprite(device, &sprite);
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
        const float xs[] = {0, 8, 16, 24};
        IDirect3DTexture9* textures[] = {red, green, red, green};
        for (int i = 0; i < 4; ++i) {
            const D3DXVECTOR3 at(xs[i], 2, 0);
            sprite->Draw(textures[i], nullptr, nullptr, &at, 0xFFFFFFFF);
        }
        sprite->End();
        device->EndScene();
        // Four alternating quads collapse into one red and one green batch.
        EXPECT_EQ(sprite->GetCounters().batches, 2);
        std::vector<uint32_t> px;
        UINT w = 0, h = 0;
        ASSERT_TRUE(device->ReadRenderTarget(px, w, h));
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu; };
        const uint32_t expected[] = {0xFF0000u, 0x00FF00u, 0xFF0000u, 0x00FF00u};
        for (int i = 0; i < 4; ++i) {
            // Row 3 lies inside the quads, which cover rows 2 to 5. Offset 1 falls in the quad and
            // offset 5 in the gap after it, so a shifted or stretched quad fails one of the two.
            EXPECT_EQ(at(static_cast<int>(xs[i]) + 1, 3), expected[i]) << i;
            EXPECT_EQ(at(static_cast<int>(xs[i]) + 5, 3), 0x000000u) << i;
        }
        sprite->Release();
        red->Release();
        green->Release();
    });
}

// The queue must hold its own reference to the texture: the test gives up its only one before End
// draws. Afterwards just the number of draws is read, and t is not touched again.
TEST(D3DXSpriteTest, QueuedTexturesStayAliveUntilDrawn) {
    NullSpriteDevice dev;
    IDirect3DTexture9* t = SolidTexture(dev.d, 2, 2, {0xFFFFFFFF});
    ID3DXSprite* sprite = nullptr;
    D3DXCreateSprite(dev.d, &sprite);
    sprite->Begin(0);
    sprite->Draw(t, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    t->Release();  // the caller lets go while the quad waits
    sprite->End();
    EXPECT_EQ(dev.d->NullControl().draws.size(), 1u);
    sprite->Release();
}

TEST(D3DXSpriteTest, TexelsLandOnPixelsExactly) {
    testsupport::RunWithGLDevice(32, 16, false, [](IDirect3DDevice9* device, std::string&) {
        // Four texels in a row: red, green, blue, half-transparent white.
        IDirect3DTexture9* t = SolidTexture(device, 4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF});
        ASSERT_NE(t, nullptr);
        ID3DXSprite* sprite = nullptr;
        D3DXCreateSprite(device, &sprite);
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        // Skips the red texel, so green, blue and white should fill exactly pixels 10, 11 and 12
        // of row 5, with 9 and 13 left black. An offset of half a pixel would blend neighbours and
        // break the exact comparisons.
        RECT lastThree{1, 0, 4, 1};
        D3DXVECTOR3 at(10, 5, 0);
        sprite->Draw(t, &lastThree, nullptr, &at, 0xFFFFFFFF);
        // Scaled by 2 with the transform: the red texel covers 2 x 2 pixels at (20, 8); linear filtering
        // lets its far half take some of the green neighbour.
        D3DXMATRIX scale;
        D3DXMatrixScaling(&scale, 2, 2, 1);
        // Set after the first Draw but before End. The first quad must still land unscaled at (10,
        // 5), so a quad uses the transform in force when it was drawn.
        sprite->SetTransform(&scale);
        RECT first{0, 0, 1, 1};
        // The position is scaled too: (10, 4) becomes (20, 8).
        D3DXVECTOR3 at2(10, 4, 0);
        sprite->Draw(t, &first, nullptr, &at2, 0xFFFFFFFF);
        sprite->End();
        device->EndScene();

        std::vector<uint32_t> px;
        UINT w = 0, h = 0;
        ASSERT_TRUE(device->ReadRenderTarget(px, w, h));
        auto at_ = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFFu; };
        EXPECT_EQ(at_(9, 5), 0x000000u);
        EXPECT_EQ(at_(10, 5), 0x00FF00u);
        EXPECT_EQ(at_(11, 5), 0x0000FFu);
        uint32_t half = at_(12, 5);
        // White at alpha 0x80 over black gives about 128; the margin allows for rounding in the
        // blend.
        EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 3);
        EXPECT_EQ(at_(13, 5), 0x000000u);
        EXPECT_EQ(at_(10, 4), 0x000000u);
        EXPECT_EQ(at_(20, 8), 0xFF0000u);
        EXPECT_GT(at_(21, 9) >> 16, 0x80u);
        EXPECT_EQ(at_(22, 8), 0x000000u);
        EXPECT_EQ(at_(20, 10), 0x000000u);
        sprite->Release();
        t->Release();
    });
}

}  // namespace

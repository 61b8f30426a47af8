/*
 * Checks the bloom chain from its arithmetic to its pixels. The first test compares texture
 * coordinates, down-scale offsets and blur weights with values worked out by hand, without a
 * device. The second makes texture creation fail on a headless device and expects bloom to stay
 * off for good. The last runs a whole frame on a GL device, from BeginFrame through a bright patch
 * to Finish, and reads the result back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixRenderResources.h"
#include "render/RenderGLSupport.h"
#include "render/RenderTestSupport.h"

namespace {

TEST(BloomChainTest, CoordinatesOffsetsAndTaps) {
    using Rect = HalixHDRPostProcess::Rect;
    // Edges are divided by the texture size: 1022 / 1024 is 1 - 2/1024, and 765 / 768 is 1 -
    // 3/768.
    const Rect source{2, 1, 1022, 765};
    const HalixHDRPostProcess::Coords c = HalixHDRPostProcess::TextureCoords(1024, 768, &source, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(c.left, 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(c.top, 1.0f / 768.0f);
    EXPECT_FLOAT_EQ(c.right, 1.0f - 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(c.bottom, 1.0f - 3.0f / 768.0f);
    // A destination rectangle widens the coordinates the other way.
    const Rect inner{1, 1, 9, 9};
    // Without a source rectangle the range is 0 to 1, so the zero texture size does no harm. The
    // inner rectangle leaves 1 of 10 pixels free on each side, which gives -0.1 and 1.1.
    const HalixHDRPostProcess::Coords d = HalixHDRPostProcess::TextureCoords(0, 0, nullptr, 10, 10, &inner);
    EXPECT_FLOAT_EQ(d.left, -0.1f);
    EXPECT_FLOAT_EQ(d.right, 1.1f);

    // Sixteen x, y pairs form a 4 by 4 grid centred on the pixel, from -1.5 to 1.5 texels. Pair
    // 15, at index 30, is the last.
    const std::array<float, 32> down = HalixHDRPostProcess::DownScaleOffsets(100, 50);
    EXPECT_FLOAT_EQ(down[0], -1.5f / 100.0f);
    EXPECT_FLOAT_EQ(down[1], -1.5f / 50.0f);
    EXPECT_FLOAT_EQ(down[30], 1.5f / 100.0f);  // x = 3 of row 3
    EXPECT_FLOAT_EQ(down[31], 1.5f / 50.0f);

    std::array<float, 16> offsets{};
    std::array<float, 64> weights{};
    // Taps 1 to 7 go one way and the later ones mirror them, so tap 10 matches tap 3. Each tap has
    // four weights, the fourth being 1. The deviation is 3, hence 9 in g0 and 18 = 2 * 9 in the
    // exponent.
    HalixHDRPostProcess::BloomTaps(64, &offsets, &weights);
    const float g0 = 2.0f / std::sqrt(2.0f * 3.14159265f * 9.0f);
    EXPECT_NEAR(weights[0], g0, 1e-6);
    EXPECT_EQ(weights[3], 1.0f);
    EXPECT_FLOAT_EQ(offsets[3], 3.0f / 64.0f);
    EXPECT_FLOAT_EQ(offsets[10], -3.0f / 64.0f);
    EXPECT_FLOAT_EQ(weights[3 * 4], weights[10 * 4]);
    EXPECT_NEAR(weights[7 * 4], g0 * std::exp(-49.0f / 18.0f), 1e-6);
}

TEST(BloomChainTest, WithoutTargetsTheChainStaysOff) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    HalixHDRPostProcess bloom(headless.system.get());
    headless.D3D()->NullControl().failCreateTextures = true;
    bloom.SetEnabled(true);
    EXPECT_FALSE(bloom.IsEnabled());
    EXPECT_FALSE(bloom.BeginFrame(0, 0, 0));
    // A failed creation is final.
    headless.D3D()->NullControl().failCreateTextures = false;
    // Creation would work now, so only the remembered failure keeps bloom off.
    bloom.SetEnabled(true);
    EXPECT_FALSE(bloom.IsEnabled());
    EXPECT_TRUE(bloom.HasFailed());
}

TEST(BloomChainTest, CropsToFourAndGlowsAroundBrightParts) {
    rendertest::RunWithGL3D(1022, 767, [](rendertest::Headless3D& gl, std::string&) {
        IDirect3DDevice9* d3d = gl.D3D();
        HalixHDRPostProcess* bloom = gl.system->GetRenderResources()->GetBloom();
        ASSERT_NE(bloom, nullptr);
        bloom->SetEnabled(true);
        ASSERT_TRUE(bloom->IsEnabled());
        // Sizes round down to a multiple of 4: 1022 to 1020 and 767 to 764. A quarter of that is
        // exactly 255 by 191.
        EXPECT_EQ(bloom->GetCroppedWidth(), 1020);
        EXPECT_EQ(bloom->GetCroppedHeight(), 764);
        D3DSURFACE_DESC quarter{};
        bloom->GetScaledTexture()->GetLevelDesc(0, &quarter);
        EXPECT_EQ(quarter.Width, 255u);
        EXPECT_EQ(quarter.Height, 191u);

        ASSERT_TRUE(bloom->BeginFrame(0, 0, 0));
        D3DVIEWPORT9 bright{480, 360, 64, 48, 0.0f, 1.0f};
        // Clear is limited to the viewport, so only this patch turns white on the black frame.
        d3d->SetViewport(&bright);
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
        bloom->Finish();
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        ASSERT_EQ(w, 1022u);
        auto red = [&](int x, int y) { return static_cast<int>((argb[static_cast<size_t>(y) * w + x] >> 16) & 0xFF); };
        EXPECT_GE(red(512, 384), 250);  // the bright part itself
        // The patch covers x 480 to 543 and y 360 to 407, so this is its middle and x = 550 lies 7
        // pixels outside.
        EXPECT_GT(red(550, 384), 4);     // its glow just outside
        EXPECT_EQ(red(100, 100), 0);     // dark far away
        bloom->ReleaseSavedSurfaces();
    });
}

}  // namespace

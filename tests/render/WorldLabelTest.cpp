#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/ClientLog.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/d3d9/D3DXSprite.h"
#include "render/HalixCamera.h"
#include "render/HalixRenderResources.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"
#include "render/RenderGLSupport.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportCapture.h"

namespace {

constexpr float kNear = 1.0f, kFar = 101.0f;

// Labels over a camera at the origin looking along +z: the view is the identity, so a label's place
// can be read straight off the sprite transform.
struct WorldLabelFixture : ::testing::Test {
    WorldLabelFixture() {
        SetClientLogToStderr(false);
        queue = h.system->GetSpriteQueue();
        sprite = h.system->GetRenderResources()->GetSprite();
        h.system->GetCamera()->SetProjection(0.7f, 800.0f, 600.0f, kNear, kFar);
        h.system->GetCamera()->SetLookAt(0, 0, 0, 0, 0, 10);
        sprite->ResetCounters();
    }
    ~WorldLabelFixture() override { SetClientLogToStderr(true); }

    HalixTexture& MakeTexture() {
        textures.push_back(std::make_unique<HalixTexture>());
        HalixTexture& t = *textures.back();
        t.SetRenderer(h.system.get(), h.system->GetMultiRender());
        t.CreateEmpty(8, 8, 1);
        return t;
    }
    D3DXMATRIX LastTransform() const {
        D3DXMATRIX m;
        sprite->GetTransform(&m);
        return m;
    }
    std::vector<D3D9DrawRecord>& Draws() { return h.D3D()->NullControl().draws; }

    rendertest::Headless3D h;
    HalixSpriteQueue* queue = nullptr;
    ID3DXSprite* sprite = nullptr;
    std::vector<std::unique_ptr<HalixTexture>> textures;
    const D3DXVECTOR3 zero{0, 0, 0};
};

TEST_F(WorldLabelFixture, LabelsDrawBackToFrontWithDepthOnAtTheirAnchorsDepth) {
    HalixTexture& nearLabel = MakeTexture();
    HalixTexture& farLabel = MakeTexture();
    HalixTexture& skipped = MakeTexture();
    // Same screen place, the nearer one queued first; an empty rectangle is skipped.
    queue->AddWorldSprite({0, 0, 8, 8}, 0xFFFFFFFF, 400, 300, &nearLabel, zero, {0, 0, 10}, 0, 1);
    queue->AddWorldSprite({4, 4, 4, 8}, 0xFFFFFFFF, 400, 300, &skipped, zero, {0, 0, 30}, 0, 1);
    queue->AddWorldSprite({0, 0, 8, 8}, 0xFFFFFFFF, 400, 300, &farLabel, zero, {0, 0, 50}, 0, 1);
    Draws().clear();
    h.system->GetDevice()->EnableZBuffer(false);  // as the display step leaves it
    h.D3D()->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    queue->FlushLayer1();

    EXPECT_EQ(sprite->GetCounters().quads, 2);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].texture0, farLabel.GetTexture()) << "the farther label first";
    EXPECT_EQ(Draws()[1].texture0, nearLabel.GetTexture());
    D3DXMATRIX ortho;
    D3DXMatrixOrthoLH(&ortho, 800.0f, 600.0f, kNear, kFar);
    for (const D3D9DrawRecord& draw : Draws()) {
        EXPECT_EQ(draw.renderStates[D3DRS_ZENABLE], 1u);
        EXPECT_EQ(draw.renderStates[D3DRS_ZWRITEENABLE], 1u);
        EXPECT_FLOAT_EQ(draw.projection._11, ortho._11);
        EXPECT_FLOAT_EQ(draw.projection._33, ortho._33);
    }
    // At the viewport centre the label lies on the view axis, at the depth that the perspective
    // projection gives its anchor's distance: zn + zf - zn * zf / d.
    const D3DXMATRIX m = LastTransform();
    EXPECT_NEAR(m._41, 0.0f, 1e-3);
    EXPECT_NEAR(m._42, 0.0f, 1e-3);
    EXPECT_NEAR(m._43, kNear + kFar - kNear * kFar / 50.0f, 1e-2);
    EXPECT_FLOAT_EQ(m._11, 1.0f);
    EXPECT_FLOAT_EQ(m._22, -1.0f) << "screen-down rectangles turn world-up";
    EXPECT_EQ(queue->GetWorldSpriteCount(), 0u);
    EXPECT_EQ(queue->GetPool(HalixQueueRecord::kWorldSprite).GetFreeCount(), 200);
}

TEST_F(WorldLabelFixture, HalfSizeTextDoublesItsRectangleAndHalvesItsScale) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(h.D3D(), 12, 0, FW_NORMAL, 1, 0, DEFAULT_CHARSET, 0, 0, 0, "Gulim", &font),
              D3D_OK);
    queue->AddWorldText(font, "AB", 0xFFFFFFFF, {0, 0, 40, 12}, 400, 300, 0, zero, {0, 0, 20}, 0, 1.0f,
                        kTextOutline | kTextHalfSize, nullptr);
    queue->FlushLayer1();
    const D3DXMATRIX m = LastTransform();
    EXPECT_FLOAT_EQ(m._11, 0.5f);
    EXPECT_FLOAT_EQ(m._22, -0.5f);
    // Outlined: four shadow copies and the text, two glyphs each.
    EXPECT_EQ(sprite->GetCounters().quads, 10);
    EXPECT_EQ(sprite->GetCounters().lastColour, 0xFFFFFFFFu);
    EXPECT_EQ(queue->GetWorldTextCount(), 0u);
    // An anchor at the eye has no depth: left out rather than placed at infinity.
    sprite->ResetCounters();
    queue->AddWorldText(font, "AB", 0xFFFFFFFF, {0, 0, 40, 12}, 400, 300, 0, zero, zero, 0, 1.0f,
                        kTextOutline, nullptr);
    queue->FlushLayer1();
    EXPECT_EQ(sprite->GetCounters().quads, 0);
    font->Release();
}

TEST_F(WorldLabelFixture, AFailedBeginDropsThePassAndReportsIt) {
    testsupport::BugReportCapture reports;
    HalixTexture& t = MakeTexture();
    queue->AddWorldSprite({0, 0, 8, 8}, 0xFFFFFFFF, 10, 10, &t, zero, {0, 0, 20}, 0, 1);
    queue->AddWorldText(nullptr, "name", 0xFFFFFFFF, {0, 0, 50, 12}, 0, 0, 0, zero, {0, 0, 20}, 0, 1, 2,
                        nullptr);
    ASSERT_EQ(sprite->Begin(0), D3D_OK);  // somebody else's batch is open: the passes cannot begin
    queue->FlushLayer1();
    sprite->End();
    EXPECT_EQ(sprite->GetCounters().quads, 0);
    EXPECT_EQ(queue->GetWorldSpriteCount(), 0u);
    EXPECT_EQ(queue->GetWorldTextCount(), 0u);
    EXPECT_EQ(reports.Count("Render World Space Sprite Begin Ret:"), 1u);
    EXPECT_EQ(reports.Count("Render World Space Text Begin Ret:"), 1u);
}

// On the GL device: the nearer of two labels covers the farther whatever the order they were queued
// in, and scenery in front of a label (here a depth buffer cleared to half depth) hides it.
TEST(WorldLabelGLTest, DepthDecidesWhatShowsOfALabel) {
    rendertest::RunWithGL3D(64, 64, [](rendertest::Headless3D& gl, std::string&) {
        Halix3DClass& system = *gl.system;
        IDirect3DDevice9* d3d = gl.D3D();
        system.GetCamera()->SetProjection(0.7f, 64.0f, 64.0f, kNear, kFar);
        system.GetCamera()->SetLookAt(0, 0, 0, 0, 0, 10);
        auto solid = [&](uint32_t colour) {
            auto t = std::make_unique<HalixTexture>();
            t->SetRenderer(&system, system.GetMultiRender());
            t->CreateEmpty(8, 8, 1);
            D3DLOCKED_RECT locked;
            t->GetTexture()->LockRect(0, &locked, nullptr, 0);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = colour;
            t->GetTexture()->UnlockRect(0);
            return t;
        };
        auto red = solid(0xFFFF0000u), green = solid(0xFF00FF00u), blue = solid(0xFF0000FFu);
        HalixSpriteQueue* queue = system.GetSpriteQueue();
        const D3DXVECTOR3 zero(0, 0, 0);
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        // Depth at half: anchors nearer than about 2 units lie in front of it, farther ones behind.
        auto frame = [&](float depth, std::initializer_list<std::pair<HalixTexture*, float>> labels) {
            d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, depth, 0);
            for (const auto& [texture, distance] : labels)
                queue->AddWorldSprite({0, 0, 8, 8}, 0xFFFFFFFF, 32, 32, texture, zero, {0, 0, distance}, 0,
                                      1);
            // As the display step leaves it: the passes turn depth testing on for themselves.
            system.GetDevice()->EnableZBuffer(false);
            d3d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
            queue->FlushLayer1();
            argb.clear();
            return d3d->ReadRenderTarget(argb, w, h);
        };
        ASSERT_TRUE(frame(0.5f, {{green.get(), 1.5f}, {red.get(), 1.8f}}));
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 35, 35, 0x00FF00u, 8)) << "the nearer label covers";
        ASSERT_TRUE(frame(0.5f, {{green.get(), 1.5f}, {red.get(), 1.8f}, {blue.get(), 1.3f}}));
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 35, 35, 0x0000FFu, 8)) << "whatever the queue order";
        ASSERT_TRUE(frame(0.5f, {{blue.get(), 50.0f}}));
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 35, 35, 0x000000u, 8)) << "scenery in front hides it";
        ASSERT_TRUE(frame(1.0f, {{blue.get(), 50.0f}}));
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 35, 35, 0x0000FFu, 8)) << "and nothing in front shows it";
    });
}

}  // namespace

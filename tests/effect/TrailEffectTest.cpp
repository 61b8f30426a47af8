// Weapon swing trails and projectile ribbons: the points they sample, the band of quads they build along
// their curves and the fade they draw it with.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/HalixResourceManager.h"
#include "effect/ProgEffectDefinition.h"
#include "effect/polygon/S_ProgramaticEffect.h"
#include "effect/polygon/SwordTrailEffect.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixTexture.h"
#include "support/BugReportCapture.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"
#include "support/RecordingQuadQueue.h"
#include "support/TempDir.h"

namespace {

// Compares component by component with a tolerance of 1e-4, so a failure names the axis that is
// off; the text in what says which point was being checked.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Alpha sits in the top byte of the packed colour: 0xFF0A141E gives 255.
uint32_t AlphaOf(uint32_t argb) {
    return argb >> 24;
}

// A program folder with the trail pictures, the 3D system that names it and the resource manager.
class TrailTest : public ::testing::Test {
protected:
    // Order matters here. The module name points the program folder at the temporary directory
    // before a picture is looked up, and the path index is flushed once both pictures are on disk.
    // The 3D system is registered by raw pointer, so the fixture keeps ownership of it.
    TrailTest() {
        win32::SetModuleFileNameForTesting(dir.Path() + "/zerav");
        HalixTexture::RegisterWithFactory();
        resources = std::make_unique<HalixResourceManager>();
        resources->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
        engine = std::make_unique<Halix3DClass>();
        Halix3DClass::SetInstance(engine.get());
        const std::string picture = fixtures::GtxFromDds(fixtures::DdsDxt1Solid(4, 4, 0xF800));
        dir.Write("bitmaps/effect/gt_w_b01b.gtx", picture);
        dir.Write("bitmaps/effect/swing.gtx", picture);
        win32::FlushPathIndex();
        owner.hasActor = true;
    }
    // The instance pointer is cleared before the engine it points to is destroyed, and the
    // resource manager goes after the engine, the reverse of their construction. Clearing the
    // module name and flushing the index keep this test's folder from leaking into the next test.
    ~TrailTest() override {
        Halix3DClass::SetInstance(nullptr);
        engine.reset();
        resources.reset();
        win32::SetModuleFileNameForTesting("");
        win32::FlushPathIndex();
    }

    // Builds the definition the trail tests share. Ratios 0 and 1 put the two sampled points
    // exactly on the two bones, and the 2 x 2 sheet makes its first cell end at 0.5 in both
    // directions. The picture's name differs in case from the file written above, and the setup
    // still has to find it.
    ProgEffectDefinition Swing(int32_t kind = 0) {
        ProgEffectDefinition d;
        d.m_Kind = kind;
        d.m_FrameColumns = d.m_FrameRows = 2;
        d.m_FrameRate = 0.1f;
        d.m_StartRatio = 0.0f;
        d.m_EndRatio = 1.0f;
        d.m_FirstBone = "grip";
        d.m_SecondBone = "tip";
        d.m_TextureName = "Swing.gtx";
        return d;
    }
    // The weapon swings round: bone tip at step n.
    void Pose(int n) {
        // The grip stays at the origin while the tip moves 0.3 radians a step on a circle of
        // radius 10 in the XZ plane; step 2 puts it at an angle of 0.6.
        owner.bones["grip"] = {0, 0, 0};
        owner.bones["tip"] = {std::cos(0.3f * n) * 10.0f, 0, std::sin(0.3f * n) * 10.0f};
    }

    // Members are destroyed in reverse order, so the folder outlives the engine and the resources
    // made over it. The owner is a reference obtained from the world by the entity's address,
    // which is why world and entity must be declared before it.
    testsupport::TempDir dir;
    std::unique_ptr<HalixResourceManager> resources;
    std::unique_ptr<Halix3DClass> engine;
    testsupport::FakeEffectTimer timer;
    testsupport::FakeEffectWorld world;
    int entity = 0;
    testsupport::FakeEffectWorld::Owner& owner = world.At(&entity);
    testsupport::RecordingQuadQueue queue;
};

TEST_F(TrailTest, ASwingTrailSpansTheBonesAndBuildsOnceThreePairsAreIn) {
    const ProgEffectDefinition swing = Swing();
    SwordTrailEffect trail;
    trail.SetOwner(&entity);
    trail.Setup(&swing, nullptr);
    ASSERT_FALSE(trail.GetTextureHandle().IsNull());
    trail.Update();
    EXPECT_TRUE(trail.GetUpperPoints().empty()) << "inactive until started";
    trail.Start();
    // The queue is not cleared between frames, so the count adds up: nothing for steps 1 and 2,
    // then eight quads a frame, 8 after step 3 and 32 after step 6.
    for (int n = 1; n <= 6; ++n) {
        Pose(n);
        trail.Update();
        trail.Render();
        EXPECT_EQ(trail.IsGeometryReady(), n >= 3) << n;
        EXPECT_EQ(queue.quads.size(), n >= 3 ? static_cast<size_t>(8 * (n - 2)) : 0u) << n;
    }
    ASSERT_EQ(trail.GetUpperPoints().size(), 5u) << "older pairs are dropped";
    // Start ratio 0 and end ratio 1: exactly the two bones; the band runs from the oldest kept pair
    // (step 2) to the newest (step 6).
    ExpectNear(trail.GetUpperPoints().front(), {0, 0, 0}, "upper at the grip");
    ExpectNear(trail.GetLowerPoints().back(), owner.bones["tip"], "lower at the tip");
    // Corner 1 is the tip side where a segment starts and corner 3 the tip side where it ends. Six
    // pairs went in and five are kept, so step 1 is gone and the band starts at angle 2 * 0.3 =
    // 0.6.
    ExpectNear(trail.GetSegment(0).m_Corners[1], {std::cos(0.6f) * 10.0f, 0, std::sin(0.6f) * 10.0f},
               "the band starts at the oldest pair");
    ExpectNear(trail.GetSegment(7).m_Corners[3], owner.bones["tip"], "and ends at the newest");
    // The last frame's eight quads fade in from the oldest end.
    const int alphas[8] = {31, 63, 95, 127, 159, 191, 223, 255};
    // Quad i has the alpha 255 * (i + 1) / 8 cut to a whole number: 31.875 gives 31 for the first
    // and 255 remains for the last. The four corners of a quad share it, so the fade goes in
    // steps.
    for (int i = 0; i < 8; ++i) {
        const ParticleQuadRequest& q = queue.quads[queue.quads.size() - 8 + static_cast<size_t>(i)];
        for (const ParticleQuadVertex& v : q.Vertices)
            EXPECT_EQ(AlphaOf(v.colour), static_cast<uint32_t>(alphas[i]));
        EXPECT_EQ(q.BlendCode, ParticleQuadRequest::kAdditive);
        // The band's coordinates land in the sheet's first cell, the only one a trail shows.
        for (const ParticleQuadVertex& v : q.Vertices) {
            EXPECT_LE(v.u, 0.5f);
            EXPECT_LE(v.v, 0.5f);
        }
    }

    trail.Stop();
    EXPECT_TRUE(trail.GetUpperPoints().empty());
    const size_t drawn = queue.quads.size();
    trail.Render();
    EXPECT_EQ(queue.quads.size(), drawn);
}

TEST_F(TrailTest, ATrailTakesOnlyWeaponDefinitionsAndNeedsItsPicture) {
    const ProgEffectDefinition swing = Swing(), other = Swing(1);
    SwordTrailEffect trail;
    trail.SetOwner(&entity);
    trail.Setup(&swing, nullptr);
    // The trail keeps the definition by address, so the definitions are declared before it and
    // outlive it.
    trail.Setup(&other, nullptr);
    EXPECT_EQ(trail.GetDefinition(), &swing) << "a definition of kind 1 changes nothing";

    testsupport::BugReportCapture reports;
    // A name passed here takes the place of the definition's own picture; null falls back to that
    // picture. The capture starts just before this call, so the one report counted belongs to it.
    trail.Setup(&swing, "None.bmp");  // a picture the resource manager cannot make
    EXPECT_TRUE(trail.GetTextureHandle().IsNull());
    EXPECT_EQ(reports.Count("Invalid Handle res : "), 1u);
    trail.Start();
    Pose(1);
    // Four updates would be enough to build a band, which takes three pairs, so the empty list is
    // down to the picture and not to too few samples.
    for (int n = 0; n < 4; ++n) trail.Update();
    EXPECT_TRUE(trail.GetUpperPoints().empty()) << "no picture, no points";

    // No owner or a missing bone: no points either.
    trail.Setup(&swing, nullptr);
    trail.Start();
    owner.hasActor = false;
    trail.Update();
    EXPECT_TRUE(trail.GetUpperPoints().empty());
}

TEST_F(TrailTest, ARibbonFollowsItsAnchorWithATenQuadBand) {
    S_ProgramaticEffect ribbon;
    ASSERT_FALSE(ribbon.GetTextureHandle().IsNull());
    HalixVector3 anchor{0, 0, 0};
    ribbon.SetAnchor(&anchor);
    const HalixVector3 path[5] = {{0, 0, 0}, {10, 0, 5}, {20, 0, 5}, {30, 0, 0}, {40, 0, -5}};
    // The ribbon holds the anchor's address, so assigning a new position moves it without another
    // SetAnchor. It needs four points: the fourth and fifth frames draw ten quads each, 20 in
    // total.
    for (int n = 0; n < 5; ++n) {
        anchor = path[n];
        ribbon.Update();
        ribbon.Draw();
        EXPECT_EQ(ribbon.IsGeometryReady(), n >= 3) << n;
    }
    ASSERT_EQ(ribbon.GetPoints().size(), 4u);
    ExpectNear(ribbon.GetPoints().front(), path[1], "the oldest point was dropped");
    ASSERT_EQ(queue.quads.size(), 20u);
    // The band is the ribbon's width across, and its last segment is opaque at both ends.
    const EffectPolygon& first = ribbon.GetSegment(0);
    // Corners 0 and 2 are the two sides of the band where the segment starts; their midpoint lies
    // on the curve.
    const D3DXVECTOR3 across = first.m_Corners[2] - first.m_Corners[0];
    EXPECT_NEAR(D3DXVec3Length(&across), 12.0f, 1e-3f);
    ExpectNear((first.m_Corners[0] + first.m_Corners[2]) * 0.5f, path[1], "centred on the curve's start");
    const ParticleQuadRequest& head = queue.quads.back();
    for (const ParticleQuadVertex& v : head.Vertices) EXPECT_EQ(AlphaOf(v.colour), 255u);
    const EffectPolygon& tail = ribbon.GetSegment(0);
    // The fade grows by tenths along the band: 255 * 1 / 10 is cut to 25 at one end of the first
    // segment, and 255 * 2 / 10 gives 51 at the other.
    EXPECT_EQ(AlphaOf(tail.m_Colours[0]), 25u);
    EXPECT_EQ(AlphaOf(tail.m_Colours[1]), 51u);

    ribbon.Reset();
    EXPECT_TRUE(ribbon.GetPoints().empty());
    ribbon.Update();
    EXPECT_TRUE(ribbon.GetPoints().empty()) << "no anchor after a reset";
}

}  // namespace

// The polygon parts in the client's effect path: made by the installed makers from an effect's
// programmatic items, their buffers shared through the shape cache, prepared and drawn by an effect
// list on the null device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effect/EffectInstance.h"
#include "effect/EffectTemplate.h"
#include "effect/EntityEffectList.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/polygon/PolyDataCache.h"
#include "effect/polygon/PolygonEffects.h"
#include "effect/polygon/SEP_Bolt.h"
#include "effect/polygon/SEP_Polygon.h"
#include "fixtures/TableWriter.h"
#include "render/HalixCamera.h"
#include "render/HalixParticleRender.h"
#include "render/RenderTestSupport.h"
#include "support/FakeEffectClock.h"
#include "support/FakeEffectWorld.h"

namespace {

// The record is 32 bytes, and the one radius goes to offsets 0 and 4, so both radii are equal. The
// lift sits apart at offset 28, so two blocks that differ in nothing else still differ in their
// last four bytes.
std::string CylinderBlock(float radius, float height, int32_t division, float lift = 0.0f) {
    return testsupport::TableRecordBuilder(32)
        .F32(0, radius)
        .F32(4, radius)
        .F32(8, height)
        .I32(12, division)
        .F32(28, lift)
        .Bytes();
}
// The facing word picks how the quad is turned: 0 towards the camera, 1 fixed in the world, 2
// upright but turned to the camera. Spin counts turns per second, so 0.25 makes a quarter turn in
// one second.
std::string QuadBlock(float width, float height, float spin = 0.0f, uint32_t facing = 1) {
    return testsupport::TableRecordBuilder(16)
        .F32(0, width)
        .F32(4, height)
        .F32(8, spin)
        .U32(12, facing)
        .Bytes();
}
// The buffer size follows from the first two fields: 4 rings of 8 divisions give 4 * 8 * 6 = 192
// vertices, and 0 rings give an ellipse without geometry. The three floats are its extents along
// the axes.
std::string EllipseBlock(int32_t rings, int32_t division, float x, float y, float z) {
    return testsupport::TableRecordBuilder(24)
        .I32(0, rings)
        .I32(4, division)
        .F32(8, x)
        .F32(12, y)
        .F32(16, z)
        .Bytes();
}
// The counts 2, 4 and 3 at offsets 40 to 48 give two branches, four main segments and three
// segments per branch. The draw test derives its segment and point totals from them, so a change
// here must be carried over there.
std::string BoltBlock() {
    return testsupport::TableRecordBuilder(52)
        .F32(12, 10.0f)
        .F32(24, 2.0f)
        .F32(32, 0.5f)
        .U32(40, 2)
        .U32(44, 4)
        .U32(48, 3)
        .Bytes();
}

// Member order matters, because members are destroyed in reverse: the effect template goes first,
// while the world, the timer and the device still exist. Instances are made from a pointer to the
// template, so tests hold them in locals, which are gone before TearDown runs.
class PolygonPartTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so no test runs without a device.
    // The camera sits at z = -100 looking along +z, so a point at height 0 has view depth z + 100,
    // which the depth checks rely on.
    void SetUp() override {
        ASSERT_TRUE(headless.created);
        headless.system->GetCamera()->SetLookAt(0.0f, 0.0f, -100.0f, 0.0f, 0.0f, 0.0f);
        StartPolygonEffects();
        cache = PolyDataCache::GetInstance();
    }
    // The maker table is global to the process, so it is replaced with an empty one; otherwise the
    // makers installed in SetUp would still be there for later tests. The polygon effects stop
    // first, while the device in the fixture is alive.
    void TearDown() override {
        StopPolygonEffects();
        GetEffectPartMakers() = EffectPartMakers();
    }
    // A programmatic item that lives 100 seconds at full size in the given colour.
    ProgramaticPartTemplate* Item(const char* kind, const std::string& block, EffectColour colour = {},
                                  int32_t blend = 0) {
        auto item = std::make_unique<ProgramaticPartTemplate>();
        item->m_TypeName = kind;
        item->SetDataBlock(std::vector<uint8_t>(block.begin(), block.end()));
        // This slot selects the blending: 0 ends up as a destination blend of ONE, 1 as
        // INVSRCALPHA.
        item->m_Values672[4] = blend;
        item->m_bAnimateColour = 1;
        item->m_bAnimateScale = 1;
        EffectPartKey* key = item->AddKey(EffectPartTemplate::kStartTrack);
        key->m_Duration = 100.0f;
        key->m_StartColour = colour;
        // The keys are prepared after the duration and colour have been filled in, so that
        // preparation sees their final values.
        item->PrepareKeys();
        // The pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // template owns the item, so the returned pointer is good for as long as the template
        // keeps it.
        ProgramaticPartTemplate* raw = item.get();
        effect.AddItem(std::move(item));
        return raw;
    }
    // An instance of the effect on an owner, stepped once so that its parts start.
    std::unique_ptr<EffectInstance> Start(void* owner) {
        // Attach comes before the first Update, because the parts start in that step and need
        // their owner by then. The clock moves first, so that the step covers 0.05 seconds; tests
        // that count running time must include it.
        std::unique_ptr<EffectInstance> instance = CreateEffectInstance(&effect);
        instance->Attach(owner, 0, 0, 0, 0, 0, 0);
        timer.Advance(0.05);
        instance->Update();
        return instance;
    }
    // A wrong index or a part of another class throws, from at() or from the reference cast, and
    // fails the test instead of reading a wrong object. The index follows the order of the Item
    // calls, and the reference dies with the instance's part.
    static SEP_Polygon& Part(const EffectInstance& instance, size_t i) {
        return dynamic_cast<SEP_Polygon&>(*instance.GetProgramaticParts().at(i));
    }
    // The three counts are cylinders, quads and ellipses, in that order.
    std::array<int, 3> Sizes() const {
        std::array<int, 3> s{};
        cache->GetMapSizes(&s[0], &s[1], &s[2]);
        return s;
    }
    // This is the device's live log and not a copy, so a test can clear it to drop earlier draws.
    std::vector<D3D9DrawRecord>& Draws() { return headless.D3D()->NullControl().draws; }

    rendertest::Headless3D headless;
    testsupport::FakeEffectTimer timer;
    testsupport::FakeEffectWorld world;
    EffectTemplate effect;
    PolyDataCache* cache = nullptr;
    // Their values are never used: the addresses tell the owners apart and look up their positions
    // in the fake world.
    int owner = 0, farOwner = 0;
};

TEST_F(PolygonPartTest, PartsWithEqualRecordsShareOneEntryOfTheCache) {
    // The first two records are equal, the third differs in height and the fourth in lift, which
    // makes three cylinder entries out of four parts.
    Item("SEP_Cylinder", CylinderBlock(2, 5, 8));
    Item("SEP_Cylinder", CylinderBlock(2, 5, 8));
    Item("SEP_Cylinder", CylinderBlock(2, 6, 8));
    Item("SEP_Cylinder", CylinderBlock(2, 5, 8, 0.5f));
    // Spin and facing are kept with a quad's key but never compared.
    Item("SEP_Quad", QuadBlock(2, 3, 1.0f, 0));
    Item("SEP_Quad", QuadBlock(2, 3, 5.0f, 1));
    std::unique_ptr<EffectInstance> instance = Start(&owner);
    ASSERT_EQ(instance->GetProgramaticParts().size(), 6u);
    EXPECT_EQ(Sizes(), (std::array<int, 3>{3, 1, 0}));

    const PolyData* shared = Part(*instance, 0).GetGeometryRecord();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Part(*instance, 1).GetGeometryRecord(), shared);
    EXPECT_EQ(shared->refCount, 2);
    EXPECT_NE(Part(*instance, 2).GetGeometryRecord(), shared);
    EXPECT_NE(Part(*instance, 3).GetGeometryRecord(), shared);
    EXPECT_EQ(Part(*instance, 4).GetGeometryRecord(), Part(*instance, 5).GetGeometryRecord());
    // Eight divisions of two triangles make 16 triangles, and with three vertices for each
    // triangle that is 48.
    EXPECT_EQ(Part(*instance, 1).GetVertexCount(), 48u);
    EXPECT_EQ(Part(*instance, 1).GetTriangleCount(), 16u);
    EXPECT_EQ(Part(*instance, 0).GetShapeKind(), 1u);
    EXPECT_EQ(Part(*instance, 4).GetShapeKind(), 2u);

    // A second instance takes references to the same buffers; held entries outlive any sweep.
    std::unique_ptr<EffectInstance> second = Start(&owner);
    EXPECT_EQ(Part(*second, 0).GetGeometryRecord(), shared);
    // Two parts in each of two instances hold the entry, so destroying the first instance below
    // brings the count back to 2.
    EXPECT_EQ(shared->refCount, 4);
    EXPECT_EQ(Sizes(), (std::array<int, 3>{3, 1, 0}));
    instance.reset();
    EXPECT_EQ(shared->refCount, 2);
    // Eleven seconds is past the 10 second limit, so the entries survive the sweep because the
    // second instance holds them and not because they are recent.
    timer.Advance(11.0);
    SweepPolyDataCache();
    EXPECT_EQ(Sizes(), (std::array<int, 3>{3, 1, 0}));

    // Unheld, they stay 10 seconds after their last acquisition.
    Start(&owner).reset();
    second.reset();
    timer.Advance(9.0);
    SweepPolyDataCache();
    EXPECT_EQ(Sizes(), (std::array<int, 3>{3, 1, 0}));
    // This makes 10.5 seconds since the renewal, just past the limit. From the sweep on, the
    // pointer in shared no longer refers to an entry and must not be read.
    timer.Advance(1.5);
    SweepPolyDataCache();
    EXPECT_EQ(Sizes(), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(cache->GetEntryCount(), 0u);
}

TEST_F(PolygonPartTest, AnEffectListDrawsItsShapesFarthestFirstAndPutsTheStatesBack) {
    world.At(&owner).position = {0, 0, 0};
    world.At(&farOwner).position = {0, 0, 50};
    Item("SEP_Cylinder", CylinderBlock(2, 5, 8), {300, -5, 128, 255});
    Item("SEP_Quad", QuadBlock(2, 4), {10, 20, 30, 40}, 1);
    Item("SEP_Ellipse", EllipseBlock(0, 8, 1, 1, 1));  // no ring: nothing to draw
    Item("SEP_Bolt", BoltBlock());                     // no buffers: its segments go to the particles
    EntityEffectList list;
    // The near instance is inserted first, so drawing in insertion order would fail the depth
    // checks below.
    list.InsertEffect(Start(&owner));
    list.InsertEffect(Start(&farOwner));
    timer.Advance(0.05);
    list.Update();  // the bolt's first path
    IDirect3DDevice9* d3d = headless.D3D();
    // Both states get values that the shapes must change in order to draw, so finding these values
    // again afterwards proves that they were put back and not merely left alone.
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d3d->SetRenderState(D3DRS_TEXTUREFACTOR, 0x12345678u);
    // Draws logged before this point are dropped, so the count below covers Render alone: a
    // cylinder and a quad for each of two instances, four in all.
    Draws().clear();
    list.Render();

    ASSERT_EQ(Draws().size(), 4u);
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(Draws()[i].world._43, 50.0f) << "the farther instance first";
    for (int i = 2; i < 4; ++i) EXPECT_FLOAT_EQ(Draws()[i].world._43, 0.0f);
    for (const D3D9DrawRecord& d : Draws()) {
        EXPECT_TRUE(d.indexed);
        EXPECT_EQ(d.fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
        // Twelve bytes of position, four of colour and eight of texture coordinates make up the
        // 24.
        EXPECT_EQ(d.stride, 24u);
        EXPECT_TRUE(d.program.empty());
        EXPECT_EQ(d.renderStates[D3DRS_ALPHABLENDENABLE], 1u);
        EXPECT_EQ(d.renderStates[D3DRS_ZWRITEENABLE], 0u);
        EXPECT_EQ(d.renderStates[D3DRS_CULLMODE], static_cast<DWORD>(D3DCULL_NONE));
        EXPECT_EQ(d.renderStates[D3DRS_SRCBLEND], static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(d.stage0[D3DTSS_COLORARG2], static_cast<DWORD>(D3DTA_TFACTOR));
        EXPECT_EQ(d.stage0[D3DTSS_TEXTURETRANSFORMFLAGS], static_cast<DWORD>(D3DTTFF_DISABLE));
    }
    // Within an instance the cylinder (its far side 2 behind the centre) and the quad (corners 2
    // behind) tie, and keep their order.
    const D3D9DrawRecord& cylinder = Draws()[2];
    const D3D9DrawRecord& quad = Draws()[3];
    EXPECT_EQ(cylinder.primitiveCount, 16u);
    // The factor is packed as ARGB: 300 becomes FF, -5 becomes 00, 128 is 80, and the alpha of 255
    // leads as FF.
    EXPECT_EQ(cylinder.renderStates[D3DRS_TEXTUREFACTOR], 0xFFFF0080u) << "channels clamped to 0..255";
    EXPECT_EQ(cylinder.renderStates[D3DRS_DESTBLEND], static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(quad.primitiveCount, 2u);
    // Alpha 40 is 28 in hexadecimal, followed by 10, 20 and 30 as 0A, 14 and 1E.
    EXPECT_EQ(quad.renderStates[D3DRS_TEXTUREFACTOR], 0x280A141Eu);
    EXPECT_EQ(quad.renderStates[D3DRS_DESTBLEND], static_cast<DWORD>(D3DBLEND_INVSRCALPHA));

    // Rendering sorts without reordering the list, so the front is still the instance that was
    // inserted first, the near one.
    const EffectInstance& near = *list.GetEffects().front();
    // The centre is 100 from the camera and the radius is 2, so the depths run from 98 to 102.
    EXPECT_FLOAT_EQ(Part(near, 0).SortDepth, 102.0f);
    EXPECT_FLOAT_EQ(Part(near, 0).NearDepth, 98.0f);
    EXPECT_FLOAT_EQ(Part(near, 1).SortDepth, 102.0f);
    // The quad has the same far depth, half its height of 4 behind the centre, but its near depth
    // stays at 0.
    EXPECT_FLOAT_EQ(Part(near, 1).NearDepth, 0.0f);
    // Four main segments and two branches of three, for each instance.
    HalixParticleRender* particles = headless.system->GetParticles();
    // A run of n segments has n + 1 points: 5 for the main path and 4 for each of two branches
    // make 13. The segments are 4 + 2 * 3 = 10 for each bolt, so 20 are queued for two.
    EXPECT_EQ(dynamic_cast<const SEP_Bolt&>(Part(near, 3)).GetPathPoints().size(), 13u);
    EXPECT_EQ(particles->QueuedCount(), 20u);
    particles->Flush();

    // The states are read after the flush, so the check also covers the drawing of the queued bolt
    // segments. Depth writing, culling and the world matrix were not set by the test and must be
    // back at Direct3D's defaults.
    const D3D9FixedState& after = d3d->FixedState();
    EXPECT_EQ(after.renderStates[D3DRS_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(after.renderStates[D3DRS_TEXTUREFACTOR], 0x12345678u);
    EXPECT_EQ(after.renderStates[D3DRS_ZWRITEENABLE], 1u);
    EXPECT_EQ(after.renderStates[D3DRS_CULLMODE], static_cast<DWORD>(D3DCULL_CCW));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(D3DXMATRIX(after.world), identity);
}

TEST_F(PolygonPartTest, APartWhoseBuffersTheDeviceRefusesIsDropped) {
    Item("SEP_Ellipse", EllipseBlock(4, 8, 1, 2, 3));
    D3D9NullControl& control = headless.D3D()->NullControl();
    control.failCreateBuffers = true;
    {
        std::unique_ptr<EffectInstance> instance = Start(&owner);
        ASSERT_EQ(instance->GetProgramaticParts().size(), 1u);
        EXPECT_TRUE(Part(*instance, 0).HasBufferFailed());
        EXPECT_EQ(Sizes(), (std::array<int, 3>{0, 0, 0})) << "nothing registered";
        // The failed part is still listed after the step that started it, with its flag set; the
        // next Update removes it.
        timer.Advance(0.05);
        instance->Update();
        EXPECT_TRUE(instance->GetProgramaticParts().empty());
    }
    control.failCreateBuffers = false;
    std::unique_ptr<EffectInstance> instance = Start(&owner);
    // The failure belongs to the part and leaves no trace in the template or the cache, so the
    // same item now gets its buffers.
    EXPECT_FALSE(Part(*instance, 0).HasBufferFailed());
    EXPECT_EQ(Part(*instance, 0).GetVertexCount(), 192u);
    EXPECT_EQ(Sizes(), (std::array<int, 3>{0, 0, 1}));
}

TEST_F(PolygonPartTest, QuadsFaceTheCameraUprightOrStayFixedAndSpin) {
    // The camera stands off every axis and above the quads, so that facing it fully and merely
    // turning towards it while upright give different normals.
    headless.system->GetCamera()->SetLookAt(100.0f, 100.0f, -100.0f, 0.0f, 0.0f, 0.0f);
    Item("SEP_Quad", QuadBlock(2, 2, 0.0f, 0));
    Item("SEP_Quad", QuadBlock(2, 2, 0.0f, 2));
    Item("SEP_Quad", QuadBlock(2, 2, 0.25f, 1));
    std::unique_ptr<EffectInstance> instance = Start(&owner);
    // One second of running time: a quarter turn for the spinning quad.
    for (int i = 0; i < 19; ++i) {
        timer.Advance(0.05);
        instance->Update();
    }
    // The world matrices depend on the camera and are read below, so they have to be prepared
    // first.
    instance->PrepareRender();
    const D3DXMATRIX& view = headless.system->GetCamera()->GetView();
    const D3DXVECTOR3 up{0, 1, 0}, side{1, 0, 0};
    // A quad lies flat in its own space, so its normal is the local y axis. The optional second
    // matrix takes the result on into view space, where z is the camera's viewing direction.
    auto normalOf = [&](size_t i, const D3DXMATRIX* then) {
        D3DXVECTOR3 n;
        D3DXVec3TransformNormal(&n, &up, &Part(*instance, i).GetWorldMatrix());
        if (then) D3DXVec3TransformNormal(&n, &n, then);
        return n;
    };
    const D3DXVECTOR3 facing = normalOf(0, &view);
    // The sign is left open, since the quads are drawn without culling and either side may face
    // the camera.
    EXPECT_NEAR(std::fabs(facing.z), 1.0f, 1e-4f) << "faces the camera";
    const D3DXVECTOR3 upright = normalOf(1, nullptr);
    EXPECT_NEAR(upright.y, 0.0f, 1e-4f) << "stands upright";
    // The direction (100, 100, -100) to the camera loses its height and becomes (100, 0, -100),
    // which has a length of about 141.42.
    const D3DXVECTOR3 towardsCamera{0.70710678f, 0.0f, -0.70710678f};
    EXPECT_NEAR(std::fabs(D3DXVec3Dot(&upright, &towardsCamera)), 1.0f, 1e-4f) << "turned to the camera";
    const D3DXVECTOR3 fixed = normalOf(2, nullptr);
    EXPECT_NEAR(fixed.y, -1.0f, 1e-4f) << "half a turn about z";
    D3DXVECTOR3 turned;
    // The spin turns about the normal and so cannot show in it. The local x axis shows it: a
    // quarter turn takes it from the x axis onto the z axis.
    D3DXVec3TransformNormal(&turned, &side, &Part(*instance, 2).GetWorldMatrix());
    EXPECT_NEAR(std::fabs(turned.z), 1.0f, 1e-3f) << "a quarter turn of spin";
}

TEST(PolygonFrameCellTest, TheCellFollowsTheAnimationsRunningTime) {
    TextureFrameAnimation animation;
    D3DXMATRIX cell;
    EXPECT_FALSE(ComputeFrameCellMatrix(animation, &cell)) << "a single cell";
    animation.Init(2, 2, 0.5f, 0, 3);
    // Update moves the animation by at most one frame, but the matrix works from the total time:
    // 1.6 / 0.5 gives frame 3 after a single call.
    animation.Update(1.6f);  // frame 3: second column, second row
    ASSERT_TRUE(ComputeFrameCellMatrix(animation, &cell));
    EXPECT_FLOAT_EQ(cell._11, 0.5f);
    EXPECT_FLOAT_EQ(cell._22, 0.5f);
    // For two-dimensional texture coordinates the third row of the matrix holds the offset, here
    // column 1 and row 1 of cells half the texture wide and high.
    EXPECT_FLOAT_EQ(cell._31, 0.5f);
    EXPECT_FLOAT_EQ(cell._32, 0.5f);
    // The total is now 2.1 seconds, and 2.1 / 0.5 gives frame 4, which is 0 modulo four cells.
    animation.Update(0.5f);  // frame 4 wraps to the first cell
    ASSERT_TRUE(ComputeFrameCellMatrix(animation, &cell));
    EXPECT_FLOAT_EQ(cell._31, 0.0f);
    EXPECT_FLOAT_EQ(cell._32, 0.0f);
    // The grid has three cells, so the refusal comes from the interval of 0 and not from there
    // being a single cell.
    animation.Init(3, 1, 0.0f, 0, 2);
    EXPECT_FALSE(ComputeFrameCellMatrix(animation, &cell)) << "no interval";
}

}  // namespace

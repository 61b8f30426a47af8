/*
 * Checks the scene's renderers by what the null device records: the program, primitive count and
 * states of a draw, and the raw bytes left in the vertex buffers. Particles are queued by
 * AddRecord or AddQuad and reach the device in Flush, which orders them from far to near and
 * splits them into batches. The fixture gives each test its own 3D system. The current bug
 * reporter, the particle record pool and the performance time are reached through static or free
 * functions instead, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/PerformanceTime.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixLightManager.h"
#include "render/HalixMultiRender.h"
#include "render/HalixParticleRender.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixSkyLayer.h"
#include "render/HalixTargetTexturePool.h"
#include "render/HalixTextureSequenceManager.h"
#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace {

using rendertest::Headless3D;

class SceneRenderersTest : public ::testing::Test {
protected:
    // The eye sits at z -100 looking along +z, so a point on the axis has a view depth of z + 100.
    // A fatal failure here keeps the test body from running without a device.
    void SetUp() override {
        ASSERT_TRUE(headless.created);
        headless.system->GetCamera()->SetLookAt(0.0f, 0.0f, -100.0f, 0.0f, 0.0f, 0.0f);
    }
    IDirect3DDevice9* D3D() { return headless.D3D(); }
    // Returns the device's own list, not a copy. Clear it just before the call under test, or
    // draws made during setup are counted too.
    std::vector<D3D9DrawRecord>& Draws() { return D3D()->NullControl().draws; }
    Headless3D headless;
};

// Fills only the position, the first 12 of each vertex's 32 bytes. Storing the depth in z as well
// lets a test read the vertex buffer and tell which particle was written there.
ParticleDrawRecord Particle(float z, int kind = 1, int mode = 1) {
    ParticleDrawRecord r;
    r.worldPosition = D3DXVECTOR3(0.0f, 0.0f, z);
    r.kind = kind;
    r.renderMode = mode;
    for (int v = 0; v < 4; ++v) {
        float position[3] = {static_cast<float>(v), z, z};
        std::memcpy(r.vertices + v * 32, position, 12);
    }
    return r;
}

TEST_F(SceneRenderersTest, ParticlesDrawBackToFrontInBatchesBelowTheLimit) {
    HalixParticleRender* particles = headless.system->GetParticles();
    // Depths run from 0 to 49 ten times over, so the queue order differs from the draw order and
    // equal depths occur.
    for (int i = 0; i < 500; ++i) particles->AddRecord(Particle(static_cast<float>(i % 50)));
    Draws().clear();
    particles->Flush();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].primitiveCount, 666u);  // 333 quads: 1998 indices, 1332 vertices
    // The 167 quads left over make 334 triangles; with 666 in the first batch that is 1000, so no
    // particle is lost at the split.
    EXPECT_EQ(Draws()[1].primitiveCount, 334u);
    EXPECT_EQ(Draws()[0].program, "particle:DSrcInvSrcBillboard");
    EXPECT_EQ(particles->QueuedCount(), 0u);
    // The farthest first: the first quad written holds the largest depth (z 49).
    HalixPrimitiveBatch* batch = headless.system->GetRenderResources()->GetPairB();
    const uint8_t* bytes = batch->GetVertexBuffer()->GetBuffer()->Bytes();
    float z = 0.0f;
    // The offset of 8 skips x and y of the batch's first vertex.
    std::memcpy(&z, bytes + static_cast<size_t>(Draws()[0].startVertex) * 32 + 8, 4);
    EXPECT_FLOAT_EQ(z, 49.0f);
}

TEST_F(SceneRenderersTest, ParticleBatchesBreakOnKindAndSelectTheirTechnique) {
    HalixParticleRender* particles = headless.system->GetParticles();
    // Both records share a blend mode, so only the change of kind can split the batch. The one at
    // z 10 is farther and draws first.
    particles->AddRecord(Particle(10.0f, 1, 2));
    particles->AddRecord(Particle(5.0f, 4, 2));
    Draws().clear();
    particles->Flush();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].program, "particle:DSrcDestBillboard");
    EXPECT_EQ(Draws()[0].primitiveCount, 2u);
    EXPECT_EQ(Draws()[1].program, "particle:DSrcDestTriangle");
    EXPECT_EQ(Draws()[1].primitiveCount, 1u);
    EXPECT_EQ(HalixParticleRender::KindName(3), "Free");
    // An unknown kind gives an empty name rather than an error.
    EXPECT_EQ(HalixParticleRender::KindName(9), "");
}

TEST_F(SceneRenderersTest, QueuedQuadsAreExpandedTowardsTheCameraAndDrawnByBlendAndKind) {
    HalixParticleRender* particles = headless.system->GetParticles();
    ParticleQuadRequest request;
    // Corner offsets from the shared position, in the order top left, top right, bottom right,
    // bottom left.
    const float offsets[4][2] = {{-2, 1}, {2, 1}, {2, -1}, {-2, -1}};
    for (int i = 0; i < 4; ++i) {
        // All four vertices start at the same point, so the quad has no extent until Flush applies
        // the offsets along the camera's right and up axes.
        request.Vertices[i].position = D3DXVECTOR3(0.0f, 0.0f, 10.0f);
        request.Vertices[i].offsetX = offsets[i][0];
        request.Vertices[i].offsetY = offsets[i][1];
        request.Vertices[i].colour = 0x80FF0000u;
    }
    request.Centre = D3DXVECTOR3(0.0f, 0.0f, 10.0f);
    request.BlendCode = ParticleQuadRequest::kAlpha;
    particles->AddQuad(request);
    EXPECT_NEAR(request.ViewPosition.z, 110.0f, 1e-3f) << "the queue writes the view position back";
    request.QuadType = ParticleQuadRequest::kWorld;
    request.BlendCode = ParticleQuadRequest::kAdditive;
    // The centre's depth is now 100 against 110 for the first quad, so far-to-near order puts this
    // one second.
    request.Centre.z = 0.0f;
    particles->AddQuad(request);
    Draws().clear();
    particles->Flush();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].program, "particle:DSrcInvSrcBillboard");
    EXPECT_EQ(Draws()[1].program, "particle:DSrcDestFree");
    // Looking along +z from z -100: right is +x and up +y, so the billboard's corners spread in x and y.
    HalixPrimitiveBatch* batch = headless.system->GetRenderResources()->GetPairB();
    const uint8_t* bytes =
        batch->GetVertexBuffer()->GetBuffer()->Bytes() + static_cast<size_t>(Draws()[0].startVertex) * 32;
    for (int i = 0; i < 4; ++i) {
        float position[3];
        std::memcpy(position, bytes + i * 32, 12);
        EXPECT_NEAR(position[0], offsets[i][0], 1e-4f);
        EXPECT_NEAR(position[1], offsets[i][1], 1e-4f);
        EXPECT_NEAR(position[2], 10.0f, 1e-4f);
    }
}

TEST_F(SceneRenderersTest, ParticlesOfALostDeviceGoBackToThePool) {
    HalixParticleRender* particles = headless.system->GetParticles();
    // Counted before the record is queued. Flush must hand the record back even when it cannot
    // draw, or a device that stays lost would drain the pool frame by frame.
    const int free = ParticleRecordPool::Instance().FreeCount();
    particles->AddRecord(Particle(1.0f));
    headless.system->GetDevice()->SetLost(true);
    Draws().clear();
    particles->Flush();
    headless.system->GetDevice()->SetLost(false);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(ParticleRecordPool::Instance().FreeCount(), free);
}

TEST_F(SceneRenderersTest, MissingParticleTextureIsReportedAtEveryChangeToIt) {
    CBugReport reporter;
    CBugReport* previous = CBugReport::SetCurrent(&reporter);
    HalixParticleRender* particles = headless.system->GetParticles();
    ParticleDrawRecord r = Particle(1.0f);
    r.texture = ResHandle{0x00320000u | 160u, 777u};
    const int before = reporter.GetReportCount();
    for (int frame = 0; frame < 2; ++frame) {
        particles->AddRecord(r);
        particles->AddRecord(r);
        Draws().clear();
        particles->Flush();
        // The current texture falls back to none, so the second record changes it again.
        ASSERT_EQ(Draws().size(), 2u);
    }
    // Two records in each of two frames make four reports: a texture already reported is reported
    // again.
    EXPECT_EQ(reporter.GetReportCount(), before + 4);
    // Not another particle's texture: the neutral one stands in.
    bool neutral = false;
    // The flag stays false when the draw has no Tex0 sampler, so a missing binding fails just as a
    // wrong texture does.
    for (const auto& [name, texture] : Draws()[0].samplers)
        if (name == "Tex0") neutral = texture == headless.system->GetRenderResources()->GetNeutralTexture();
    EXPECT_TRUE(neutral);
    CBugReport::SetCurrent(previous);
}

TEST_F(SceneRenderersTest, RenderModesSetTheirPresets) {
    HalixMultiRender* multi = headless.system->GetMultiRender();
    DWORD value = 0;
    // Plants a known value to show that mode 4 is stored as the current mode yet leaves the source
    // blend alone.
    D3D()->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    multi->SetRenderMode(4);
    EXPECT_EQ(multi->GetRenderMode(), 4);
    D3D()->GetRenderState(D3DRS_SRCBLEND, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_ZERO));
    multi->SetRenderMode(35);
    D3D()->GetRenderState(D3DRS_DESTBLEND, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_ONE));
    D3D()->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
    // Mode 0 must undo what mode 35 set up, switching off both the first texture stage and alpha
    // blending.
    multi->SetRenderMode(0);
    D3D()->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
    D3D()->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u);
}

TEST_F(SceneRenderersTest, StageTexturesBindByHandle) {
    CBugReport reporter;
    CBugReport* previous = CBugReport::SetCurrent(&reporter);
    HalixMultiRender* multi = headless.system->GetMultiRender();
    IDirect3DTexture9* neutral = headless.system->GetRenderResources()->GetNeutralTexture();
    // Something has to be bound first, or the null found afterwards would not prove that the null
    // handle clears the stage.
    D3D()->SetTexture(0, neutral);
    multi->SetStageTexture(0, ResHandle::Null());
    IDirect3DBaseTexture9* bound = nullptr;
    D3D()->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    // The null handle has just emptied the stage, so the texture is bound again. After a handle
    // that does not resolve, the stage must hold the neutral texture and one report must be added.
    D3D()->SetTexture(0, neutral);
    const int before = reporter.GetReportCount();
    multi->SetStageTexture(0, ResHandle{0x00320000u | 50u, 4242u});
    EXPECT_EQ(reporter.GetReportCount(), before + 1);
    D3D()->GetTexture(0, &bound);
    EXPECT_EQ(bound, neutral);
    // GetTexture adds a reference that the caller must release; the earlier call returned null and
    // left nothing to release.
    if (bound) bound->Release();
    // The reporter is a local, so the previous one must be current again before it goes out of
    // scope.
    CBugReport::SetCurrent(previous);
}

TEST_F(SceneRenderersTest, DebugGeometryDrawsLinesAndTriangles) {
    HalixMultiRender* multi = headless.system->GetMultiRender();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    Draws().clear();
    multi->DrawBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1), 255, 255, 0, 0, identity);
    // One draw for each of the box's 12 edges.
    ASSERT_EQ(Draws().size(), 12u);
    for (const D3D9DrawRecord& d : Draws()) {
        EXPECT_EQ(d.type, D3DPT_LINELIST);
        EXPECT_EQ(d.primitiveCount, 1u);
        EXPECT_EQ(d.fvf, 0x152u);
        // The colour arguments run alpha, red, green, blue: 255, 255, 0, 0 packs to 0xFFFF0000.
        EXPECT_EQ(d.renderStates[D3DRS_TEXTUREFACTOR], 0xFFFF0000u);
    }
    // Every edge of the unit cube has length 1 along one axis.
    const uint8_t* bytes =
        headless.system->GetRenderResources()->GetPairA()->GetVertexBuffer()->GetBuffer()->Bytes();
    for (const D3D9DrawRecord& d : Draws()) {
        float a[3], b[3];
        // Line vertices are 36 bytes apart with the position first, unlike the 32-byte particle
        // vertices.
        std::memcpy(a, bytes + static_cast<size_t>(d.startVertex) * 36, 12);
        std::memcpy(b, bytes + static_cast<size_t>(d.startVertex + 1) * 36, 12);
        // A face diagonal would sum to 2 and a body diagonal to 3, so joining the wrong corners
        // fails.
        EXPECT_FLOAT_EQ(std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]), 1.0f);
    }
    Draws().clear();
    multi->DrawTriangle(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0), 255, 0, 255, 0,
                        true);
    // The last argument chooses the outline, drawn as three separate lines; without it the
    // triangle is filled in a single draw.
    EXPECT_EQ(Draws().size(), 3u);
    Draws().clear();
    multi->DrawTriangle(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0), 255, 0, 255, 0,
                        false);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(multi->GetRenderMode(), 0);
}

TEST_F(SceneRenderersTest, TargetPoolLendsItsTexturesInTurn) {
    HalixTargetTexturePool* pool = headless.system->GetRenderResources()->GetTargetPool();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->GetFreeCount(), 28);
    std::vector<IDirect3DTexture9*> taken;
    for (int i = 0; i < 28; ++i) taken.push_back(pool->Take());
    // An exhausted pool returns null and does not grow past its 28 textures.
    EXPECT_EQ(pool->Take(), nullptr);
    D3DSURFACE_DESC desc;
    taken[0]->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Usage & D3DUSAGE_RENDERTARGET, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    pool->Give(taken[5]);
    // The pool was empty, so the texture just given back is the only one it can lend.
    EXPECT_EQ(pool->Take(), taken[5]);
    for (IDirect3DTexture9* t : taken) pool->Give(t);

    headless.system->GetDevice()->SetRenderToTextureAllowed(false);
    HalixTargetTexturePool none(headless.system->GetDevice(), D3D(), 28, 128, 128);
    // With render to texture disallowed, a pool asked for 28 textures has none to lend.
    EXPECT_EQ(none.Take(), nullptr);
    headless.system->GetDevice()->SetRenderToTextureAllowed(true);
}

TEST_F(SceneRenderersTest, CloudDomeFogRangeShadeAndLayer) {
    HalixCloudDome* dome = headless.system->GetRenderResources()->GetCloudDome();
    HalixCamera* camera = headless.system->GetCamera();
    // A farther far plane raises the fog start while the end stays at 30000. A weather shift of
    // 100 takes 20000 off both, from 23000 to 3000 and from 30000 to 10000.
    struct Case {
        float far, shift, start, end;
    } cases[] = {{8000, 0, 23000, 30000},
                 {35000, 0, 25000, 30000},
                 {55000, 0, 27000, 30000},
                 {8000, 100, 3000, 10000}};
    // The weather reaches the dome as the sky layer.
    HalixSkyLayer* sky = dome;
    for (const Case& c : cases) {
        camera->SetFarPlane(c.far);
        sky->SetWeatherFog(c.shift);
        dome->Render();
        EXPECT_FLOAT_EQ(dome->GetFogStart(), c.start) << c.far;
        EXPECT_FLOAT_EQ(dome->GetFogEnd(), c.end) << c.far;
    }
    // The camera comes back where it was.
    EXPECT_FLOAT_EQ(camera->GetEyePosition()->z, -100.0f);
    sky->SetTransition(true, 99.0f);
    EXPECT_FLOAT_EQ(dome->GetLayerAmount(), 0.99f);
    // Progress is a percentage, and 100 means the transition is over: the amount drops to 0
    // instead of reaching 1.
    sky->SetTransition(true, 100.0f);
    EXPECT_EQ(dome->GetLayerAmount(), 0.0f);
    // With false the amount still follows the percentage, but the layer does not count as enabled.
    sky->SetTransition(false, 40.0f);
    EXPECT_FLOAT_EQ(dome->GetLayerAmount(), 0.4f);
    EXPECT_FALSE(dome->IsLayerEnabled());
    EXPECT_FALSE(sky->IsClear());
    HalixLightManager lights(headless.system.get());
    headless.system->SetLightManager(&lights);
    lights.SetSunAngle(1.4f);  // low but above -0.1: not night
    dome->Render();
    EXPECT_FLOAT_EQ(dome->GetShade(), 0.6f);
    lights.SetSunAngle(0.2f);
    dome->Render();
    EXPECT_FLOAT_EQ(dome->GetShade(), 0.0f);
    // The light manager is a local and the system outlives it, so it is detached before it is
    // destroyed.
    headless.system->SetLightManager(nullptr);
}

// Writes a 32-bit frame count, then each name as a 32-bit length and its bytes without a
// terminator. The count is passed separately so that a test can make it disagree with the names.
std::string SequenceFile(const std::vector<std::string>& frames, int32_t count) {
    ByteWriter w;
    w.U32(static_cast<uint32_t>(count));
    for (const std::string& f : frames) w.U32(static_cast<uint32_t>(f.size())).Bytes(f.data(), f.size());
    return w.Str();
}

TEST_F(SceneRenderersTest, TextureSequencesPlayOnceASecond) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::string folder = "seqtest" + std::to_string(::getpid());
    const std::string base = std::string(headless.system->GetModulePath()) + "/bitmaps/" + folder;
    testsupport::TempDir scratch;
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(base);
        FILE* f = std::fopen((base + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    write("fire.seq", SequenceFile({"a.gtx", "b.gtx", "c.gtx", "d.gtx"}, 4));
    // Claims 0x7FFFFFFF frames but holds one name; the load must end with zero frames instead of
    // believing the count.
    write("huge.seq", SequenceFile({"a.gtx"}, 0x7FFFFFFF));
    write("empty.seq", SequenceFile({}, 0));
    HalixTextureSequenceManager* sequences = headless.system->GetTextureSequences();
    sequences->Load("fire.seq", folder);
    sequences->Load("huge.seq", folder);
    sequences->Load("empty.seq", folder);
    sequences->Load("fire.seq", "elsewhere");  // kept as first loaded
    HalixTextureSequence* fire = sequences->Find("fire.seq");
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->GetFrameCount(), 4);
    EXPECT_EQ(sequences->Find("huge.seq")->GetFrameCount(), 0);

    testsupport::ManualClock clock;
    ResetPerformanceTime();
    clock.Advance(10.0);
    (void)GetPerformanceTime();
    HalixTextureSequencePlayer player(fire, 7);
    ResHandle frame;
    const auto& frames = fire->GetFrames();
    EXPECT_EQ(player.GetCurrentFrame(frame), frames[0]);
    // Each pair is the seconds to advance and the frame expected. Four frames share one second, so
    // a frame lasts 0.25: the totals 0.1, 0.3 and 0.9 fall in frames 0, 1 and 3, and 1.0 wraps to
    // frame 0.
    const double steps[][2] = {{0.1, 0}, {0.2, 1}, {0.6, 3}, {0.1, 0}};
    for (const auto& step : steps) {
        clock.Advance(step[0]);
        EXPECT_EQ(player.GetCurrentFrame(frame), frames[static_cast<size_t>(step[1])]);
    }
    // With no frames to choose from, the player must return a null handle rather than index the
    // empty list.
    HalixTextureSequencePlayer none(sequences->Find("empty.seq"), 0);
    EXPECT_TRUE(none.GetCurrentFrame(frame).IsNull());
    ResetPerformanceTime();
    std::filesystem::remove_all(base);
}

}  // namespace

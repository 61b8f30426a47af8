// One terrain frame on the offscreen GL device: nine pages around the viewer (three texture layers
// each, from old-style alpha maps), the per-page block streaming update and the layer draw of every
// page. Prints the frame CPU time against the 30 ms budget. The floor beside it, in the same run: as many
// triangles of the same ground, from the same camera, drawn through raw GL by one program (a layer texture
// times an alpha texture, lit and fogged), a patch of 16 x 16 cells per draw with its textures and values
// set; the very patches the frame's culling and occlusion kept, nearest the viewer first, again blended
// when the frame drew more triangles than there are patches.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "BenchLimit.h"
#include "GLFloor.h"
#include "core/CVariableManagerClass.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/TextureWriter.h"
#include "render/HalixCamera.h"
#include "render/RenderTestSupport.h"
#include "support/TempDir.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"

namespace {

// Seconds, like m_Cpu and m_Floor, so each printed share is a plain division: 6 ms is 0.006 /
// 0.030 = 0.2 of the budget.
constexpr double kFrameBudget = 0.030;
// The process exit code depends on this ratio alone; the share of the frame budget is printed but
// not tested.
constexpr double kFloorRatioLimit = 1.5;
// World units per height cell. The literals 5120 (512 cells, one page), 160 (16 cells, one patch)
// and 80 (half a patch) elsewhere are worked out from this 10 and must change with it.
constexpr float kBenchCell = 10.0f;
// 7680 is 1.5 pages of 5120, so the viewer stands in the middle of the centre page (1, 1) with a
// ring of eight pages around it.
constexpr float kBenchViewerX = 7680.0f, kBenchViewerZ = 7680.0f;

// Members are destroyed in reverse order: the terrain goes first, then the folder its files came
// from, then the device system. d3d is a plain pointer taken from system and owns nothing. ok
// turns true only after the whole set-up has succeeded.
struct TerrainScene {
    std::unique_ptr<rendertest::Headless3D> system;
    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<TerrainSystemClass> terrain;
    IDirect3DDevice9* d3d = nullptr;
    bool ok = false;
};

void WriteBenchFiles(const testsupport::TempDir& dir) {
    // The mask keeps samples within 0..16383, a quarter of the 16-bit range. For x = 3, z = 2 the
    // sample is 111 ^ 106 = 5. Neighbouring samples differ irregularly, which gives uneven ground
    // for the culling and occlusion to work on.
    dir.Write("h.raw", testsupport::BuildRawHeightmap([](int x, int z) {
                  return static_cast<uint16_t>(((x * 37) ^ (z * 53)) & 0x3FFF);
              }));
    dir.Write("c.col", testsupport::BuildColorMap(512, 512, 240, 230, 220));
    auto solid = [](uint32_t argb) {
        return fixtures::GtxFromDds(fixtures::DdsArgb(64, 64, std::vector<uint32_t>(64 * 64, argb)));
    };
    dir.Write("tex/a.gtx", solid(0xFF806040u));
    dir.Write("tex/b.gtx", solid(0xFF40A040u));
    dir.Write("tex/c.gtx", solid(0xFF909090u));
    testsupport::TerrainLayerFields base, grass, rock;
    base.texture = "a.tga";
    grass.texture = "b.tga";
    // A checkerboard with squares of 40 samples: (50, 10) gives 1 + 0, odd, so 200; (50, 50) gives
    // 1 + 1, even, so 0. The raw GL floor repeats this formula and the next one in its own alpha
    // textures, so change both places together.
    grass.alpha = [](int x, int z) { return static_cast<uint8_t>(((x / 40 + z / 40) % 2) * 200); };
    rock.texture = "c.tga";
    // Rings around the page corner: at z = 0, x = 50 gives 2500 and so 255, x = 70 gives 4900 and
    // so 0, x = 100 gives 10000 % 9000 = 1000 and so 255 again.
    rock.alpha = [](int x, int z) { return static_cast<uint8_t>((x * x + z * z) % 9000 < 3000 ? 255 : 0); };
    dir.Write("p.lay", testsupport::BuildLayerFile(1.0f, {base, grass, rock}));
}

TerrainScene& TheTerrainScene() {
    static TerrainScene scene;
    // The test is on system, not on ok, so a set-up that failed half way is not tried again: later
    // calls get the same scene back with ok still false, and callers have to check ok.
    if (scene.system) return scene;
    UseOffscreenDeviceForFloor();
    // Static because SetInstance is given its address and the scene stays in use long after this
    // function has returned.
    static CVariableManagerClass variables;
    CVariableManagerClass::SetInstance(&variables);
    scene.system = std::make_unique<rendertest::Headless3D>(320, 240);
    scene.d3d = scene.system->created ? scene.system->D3D() : nullptr;
    // Both benchmarks issue raw GL calls of their own, so any other kind of device ends the set-up
    // here with ok false.
    if (!scene.d3d || scene.d3d->Kind() != D3D9DeviceKind::GL) return scene;
    scene.dir = std::make_unique<testsupport::TempDir>();
    WriteBenchFiles(*scene.dir);
    scene.terrain = std::make_unique<TerrainSystemClass>(3);
    TerrainSystemClass& t = *scene.terrain;
    t.SetCellSize(kBenchCell);
    t.SetHeightRange(0.0f, 65535.0f * 0.02f);
    t.SetViewRange(40);
    t.SetTextureFolders("", "", scene.dir->Path() + "/tex/");
    // All nine pages load the same three files, so the ground repeats every 5120 units along x and
    // z.
    for (int pz = 0; pz < 3; ++pz)
        for (int px = 0; px < 3; ++px) {
            TerrainPageDesc desc;
            desc.m_PageX = px;
            desc.m_PageZ = pz;
            desc.m_PageFolder = scene.dir->Path() + "/";
            desc.m_HeightmapFile = "h.raw";
            desc.m_ColorMapFile = "c.col";
            desc.m_LayerFile = "p.lay";
            TerrainPage* page = t.LoadPage(desc);
            if (!page) return scene;
            // Slots run 16 to a row whatever the number of pages loaded: page (2, 1) goes to slot
            // 2 + 1 * 16 = 18.
            t.SetPageInSlot(px + pz * 16, page);
        }
    HalixD3DDevice* device = scene.system->system->GetDevice();
    device->Material().Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    // The raw GL floor writes these light and colour values out again as fractions: 160 / 255 is
    // its ambient 0.63, and the fog colour 180, 190, 200 becomes 0.7, 0.75, 0.78. A change here
    // needs the same change there.
    device->SetAmbientColor(160.0f, 160.0f, 160.0f);
    device->SetDirectionalLight(0.3f, -1.0f, 0.2f, 0.8f, 0.8f, 0.8f);
    device->SetFog(1, D3DFOG_LINEAR, 180.0f, 190.0f, 200.0f, 0.3f, 1.0f, 0.0f);
    HalixCamera* camera = scene.system->system->GetCamera();
    camera->SetProjection(0.9f, 320.0f, 240.0f, 10.0f, 12000.0f);
    // The eye is 1500 units behind the viewer position and looks at a point 2000 units ahead of
    // it. Block streaming and patch distances are measured from the viewer position, not from the
    // eye.
    camera->SetLookAt(kBenchViewerX, 900.0f, kBenchViewerZ - 1500.0f, kBenchViewerX, 200.0f,
                      kBenchViewerZ + 2000.0f);
    scene.ok = true;
    return scene;
}

// The world's area update: every page streams its blocks around the viewer (radius 3 blocks).
void UpdateBenchPages(TerrainScene& scene, bool oneAtATime) {
    // A block is 64 cells, 640 units, so a 5120 unit page has 8 blocks along each side.
    const float size = 64.0f * kBenchCell;
    // Each page receives the viewer in its own coordinates, which may lie outside the page: along
    // x, page 0 gets 7680, page 1 gets 2560 and page 2 gets -2560.
    for (int pz = 0; pz < 3; ++pz)
        for (int px = 0; px < 3; ++px)
            if (TerrainPage* page = scene.terrain->GetPage(px, pz))
                page->UpdateNearBlocks(kBenchViewerX - 5120.0f * static_cast<float>(px), 0.0f,
                                       kBenchViewerZ - 5120.0f * static_cast<float>(pz), size, 3, oneAtATime);
}

// Triangles our frame sends to GL, counted by GL itself.
GLuint g_FrameTriangles = 0;

// A patch our frame drew: its world corner (the smaller x and z) and its distance from the viewer.
struct DrawnPatch {
    float x, z, distance;
};
// Filled by BM_TerrainFrame along with g_FrameTriangles and read by BM_RawGLTerrainFloor, which
// therefore has to run second.
std::vector<DrawnPatch> g_FramePatches;

// The patches the quad trees kept after culling and occlusion, in world space.
std::vector<DrawnPatch> CollectDrawnPatches(TerrainScene& scene) {
    std::vector<DrawnPatch> patches;
    for (int pz = 0; pz < 3; ++pz)
        for (int px = 0; px < 3; ++px) {
            TerrainPage* page = scene.terrain->GetPage(px, pz);
            // A page without a quad tree adds no patches; it is not treated as a failure.
            if (!page || !page->GetQuadTree()) continue;
            const float ox = 5120.0f * static_cast<float>(px), oz = 5120.0f * static_cast<float>(pz);
            for (const TerrainQuadNode* n : page->GetQuadTree()->GetDrawList()) {
                // Node corners are local to the page, hence the page offset. Taking the minimum of
                // the two corners gives the low corner whichever of them holds it.
                const float x = ox + std::min(n->m_A.x, n->m_D.x), z = oz + std::min(n->m_A.z, n->m_D.z);
                // Distance runs from the patch centre, 80 units in from its corner, and ignores
                // height. A patch with its corner at the viewer gives sqrt(80 * 80 + 80 * 80),
                // about 113.
                const float cx = x + 80.0f - kBenchViewerX, cz = z + 80.0f - kBenchViewerZ;
                patches.push_back({x, z, std::sqrt(cx * cx + cz * cz)});
            }
        }
    return patches;
}

void BM_TerrainFrame(benchmark::State& state) {
    TerrainScene& scene = TheTerrainScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    // Blocks around the viewer are filled here, outside the timed loop; the loop then runs the
    // update with oneAtATime set.
    UpdateBenchPages(scene, false);
    {
        GLuint query = 0;
        // One frame is counted before timing starts, so neither the query nor the patch collection
        // adds to the measured time. The library may call this function several times while it
        // settles the iteration count; each call replaces the two globals instead of adding to
        // them.
        glGenQueries(1, &query);
        scene.d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        scene.terrain->RenderPages(0, 0, 0, 0);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        // Asking for GL_QUERY_RESULT waits until the count is ready, so the value is final when
        // the query is deleted.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &g_FrameTriangles);
        glDeleteQueries(1, &query);
        g_FramePatches = CollectDrawnPatches(scene);
        scene.d3d->FlushGarbage();
    }
    for (auto _ : state) {
        scene.d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        UpdateBenchPages(scene, true);
        scene.terrain->RenderPages(0, 0, 0, 0);
        // Waits until GL has completed the frame, so that queued work does not pile up and spill
        // into a later iteration.
        glFinish();
        scene.d3d->FlushGarbage();
    }
}

// Positions arrive in world space, so there is no model matrix. The alpha coordinate grows by 1
// per page and relies on texture repeat to start the map anew on each page. Fog is 1 up to depth
// uFog.x and falls to 0 at uFog.y. The clip.z line turns the D3D depth range 0..w into GL's -w..w:
// 0 becomes -w, and w stays w.
const char* kTerrainFloorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj, uView;
uniform vec4 uFog, uLightDir;
out vec2 vUv; out vec2 vAlphaUv; out float vLight; out float vFog;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vUv = aUv;
    vAlphaUv = aPosition.xz / 5120.0;
    vLight = max(dot(normalize(aNormal), -uLightDir.xyz), 0.0);
    float z = (uView * p).z;
    vFog = clamp((uFog.y - z) / (uFog.y - uFog.x), 0.0, 1.0);
    vec4 clip = uViewProj * p;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
})";

// Light is clamped before it multiplies the texture, then fog is mixed in. The alpha map's red
// channel goes out as alpha, which matters only in the passes drawn with blending on.
const char* kTerrainFloorFragment = R"(#version 330 core
in vec2 vUv; in vec2 vAlphaUv; in float vLight; in float vFog;
uniform sampler2D uLayer, uAlpha;
uniform vec4 uLightDiffuse, uAmbient, uFogColour;
out vec4 oColour;
void main() {
    vec3 lit = clamp(uAmbient.rgb + uLightDiffuse.rgb * vLight, 0.0, 1.0);
    vec4 t = texture(uLayer, vUv);
    oColour = vec4(mix(uFogColour.rgb, t.rgb * lit, vFog), texture(uAlpha, vAlphaUv).r);
})";

// Eight tightly packed floats, 32 bytes. The attribute set-up hard-codes byte offsets 12 for the
// normal and 24 for the uv, so the order and sizes here are fixed.
struct TerrainFloorVertex {
    float position[3], normal[3], uv[2];
};

constexpr int kPatchCells = 16;
// 16 * 16 * 2 = 512 triangles a patch, from 17 * 17 = 289 vertices, few enough for 16-bit indices.
constexpr int kPatchTriangles = kPatchCells * kPatchCells * 2;
constexpr int kPatchVertices = (kPatchCells + 1) * (kPatchCells + 1);

void BM_RawGLTerrainFloor(benchmark::State& state) {
    TerrainScene& scene = TheTerrainScene();
    // A zero count means BM_TerrainFrame did not run or drew nothing, for instance when a filter
    // selects this benchmark alone.
    if (!scene.ok || g_FrameTriangles == 0) {
        state.SkipWithError("no offscreen GL device here, or no terrain frame to match");
        return;
    }
    // The patches our frame drew (kept by its culling and occlusion), with the terrain's own heights
    // and normals, nearest the viewer first.
    std::vector<DrawnPatch> patches = g_FramePatches;
    // Also protects the draw loop, which divides by patches.size().
    if (patches.empty()) {
        state.SkipWithError("the terrain frame drew no patch");
        return;
    }
    std::sort(patches.begin(), patches.end(),
              [](const DrawnPatch& a, const DrawnPatch& b) { return a.distance < b.distance; });
    // Rounds up, so the floor never draws fewer triangles than the frame: 1300 triangles give 1811
    // / 512 = 3 draws, or 1536 triangles.
    const int draws = static_cast<int>((g_FrameTriangles + kPatchTriangles - 1) / kPatchTriangles);
    // With fewer draws than patches, the farthest ones are dropped after the sort. With more, the
    // list stays whole and the draw loop goes round it again.
    if (patches.size() > static_cast<size_t>(draws)) patches.resize(static_cast<size_t>(draws));
    std::vector<TerrainFloorVertex> vertices;
    vertices.reserve(patches.size() * kPatchVertices);
    for (const DrawnPatch& p : patches)
        for (int j = 0; j <= kPatchCells; ++j)
            for (int i = 0; i <= kPatchCells; ++i) {
                const float x = p.x + static_cast<float>(i) * kBenchCell;
                const float z = p.z + static_cast<float>(j) * kBenchCell;
                // Height 0 and an upward normal stand if the terrain calls leave the outputs
                // unwritten.
                float h = 0.0f;
                D3DXVECTOR3 n(0, 1, 0);
                scene.terrain->GetHeight(x, z, &h);
                scene.terrain->GetNormal(x, z, &n);
                vertices.push_back({{x, h, z}, {n.x, n.y, n.z}, {x / 160.0f, z / 160.0f}});
            }
    // One index list serves every patch, because the draw call adds a base vertex. The first cell
    // has a = 0, b = 1, c = 17, d = 18 and gives triangles 0, 17, 1 and 1, 17, 18.
    std::vector<uint16_t> indices;
    for (int j = 0; j < kPatchCells; ++j)
        for (int i = 0; i < kPatchCells; ++i) {
            const auto a = static_cast<uint16_t>(j * (kPatchCells + 1) + i);
            const auto b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + kPatchCells + 1),
                       d = static_cast<uint16_t>(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }

    GLuint program = CompileFloorProgram(kTerrainFloorVertex, kTerrainFloorFragment);
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TerrainFloorVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    // The vertex array object records this binding and the attribute pointers, so it must already
    // be bound here; binding it again in the loop brings all of them back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainFloorVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(TerrainFloorVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TerrainFloorVertex), reinterpret_cast<void*>(24));
    // Three layer textures and two alpha maps, as the pages have.
    GLuint layers[3] = {}, alphas[2] = {};
    glGenTextures(3, layers);
    const uint32_t layerColours[3] = {0xFF806040u, 0xFF40A040u, 0xFF909090u};
    for (int k = 0; k < 3; ++k) UploadSolidTexture(layers[k], layerColours[k]);
    glGenTextures(2, alphas);
    for (int k = 0; k < 2; ++k) {
        std::vector<uint8_t> alpha(512 * 512);
        for (int z = 0; z < 512; ++z)
            for (int x = 0; x < 512; ++x)
                alpha[static_cast<size_t>(z * 512 + x)] =
                    k == 0 ? static_cast<uint8_t>(((x / 40 + z / 40) % 2) * 200)
                           : static_cast<uint8_t>((x * x + z * z) % 9000 < 3000 ? 255 : 0);
        glBindTexture(GL_TEXTURE_2D, alphas[k]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 512, 512, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
        // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without
        // this line the texture would be incomplete and would not sample its data. The wrap mode
        // stays at GL's default, repeat, which the alpha coordinates need.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    FloorTarget target(320, 240, true);
    const GLint uViewProj = glGetUniformLocation(program, "uViewProj"),
                uView = glGetUniformLocation(program, "uView"), uFog = glGetUniformLocation(program, "uFog"),
                uLightDir = glGetUniformLocation(program, "uLightDir"),
                uLightDiffuse = glGetUniformLocation(program, "uLightDiffuse"),
                uAmbient = glGetUniformLocation(program, "uAmbient"),
                uFogColour = glGetUniformLocation(program, "uFogColour"),
                uLayer = glGetUniformLocation(program, "uLayer"),
                uAlpha = glGetUniformLocation(program, "uAlpha");
    HalixCamera* camera = scene.system->system->GetCamera();
    const D3DXMATRIX view = camera->GetView();
    // D3D matrices are made for row vectors, so view comes first. Uploaded without a transpose,
    // their row-ordered memory is read by GL as columns, which suits the matrix-times-vector order
    // in the shader.
    const D3DXMATRIX viewProj = view * camera->GetProjection();
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // Later passes draw the same patches at the same depth, so equal depth has to pass;
        // GL_LESS would reject them.
        glDepthFunc(GL_LEQUAL);
        // The previous iteration may have ended in a blended pass, and the first pass has to be
        // opaque.
        glDisable(GL_BLEND);
        glUseProgram(program);
        glBindVertexArray(vao);
        glUniform1i(uLayer, 0);
        glUniform1i(uAlpha, 1);
        for (int n = 0; n < draws; ++n) {
            // With 300 patches, draw 650 is patch 50 of pass 2 and uses layer 2 and alpha map 0.
            const size_t patch = static_cast<size_t>(n) % patches.size();
            const int pass = n / static_cast<int>(patches.size());
            if (pass == 1 && patch == 0) {
                // Later passes lay layers over what is drawn, as the layer passes do.
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            // These values are the same for every draw but are set each time on purpose: the floor
            // stands for a patch drawn with its own values and textures, and moving them out of
            // the loop would lower it.
            glUniformMatrix4fv(uViewProj, 1, GL_FALSE, &viewProj._11);
            glUniformMatrix4fv(uView, 1, GL_FALSE, &view._11);
            glUniform4f(uFog, 180.0f, 12000.0f, 0.0f, 0.0f);
            glUniform4f(uLightDir, 0.3f, -1.0f, 0.2f, 0.0f);
            glUniform4f(uLightDiffuse, 0.8f, 0.8f, 0.8f, 1.0f);
            glUniform4f(uAmbient, 0.63f, 0.63f, 0.63f, 0.0f);
            glUniform4f(uFogColour, 0.7f, 0.75f, 0.78f, 1.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, layers[pass % 3]);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, alphas[pass % 2]);
            // Patch 2 starts at vertex 2 * 289 = 578; the base vertex shifts the shared indices
            // there without rebinding a buffer.
            glDrawElementsBaseVertex(GL_TRIANGLES, kPatchTriangles * 3, GL_UNSIGNED_SHORT, nullptr,
                                     static_cast<GLint>(patch * kPatchVertices));
        }
        glFinish();
    }
    glDisable(GL_BLEND);
    glDeleteTextures(3, layers);
    glDeleteTextures(2, alphas);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    state.counters["triangles"] = static_cast<double>(draws) * kPatchTriangles;
}

// Benchmarks run in the order they are registered, and the floor needs the triangle count and
// patches this one leaves behind.
BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawGLTerrainFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class TerrainFrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations == 0 || r.error_occurred) continue;
            // The adjusted time comes in the unit the benchmark was registered with, milliseconds
            // for both, so dividing by 1000 gives seconds. Another unit above would need another
            // divisor here.
            const double cpu = r.GetAdjustedCPUTime() / 1000.0;
            // Searches within the name because MinTime adds a suffix to it, so an exact comparison
            // would fail.
            if (r.benchmark_name().find("RawGLTerrainFloor") != std::string::npos)
                m_Floor = cpu;
            else if (r.benchmark_name().find("TerrainFrame") != std::string::npos)
                m_Cpu = cpu;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Print() const {
        if (m_Cpu > 0)
            std::printf(
                "terrain frame (9 pages, 3 layers, block streaming and layer draw, %u triangles): %.3f ms "
                "CPU, "
                "%.3f of the 30 ms frame budget\n",
                g_FrameTriangles, m_Cpu * 1000.0, m_Cpu / kFrameBudget);
        if (m_Floor > 0)
            std::printf(
                "same triangles of the same ground through raw GL (floor): %.3f ms CPU, %.3f of the budget\n",
                m_Floor * 1000.0, m_Floor / kFrameBudget);
        // A missing result counts as failure, so a run without a GL device, or filtered down to
        // one benchmark, exits with 1.
        if (m_Cpu <= 0 || m_Floor <= 0) return false;
        return bench::WithinLimit("ratio ours / floor", m_Cpu / m_Floor, kFloorRatioLimit);
    }

private:
    // Seconds; 0 means that no valid run was reported.
    double m_Cpu = 0, m_Floor = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::InstallClientStartUp();
    benchmark::Initialize(&argc, argv);
    TerrainFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.Print();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

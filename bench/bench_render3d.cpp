// One frame of 500 lit, textured, fogged meshes of 1,000 triangles on the offscreen GL device: through
// the shader system's protocol (shader, technique, parameters, declaration, indexed draw) and, as the
// floor, through raw GL calls of our own doing the same work. Prints the frame CPU time against the
// 30 ms budget and the ratio ours / floor.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "BenchLimit.h"
#include "GLFloor.h"
#include "render/HalixCamera.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixTextureSet.h"
#include "render/RenderTestSupport.h"

namespace {

constexpr int kMeshes = 500;
// Mesh n draws vertex buffer n % 10, so neighbouring meshes never share one and each draw has to
// switch its stream.
constexpr int kMeshKinds = 10;
constexpr int kColumns = 20, kRows = 25;  // 500 quads: 1,000 triangles
constexpr double kFrameBudget = 0.030;
constexpr double kFloorRatioLimit = 1.5;

// 36 bytes with no padding: position at 0, normal at 12, colour at 24, texture coordinates at 28.
// The raw GL path writes the offsets 12 and 28 as plain numbers, so a change in the field order
// must be repeated there.
struct BenchVertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Builds 26 rows of 21 vertices, 546 in all, because a grid has one more vertex than quads each
// way. The kind only shifts z, by 0.03 for kind 3, so the ten buffers differ in content but cost
// the same to draw. Row-by-row order is what GridIndices counts on.
std::vector<BenchVertex> GridVertices(int kind) {
    std::vector<BenchVertex> v;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c)
            v.push_back({c * 0.1f, r * 0.1f, 0.01f * kind, 0, 0, -1, 0xFFFFFFFF, c / float(kColumns),
                         r / float(kRows)});
    return v;
}

std::vector<uint16_t> GridIndices() {
    std::vector<uint16_t> i;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // A row holds kColumns + 1 = 21 vertices. For r = 1, c = 2 this gives a = 23, b = 24,
            // and in the next row d = 44, e = 45. The largest index is 545, well inside 16 bits.
            const uint16_t a = static_cast<uint16_t>(r * (kColumns + 1) + c),
                           b = static_cast<uint16_t>(a + 1);
            const uint16_t d = static_cast<uint16_t>(a + kColumns + 1), e = static_cast<uint16_t>(d + 1);
            // Two triangles share the diagonal a-e and run the same way round. Six indices for
            // each of 500 quads make 3,000, the count both draw calls have written in as 1,000
            // triangles or 3,000 indices.
            i.insert(i.end(), {a, d, e, a, e, b});
        }
    return i;
}

// Lays the meshes out in 20 rows of 25 with a varying depth. Mesh 27 is column 2, row 1: x = 2 *
// 2.5 - 30 = -25, y = 2.5 - 25 = -22.5, z = 40 + 27 % 7 = 46.
D3DXMATRIX MeshWorld(int n) {
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, static_cast<float>(n % 25) * 2.5f - 30.0f,
                          static_cast<float>(n / 25) * 2.5f - 25.0f, 40.0f + static_cast<float>(n % 7));
    return world;
}

// Shared by both benchmarks. Callers must check ok before using the other fields, since a failed
// setup leaves some of them null.
struct Scene {
    std::unique_ptr<rendertest::Headless3D> system;
    IDirect3DDevice9* d3d = nullptr;
    std::vector<IDirect3DVertexBuffer9*> vertexBuffers;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DTexture9* texture = nullptr;
    bool ok = false;
};

Scene& TheScene() {
    static Scene scene;
    // A non-null system means setup was already tried. The library may call a benchmark function
    // several times, so this keeps later calls from building the scene again, and a failed setup
    // is not retried.
    if (scene.system) return scene;
    UseOffscreenDeviceForFloor();
    scene.system = std::make_unique<rendertest::Headless3D>(256, 256);
    scene.d3d = scene.system->created ? scene.system->D3D() : nullptr;
    // Only a GL device makes the comparison with raw GL meaningful. With another kind ok stays
    // false and both benchmarks skip.
    if (!scene.d3d || scene.d3d->Kind() != D3D9DeviceKind::GL) return scene;
    const std::vector<uint16_t> idx = GridIndices();
    scene.d3d->CreateIndexBuffer(static_cast<UINT>(idx.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                 D3DPOOL_MANAGED, &scene.indices);
    void* p = nullptr;
    // Offset 0 and size 0 lock the whole buffer.
    scene.indices->Lock(0, 0, &p, 0);
    std::memcpy(p, idx.data(), idx.size() * 2);
    scene.indices->Unlock();
    for (int k = 0; k < kMeshKinds; ++k) {
        const std::vector<BenchVertex> v = GridVertices(k);
        IDirect3DVertexBuffer9* vb = nullptr;
        // The vertex format code is 0, so the layout has to come from the vertex declaration
        // applied before the draw.
        scene.d3d->CreateVertexBuffer(static_cast<UINT>(v.size() * sizeof(BenchVertex)), D3DUSAGE_WRITEONLY,
                                      0, D3DPOOL_MANAGED, &vb);
        vb->Lock(0, 0, &p, 0);
        std::memcpy(p, v.data(), v.size() * sizeof(BenchVertex));
        vb->Unlock();
        scene.vertexBuffers.push_back(vb);
    }
    scene.d3d->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &scene.texture);
    D3DLOCKED_RECT locked;
    scene.texture->LockRect(0, &locked, nullptr, 0);
    // Makes a checkerboard of 8 by 8 texel squares. i / 8 changes parity with each square along a
    // row and i / 512 with each 8 rows: texel 8 gives 1 (odd), texel 512 gives 64 + 1 = 65 (odd),
    // texel 520 gives 65 + 1 = 66 (even).
    for (int i = 0; i < 64 * 64; ++i)
        static_cast<uint32_t*>(locked.pBits)[i] = (i / 8 + i / 512) % 2 ? 0xFF80C040u : 0xFF204080u;
    scene.texture->UnlockRect(0);
    Halix3DClass& s = *scene.system->system;
    // The raw GL path reads its view and projection from this camera, so a change here moves its
    // picture too.
    s.GetCamera()->SetProjection(0.9f, 256.0f, 256.0f, 1.0f, 200.0f);
    s.GetCamera()->SetLookAt(0.0f, 0.0f, -10.0f, 0.0f, 0.0f, 40.0f);
    // The raw GL path repeats these values as its own constants: 128, 140 and 160 over 255 are
    // about 0.5, 0.55 and 0.63, and 0.2 and 0.9 of 200 are its fog range of 40 to 180. Change both
    // places together.
    s.GetDevice()->SetFog(1, 3, 128.0f, 140.0f, 160.0f, 0.2f, 0.9f, 0.0f);
    scene.ok = true;
    return scene;
}

void BM_ShaderPath(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    Halix3DClass& s = *scene.system->system;
    HalixShaderSystem* shaders = s.GetRenderResources()->GetShaderSystem();
    HalixTextureSet material;
    std::vector<D3DXMATRIX> worlds;
    // Built before the timed loop, so the cost of making world matrices is not measured.
    for (int n = 0; n < kMeshes; ++n) worlds.push_back(MeshWorld(n));
    for (auto _ : state) {
        scene.d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        for (int n = 0; n < kMeshes; ++n) {
            // The full sequence runs for every mesh, even though the shader and material stay the
            // same, so its whole per-mesh cost is counted 500 times.
            shaders->SelectShader(8);
            shaders->SetTypeParameters();
            shaders->SetMaterial(&material);
            shaders->SelectTechnique({&material, 0, ""});
            shaders->SetTransformParameters(worlds[static_cast<size_t>(n)]);
            shaders->GetCurrent()->SetTexture(11, scene.texture);
            shaders->ApplyVertexDeclaration();
            scene.d3d->SetStreamSource(0, scene.vertexBuffers[static_cast<size_t>(n % kMeshKinds)], 0,
                                       sizeof(BenchVertex));
            scene.d3d->SetIndices(scene.indices);
            scene.d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, (kColumns + 1) * (kRows + 1), 0, 1000);
            shaders->EndShader();
        }
        // Waits until GL has finished the frame, so no queued work spills over into the next
        // iteration.
        glFinish();
        scene.d3d->FlushGarbage();
    }
}

// Locations 0, 1 and 4 must match the attribute calls in BM_RawGLFloor. Fog is 1 at view depth 40,
// 0.5 at 110 and 0 at 180. The camera's projection gives Direct3D depth from 0 to w, and 2 * z - w
// stretches it to GL's -w to w.
const char* kFloorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec2 aUv;
uniform mat4 uWorldViewProj, uWorldView, uWorld;
uniform vec4 uFog;
out vec2 vUv; out vec3 vNormal; out float vFog;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vUv = aUv;
    vNormal = mat3(uWorld) * aNormal;
    float z = (uWorldView * p).z;
    vFog = clamp((uFog.y - z) / (uFog.y - uFog.x), 0.0, 1.0);
    vec4 clip = uWorldViewProj * p;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
})";

// For an unrotated mesh the normal (0, 0, -1) against the light (0, -0.7, 0.7) gives 0.7, so the
// light is 0.3 + 0.7 * 0.7 = 0.79. A fog factor of 1 keeps the lit texture and 0 leaves only the
// fog colour. uTex is never set and so reads texture unit 0.
const char* kFloorFragment = R"(#version 330 core
in vec2 vUv; in vec3 vNormal; in float vFog;
uniform sampler2D uTex; uniform vec4 uLightDir, uLightDiffuse, uAmbient, uFogColour;
out vec4 oColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 lit = clamp(uAmbient.rgb + uLightDiffuse.rgb * max(dot(n, -uLightDir.xyz), 0.0), 0.0, 1.0);
    vec4 t = texture(uTex, vUv);
    oColour = vec4(mix(uFogColour.rgb, t.rgb * lit, vFog), t.a);
})";

// The same frame through raw GL: one program, ten vertex buffers, per mesh the matrices, the light
// and fog values, the texture and one indexed draw.
void BM_RawGLFloor(benchmark::State& state) {
    // Needed here for the GL device and the camera, also when this benchmark runs alone.
    Scene& scene = TheScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    Halix3DClass& s = *scene.system->system;
    GLuint program = CompileFloorProgram(kFloorVertex, kFloorFragment);
    GLuint vao = 0, ibo = 0, texture = 0;
    std::vector<GLuint> vbos(kMeshKinds);
    // A core profile needs a bound vertex array before attributes can be set, and it also
    // remembers the index buffer binding.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(kMeshKinds, vbos.data());
    for (int k = 0; k < kMeshKinds; ++k) {
        const std::vector<BenchVertex> v = GridVertices(k);
        glBindBuffer(GL_ARRAY_BUFFER, vbos[static_cast<size_t>(k)]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BenchVertex)), v.data(),
                     GL_STATIC_DRAW);
    }
    const std::vector<uint16_t> idx = GridIndices();
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
                 GL_STATIC_DRAW);
    glGenTextures(1, &texture);
    UploadSolidTexture(texture, 0xFF80C040u);
    FloorTarget target(256, 256, false);
    // Looked up once, since finding uniforms by name inside the loop would make the floor slower
    // than it need be.
    const GLint uWvp = glGetUniformLocation(program, "uWorldViewProj"),
                uWv = glGetUniformLocation(program, "uWorldView"),
                uWorld = glGetUniformLocation(program, "uWorld"),
                uFog = glGetUniformLocation(program, "uFog"),
                uLightDir = glGetUniformLocation(program, "uLightDir"),
                uLightDiffuse = glGetUniformLocation(program, "uLightDiffuse"),
                uAmbient = glGetUniformLocation(program, "uAmbient"),
                uFogColour = glGetUniformLocation(program, "uFogColour");
    const D3DXMATRIX& view = s.GetCamera()->GetView();
    const D3DXMATRIX& projection = s.GetCamera()->GetProjection();
    std::vector<D3DXMATRIX> worlds;
    for (int n = 0; n < kMeshes; ++n) worlds.push_back(MeshWorld(n));
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vao);
        for (int n = 0; n < kMeshes; ++n) {
            const D3DXMATRIX& world = worlds[static_cast<size_t>(n)];
            // D3DX matrices work on row vectors, so the order is world, view, projection.
            D3DXMATRIX wv = world * view, wvp = wv * projection;
            // No transpose is asked for: GL reads the row-major memory as columns, which turns the
            // row-vector matrix into the column-vector one the shader multiplies with.
            glUniformMatrix4fv(uWvp, 1, GL_FALSE, &wvp._11);
            glUniformMatrix4fv(uWv, 1, GL_FALSE, &wv._11);
            glUniformMatrix4fv(uWorld, 1, GL_FALSE, &world._11);
            // The same for every mesh, yet sent each time so that the floor also pays for per-mesh
            // parameters.
            glUniform4f(uFog, 40.0f, 180.0f, 0.0f, 0.0f);
            glUniform4f(uLightDir, 0.0f, -0.7f, 0.7f, 0.0f);
            glUniform4f(uLightDiffuse, 0.7f, 0.7f, 0.7f, 1.0f);
            glUniform4f(uAmbient, 0.3f, 0.3f, 0.3f, 0.0f);
            glUniform4f(uFogColour, 0.5f, 0.55f, 0.63f, 1.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
            // glVertexAttribPointer captures the buffer bound at this moment, so the pointers must
            // be set again after each buffer change.
            glBindBuffer(GL_ARRAY_BUFFER, vbos[static_cast<size_t>(n % kMeshKinds)]);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BenchVertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BenchVertex), reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(BenchVertex), reinterpret_cast<void*>(28));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glDrawElements(GL_TRIANGLES, 3000, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    // Each call of this function makes its own GL objects, so each call must delete them.
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(kMeshKinds, vbos.data());
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

BENCHMARK(BM_ShaderPath)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawGLFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class FrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations == 0 || r.error_occurred) continue;
            // The adjusted time is in the benchmark's unit, milliseconds here, so 6 ms becomes
            // 0.006 s. Another Unit on the registrations would break this division.
            const double cpu = r.GetAdjustedCPUTime() / 1000.0;
            // Searched for as a part of the name because MinTime appends a suffix to it; an exact
            // comparison would not match.
            if (r.benchmark_name().find("ShaderPath") != std::string::npos) m_Ours = cpu;
            if (r.benchmark_name().find("RawGLFloor") != std::string::npos) m_Floor = cpu;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Zero stands for a benchmark that was skipped or filtered out, and then the result is false.
    // The budget shares are only printed; the ratio alone decides, so 3 ms over a floor of 2 ms
    // gives 1.5.
    bool Print() const {
        if (m_Ours > 0)
            std::printf(
                "3D frame through the technique path (%d lit, textured, fogged meshes of 1,000 triangles): "
                "%.3f ms CPU, %.3f of the 30 ms frame budget\n",
                kMeshes, m_Ours * 1000.0, m_Ours / kFrameBudget);
        if (m_Floor > 0)
            std::printf("same frame through raw GL (floor): %.3f ms CPU, %.3f of the budget\n",
                        m_Floor * 1000.0, m_Floor / kFrameBudget);
        if (m_Ours <= 0 || m_Floor <= 0) return false;
        return bench::WithinLimit("ratio ours / floor", m_Ours / m_Floor, kFloorRatioLimit);
    }

private:
    double m_Ours = 0, m_Floor = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::InstallClientStartUp();
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, as the reporter gets its times there. The result becomes the exit code.
    const bool ok = reporter.Print();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

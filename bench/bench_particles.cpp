// 10,000 emitter-system particles per frame: updated (expire, emit, move, affect) and queued as
// camera-facing quads, then flushed on the null device, against the 30 ms frame budget; and the same
// particles queued and drawn through our GL path against raw GL doing the same work (billboard
// expansion, back-to-front sort, upload, draw). Prints the CPU time of each and the ratio ours / floor.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "BenchLimit.h"
#include "GLFloor.h"
#include "effect/BoxEmitter.h"
#include "effect/EmitterParticle.h"
#include "effect/EmitterParticlePool.h"
#include "effect/EmitterParticleSystem.h"
#include "effect/ParticleAffector.h"
#include "effect/ParticleSystemManager.h"
#include "effect/ParticleSystemTemplate.h"
#include "render/HalixCamera.h"
#include "render/HalixParticleRender.h"
#include "render/RenderTestSupport.h"

namespace {

constexpr uint32_t kParticles = 10000;
constexpr double kFrameBudget = 0.030;

// A box of still particles in front of the camera, and a force that pushes nothing far.
struct ParticleScene {
    // Declared first so that it is installed before the pool and the template are built and is
    // destroyed after them. running comes last for the same reason: it holds the address of system
    // and must go before it.
    std::unique_ptr<ParticleSystemManager> manager{InstallParticleSystemManager(nullptr)};
    // The reserve is added on top so that kParticles can still be handed out; the benchmarks check
    // the count before they time anything.
    EmitterParticlePool pool{kParticles + EmitterParticlePool::kReservedDepth};
    ParticleSystemTemplate system;
    std::unique_ptr<EmitterParticleSystem> running;

    ParticleScene() {
        system.defaultWidth = system.defaultHeight = 0.5f;
        // The cast is valid because the emitter is requested by BoxEmitter's own type name.
        auto* box = static_cast<BoxEmitter*>(system.AddEmitter(EffectTypeName(BoxEmitter::TYPE_NAME)));
        box->SetWidth(60.0f);
        box->SetHeight(40.0f);
        box->SetDepth(30.0f);
        // The same point that Aim looks at, 60 units from the camera.
        box->SetOffset({0.0f, 0.0f, 50.0f});
        box->SetSpeed(0.0f);
        // Both limits are equal and far beyond any run: at 0.03 an update, it takes some 33
        // million updates to use up a lifetime. The count therefore holds steady and every frame
        // does the same work.
        box->SetMinLifetime(1.0e6f);
        box->SetMaxLifetime(1.0e6f);
        box->SetBurst(1, kParticles);
        box->SetColourRange({255, 128, 64, 200}, {64, 128, 255, 255});
        // Animated frames give the update and the corner UVs something to work out for each
        // particle.
        box->SetFrameAnimation(4, 4, 0, 15, 0.05f);
        ParticleAffector* force = system.AddAffector(EffectTypeName("LinearForce"));
        force->SetForce({0.0f, 0.001f, 0.0f});
        force->SetApplication(ParticleAffector::APPLY_ADD);
        // Built only once the template has its emitter and affector.
        running =
            std::make_unique<EmitterParticleSystem>(&system, nullptr, HalixVector3(0, 0, 0), nullptr, 0);
        // The first update emits the burst, so the count can be checked as soon as the scene
        // exists.
        running->Update(0.03f);
    }
};

// Shared by the null device and the GL scene, so the view differs only in its width and height.
void Aim(Halix3DClass& s, int width, int height) {
    s.GetCamera()->SetProjection(0.9f, static_cast<float>(width), static_cast<float>(height), 1.0f, 400.0f);
    s.GetCamera()->SetLookAt(0.0f, 0.0f, -10.0f, 0.0f, 0.0f, 50.0f);
}

void BM_NullDeviceFrame(benchmark::State& state) {
    // Set before the device below is created, since the choice of device has to be in place by
    // then.
    setenv("ZERAV_D3D9", "null", 1);
    rendertest::Headless3D headless(800, 600);
    Halix3DClass& s = *headless.system;
    Aim(s, 800, 600);
    ParticleScene scene;
    if (scene.running->GetParticleCount() != kParticles) {
        state.SkipWithError("the pool did not hand out every particle");
        return;
    }
    for (auto _ : state) {
        scene.running->Update(0.03f);
        scene.running->Render();
        s.GetParticles()->Flush();
        // The null device records its draws. Without this the list would grow with every iteration
        // and weigh on the later ones.
        headless.D3D()->NullControl().draws.clear();
    }
    state.counters["particles"] = static_cast<double>(scene.running->GetParticleCount());
}

// headless is declared first, so the particles are destroyed while the device still exists.
struct GLScene {
    std::unique_ptr<rendertest::Headless3D> headless;
    std::unique_ptr<ParticleScene> particles;
    bool ok = false;
};

// Built on the first call and shared by both GL benchmarks, so they draw the very same particles.
// A failed attempt is kept as well: headless is set by then, and later calls return with ok still
// false.
GLScene& TheGLScene() {
    static GLScene scene;
    if (scene.headless) return scene;
    UseOffscreenDeviceForFloor();
    scene.headless = std::make_unique<rendertest::Headless3D>(256, 256);
    IDirect3DDevice9* d3d = scene.headless->created ? scene.headless->D3D() : nullptr;
    if (!d3d || d3d->Kind() != D3D9DeviceKind::GL) return scene;
    Aim(*scene.headless->system, 256, 256);
    scene.particles = std::make_unique<ParticleScene>();
    scene.ok = scene.particles->running->GetParticleCount() == kParticles;
    return scene;
}

// There is no Update here or in the raw GL floor, so the particles keep their state and only
// queueing, sorting, upload and drawing are compared.
void BM_OurGLPath(benchmark::State& state) {
    GLScene& scene = TheGLScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    Halix3DClass& s = *scene.headless->system;
    IDirect3DDevice9* d3d = scene.headless->D3D();
    for (auto _ : state) {
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        scene.particles->running->Render();
        s.GetParticles()->Flush();
        // Waits for the GL work to end inside the iteration, as the floor does, so neither side
        // leaves work behind for the next one.
        glFinish();
        d3d->FlushGarbage();
    }
}

const char* kFloorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vUv; out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    vec4 clip = uViewProj * vec4(aPosition, 1.0);
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
})";

const char* kFloorFragment = R"(#version 330 core
in vec2 vUv; in vec4 vColour;
uniform sampler2D uTex;
out vec4 oColour;
void main() { oColour = texture(uTex, vUv) * vColour; })";

// 32 bytes, with the colour at byte 12 and the UVs at byte 16. The attribute pointers below state
// these offsets as plain numbers, so a change in the field order must be made there too.
struct FloorVertex {
    float x, y, z;
    uint32_t colour;
    float u, v, offsetX, offsetY;
};

// The same particles through raw GL: each frame the quads are expanded along the camera's axes, sorted
// back to front, uploaded into one buffer and drawn with one call.
void BM_RawGLFloor(benchmark::State& state) {
    GLScene& scene = TheGLScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    Halix3DClass& s = *scene.headless->system;
    EmitterParticleSystem& running = *scene.particles->running;
    GLuint program = CompileFloorProgram(kFloorVertex, kFloorFragment);
    GLuint vao = 0, vbo = 0, ibo = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // Two triangles a quad: quad 2 gets 8, 9, 10 and 8, 10, 11. Sorting rearranges the vertices
    // and leaves this list as it is, so it is uploaded once.
    std::vector<uint32_t> indices;
    for (uint32_t q = 0; q < kParticles; ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    glGenTextures(1, &texture);
    UploadSolidTexture(texture, 0xFFFFE060u);
    FloorTarget target(256, 256, false);
    const GLint uViewProj = glGetUniformLocation(program, "uViewProj");
    const D3DXMATRIX& view = s.GetCamera()->GetView();
    const D3DXMATRIX viewProj = view * s.GetCamera()->GetProjection();
    // With row vectors, the first two columns of the view matrix are the camera's right and up
    // axes in world space.
    const D3DXVECTOR3 right(view._11, view._21, view._31), up(view._12, view._22, view._32);
    std::vector<FloorVertex> vertices(static_cast<size_t>(kParticles) * 4);
    // Sized once for every particle, so the loop allocates nothing. The count cannot exceed it,
    // because scene.ok required exactly kParticles.
    std::vector<std::pair<float, const EmitterParticle*>> order(kParticles);
    // Corners run clockwise from the top left, while the particle's UV pairs go row by row. Corner
    // 2, the bottom right, therefore takes pair 3, that is uv[6] and uv[7].
    static const float kX[4] = {-1, 1, 1, -1}, kY[4] = {1, 1, -1, -1};
    static const int kUV[4] = {0, 1, 3, 2};
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        size_t n = 0;
        for (size_t i = 0; i < running.GetParticleCount(); ++i) {
            const EmitterParticle* p = running.GetParticle(i);
            // Gaps are skipped, so n, not the particle count, bounds the sort, the vertices and
            // the draw.
            if (!p) continue;
            const D3DXVECTOR3& at = p->position;
            // The view-space depth, from the third column of the view matrix. Sorting it in
            // descending order puts the farthest particle first.
            order[n++] = {at.x * view._13 + at.y * view._23 + at.z * view._33 + view._43, p};
        }
        std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t q = 0; q < n; ++q) {
            const EmitterParticle* p = order[q].second;
            // Half sizes, because the corners are offset from the centre: a width of 0.5 reaches
            // 0.25 to each side.
            const float hw = p->width * 0.5f, hh = p->height * 0.5f;
            const float* uv = p->animation.GetCornerUVs();
            const uint32_t colour = p->colour.Pack();
            for (int c = 0; c < 4; ++c) {
                const float ox = kX[c] * hw, oy = kY[c] * hh;
                const D3DXVECTOR3 at = p->position + right * ox + up * oy;
                vertices[q * 4 + static_cast<size_t>(c)] = {
                    at.x, at.y, at.z, colour, uv[kUV[c] * 2], uv[kUV[c] * 2 + 1], ox, oy};
            }
        }
        glUseProgram(program);
        glBindVertexArray(vao);
        glEnable(GL_BLEND);
        // Adds the source, scaled by its alpha, to what is already there. Depth writes are off
        // meanwhile and are restored after the draw.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        // Not transposed: GL reads the row-major matrix as columns, which turns the row-vector
        // product into the column-vector one the shader uses.
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, &viewProj._11);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Gives the buffer a fresh store each frame, 10000 * 4 * 32 = 1280000 bytes at full count.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(FloorVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FloorVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FloorVertex),
                              reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex), reinterpret_cast<void*>(16));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glFinish();
    }
    // The context outlives this function and the library may call it several times, so its objects
    // are released on each call.
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

BENCHMARK(BM_NullDeviceFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OurGLPath)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawGLFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class FrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // A skipped or failed run leaves its time at 0, which Print treats as a failure.
            if (r.iterations == 0 || r.error_occurred) continue;
            // The time comes in the unit the benchmark was registered with. All three use
            // milliseconds, so dividing by 1000 gives seconds: 1.5 becomes 0.0015.
            const double cpu = r.GetAdjustedCPUTime() / 1000.0;
            const std::string name = r.benchmark_name();
            // Matched by part of the name, because MinTime appends a suffix to it.
            if (name.find("NullDeviceFrame") != std::string::npos) m_Null = cpu;
            if (name.find("OurGLPath") != std::string::npos) m_Ours = cpu;
            if (name.find("RawGLFloor") != std::string::npos) m_Floor = cpu;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Print() const {
        bool ok = m_Null > 0 && m_Ours > 0 && m_Floor > 0;
        if (m_Null > 0) {
            std::printf("%u particles updated, queued and flushed on the null device: %.3f ms CPU\n",
                        kParticles, m_Null * 1000.0);
            // The limit of 0.1 allows 3 ms. WithinLimit stands before ok in the expression, so it
            // is called even when an earlier check has failed.
            ok = bench::WithinLimit("share of the 30 ms frame budget", m_Null / kFrameBudget, 0.1) && ok;
        }
        if (m_Ours > 0)
            std::printf("the same particles queued and drawn through our GL path: %.3f ms CPU\n",
                        m_Ours * 1000.0);
        if (m_Floor > 0)
            std::printf("the same particles through raw GL (floor): %.3f ms CPU\n", m_Floor * 1000.0);
        // The floor's time is known to be above zero here, so the division is sound; our path may
        // take up to twice as long.
        if (m_Ours > 0 && m_Floor > 0)
            ok = bench::WithinLimit("ratio ours / floor", m_Ours / m_Floor, 2.0) && ok;
        return ok;
    }

private:
    double m_Null = 0, m_Ours = 0, m_Floor = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Done ahead of the benchmarks, which build their devices and scenes on it.
    bench::InstallClientStartUp();
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.Print();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

// The sample world's own frame on the offscreen GL device, as `make run` shows it standing in the world:
// the client is the program's own (the game client manager and its composition root, in the written
// sample's program folder), the game frame made current as the road leaves it, the sample's first
// character placed where the sample's map login puts it (its world loaded around it by the game frame's
// own entry) and the sample's game start handed to the map login's receiver (its stats, and the video
// options applied), and the map server's first answer in the world delivered on the connection (the other
// player, the wolf, the boar and the NPCs, the notice, chat line and whisper). Each frame runs the main
// loop's input and update stages untimed, then its display stage, timed: the frame manager's scene
// (terrain, sky dome, water, the scene graph's creatures and their names, the sky, the HUD windows and text)
// and its present, to the end of the driver's work (glFinish). The time is the process's CPU time, all
// threads, since llvmpipe rasterises on its own.
// The floor, in the same run: the frame's draw calls, triangles and shaded pixels as counted in one frame
// of ours (the draws by wrapping the GL entry points, checked against the GL's own primitive count, the
// pixels by an occlusion query), drawn by raw GL in its own context into a target of the same size: one
// program, one texture, screen-covering grids of the same triangle count, split into as many draws, with
// no state change between them. Prints ours, the floor and their ratio, and fails over the limit. Four
// interleaved samples of five frames each, the best of each side counting, after an untimed first frame of
// each. With ZERAV_WORLDFRAME_PICTURE naming a file, the counted frame is saved there (binary PPM), so the
// frames of two builds can be compared byte by byte.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchLimit.h"
#include "GLFloor.h"
#include "core/ClientGlobals.h"
#include "core/PerformanceTime.h"
#include "entity/EntityObjectClass.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/messages/MapLoginChain.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameClientManagerClass.h"
#include "shell/MainLoop.h"
#include "shell/MapLoginMessages.h"
#include "shell/MapLoginReceivers.h"
#include "support/HeadlessClient.h"
#include "support/MapLoginScript.h"
#include "support/SampleModels.h"
#include "support/SampleWorld.h"
#include "support/TempDir.h"
#include "support/WorldScript.h"
#include "world/SceneGraphClass.h"

namespace {

// At 1024x768 the frame was 363 draws, all into the back buffer, 96,358 triangles and 3.46 million pixels
// shaded (4.4 times the target). On a 15-core machine under a load of 37-40: ours 118-144 ms CPU (13-16 ms
// of it on the main thread, 33-52 ms wall), the floor 90-111 ms, ratio 1.19-1.33 (1.30 with llvmpipe on one
// thread). A ceiling: a cheaper frame only lowers it.
constexpr double kWorldFrameRatioLimit = 1.7;
constexpr double kStep = 1.0 / 30.0;
constexpr double kLoadSeconds = 30.0;
constexpr int kSamples = 4;
constexpr int kFramesPerSample = 5;

// What one frame sends to GL, counted at the GL entry points while `on`.
struct GLDrawCount {
    bool on = false;
    long draws = 0, triangles = 0, otherPrimitives = 0, passes = 0;
    GLuint boundDraw = 0, lastDrawn = ~0u;
};
GLDrawCount g_Count;

void NoteDraw(GLenum mode, GLsizei count) {
    if (!g_Count.on) return;
    ++g_Count.draws;
    if (g_Count.boundDraw != g_Count.lastDrawn) {
        ++g_Count.passes;
        g_Count.lastDrawn = g_Count.boundDraw;
    }
    if (mode == GL_TRIANGLES)
        g_Count.triangles += count / 3;
    else if (mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN)
        g_Count.triangles += std::max(0, count - 2);
    else if (mode == GL_LINES)
        g_Count.otherPrimitives += count / 2;
    else if (mode == GL_LINE_STRIP)
        g_Count.otherPrimitives += std::max(0, count - 1);
    else
        g_Count.otherPrimitives += count;
}

template <typename F>
F NextGL(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The bench's own definitions of these entry points take the calls of the whole program (the device's
// among them), count them and pass them on to the GL library.
extern "C" {
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto next = NextGL<PFNGLDRAWARRAYSPROC>("glDrawArrays");
    NoteDraw(mode, count);
    next(mode, first, count);
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto next = NextGL<PFNGLDRAWELEMENTSPROC>("glDrawElements");
    NoteDraw(mode, count);
    next(mode, count, type, indices);
}
void glDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base) {
    static const auto next = NextGL<PFNGLDRAWELEMENTSBASEVERTEXPROC>("glDrawElementsBaseVertex");
    NoteDraw(mode, count);
    next(mode, count, type, indices, base);
}
void glBindFramebuffer(GLenum target, GLuint framebuffer) {
    static const auto next = NextGL<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) g_Count.boundDraw = framebuffer;
    next(target, framebuffer);
}
}

namespace {

struct WorldFrame {
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::HeadlessClient> client;
    IDirect3DDevice9* d3d = nullptr;
    int width = 0, height = 0;
    // One frame's counts.
    GLDrawCount counted;
    uint64_t pixels = 0;
    // What the GL counted: more than the wrapped entry points saw means a draw call they miss.
    uint64_t primitives = 0;
    std::string failure;
    bool ok = false;
};

// The sample's first character (the gate's first of the account), and the creatures the map server's
// first answer in the world places around it.
constexpr uint32_t kCharacterType = 0x30104, kCharacterId = 5001;

std::vector<HalixID2> SceneKeys() {
    using testsupport::SampleCreatures;
    using testsupport::WorldScript;
    return {{kCharacterType, kCharacterId},
            {WorldScript::kPlayerType, WorldScript::kPlayerId},
            {SampleCreatures::kGuardWolf.typeWord, WorldScript::kWolfId},
            {SampleCreatures::kWanderingBoar.typeWord, WorldScript::kBoarId},
            {SampleCreatures::kInnkeeper.typeWord, WorldScript::kInnkeeperId},
            {SampleCreatures::kFerryman.typeWord, WorldScript::kFerrymanId}};
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One pass of the main loop's stages as the loop runs them; only the display stage is `timed`, and
// `mainThread` gets its CPU time on this thread.
void RunPass(WorldFrame& w, benchmark::State* timed, double* mainThread = nullptr) {
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    w.client->Clock().Advance(kStep);
    frames->ProcessInput(kStep);
    frames->Update(kStep);
    g_DisplayStartTime = GetPerformanceTime();
    if (timed) timed->ResumeTiming();
    const double before = ThreadCpuSeconds();
    w.client->Manager()->Display(kStep);
    glFinish();
    if (mainThread) *mainThread += ThreadCpuSeconds() - before;
    if (timed) timed->PauseTiming();
    w.d3d->FlushGarbage();
}

// The back buffer as a binary PPM (rows top down), or a message on stderr.
void SavePicture(IDirect3DDevice9& d3d, const char* path) {
    std::vector<uint32_t> argb;
    UINT width = 0, height = 0;
    std::FILE* f = d3d.ReadRenderTarget(argb, width, height) ? std::fopen(path, "wb") : nullptr;
    if (!f) {
        std::fprintf(stderr, "world frame: no picture saved to %s\n", path);
        return;
    }
    std::fprintf(f, "P6\n%u %u\n255\n", width, height);
    for (uint32_t c : argb) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                      static_cast<unsigned char>(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

WorldFrame& TheWorldFrame() {
    static WorldFrame w;
    if (w.client || !w.failure.empty()) return w;
    UseOffscreenDeviceForFloor();
    testsupport::WriteSampleData(w.dir.Path());
    w.client = std::make_unique<testsupport::HeadlessClient>(
        w.dir.Path(), testsupport::HeadlessClient::Device::FromEnvironment);
    w.client->System().SetStep(kStep);
    Halix3DClass* system = Halix3DClass::Get();
    w.d3d = system && system->GetDevice() ? system->GetDevice()->GetD3DDevice() : nullptr;
    if (!w.d3d || w.d3d->Kind() != D3D9DeviceKind::GL) {
        w.failure = "no offscreen GL device here";
        return w;
    }
    if (!w.client->EnterGameFrame()) {
        w.failure = "the game frame was not made current";
        return w;
    }
    // Where the sample's map login places it.
    const float* at = testsupport::MapLoginScript::kDefaultPosition;
    if (!w.client->CreateLocalPlayer(
            testsupport::HeadlessClient::Character(kCharacterType, kCharacterId, "Aldric", at[0], at[2]))) {
        w.failure = "the local player was not made";
        return w;
    }
    // The sample's game start, as its reader hands it on (sequence 1, 57.3 percent of the level), then the
    // loading sheet's end.
    const std::string stats = testsupport::SampleStatBlock();
    MapLoginStartGame game;
    game.lifeManaSequence = 1;
    game.statBlock = reinterpret_cast<const uint8_t*>(stats.data());
    game.experiencePercent = 57.3f;
    game.statPoints = testsupport::WorldScript::kStatPoints;
    g_bGameStarted = 1;
    if (MapLoginReceivers* receivers = MapLoginReceivers::GetInstance()) receivers->StartGame(game);
    g_InWorldFlag = true;
    // The server answers the first keep-alive, which the game frame sends passes later: by then its first
    // update has laid out the HUD windows, the chat window among them.
    RunPass(w, nullptr);
    testsupport::WorldScript server(at);
    std::string wire;
    for (const testsupport::FakeMessage& m : server.NextMessages())
        wire += fixtures::WireMessage(m.id, m.body);
    w.client->Deliver(wire);
    // The actor cache's threads load the models as they do in the client; the frames run meanwhile.
    const std::vector<HalixID2> keys = SceneKeys();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        RunPass(w, nullptr);
        size_t ready = 0;
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        for (const HalixID2& key : keys)
            if (auto* e = dynamic_cast<EntityObjectClass*>(graph ? graph->FindEntity(key) : nullptr))
                ready += e->IsActorReady();
        if (ready == keys.size()) break;
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kLoadSeconds)) {
            w.failure = std::to_string(ready) + " of " + std::to_string(keys.size()) + " models loaded";
            return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A few frames more: what the first frames of a model build stays out of the count.
    for (int i = 0; i < 10; ++i) RunPass(w, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    system->GetDevice()->GetPresentParameters(&pp);
    w.width = static_cast<int>(pp.BackBufferWidth);
    w.height = static_cast<int>(pp.BackBufferHeight);
    GLuint queries[2] = {};
    glGenQueries(2, queries);
    const GLuint bound = g_Count.boundDraw;
    g_Count = {};
    g_Count.boundDraw = bound;
    g_Count.on = true;
    glBeginQuery(GL_SAMPLES_PASSED, queries[0]);
    glBeginQuery(GL_PRIMITIVES_GENERATED, queries[1]);
    RunPass(w, nullptr);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glEndQuery(GL_SAMPLES_PASSED);
    g_Count.on = false;
    w.counted = g_Count;
    GLuint64 samples = 0, primitives = 0;
    glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &samples);
    glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &primitives);
    glDeleteQueries(2, queries);
    w.pixels = samples;
    w.primitives = primitives;
    // The counted frame's picture, for comparing the frames of two builds byte by byte.
    if (const char* out = std::getenv("ZERAV_WORLDFRAME_PICTURE")) SavePicture(*w.d3d, out);
    w.ok = w.counted.draws > 0 && w.counted.triangles > 0 && w.width > 0 && w.height > 0;
    if (!w.ok) w.failure = "the frame drew nothing";
    const auto seen = static_cast<uint64_t>(w.counted.triangles + w.counted.otherPrimitives);
    if (w.ok && w.primitives != seen) {
        w.ok = false;
        w.failure = "the GL drew " + std::to_string(w.primitives) + " primitives, the wrapped draw calls " +
                    std::to_string(seen) +
                    ": the device draws through an entry point the bench does not wrap";
    }
    return w;
}

void BM_WorldFrame(benchmark::State& state) {
    WorldFrame& w = TheWorldFrame();
    if (!w.ok) {
        state.SkipWithError(w.failure.c_str());
        return;
    }
    double mainThread = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        RunPass(w, &state, &mainThread);
        state.ResumeTiming();
    }
    state.counters["main_thread_ms"] = mainThread * 1e3 / static_cast<double>(state.iterations());
}

// Its own context: the floor's state never meets the device's. Current between Enter and Leave.
class FloorContext {
public:
    FloorContext() {
        m_Display = eglGetCurrentDisplay();
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        eglBindAPI(EGL_OPENGL_API);
        // As the device: without an OpenGL config the surfaceless context takes none.
        if (!eglChooseConfig(m_Display, wanted, &config, 1, &count) || count == 0) config = nullptr;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        m_Own = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, attributes);
    }
    ~FloorContext() {
        if (m_Own != EGL_NO_CONTEXT) eglDestroyContext(m_Display, m_Own);
    }
    FloorContext(const FloorContext&) = delete;
    FloorContext& operator=(const FloorContext&) = delete;

    bool Enter() {
        m_Context = eglGetCurrentContext();
        m_Draw = eglGetCurrentSurface(EGL_DRAW);
        m_Read = eglGetCurrentSurface(EGL_READ);
        return m_Own != EGL_NO_CONTEXT &&
               eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Own) == EGL_TRUE;
    }
    void Leave() { eglMakeCurrent(m_Display, m_Draw, m_Read, m_Context); }

private:
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLContext m_Context = EGL_NO_CONTEXT, m_Own = EGL_NO_CONTEXT;
    EGLSurface m_Draw = EGL_NO_SURFACE, m_Read = EGL_NO_SURFACE;
};

const char* kFloorVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition, 0.5, 1.0);
})";

const char* kFloorFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColour;
out vec4 oColour;
void main() {
    oColour = texture(uTex, vUv) * uColour;
})";

// Layers of indexed grids over the target, the last one over part of it, until they cover `pixels`; of
// `triangles` triangles in all, shared by area, each grid's cells near square. Vertices: x, y in clip
// space, u, v.
struct FloorMesh {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
};

FloorMesh FloorGrids(long triangles, double pixels, int width, int height) {
    const long quads = std::max(1L, (triangles + 1) / 2);
    const double layers = std::max(pixels / (static_cast<double>(width) * height), 1.0 / height);
    FloorMesh mesh;
    long made = 0;
    for (int layer = 0; layer < static_cast<int>(std::ceil(layers)); ++layer) {
        const double share = std::min(layers - layer, 1.0);
        const long last = std::lround(static_cast<double>(quads) * std::min((layer + share) / layers, 1.0));
        const long count = last - made;
        if (count <= 0) continue;
        const double across = static_cast<double>(width) / (share * height);
        const long columns = std::max(1L, std::lround(std::sqrt(static_cast<double>(count) * across)));
        const long rows = (count + columns - 1) / columns;
        const auto base = static_cast<uint32_t>(mesh.vertices.size() / 4);
        for (long r = 0; r <= rows; ++r)
            for (long c = 0; c <= columns; ++c) {
                const double u = static_cast<double>(c) / columns, v = static_cast<double>(r) / rows;
                mesh.vertices.insert(mesh.vertices.end(), {static_cast<float>(u * 2.0 - 1.0),
                                                           static_cast<float>(share * v * 2.0 - 1.0),
                                                           static_cast<float>(u), static_cast<float>(v)});
            }
        for (long q = 0; q < count; ++q, ++made) {
            const auto a = static_cast<uint32_t>(base + (q / columns) * (columns + 1) + q % columns);
            const auto b = static_cast<uint32_t>(a + 1), d = static_cast<uint32_t>(a + columns + 1),
                       e = static_cast<uint32_t>(d + 1);
            mesh.indices.insert(mesh.indices.end(), {a, b, d, b, e, d});
        }
    }
    return mesh;
}

// The floor's objects, made once in its context.
struct FloorScene {
    FloorContext context;
    GLuint program = 0, vao = 0, buffers[2] = {}, texture = 0;
    std::unique_ptr<FloorTarget> target;
    std::vector<size_t> firsts;
    std::vector<GLsizei> counts;
    long triangles = 0;
    uint64_t pixels = 0;

    // In the floor's context.
    void Make(const WorldFrame& w) {
        const FloorMesh grids =
            FloorGrids(w.counted.triangles, static_cast<double>(w.pixels), w.width, w.height);
        program = CompileFloorProgram(kFloorVertex, kFloorFragment);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grids.vertices.size() * sizeof(float)),
                     grids.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(grids.indices.size() * sizeof(uint32_t)), grids.indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
        glGenTextures(1, &texture);
        UploadSolidTexture(texture, 0xFF6A8A4Au);
        target = std::make_unique<FloorTarget>(w.width, w.height, true);
        // The triangles in as many draws as ours, whole triangles each.
        const long draws = std::max(1L, w.counted.draws);
        triangles = static_cast<long>(grids.indices.size() / 3);
        for (long d = 0; d < draws; ++d) {
            const long from = triangles * d / draws, to = triangles * (d + 1) / draws;
            firsts.push_back(static_cast<size_t>(from) * 3 * sizeof(uint32_t));
            counts.push_back(static_cast<GLsizei>((to - from) * 3));
        }
        glUseProgram(program);
        glUniform4f(glGetUniformLocation(program, "uColour"), 1.0f, 0.95f, 0.9f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // Its own figures, and the driver's first-draw work out of the timing.
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        Frame();
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 samples = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
        glDeleteQueries(1, &query);
        pixels = samples;
    }
    void Frame() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (size_t d = 0; d < firsts.size(); ++d)
            if (counts[d] > 0)
                glDrawElements(GL_TRIANGLES, counts[d], GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(firsts[d]));
        glFlush();
        glFinish();
    }
    // In the floor's context.
    void Free() {
        target.reset();
        glDeleteTextures(1, &texture);
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }
};
std::unique_ptr<FloorScene> g_Floor;

void BM_RawGLWorldFloor(benchmark::State& state) {
    WorldFrame& w = TheWorldFrame();
    if (!w.ok) {
        state.SkipWithError(w.failure.c_str());
        return;
    }
    const bool made = g_Floor != nullptr;
    if (!made) g_Floor = std::make_unique<FloorScene>();
    if (!g_Floor->context.Enter()) {
        state.SkipWithError("no second GL context for the floor");
        return;
    }
    if (!made) g_Floor->Make(w);
    const double before = ThreadCpuSeconds();
    for (auto _ : state) g_Floor->Frame();
    state.counters["main_thread_ms"] =
        (ThreadCpuSeconds() - before) * 1e3 / static_cast<double>(state.iterations());
    g_Floor->context.Leave();
}

void FreeFloor() {
    if (!g_Floor) return;
    if (g_Floor->context.Enter()) {
        g_Floor->Free();
        g_Floor->context.Leave();
    }
    g_Floor.reset();
}

// Ours and the floor take turns, a few samples each, and the best of each counts.
void RegisterWorldFrameSamples() {
    for (int i = 0; i < kSamples; ++i) {
        const std::string sample = "/sample:" + std::to_string(i);
        benchmark::RegisterBenchmark(("BM_WorldFrame" + sample).c_str(), BM_WorldFrame)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(kFramesPerSample);
        benchmark::RegisterBenchmark(("BM_RawGLWorldFloor" + sample).c_str(), BM_RawGLWorldFloor)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(kFramesPerSample);
    }
}

class WorldFrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.iterations == 0 || r.error_occurred) continue;
            const double cpu = r.GetAdjustedCPUTime() / 1000.0;
            Best* best = r.benchmark_name().find("RawGLWorldFloor") != std::string::npos ? &m_Floor
                         : r.benchmark_name().find("WorldFrame") != std::string::npos    ? &m_Ours
                                                                                         : nullptr;
            if (!best || (best->cpu > 0 && cpu >= best->cpu)) continue;
            const auto main = r.counters.find("main_thread_ms");
            *best = {cpu, main != r.counters.end() ? main->second.value : 0.0, r.GetAdjustedRealTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Print(const WorldFrame& w) const {
        if (!w.ok) {
            std::printf("world frame: %s\n", w.failure.c_str());
            return false;
        }
        const double target = static_cast<double>(w.width) * w.height;
        std::printf(
            "world frame (%dx%d: %ld draws, %ld render-target runs, %ld triangles, %ld other primitives, "
            "%.2f million pixels shaded, %.2f of the target): %.3f ms CPU, all threads (%.3f ms on the main "
            "thread, %.1f ms wall; best of %d samples of %d)\n",
            w.width, w.height, w.counted.draws, w.counted.passes, w.counted.triangles,
            w.counted.otherPrimitives, static_cast<double>(w.pixels) / 1e6,
            static_cast<double>(w.pixels) / target, m_Ours.cpu * 1000.0, m_Ours.mainMs, m_Ours.wallMs,
            kSamples, kFramesPerSample);
        std::printf(
            "same draws, triangles and pixels through raw GL, one program, no state changes (floor: %ld "
            "triangles, %.2f million pixels): %.3f ms CPU (%.3f ms on the main thread, %.1f ms wall)\n",
            g_Floor ? g_Floor->triangles : 0L, g_Floor ? static_cast<double>(g_Floor->pixels) / 1e6 : 0.0,
            m_Floor.cpu * 1000.0, m_Floor.mainMs, m_Floor.wallMs);
        if (m_Ours.cpu <= 0 || m_Floor.cpu <= 0) return false;
        return bench::WithinLimit("ratio ours / floor", m_Ours.cpu / m_Floor.cpu, kWorldFrameRatioLimit);
    }

private:
    // The best sample's process CPU seconds a frame, and its main thread's and wall milliseconds.
    struct Best {
        double cpu = 0, mainMs = 0, wallMs = 0;
    };
    Best m_Ours, m_Floor;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterWorldFrameSamples();
    WorldFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.Print(TheWorldFrame());
    FreeFloor();
    TheWorldFrame().client.reset();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

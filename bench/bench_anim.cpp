// Loads 200 skinned meshes and 200 animations from a generated pack through the resource manager
// (parsing, chunk concatenation, buffers on the null device), against reading the same bytes from
// the pack with the memory file, and prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchLimit.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixModelLayer.h"
#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "fixtures/CafWriter.h"
#include "fixtures/CmfWriter.h"
#include "fixtures/GemPackWriter.h"
#include "platform/d3d9/D3D9.h"
#include "render/HalixVertexBuffer.h"

namespace {

// The limit holds for wall time, not CPU time. At 10 ms to read the bytes, a load of 38 ms gives
// 3.8 and passes, while 41 ms gives 4.1 and makes the program return 1.
constexpr double kLoadReadRatioLimit = 4.0;

constexpr int kMeshes = 200;
constexpr int kAnimations = 200;

struct AnimCorpus {
    std::string root;
    std::vector<std::string> meshPaths, animationPaths;
    uint64_t bytes = 0;
};

// Borrowed from main's stack: set once the pack exists, and valid while the benchmarks run.
AnimCorpus* g_AnimCorpus = nullptr;
// Sums over every call of the benchmark functions, the library's shorter trial runs included. main
// divides them by the round counts, so each round weighs the same.
double g_LoadSeconds = 0, g_ReadSeconds = 0;
int64_t g_LoadRounds = 0, g_ReadRounds = 0;
// The same rounds in CPU time of the benchmark's thread (the kernel's copying included): time the machine's
// other load takes from the thread does not count there.
double g_LoadCpu = 0, g_ReadCpu = 0;

// Seconds and nanoseconds joined into one figure: 2 s and 500000000 ns give 2.5. Only differences
// between two calls on the same thread mean anything.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Builds one mesh as bytes: two submeshes, each with 300 vertices, 400 faces and two chunk
// variants of 20 and 30 bones. Every mesh in the pack is a copy of it.
std::string BenchMesh() {
    std::vector<fixtures::CmfSubmesh> submeshes(2);
    for (auto& s : submeshes) {
        s.material = "skin";
        fixtures::CmfVertex v;
        v.uvs = {{0.5f, 0.5f}};
        fixtures::CmfInfluence i;
        i.bone = "Bip01 Spine";
        v.influences = {i};
        s.vertices.assign(300, v);
        // The modulo keeps the corners inside the 300 vertices when the faces run past them: face
        // 299 is 299, 0, 1.
        for (int f = 0; f < 400; ++f) s.faces.push_back({f % 300, (f + 1) % 300, (f + 2) % 300});
        for (int variant = 0; variant < 2; ++variant) {
            fixtures::CmfChunk c;
            for (int b = 0; b < (variant ? 30 : 20); ++b) c.bones.push_back("Bip01 Bone" + std::to_string(b));
            c.vertices.resize(300);
            // 1200 indices make 400 triangles, as many as the faces above, and the modulo keeps
            // them below the chunk's 300 vertices.
            for (int k = 0; k < 1200; ++k) c.indices.push_back(static_cast<uint16_t>(k % 300));
            s.chunks[0][variant] = {c};
        }
    }
    return fixtures::WriteCmf(1100, submeshes);
}

std::string BenchAnimation() {
    std::vector<fixtures::CafTrack> tracks(40);
    for (size_t t = 0; t < tracks.size(); ++t) {
        tracks[t].bone = "Bip01 Bone" + std::to_string(t);
        tracks[t].keys.resize(30);
        // Key times run evenly from 0 to 1 with both ends included: key 0 is at 0 and key 29 at
        // 29/29 = 1, hence the division by 29 and not 30.
        for (size_t k = 0; k < 30; ++k) tracks[t].keys[k].time = static_cast<float>(k) / 29.0f;
    }
    return fixtures::WriteCaf(1100, 1.0f, 0, tracks);
}

// Writes the pack and its config file into a new temporary folder and fills the path lists. It
// returns false at the first step that fails, and main then runs no benchmark.
bool GenerateAnimCorpus(AnimCorpus& c) {
    // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not
    // a pointer to a literal.
    char templ[] = "/tmp/zerav-bench-anim-XXXXXX";
    if (!mkdtemp(templ)) return false;
    // Set before anything is written, so that main can remove the folder even when a later step
    // fails.
    c.root = templ;
    testsupport::GemPackWriter pack;
    const std::string mesh = BenchMesh(), animation = BenchAnimation();
    for (int i = 0; i < kMeshes; ++i) {
        const std::string name = "mesh" + std::to_string(i) + ".gmf";
        pack.Add(name, mesh);
        c.meshPaths.push_back(c.root + "\\model\\" + name);
        c.bytes += mesh.size();
    }
    for (int i = 0; i < kAnimations; ++i) {
        const std::string name = "anim" + std::to_string(i) + ".gaf";
        pack.Add(name, animation);
        c.animationPaths.push_back(c.root + "\\model\\" + name);
        c.bytes += animation.size();
    }
    if (!pack.Write(c.root + "/model.pak")) return false;
    FILE* cfg = fopen((c.root + "/gem.cfg").c_str(), "wb");
    if (!cfg) return false;
    const std::string line = testsupport::GemConfigLine("\\model\\", "model.pak");
    fwrite(line.data(), 1, line.size(), cfg);
    fclose(cfg);
    return true;
}

// Each round loads the whole corpus into a fresh resource manager, so nothing is left over in a
// manager from the round before. Creating and deleting the manager stays outside both the
// library's timing and the clocks kept here.
void BM_LoadMeshesAndAnimations(benchmark::State& state) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = params.BackBufferHeight = 64;
    IDirect3DDevice9* d3d = nullptr;
    IDirect3DDevice9::CreateNull(params, 0, &d3d);
    HalixVertexBufferFactory skin68(0, d3d, 68), skin52(0, d3d, 52), static36(0x152, d3d, 36),
        static44(0x252, d3d, 44);
    HalixIndexBufferFactory indices(d3d);
    HalixMeshDevice device{true, &skin68, &skin52, &static36, &static44, &indices};
    // The lambda copies the struct, but the pointers in it lead to the factories on this stack
    // frame. That is why the seam is cleared again before the function returns.
    HalixCoreMesh::MeshDeviceSeam() = [device] { return device; };
    HalixModelLayer::RegisterResourceClasses();
    for (auto _ : state) {
        state.PauseTiming();
        auto* manager = new HalixResourceManager();
        // Each budget is 512 << 20 = 536870912 bytes, which still fits in 32 unsigned bits.
        manager->SetBudgets(512u << 20, 512u << 20, 512u << 20, 512u << 20);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        int loaded = 0;
        ResourceRequest request;
        request.kind = 10;
        request.skinned = true;
        for (const std::string& path : g_AnimCorpus->meshPaths) {
            request.path = path;
            HalixResource* mesh = manager->FindResource(manager->FindHandle(request));
            // Adds 1 only for a resource that was found and is loaded. A complete round therefore
            // ends at 200 + 200 = 400, which is checked after the clocks have been read.
            loaded += mesh && !mesh->IsUnloaded();
        }
        // The same request object goes on to the animations: only the kind and the path change.
        request.kind = 30;
        for (const std::string& path : g_AnimCorpus->animationPaths) {
            request.path = path;
            HalixResource* animation = manager->FindOrReloadResource(manager->FindHandle(request));
            loaded += animation && !animation->IsUnloaded();
        }
        g_LoadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_LoadCpu += ThreadCpuSeconds() - c0;
        ++g_LoadRounds;
        if (loaded != kMeshes + kAnimations) state.SkipWithError("a resource did not load");
        state.PauseTiming();
        delete manager;
        state.ResumeTiming();
    }
    HalixCoreMesh::MeshDeviceSeam() = nullptr;
    d3d->Release();
}

// The baseline: the same 400 paths read through the memory file with no parsing. A new file object
// for each path puts its set-up and release inside the measured time too.
void BM_ReadSameBytes(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        for (const auto* paths : {&g_AnimCorpus->meshPaths, &g_AnimCorpus->animationPaths})
            for (const std::string& path : *paths) {
                EngineMemoryFile file;
                if (!file.Load(path)) state.SkipWithError("pack read failed");
                // Keeps the optimiser from treating the loaded data as unused.
                benchmark::DoNotOptimize(file.GetData());
            }
        g_ReadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_ReadCpu += ThreadCpuSeconds() - c0;
        ++g_ReadRounds;
    }
}

BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadMeshesAndAnimations)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    AnimCorpus corpus;
    const bool ok = GenerateAnimCorpus(corpus);
    GemFileSystem* fs = nullptr;
    if (ok) {
        GemFileSystemConfig cfg;
        cfg.usePacks = cfg.mapPacks = cfg.createMapping = true;
        cfg.baseFolder = corpus.root;
        fs = new GemFileSystem(cfg);
        g_AnimCorpus = &corpus;
        printf("corpus: %d meshes, %d animations, %.1f MB in one pack\n", kMeshes, kAnimations,
               static_cast<double>(corpus.bytes) / (1 << 20));
        benchmark::RunSpecifiedBenchmarks();
    } else {
        fprintf(stderr, "cannot generate the pack under /tmp\n");
    }
    // The file system goes before its folder is removed, as it was set up to map the pack that
    // lies there. When generation failed the pointer is null and the delete does nothing.
    delete fs;
    std::error_code ec;
    // With the error code argument a failed removal does not throw, so the results are still
    // printed.
    if (!corpus.root.empty()) std::filesystem::remove_all(corpus.root, ec);
    benchmark::Shutdown();
    // A benchmark that never ran, for example one left out by a filter on the command line, counts
    // as a failure. This also keeps the divisions below from dividing by zero.
    if (!ok || g_LoadRounds == 0 || g_ReadRounds == 0) return 1;
    const double load = g_LoadSeconds / static_cast<double>(g_LoadRounds) * 1000;
    const double read = g_ReadSeconds / static_cast<double>(g_ReadRounds) * 1000;
    printf("load 200 meshes + 200 animations: %.2f ms; read the same bytes: %.2f ms; load/read ratio: %.2f",
           load, read, load / read);
    if (g_LoadCpu > 0 && g_ReadCpu > 0)
        printf(" (in CPU time: %.2f)", (g_LoadCpu / static_cast<double>(g_LoadRounds)) /
                                           (g_ReadCpu / static_cast<double>(g_ReadRounds)));
    printf("\n");
    return bench::WithinLimit("load/read ratio", load / read, kLoadReadRatioLimit) ? 0 : 1;
}

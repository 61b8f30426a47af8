// Reads every entry of a generated pack of 10,000 files (1 KB to 1 MB) through GemFileSystem and
// the same bytes from loose files, and prints both throughputs and their ratio; the floor is copying the
// same entries from memory, and pack reads are printed against it too. Entries of 64 KB and more come
// through pread by design (the kernel copies them out of the page cache); a second floor does just that
// on the pack's own descriptor, so what the reader adds on top of the unavoidable copy shows apart.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchLimit.h"
#include "core/GemFileSystem.h"
#include "fixtures/GemPackWriter.h"

namespace {

constexpr double kFloorRatioLimit = 1.5;

constexpr int kFiles = 10000;

// Index i means the same file in all three lists, and the benchmarks walk them in the same order,
// so each pass moves the same bytes.
struct Corpus {
    std::string root;
    std::vector<std::string> packPaths;
    std::vector<std::string> loosePaths;
    std::vector<std::pair<size_t, size_t>> entries;  // offset and size of each entry in the pack
    uint64_t totalBytes = 0;
};

// Points at main's local corpus and is set only once generation has succeeded; the benchmarks
// dereference it without a test.
Corpus* g_Corpus = nullptr;
// Every timed pass counts, the first ones too: a pack is mapped once per run and each file is read cold.
double g_PackSeconds = 0, g_UnmappedSeconds = 0, g_LooseSeconds = 0, g_MemorySeconds = 0, g_KernelSeconds = 0;
// The same passes in CPU time of the reading thread (the kernel's copying included): the machine's other
// load does not count there.
double g_PackCpu = 0, g_MemoryCpu = 0, g_KernelCpu = 0;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
// Each sum of bytes grows together with its sum of seconds, so the throughputs hold however many
// passes the library chooses to run.
uint64_t g_PackBytes = 0, g_UnmappedBytes = 0, g_LooseBytes = 0, g_MemoryBytes = 0, g_KernelBytes = 0;

// Writes each file twice, once into the pack and once loose, and then the index and the
// configuration line that ties the pack to its path prefix. Returns false at the first file that
// cannot be opened or index that cannot be written.
bool Generate(Corpus& c) {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char templ[] = "/tmp/zerav-bench-packs-XXXXXX";
    if (!mkdtemp(templ)) return false;
    // Set before any later step can fail, so that main can remove a half-made folder.
    c.root = templ;
    std::filesystem::create_directories(c.root + "/loose");
    // The fixed seed repeats the same sizes and bytes from run to run.
    std::mt19937 rng(1234);
    // Uniform in the logarithm, so each doubling of size gets about as many files as the next. The
    // mean is near 148 KB and the pack near 1.4 GB, which fits the 32-bit offsets given to
    // AddEntry; many more or larger files would not.
    std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(1024.0 * 1024.0));
    testsupport::GemPackWriter index;
    FILE* data = fopen((c.root + "/bench.pak").c_str(), "wb");
    if (!data) return false;
    std::string header = index.DataHeader();
    fwrite(header.data(), 1, header.size(), data);
    // Tracks the write position in the pack. The first entry starts right after the header, and
    // every entry must be written in the order it is indexed.
    uint64_t offset = header.size();
    std::string bytes;
    for (int i = 0; i < kFiles; ++i) {
        // The fraction is cut off, so no entry exceeds 1 << 20, the size of the read buffers
        // below.
        size_t size = static_cast<size_t>(std::exp(logSize(rng)));
        bytes.resize(size);
        // Only one byte in 64 is refreshed, which varies the contents cheaply.
        for (size_t k = 0; k < size; k += 64) bytes[k] = static_cast<char>(rng());
        char name[64];
        // File 1234 becomes d34\f01234.bin. The folder part always has three characters, which the
        // two substrings for the loose path rely on: the first 3 give d34, and from the fifth on
        // f01234.bin.
        snprintf(name, sizeof name, "d%02d\\f%05d.bin", i % 100, i);
        index.AddEntry(name, static_cast<uint32_t>(offset), static_cast<uint32_t>(size));
        c.entries.emplace_back(static_cast<size_t>(offset), size);
        fwrite(bytes.data(), 1, size, data);
        offset += size;
        std::string dir = c.root + "/loose/" + std::string(name, 3);
        std::filesystem::create_directories(dir);
        std::string loose = dir + "/" + std::string(name + 4);
        FILE* f = fopen(loose.c_str(), "wb");
        if (!f) return false;
        fwrite(bytes.data(), 1, size, f);
        fclose(f);
        c.packPaths.push_back(c.root + "\\bench\\" + name);
        c.loosePaths.push_back(loose);
        c.totalBytes += size;
    }
    // Closing flushes the pack, so the benchmarks find it complete when they open it by path.
    fclose(data);
    if (!index.WriteIndex(c.root + "/bench.gel")) return false;
    FILE* cfg = fopen((c.root + "/gem.cfg").c_str(), "wb");
    if (!cfg) return false;
    std::string line = testsupport::GemConfigLine("\\bench\\", "bench.pak");
    fwrite(line.data(), 1, line.size(), cfg);
    fclose(cfg);
    return true;
}

// One body for both pack benchmarks. The flag switches both mapping options and chooses which set
// of totals the pass is added to.
void ReadPack(benchmark::State& state, bool mapped) {
    GemFileSystemConfig cfg;
    cfg.usePacks = true;
    cfg.mapPacks = mapped;
    cfg.createMapping = mapped;
    cfg.baseFolder = g_Corpus->root + "/";
    // Constructed outside the timed loop, so its own set-up is not in the figures, while Open and
    // Close of each entry are.
    GemFileSystem fs(cfg);
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        uint64_t bytes = 0;
        for (const std::string& path : g_Corpus->packPaths) {
            GemFile* f = fs.Open(path);
            if (!f) {
                state.SkipWithError("pack entry missing");
                return;
            }
            size_t n = static_cast<size_t>(fs.GetSize(f));
            if (!fs.Read(f, buf.data(), n)) state.SkipWithError("pack read failed");
            // Needs n of at least 1, which the sizes of about 1 KB and up guarantee.
            benchmark::DoNotOptimize(buf[n - 1]);
            bytes += n;
            fs.Close(f);
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Only the mapped reads keep a CPU total, since only they are compared with the floors in
        // CPU time.
        if (mapped) g_PackCpu += ThreadCpuSeconds() - c0;
        (mapped ? g_PackSeconds : g_UnmappedSeconds) += s;
        (mapped ? g_PackBytes : g_UnmappedBytes) += bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_Corpus->totalBytes));
}

void BM_PackMapped(benchmark::State& state) {
    ReadPack(state, true);
}
void BM_PackUnmapped(benchmark::State& state) {
    ReadPack(state, false);
}

// The plain stdio counterpart of ReadPack: open, find the size, read and close are all inside the
// timing, as they are there.
void BM_LooseFiles(benchmark::State& state) {
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        uint64_t bytes = 0;
        for (const std::string& path : g_Corpus->loosePaths) {
            FILE* f = fopen(path.c_str(), "rb");
            if (!f) {
                state.SkipWithError("loose file missing");
                return;
            }
            fseek(f, 0, SEEK_END);
            size_t n = static_cast<size_t>(ftell(f));
            fseek(f, 0, SEEK_SET);
            if (fread(buf.data(), 1, n, f) != n) state.SkipWithError("loose read failed");
            benchmark::DoNotOptimize(buf[n - 1]);
            bytes += n;
            fclose(f);
        }
        g_LooseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_LooseBytes += bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_Corpus->totalBytes));
}

// The physical floor: the pack's bytes already in memory, each entry copied out as a read would.
void BM_MemoryCopy(benchmark::State& state) {
    std::vector<char> pack;
    {
        FILE* f = fopen((g_Corpus->root + "/bench.pak").c_str(), "rb");
        if (!f) {
            state.SkipWithError("pack missing");
            return;
        }
        fseek(f, 0, SEEK_END);
        // Sizing the buffer writes to all of it, so its page faults and the file read stay outside
        // the timed loop.
        pack.resize(static_cast<size_t>(ftell(f)));
        fseek(f, 0, SEEK_SET);
        const size_t got = fread(pack.data(), 1, pack.size(), f);
        fclose(f);
        if (got != pack.size()) {
            state.SkipWithError("pack read failed");
            return;
        }
    }
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        uint64_t bytes = 0;
        for (const auto& [offset, n] : g_Corpus->entries) {
            std::memcpy(buf.data(), pack.data() + offset, n);
            // Every copy lands in the same buffer; these two calls keep the compiler from dropping
            // one that the next would overwrite.
            benchmark::DoNotOptimize(buf[n - 1]);
            benchmark::ClobberMemory();
            bytes += n;
        }
        g_MemorySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_MemoryCpu += ThreadCpuSeconds() - c0;
        g_MemoryBytes += bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_Corpus->totalBytes));
}

// The floor with the reader's unavoidable step: small entries copied from the pack's mapping, the
// others read with pread from its descriptor, as the mapped reader does, with nothing around them.
void BM_KernelCopy(benchmark::State& state) {
    const int fd = open((g_Corpus->root + "/bench.pak").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError("pack missing");
        return;
    }
    // mmap rejects a zero length, so an empty pack, or a failed seek giving -1, is turned into
    // MAP_FAILED and takes the same way out.
    const off_t size = lseek(fd, 0, SEEK_END);
    void* map =
        size > 0 ? mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (map == MAP_FAILED) {
        close(fd);
        state.SkipWithError("pack cannot be mapped");
        return;
    }
    const auto* bytesOfPack = static_cast<const char*>(map);
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        uint64_t bytes = 0;
        for (const auto& [offset, n] : g_Corpus->entries) {
            // The 64 KB bound has to match the reader's own, or the floor would measure a
            // different mix. About 6 in 10 entries fall below it, but they hold only some 6
            // percent of the bytes. The pread call takes its offset directly, so no seek is
            // needed.
            if (n < 64 * 1024) {
                std::memcpy(buf.data(), bytesOfPack + offset, n);
            } else if (pread(fd, buf.data(), n, static_cast<off_t>(offset)) != static_cast<ssize_t>(n)) {
                state.SkipWithError("pack read failed");
                break;
            }
            benchmark::DoNotOptimize(buf[n - 1]);
            benchmark::ClobberMemory();
            bytes += n;
        }
        g_KernelSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_KernelCpu += ThreadCpuSeconds() - c0;
        g_KernelBytes += bytes;
    }
    munmap(map, static_cast<size_t>(size));
    close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_Corpus->totalBytes));
}

// They run in this order, and each repeats until about 3 seconds of timing have been gathered.
BENCHMARK(BM_MemoryCopy)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_KernelCopy)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LooseFiles)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PackMapped)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PackUnmapped)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Corpus corpus;
    bool ok = Generate(corpus);
    if (ok) {
        g_Corpus = &corpus;
        printf("corpus: %d files, %.1f MB\n", kFiles, static_cast<double>(corpus.totalBytes) / (1 << 20));
        benchmark::RunSpecifiedBenchmarks();
    } else {
        fprintf(stderr, "cannot generate the pack under /tmp\n");
    }
    std::error_code ec;
    // Runs after a failed generation too. The root is empty only when no folder was made, and then
    // nothing is removed. The error_code form keeps a failed removal from throwing.
    if (!corpus.root.empty()) std::filesystem::remove_all(corpus.root, ec);
    benchmark::Shutdown();
    // A pass that was filtered out leaves its total at 0, which ends the run as a failure and also
    // keeps the divisions below from dividing by zero.
    if (!ok || g_PackSeconds <= 0 || g_LooseSeconds <= 0 || g_MemorySeconds <= 0) return 1;
    auto mbps = [](uint64_t bytes, double seconds) {
        return static_cast<double>(bytes) / seconds / (1 << 20);
    };
    double pack = mbps(g_PackBytes, g_PackSeconds);
    double unmapped = g_UnmappedSeconds > 0 ? mbps(g_UnmappedBytes, g_UnmappedSeconds) : 0;
    double loose = mbps(g_LooseBytes, g_LooseSeconds);
    printf("pack (mapped) throughput: %.1f MB/s\npack (file reads) throughput: %.1f MB/s\n", pack, unmapped);
    double memory = mbps(g_MemoryBytes, g_MemorySeconds);
    printf("loose files throughput: %.1f MB/s\npack/loose ratio: %.2f (file reads: %.2f)\n", loose,
           pack / loose, unmapped / loose);
    printf("memory copy throughput: %.1f MB/s\npack (mapped) reads take %.2f times the memory copy", memory,
           memory / pack);
    // Compared as CPU seconds per byte, because the two benchmarks may have made different numbers
    // of passes.
    if (g_MemoryCpu > 0 && g_MemoryBytes > 0 && g_PackBytes > 0)
        printf(" (in CPU time: %.2f)", (g_PackCpu / static_cast<double>(g_PackBytes)) /
                                           (g_MemoryCpu / static_cast<double>(g_MemoryBytes)));
    printf("\n");
    if (g_KernelSeconds > 0 && g_KernelBytes > 0) {
        const double kernel = mbps(g_KernelBytes, g_KernelSeconds);
        printf(
            "pread floor (entries of 64 KB and more read by the kernel, the rest copied from the mapping) "
            "throughput: %.1f MB/s, %.2f times the memory copy\npack (mapped) reads take %.2f times the "
            "pread "
            "floor",
            kernel, memory / kernel, kernel / pack);
        if (g_KernelCpu > 0 && g_PackBytes > 0)
            printf(" (in CPU time: %.2f)", (g_PackCpu / static_cast<double>(g_PackBytes)) /
                                               (g_KernelCpu / static_cast<double>(g_KernelBytes)));
        printf("\n");
        // Throughputs are inverse to times: 3000 MB/s for the floor against 2400 for the pack
        // gives 1.25, within 1.5.
        return bench::WithinLimit("pack (mapped) reads / pread floor", kernel / pack, kFloorRatioLimit) ? 0
                                                                                                        : 1;
    }
    // Reached when the pread floor has no result, since there is then nothing to judge the pack
    // by.
    return 1;
}

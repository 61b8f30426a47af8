// Table loading against reading the same bytes: a generated Text.bin of 200,000 entries and a
// 100,000-record table. Prints the load time over the plain read time for each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchLimit.h"
#include "fixtures/TableWriter.h"
#include "tables/CBinTableReader.h"
#include "tables/CTextTable.h"

namespace {

constexpr int kTextEntries = 200000;
constexpr int kRecords = 100000;
// The last field written in Generate is a 4-byte integer at 740, which ends the record at 744. The
// table is thus 74,400,000 bytes of records.
constexpr size_t kRecordSize = 744;
// Beside heavy work (wall time): text 1.4-1.8, records 0.65-1.3.
constexpr double kTextLoadReadLimit = 3.0;
constexpr double kTableLoadReadLimit = 2.5;

// Empty until Generate sets it; TextFile, TableFile and the text benchmark build their paths from
// it.
std::string g_Folder;

std::string TextFile() {
    return g_Folder + "/Text.bin";
}
std::string TableFile() {
    return g_Folder + "/Monster.bin";
}

void Generate() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/zerav-bench-tables-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    g_Folder = pattern;
    testsupport::TableWriter text(CTextTable::kTextRecordSize);
    for (int i = 0; i < kTextEntries; ++i) {
        // Every fourth entry gets a voice path, such as voice\8.ogg for entry 8, and the others an
        // empty one, so the load meets both cases.
        std::string voice = i % 4 == 0 ? "voice\\" + std::to_string(i) + ".ogg" : std::string();
        text.AppendRecord(
            testsupport::tables::TextRecord(i, "text number " + std::to_string(i) + " {0} {1}", voice));
    }
    text.WriteTo(TextFile());
    testsupport::TableWriter table(kRecordSize);
    for (int i = 0; i < kRecords; ++i) table.Add().I32(0, i).Text(4, 50, "monster").I32(740, i);
    table.WriteTo(TableFile());
}

void ReadBytes(benchmark::State& state, const std::string& path) {
    // A fresh buffer each time, as a loader that reads the file once has.
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const size_t size = static_cast<size_t>(std::ftell(f));
        std::fseek(f, 0, SEEK_SET);
        // new char[size] leaves the bytes unset. std::make_unique would zero them first and add
        // that time to the floor.
        std::unique_ptr<char[]> buffer(new char[size]);
        size_t got = std::fread(buffer.get(), 1, size, f);
        std::fclose(f);
        // Keeps the compiler from dropping the read as unused.
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.get());
    }
}

void BM_TextRead(benchmark::State& state) {
    ReadBytes(state, TextFile());
}
void BM_TextLoad(benchmark::State& state) {
    for (auto _ : state) {
        // Loading happens in the constructor, and the table is destroyed in the same iteration, so
        // freeing it is timed too.
        CTextTable table(g_Folder.c_str());
        if (table.TextCount() != kTextEntries) state.SkipWithError("Text.bin did not load");
        benchmark::DoNotOptimize(table.GetText(kTextEntries / 2));
    }
}
void BM_TableRead(benchmark::State& state) {
    ReadBytes(state, TableFile());
}
void BM_TableLoad(benchmark::State& state) {
    for (auto _ : state) {
        CBinTableReader reader(kRecordSize);
        if (!reader.Load(TableFile().c_str()) || reader.RecordCount() != kRecords)
            state.SkipWithError("table did not load");
        // Asks for the last record, which exists only if the whole table was taken in.
        benchmark::DoNotOptimize(reader.Record(kRecords - 1).data());
    }
}

BENCHMARK(BM_TextRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Names carry no suffix here, so Ratio can look them up exactly; an option such as MinTime
        // would change the key. A repeated name keeps its last time.
        for (const Run& r : runs) m_Times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Loading against reading the same bytes (the floor); a missing run counts as a failure.
    bool Ratio(const char* what, const std::string& load, const std::string& read, double limit) {
        // count comes first because operator[] would insert a zero for a missing name.
        if (!m_Times.count(load) || !m_Times.count(read) || m_Times[read] <= 0) {
            std::printf("%s: no time measured\n", what);
            return false;
        }
        // Both times use the same unit, so it cancels out: 30 ms over 20 ms is 1.5.
        return bench::WithinLimit(what, m_Times[load] / m_Times[read], limit);
    }

private:
    std::map<std::string, double> m_Times;
};

}  // namespace

int main(int argc, char** argv) {
    // The files must exist before any benchmark runs, and they are removed only after the last
    // one.
    Generate();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The text table splits and copies every entry; the record table hands out the bytes it read.
    const bool text = reporter.Ratio("Text.bin, 200000 entries, load/read ratio", "BM_TextLoad",
                                     "BM_TextRead", kTextLoadReadLimit);
    const bool table = reporter.Ratio("table, 100000 records of 744 bytes, load/read ratio", "BM_TableLoad",
                                      "BM_TableRead", kTableLoadReadLimit);
    std::filesystem::remove_all(g_Folder);
    benchmark::Shutdown();
    // Both ratios are worked out before this test, so a failure of the first does not hide the
    // second.
    return text && table ? 0 : 1;
}

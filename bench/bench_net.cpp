// Received messages per second through framing, decipher and dispatch on one core, against bare RC4
// over the bodies the pipeline deciphers (its floor) and a memcpy of the same bytes. The socket is left
// out: bytes are put into the receive ring as a receive would, and the main thread's drain runs on the
// same thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchLimit.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/vkTCPBase.h"
#include "platform/crypto/LibCrypto.h"

namespace {

constexpr double kFloorRatioLimit = 4.0;

// A round is 256 * (4 + 48) = 13312 bytes, all put into the receive ring at once.
constexpr int kMessagesPerRound = 256;
// Must stay below 256, as MakeStream writes the length into one byte and a zero high byte.
constexpr int kBodyBytes = 48;

class LocalBase : public vkTCPBase {
public:
    // The connection is attached to descriptor -1, so there is no socket behind it and mf__close
    // has nothing to do.
    explicit LocalBase(const vkClientGroup& g) : vkTCPBase(&g, 1, 20, 8192, false) {
        Connection(0)->mf__Attach(-1, 15, 14, 8192);
    }
    int mf__close() override { return 0; }
};

vkClientGroup OneConnection() {
    vkClientGroup g;
    g.address = "127.0.0.1";
    g.count = 1;
    return g;
}

// Collects what the handler reads, so that the compiler cannot drop the reads as unused.
uint64_t g_Sink = 0;
// Serves both ids and reads 8 of the 48 body bytes, so the handler's own share of the time stays
// small and equal for the two.
int ReadBody(CPacketReader* r) {
    uint32_t a = 0, b = 0;
    r->ReadU32(&a);
    r->ReadU32(&b);
    g_Sink += a ^ b;
    return 0;
}

// Half the ids carry the receive cipher bit, as in a game session.
std::string MakeStream() {
    std::string s;
    for (int i = 0; i < kMessagesPerRound; ++i) {
        // Odd messages get 0x4101 and even ones 0x1205, 128 of each, in alternation.
        uint16_t id = (i & 1) ? 0x4101 : 0x1205;
        // The header is the id and then the body length, each low byte first, and the length
        // leaves out the header itself. Message 1 starts 01 41 30 00.
        s.push_back(static_cast<char>(id & 0xFF));
        s.push_back(static_cast<char>(id >> 8));
        s.push_back(static_cast<char>(kBodyBytes));
        s.push_back(0);
        // The bodies are plain bytes even under the cipher id. Deciphering turns them into other
        // values, which is harmless here: the handler checks nothing, and RC4's work depends on
        // length alone.
        for (int k = 0; k < kBodyBytes; ++k) s.push_back(static_cast<char>(i + k));
    }
    return s;
}

void BM_FrameDecipherDispatch(benchmark::State& state) {
    CProtocolDataPool pool(300, 50);
    CDisposer disposer(0);
    disposer.RegisterProtocol(0x4101, 1, 1, nullptr, ReadBody, 1, 0, 1, 1023, 3600.0f);
    disposer.RegisterProtocol(0x1205, 1, 1, nullptr, ReadBody, 1, 0, 1, 1023, 3600.0f);
    const char key[] = "bench-key";
    // The length leaves out the terminating zero. BM_Rc4 uses the same nine bytes.
    CServerPacketManager::SetMessageCipherKey(key, sizeof(key) - 1);
    vkClientGroup g = OneConnection();
    LocalBase base(g);
    vkPseudoTCP& conn = *base.Connection(0);
    CServerPacketManager connection;
    const std::string stream = MakeStream();
    for (auto _ : state) {
        vkSpan spans[2];
        uint32_t total = 0;
        conn.RecvQueue()->GetWriteSpans(spans, total);
        // The free space may wrap round the end of the ring. With 5000 bytes in the first span,
        // the other 8312 go to the second, so the two together must hold a whole round.
        size_t first = std::min<size_t>(stream.size(), spans[0].length);
        std::memcpy(spans[0].data, stream.data(), first);
        std::memcpy(spans[1].data, stream.data() + first, stream.size() - first);
        // Told how many bytes were just written, this comes before the dispatch, which then drains
        // what it queued.
        conn.mf__UpdateAllQueues(*base.PublicQueue(), static_cast<uint32_t>(stream.size()));
        connection.DispatchMessages(base, 3);
    }
    benchmark::DoNotOptimize(g_Sink);
    state.SetItemsProcessed(state.iterations() * kMessagesPerRound);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_FrameDecipherDispatch);

// The deciphering alone: one keystream call per enciphered body, as the pipeline makes.
void BM_Rc4(benchmark::State& state) {
    const char key[] = "bench-key";
    crypto::Rc4 cipher;
    cipher.SetKey(key, sizeof(key) - 1);
    std::string stream = MakeStream();
    std::vector<uint8_t*> bodies;
    for (size_t at = 0; at < stream.size(); at += 4 + kBodyBytes) {
        // The casts to uint8_t keep a byte of 0x80 or above from being sign-extended into the id.
        const uint16_t id = static_cast<uint8_t>(stream[at]) | static_cast<uint8_t>(stream[at + 1]) << 8;
        // The pointers stay valid because stream is not resized after this.
        if (id & CServerPacketManager::kRecvCipherBit)
            bodies.push_back(reinterpret_cast<uint8_t*>(&stream[at + 4]));
    }
    for (auto _ : state) {
        for (uint8_t* body : bodies) cipher.Apply(body, body, kBodyBytes);
        benchmark::ClobberMemory();
    }
    // Counts all 256 messages although only the enciphered half is worked on, so the rate is per
    // message of the stream and can be set against the pipeline's.
    state.SetItemsProcessed(state.iterations() * kMessagesPerRound);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_Rc4);

void BM_Memcpy(benchmark::State& state) {
    const std::string stream = MakeStream();
    std::vector<char> out(stream.size());
    for (auto _ : state) {
        std::memcpy(out.data(), stream.data(), stream.size());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(out.data());
    state.SetItemsProcessed(state.iterations() * kMessagesPerRound);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_Memcpy);

class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& r : reports) {
            // This counter exists because the benchmarks call SetItemsProcessed.
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) rates[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(reports);
    }
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The lookup is by exact name, and options such as MinTime would add a suffix to it. A
    // benchmark that was filtered out reads as 0 and makes the run fail below.
    double net = reporter.rates["BM_FrameDecipherDispatch"];
    double rc4 = reporter.rates["BM_Rc4"];
    double copy = reporter.rates["BM_Memcpy"];
    benchmark::Shutdown();
    if (net <= 0 || rc4 <= 0 || copy <= 0) return 1;
    std::printf(
        "messages/s: %.0f through framing+decipher+dispatch, %.0f as bare RC4 of the enciphered bodies, "
        "%.0f as memcpy; the pipeline runs at %.2f of bare RC4's rate\n",
        net, rc4, copy, net / rc4);
    // Rates are inverse to times, so rc4 / net is the pipeline's time over RC4's: 12 million
    // against 4 million messages a second gives 3, within the limit of 4.
    return bench::WithinLimit("time of a message / bare RC4 (floor)", rc4 / net, kFloorRatioLimit) ? 0 : 1;
}

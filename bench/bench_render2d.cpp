// One display pass of the 2D layer on the null device: 2,000 sprites from 40 textures through the
// batcher and 200 text lines (Korean and Latin, a third with a shadow) through the sprite queue,
// then the three layer flushes. Prints the CPU time of a pass against the 30 ms frame budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "BenchLimit.h"
#include "platform/d3d9/D3DXFont.h"
#include "render/HalixMultiRender.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kTexts = 200;
constexpr int kTextures = 40;
constexpr double kFrameBudget = 0.030;
constexpr double kBudgetShareLimit = 0.05;

void BM_DisplayPass2D(benchmark::State& state) {
    rendertest::Headless3D h;
    if (!h.created) {
        state.SkipWithError("no headless 3D system");
        return;
    }
    HalixMultiRender* batcher = h.system->GetMultiRender();
    HalixSpriteQueue* queue = h.system->GetSpriteQueue();
    std::vector<std::unique_ptr<HalixTexture>> textures;
    for (int i = 0; i < kTextures; ++i) {
        textures.push_back(std::make_unique<HalixTexture>());
        textures.back()->SetRenderer(h.system.get(), batcher);
        textures.back()->CreateEmpty(64, 64, 1);
    }
    ID3DXFont* font = nullptr;
    if (D3DXCreateFontA(h.D3D(), 12, 0, FW_NORMAL, 1, 0, DEFAULT_CHARSET, 0, 0, 0, "Gulim", &font) !=
        D3D_OK) {
        state.SkipWithError("no font face (install fonts-nanum)");
        return;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < kTexts; ++i)
        lines.push_back(i % 2 ? "Item " + std::to_string(i) + " x 10 (+" + std::to_string(i % 7) + ")"
                              : "\xC7\xD1\xB1\xDB \xB0\xA1\xB3\xAA " + std::to_string(i));

    for (auto _ : state) {
        // A window of icons: runs of the same texture, as windows draw them.
        for (int i = 0; i < kSprites; ++i) {
            HalixTexture* t = textures[static_cast<size_t>(i / 50)].get();
            RECT cell{(i % 4) * 16, 0, (i % 4) * 16 + 16, 16};
            batcher->DrawTextureRect(t, &cell, (i * 37) % 1000, (i * 13) % 740, i % 10 == 0 ? 3 : 2);
        }
        for (int i = 0; i < kTexts; ++i) {
            RECT r{(i % 5) * 200, (i / 5) * 18, (i % 5) * 200 + 190, (i / 5) * 18 + 16};
            queue->AddText(font, lines[static_cast<size_t>(i)].c_str(), 0xFFFFFFFF, r, DT_LEFT | DT_VCENTER,
                           i % 3 == 0 ? kTextShadow : 0, i % 4 == 0 ? 2 : 3);
        }
        queue->FlushLayer1();
        queue->FlushLayer2();
        queue->FlushLayer3();
        // The null device records draws for tests; keep that from growing across passes.
        h.D3D()->NullControl().draws.clear();
    }
    font->Release();
}

BENCHMARK(BM_DisplayPass2D)->Unit(benchmark::kMillisecond);

class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0) m_CpuSeconds = r.GetAdjustedCPUTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
    bool Print() const {
        if (m_CpuSeconds <= 0) return false;
        std::printf("2D display pass (%d sprites, %d text lines): %.3f ms CPU\n", kSprites, kTexts,
                    m_CpuSeconds * 1000.0);
        return bench::WithinLimit("share of the 30 ms frame budget", m_CpuSeconds / kFrameBudget,
                                  kBudgetShareLimit);
    }

private:
    double m_CpuSeconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bench::InstallClientStartUp();
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.Print();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

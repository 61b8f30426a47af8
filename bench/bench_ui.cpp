// A window of 300 controls from a layout file on the null device: the layout load against reading the
// same bytes, and one update and display pass (hover routing, every control drawn, the sprite queue's
// three layer flushes) against the 30 ms frame budget. And the guild member page's 1,022 node boxes
// from the sample's box layout: each box loading the file against one read shared by all, against the
// floor of one read and a copy of its bytes per box.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "BenchLimit.h"
#include "core/EngineMemoryFile.h"
#include "fixtures/TextureWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "render/Halix3DClass.h"
#include "render/HalixSpriteQueue.h"
#include "render/RenderTestSupport.h"
#include "support/GuildLayouts.h"
#include "support/TempDir.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTree.h"
#include "ui/CUITextureMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"

namespace {

constexpr double kFrameBudget = 0.030;
// A tenth of the frame budget, so the update and display pass may take 3 ms.
constexpr double kBudgetShareLimit = 0.1;
constexpr int kControls = 300;
constexpr int kMemberBoxes = 1022;

class BenchWindow : public CUIBase {
public:
    BenchWindow() : CUIBase(1) {}
    // Calls the hover handler of every control, wherever the mouse is, and ignores the elapsed
    // time.
    void Update(float) override {
        for (CUIControlBase* c : m_Controls) c->OnMouseHover();
    }
    void Draw() override {
        for (CUIControlBase* c : m_BackControls) c->Draw();
        for (CUIControlBase* c : m_Controls) DrawControl(c);
    }
};

// 300 controls of a busy window: captioned buttons, labels, images, check boxes, scroll bars, lists of
// 40 rows, item lists and trees.
std::string BenchLayout() {
    using fixtures::UiRecord;
    fixtures::UiLayout l;
    l.width = 1000;
    l.height = 740;
    l.background.push_back(fixtures::UiImageRecord(1, 0, 0, 1000, 740, 100));
    for (int i = 0; i < kControls; ++i) {
        // The last digit of i picks both the column and the kind of control, so each column holds
        // a single kind. Control 237 is a scroll bar at x = 700, y = 23 * 24 = 552. The 30 rows
        // end at y = 696, inside the height of 740.
        const int x = (i % 10) * 100, y = (i / 10) * 24;
        UiRecord r;
        switch (i % 10) {
            case 0:
            case 1:
            case 2:
                r = fixtures::UiButtonRecord(i, x, y, "Button " + std::to_string(i));
                break;
            case 3:
            case 4:
                // The label begins with bytes above 0x7F, so text drawing also meets non-ASCII
                // input. The space after the last escape matters: a hex digit there would be read
                // as part of it.
                r = fixtures::UiTextBoxRecord(i, x, y, 90, 16, "\xC7\xD1\xB1\xDB label " + std::to_string(i));
                break;
            case 5:
                r = fixtures::UiImageRecord(i, x, y, 32, 16, 101);
                break;
            case 6: {
                r = fixtures::UiImageRecord(i, x, y, 12, 12, 0);
                // Check boxes, lists and trees start as image records and have their type
                // replaced; their parts follow as children, whose order is part of the layout.
                r.type = fixtures::kUiCheckBox;
                for (int32_t t : {102, 103, 104, 105})
                    r.children.push_back(fixtures::UiImageRecord(0, 0, 0, 12, 12, t));
                break;
            }
            case 7:
                r = fixtures::UiScrollBarRecord(i, x, y, 60);
                break;
            case 8: {
                r = fixtures::UiImageRecord(i, x, y, 96, 60, 0);
                r.type = fixtures::kUiListBox;
                r.children = {fixtures::UiImageRecord(0, 0, 0, 84, 12, 106),
                              fixtures::UiScrollBarRecord(0, 84, 0, 60)};
                break;
            }
            default: {
                r = fixtures::UiImageRecord(i, x, y, 96, 60, 0);
                r.type = fixtures::kUiTree;
                UiRecord frame = fixtures::UiImageRecord(0, 0, 0, 8, 8, 0);
                frame.type = fixtures::kUiBox;
                for (int32_t t : {107, 108, 109})
                    frame.children.push_back(fixtures::UiImageRecord(0, 0, 0, 4, 18, t));
                r.children = {frame, fixtures::UiButtonRecord(0, 0, 0, ""),
                              fixtures::UiButtonRecord(0, 0, 0, ""),
                              fixtures::UiScrollBarRecord(0, 84, 0, 60)};
                break;
            }
        }
        l.controls.push_back(r);
    }
    return fixtures::WriteUiLayout(l);
}

// Holds what the benchmarks share. h is declared first and so destroyed last, after the textures
// and font that were created once it existed. If h was not created the constructor stops early,
// leaving font and textures null and both paths empty, which is why main checks h.created first.
struct BenchScene {
    BenchScene() {
        if (!h.created) return;
        font = std::make_unique<FontClass>(0);
        textures = std::make_unique<CUITextureMgr>(dir.Path());
        // Ids 100 to 109 are exactly the texture ids BenchLayout uses: 100 for the background, 101
        // for images, 102 to 105 for check boxes, 106 for lists and 107 to 109 for tree frames.
        for (int32_t id = 100; id < 110; ++id) {
            const std::string file =
                dir.Write("tex" + std::to_string(id) + ".dds",
                          fixtures::DdsArgb(16, 16, std::vector<uint32_t>(256, 0xFF336699u)));
            (*textures)[id] = textures->LoadTexture(file, CUITextureMgr::kLoadParameter);
        }
        path = dir.Write("bench.ui", BenchLayout());
        boxPath =
            dir.Write("GuildUser_1.ui", fixtures::WriteUiLayout(testsupport::GuildTreeBoxLayout(false)));
        // In layout coordinates this point lies on control 125, an image at (500, 288) of 32 x 16.
        input.SetMousePosition(500, 300);
    }
    // The layout file brings no rows, so lists, trees and scroll bars are filled here by their
    // actual class. The display pass calls this before its timed loop.
    void Fill(BenchWindow& w) {
        for (CUIControlBase* c : w.m_Controls) {
            if (auto* list = dynamic_cast<CUIControlListBox*>(c)) {
                for (int row = 0; row < 40; ++row)
                    list->AddText(("row " + std::to_string(row)).c_str(), 13, 1);
                list->SetSelectedIndex(2);
            } else if (auto* tree = dynamic_cast<CUIControlTree*>(c)) {
                for (int i = 1; i <= 3; ++i) {
                    tree->AddItem(0, "group", 0xFFFFFFFF, false);
                    // The group added just before took the id m_NextId - 1, so each member hangs
                    // under its own group. Adding anything between the two calls would break that.
                    tree->AddItem(tree->m_NextId - 1, "member", 0xFFFFFF00, false);
                }
            } else if (auto* bar = dynamic_cast<CUIControlScrollBar*>(c)) {
                bar->SetRange(0, 30, 5, 4);
            }
        }
    }

    rendertest::Headless3D h;
    testsupport::TempDir dir;
    InputDeviceClass input;
    CMouseHandler mouse{nullptr};
    std::unique_ptr<FontClass> font;
    std::unique_ptr<CUITextureMgr> textures;
    std::string path;
    std::string boxPath;
};

// Points at the scene on main's stack; set before the benchmarks run and cleared before the scene
// is destroyed.
BenchScene* g_BenchScene = nullptr;
// CPU seconds by benchmark name, whatever unit the benchmark reports in.
std::map<std::string, double> g_BenchCpu;

void BM_ReadLayoutBytes(benchmark::State& state) {
    for (auto _ : state) {
        EngineMemoryFile file;
        benchmark::DoNotOptimize(file.Load(g_BenchScene->path));
    }
}

void BM_LoadLayout(benchmark::State& state) {
    for (auto _ : state) {
        // A new window for each iteration, so every load starts without controls. Its destructor
        // still runs with the clock on, which is why the controls are cleared during the pause.
        BenchWindow window;
        benchmark::DoNotOptimize(window.LoadUIFile(g_BenchScene->path.c_str()));
        state.PauseTiming();
        window.ClearControls();  // the teardown is not part of the load
        state.ResumeTiming();
    }
}

void BM_UpdateAndDisplayPass(benchmark::State& state) {
    BenchWindow window;
    if (!window.LoadUIFile(g_BenchScene->path.c_str())) {
        state.SkipWithError("layout did not load");
        return;
    }
    g_BenchScene->Fill(window);
    HalixSpriteQueue* queue = g_BenchScene->h.system->GetSpriteQueue();
    for (auto _ : state) {
        window.Update(0.03f);
        window.Draw();
        queue->FlushLayer1();
        queue->FlushLayer2();
        queue->FlushLayer3();
        // The null device keeps a list of draws. The counter takes this pass's number, and
        // clearing the list afterwards stops it from growing with every iteration and adding to
        // the measured time.
        state.counters["draws"] = static_cast<double>(g_BenchScene->h.D3D()->NullControl().draws.size());
        g_BenchScene->h.D3D()->NullControl().draws.clear();
    }
}

// Every box loads the layout file, as the page did.
void BM_MemberBoxesFromFile(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::unique_ptr<CUIBase>> boxes;
        for (int i = 0; i < kMemberBoxes; ++i) {
            boxes.push_back(std::make_unique<CUIBase>(253, 0, 0, 0, 0));
            benchmark::DoNotOptimize(boxes.back()->LoadUIFile(g_BenchScene->boxPath.c_str()));
        }
        // Destroying 1,022 boxes is kept off the clock here and in the version that loads from
        // memory, so the two compare loading alone.
        state.PauseTiming();
        boxes.clear();
        state.ResumeTiming();
    }
}

// One read, every box loaded from its bytes.
void BM_MemberBoxesFromMemory(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        // The single read is inside the timed part, so the comparison with one read per box
        // includes its cost.
        benchmark::DoNotOptimize(CUIBase::ReadUIFile(g_BenchScene->boxPath.c_str(), bytes));
        std::vector<std::unique_ptr<CUIBase>> boxes;
        for (int i = 0; i < kMemberBoxes; ++i) {
            boxes.push_back(std::make_unique<CUIBase>(253, 0, 0, 0, 0));
            benchmark::DoNotOptimize(boxes.back()->LoadUIFileFromMemory(bytes.data(), bytes.size(),
                                                                        g_BenchScene->boxPath.c_str()));
        }
        state.PauseTiming();
        boxes.clear();
        state.ResumeTiming();
    }
}

// The floor: one read and a copy of its bytes per box.
void BM_MemberBoxesFloor(benchmark::State& state) {
    for (auto _ : state) {
        EngineMemoryFile file;
        benchmark::DoNotOptimize(file.Load(g_BenchScene->boxPath));
        // Allocated once per iteration and reused for every box, so the floor has the cost of
        // copying but not of an allocation per box.
        std::vector<uint8_t> copy(static_cast<size_t>(file.GetSize()));
        for (int i = 0; i < kMemberBoxes; ++i) {
            std::memcpy(copy.data(), file.GetData(), copy.size());
            // Together with ClobberMemory this makes the compiler treat each copy as used;
            // otherwise it could drop all but the last.
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        }
    }
}

// Registered without MinTime or arguments, so each reported name is the bare function name, which
// Print looks up exactly. An option that adds a suffix would make the lookup find nothing and read
// 0.
BENCHMARK(BM_MemberBoxesFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberBoxesFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberBoxesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLayoutBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAndDisplayPass)->Unit(benchmark::kMillisecond);

class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Brings both units to seconds: 2500 microseconds / 1e6 = 0.0025, and 2.5 milliseconds /
        // 1e3 gives the same. Any unit other than these two would be scaled wrongly. Failed runs
        // are left out.
        for (const Run& r : runs)
            if (r.iterations > 0 && !r.error_occurred)
                g_BenchCpu[r.benchmark_name()] =
                    r.GetAdjustedCPUTime() / (r.time_unit == benchmark::kMillisecond ? 1e3 : 1e6);
        ConsoleReporter::ReportRuns(runs);
    }
    bool Print() const {
        // Looking up a name that has no result inserts 0, and the tests below take 0 as not
        // measured, so a filtered run skips the lines it has no numbers for.
        const double read = g_BenchCpu["BM_ReadLayoutBytes"], load = g_BenchCpu["BM_LoadLayout"];
        const double pass = g_BenchCpu["BM_UpdateAndDisplayPass"];
        if (read > 0 && load > 0)
            std::printf("layout of %d controls: load %.3f ms CPU against %.3f ms to read its bytes (x%.1f)\n",
                        kControls, load * 1000.0, read * 1000.0, load / read);
        const double fromFile = g_BenchCpu["BM_MemberBoxesFromFile"];
        const double fromMemory = g_BenchCpu["BM_MemberBoxesFromMemory"];
        const double floor = g_BenchCpu["BM_MemberBoxesFloor"];
        if (fromFile > 0 && fromMemory > 0 && floor > 0)
            std::printf(
                "%d member boxes: %.3f ms CPU each loading the file, %.3f ms from one read (x%.2f); "
                "floor %.3f ms (from file x%.1f, from memory x%.1f)\n",
                kMemberBoxes, fromFile * 1000.0, fromMemory * 1000.0, fromFile / fromMemory, floor * 1000.0,
                fromFile / floor, fromMemory / floor);
        // Only the update and display pass decides the result; the load and member box figures are
        // for information. Without a pass time the run fails. A pass of 1.5 ms is a share of 0.05
        // against the limit of 0.1.
        if (pass <= 0) return false;
        std::printf("update + display pass of %d controls: %.3f ms CPU\n", kControls, pass * 1000.0);
        return bench::WithinLimit("share of the 30 ms frame budget", pass / kFrameBudget, kBudgetShareLimit);
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::InstallClientStartUp();
    benchmark::Initialize(&argc, argv);
    // Built once, outside all timing, and kept until main returns, since every benchmark reaches
    // it through g_BenchScene.
    BenchScene scene;
    if (!scene.h.created) {
        std::printf("no headless 3D system\n");
        return 1;
    }
    g_BenchScene = &scene;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool ok = reporter.Print();
    benchmark::Shutdown();
    g_BenchScene = nullptr;
    return ok ? 0 : 1;
}

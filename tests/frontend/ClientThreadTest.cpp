/*
 * Runs client threads and two loading pictures and checks their life cycle from the test thread. A
 * client thread goes through Begin, Run and End on its own thread and asks for frames there, while
 * drawing happens on whichever thread calls DrawPendingFrame. The tests therefore poll counters or
 * wait for a frame before they stop the thread and look at the results. Most of them install a
 * manual clock first, so that time read through the platform layer is under the test's control.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/EmpWriter.h"
#include "frontend/GateSceneLoadingThread.h"
#include "frontend/HalixClientThread.h"
#include "frontend/InitScreenSheet.h"
#include "platform/win32/Module.h"
#include "platform/win32/Time.h"
#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

namespace {

// Records the order of its hooks and the thread each frame is drawn on.
class TracingThread : public HalixClientThread {
public:
    // Stops the thread while this class is still whole: the running thread calls the overrides and
    // uses m_Lock and m_Events, which are gone by the time the base destructor runs.
    ~TracingThread() override { Stop(); }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Events;
    }
    std::atomic<int> runs{0};
    // A plain field is enough because DrawFrame writes it on the test thread, inside
    // DrawPendingFrame. The counter above is raised on the client thread and so has to be atomic.
    std::thread::id drawnOn;

protected:
    void Begin() override { Note("Begin"); }
    int Run() override {
        ++runs;
        Note("Run");
        return RunFrameLoop();
    }
    void End() override { Note("End"); }
    void DrawFrame() override { drawnOn = std::this_thread::get_id(); }

private:
    void Note(const char* event) {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Events.emplace_back(event);
    }
    std::mutex m_Lock;
    std::vector<std::string> m_Events;
};

// Polls every 2 ms and gives up after ten seconds of steady_clock time, so a thread that makes no
// progress fails the test instead of hanging it.
template <typename Condition>
bool ClientThreadEventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Drives the start-up picture's frames on the test thread.
class SteppedInitScreen : public InitScreenSheet {
public:
    void Frame() { DrawFrame(); }
};

}  // namespace

TEST(ClientThreadTest, StartsOnceRunsItsHooksInOrderAndStopsOnTheEvent) {
    testsupport::ManualClock clock;
    TracingThread thread;
    EXPECT_EQ(thread.GetThreadId(), -1);
    ASSERT_TRUE(thread.Start());
    const int32_t id = thread.GetThreadId();
    EXPECT_NE(id, -1);
    // A running thread is not started a second time.
    EXPECT_TRUE(thread.Start());
    EXPECT_EQ(thread.GetThreadId(), id);
    // Nothing is drawn in this test, so a second request shows that the loop goes on without
    // waiting for the first to be served.
    ASSERT_TRUE(ClientThreadEventually([&] { return thread.FramesRequested() >= 2; }));
    EXPECT_TRUE(thread.IsRunning());

    EXPECT_TRUE(thread.Stop());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetThreadId(), -1);
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_EQ(thread.Events(), (std::vector<std::string>{"Begin", "Run", "End"}));

    // Stopping an ended thread does not touch the event: nothing is left signalled for later.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(thread.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_FALSE(thread.WaitStop(0));
}

TEST(ClientThreadTest, AStopRightAfterAFrameDoesNotWaitOutThePause) {
    // The real clock: the pause is a real sleep here, as in the client's long steps.
    TracingThread thread;
    ASSERT_TRUE(thread.Start());
    // Waiting for a frame puts the stop near the start of the pause. A loop that slept the pause
    // out would then take longer than the half pause allowed below.
    ASSERT_TRUE(thread.WaitForFrame(5000));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(thread.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - before,
              std::chrono::milliseconds(HalixClientThread::kFrameSleepMs / 2));
    EXPECT_FALSE(thread.IsRunning());
    // The stop was taken up: nothing is left signalled for a later run.
    EXPECT_FALSE(thread.WaitStop(0));
}

TEST(ClientThreadTest, FramesAreDrawnOnTheThreadThatAsksForThemOncePerRequest) {
    testsupport::ManualClock clock;
    TracingThread thread;
    EXPECT_FALSE(thread.DrawPendingFrame());
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(ClientThreadEventually([&] { return thread.FramesRequested() >= 1; }));
    thread.Stop();
    // The request outlives the thread that made it. Several may have been made before the stop,
    // yet one draw uses them all up, as the second call shows.
    EXPECT_TRUE(thread.DrawPendingFrame());
    EXPECT_EQ(thread.drawnOn, std::this_thread::get_id());
    EXPECT_FALSE(thread.DrawPendingFrame());
}

TEST(ClientThreadTest, AThreadThatCannotStartReportsIt) {
    TracingThread thread;
    // The switch is static, so it is turned off again right after the attempt; otherwise later
    // threads in this process would fail to start too.
    HalixClientThread::SetStartFailsForTesting(true);
    EXPECT_FALSE(thread.Start());
    HalixClientThread::SetStartFailsForTesting(false);
    EXPECT_EQ(thread.GetThreadId(), -1);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.Stop());
    EXPECT_TRUE(thread.Events().empty());
}

TEST(ClientThreadTest, StartUpPictureTurnsToStageOneOnItsTenthFrameOnly) {
    // The counter is shared by all sheets of this class and may hold frames from an earlier test.
    InitScreenSheet::ResetFrameCounterForTesting();
    SteppedInitScreen screen;
    for (int frame = 0; frame < 10; ++frame) {
        screen.Frame();
        EXPECT_EQ(screen.GetStage(), 0) << frame;
    }
    // Ten frames left the stage at 0 and the eleventh call, number ten when counted from 0, sets
    // it to 1. The twelfth leaves stage 2 alone, so the change belongs to that one frame and is
    // not repeated on later ones.
    screen.Frame();
    EXPECT_EQ(screen.GetStage(), 1);
    screen.SetStage(2);
    screen.Frame();
    EXPECT_EQ(screen.GetStage(), 2);
    EXPECT_EQ(InitScreenSheet::GetFrameCounter(), 12);
    EXPECT_TRUE(InitScreenSheet::LabelShownOnFrame(0));
    EXPECT_FALSE(InitScreenSheet::LabelShownOnFrame(1));
}

TEST(ClientThreadTest, GatePictureReportsDoneOnlyAfterThreeSecondsOfItsClock) {
    testsupport::ManualClock clock;
    GateSceneLoadingThread loading;
    const uint32_t start = win32::timeGetTime();
    EXPECT_EQ(loading.GetStartTime(), start);
    // Without a background list nothing is chosen, yet the flag still comes.
    EXPECT_EQ(loading.GetBackgrounds().GetChosen(), nullptr);
    EXPECT_FALSE(loading.IsDone());
    ASSERT_TRUE(loading.Start());
    ASSERT_TRUE(ClientThreadEventually([&] { return loading.IsDone(); }));
    // Strictly greater: a picture shown for exactly the shortest time is not done yet.
    EXPECT_GT(win32::timeGetTime() - start, GateSceneLoadingThread::kShortestDisplayMs);
    EXPECT_TRUE(loading.Stop());
    EXPECT_FALSE(loading.IsRunning());
}

TEST(ClientThreadTest, StartUpPictureDrawsItsQuartersAndBlinksItsLabel) {
    testsupport::TempDir dir;
    win32::SetModuleFileNameForTesting(dir.Join("zerav"));
    const std::vector<fixtures::EmpPixel> pixels(16, fixtures::EmpPixel{10, 20, 30});
    for (const char* name : {"CL_1", "CL_2", "CL_3", "CL_4", "NowLoading"})
        dir.Write(std::string("bitmaps/interface/InitScreen/") + name + ".emp", fixtures::Emp(4, 4, pixels));
    {
        rendertest::Headless3D headless;
        ASSERT_TRUE(headless.created);
        InitScreenSheet::ResetFrameCounterForTesting();
        SteppedInitScreen screen;
        D3D9NullControl& device = headless.D3D()->NullControl();
        std::vector<size_t> drawsPerFrame;
        for (int frame = 0; frame < 4; ++frame) {
            device.draws.clear();
            const int presents = device.presents;
            screen.Frame();
            EXPECT_EQ(device.presents, presents + 1);
            EXPECT_EQ(device.lastClearColor, 0xFFFFFFFFu);
            drawsPerFrame.push_back(device.draws.size());
        }
        // Four quarters are drawn each time and the label on even frames, which gives 5, 4, 5, 4.
        EXPECT_EQ(drawsPerFrame, (std::vector<size_t>{5, 4, 5, 4}));
        // Beyond stage 2 only the cleared screen is presented.
        screen.SetStage(3);
        device.draws.clear();
        screen.Frame();
        EXPECT_TRUE(device.draws.empty());
    }
    win32::SetModuleFileNameForTesting("");
}

// Opt-in (scripts/cpu-share sets ZERAV_CPU_SHARE to the seconds to measure each phase): the client's main
// thread in the sample's world, its CPU share read from /proc over three phases (standing with the HUD and
// the minimap shown, walking by clicks on the ground, and with the world map open too), with the frame
// rate and the stage costs the client's own frame report logs (ZERAV_FRAME_REPORT). Prints them; fails
// only when the world is not reached, the character does not walk or the thread cannot be read.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"

namespace e2e {
namespace {

// utime + stime of /proc/<pid>/task/<tid>/stat (or /proc/<pid>/stat for the whole process), in seconds.
bool CpuSeconds(const std::string& statPath, double* seconds) {
    std::ifstream in(statPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) utime = std::stoull(field);
        if (index == 15) stime = std::stoull(field);
    }
    if (!fields) return false;
    *seconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return true;
}

size_t KeepAlivesSent(testsupport::FakeGateServer& gate) {
    size_t count = 0;
    for (const auto& message : gate.Wire().Received()) count += message.id == 0x8004 ? 1 : 0;
    return count;
}

// Skips before the client is started when nobody asked for the measurement.
class CpuShare : public EndToEnd {
protected:
    void SetUp() override {
        if (!std::getenv("ZERAV_CPU_SHARE")) GTEST_SKIP() << "measured by scripts/cpu-share";
        EndToEnd::SetUp();
    }
};

}  // namespace

TEST_F(CpuShare, MainThreadShareInTheWorld) {
    const int seconds = std::max(1, std::atoi(std::getenv("ZERAV_CPU_SHARE")));
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_TRUE(WaitUntil([&] { return KeepAlivesSent(gate) >= 1; }, 30000)) << m_Client->Log();
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    // The world's first seconds load its models and textures.
    WaitForFrames(167);

    const std::string pid = std::to_string(m_Client->Pid());
    const std::string thread = "/proc/" + pid + "/task/" + pid + "/stat", process = "/proc/" + pid + "/stat";
    // One phase: `during` runs every 100 ms while the thread's share is measured.
    auto measure = [&](const char* phase, const char* picture, const std::function<void(double)>& during) {
        double thread0 = 0, process0 = 0, thread1 = 0, process1 = 0;
        const size_t logStart = m_Client->Log().size();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(CpuSeconds(thread, &thread0) && CpuSeconds(process, &process0));
        for (double elapsed = 0; elapsed < seconds;
             elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) {
            during(elapsed);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(CpuSeconds(thread, &thread1) && CpuSeconds(process, &process1));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(m_Display->Capture(m_Window).SavePng(ScreenFolder() + "/" + picture));
        std::printf("%s: main thread %.1f%% of a core over %.1f s (whole process %.1f%%)\n", phase,
                    100.0 * (thread1 - thread0) / wall, wall, 100.0 * (process1 - process0) / wall);
        // The client's own reports of the same seconds: the frame rate and where the thread's time goes.
        std::istringstream log(m_Client->Log().substr(logStart));
        std::string line;
        while (std::getline(log, line))
            if (line.find("frame cost: ") != std::string::npos) std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
    };

    ASSERT_NO_FATAL_FAILURE(
        measure("standing (HUD and minimap)", "20-cpu-share-standing.png", [](double) {}));

    // Clicks on the grass to the right and nearer to the left, in turn, keep the character walking.
    const size_t reportsBefore = GateBodies(gate, 0x1207).size();
    int clicks = 0;
    ASSERT_NO_FATAL_FAILURE(measure("walking", "21-cpu-share-walking.png", [&](double elapsed) {
        if (elapsed < 3.0 * clicks) return;
        if (clicks % 2 == 0)
            m_Display->Click(m_Window, 880, 520);
        else
            m_Display->Click(m_Window, 700, 600);
        ++clicks;
    }));
    EXPECT_GT(GateBodies(gate, 0x1207).size(), reportsBefore) << "the character did not walk";

    m_Display->PressKey("m");
    ASSERT_NO_FATAL_FAILURE(measure("with the world map open", "22-cpu-share-world-map.png", [](double) {}));
    EXPECT_EQ(m_Client->UnexpectedBox(), "");
}

}  // namespace e2e

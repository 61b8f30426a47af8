// The real client in the key-control mode ("/usekeymoving on" by a tester, in an edition with the
// key-moving feature):
// holding W walks the character, which reports its run to the map server (0x1211, byte for byte where
// the bytes are known before the run) and its stop where the keys left it (0x1207); with the boar
// selected, the strike pressed while W still carries the character is queued and goes out from the
// automatic mode as soon as the boar is in the strike's reach, before the character stops.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "e2e/XDisplayDriver.h"
#include "support/FakeGateServer.h"
#include "support/MapLoginScript.h"
#include "support/SampleModels.h"
#include "support/SampleSkills.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

// The edition whose feature table holds the key-moving command.
constexpr const char* kKeyMovingEdition = "ZV_6.6.6.6";
constexpr uint32_t kRunState = 0x60001;
constexpr float kReportReach = 800.0f;

struct Report {
    uint32_t state = 0;
    float position[3] = {};
    float target[3] = {};
};

Report ReadReport(const std::string& body) {
    Report r;
    ByteReader in(body);
    r.state = in.U32();
    for (float& v : r.position) v = in.F32();
    for (float& v : r.target) v = in.F32();
    return r;
}

float Flat(const float* a, const float* b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

std::string Float(float v) {
    std::string bytes(4, '\0');
    std::memcpy(&bytes[0], &v, 4);
    return bytes;
}

// The messages the map server received from index `from` on.
std::vector<testsupport::FakeMessage> ReceivedSince(testsupport::FakeGateServer& gate, size_t from) {
    const std::vector<testsupport::FakeMessage> all = gate.Wire().Received();
    return from < all.size()
               ? std::vector<testsupport::FakeMessage>(all.begin() + static_cast<long>(from), all.end())
               : std::vector<testsupport::FakeMessage>{};
}

// How far the keys walk the character before the boar is selected: past the first reports' reach, short
// of where the boar would leave the scene.
constexpr float kWalk = 150.0f;

// Holds the key in short presses, each until the client reports the run it started (0x1211), until the
// report after a press (0x1207, or 0x1211 while the keys still carried it) puts the character `distance`
// from `from`. Each slow frame carries the character farther: a key held for a count of frames walks it out
// of the scene on a loaded machine. `firstRun` receives the first press's run report, `stop` the report
// that ended the walk; false when a press brought no run or no walk in time.
bool WalkByKey(testsupport::XDisplayDriver& display, testsupport::FakeGateServer& gate, const char* key,
               const float* from, float distance, std::string& firstRun, std::string& stop) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < end) {
        const size_t mark = gate.Wire().Received().size();
        size_t runAt = 0;
        display.Key(key, true);
        const bool ran = WaitUntil(
            [&] {
                const std::vector<testsupport::FakeMessage> since = ReceivedSince(gate, mark);
                for (size_t i = 0; i < since.size(); ++i)
                    if (since[i].id == 0x1211) {
                        if (firstRun.empty()) firstRun = since[i].body;
                        runAt = mark + i;
                        return true;
                    }
                return false;
            },
            10000);
        display.Key(key, false);
        if (!ran) return false;
        // Where the press left the character: the stop's report, or the last report while the keys carried it
        // when no stop follows.
        std::string last;
        WaitUntil(
            [&] {
                for (const auto& message : ReceivedSince(gate, runAt + 1))
                    if ((message.id == 0x1207 || message.id == 0x1211) && message.body.size() >= 28) {
                        last = message.body;
                        if (message.id == 0x1207) return true;
                    }
                return false;
            },
            5000);
        if (!last.empty() && Flat(ReadReport(last).position, from) >= distance) {
            stop = last;
            return true;
        }
    }
    return false;
}

TEST_F(EndToEnd, KeysWalkTheCharacterAndTheAutomaticModeSendsTheQueuedStrikeOnTheWay) {
    m_World->Login().SetVersionKey(kKeyMovingEdition);
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The key-moving command is a tester's: grade 250 may use it.
    gate.SetStaffGrade(gate.Characters().front().id, 250);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    const uint32_t boarColour = testsupport::SampleCreatures::kWanderingBoar.argb;
    const Area chatList{0, 570, 330, 690};
    // Notices of kind 12 are system lines: the system chat window at the right.
    const Area systemChat{700, 150, 1024, 260};
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, boarColour).count > 200u && TextPixelsIn(screen, chatList) > 300u;
        },
        30000))
        << m_Client->Log();
    // The greeting lines have come in; the chat list is steady.
    WaitForFrames(50);

    const testsupport::WindowImage beforeCommand = m_Display->Capture(m_Window);
    ASSERT_TRUE(OpenChatInput());
    m_Display->Type("/usekeymoving on");
    WaitForFrames(7);
    m_Display->PressKey("Return");
    // "Key Control Mode Change! [On]" in the chat.
    const bool announced = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(beforeCommand, screen, chatList) +
                       TextChangedIn(beforeCommand, screen, systemChat) >
                   100u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/150-key-control-on.png"));
    ASSERT_TRUE(announced) << m_Client->Log();
    WaitForFrames(10);

    // W held: the run starts with a report of mode 2 from where the character stood, heading 800 units
    // ahead of it. Let go, the character stops where the keys left it and reports the place.
    const float* start = testsupport::MapLoginScript::kDefaultPosition;
    std::string run, stopped;
    const bool moved = WalkByKey(*m_Display, gate, "w", start, kWalk, run, stopped);
    ASSERT_FALSE(run.empty()) << m_Client->Log();
    ASSERT_EQ(run.size(), 44u) << "state, position, target, target identity, mode, heading";
    const Report first = ReadReport(run);
    EXPECT_EQ(run.substr(0, 4), std::string("\x01\x00\x06\x00", 4)) << "the run state";
    EXPECT_EQ(run.substr(4, 4), Float(start[0]));
    EXPECT_EQ(run.substr(12, 4), Float(start[2]));
    EXPECT_NEAR(Flat(first.target, first.position), kReportReach, 5.0f);
    EXPECT_EQ(run.substr(28, 12), std::string("\0\0\0\0\0\0\0\0\x02\0\0\0", 12)) << "no target, mode 2";
    EXPECT_EQ(first.state, kRunState);

    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/151-keys-walked.png"));
    ASSERT_TRUE(moved) << m_Client->Log();
    EXPECT_LT(Flat(ReadReport(stopped).position, start), 1500.0f) << "a short walk";

    // The boar selected (one click, held at a corner of its round), W carries the character again and key
    // 4 queues the strike: the automatic mode sends it at once, the boar being in reach, without waiting
    // for the keys to stop the character.
    ASSERT_NO_FATAL_FAILURE(HoldTheBoar());
    // A click that reached no boar (it moved off under a slow frame) is tried again while the target
    // window has not opened at the top of the screen.
    const Area targetWindow{400, 0, 624, 44};
    std::pair<int, int> clicked{-1, -1};
    const bool selected = WaitUntil(
        [&] {
            const testsupport::WindowImage before = m_Display->Capture(m_Window);
            clicked = ClickStillCreature(boarColour);
            if (clicked.first < 0) return false;
            return WaitUntil(
                [&] {
                    screen = m_Display->Capture(m_Window);
                    return ChangedIn(before, screen, targetWindow) > 2000u;
                },
                3000);
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/151b-boar-selected.png"));
    ASSERT_TRUE(selected) << clicked.first << ", " << clicked.second << "\n" << m_Client->Log();
    WaitForFrames(17);
    const size_t mark = gate.Wire().Received().size();
    m_Display->Key("w", true);
    const bool runAgain = WaitUntil(
        [&] {
            for (const auto& message : ReceivedSince(gate, mark))
                if (message.id == 0x1211) return true;
            return false;
        },
        5000);
    if (runAgain) m_Display->PressKey("4");
    const bool struck = runAgain && WaitUntil([&] { return GateReceived(gate, 0x1602); }, 5000);
    screen = m_Display->Capture(m_Window);
    m_Display->Key("w", false);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/152-strike-on-the-run.png"));
    ASSERT_TRUE(runAgain) << m_Client->Log();
    ASSERT_TRUE(struck) << m_Client->Log();
    std::string expected(20, '\0');
    expected[0] = 1;
    const uint16_t strike = testsupport::SampleSkills::kStrike;
    const uint32_t boar = testsupport::WorldScript::kBoarId;
    std::memcpy(&expected[1], &strike, 2);
    std::memcpy(&expected[3], &boar, 4);
    EXPECT_EQ(GateBody(gate, 0x1602), expected) << "mode 1, the strike, the boar";
    // Before the strike the character reported where it ran (0x1207), still short of where the keys were
    // taking it: no stop came first.
    const std::vector<testsupport::FakeMessage> since = ReceivedSince(gate, mark);
    std::string lastPlace;
    for (const auto& message : since) {
        if (message.id == 0x1602) break;
        if (message.id == 0x1207) lastPlace = message.body;
    }
    ASSERT_GE(lastPlace.size(), 28u) << "the place is reported before the strike";
    const Report place = ReadReport(lastPlace);
    EXPECT_GT(Flat(place.target, place.position), 0.01f) << "still on its way";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

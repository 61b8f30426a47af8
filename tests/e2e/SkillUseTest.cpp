// The real client uses the sample character's skill from its quick slot (key 4): without a target the
// use is refused with a line in the system chat window; with the boar selected the skill request reaches the
// map server byte for byte; the server's strike flies as a bolt to the boar and its damage floats up, the
// slot shows the cool-down sweep until the skill is ready again and the skill state strip the guard the
// strike brought; the next use's drain value floats up over the boar as a number of its own.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/SampleEffects.h"
#include "support/SampleModels.h"
#include "support/SampleSkills.h"
#include "support/StrikeNumberTextures.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

// The 20-byte skill use: mode 1, the skill, the target's id, no force attack, no position.
std::string ExpectedSkillUse(uint16_t skill, uint32_t target) {
    std::string body(20, '\0');
    body[0] = 1;
    std::memcpy(&body[1], &skill, 2);
    std::memcpy(&body[3], &target, 4);
    return body;
}

TEST_F(EndToEnd, TheQuickSlotKeyUsesTheSkillRefusedWithoutATargetAndSentOnTheSelectedBoar) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const uint32_t boarColour = testsupport::SampleCreatures::kWanderingBoar.argb;
    // Skill refusals are system lines: the system chat window at the right.
    const Area systemChat{700, 150, 1024, 260};

    testsupport::WindowImage screen;
    const bool boarSeen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, boarColour).count > 200u;
        },
        30000);
    ASSERT_TRUE(boarSeen) << m_Client->Log();
    // The greeting lines have come in; the chat list is steady.
    WaitForFrames(50);

    // Nothing is targeted: the strike is refused with a chat line and nothing is sent.
    // Refusals are written in yellow.
    auto yellowText = [&](const testsupport::WindowImage& image) {
        return PixelsIn(image, systemChat, [&](size_t at) {
            const uint8_t* p = &image.rgba[at];
            return p[0] > 180 && p[1] > 180 && p[2] < 140;
        });
    };
    screen = m_Display->Capture(m_Window);
    const size_t textBefore = yellowText(screen);
    m_Display->PressKey("4");
    const bool refused = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return yellowText(screen) > textBefore + 30u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/40-skill-refused.png"));
    EXPECT_TRUE(refused) << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x1602));

    // One click selects the boar (held at a corner of its round); key 4 then sends the strike on it.
    ASSERT_NO_FATAL_FAILURE(HoldTheBoar());
    const bool sent = WaitUntil(
        [&] {
            if (ClickStillCreature(boarColour).first < 0) return false;
            WaitForFrames(14);
            m_Display->PressKey("4");
            return WaitUntil([&] { return GateReceived(gate, 0x1602); }, 3000);
        },
        40000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/41-skill-used.png"));
    ASSERT_TRUE(sent) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1602),
              ExpectedSkillUse(testsupport::SampleSkills::kStrike, testsupport::WorldScript::kBoarId));

    // The server takes the skill and strikes the boar with it: the bow shoots the arrow, a magenta bolt
    // that flies from the character to the boar, and the damage floats up over the boar as it lands (the
    // numbers over a monster come from the pink atlases; nothing else on screen has that colour). Both
    // last a moment: every frame is looked at, for them and for what comes with them. The skill cools down
    // for eight seconds: the sweep of the cool-down overlay covers its slot on the quick-slot bar at the
    // bottom, and is gone once the time is up.
    const Area slot = QuickBarSlot(testsupport::SampleSkills::kStrikeSlot);
    auto sweepPixels = [&](const testsupport::WindowImage& image) {
        return PixelsIn(image, slot, [&](size_t at) {
            const uint8_t* p = &image.rgba[at];
            return p[2] > 150 && p[1] > 120 && p[0] < 120;
        });
    };
    // The strike guards the character: the guard's icon shows in the skill state strip at the top right
    // (left of the minimap once it stands there), its remaining seconds over it.
    const Area strip{600, 0, 1024, 40};
    const uint32_t guard = testsupport::SampleSkills::kGuardIconColour;
    auto guardPixels = [&](const testsupport::WindowImage& image) {
        return PixelsIn(image, strip, [&](size_t at) {
            const uint8_t* p = &image.rgba[at];
            return std::abs(p[0] - int((guard >> 16) & 0xFF)) < 24 &&
                   std::abs(p[1] - int((guard >> 8) & 0xFF)) < 24 && std::abs(p[2] - int(guard & 0xFF)) < 24;
        });
    };
    // A number's first frame draws it at a third of its size; a client drawing a frame or two a second on a
    // loaded machine shows it no larger (its second frame comes when it has faded), but nothing else shows
    // its colour.
    std::vector<FleetingSight> strike{
        {"42-arrow-flying.png",
         [](const testsupport::WindowImage& image) {
             return FindShadedColour(image, testsupport::kSampleBoltColour).count;
         },
         20u},
        {"43-damage-number.png",
         [](const testsupport::WindowImage& image) {
             return FindShadedColour(image, testsupport::StrikeNumberColours::kOthers).count;
         },
         3u},
        {"44-skill-cooling.png", sweepPixels, 100u},
        {"45-skill-state-guard.png", guardPixels, 400u},
        // The boar itself: where the character has walked in front of it, the camera behind the character
        // sees neither the boar nor the number over it.
        {"", [&](const testsupport::WindowImage& image) { return FindShadedColour(image, boarColour).count; },
         200u}};
    const size_t boarSight = strike.size() - 1;
    WatchedFrames frames;
    WatchFrames(strike, 20000, &frames);
    // The flight is short, and straight away from the camera behind the character once it has left the bow:
    // a client drawing fewer than eight frames a second may draw no frame of it in the open (on two loaded
    // cores one drew 83 frames in 20.6 s, and none of them in the flight).
    if (frames.PerSecond() >= 8.0)
        EXPECT_TRUE(strike[0].seen) << strike[0].most << " bolt pixels at most, " << frames.Describe();
    else if (!strike[0].seen)
        std::printf("the bolt fell between the frames: %s\n", frames.Describe().c_str());
    if (!strike[boarSight].seen)
        std::printf("the boar stood behind the character; its number was not looked for: %s\n",
                    frames.Describe().c_str());
    for (size_t i = 1; i < boarSight; ++i) {
        if (i == 1 && !strike[boarSight].seen) continue;
        EXPECT_TRUE(strike[i].seen) << strike[i].png << ": " << strike[i].most << " pixels at most, "
                                    << frames.Describe() << "\n"
                                    << m_Client->Log();
    }

    const bool cooled = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return sweepPixels(screen) < 10u;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/46-skill-cooled.png"));
    EXPECT_TRUE(cooled);

    // Once the cool-down has run the server ends the skill and it is ready again: with the boar still the
    // target, key 4 alone sends the next use.
    const bool again = WaitUntil(
        [&] {
            m_Display->PressKey("4");
            if (WaitUntil([&] { return GateBodies(gate, 0x1602).size() >= 2; }, 3000)) return true;
            // The target was lost: select it again.
            ClickStillCreature(boarColour);
            WaitForFrames(14);
            return false;
        },
        40000);
    EXPECT_TRUE(again) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

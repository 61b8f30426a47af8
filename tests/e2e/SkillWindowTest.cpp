// The real client opens the knight's skill window with its key (S): the first class page at the right
// edge with the learned skills' icons and level numbers; pressing a learned skill's icon picks the
// skill up (the pointer shows its icon) and dropping it on the quick-slot bar puts it there; the close
// button closes the window, and the slot's key uses the skill on the selected boar.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/SampleModels.h"
#include "support/SampleSkills.h"
#include "support/SkillWindowLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Geometry = testsupport::SkillPageGeometry;
using Skills = testsupport::SampleSkills;

TEST_F(EndToEnd, TheSkillKeyOpensTheClassPageWithTheLearnedSkillsWhoseIconsCanBePickedUp) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    // Flush with the right edge of the 1024 x 768 client, 161 down.
    const int left = 1024 - Geometry::kWidth, top = 161;
    const Area window{left, top, 1024, top + Geometry::kHeight};
    auto slot = [&](int i) {
        return Area{left + Geometry::SlotX(i), top + Geometry::SlotY(i),
                    left + Geometry::SlotX(i) + Geometry::kIcon, top + Geometry::SlotY(i) + Geometry::kIcon};
    };
    testsupport::WindowImage screen;
    // The world is up once the player's panel shows.
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColour(screen, testsupport::SkillWindowColours::kPanel) == 0u &&
                   StatusPanelShows(screen);
        },
        30000))
        << m_Client->Log();
    WaitForFrames(34);

    m_Display->PressKey("s");
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::SkillWindowColours::kPanel, window) > 40000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/60-skill-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    // The learned skills' icons in their own colours; the skill not learned is dimmed.
    EXPECT_GT(CountColourIn(screen, Skills::kGuardBlowColour, slot(Skills::kGuardBlowSlot)), 600u);
    EXPECT_GT(CountColourIn(screen, Skills::kShieldRushColour, slot(Skills::kShieldRushSlot)), 600u);
    EXPECT_EQ(CountColourIn(screen, Skills::kWarCryColour, slot(Skills::kWarCrySlot)), 0u);
    EXPECT_GT(PixelsIn(screen, slot(Skills::kWarCrySlot),
                       [&](size_t at) { return screen.rgba[at] > 40 && screen.rgba[at + 2] > 40; }),
              600u);
    // Shield Rush, learned at level 0 and reinforced to step 2, reads 3 in red beside its icon.
    const Area rushLevel{left + Geometry::SlotX(Skills::kShieldRushSlot) + 34,
                         top + Geometry::SlotY(Skills::kShieldRushSlot) + 17,
                         left + Geometry::SlotX(Skills::kShieldRushSlot) + 54,
                         top + Geometry::SlotY(Skills::kShieldRushSlot) + 31};
    EXPECT_GT(PixelsIn(screen, rushLevel,
                       [&](size_t at) {
                           const uint8_t* p = &screen.rgba[at];
                           return p[0] > 180 && p[1] < 80 && p[2] < 80;
                       }),
              5u);

    // Its enchant slot, under the icon, carries the step-2 mark.
    const Area rushMark{slot(Skills::kShieldRushSlot).left, slot(Skills::kShieldRushSlot).bottom + 4,
                        slot(Skills::kShieldRushSlot).right, slot(Skills::kShieldRushSlot).bottom + 14};
    EXPECT_GT(CountColourIn(screen, 0xFFE04040, rushMark), 100u);

    // Pressing the icon of Guard Blow picks the skill up: the pointer becomes its icon.
    const Area blow = slot(Skills::kGuardBlowSlot);
    m_Display->MoveMouse(m_Window, blow.left + 10, blow.top + 10);
    WaitForFrames(10);
    m_Display->Button(1, true);
    WaitForFrames(10);
    m_Display->MoveMouse(m_Window, blow.left - 60, blow.top + 40);
    testsupport::WindowImage cursor;
    const bool picked = WaitUntil(
        [&] {
            cursor = m_Display->CursorImage();
            return CountColour(cursor, Skills::kGuardBlowColour) > 300u;
        },
        5000);
    EXPECT_TRUE(cursor.SavePng(ScreenFolder() + "/61-skill-picked-cursor.png"));
    EXPECT_TRUE(picked) << "cursor " << cursor.width << " x " << cursor.height << "\n" << m_Client->Log();
    // Released over the sixth slot of the quick-slot bar (key 6), the skill takes the slot.
    constexpr int kBarSlot = 5;
    const Area barSlot = QuickBarSlot(kBarSlot);
    m_Display->MoveMouse(m_Window, barSlot.left + 16, barSlot.top + 16);
    WaitForFrames(10);
    m_Display->Button(1, false);
    const bool slotted = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Skills::kGuardBlowColour, barSlot) > 300u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/63-skill-on-quick-slot.png"));
    EXPECT_TRUE(slotted) << m_Client->Log();

    // The close button (top right of the page) closes the window.
    m_Display->Click(m_Window, left + 236 + 8, top + 2 + 8);
    const bool closed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::SkillWindowColours::kPanel, window) < 100u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/62-skill-window-closed.png"));
    EXPECT_TRUE(closed) << m_Client->Log();

    // With the boar selected, key 6 uses the skill from its new slot: the use reaches the map server.
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(HoldTheBoar());
    const bool used = WaitUntil(
        [&] {
            if (ClickStillCreature(testsupport::SampleCreatures::kWanderingBoar.argb).first < 0) return false;
            WaitForFrames(14);
            m_Display->PressKey("6");
            return WaitUntil([&] { return GateReceived(gate, 0x1602); }, 3000);
        },
        40000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/64-quick-slot-skill-used.png"));
    ASSERT_TRUE(used) << m_Client->Log();
    const std::string use = GateBody(gate, 0x1602);
    ASSERT_EQ(use.size(), 20u);
    EXPECT_EQ(static_cast<uint8_t>(use[1]) | static_cast<uint8_t>(use[2]) << 8, Skills::kGuardBlow);
    EXPECT_EQ(static_cast<uint8_t>(use[3]) | static_cast<uint8_t>(use[4]) << 8,
              static_cast<int>(testsupport::WorldScript::kBoarId));

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

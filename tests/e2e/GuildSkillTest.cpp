// The real client founds its own guild and, as its master, opens the guild window's skills tab: the tree's
// slots with nothing learned and the connector lines between them, the learn box of one skill, its request at
// the gate byte for byte, and the learned skill's picture in its slot after the reply. Then the master
// dissolves the guild from the member page, and the granted dissolution takes the skill from its slot.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/GuildLayouts.h"
#include "support/GuildSkillLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

// Pixels of the learned skill's yellow picture, dimmed or not: red and green well above blue (the slot's
// frame is bluer than it is red).
size_t GuildSkillYellowIn(const testsupport::WindowImage& image, const Area& area) {
    size_t count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            count += p[0] >= 80 && p[1] >= 80 && p[0] > p[2] + 30 && p[1] > p[2] + 30;
        }
    return count;
}

TEST_F(EndToEnd, TheGuildMasterLearnsAGuildSkill) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().FoundGuild();

    testsupport::WindowImage screen;
    ASSERT_NO_FATAL_FAILURE(WaitForOwnGuildTag(screen));
    using G = testsupport::GuildWindowGeometry;
    using S = testsupport::GuildSkillGeometry;
    const Area window{0, 0, G::kWidth, G::kHeight};
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->PressKey("g");
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(before, screen, window) > 20000u;
        },
        8000))
        << m_Client->Log();
    // The guild paper that G opens beside it is closed first.
    WaitForFrames(17);
    m_Display->Click(m_Window, 150, 181);
    WaitForFrames(24);

    // The skills tab (the member page's control 4): the tree's first row of slots at the top, their frames
    // empty while the guild has learned nothing.
    const testsupport::WindowImage memberPage = m_Display->Capture(m_Window);
    m_Display->Click(m_Window, 296, 33);
    // The learned skill's slot: second of the first row (indent 30, pitch 60), its picture 4 in and 1 down.
    const int slotX = S::kTreeX + 30 + 60, slotY = S::kTreeY + S::kFirstRowTop;
    const Area picture{slotX + 4, slotY + 1, slotX + 36, slotY + 33};
    const Area firstRow{S::kTreeX, slotY, S::kTreeX + S::kTreeWidth, slotY + S::kIconHeight};
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::ChatColours::kFrame, firstRow) > 1000u &&
                   ChangedIn(memberPage, screen, firstRow) > 2000u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/304-guild-skill-tree.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    EXPECT_LT(GuildSkillYellowIn(screen, picture), 50u);
    // The connector lines join the slots across and down the tree.
    const Area treeArea{S::kTreeX, S::kTreeY, S::kTreeX + S::kTreeWidth, S::kTreeY + S::kTreeHeight};
    EXPECT_GT(CountColourIn(screen, testsupport::GuildSkillConnector::kColour, treeArea), 1000u);

    // The slot's learn button asks first: a box with OK and Cancel.
    const testsupport::WindowImage tree = screen;
    m_Display->Click(m_Window, slotX + S::kLearnX + S::kButtonWidth / 2,
                     slotY + S::kLearnY + S::kButtonHeight / 2);
    ColourBlob box;
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            box = NewButtonPixels(tree, screen);
            return box.count > 1000u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/305-guild-skill-learn-box.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    const testsupport::WindowImage boxShown = screen;
    m_Display->Click(m_Window, box.left + 20, (box.top + box.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1601); }, 10000)) << m_Client->Log();
    ByteWriter request;
    request.U16(testsupport::SampleGuildSkill::kId);
    EXPECT_EQ(GateBody(gate, 0x1601), request.Str());

    // The reply learns it: its picture fills the slot, dimmed while it is not in use.
    const bool learned = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return GuildSkillYellowIn(screen, picture) > 600u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/306-guild-skill-learned.png"));
    ASSERT_TRUE(learned) << GuildSkillYellowIn(screen, picture) << "\n" << m_Client->Log();
    EXPECT_EQ(NewButtonPixels(boxShown, screen).count, 0u);

    // Back on the member page (the skills tab's control 3), its control 8 asks the master first.
    const testsupport::WindowImage learnedTree = screen;
    m_Display->Click(m_Window, 244, 33);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(learnedTree, screen, firstRow) > 2000u;
        },
        8000))
        << m_Client->Log();
    WaitForFrames(10);
    const testsupport::WindowImage members = m_Display->Capture(m_Window);
    m_Display->Click(m_Window, 504, 33);
    const bool dissolveAsked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            box = NewButtonPixels(members, screen);
            return box.count > 1000u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/307-guild-dissolve-box.png"));
    ASSERT_TRUE(dissolveAsked) << m_Client->Log();
    m_Display->Click(m_Window, box.left + 20, (box.top + box.bottom) / 2);
    size_t dissolveSize = 1;
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2102, &dissolveSize); }, 10000))
        << m_Client->Log();
    EXPECT_EQ(dissolveSize, 0u);

    // The grant (0x2102: 0) takes the guild's skills from the character: the skills tab shown again has the
    // slot empty. The grant goes out as the request arrives; a few frames read it.
    WaitForFrames(10);
    m_Display->Click(m_Window, 296, 33);
    const bool gone = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedIn(members, screen, firstRow) > 2000u &&
                   CountColourIn(screen, testsupport::ChatColours::kFrame, firstRow) > 1000u &&
                   GuildSkillYellowIn(screen, picture) < 50u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/308-guild-dissolved-skill-gone.png"));
    EXPECT_TRUE(gone) << GuildSkillYellowIn(screen, picture) << "\n" << m_Client->Log();
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

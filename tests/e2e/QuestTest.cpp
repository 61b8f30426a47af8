// The innkeeper's quest in the real client: its row in the innkeeper's conversation window opens the offer
// page with the quest's dialogue, whose accept button asks the map server (0x1A03, the quest id); the boar
// the quest asks for is fought to its death, the server counts it, and a right-click on the innkeeper then
// opens the completion page, where the potions are picked from the two rewards and the completion goes out
// with that choice (0x1A09).
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/QuestDialogLayouts.h"
#include "support/QuestJournalLayouts.h"
#include "support/SampleModels.h"
#include "support/SampleQuests.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using QuestPage = testsupport::QuestDialogGeometry;

// The middle of the pixels of a shade of one colour inside the area (an icon not chosen yet is drawn
// darker), or (-1, -1) when fewer than 20 show.
std::pair<int, int> QuestColourMiddle(const testsupport::WindowImage& image, uint32_t argb,
                                      const Area& area) {
    double sx = 0, sy = 0;
    size_t n = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (!IsShadeOf(p, argb, 0.3f)) continue;
            sx += x;
            sy += y;
            ++n;
        }
    if (n < 20u) return {-1, -1};
    return {static_cast<int>(sx / static_cast<double>(n)), static_cast<int>(sy / static_cast<double>(n))};
}

// The sample in the world, where the innkeeper's quest is accepted through its row in the innkeeper's
// conversation window and the offer page.
class QuestEndToEnd : public EndToEnd {
protected:
    void AcceptTheInnkeepersQuest() {
        ASSERT_NO_FATAL_FAILURE(LoginToGate());
        ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
        testsupport::WorldScript& world = m_World->Gate(0).World();
        const uint32_t innkeeper = testsupport::SampleCreatures::kInnkeeper.argb;
        const uint32_t questPanel = testsupport::QuestDialogColours::kPanel;
        testsupport::WindowImage screen;
        ASSERT_TRUE(WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return StatusPanelShows(screen) && CreatureCentre(screen, innkeeper).first >= 0;
            },
            30000))
            << m_Client->Log();
        WaitForFrames(34);

        // The conversation window lists the quest under the merchant entry.
        std::pair<int, int> corner{-1, -1};
        const bool menuOpened = RightClickForPanel(*m_Display, m_Window, innkeeper,
                                                   testsupport::NpcMenuColours::kPanel, screen, corner);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/90-quest-in-npc-menu.png"));
        ASSERT_TRUE(menuOpened) << m_Client->Log();
        using Menu = testsupport::NpcMenuGeometry;
        const Area list{corner.first + Menu::kListX, corner.second + Menu::kListY,
                        corner.first + Menu::kListX + Menu::kListWidth - 12,
                        corner.second + Menu::kListY + 120};
        const std::vector<std::pair<int, int>> lines = TextLines(screen, list);
        ASSERT_GE(lines.size(), 4u) << "no quest row under the merchant entry";
        m_Display->Click(m_Window, list.left + 16, (lines.back().first + lines.back().second) / 2);

        // The offer page shows the quest's dialogue (its lines may come a frame after the panel); its accept
        // button sends the request.
        std::pair<int, int> page{-1, -1};
        size_t writing = 0;
        const bool offered = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                page = PanelCorner(screen, questPanel);
                if (page.first < 0) return false;
                const Area pageText{page.first + QuestPage::kListX, page.second + QuestPage::kListY,
                                    page.first + QuestPage::kListX + QuestPage::kListWidth - 12,
                                    page.second + QuestPage::kListY + 60};
                // The dialogue is written in a light colour on the dark panel.
                writing = PixelsIn(screen, pageText, [&](size_t at) {
                    const uint8_t* p = &screen.rgba[at];
                    return p[0] + p[1] + p[2] > 450;
                });
                return writing > 150u;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/91-quest-offer.png"));
        ASSERT_TRUE(offered) << page.first << ", " << writing << " pixels of dialogue\n" << m_Client->Log();
        EXPECT_TRUE(world.QuestRequests(0x1A03).empty()) << "nothing is asked before the accept";
        m_Display->Click(m_Window, page.first + QuestPage::kButton3X + QuestPage::kButtonWidth / 2,
                         page.second + QuestPage::kButtonY + QuestPage::kButtonHeight / 2);
        ASSERT_TRUE(WaitUntil([&] { return !world.QuestRequests(0x1A03).empty(); }, 5000)) << m_Client->Log();
        const std::vector<std::string> accepts = world.QuestRequests(0x1A03);
        ASSERT_EQ(accepts.front().size(), 4u);
        EXPECT_EQ(BodyI32(accepts.front(), 0), testsupport::SampleQuest::kId);
    }
};

TEST_F(QuestEndToEnd, TheInnkeepersQuestIsAcceptedTheBoarSlainAndARewardChosen) {
    ASSERT_NO_FATAL_FAILURE(AcceptTheInnkeepersQuest());
    testsupport::WorldScript& world = m_World->Gate(0).World();
    const uint32_t innkeeper = testsupport::SampleCreatures::kInnkeeper.argb;
    const uint32_t questPanel = testsupport::QuestDialogColours::kPanel;
    testsupport::WindowImage screen;
    std::pair<int, int> page{-1, -1};

    // The boar is fought to its death; the server counts it for the quest.
    ASSERT_NO_FATAL_FAILURE(HoldTheBoar());
    const uint32_t boarColour = testsupport::SampleCreatures::kWanderingBoar.argb;
    const uint32_t boar = testsupport::WorldScript::kBoarId;
    auto attackedBoar = [&] {
        for (const auto& request : world.AttackRequests())
            if (request.targetId == boar) return true;
        return false;
    };
    const bool attacked = WaitUntil(
        [&] {
            if (attackedBoar()) return true;
            if (DoubleClickStillCreature(boarColour).first < 0) return false;
            return WaitUntil(attackedBoar, 8000);
        },
        90000);
    ASSERT_TRUE(attacked) << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return world.MonsterLife(boar) <= 0; }, 60000)) << m_Client->Log();
    WaitForFrames(50);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/92-quest-boar-slain.png"));

    // Back at the innkeeper (the server places the character at the start again) the completion page opens
    // instead of the conversation window.
    world.ReturnOwnCharacter();
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, innkeeper).first >= 0;
        },
        30000))
        << m_Client->Log();
    WaitForFrames(34);
    const bool completing = RightClickForPanel(*m_Display, m_Window, innkeeper, questPanel, screen, page);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/93-quest-completion.png"));
    ASSERT_TRUE(completing) << m_Client->Log();
    EXPECT_LT(PanelCorner(screen, testsupport::NpcMenuColours::kPanel).first, 0)
        << "a conversation window beside the completion page\n"
        << m_Client->Log();
    const Area pageArea{page.first, page.second, page.first + QuestPage::kWidth,
                        page.second + QuestPage::kHeight};
    const std::pair<int, int> potion =
        QuestColourMiddle(screen, testsupport::SampleItems::kPotionColour, pageArea);
    ASSERT_GE(potion.first, 0) << "no potion reward on the page";
    m_Display->Click(m_Window, potion.first, potion.second);
    WaitForFrames(10);
    m_Display->Click(m_Window, page.first + QuestPage::kButton3X + QuestPage::kButtonWidth / 2,
                     page.second + QuestPage::kButtonY + QuestPage::kButtonHeight / 2);
    ASSERT_TRUE(WaitUntil([&] { return !world.QuestRequests(0x1A09).empty(); }, 15000)) << m_Client->Log();
    const std::string completion = world.QuestRequests(0x1A09).front();
    ASSERT_EQ(completion.size(), 32u);
    EXPECT_EQ(BodyI32(completion, 0), testsupport::SampleQuest::kId);
    EXPECT_EQ(BodyI32(completion, 4), testsupport::SampleQuest::kPotionRewardRow);
    for (size_t at = 8; at < 32; at += 4) EXPECT_EQ(BodyI32(completion, at), -1) << at;
    const bool closed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, questPanel).first < 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/94-quest-completed.png"));
    EXPECT_TRUE(closed);

    CloseAndExpectCleanExit();
}

// The journal (the Q key) lists the accepted quest under the innkeeper's category; its row shows the
// details, and the give-up button asks first, then gives the quest up at the map server (0x1A05). A level
// gained then recommends the quest again.
TEST_F(QuestEndToEnd, TheJournalListsTheAcceptedQuestAndGivesItUp) {
    ASSERT_NO_FATAL_FAILURE(AcceptTheInnkeepersQuest());
    testsupport::WorldScript& world = m_World->Gate(0).World();
    const uint32_t panel = testsupport::QuestDialogColours::kPanel;
    using Journal = testsupport::QuestJournalGeometry;
    testsupport::WindowImage screen;
    // The offer page closes with the accept.
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, panel).first < 0;
        },
        5000));

    std::pair<int, int> corner{-1, -1};
    const bool opened = PressKeyForPanel(*m_Display, m_Window, "q", panel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/95-journal.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    const Area tree{corner.first + Journal::kTreeX, corner.second + Journal::kTreeY,
                    corner.first + Journal::kTreeX + Journal::kTreeWidth - 12,
                    corner.second + Journal::kTreeY + Journal::kTreeHeight};
    const std::vector<std::pair<int, int>> rows = TextLines(screen, tree);
    // The innkeeper's category row stays blank: the sample's NPCs name no category.
    ASSERT_EQ(rows.size(), 1u) << "the quest under the innkeeper's category";

    const Area details{corner.first + Journal::kListX, corner.second + Journal::kListY,
                       corner.first + Journal::kListX + Journal::kListWidth - 12,
                       corner.second + Journal::kListY + Journal::kListHeight};
    EXPECT_TRUE(TextLines(screen, details).empty()) << "no details before a row is picked";
    m_Display->Click(m_Window, tree.left + 40, (rows[0].first + rows[0].second) / 2);
    const bool detailed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextLines(screen, details).size() >= 5u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/96-journal-details.png"));
    ASSERT_TRUE(detailed) << m_Client->Log();

    // Give up asks first: the question's OK button is the leftmost button in the middle of the screen.
    m_Display->Click(m_Window, corner.first + Journal::kGiveUpX + Journal::kButtonWidth / 2,
                     corner.second + Journal::kButtonY + Journal::kButtonHeight / 2);
    ColourBlob ok;
    const Area middle{262, 234, 762, 534};
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            ok = ColourBlob{};
            ok.left = 1 << 30;
            PixelsIn(screen, middle, [&](size_t at) {
                const uint8_t* p = &screen.rgba[at];
                const uint32_t button = testsupport::FrontEndColours::kButton;
                if (p[0] != ((button >> 16) & 0xFF) || p[1] != ((button >> 8) & 0xFF) ||
                    p[2] != (button & 0xFF))
                    return false;
                const int x = static_cast<int>(at / 4 % static_cast<size_t>(screen.width));
                const int y = static_cast<int>(at / 4 / static_cast<size_t>(screen.width));
                if (x < ok.left) {
                    ok.left = x;
                    ok.top = y;
                }
                ++ok.count;
                return true;
            });
            return ok.count > 600u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/97-journal-give-up-asked.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    EXPECT_TRUE(world.QuestRequests(0x1A05).empty()) << "nothing before the answer";
    m_Display->Click(m_Window, ok.left + 20, ok.top + 8);
    ASSERT_TRUE(WaitUntil([&] { return !world.QuestRequests(0x1A05).empty(); }, 5000)) << m_Client->Log();
    const std::string giveUp = world.QuestRequests(0x1A05).front();
    ASSERT_EQ(giveUp.size(), 4u);
    EXPECT_EQ(BodyI32(giveUp, 0), testsupport::SampleQuest::kId);
    // The reply empties the journal's tree.
    const bool emptied = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextLines(screen, tree).empty();
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/98-journal-given-up.png"));
    EXPECT_TRUE(emptied) << m_Client->Log();

    // A level gained brings the given-up quest back as a recommendation, which the centre notice (text
    // outlined in black above the middle of the screen) announces.
    world.LevelUpOwnCharacter(13);
    const Area noticeBand{312, 140, 712, 190};
    size_t outline = 0;
    const bool noticed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            outline = PixelsIn(screen, noticeBand, [&](size_t at) {
                const uint8_t* p = &screen.rgba[at];
                return p[0] + p[1] + p[2] < 120;
            });
            return outline > 60u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/99-quest-recommended.png"));
    EXPECT_TRUE(noticed) << outline << " outline pixels\n" << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

// The recaller's quest in the real client: offered in the recaller's conversation window (the recaller
// stands far from the innkeeper), its step counts loot rings the server hands over, and the innkeeper
// completes it with a PvP recall recharge picked in the recall recharge window (116).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/PvPLayouts.h"
#include "support/QuestDialogLayouts.h"
#include "support/QuestJournalLayouts.h"
#include "support/SampleModels.h"
#include "support/SampleQuests.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using QuestPage = testsupport::QuestDialogGeometry;
using World = testsupport::WorldScript;

// The top-left pixel of the front end's button colour that shows in after but not in before: a dialog's
// leftmost button (OK), or (-1, -1).
std::pair<int, int> NewFrontEndButton(const testsupport::WindowImage& before,
                                      const testsupport::WindowImage& after) {
    // The colour is unpacked as red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, to
    // match captures stored as R, G, B, A bytes. The match is exact and the alpha byte is ignored.
    const uint32_t button = testsupport::FrontEndColours::kButton;
    auto isButton = [&](const testsupport::WindowImage& image, size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[0] == ((button >> 16) & 0xFF) && p[1] == ((button >> 8) & 0xFF) && p[2] == (button & 0xFF);
    };
    std::pair<int, int> best{-1, -1};
    size_t count = 0;
    for (int y = 0; y < after.height && y < before.height; ++y)
        for (int x = 0; x < after.width && x < before.width; ++x) {
            // This one byte offset is used to read both captures, so they need the same width for
            // it to mean the same pixel. Here both are taken from the same client window.
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(after.width) + static_cast<size_t>(x)) * 4;
            // A pixel that already had the button colour before is dropped, so buttons standing on
            // the screen earlier do not count. The first capture therefore has to be taken before
            // the click that raises the dialog.
            if (!isButton(after, at) || isButton(before, at)) continue;
            ++count;
            // Rows are scanned from the top and x has to be strictly smaller to win, so among
            // pixels in the same column the topmost is kept. With new pixels at (412, 300), (412,
            // 301) and (492, 300) the result is (412, 300).
            if (best.first < 0 || x < best.first) best = {x, y};
        }
    // A count of 200 or less is taken as stray pixels or a dialog not yet drawn and gives (-1,
    // -1), so a caller can poll until first is 0 or more.
    return count > 200u ? best : std::pair<int, int>{-1, -1};
}

// Shared start for the tests below: each calls AcceptTheRecallersQuest first and goes on with the
// quest accepted and the character near the recaller. The helper must be wrapped in
// ASSERT_NO_FATAL_FAILURE, because a failed ASSERT inside it returns from the helper alone and the
// test would otherwise run on.
class QuestRewardsEndToEnd : public EndToEnd {
protected:
    // In the world, the character placed before the recaller, the recall quest accepted through the row
    // in the recaller's conversation window and the offer page; the offer page closed again.
    void AcceptTheRecallersQuest() {
        ASSERT_NO_FATAL_FAILURE(LoginToGate());
        ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
        World& world = m_World->Gate(0).World();
        const uint32_t innkeeper = testsupport::SampleCreatures::kInnkeeper.argb;
        const uint32_t recaller = testsupport::SampleCreatures::kRecaller.argb;
        const uint32_t questPanel = testsupport::QuestDialogColours::kPanel;
        testsupport::WindowImage screen;
        // The innkeeper has to be seen before the character is moved. Its absence further down
        // then shows that the view really changed and is not just a scene still loading.
        ASSERT_TRUE(WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return StatusPanelShows(screen) && CreatureCentre(screen, innkeeper).first >= 0;
            },
            30000))
            << m_Client->Log();
        world.UsePvPRecalls();
        world.PlaceRecaller();
        // Both halves matter: the recaller in view and the innkeeper gone mean the new place is on
        // the screen, not a frame from the move itself. The creatures are told apart by body
        // colour alone.
        ASSERT_TRUE(WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return CreatureCentre(screen, recaller).first >= 0 &&
                       CreatureCentre(screen, innkeeper).first < 0;
            },
            15000))
            << m_Client->Log();
        WaitForFrames(34);

        std::pair<int, int> corner{-1, -1};
        // The result is kept rather than asserted at once, so the picture is saved even when the
        // menu did not open. The same order of capture, picture, then ASSERT is used at the later
        // steps. The call also fills screen and corner, which the lines below measure from.
        const bool menuOpened = RightClickForPanel(*m_Display, m_Window, recaller,
                                                   testsupport::NpcMenuColours::kPanel, screen, corner);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/900-recaller-menu.png"));
        ASSERT_TRUE(menuOpened) << m_Client->Log();
        m_MenuLines = MenuLines(screen, corner);
        // The greeting, the recharge entry, the quest row.
        ASSERT_GE(m_MenuLines.size(), 4u) << "no recharge entry and quest row";
        // The quest row is taken from the end of the list, so the number of lines the greeting
        // fills does not matter. A line is a pair of top and bottom in screen coordinates, and the
        // click goes to its middle: 300 and 312 give y 306.
        m_Display->Click(m_Window, corner.first + testsupport::NpcMenuGeometry::kListX + 16,
                         (m_MenuLines.back().first + m_MenuLines.back().second) / 2);

        std::pair<int, int> page{-1, -1};
        const bool offered = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                page = PanelCorner(screen, questPanel);
                return page.first >= 0;
            },
            5000);
        // The panel's colour can be found before the page's text is drawn, so some frames pass and
        // the picture is taken anew.
        WaitForFrames(10);
        screen = m_Display->Capture(m_Window);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/901-recall-quest-offer.png"));
        ASSERT_TRUE(offered) << m_Client->Log();
        // The third button accepts on the offer page. The completion page is answered through the
        // same button position in the recharge test.
        m_Display->Click(m_Window, page.first + QuestPage::kButton3X + QuestPage::kButtonWidth / 2,
                         page.second + QuestPage::kButtonY + QuestPage::kButtonHeight / 2);
        // Waiting for a request to be there also guards the next line, since front() on an empty
        // list is undefined. The quest's id is the first four bytes of the body.
        ASSERT_TRUE(WaitUntil([&] { return !world.QuestRequests(0x1A03).empty(); }, 5000)) << m_Client->Log();
        EXPECT_EQ(BodyI32(world.QuestRequests(0x1A03).front(), 0), testsupport::SampleRecallQuest::kId);
        // The page must be gone before the helper returns: the journal and the completion page are
        // looked for by the same panel colour, and an offer page left open would be taken for
        // them.
        ASSERT_TRUE(WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return PanelCorner(screen, questPanel).first < 0;
            },
            5000));
    }

    // Finds the text lines of an NPC menu whose top-left corner is given, as pairs of top and
    // bottom in screen coordinates. The area leaves out the last 12 pixels of the list's width and
    // reaches 120 pixels down, so a row below that is not found.
    std::vector<std::pair<int, int>> MenuLines(const testsupport::WindowImage& screen,
                                               std::pair<int, int> corner) {
        using Menu = testsupport::NpcMenuGeometry;
        const Area list{corner.first + Menu::kListX, corner.second + Menu::kListY,
                        corner.first + Menu::kListX + Menu::kListWidth - 12,
                        corner.second + Menu::kListY + 120};
        return TextLines(screen, list);
    }

    // Set by AcceptTheRecallersQuest from the menu as it stood before the quest was accepted. The
    // positions belong to that one opening; a menu opened again has to be measured again, as the
    // recharge test does.
    std::vector<std::pair<int, int>> m_MenuLines;
};

// The step's "( n / 2 )" in the open journal follows the rings the server hands over.
TEST_F(QuestRewardsEndToEnd, TheJournalsCountMovesWhileItIsOpen) {
    ASSERT_NO_FATAL_FAILURE(AcceptTheRecallersQuest());
    World& world = m_World->Gate(0).World();
    const uint32_t panel = testsupport::QuestDialogColours::kPanel;
    using Journal = testsupport::QuestJournalGeometry;
    testsupport::WindowImage screen;
    std::pair<int, int> corner{-1, -1};
    const bool opened = PressKeyForPanel(*m_Display, m_Window, "q", panel, screen, corner);
    ASSERT_TRUE(opened) << m_Client->Log();
    const Area tree{corner.first + Journal::kTreeX, corner.second + Journal::kTreeY,
                    corner.first + Journal::kTreeX + Journal::kTreeWidth - 12,
                    corner.second + Journal::kTreeY + Journal::kTreeHeight};
    const std::vector<std::pair<int, int>> rows = TextLines(screen, tree);
    // Exactly one row shows that the accepted quest is the one entry in the tree, and it makes
    // rows[0] below valid.
    ASSERT_EQ(rows.size(), 1u) << "the recall quest";
    const Area details{corner.first + Journal::kListX, corner.second + Journal::kListY,
                       corner.first + Journal::kListX + Journal::kListWidth - 12,
                       corner.second + Journal::kListY + Journal::kListHeight};
    m_Display->Click(m_Window, tree.left + 40, (rows[0].first + rows[0].second) / 2);
    // Clicking the row fills the details. At least three lines must be there before the reference
    // picture is taken, or the text still arriving would later pass for a changed count.
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextLines(screen, details).size() >= 3u;
        },
        5000))
        << m_Client->Log();
    // The pointer is moved to a resting place before the reference capture and stays there for the
    // later ones, so a difference in the details does not come from the pointer.
    m_Display->MoveMouse(m_Window, 900, 700);
    WaitForFrames(10);
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    EXPECT_TRUE(before.SavePng(ScreenFolder() + "/902-journal-no-ring.png"));

    // One ring: the journal, still open, rewrites the step's count.
    world.GiveQuestRing();
    // Declared outside the wait so that the failure message can tell how many pixels differed in
    // the last capture.
    size_t changed = 0;
    const bool moved = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            changed = TextChangedIn(before, screen, details);
            return changed > 10u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/903-journal-one-ring.png"));
    EXPECT_TRUE(moved) << changed << " text pixels changed\n" << m_Client->Log();
    // One ring of two leaves the step undone, so no completion request may have gone out.
    EXPECT_TRUE(world.QuestRequests(0x1A09).empty());

    CloseAndExpectCleanExit();
}

// A recall recharged at the recaller first; the quest then completes at the innkeeper, far from the
// recaller, with the other killer picked in the recharge window the completion page opens.
TEST_F(QuestRewardsEndToEnd, ARecallRechargeQuestCompletesAfterARechargeAtAnotherNpc) {
    ASSERT_NO_FATAL_FAILURE(AcceptTheRecallersQuest());
    World& world = m_World->Gate(0).World();
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const uint32_t recaller = testsupport::SampleCreatures::kRecaller.argb;
    const uint32_t innkeeper = testsupport::SampleCreatures::kInnkeeper.argb;
    const uint32_t questPanel = testsupport::QuestDialogColours::kPanel;
    const uint32_t rechargePanel = testsupport::PvPColours::kRechargePanel;
    testsupport::WindowImage screen;

    // The rings make the step done; the client reports it and the server confirms.
    world.GiveQuestRing();
    // The step counts to 2, so it takes this second ring to finish it. The report is waited for
    // before the menu is opened.
    world.GiveQuestRing();
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1A04); }, 8000)) << m_Client->Log();

    // The recharge entry of the recaller's menu opens the recharge window, listing both killers.
    std::pair<int, int> corner{-1, -1};
    ASSERT_TRUE(RightClickForPanel(*m_Display, m_Window, recaller, testsupport::NpcMenuColours::kPanel,
                                   screen, corner))
        << m_Client->Log();
    // The menu was opened anew and may stand elsewhere, so its lines are measured from the new
    // corner instead of reusing m_MenuLines.
    const std::vector<std::pair<int, int>> lines = MenuLines(screen, corner);
    ASSERT_GE(lines.size(), 4u);
    // The recharge entry is the last but one: with four lines it is index 2, and index 3 is the
    // row below it.
    const std::pair<int, int> entry = lines[lines.size() - 2];
    m_Display->Click(m_Window, corner.first + testsupport::NpcMenuGeometry::kListX + 16,
                     (entry.first + entry.second) / 2);
    std::pair<int, int> window{-1, -1};
    // The window's corner is searched in each capture and the list area is laid out from it, so
    // the text is counted only once the window is found. Two lines stand for the two killers.
    const bool listed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            window = PanelCorner(screen, rechargePanel);
            return window.first >= 0 && TextLines(screen, {window.first + 10, window.second + 44,
                                                           window.first + 238, window.second + 184})
                                                .size() >= 2u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/904-recharge-at-recaller.png"));
    ASSERT_TRUE(listed) << m_Client->Log();
    const Area listArea{window.first + 10, window.second + 44, window.first + 238, window.second + 184};
    // The screen is still the capture that passed the wait, so there are at least two rows and
    // rows[0] exists. The first row is the online killer, as the request checked below confirms.
    std::vector<std::pair<int, int>> rows = TextLines(screen, listArea);
    m_Display->Click(m_Window, listArea.left + 60, (rows[0].first + rows[0].second) / 2);
    WaitForFrames(10);
    // Taken after the row is selected and before the recharge button is clicked. Taken any later
    // it could already hold the dialog, whose OK button would then be subtracted from itself and
    // not be found.
    const testsupport::WindowImage beforeDialog = m_Display->Capture(m_Window);
    m_Display->Click(m_Window, window.first + 95 + 35, window.second + 192 + 10);
    std::pair<int, int> ok{-1, -1};
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            ok = NewFrontEndButton(beforeDialog, screen);
            return ok.first >= 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/905-recharge-asked.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    // The position found is the button's edge, so the click goes 20 pixels in and 8 down to land
    // inside it.
    m_Display->Click(m_Window, ok.first + 20, ok.second + 8);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1306); }, 5000)) << m_Client->Log();
    std::string recharge = GateBody(gate, 0x1306);
    // The length is asserted first because the second id is read at offset 4. The body is the
    // recaller's id followed by the chosen killer's, four bytes each.
    ASSERT_EQ(recharge.size(), 8u);
    EXPECT_EQ(static_cast<uint32_t>(BodyI32(recharge, 0)), World::kRecallerId);
    EXPECT_EQ(static_cast<uint32_t>(BodyI32(recharge, 4)), World::kPvPKillerId);
    // Granted: the recharged killer leaves the list.
    const bool recharged = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextLines(screen, listArea).size() == 1u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/906-recharged.png"));
    ASSERT_TRUE(recharged) << m_Client->Log();
    m_Display->Click(m_Window, window.first + testsupport::PvPGeometry::kRechargeWidth - 12,
                     window.second + 12);
    // The recharge window has to be seen closed here. Otherwise the one expected beside the
    // completion page could be this one left open.
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, rechargePanel).first < 0;
        },
        5000));

    // Back at the innkeeper, more than 1000 units from the recaller: the completion page opens with the
    // recharge window beside it, which stays.
    world.ReturnOwnCharacter();
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CreatureCentre(screen, innkeeper).first >= 0;
        },
        15000))
        << m_Client->Log();
    WaitForFrames(34);
    std::pair<int, int> page{-1, -1};
    const bool completing = RightClickForPanel(*m_Display, m_Window, innkeeper, questPanel, screen, page);
    ASSERT_TRUE(completing) << m_Client->Log();
    // The single row shows that the killer recharged at the recaller is not offered again.
    const bool picking = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            window = PanelCorner(screen, rechargePanel);
            return window.first >= 0 && TextLines(screen, {window.first + 10, window.second + 44,
                                                           window.first + 238, window.second + 184})
                                                .size() == 1u;
        },
        5000);
    // The window is checked a second time after 20 more frames, so one that opens and then closes
    // because the recaller is far away fails here instead of passing on its first appearance.
    WaitForFrames(20);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/907-recall-quest-completion.png"));
    ASSERT_TRUE(picking) << m_Client->Log();
    ASSERT_GE(PanelCorner(screen, rechargePanel).first, 0) << "the recharge window closed by itself";

    // The other killer is picked in the window, and the completion goes out with the pick.
    const Area pickArea{window.first + 10, window.second + 44, window.first + 238, window.second + 184};
    rows = TextLines(screen, pickArea);
    ASSERT_EQ(rows.size(), 1u);
    // The pick has to come before the page's button is clicked, since the completion request
    // carries the picked killer's id.
    m_Display->Click(m_Window, pickArea.left + 60, (rows[0].first + rows[0].second) / 2);
    WaitForFrames(10);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/908-recall-picked.png"));
    m_Display->Click(m_Window, page.first + QuestPage::kButton3X + QuestPage::kButtonWidth / 2,
                     page.second + QuestPage::kButtonY + QuestPage::kButtonHeight / 2);
    const bool sent = WaitUntil([&] { return !world.QuestRequests(0x1A09).empty(); }, 5000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/909-recall-quest-completing.png"));
    ASSERT_TRUE(sent) << m_Client->Log();
    const std::string completion = world.QuestRequests(0x1A09).front();
    // The picked killer's id is the last four bytes, 28 to 31, so the full 32 bytes must be there
    // before it is read. The quest's id is at the start.
    ASSERT_EQ(completion.size(), 32u);
    EXPECT_EQ(BodyI32(completion, 0), testsupport::SampleRecallQuest::kId);
    EXPECT_EQ(static_cast<uint32_t>(BodyI32(completion, 28)), World::kPvPOfflineKillerId);
    // Completing must close both the page and the recharge window that came with it; one of them
    // left on the screen fails the test.
    const bool closed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, questPanel).first < 0 && PanelCorner(screen, rechargePanel).first < 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/910-recall-quest-completed.png"));
    EXPECT_TRUE(closed);

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

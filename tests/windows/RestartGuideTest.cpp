/*
 * Checks two windows against the installed program wiring: the restart window, which counts down,
 * sends its leave message and later tears the world down, and the guide window, which fills page
 * slots from a help index and lists the page of the selected tree item. The fixture writes
 * layouts, help files and texts first, registers the window classes next and builds the window
 * manager last, so the windows are found ready-made. Time moves only through the seconds a test
 * passes in. Hooks, window classes, the text table and the screen request are shared globals, so
 * each test must put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/ScreenChangeRequest.h"
#include "net/messages/MapLoginChain.h"
#include "shell/CompositionRoot.h"
#include "shell/RestartWiring.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/GuideLayouts.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTree.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUITreeItem.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CPartyData.h"
#include "windows/hud/CUIRestart.h"
#include "windows/hud/CUIZeravGuideWindow.h"

namespace {

// The program's window classes and wiring, the local player in a flat world, the real dispatcher on a
// scripted server, and the guide's help files under the program folder.
class RestartGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        testsupport::WriteGuideLayout(env.dir.Path());
        // The index mixes its line ends on purpose: CRLF, a lone LF and a lone CR each end a line.
        // Slots come out as p01, p02, big and p01 again, numbered 0 to 3; the comment line, "@x",
        // "ab" and the missing file take none, while a file named twice takes two.
        env.dir.Write(
            "bitmaps/interface4/ZeravGuide/HELP_00.TXT",
            "# the help pages\r\n$Guide\\A\r\np01.txt\r\nmissing.txt\r\n@x\r\n$Guide\\B\nab\np02.txt\r"
            "big.txt\r\n$Guide\\A\r\np01.txt\r\n");
        env.dir.Write("Guide/A/p01.txt", "Page one");
        // The explicit length of 13 keeps the zero byte and the "tail" behind it in the file;
        // without it the string would stop at "Page two" and the zero-terminated reading would go
        // untested.
        env.dir.Write("Guide/B/p02.txt", std::string("Page two\0tail", 13));
        // 2048 bytes is the first size that no longer loads. The file still takes slot 2, so the
        // page after it keeps slot 3.
        env.dir.Write("Guide/B/big.txt", std::string(2048, 'b'));
        for (auto [id, text] : {std::pair{66, "Back to the character screens?"},
                                {65, "Left:"},
                                {600200, "Start"},
                                {600201, "Moving"}})
            testsupport::AddText(texts, id, text);
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        const HalixID2 id(0x30100, 3);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        // The class registry outlives a window manager, so classes from an earlier test are
        // cleared before the wiring registers its own. The manager must come after the wiring,
        // because the tests look up its windows without creating them.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        g_ScreenChangeRequest.Clear();
    }
    // The windows go first, while the text table and the player they were built with are still in
    // place. The hooks are reset because a test may have left lambdas in them that refer to a
    // local list of its finished body.
    void TearDown() override {
        g_bGameStarted = 0;
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        CUIRestart::Hooks() = CUIRestartHooks{};
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        g_ScreenChangeRequest.Clear();
        if (connected) ResetMessageFunctions();
    }
    void Connect() {
        // A failed assertion returns from this helper only, leaving both flags below unset, so the
        // teardown then skips the reset of the message functions.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        connected = true;
    }
    template <class Window>
    Window* Find(int32_t id) const {
        // Gives null both for an id without a window and for a window of another class, so a
        // test's null check covers the two cases.
        return dynamic_cast<Window*>(windows->FindWindowById(id));
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    testsupport::ScopedFeatures features{{115, 1}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    bool connected = false;
};

TEST_F(RestartGuideTest, TheRestartCountsDownThenLeavesAfterItsDelayWithoutHoldingTheFrame) {
    auto* restart = Find<CUIRestart>(CUIRestart::kWindowId);
    ASSERT_NE(restart, nullptr);
    Connect();
    // The teardown's neighbours stand in a call log; the order is the point.
    std::vector<std::string> calls;
    CUIRestartHooks& hooks = CUIRestart::Hooks();
    hooks.saveSettings = [&calls] { calls.push_back("save"); };
    hooks.restoreDisplayMode = [&calls] { calls.push_back("display"); };
    hooks.tearDownWorld = [&calls] {
        // Kind 0 means no screen change has been requested yet. The plain "teardown" entry
        // therefore proves that the world goes before the request is made; the other text would
        // show up in the failed comparison.
        calls.push_back(g_ScreenChangeRequest.m_nKind == 0 ? "teardown" : "teardown after the frame request");
    };

    windows->OpenWindowById(CUIRestart::kWindowId, 0);
    ASSERT_TRUE(windows->IsWindowOpen(CUIRestart::kWindowId));
    EXPECT_EQ(restart->CountdownLine(), "Left: 10");
    // 9.6 of 10 seconds leave 0.4, which is shown as 0. The next 0.3 bring the count to 9.9, just
    // short of leaving, before the window is closed.
    windows->Update(9.6f);
    EXPECT_EQ(restart->CountdownLine(), "Left: 0") << "the last half second shows 0";
    windows->Update(0.3f);
    windows->CloseWindowById(CUIRestart::kWindowId);
    windows->OpenWindowById(CUIRestart::kWindowId, 0);
    EXPECT_EQ(restart->CountdownLine(), "Left: 10") << "cancelled at 9.9 seconds, reopened from 10";

    // Messages received up to here are left out of the comparison, so the connection's own traffic
    // does not count.
    const size_t mark = server.Received().size();
    windows->Update(10.0f);
    EXPECT_TRUE(testsupport::SentSinceSync(server, mark).empty()) << "exactly 10 seconds: not yet";
    // The countdown must be passed, not just reached: 10.0 sends nothing and 10.1 sends the leave
    // message. The close requests are processed by hand before the window is expected to be
    // closed.
    windows->Update(0.1f);
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIRestart::kWindowId));
    const auto sent = testsupport::SentSinceSync(server, mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CUIRestart::kLeaveMessage);
    EXPECT_TRUE(sent[0].body.empty());
    EXPECT_EQ(calls, std::vector<std::string>{"save"});
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0) << "the gate frame waits for the delay";
    // The result 1 does not mean that the message reached the server; sends are held from the
    // leave message until the teardown has run.
    EXPECT_EQ(disposer.SendProtocol(CUIRestart::kLeaveMessage, nullptr), 1) << "nothing more goes out";

    // The delay runs on the frames' elapsed time; the window cannot be opened again meanwhile.
    restart->AdvanceLeaving(16.9f);
    windows->OpenWindowById(CUIRestart::kWindowId, 0);
    EXPECT_FALSE(windows->IsWindowOpen(CUIRestart::kWindowId));
    EXPECT_EQ(calls.size(), 1u);
    // 16.9 seconds have changed nothing beyond the save. This last 0.1 makes 17, and the display
    // mode, the teardown, the release of the sends and the gate request all follow within the one
    // call.
    restart->AdvanceLeaving(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "display", "teardown"}));
    EXPECT_FALSE(disposer.AreSendsHeld());
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 2);
    EXPECT_EQ(g_ScreenChangeRequest.m_nFrameOrEnter, ScreenChangeRequest::kGate);
    restart->AdvanceLeaving(30.0f);
    EXPECT_EQ(calls.size(), 3u) << "leaving happens once";
}

TEST_F(RestartGuideTest, TheTeardownRunsInItsOrder) {
    std::vector<std::string> names;
    for (const auto& [name, step] : RestartTeardownSteps()) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"weather and time", "quests", "fences", "siege castles",
                                        "scene entities", "shadows", "ground items", "transformed actors",
                                        "music", "party", "local player", "item log", "message boxes"}));
    // A character that comes back without a party has none: the old party is gone with the world.
    std::vector<CPartyData::MemberRecord> records(2);
    records[0].key = HalixID2(3u << 16, 1001);
    records[0].name = "Leader";
    records[1].key = HalixID2(3u << 16, 1002);
    records[1].name = "Member";
    CPartyData::Instance().SetParty(records, 7, false);
    // A mode other than 0 is set so that the reset to 0 can be seen after the steps.
    CPartyData::Instance().SetLootMode(2);
    ASSERT_TRUE(CPartyData::Instance().IsInParty());
    for (const auto& [name, step] : RestartTeardownSteps()) step();
    EXPECT_FALSE(CPartyData::Instance().IsInParty());
    EXPECT_EQ(CPartyData::Instance().GetLootMode(), 0u) << "the next character's party starts with mode 0";
    EXPECT_FALSE(CPartyData::Instance().IsPartyMember(1002));
    EXPECT_EQ(CPartyData::Instance().GetPortalNumber(), -1);
    // Installed: the window's hook runs the steps.
    EXPECT_TRUE(static_cast<bool>(CUIRestart::Hooks().tearDownWorld));
}

TEST_F(RestartGuideTest, TheHelpIndexFillsPageSlotsInOrder) {
    std::vector<std::pair<std::string, std::string>> asked;
    const auto reader = [&asked](const std::string& folder,
                                 const std::string& name) -> std::optional<std::string> {
        asked.emplace_back(folder, name);
        if (name == "gone.txt") return std::nullopt;
        return name;
    };
    // Traced: "early.txt" comes before any folder line and is asked for with an empty folder,
    // "first.txt" and "gone.txt" under One, "second.txt" under Two although a lone CR ends that
    // line and nothing ends the last. The "#" line, the blank line and "abcd" never reach the
    // reader, which makes four requests and three pages.
    const std::vector<std::string> pages = CUIZeravGuideWindow::ParseHelpIndex(
        "early.txt\r\n$One\r\nfirst.txt\r\n#note.txt\r\n\r\nabcd\r\ngone.txt\n$Two\rsecond.txt", reader);
    EXPECT_EQ(pages, (std::vector<std::string>{"early.txt", "first.txt", "second.txt"}))
        << "a missing file takes no slot";
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], (std::pair<std::string, std::string>{"", "early.txt"}));
    EXPECT_EQ(asked[1].first, "One");
    EXPECT_EQ(asked[3], (std::pair<std::string, std::string>{"Two", "second.txt"}));

    // More names than slots: the surplus is dropped and the result stops at the slot count.
    std::string many;
    for (int i = 0; i < 200; ++i) many += "page" + std::to_string(i) + ".txt\n";
    EXPECT_EQ(CUIZeravGuideWindow::ParseHelpIndex(many, reader).size(), CUIZeravGuideWindow::kPageSlots);
}

// The window uses its first four controls; a layout with more still opens with its pages, one with fewer
// does not.
TEST_F(RestartGuideTest, TheGuideTakesALayoutWithMoreControlsButNotOneWithFewer) {
    for (const int extra : {1, -1}) {
        fixtures::UiLayout layout = testsupport::GuideLayout();
        if (extra > 0)
            layout.controls.push_back(fixtures::UiPictureButton(5, 5, 10, 10, 171));
        else
            layout.controls.pop_back();
        env.dir.Write("bitmaps/interface4/UI/07_Guide.ui", fixtures::WriteUiLayout(layout));
        // A separate window is built on each pass, after the layout file has been replaced,
        // because the fixture's own guide was already made from the original layout.
        CUIZeravGuideWindow guide(windows.get());
        EXPECT_EQ(guide.m_Openable != 0, extra > 0) << extra;
        EXPECT_EQ(guide.GetTree() != nullptr, extra > 0) << extra;
        if (extra > 0) {
            EXPECT_EQ(guide.GetPages()[0], "Page one");
        }
    }
}

TEST_F(RestartGuideTest, TheGuideShowsThePageOfTheSelectedTreeItem) {
    auto* guide = Find<CUIZeravGuideWindow>(CUIZeravGuideWindow::kWindowId);
    ASSERT_NE(guide, nullptr);
    const std::vector<std::string>& pages = guide->GetPages();
    ASSERT_EQ(pages.size(), CUIZeravGuideWindow::kPageSlots);
    EXPECT_EQ(pages[0], "Page one");
    EXPECT_EQ(pages[1], "Page two") << "read as a zero-terminated text";
    EXPECT_EQ(pages[2], "") << "a file of 2048 bytes or more is an empty page";
    EXPECT_EQ(pages[3], "Page one");
    EXPECT_EQ(pages[4], "");

    CUIControlTree* tree = guide->GetTree();
    CUIControlListBox* list = guide->GetList();
    ASSERT_TRUE(tree && list);
    ASSERT_EQ(tree->m_Roots.size(), 18u);
    EXPECT_EQ(tree->m_Roots[0]->m_Text, "Start");
    ASSERT_EQ(tree->m_Roots[0]->m_Items.size(), 12u);
    EXPECT_EQ(tree->m_Roots[0]->m_Items[0]->m_Text, "Moving");
    // Pages are numbered from 0, so the last item of the last heading has page 65.
    EXPECT_EQ(guide->PageOfItem(tree->m_Roots[17]->m_Items.back()->m_ItemId), 65)
        << "the tree reaches 66 pages";

    // The selection is set directly, without a click, so ShowSelectedPage has to be called by
    // hand. Item 1 of the first heading stands for page 1.
    tree->m_pSelected = tree->m_Roots[0]->m_Items[1].get();
    guide->ShowSelectedPage();
    ASSERT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetRow(0)->m_Text, "Page two");
    tree->m_pSelected = tree->m_Roots[1].get();
    guide->ShowSelectedPage();
    EXPECT_EQ(list->GetRowCount(), 1) << "a heading leaves the page list alone";
    // An empty page still replaces the earlier text: the list is left with one blank row, not with
    // "Page two" and not without rows.
    tree->m_pSelected = tree->m_Roots[0]->m_Items[2].get();
    guide->ShowSelectedPage();
    ASSERT_EQ(list->GetRowCount(), 1);
    EXPECT_EQ(list->GetRow(0)->m_Text, "") << "an empty page";
}

}  // namespace

/*
 * Feeds made-up server lists to the server selection sheet and checks the rows, the preselected
 * row and what choosing a server writes to the login state. Enter turns the rows into one reply
 * text, installs it as the answer to the web request and has the sheet load it into its active
 * window. The sheet picks the older or newer window by a feature switch at each call, so UseNewer
 * has to come before Enter. Choices and navigation end up in the global g_LoginState and
 * g_ScreenChangeRequest, which the tests read and sometimes preset. The last test replaces the
 * canned reply with a scripted server.
 */
#include <gtest/gtest.h>

#include "core/CBugReport.h"
#include "frontend/CUISelectServer.h"
#include "frontend/CUISelectServer2.h"
#include "frontend/FrontEndTestEnv.h"
#include "frontend/SelectServerSheetClass2.h"
#include "platform/inet/Inet.h"
#include "support/ScriptedLoginServer.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIListBoxItem2.h"

namespace {

using frontendtest::FrontEndEnv;
using frontendtest::FrontEndFixture;

struct ServerRow {
    const char* name;
    // The order matters, because rows are written as plain value lists. State 1 is an open server
    // and 0 a closed one; the newer list drops a record with -1.
    int group, server, state, load, type;
    // Must not be null, since building the reply reads its first character.
    const char* description;
};

std::string ServerListReply(const std::vector<ServerRow>& rows) {
    std::string reply;
    // Each record has ten fields and each field ends with a bar, the last one too, so records
    // follow one another with no other separator. Ports are 7000 plus the server number, so server
    // 2 gets 7002, and an empty description is sent as "-". Nothing is escaped: a bar inside a
    // name would shift the fields after it.
    for (const ServerRow& r : rows)
        reply += std::string(r.name) + "|127.0.0.1|" + std::to_string(7000 + r.server) + "|" +
                 std::to_string(r.group) + "|" + std::to_string(r.server) + "|" + std::to_string(r.state) +
                 "|" + std::to_string(r.load) + "|0|" + std::to_string(r.type) + "|" +
                 (*r.description ? r.description : "-") + "|";
    return reply;
}

class ServerListTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        sheet = std::make_unique<SelectServerSheetClass2>(8, nullptr);
    }
    void TearDown() override {
        sheet.reset();
        FrontEndFixture::TearDown();
    }
    // Changes the shared version key. Tests meant for the newer window alone then ask whether the
    // feature is really on and skip themselves if it is not.
    void UseNewer(bool newer) { CFeatureSwitch::Instance().SetVersionKey(newer ? "ZV_9.9.9.9" : ""); }
    void Enter(const std::vector<ServerRow>& rows) {
        const std::string reply = ServerListReply(rows);
        // The reply is captured by value because the stored function is used after this local has
        // gone, for instance when a test calls the sheet's Enter again.
        Env().answer = [reply](const std::string&) { return reply; };
        sheet->Enter();
    }
    // Looks the window up at each call. A reference kept across UseNewer could still point at the
    // other window.
    ServerListWindow& Active() { return *sheet->GetActiveWindow(); }

    std::unique_ptr<SelectServerSheetClass2> sheet;
};

TEST_F(ServerListTest, FeatureNinetyPicksTheWindowOnEveryCall) {
    UseNewer(false);
    ASSERT_TRUE(CFeatureSwitch::Instance().IsEnabled(SelectServerSheetClass2::kNewerListFeature) == false);
    EXPECT_EQ(sheet->GetActiveWindow(), sheet->GetOlderWindow());
    // Key 27 is Escape. Both windows ask for the login sheet, but the older one returns true and
    // the newer one false.
    EXPECT_TRUE(sheet->KeyDown(27, 0));
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kLogin);
    UseNewer(true);
    if (!CFeatureSwitch::Instance().IsEnabled(SelectServerSheetClass2::kNewerListFeature)) GTEST_SKIP();
    EXPECT_EQ(sheet->GetActiveWindow(), sheet->GetNewerWindow());
    // Without this, the login request left by the older window would satisfy the last check.
    g_ScreenChangeRequest.Clear();
    EXPECT_FALSE(sheet->KeyDown(27, 0));
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kLogin);
}

TEST_F(ServerListTest, OlderListShowsGroupsLoadAndRecommendedServer) {
    UseNewer(false);
    // Five records give four rows, since the older list keeps only the first server of a group.
    // Aurora and Borealis tie at load 30 and the earlier row is recommended; Aurora2 has load 5
    // but was discarded, so it cannot win.
    Enter({{"Aurora", 1, 1, 1, 30, 0, "a"},
           {"Aurora2", 1, 2, 1, 5, 0, "discarded: same group"},
           {"Borealis", 2, 2, 1, 30, 1, "b"},
           {"Crowd", 3, 3, 1, 100, 0, "c"},
           {"Shut", 4, 4, 0, 0, 2, "d"}});
    CUIControlListBox* list = sheet->GetOlderWindow()->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 4);
    EXPECT_EQ(Active().GetRecommendedRow(), 0);
    EXPECT_EQ(Active().GetSelectedRow(), 0);
    // The window and its list control each hold a selection, and the two must agree.
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    // Only the recommended row carries text 81 at its end; Borealis has the same load and goes
    // without it.
    EXPECT_EQ(std::string(list->GetRowText(0)), Env().Text(93) + " Aurora " + Env().Text(81));
    EXPECT_EQ(std::string(list->GetRowText(1)), Env().Text(96) + " Borealis");
    EXPECT_FALSE(Active().IsSelectable(2));  // load 100: crowded, then closed
    EXPECT_FALSE(Active().IsSelectable(3));
    // One Enter makes exactly one request.
    EXPECT_EQ(Env().posts.size(), 1u);
    EXPECT_NE(Env().posts[0].url.find("ServerList5.asp"), std::string::npos);
}

TEST_F(ServerListTest, NewerListMergesChannelsCutsDescriptionsAndColoursRows) {
    UseNewer(true);
    if (!CFeatureSwitch::Instance().IsEnabled(SelectServerSheetClass2::kNewerListFeature)) GTEST_SKIP();
    // One character over the limit of 30, so it is cut and gets three dots. The string must stay
    // alive until Enter returns, because the row holds only a pointer into it.
    const std::string description31(31, 'd');
    // World and Channel share group 1 and become one row, and the record with state -1 disappears,
    // which leaves two rows. The merged row shows the second record's description but keeps the
    // first record's port, 7001.
    Enter({{"World", 1, 1, 1, 20, 0, "group"},
           {"Channel", 1, 2, 0, 0, 0, description31.c_str()},
           {"Busy", 2, 2, 1, 70, 1, "busy"},
           {"Gone", 3, 3, -1, 0, 0, "dropped"}});
    CUIControlItemListBox* list = sheet->GetNewerWindow()->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 2);
    const CUIListBoxItem2* channel = list->GetItem(0);
    ASSERT_EQ(channel->GetCellCount(), 4);
    EXPECT_EQ(channel->GetCell(0)->m_Text, Env().Text(99));
    EXPECT_EQ(channel->GetCell(2)->m_Text, std::string(30, 'd') + "...");
    EXPECT_EQ(channel->GetCell(3)->m_Text, Env().Text(123));
    // Opaque green here, and opaque magenta for the other row below.
    EXPECT_EQ(channel->GetCell(0)->m_Colour, 0xFF00FF00u);
    EXPECT_EQ(list->GetItem(1)->GetCell(3)->m_Text, Env().Text(75));
    EXPECT_EQ(list->GetItem(1)->GetCell(1)->m_Colour, 0xFFFF00FFu);
    EXPECT_EQ(Active().GetServer(0)->port, 7001);
    EXPECT_EQ(Active().GetSelectedRow(), 0);
}

// The last server is pre-selected from the second row on; on the first row the recommended (least loaded)
// row wins.
TEST_F(ServerListTest, LastServerIsRestoredExceptOnTheFirstRow) {
    for (bool newer : {false, true}) {
        UseNewer(newer);
        // Server 1 sits on row 0, where restoring does not apply, so the less loaded row 1 (10
        // against 50) is selected.
        g_LoginState.lastServerNumber = 1;
        Enter({{"A", 1, 1, 1, 50, 0, ""}, {"B", 2, 2, 1, 10, 0, ""}});
        EXPECT_EQ(Active().GetSelectedRow(), 1) << newer;
        // Server 2 sits on row 1 and is restored, although row 0 has the lower load.
        g_LoginState.lastServerNumber = 2;
        Enter({{"A", 1, 1, 1, 10, 0, ""}, {"B", 2, 2, 1, 50, 0, ""}});
        EXPECT_EQ(Active().GetSelectedRow(), 1) << newer;
        // No row has server 9, so the recommended row 1 is selected. All three cases expect row 1,
        // each for a different reason.
        g_LoginState.lastServerNumber = 9;
        Enter({{"A", 1, 1, 1, 50, 0, ""}, {"B", 2, 2, 1, 10, 0, ""}});
        EXPECT_EQ(Active().GetSelectedRow(), 1) << newer;
    }
}

TEST_F(ServerListTest, DefaultChoiceAndClosedLists) {
    UseNewer(false);
    // Every open row is crowded, so none is recommended: the search starts in the middle and wraps.
    Enter({{"A", 1, 1, 1, 80, 0, ""}, {"B", 2, 2, 0, 0, 0, ""}, {"C", 3, 3, 0, 0, 0, ""}});
    // Half of three records is row 1, which is closed, as is row 2; the search then wraps to row
    // 0, the only open one.
    EXPECT_FALSE(Active().HasRecommended());
    EXPECT_EQ(Active().GetSelectedRow(), 0);
    // Discarded records still count: six records read put the middle at row 3, past the three rows shown,
    // so the search wraps to the first row (the middle of the rows shown would be row 1).
    Enter({{"A", 1, 1, 1, 80, 0, ""},
           {"A2", 1, 2, 1, 0, 0, ""},
           {"A3", 1, 3, 1, 0, 0, ""},
           {"A4", 1, 4, 1, 0, 0, ""},
           {"B", 2, 2, 1, 80, 0, ""},
           {"C", 3, 3, 1, 80, 0, ""}});
    EXPECT_EQ(Active().GetRowCount(), 3);
    EXPECT_FALSE(Active().HasRecommended());
    EXPECT_EQ(Active().GetSelectedRow(), 0);
    // Five records: the middle, row 2, is shown and open.
    Enter({{"A", 1, 1, 1, 80, 0, ""},
           {"A2", 1, 2, 1, 0, 0, ""},
           {"A3", 1, 3, 1, 0, 0, ""},
           {"B", 2, 2, 1, 80, 0, ""},
           {"C", 3, 3, 1, 80, 0, ""}});
    EXPECT_EQ(Active().GetSelectedRow(), 2);

    // With no open row the selection is -1 in both the window and its list, and Return must not
    // ask for a screen change.
    Enter({{"A", 1, 1, 0, 0, 0, ""}, {"B", 2, 2, -1, 0, 0, ""}});
    EXPECT_EQ(Active().GetSelectedRow(), -1);
    EXPECT_EQ(sheet->GetOlderWindow()->GetList()->GetSelectedIndex(), -1);
    sheet->KeyDown(13, 0);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kNone);

    // An empty reply is a valid outcome and gives a list without rows.
    Env().answer = [](const std::string&) { return std::string(); };
    sheet->Enter();
    EXPECT_EQ(Active().GetRowCount(), 0);
}

TEST_F(ServerListTest, NewerListRecommendsTheLeastCrowdedWhenAllAreCrowded) {
    UseNewer(true);
    if (!CFeatureSwitch::Instance().IsEnabled(SelectServerSheetClass2::kNewerListFeature)) GTEST_SKIP();
    // No row has server number 0, so the last server has no say and only the recommendation
    // decides.
    g_LoginState.lastServerNumber = 0;
    // All three loads count as crowded. The older window would recommend none of them, while the
    // newer one takes the lowest, 65 on row 1.
    Enter({{"A", 1, 1, 1, 80, 0, ""}, {"B", 2, 2, 1, 65, 0, ""}, {"C", 3, 3, 1, 99, 0, ""}});
    EXPECT_TRUE(Active().HasRecommended());
    EXPECT_EQ(Active().GetRecommendedRow(), 1);
    EXPECT_EQ(Active().GetSelectedRow(), 1);
}

TEST_F(ServerListTest, ReturnChoosesTheServerAndAsksForTheGateFrame) {
    CBugReport reporter;
    // The reporter is a local object, so the previous one is put back before the test ends.
    CBugReport* previous = CBugReport::SetCurrent(&reporter);
    UseNewer(false);
    // The load of 61 is already enough to set the crowded mark checked below.
    Enter({{"A", 1, 1, 1, 61, 2, ""}, {"B", 2, 2, 0, 70, 0, ""}});
    // Preset to 0 so that the 1 found later must come from choosing the server.
    g_LoginState.crowded = 0;
    // The return value is false although the choice goes through, so it does not tell whether a
    // server was chosen.
    EXPECT_FALSE(sheet->KeyDown(13, 0));
    EXPECT_EQ(reporter.GetServerName(), "A") << "crash reports name the chosen server";
    CBugReport::SetCurrent(previous);
    EXPECT_EQ(g_LoginState.gateAddress, "127.0.0.1");
    EXPECT_EQ(g_LoginState.gatePort, 7001);
    EXPECT_EQ(g_LoginState.groupNumber, 1);
    EXPECT_EQ(g_LoginState.serverNumber, 1);
    EXPECT_EQ(g_LoginState.lastServerNumber, 1);
    EXPECT_EQ(g_LoginState.serverName, "A");
    EXPECT_EQ(g_LoginState.serverType, 2);
    EXPECT_EQ(g_LoginState.crowded, 1);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kChangeFrameKeep);
    EXPECT_EQ(g_ScreenChangeRequest.m_nFrameOrEnter, ScreenChangeRequest::kGate);
    Active().ChooseServer(5);  // outside the list: nothing
    EXPECT_EQ(g_LoginState.serverName, "A");
}

TEST_F(ServerListTest, UpAndDownSkipClosedRowsAndStopAtTheEnds) {
    for (bool newer : {false, true}) {
        UseNewer(newer);
        // Rows 0 and 2 are open and row 1 is closed. Row 2 has the lowest load and starts out
        // selected.
        Enter({{"A", 1, 1, 1, 50, 0, ""}, {"B", 2, 2, 0, 0, 0, ""}, {"C", 3, 3, 1, 10, 0, ""}});
        ASSERT_EQ(Active().GetSelectedRow(), 2) << newer;
        // Key 40 is Down and 38 is Up. Down on the last row stays there, and Up jumps from 2 over
        // the closed row to 0.
        sheet->KeyDown(40, 0);
        EXPECT_EQ(Active().GetSelectedRow(), 2);
        sheet->KeyDown(38, 0);
        EXPECT_EQ(Active().GetSelectedRow(), 0);
        // Moving the selection by hand drops the recommendation.
        EXPECT_FALSE(Active().HasRecommended());
        sheet->KeyDown(38, 0);
        EXPECT_EQ(Active().GetSelectedRow(), 0);
        sheet->KeyDown(40, 0);
        EXPECT_EQ(Active().GetSelectedRow(), 2);
    }
}

TEST_F(ServerListTest, ClickingRowsAndButtons) {
    UseNewer(false);
    Enter({{"A", 1, 1, 1, 50, 0, ""}, {"B", 2, 2, 1, 10, 0, ""}});
    CUISelectServer& window = *sheet->GetOlderWindow();
    auto click = [&](int x, int y) {
        Env().ui.MoveMouse(x, y);
        // The mark is cleared before the press and again before the release, so one left by an
        // earlier step is not there when the sheet handles the next event.
        Env().ui.mouse.SetUITookMouse(false);
        sheet->OnLButtonDown();
        Env().ui.mouse.SetUITookMouse(false);
        sheet->OnLButtonUp();
    };
    CUIControlListBox* list = window.GetList();
    // Two pixels below the list's top offset, which lands on the first row. Row 1 was recommended
    // with load 10, so the click really changes the selection.
    click(list->m_X + 10, list->m_Y + list->m_TopOffset + 2);
    EXPECT_EQ(Active().GetSelectedRow(), 0);
    EXPECT_FALSE(Active().HasRecommended());
    CUIControlBase* connect = window.GetControl(ServerListWindow::kConnectButton);
    click(connect->m_X + 2, connect->m_Y + 2);
    EXPECT_EQ(g_LoginState.serverName, "A");
    CUIControlBase* back = window.GetControl(ServerListWindow::kBackButton);
    click(back->m_X + 2, back->m_Y + 2);
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kLogin);
    // Connect and back each make a sound; the click on the row makes none.
    EXPECT_EQ(Env().sounds, (std::vector<std::string>{"click.wav", "click.wav"}));
}

// The list comes over HTTPS from the sample's scripted login server.
TEST_F(ServerListTest, ListFromTheScriptedLoginServer) {
    testsupport::ScriptedLoginServer server(Env().ui.dir.Path());
    server.AddAccount("tester", "secret");
    server.AddServer({"Aurora", "127.0.0.1", 7001, 1, 1, 1, 30, 0, "first"});
    server.AddServer({"Borealis", "127.0.0.1", 7002, 2, 2, 1, 70, 1, "second"});
    // This setting is global, so it is saved here and restored at the end of the test.
    const std::string savedAuthorities = inet::GetCertificateAuthorityFile();
    inet::SetCertificateAuthorityFile(server.CaFile());
    // Removes the canned reply, so that the request really goes out to the scripted server.
    weblogin::SetPostFunction(nullptr);
    g_LoginState.loginAddress = server.LoginAddress();
    g_LoginState.accountId = "tester";
    UseNewer(false);
    sheet->Enter();
    EXPECT_EQ(Active().GetRowCount(), 2);
    EXPECT_EQ(Active().GetRecommendedRow(), 0);
    sheet->KeyDown(13, 0);
    EXPECT_EQ(g_LoginState.gatePort, 7001);
    inet::SetCertificateAuthorityFile(savedAuthorities);
}

}  // namespace

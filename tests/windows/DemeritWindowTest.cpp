/*
 * Drives the demerit pages, the report manager and the accusation window with simulated mouse
 * input and a scripted server, then checks the stored record, the chat lines and which window is
 * open. DemeritWindowTest holds the shared world, and its constructor flags choose the features
 * before SetUp builds the windows. The derived fixtures pass other flags, and the accusation one
 * adds an item and a second player. Tests that exchange messages call Connect first and then feed
 * raw little-endian bodies through Deliver. Opening and closing a window are queued requests, so a
 * test has to process the queue before it looks at the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ClientGlobals.h"
#include "core/PerformanceTime.h"
#include "entity/CPlayer.h"
#include "fixtures/RegionFileWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "item/ItemUseLinks.h"
#include "net/CDisposer.h"
#include "net/CPendingProtocolList.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CUIAutoCheckSystemMgr.h"
#include "windows/hud/CUIAutoCheckWindow.h"
#include "windows/hud/CUIMyDemeritManager.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace {

// The type half of the hero's key. The second player in these tests uses 0x30101, while 0x40001 is
// the type that the report manager refuses as not a player.
constexpr uint32_t kDemeritHeroType = 0x30100;
constexpr uint32_t kDemeritHeroId = 77;

// Builds a four-byte message field, lowest byte first: 600 is 0x258 and becomes 58 02 00 00. The
// cast to unsigned before the shift keeps negative values well defined, so -3 becomes FD FF FF FF.
std::string DemeritLe32(int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return out;
}

// Uses the count-and-character constructor so that a zero value still yields a string of length
// one. Building it from a C string would give an empty string for 0 and shift the fields after it.
std::string DemeritByte(int v) {
    return std::string(1, static_cast<char>(v));
}

// The local player "Hero" in a flat world, the program's windows with the demerit manager (feature 61 without
// 192) on the sample's layouts, the real dispatcher on a scripted server.
class DemeritWindowTest : public ::testing::Test {
protected:
    // The flags become feature values in the initializer list, so they are settled before SetUp
    // runs and builds the windows. Feature 78 stays off here, which gives the help page its short
    // rules.
    explicit DemeritWindowTest(bool reportManager = false, bool accusation = false)
        : features{{61, 1}, {192, reportManager ? 1 : 0}, {78, 0}, {54, accusation ? 1 : 0}} {}
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        // Only the first element names std::pair; the braced ones after it take that type. The
        // texts are short and mostly distinct, so an expected line shows which ids it was joined
        // from: 1900044, the change 5 and 1900045 give "Accused 5 points".
        for (auto [id, text] : {std::pair{517, "D"},
                                {600025, "h"},
                                {5036, "m"},
                                {8012, "s"},
                                {3029, "Clean"},
                                {1900029, "Serving"},
                                {1900064, "Waiting"},
                                {1900044, "Accused"},
                                {1900045, "points"},
                                {1900046, "Cleared"},
                                {1900047, "Not now"},
                                {1900048, "Penalty of"},
                                {9502, "seconds"},
                                {1900032, "R32"},
                                {1900033, "R33"},
                                {1900049, "R49"},
                                {1920104, "Reported"},
                                {1920105, "Not a player"},
                                {1920106, "No target"},
                                {1920107, "Not yourself"},
                                {1920109, "Wait"},
                                {1920111, "Refused"},
                                {1920108, "Next report"},
                                {8011, "in"},
                                {1900004, "E4"},
                                {1900058, "E58"},
                                {10003, "Cancelled"},
                                {1900014, "Accepted"},
                                {1900074, "R19"},
                                {1900020, "R100"},
                                {1900016, "R107"},
                                {1900021, "Wait"},
                                {1900026, "sec"},
                                {1900015, "min"}})
            testsupport::AddText(texts, id, text);
        // The table is a global pointer, so the earlier one is kept for TearDown. The swap comes
        // before the windows are built because list rows can be filled from it at construction.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        const HalixID2 id(kDemeritHeroType, kDemeritHeroId);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        // The graph is given the address of a fixture member, so TearDown has to take the hero out
        // again before the fixture is destroyed.
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);

        // Registered window classes outlive a single test, so they are cleared before the wiring
        // adds its own. The window manager is built after that, under the features chosen by the
        // constructor.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        windows->SetUIActive(true);
        chat = std::make_unique<testsupport::RecordingChat>();
        // Looked up only once the windows exist. The result is null when feature 192 is on, so
        // only tests that run without it may use this pointer or Box.
        manager = CUIMyDemeritManager::Find();
    }
    void TearDown() override {
        g_bGameStarted = 0;
        chat.reset();
        // The windows go while the hero, the text table and the local player key are still in
        // place, since the pages read all three. The globals are put back afterwards.
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        // Tests that did not call Connect skip this, because only a connection needs its message
        // functions reset.
        if (connected) ResetMessageFunctions();
    }
    void Connect() {
        // A failed ASSERT leaves only this helper, not the calling test. In that case connected
        // stays false and TearDown does not reset the message functions.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        connected = true;
    }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // Plays a whole click at the control's centre: move, press, release. The position is read from
    // the control at call time, so the click still lands after a page was dragged. Both request
    // queues are processed at the end, so a caller can check at once whether a window opened or
    // closed.
    void Click(const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        env.MoveMouse(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        windows->OnMouseMove();
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
        windows->ProcessCloseRequests();
        windows->ProcessOpenRequests();
    }
    std::string Box(int page, int index) const {
        auto* text = dynamic_cast<CUIControlTextBox*>(manager->GetPage(page)->GetControl(index));
        return text ? text->GetText() : std::string("<none>");
    }

    // Declared first, so it is constructed before the player, the windows and the other members
    // and destroyed after them. Moving it down would let those members be built under other
    // feature values.
    testsupport::ScopedFeatures features;
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    // Held by pointer so that SetUp can build it after the wiring and TearDown can destroy it
    // while the globals it uses are still set.
    std::unique_ptr<CUIWindowMgr> windows;
    // Not owned by the fixture, and not to be used after TearDown resets the windows.
    CUIMyDemeritManager* manager = nullptr;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    bool connected = false;
};

TEST_F(DemeritWindowTest, TheMessagesStoreTheStateAndPrintTheirLinesAndACutBodyChangesNothing) {
    Connect();
    // Kind, change, points, penalty flag, seconds.
    Deliver(0x1A11, DemeritByte(1) + DemeritLe32(5) + DemeritLe32(25) + DemeritByte(1) + DemeritLe32(600));
    // The pointer is fetched once and read again after each later message, so the test also relies
    // on the messages updating this same record in place.
    MyDemeritRecord* record = LocalDemeritRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->points, 25);
    EXPECT_EQ(record->penaltyFlag, 1);
    EXPECT_EQ(record->penaltySeconds, 600);
    // The end is an absolute time on the performance clock: arrival time plus 600 seconds. The
    // tolerance of 5 seconds covers the delay between handling the message and this check.
    EXPECT_NEAR(record->penaltyEnd, GetPerformanceTime() + 600, 5.0);
    EXPECT_EQ(hero.GetTimedStaySeconds(), 600) << "the NPC menu's timed stay";
    Deliver(0x1A11, DemeritByte(2) + DemeritLe32(-3) + DemeritLe32(22) + DemeritByte(0) + DemeritLe32(0));
    // Kind 7 is neither the accusing kind 1 nor the clearing kind 2. It still prints a line, but
    // an empty one, which is the third entry expected below.
    Deliver(0x1A11, DemeritByte(7) + DemeritLe32(1) + DemeritLe32(22) + DemeritByte(0) + DemeritLe32(0));
    // Result, level, seconds: a refusal stores nothing.
    Deliver(0x1A13, DemeritByte(3) + DemeritByte(4) + DemeritLe32(900));
    EXPECT_EQ(record->level, 0);
    EXPECT_EQ(record->penaltySeconds, 0);
    Deliver(0x1A14, DemeritByte(2) + DemeritLe32(120));
    EXPECT_EQ(record->level, 2);
    EXPECT_EQ(record->penaltySeconds, 120);
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"Accused 5 points", "Cleared -3 points", "", "Not now",
                                                     "Penalty of 120 seconds"}));
    EXPECT_EQ(chat->kinds, std::vector<int>(5, 12));

    // Bodies one byte short of 14, 6 and 5 bytes act as the whole bodies with that byte zero.
    const struct {
        uint16_t id;
        std::string body;
    } cut[] = {
        {0x1A11, DemeritByte(1) + DemeritLe32(5) + DemeritLe32(99) + DemeritByte(1) + std::string(3, '\0')},
        {0x1A13, DemeritByte(0) + DemeritByte(9) + std::string(3, '\0')},
        {0x1A14, DemeritByte(9) + std::string(3, '\0')}};
    for (const auto& c : cut) {
        SCOPED_TRACE(c.id);
        chat->lines.clear();
        Deliver(c.id, c.body + std::string(1, '\0'));
        // The whole body is delivered first and its outcome copied, because the record pointer
        // will show the cut body's outcome next. The record already holds the whole body's values
        // by then, so the line comparison is what shows that the cut body was handled in the same
        // way.
        const MyDemeritRecord whole = *record;
        const std::vector<std::string> lines = chat->lines;
        chat->lines.clear();
        Deliver(c.id, c.body);
        EXPECT_EQ(record->points, whole.points);
        EXPECT_EQ(record->level, whole.level);
        EXPECT_EQ(record->penaltySeconds, whole.penaltySeconds);
        EXPECT_EQ(chat->lines, lines);
    }
}

TEST_F(DemeritWindowTest, TheDemeritPageShowsPointsPenaltyStateAndTimeLeftInUnits) {
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->CanOpen());
    MyDemeritRecord* record = LocalDemeritRecord();
    ASSERT_NE(record, nullptr);
    const double now = GetPerformanceTime();
    const struct {
        int32_t seconds;
        uint8_t flag;
        double left;
        const char* state;
        const char* time;
    } cases[] = {
        {90061, 1, 90061.5, "Serving", "1 D : 1 h : 1 m : 1 s"},
        {90061, 0, 59.5, "Waiting", "0 D : 0 h : 0 m : 59 s"},
        {30, 1, -1.0, "Serving", "0"},
        {0, 1, 90061.5, "Clean", "1 D : 1 h : 1 m : 1 s"},
    };
    for (const auto& c : cases) {
        record->points = 17;
        record->penaltySeconds = c.seconds;
        record->penaltyFlag = c.flag;
        // The extra half second absorbs the time spent before drawing: 59.5 still reads as 59 s if
        // less than half a second has passed. Since now is read once before the loop, all cases
        // share that allowance.
        record->penaltyEnd = now + c.left;
        // Drawing is what refreshes the text boxes, so it has to come between changing the record
        // and reading them.
        manager->GetPage(CUIMyDemeritManager::kDemeritPage)->Draw();
        EXPECT_EQ(Box(0, CUIMyDemerit::kPoints), "17") << c.time;
        EXPECT_EQ(Box(0, CUIMyDemerit::kPenaltyState), c.state) << c.time;
        EXPECT_EQ(Box(0, CUIMyDemerit::kRemaining), c.time) << c.state;
    }
}

TEST_F(DemeritWindowTest, PagesSwitchByTheirButtonsAndADraggedHelpPageCarriesTheOthers) {
    ASSERT_NE(manager, nullptr);
    windows->OpenWindowById(CUIMyDemeritManager::kWindowId, 0);
    windows->ProcessOpenRequests();
    ASSERT_TRUE(windows->IsWindowOpen(CUIMyDemeritManager::kWindowId));
    CUIBase* demerit = manager->GetPage(CUIMyDemeritManager::kDemeritPage);
    CUIBase* help = manager->GetPage(CUIMyDemeritManager::kHelpPage);
    EXPECT_EQ(manager->GetCurrentPage(), demerit);

    // Feature 78 off: the eleven rows of the short rules.
    auto* rules = dynamic_cast<CUIControlListBox*>(help->GetControl(CUIMyDemeritHelp::kHelpList));
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->GetRowCount(), 11);
    EXPECT_STREQ(rules->GetRowText(1), "R49");
    EXPECT_EQ(rules->m_TopOffset, 7) << "the rules' extra height";

    Click(demerit->GetControl(CUIMyDemerit::kHelp));
    EXPECT_EQ(manager->GetPageIndex(), CUIMyDemeritManager::kHelpPage);
    EXPECT_TRUE(help->IsVisible());
    EXPECT_FALSE(demerit->IsVisible());

    // Dragging the help page's bar by (30, 40).
    const CUIControlBase* bar = help->GetControl(CUIMyDemeritPage::kDragBar);
    // Copied as numbers, because the drag changes the page's own coordinates.
    const int startX = help->m_X, startY = help->m_Y;
    env.MoveMouse(bar->m_X + 5, bar->m_Y + 5);
    windows->OnMouseMove();
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    // The bar has not moved yet at this point, so both mouse positions are relative to the same
    // origin: 35 - 5 = 30 across and 45 - 5 = 40 down.
    env.MoveMouse(bar->m_X + 35, bar->m_Y + 45);
    windows->OnMouseMove();
    env.input.m_LeftButton = 0;
    windows->OnLButtonUp();
    EXPECT_EQ(help->m_X, startX + 30);
    EXPECT_EQ(help->m_Y, startY + 40);
    // The demerit page is hidden during the drag and must still follow, otherwise the window would
    // jump when the player switches back.
    EXPECT_EQ(demerit->m_X, help->m_X);
    EXPECT_EQ(demerit->m_Y, help->m_Y);
    EXPECT_EQ(demerit->m_Width, help->m_Width) << "every page takes the dragged page's size";
    EXPECT_EQ(demerit->m_Height, help->m_Height);

    Click(help->GetControl(CUIMyDemeritHelp::kDemeritPage));
    EXPECT_EQ(manager->GetCurrentPage(), demerit);
    Click(demerit->GetControl(CUIMyDemeritPage::kClose));
    EXPECT_FALSE(windows->IsWindowOpen(CUIMyDemeritManager::kWindowId));
    // The demerit page was current when the window closed, and the manager keeps that choice
    // across closing and opening.
    windows->OpenWindowById(CUIMyDemeritManager::kWindowId, 0);
    windows->ProcessOpenRequests();
    EXPECT_TRUE(demerit->IsVisible()) << "it opens on the page it closed on";
}

TEST(DemeritHelpRows, TheLongRulesFollowFeatures83And104) {
    uitest::UiEnv env;
    testsupport::WriteFrontEndLayouts(env.dir.Path());
    CTextTable texts{"nodata"};
    // Each text is the letter T and its own id, so a row shows exactly which entries it was built
    // from. "T5000060T5000061" is one row joined from two texts.
    for (int32_t id : {1900032, 1900033, 1900034, 1900035, 1900036, 1900037, 1900038, 1900039, 1900054,
                       5000060, 5000061, 5000062, 5000063, 5000064, 5000065, 5000016, 5000017})
        testsupport::AddText(texts, id, "T" + std::to_string(id));
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &texts;
    const struct {
        bool f83, f104;
        const char* third;
        const char* fourth;
    } cases[] = {
        {true, true, "T5000060T5000061", "T5000016T5000017"},
        {false, false, "T1900034", "T1900035"},
    };
    for (const auto& c : cases) {
        // The features have to be set before the page is constructed, since its rows are read
        // right afterwards without a draw. The scope ends with each pass, so the next case starts
        // from the restored values.
        testsupport::ScopedFeatures features{{78, 1}, {83, c.f83 ? 1 : 0}, {104, c.f104 ? 1 : 0}};
        CUIMyDemeritHelp help(nullptr, 0, 200, 0, 0);
        auto* rules = dynamic_cast<CUIControlListBox*>(help.GetControl(CUIMyDemeritHelp::kHelpList));
        ASSERT_NE(rules, nullptr);
        // Both variants keep nine rows. The features change what the rows say, as in the third and
        // fourth, and not how many there are.
        ASSERT_EQ(rules->GetRowCount(), 9);
        EXPECT_STREQ(rules->GetRowText(1), "T1900033");
        EXPECT_STREQ(rules->GetRowText(2), c.third);
        EXPECT_STREQ(rules->GetRowText(3), c.fourth);
    }
    g_pTextTable = saved;
}

// With feature 192 the report manager (348) stands where the demerit manager would.
class ReportManagerTest : public DemeritWindowTest {
protected:
    // Feature 61 stays on as well, so the null manager in the test below comes from feature 192
    // taking precedence.
    ReportManagerTest() : DemeritWindowTest(true) {}
};

TEST_F(ReportManagerTest, AReportIsRefusedInOrderAndItsGrantStartsTenMinutesOfCooldown) {
    EXPECT_EQ(manager, nullptr) << "feature 192 replaces the demerit manager";
    CUIAutoCheckSystemMgr* reports = CUIAutoCheckSystemMgr::Find();
    ASSERT_NE(reports, nullptr);
    Connect();
    CPlayer other;
    const HalixID2 otherKey(0x30101, 88), wolfKey(0x40001, 5);
    const D3DXVECTOR3 pos(1100, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    other.Setup(&otherKey, "Other", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&other);
    CPlayer wolf;
    // The wolf is also a CPlayer object and differs from the other player only in key and name.
    // Its refusal therefore goes by the type in the key, not by the C++ class.
    wolf.Setup(&wolfKey, "Wolf", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&wolf);

    const struct {
        HalixID2 target;
        const char* line;
    } refusals[] = {
        {HalixID2(), "No target"},
        {HalixID2(0x30101, 99), "No target"},
        {wolfKey, "Not a player"},
        {HalixID2(kDemeritHeroType, kDemeritHeroId), "Not yourself"},
    };
    for (const auto& r : refusals) {
        chat->lines.clear();
        hero.GetBioticTarget().SetCurrentTarget(r.target);
        reports->ReportTarget();
        EXPECT_EQ(chat->lines, std::vector<std::string>{r.line}) << r.line;
    }
    hero.GetBioticTarget().SetCurrentTarget(otherKey);
    reports->ReportTarget();
    std::vector<std::string> sent;
    // Polls for at most 100 x 50 ms, about 5 seconds. The id filter skips other messages on the
    // connection, and the loop ends with the first match, so a message is not collected twice.
    for (int i = 0; i < 100 && sent.empty(); ++i) {
        server.WaitForMessages(1, -1, std::chrono::milliseconds(50));
        for (const auto& m : server.Received())
            if (m.id == CUIAutoCheckSystemMgr::kReportRequest) sent.push_back(m.body);
    }
    ASSERT_EQ(sent.size(), 1u);
    // The request carries only the target's id, 88, in four bytes. The type half of the key is not
    // sent.
    EXPECT_EQ(sent[0], DemeritLe32(88));

    // A refusal code with a text, one without, a reply cut short, then the grant.
    chat->lines.clear();
    Deliver(0x182A, DemeritByte(37) + DemeritLe32(0));
    Deliver(0x182A, DemeritByte(40) + DemeritLe32(0));
    // One result byte and three of the four value bytes. Although the result is 0 as in a grant,
    // the cut reply starts no cooldown and prints no line.
    Deliver(0x182A, DemeritByte(0) + std::string(3, '\1'));
    EXPECT_TRUE(reports->GetStatement()->IsCooldownOver());
    Deliver(0x182A, DemeritByte(0) + DemeritLe32(1));
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"Refused", "Reported"}));
    // Only the lines were cleared, so kinds still holds the entries of the earlier refusals. The
    // last two belong to "Refused" (12) and "Reported" (6).
    EXPECT_EQ(std::vector<int>(chat->kinds.end() - 2, chat->kinds.end()), (std::vector<int>{12, 6}));
    // Ten minutes are 10 x 60 x 1000 = 600000 ms, shown below as 00 : 10 : 00. The check is exact,
    // so it relies on no counted time passing since the grant arrived.
    EXPECT_EQ(reports->GetStatement()->RemainingMs(), 600000);
    reports->GetStatement()->Draw();
    auto* list =
        dynamic_cast<CUIControlListBox*>(reports->GetStatement()->GetControl(CUIAutoCheckPage::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetRowCount(), 5);
    EXPECT_STREQ(list->GetRowText(4), "Next report in : 00 : 10 : 00");
    EXPECT_EQ(list->m_TopOffset, 7);

    // During the cooldown even a report of oneself is refused for the wait first.
    chat->lines.clear();
    hero.GetBioticTarget().SetCurrentTarget(HalixID2(kDemeritHeroType, kDemeritHeroId));
    reports->ReportTarget();
    EXPECT_EQ(chat->lines, std::vector<std::string>{"Wait"});
    // Both players are locals of this test, so the graph has to let go of them before they are
    // destroyed at the end of the body.
    world.graph.RemoveEntity(&wolf);
    world.graph.RemoveEntity(&other);
}

// The statement's penalty line reads in units while the penalty runs, down to its last half second.
TEST_F(ReportManagerTest, TheStatementShowsThePenaltyLeftInUnitsToItsLastSecond) {
    CUIAutoCheckSystemMgr* reports = CUIAutoCheckSystemMgr::Find();
    ASSERT_NE(reports, nullptr);
    MyDemeritRecord* record = LocalDemeritRecord();
    ASSERT_NE(record, nullptr);
    auto* list =
        dynamic_cast<CUIControlListBox*>(reports->GetStatement()->GetControl(CUIAutoCheckPage::kList));
    ASSERT_NE(list, nullptr);
    for (const auto& [left, line] :
         {std::pair{90061.5, "1 D : 1 h : 1 m : 1 s"}, {0.5, "0 D : 0 h : 0 m : 0 s"}}) {
        // The end is set afresh for each case, so each draw has its own half second to spare. With
        // 0.5 left the units all read 0, yet the penalty rows are still there: what counts is that
        // the end lies ahead, not that a whole second remains.
        record->penaltyEnd = GetPerformanceTime() + left;
        reports->GetStatement()->Draw();
        ASSERT_GE(list->GetRowCount(), 8) << line;
        EXPECT_STREQ(list->GetRowText(7), line);
    }
    record->penaltyEnd = GetPerformanceTime() - 1.0;
    reports->GetStatement()->Draw();
    // The list is refilled by each draw, so the penalty rows vanish from the same control and only
    // the first five rows remain.
    EXPECT_EQ(list->GetRowCount(), 5) << "no penalty rows once it is over";
}

TEST_F(ReportManagerTest, ArrivingInThePrisonShowsTheStatementCentredAndElsewhereNothing) {
    CUIAutoCheckSystemMgr* reports = CUIAutoCheckSystemMgr::Find();
    ASSERT_NE(reports, nullptr);
    // Starts on the help page on purpose, so that the later check on the current page proves that
    // arriving in the prison switches to the statement.
    reports->SelectPage(CUIAutoCheckSystemMgr::kHelpPage);
    reports->ShowIfInPrison();
    windows->ProcessOpenRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIAutoCheckSystemMgr::kWindowId)) << "no region map";

    // Map tile 5-0 is all prison (area 124); the hero stands on tile 0 first.
    testsupport::TempDir regions;
    // The callback gives area 124 for each cell, so the exact spot within the tile does not
    // matter.
    regions.Write("5-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(124); }));
    ASSERT_TRUE(CreateRegionSystem("", regions.Path().c_str()));
    reports->ShowIfInPrison();
    windows->ProcessOpenRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIAutoCheckSystemMgr::kWindowId));
    // Five tile widths plus the same offset of 1000 the hero had before. Only the tile column
    // changes from 0 to 5, which matches the file name 5-0.
    const float prisonX = 5 * CRegionAttrMap::kTileSize + 1000;
    world.graph.SetEntityPosition(&hero, prisonX, testsupport::FlatGround::kGround, 1000);
    reports->ShowIfInPrison();
    windows->ProcessOpenRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUIAutoCheckSystemMgr::kWindowId));
    EXPECT_EQ(reports->GetCurrentPage(), reports->GetStatement());
    EXPECT_TRUE(reports->GetStatement()->IsVisible());
    // Each half is divided by itself, which matters for odd sizes: in whole numbers a screen of
    // 1024 and a page of 401 give 512 - 200 = 312, while (1024 - 401) / 2 would be 311.
    EXPECT_EQ(reports->GetStatement()->m_X, g_ScreenWidth / 2 - reports->GetStatement()->m_Width / 2);
    EXPECT_EQ(reports->GetStatement()->m_Y, g_ScreenHeight / 2 - reports->GetStatement()->m_Height / 2);
    // The region system is global. Left in place, it would break the "no region map" start that
    // this test itself depends on when tests are repeated.
    DestroyRegionSystem();
}

// With feature 54 the accusation window (232) takes accusation items.
class AccusationWindowTest : public DemeritWindowTest {
protected:
    static constexpr uint32_t kAccuseType = 0x300051;
    static constexpr uint32_t kAccuseId = 0x20;

    AccusationWindowTest() : DemeritWindowTest(false, true) {}
    void SetUp() override {
        // The base goes first because it puts the hero in the world and builds the windows that
        // Find searches below.
        DemeritWindowTest::SetUp();
        kit.AddScript(kAccuseType, 81, {}, "accuse");
        slots.Reset(&hero);
        HalixItemSlotManager::SetLocal(&slots);
        // The values 1 and 26 come back as the two bytes after the item's key in both the request
        // and the reply. The last argument is the starting stack of 3.
        item = kit.Put(slots, kAccuseType, kAccuseId, 1, 26, 3);
        window = CUIAutoCheckWindow::Find();
        const HalixID2 otherKey(0x30101, 88);
        const D3DXVECTOR3 pos(1100, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        other.Setup(&otherKey, "Other", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&other);
        // The target is chosen before an item is offered, because the window takes the accused
        // player's id, 88, from the hero's current target.
        hero.GetBioticTarget().SetCurrentTarget(otherKey);
    }
    void TearDown() override {
        world.graph.RemoveEntity(&other);
        // The global points at a fixture member, so it is cleared here, before that member is
        // destroyed.
        HalixItemSlotManager::SetLocal(nullptr);
        DemeritWindowTest::TearDown();
    }
    // The item offered to the window through the item use's link, as a used accusation item is.
    void Offer() {
        const auto& take = GetItemUseLinks().takeAccusationItem;
        // Checks that the wiring has filled in the link, since calling an empty one would fail.
        // The call itself returns true when the window takes the item, and the window opens only
        // once the queue is processed.
        ASSERT_TRUE(take);
        ASSERT_TRUE(take(item));
        windows->ProcessOpenRequests();
        ASSERT_TRUE(windows->IsWindowOpen(CUIAutoCheckWindow::kWindowId));
    }
    // The accusations the server received, once one has come (5 seconds at most).
    std::vector<std::string> SentAccusations() {
        std::vector<std::string> sent;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // On timeout the result is empty and the caller's size check fails. A fatal ASSERT cannot
        // be used here, because it needs a function that returns void.
        while (sent.empty() && std::chrono::steady_clock::now() < deadline) {
            for (const auto& m : server.Received())
                if (m.id == CUIAutoCheckWindow::kAccuseRequest) sent.push_back(m.body);
            if (sent.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return sent;
    }
    // Lays out a 16-byte reply: result (1), item type (4), item id (4), the bytes 1 and 26, the
    // extra byte (1) and a value (4). An acceptance uses the extra byte as the new stack, and
    // result 106 uses the value as a wait in seconds.
    static std::string Reply(int result, int extra, int32_t value) {
        return DemeritByte(result) + DemeritLe32(static_cast<int32_t>(kAccuseType)) +
               DemeritLe32(static_cast<int32_t>(kAccuseId)) + DemeritByte(1) + DemeritByte(26) +
               DemeritByte(extra) + DemeritLe32(value);
    }

    itemtest::ItemTestKit kit;
    HalixItemSlotManager slots;
    CPendingProtocolList pending;
    CPlayer other;
    HalixItem* item = nullptr;
    CUIAutoCheckWindow* window = nullptr;
};

TEST_F(AccusationWindowTest, TheAccusationTravelsWithTheItemAndTheReplyClosesTheWindowAndUsesTheItem) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CanOpen());
    Connect();
    Offer();
    // Offering the item marks it as in use. The mark has to be lifted on each way out: the reply
    // here and the cancel button in the last test.
    EXPECT_TRUE(item->IsInUse());
    EXPECT_EQ(window->GetTargetId(), 88u);
    auto* list = dynamic_cast<CUIControlListBox*>(window->GetControl(CUIAutoCheckWindow::kExplanation));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 5);
    EXPECT_EQ(list->m_TopOffset, 7);
    EXPECT_STREQ(list->GetRowText(0), "E4");
    EXPECT_STREQ(list->GetRowText(4), "E58");

    Click(window->GetControl(CUIAutoCheckWindow::kAccuse));
    const std::vector<std::string> sent = SentAccusations();
    ASSERT_EQ(sent.size(), 1u);
    // The item's key and its two place bytes come first, in the same order as in the reply,
    // followed by the id of the accused: 4 + 4 + 1 + 1 + 4 = 14 bytes.
    EXPECT_EQ(sent[0], DemeritLe32(static_cast<int32_t>(kAccuseType)) +
                           DemeritLe32(static_cast<int32_t>(kAccuseId)) + DemeritByte(1) + DemeritByte(26) +
                           DemeritLe32(88));
    EXPECT_TRUE(pending.IsPending(CUIAutoCheckWindow::kAccuseRequest));
    EXPECT_TRUE(windows->IsWindowOpen(CUIAutoCheckWindow::kWindowId)) << "it waits for the reply";

    // A reply one byte short uses nothing up but ends the wait; the acceptance takes the stack the server
    // gives.
    const int32_t stack = item->GetCurStack();
    // Keeps 15 of the 16 bytes. The item is released and the pending request cleared, so the
    // player is not left waiting, but the stack stays at 3.
    Deliver(0x141E, Reply(0, 2, 0).substr(0, 15));
    EXPECT_EQ(item->GetCurStack(), stack);
    EXPECT_FALSE(item->IsInUse());
    EXPECT_FALSE(pending.IsPending(CUIAutoCheckWindow::kAccuseRequest));
    Deliver(0x141E, Reply(0, 2, 0));
    // The reply only asks for the window to close, so the queue has to be processed before the
    // check.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIAutoCheckWindow::kWindowId));
    EXPECT_FALSE(pending.IsPending(CUIAutoCheckWindow::kAccuseRequest));
    ASSERT_EQ(slots.FindItemByID2(HalixID2(kAccuseType, kAccuseId)), item);
    EXPECT_FALSE(item->IsInUse());
    EXPECT_EQ(item->GetCurStack(), 2);
    // The lines are not cleared anywhere in this test, so this also shows that the cut reply
    // printed nothing.
    EXPECT_EQ(chat->lines, std::vector<std::string>{"Accepted"});
    // The window must drop its item pointer, or a later use could act on an item it no longer
    // holds.
    EXPECT_EQ(window->GetItem(), nullptr);
}

TEST_F(AccusationWindowTest, RefusalsPrintTheirLinesAndAStrayReplyOpensNothing) {
    Connect();
    const struct {
        int result;
        int32_t value;
        const char* line;
    } cases[] = {
        {19, 0, "R19"},           {100, 0, "R100"},        {107, 0, "R107"},
        {106, 60, "Wait 60 sec"}, {106, 61, "Wait 1 min"}, {106, 7200, "Wait 120 min"},
    };
    for (const auto& c : cases) {
        chat->lines.clear();
        Deliver(0x141E, Reply(c.result, 0, c.value));
        windows->ProcessOpenRequests();
        EXPECT_EQ(chat->lines, std::vector<std::string>{c.line}) << c.result;
        EXPECT_EQ(chat->kinds.back(), 12) << c.result;
        EXPECT_FALSE(windows->IsWindowOpen(CUIAutoCheckWindow::kWindowId)) << c.result;
    }
    // The refusals all carried 0 in the byte that an acceptance stores as the stack, so a stack of
    // 3 shows that it was not applied.
    EXPECT_EQ(item->GetCurStack(), 3) << "a refusal keeps the item";
}

TEST_F(AccusationWindowTest, CancelLetsTheItemGoAndClosesTheWindow) {
    // No connection is made in this test: cancelling is purely local and needs no answer from the
    // server.
    Offer();
    Click(window->GetControl(CUIAutoCheckWindow::kCancelToo));
    EXPECT_FALSE(windows->IsWindowOpen(CUIAutoCheckWindow::kWindowId));
    EXPECT_FALSE(item->IsInUse());
    EXPECT_EQ(window->GetTargetId(), 0u);
    EXPECT_EQ(chat->lines, std::vector<std::string>{"Cancelled"});
    // Cancelling prints with kind 9, unlike the refusals, which use 12.
    EXPECT_EQ(chat->kinds, std::vector<int>{9});
}

}  // namespace

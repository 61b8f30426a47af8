/*
 * Drives the small HUD windows through a real window manager and message dispatcher, with a
 * scripted server, a flat world and recording sound, chat and sprite sinks in place of the rest.
 * The shared fixture registers the window classes, builds the manager and tears it down again; a
 * derived fixture adds a treasure box and an item store. Tests feed windows by server message or
 * mouse event, then check control texts, open state and the bytes that went out. Receivers and
 * links must be in place before a message or click that depends on them. Globals such as the text
 * table, the screen size, the item store and the window links outlive a test, so whatever a test
 * changes there has to be put back. Three tests stand apart from the fixture and set up what they
 * need themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChannelChatWorld.h"
#include "core/CTimer.h"
#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemTestKit.h"
#include "item/ItemUseLinks.h"
#include "item/PlayerItemHooks.h"
#include "item/ScrollUseHooks.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Time.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginReceivers.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/PlainSceneEntity.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/ScreenSize.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CBeginAdviser.h"
#include "windows/hud/CCharacterCostumePreview.h"
#include "windows/hud/CUIAssassinKillPoint.h"
#include "windows/hud/CUIHomePortalWindow.h"
#include "windows/hud/CUIJukeBox.h"
#include "windows/hud/CUIKeyHelp.h"
#include "windows/hud/CUILevelUp.h"
#include "windows/hud/CUIMagicBox.h"
#include "windows/hud/CUIMeetPlace.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/hud/CUIMiniPartyMemberStatus.h"
#include "windows/hud/CUIWatch.h"
#include "world/SceneGraphClass.h"

// Named, so that its helpers do not meet those of the tests batched with it.
namespace small_windows_test {

// Together with kHeroId this makes the hero's key; the entity and the scene graph's local player
// key must be built from the same pair.
constexpr uint32_t kHeroType = 0x30100;
constexpr uint32_t kHeroId = 77;
// Given to the hero in SetUp and expected back at the end of the teleport request.
constexpr int32_t kHeroReturnPortal = 5;

// Packs a number least significant byte first, the order in which message bodies are built and
// compared here. For example 0x30101 becomes the bytes 01 01 03 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    // The cast keeps the low eight bits of each shifted value, so the shift alone selects the
    // byte.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// Packs the bit pattern of a float, not its rounded value: 3000.0f is 0x453B8000 and gives 00 80
// 3B 45. The memcpy is there because reading a float through an integer pointer is undefined.
std::string F32(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    return Le32(bits);
}

// The local time zone fixed for one test (the watch shows local calendar time).
class ScopedTimeZone {
public:
    // Takes a POSIX zone string, where the sign counts from local time back to UTC: "KST-9" is
    // nine hours ahead of UTC.
    explicit ScopedTimeZone(const char* zone) {
        // The old value has to be copied before setenv, which may invalidate the pointer getenv
        // returned. m_Had separates a variable that was unset from one that was set to an empty
        // text.
        if (const char* old = std::getenv("TZ")) m_Old = old, m_Had = true;
        setenv("TZ", zone, 1);
        // Makes the C runtime read the new TZ; without it a zone already loaded could stay in use.
        tzset();
    }
    // Puts back the earlier value, or removes the variable if there was none, and reloads the zone
    // so that later tests see the former local time.
    ~ScopedTimeZone() {
        if (m_Had)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_Old;
    bool m_Had = false;
};

// The local player "Hero" in a flat world, the program's window classes with the sample's layouts and
// the feature switches that build the small windows; the real dispatcher on a scripted server.
class SmallWindowsTest : public ::testing::Test {
protected:
    // Layout files and texts come first, then the hero, then the window classes, and the manager
    // last: the tests look their windows up right after this and expect them built, laid out and
    // labelled.
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        // The tests depend on which ids exist as much as on the words: the start help gets two
        // tips for its first list and one for its second, and ids left out here must produce no
        // rows.
        for (auto [id, text] : {std::pair{500011, "Y"},
                                {500012, "M"},
                                {517, "D"},
                                {600025, "h"},
                                {5036, "m"},
                                {6100001, "Tip one"},
                                {6100002, "Tip two"},
                                {6100201, "Later tip"},
                                {70377, "Meeting place"},
                                {70378, "in"},
                                {70379, "seconds"},
                                {65, "Left:"},
                                {10003, "Cancelled"},
                                {70396, "Observers cannot"},
                                {2923, "Over"}})
            testsupport::AddText(texts, id, text);
        // The global pointer is borrowed for one test. TearDown restores it, because the table it
        // points to is a member and dies with the fixture.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;

        const HalixID2 id(kHeroType, kHeroId);
        // The hero stands at x 1000, z 1000. The treasure box distance and the check that a failed
        // teleport moves nobody both count on these numbers.
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        hero.SetReturnPortalId(kHeroReturnPortal);

        // Starts the registration from an empty list, so that classes left by another test in the
        // same process do not mix with those the two wiring calls add.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
    }
    // Undoes SetUp roughly backwards: the windows go while the hero, the texts and the graph they
    // may refer to still exist, and the hero leaves the graph before the member itself is
    // destroyed.
    void TearDown() override {
        g_bGameStarted = 0;
        chat.reset();
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        // Tests store lambdas here that capture their local variables by reference; left in place,
        // they would refer to a stack frame that is gone.
        CUIMiniMapSub::Links() = MiniMapSubLinks{};
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        if (connected) ResetMessageFunctions();
    }

    // Called by tests that exchange messages; the others run without a connection. An ASSERT in a
    // helper ends the helper and not the test, so on failure the connected flag stays false and
    // TearDown skips the message reset.
    void Connect() {
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        connected = true;
    }
    // Returns once the message has been handled, so a test may check the windows on its next line
    // without waiting.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // Plays a whole left click on the control's centre: a control at x 100 with width 40 is hit at
    // 120. The move comes before the press so that the manager knows what lies under the cursor.
    // Closing and opening are queued by the windows, so both queues are worked off at the end;
    // otherwise a check of the open state would still see the old one.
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
    // The bodies of that message the server received, once one has come (5 seconds at most).
    std::vector<std::string> SentBodies(uint16_t id) {
        // Scans everything received since the test's connection, so earlier messages with the same
        // id count too. It stops at the first scan that finds one; a timeout gives an empty list,
        // which the callers' size check turns into a failure.
        std::vector<std::string> sent;
        // A steady clock keeps the limit at five seconds even if the system time is changed
        // meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sent.empty() && std::chrono::steady_clock::now() < deadline) {
            for (const auto& m : server.Received())
                if (m.id == id) sent.push_back(m.body);
            if (sent.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return sent;
    }
    // Gives null both for an unknown id and for a window of another class, which is why the tests
    // check the result before using it.
    template <class Window>
    Window* Find(int32_t id) const {
        return dynamic_cast<Window*>(windows->FindWindowById(id));
    }

    // First of the members, so the switches are set before any other member is constructed and
    // stay set until the others are destroyed.
    testsupport::ScopedFeatures features{{166, 1}, {132, 1}, {51, 1},  {153, 1},
                                         {133, 1}, {113, 1}, {194, 1}, {26, 1}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    CTimer timer;
    itemtest::ItemTestKit kit;
    // Has no effect on the windows until a test binds it to the hero and makes it the local store
    // with SetLocal; whoever does that must also clear it again.
    HalixItemSlotManager slots;
    static constexpr uint32_t kHomeScrollType = 0x300045;
    std::unique_ptr<CUIWindowMgr> windows;
    // Declared before the disposer and the server, so it is constructed ahead of them and outlives
    // both.
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    // Set by Connect after success; tells TearDown whether there are message functions to reset.
    bool connected = false;
};

// The receivers are created before the connection so that the clock message finds its handler. The
// window is never opened: its text must be current beforehand, not first composed on opening.
TEST_F(SmallWindowsTest, TheServersClockRefreshesTheWatchAtOnceOpenOrNot) {
    ScopedTimeZone zone("KST-9");
    auto* watch = Find<CUIWatch>(CUIWatch::kWindowId);
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(watch->CanOpen());
    EXPECT_EQ(watch->GetTime(), 0);
    MapLoginReceivers receivers;  // the player-state messages' links
    Connect();
    // 2026-12-14 00:05:00 UTC is 09:05 in the fixed zone (UTC+9).
    const uint32_t seconds = 1797206700u;
    Deliver(0x1826, Le32(seconds));
    EXPECT_EQ(watch->GetTime(), seconds);
    auto* line = dynamic_cast<CUIControlTextBox*>(watch->GetControl(CUIWatch::kTimeText));
    ASSERT_NE(line, nullptr);
    // Each number is followed by its unit from the text table and is not padded, hence 9 and 5
    // rather than 09 and 05.
    EXPECT_EQ(line->GetText(), "2026 Y 12 M 14 D 9 h 5 m");
    EXPECT_FALSE(windows->IsWindowOpen(CUIWatch::kWindowId));
}

TEST_F(SmallWindowsTest, TheWatchIsBuiltOnTheScreen) {
    const CUIWatch* placed = Find<CUIWatch>(CUIWatch::kWindowId);
    ASSERT_NE(placed, nullptr);
    // A screen whose right edge lies just short of where the layout puts the watch: built, it stands flush
    // against that edge instead of hanging over it.
    const int savedWidth = g_UIScreenWidth;
    // Three units too narrow for the laid-out place. A watch at x 900 with width 100 would get a
    // screen of 997 and have to move to 897.
    g_UIScreenWidth = placed->m_X + placed->m_Width - 3;
    const CUIWatch watch(nullptr);
    const int screenWidth = g_UIScreenWidth;
    // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
    // the narrow screen for the tests after it.
    g_UIScreenWidth = savedWidth;
    // A watch without a width could satisfy the edge check below without having been laid out at
    // all.
    ASSERT_TRUE(watch.m_Width > 0);
    EXPECT_EQ(watch.m_X + watch.m_Width, screenWidth);
}

// The year's unit is made far longer than the buffer so that the cut falls inside it. The second
// and third case differ by one leading byte, which shifts the pairs by one: whether the limit is
// odd or even, one of the two puts the cut in the middle of a pair.
TEST_F(SmallWindowsTest, TheWatchLineIsCutToItsBufferOnAWholeCharacter) {
    const struct {
        std::string unit;
        const char* why;
    } cases[] = {
        {std::string(200, 'y'), "a single-byte word"},
        {std::string(1, 'y') + std::string(200, '\xB0'), "double-byte characters the cut would split"},
        {std::string(2, 'y') + std::string(200, '\xB0'), "the other parity"},
    };
    for (const auto& c : cases) {
        testsupport::AddText(texts, 500011, c.unit);
        const std::string text = CUIWatch::ComposeTimeText(0);
        EXPECT_LE(text.size(), CUIWatch::kTextSize - 1) << c.why;
        // Walks the text a character at a time, a byte from 0x81 up counting as the first of two.
        // A half character at the end makes the walk overshoot: the four bytes y B0 B0 B0 take it
        // through 1, 3 and 5, which is not 4.
        size_t i = 0;
        while (i < text.size()) i += static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
        EXPECT_EQ(i, text.size()) << c.why << ": no half character at the end";
    }
    // A time the runtime cannot convert shows the fallback values.
    testsupport::AddText(texts, 500011, "Y");
    // The date falls back to zeros but hour and minute to -1, so the two parts have different
    // fallback values.
    EXPECT_EQ(CUIWatch::ComposeTimeText(-1), "0 Y 0 M 0 D -1 h -1 m");
}

TEST_F(SmallWindowsTest, StartHelpListsTheTipsThatExistAndClosesOnlyByItsButton) {
    auto* help = Find<CBeginAdviser>(CBeginAdviser::kWindowId);
    ASSERT_NE(help, nullptr);
    auto* first = dynamic_cast<CUIControlListBox*>(help->GetControl(CBeginAdviser::kFirstList));
    auto* second = dynamic_cast<CUIControlListBox*>(help->GetControl(CBeginAdviser::kSecondList));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetRowCount(), 2) << "missing texts leave no rows";
    EXPECT_EQ(std::string(first->GetRowText(1)), "Tip two");
    EXPECT_EQ(second->GetRowCount(), 1);

    windows->OpenWindowById(CBeginAdviser::kWindowId, 0);
    // A click inside the window but off the close button has to leave it open.
    Click(help->GetControl(CBeginAdviser::kTitle));
    EXPECT_TRUE(windows->IsWindowOpen(CBeginAdviser::kWindowId));
    Click(help->GetControl(CBeginAdviser::kClose));
    EXPECT_FALSE(windows->IsWindowOpen(CBeginAdviser::kWindowId));
    EXPECT_EQ(sound.sounds.back(), "click.wav");
}

// With the start help switched on, a new screen size keeps its relative place and the reset of window
// positions brings it back to its layout's place.
TEST_F(SmallWindowsTest, StartHelpFollowsAScreenResizeAndThePositionReset) {
    auto* help = Find<CBeginAdviser>(CBeginAdviser::kWindowId);
    ASSERT_NE(help, nullptr);
    // Remembered before the window is moved, as the place the reset has to bring back.
    const int32_t layoutX = help->m_X, layoutY = help->m_Y;
    help->SetPosition(500, 300);
    {
        // The doubled size lasts for this block. It has to end before the reset below, whose
        // expected place was read at the original size.
        const testsupport::ScopedScreenSize doubled(g_UIReferenceScreenWidth * 2,
                                                    g_UIReferenceScreenHeight * 2);
        windows->RescaleWindowsToScreen();
        EXPECT_EQ(help->m_X,
                  testsupport::RescaledPlace(500, help->m_Width, g_UIReferenceScreenWidth, g_UIScreenWidth));
        EXPECT_EQ(help->m_Y, testsupport::RescaledPlace(300, help->m_Height, g_UIReferenceScreenHeight,
                                                        g_UIScreenHeight));
        // Controls hold absolute screen positions, so moving the window has to move them as well;
        // the title shares the window's corner and can be compared directly.
        EXPECT_EQ(help->GetControl(CBeginAdviser::kTitle)->m_X, help->m_X) << "the controls move with it";
    }
    windows->ResetWindowPositions();
    EXPECT_EQ(help->m_X, layoutX);
    EXPECT_EQ(help->m_Y, layoutY);
    EXPECT_EQ(help->GetControl(CBeginAdviser::kTitle)->m_Y, layoutY);
}

TEST_F(SmallWindowsTest, KeyHelpIsCentredAndLevelUpLeadsToTheCharacterWindow) {
    auto* keys = Find<CUIKeyHelp>(CUIKeyHelp::kWindowId);
    ASSERT_NE(keys, nullptr);
    // Both halves are rounded down separately, which matters for odd sizes: a screen of 1024 and a
    // width of 301 give 512 - 150 = 362, whereas halving the difference would give 361.
    EXPECT_EQ(keys->m_X, g_ScreenWidth / 2 - keys->m_Width / 2);
    EXPECT_EQ(keys->m_Y, g_ScreenHeight / 2 - keys->m_Height / 2);
    windows->OpenWindowById(CUIKeyHelp::kWindowId, 0);
    Click(keys->GetControl(CUIKeyHelp::kClose));
    EXPECT_FALSE(windows->IsWindowOpen(CUIKeyHelp::kWindowId));

    auto* levelUp = Find<CUILevelUp>(CUILevelUp::kWindowId);
    ASSERT_NE(levelUp, nullptr);
    windows->OpenWindowById(CUILevelUp::kWindowId, 0);
    EXPECT_EQ(levelUp->m_X, 20);
    Click(levelUp->GetControl(CUILevelUp::kButton));
    EXPECT_FALSE(windows->IsWindowOpen(CUILevelUp::kWindowId));
    // One click leads to both a closed and an opened window; Click works off the two queues, so
    // both results are visible here.
    EXPECT_TRUE(windows->IsWindowOpen(CUILevelUp::kCharacterWindow));
}

// Runs the countdown once without the meeting portal and once with it, then cancels a third one.
// The same window object is used throughout, so each opening must start again at 20 seconds.
TEST_F(SmallWindowsTest, TheMeetingPlaceTeleportsAfterTwentySecondsOrNotAtAllWithoutItsPortal) {
    auto* meet = Find<CUIMeetPlace>(CUIMeetPlace::kWindowId);
    ASSERT_NE(meet, nullptr);
    Connect();
    for (bool known : {false, true}) {
        // A fresh table each round, so the portal of one round cannot reach another. It is not
        // handed to the window; existing while the countdown runs is enough.
        CPortalTable portals(nullptr);
        if (known) portals.AddPortal(CUIMeetPlace::kMeetingPortal, {3000.0f, 0.0f, 4000.0f});
        windows->OpenWindowById(CUIMeetPlace::kWindowId, 0);
        ASSERT_TRUE(windows->IsWindowOpen(CUIMeetPlace::kWindowId));
        EXPECT_EQ(meet->GetRemainingSeconds(), 20.0f);
        // Notes how much the server has received so far, so that the checks below see just this
        // round's messages.
        const size_t mark = server.Received().size();
        // Uses up the countdown exactly. The teleport needs the time to be exceeded, so the
        // further half second is what triggers it.
        windows->Update(20.0f);
        EXPECT_TRUE(testsupport::SentSinceSync(server, mark).empty()) << "exactly 20 seconds: not yet";
        windows->Update(0.5f);
        windows->ProcessCloseRequests();
        EXPECT_FALSE(windows->IsWindowOpen(CUIMeetPlace::kWindowId));
        // The last argument is the number of messages to expect, one with the portal and none
        // without.
        const auto sent = testsupport::SentSinceSync(server, mark, known ? 1 : 0);
        if (!known) {
            EXPECT_TRUE(sent.empty()) << "an unknown meeting place sends nothing";
            EXPECT_EQ(hero.GetScenePosition().x, 1000.0f) << "and leaves the player where it is";
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, 0x8002);
        // The target's x fills bytes 0 to 3, byte 12 holds 15, and bytes 13 to 16 hold the hero's
        // return portal, 05 00 00 00.
        EXPECT_EQ(sent[0].body.substr(0, 4), F32(3000.0f));
        EXPECT_EQ(sent[0].body[12], 15);
        EXPECT_EQ(sent[0].body.substr(13, 4), Le32(kHeroReturnPortal));
    }

    // Cancel: a line of text 10003 and no teleport.
    windows->OpenWindowById(CUIMeetPlace::kWindowId, 0);
    // The cancel button belongs to the window's child dialog, not to the window, and has to be
    // looked up there.
    const CUIControlBase* cancel = meet->GetDialog()->GetControl(1);
    Click(cancel);
    EXPECT_FALSE(windows->IsWindowOpen(CUIMeetPlace::kWindowId));
    ASSERT_FALSE(chat->lines.empty());
    EXPECT_EQ(chat->lines.back(), "Cancelled");
}

TEST_F(SmallWindowsTest, KillPointsFollowTheServerAndTheRankingKeepsOnlyValidRecords) {
    auto* kills = Find<CUIAssassinKillPoint>(CUIAssassinKillPoint::kWindowId);
    ASSERT_NE(kills, nullptr);
    ASSERT_TRUE(kills->CanOpen());
    MapLoginReceivers receivers;
    Connect();
    const auto box = [&](int i) {
        auto* text = dynamic_cast<CUIControlTextBox*>(kills->GetControl(i));
        return text ? text->GetText() : std::string("<none>");
    };
    // Period start, then counts A, B, C and D: the boxes show C, D, A, B.
    Deliver(0x1311, Le32(100000) + Le32(1) + Le32(2) + Le32(3) + Le32(4));
    EXPECT_EQ(std::vector<std::string>({box(6), box(7), box(8), box(9)}),
              std::vector<std::string>({"3", "4", "1", "2"}));
    // One ranking record of 13 bytes: a rank byte, the player id and two counts. The message is a
    // plain run of such records.
    const auto record = [](int rank, uint32_t id, int32_t a, int32_t b) {
        return std::string(1, static_cast<char>(rank)) + Le32(id) + Le32(static_cast<uint32_t>(a)) +
               Le32(static_cast<uint32_t>(b));
    };
    // The middle record has rank 0 and is dropped, so player 43 moves up to index 1 of the stored
    // ranking.
    Deliver(0x1312, record(2, 41, 7, 8) + record(0, 42, 9, 9) + record(1, 43, 5, 6));
    EXPECT_EQ(kills->GetRankOf(41), 2);
    EXPECT_EQ(kills->GetRankOf(42), 0) << "rank 0 is no record";
    EXPECT_EQ(kills->GetRankOf(43), 1);
    EXPECT_EQ(kills->GetRankOf(0), 0);
    EXPECT_EQ(kills->GetRanking()[1].playerId, 43u) << "stored in message order, no gap";
    // Boxes 0 to 5 go by rank, two for each, whatever the order in the message: rank 1 shows 5 and
    // 6, rank 2 shows 7 and 8, and rank 3 stays empty.
    EXPECT_EQ(std::vector<std::string>({box(0), box(1), box(2), box(3), box(4), box(5)}),
              std::vector<std::string>({"5", "6", "7", "8", "", ""}));
    // The ranking message overwrites these two boxes as well; they showed 3 and 4 after the
    // counts.
    EXPECT_EQ(box(6), "0");
    EXPECT_EQ(box(7), "0");

    // Nothing is drawn without the assassin flag; with it the period's end shows (no reserved table:
    // the period ended a day before it began).
    windows->OpenWindowById(CUIAssassinKillPoint::kWindowId, 0);
    // Drops what was drawn earlier, so that any sprite found below comes from this Draw.
    env.batcher.sprites.clear();
    kills->Draw();
    EXPECT_TRUE(env.batcher.sprites.empty());
    EXPECT_FALSE(kills->IsPeriodOver());
    hero.SetPlayerFlags(CPlayer::kPvpOn);
    // The period began at 100000 and ends 86400 seconds earlier, at 13600. Setting the clock to
    // exactly that moment leaves 0 seconds, which already counts as over. The remaining time and
    // the flag are brought up to date by Draw.
    timer.SetServerClock(win32::timeGetTime(), 100000 - 86400);
    kills->Draw();
    EXPECT_EQ(kills->GetRemainingSeconds(), 0);
    EXPECT_EQ(box(CUIAssassinKillPoint::kTimeBox), "Over");
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(kills->GetControl(CUIAssassinKillPoint::kTimeBox))->m_Colour,
              0xFFFFFF00u);
    EXPECT_TRUE(kills->IsPeriodOver());
    hero.SetPlayerFlags(0);
}

// Both ends are clamped rather than overshot: 250 + 10 stops at 255 and 5 - 10 stops at 0. The way
// down therefore runs through 245, 235 and so on to 5, not through the tens of the way up. The
// final 10 shows that the run starts over.
TEST(MiniMapSubPulse, RunsUpAndDownByTenTurningAtTheEnds) {
    CUIMiniMapSub::Pulse pulse;
    std::vector<int> expected;
    for (int v = 10; v <= 250; v += 10) expected.push_back(v);
    expected.push_back(255);
    for (int v = 245; v >= 5; v -= 10) expected.push_back(v);
    expected.push_back(0);
    expected.push_back(10);
    std::vector<int> seen;
    for (size_t i = 0; i < expected.size(); ++i) seen.push_back(pulse.Step());
    EXPECT_EQ(seen, expected);
}

TEST_F(SmallWindowsTest, MiniMapButtonsFollowTheirFlagsTheRestrictedAreasAndObserverMode) {
    auto* strip = Find<CUIMiniMapSub>(CUIMiniMapSub::kWindowId);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->CanOpen());
    windows->OpenWindowById(CUIMiniMapSub::kWindowId, 0);
    auto* count = dynamic_cast<CUIControlTextBox*>(strip->GetControl(CUIMiniMapSub::kTalkCount));
    ASSERT_NE(count, nullptr);
    // Counts are grouped by thousands, and a count of zero empties the box instead of showing 0.
    strip->SetWaitingTalkCount(1234);
    EXPECT_EQ(count->GetText(), "1,234");
    strip->SetWaitingTalkCount(0);
    EXPECT_EQ(count->GetText(), "");

    MiniMapSubLinks& links = CUIMiniMapSub::Links();
    std::vector<int32_t> talks;
    int meets = 0;
    bool restricted = false;
    // These lambdas refer to the locals above, so changing restricted later in the test takes
    // effect without setting the link again.
    links.openWaitingTalk = [&](int32_t n) { talks.push_back(n); };
    links.meetPlaceButton = [&] { ++meets; };
    links.inRestrictedArea = [&] { return restricted; };
    // This switch is needed by this test alone and is added to those of the fixture until the test
    // ends.
    testsupport::ScopedFeatures meeting({{149, 1}});

    // Set by hand to show that the blinking does not decide whether a click acts; the waiting
    // count does.
    strip->m_TalkBlink = 1;
    Click(strip->GetControl(CUIMiniMapSub::kTalk));
    EXPECT_TRUE(talks.empty()) << "no waiting talk: nothing, blinking or not";
    strip->SetWaitingTalkCount(2);
    Click(strip->GetControl(CUIMiniMapSub::kTalk));
    EXPECT_EQ(talks, std::vector<int32_t>{2});

    // Restricted: the meet-place button is dimmed and does nothing; the pet and quest buttons still act.
    restricted = true;
    strip->m_PetLocked = 0;
    HalixTexture buttonPicture;
    const ResHandle buttonHandle{0x320032, 0x5003};
    (*env.textures)[testsupport::FrontEndTextureIds::kButton] = buttonHandle;
    // Gives the button picture a texture to draw with, since the dimming is checked on the
    // recorded sprites.
    env.batcher.AddTexture(buttonHandle, &buttonPicture);
    env.batcher.sprites.clear();
    // The strip stands under the minimap's right edge; a minimap without a size would leave it in place.
    const CUIBase* minimap = windows->FindWindowById(CUIMiniMapSub::kMiniMapWindow);
    ASSERT_NE(minimap, nullptr);
    ASSERT_GT(minimap->m_Width, 0);
    // Draw also moves the strip, so it has to run before positions are compared or further buttons
    // clicked. With a minimap at x 800 and width 200, a strip of width 60 goes to 940.
    strip->Draw();
    EXPECT_EQ(
        std::make_pair(strip->m_X, strip->m_Y),
        std::make_pair(minimap->m_X + minimap->m_Width - strip->m_Width, minimap->m_Y + minimap->m_Height));
    const CUIControlBase* meet = strip->GetControl(CUIMiniMapSub::kMeetPlace);
    // Sprites do not name their control, so the button's sprite is recognised by its position, and
    // the alpha then tells whether it was dimmed.
    const bool dimmed =
        std::any_of(env.batcher.sprites.begin(), env.batcher.sprites.end(), [&](const auto& s) {
            return s.x == meet->m_X && s.y == meet->m_Y && s.alpha == CUIMiniMapSub::kDimmedAlpha;
        });
    EXPECT_TRUE(dimmed);
    Click(meet);
    EXPECT_EQ(meets, 0);
    Click(strip->GetControl(CUIMiniMapSub::kPet));
    EXPECT_TRUE(windows->IsWindowOpen(CUIMiniMapSub::kPetWindow));
    restricted = false;
    Click(meet);
    EXPECT_EQ(meets, 1);

    // An observer only hears that it cannot.
    hero.SetPlayerFlags(CPlayer::kObserver);
    const size_t lines = chat->lines.size();
    Click(meet);
    Click(strip->GetControl(CUIMiniMapSub::kTalk));
    EXPECT_EQ(meets, 1);
    EXPECT_EQ(talks.size(), 1u);
    // One line for each of the two refused clicks, while neither link was called again.
    ASSERT_EQ(chat->lines.size(), lines + 2);
    EXPECT_EQ(chat->lines.back(), "Observers cannot");
    hero.SetPlayerFlags(0);
}

// The box stands among the server's entities.
class BoxEntity : public testsupport::PlainSceneEntity {
public:
    using PlainSceneEntity::PlainSceneEntity;
    uint32_t GetSceneKindClass() const override { return SceneGraphClass::kNetEntityBit; }
};

// A box in the flat world, 1000 units east of the hero; the catalogue knows the two item types it holds.
class TreasureBoxTest : public SmallWindowsTest {
protected:
    static constexpr uint32_t kBoxType = 0x70001;
    static constexpr uint32_t kBoxId = 600;
    static constexpr uint32_t kKeyType = 0x300040;
    static constexpr uint32_t kGemType = 0x300041;
    static constexpr uint32_t kRingType = 0x300042;

    // The base comes first because the store is bound to its hero. The key item gets id 31, which
    // Contents names as the opening item and the tests use to see whether it was consumed.
    void SetUp() override {
        SmallWindowsTest::SetUp();
        kit.AddScript(kKeyType, 49, {}, "Key");
        kit.AddScript(kGemType, 1, {}, "Gem");
        kit.AddScript(kRingType, 1, {}, "Ring");
        slots.Reset(&hero);
        HalixItemSlotManager::SetLocal(&slots);
        kit.Put(slots, kKeyType, 31, 1, 4, 1);
        world.graph.AddEntity(&box);
        window = Find<CUIMagicBox>(CUIMagicBox::kWindowId);
    }
    // Takes the box out of the graph and clears the local store before the base removes the hero,
    // so neither global keeps pointing at a member of this fixture.
    void TearDown() override {
        world.graph.RemoveEntity(&box);
        HalixItemSlotManager::SetLocal(nullptr);
        SmallWindowsTest::TearDown();
    }
    // Result, box key, opening item key, two unused bytes, the count and its records, padded to 570 bytes.
    static std::string Contents(int result, int count, const std::vector<uint32_t>& types) {
        std::string body(1, static_cast<char>(result));
        body += Le32(kBoxType) + Le32(kBoxId) + Le32(kKeyType) + Le32(31) + std::string(2, '\0');
        body += std::string(1, static_cast<char>(count));
        uint32_t id = 900;
        for (uint32_t type : types) body += testsupport::GrItemBuilder(type, id++).Stack(1).Bytes();
        body.resize(570, '\0');
        return body;
    }
    // Draws first, because the names are refilled from the slots and the scroll position at that
    // point; reading the controls alone would give the names of the previous draw.
    std::vector<std::string> Names() {
        window->Draw();
        std::vector<std::string> names;
        for (int i = 0; i < CUIMagicBox::kVisible; ++i) {
            auto* text = dynamic_cast<CUIControlTextBox*>(window->GetControl(CUIMagicBox::kFirstName + i));
            names.push_back(text ? text->GetText() : "<none>");
        }
        return names;
    }

    // Same height and z as the hero and 2000 - 1000 = 1000 units away, exactly at the limit the
    // closing test probes.
    BoxEntity box{HalixID2(kBoxType, kBoxId), D3DXVECTOR3(2000, testsupport::FlatGround::kGround, 1000)};
    CUIMagicBox* window = nullptr;
};

TEST_F(TreasureBoxTest, TheContentsOpenTheWindowThreeAtATimeAndTakeAllAsksForTheBox) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CanOpen());
    Connect();
    // A refusal opens nothing and keeps the key; the shown box fills its six slots from the ten records.
    Deliver(0x1409, Contents(7, 1, {kGemType}));
    EXPECT_FALSE(windows->IsWindowOpen(CUIMagicBox::kWindowId));
    EXPECT_NE(slots.FindItemByID(31), nullptr);
    // Seven records for six slots: Gem, Ring, Gem, Ring, an unknown type and Gem are placed, the
    // last Gem is dropped. One slot stays empty, so five items remain. The count byte of 200 does
    // not limit or extend this.
    Deliver(0x1409,
            Contents(0, 200, {kGemType, kRingType, kGemType, kRingType, 0x3FFFFF, kGemType, kGemType}));
    EXPECT_EQ(slots.FindItemByID(31), nullptr) << "the key is used up";
    ASSERT_TRUE(windows->IsWindowOpen(CUIMagicBox::kWindowId));
    EXPECT_EQ(window->GetBoxKey(), HalixID2(kBoxType, kBoxId));
    EXPECT_EQ(window->GetItemCount(), 5) << "the unknown type leaves its slot empty; the seventh is not kept";
    EXPECT_EQ(sound.sounds.back(), "open_box.wav");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Gem", "Ring", "Gem"}));
    auto* bar = dynamic_cast<CUIControlScrollBar*>(window->GetControl(CUIMagicBox::kScroll));
    ASSERT_NE(bar, nullptr);
    // Scrolling by three shows slots 3 to 5, the empty one included, so the list is not closed up
    // around the gap.
    bar->SetPosition(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ring", "", "Gem"}));

    // The take-all reply removes by type, the first of each.
    Click(window->GetControl(CUIMagicBox::kTakeAll));
    const std::vector<std::string> sent = SentBodies(CUIMagicBox::kTakeAllRequest);
    ASSERT_EQ(sent.size(), 1u);
    // The request names the box by its id alone; the closing request below also carries the type.
    EXPECT_EQ(sent[0], Le32(kBoxId));
    // Called directly in place of a server reply. The ring in slot 1 goes and leaves a gap, while
    // the one in slot 3 stays, so the scrolled view does not change and the first three slots read
    // Gem, empty, Gem.
    GetItemUseLinks().removeMagicBox(kRingType);
    EXPECT_EQ(window->GetItemCount(), 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ring", "", "Gem"})) << "the first ring went";
    bar->SetPosition(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Gem", "", "Gem"}));
    // A single box opened from the window leaves it the same way.
    GetItemStorageLinks().magicBoxShow(kGemType);
    EXPECT_EQ(window->GetItemCount(), 3);
}

TEST_F(TreasureBoxTest, ABoxOpenedWithoutItsShowFlagUsesTheKeyAndStaysClosed) {
    Connect();
    // The count byte is 0 although a record follows: it decides whether the window is shown, not
    // whether the key is used.
    Deliver(0x1409, Contents(0, 0, {kGemType}));
    EXPECT_EQ(slots.FindItemByID(31), nullptr);
    EXPECT_FALSE(windows->IsWindowOpen(CUIMagicBox::kWindowId));
    EXPECT_EQ(window->GetItemCount(), 0);
}

TEST_F(TreasureBoxTest, TheWindowClosesBeyondAThousandUnitsAndTellsTheServer) {
    Connect();
    Deliver(0x1409, Contents(0, 1, {kGemType}));
    ASSERT_TRUE(windows->IsWindowOpen(CUIMagicBox::kWindowId));
    // No time passes, but the update still measures the distance. Closing is a queued request, so
    // the queue has to be worked off before the open state is checked.
    windows->Update(0.0f);
    windows->ProcessCloseRequests();
    EXPECT_TRUE(windows->IsWindowOpen(CUIMagicBox::kWindowId)) << "exactly 1000 units keeps it";
    // Now 1001 units away, the first whole distance beyond the limit.
    box.m_Pos.x = 2001;
    windows->Update(0.0f);
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIMagicBox::kWindowId));
    EXPECT_EQ(window->GetItemCount(), 0);
    const std::vector<std::string> sent = SentBodies(CUIMagicBox::kCloseRequest);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Le32(kBoxType) + Le32(kBoxId));
}

TEST_F(SmallWindowsTest, TheHomePortalWindowListsTheRacesPortalsAndUsesTheScrollTowardsThePickedOne) {
    kit.AddScript(kHomeScrollType, 45, {}, "Home scroll");
    hero.AdvanceOutOfCombatTime(60.0f);  // a scroll waits out a fight
    slots.Reset(&hero);
    HalixItemSlotManager::SetLocal(&slots);
    HalixItem* scroll = kit.Put(slots, kHomeScrollType, 41, 1, 5, 2);
    Connect();
    CPortalTable portals(nullptr);
    // Seven portals, of which 16, 37 and 200 must not appear for this hero. The rows keep the
    // table's order, so row 2 is portal 82.
    for (auto [id, name] : {std::pair{1, "Alpha"},
                            {6, "Beta"},
                            {16, "Gamma"},
                            {37, "Delta"},
                            {82, "Eps"},
                            {113, "Zeta"},
                            {200, "Omega"}})
        portals.m_ListB.push_back({id, name});
    testsupport::AddText(texts, 76, "Pick a portal");
    auto* window = Find<CUIHomePortalWindow>(CUIHomePortalWindow::kWindowId);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CanOpen());

    ASSERT_TRUE(GetItemUseLinks().takeHomePortalItem(scroll));
    ASSERT_TRUE(windows->IsWindowOpen(CUIHomePortalWindow::kWindowId));
    EXPECT_EQ(window->GetItemKey(), scroll->GetID());
    auto* list = dynamic_cast<CUIControlListBox*>(window->GetControl(CUIHomePortalWindow::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 4) << "a human sees 1, 6, 82 and 113";
    // The list puts a space in front of each name, which the comparison has to include.
    EXPECT_STREQ(list->GetRowText(2), " Eps");

    // OK before a pick only says so.
    Click(window->GetControl(CUIHomePortalWindow::kOk));
    EXPECT_EQ(chat->lines, std::vector<std::string>{"Pick a portal"});
    EXPECT_TRUE(windows->IsWindowOpen(CUIHomePortalWindow::kWindowId));

    Click(list->GetCell(2));
    // The scroll code reads the pick through this hook, so it must already hold before OK is
    // clicked.
    EXPECT_EQ(GetScrollUseHooks().homePortalId(), 82);
    Click(window->GetControl(CUIHomePortalWindow::kOk));
    EXPECT_FALSE(windows->IsWindowOpen(CUIHomePortalWindow::kWindowId));
    EXPECT_TRUE(slots.IsRequestPending()) << "the scroll's use went out";
    // Ends the pending request, for which no server answer comes here, and then unhooks the store.
    // The base TearDown does not clear the local store, and the pointer would outlast the member.
    slots.FinishRequest();
    HalixItemSlotManager::SetLocal(nullptr);
}

TEST_F(SmallWindowsTest, TheJukeBoxDancesTowardsTheTargetAndADoubleClickSwitchesTheTrack) {
    auto* jukebox = Find<CUIJukeBox>(CUIJukeBox::kWindowId);
    ASSERT_NE(jukebox, nullptr);
    ASSERT_TRUE(jukebox->CanOpen());
    Connect();
    // Hides the fixture's member of the same name for the rest of the test; the router works on
    // this one.
    EntityMessagePool pool(0);
    CEntityMessageRouter router(pool);
    auto* list = dynamic_cast<CUIControlListBox*>(jukebox->GetControl(CUIJukeBox::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 8);
    EXPECT_STREQ(list->GetRowText(7), " 08 - inside of me");

    // Without a target nothing plays.
    windows->OpenWindowById(CUIJukeBox::kWindowId, 0);
    // Rows count from 0 and the file names from 01, so row 1 is the track whose file begins with
    // 02, and row 4 below the one with 05.
    Click(list->GetCell(1));
    EXPECT_EQ(jukebox->GetSelectedTrack(), 1);
    // Play closes the window even when there is no target, but starts no music and leaves the
    // track selected.
    Click(jukebox->GetControl(CUIJukeBox::kPlay));
    EXPECT_FALSE(windows->IsWindowOpen(CUIJukeBox::kWindowId));
    EXPECT_FALSE(jukebox->IsPlaying());
    EXPECT_TRUE(sound.music.empty());

    const HalixID2 friendKey(0x30101, 88);
    hero.GetBioticTarget().SetCurrentTarget(friendKey);
    EXPECT_TRUE(jukebox->PlaySelectedTrack());
    EXPECT_EQ(sound.music, "JukeBox\\02_Drvie_with_me.mp3");
    const std::vector<std::string> sent = SentBodies(CUIJukeBox::kDanceRequest);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the target's key, type before id, followed by the number 528.
    EXPECT_EQ(sent[0], Le32(0x30101) + Le32(88) + Le32(528));

    // A double click on another row (its first click already selects it) stops the playing track.
    windows->OpenWindowById(CUIJukeBox::kWindowId, 0);
    windows->ProcessOpenRequests();
    ASSERT_TRUE(windows->IsWindowOpen(CUIJukeBox::kWindowId));
    const CUIControlBase* row = list->GetCell(4);
    ASSERT_NE(row, nullptr);
    // The events are sent one by one because Click has no double click and would work off the
    // close queue in between.
    env.MoveMouse(row->m_X + row->m_Width / 2, row->m_Y + row->m_Height / 2);
    windows->OnMouseMove();
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    env.input.m_LeftButton = 0;
    windows->OnLButtonUp();
    windows->OnLButtonDblClk();
    windows->ProcessCloseRequests();
    // By now the selection has moved to row 4, yet the track to stop is the one from row 1. The
    // playing track must be remembered apart from the selected one.
    EXPECT_EQ(sound.stoppedMusic.back(), "JukeBox\\02_Drvie_with_me.mp3");
    EXPECT_EQ(jukebox->GetSelectedTrack(), 4);
    EXPECT_EQ(sound.music, "JukeBox\\05_Strange_mind.mp3");
    EXPECT_FALSE(windows->IsWindowOpen(CUIJukeBox::kWindowId));
}

TEST_F(SmallWindowsTest, TheCostumePreviewZoomsATenthOfASecondAtATimeAndJumpsBackBeforeTurning) {
    auto* preview = Find<CCharacterCostumePreview>(CCharacterCostumePreview::kWindowId);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->CanOpen());
    // The target shares the eye's x and lies at z 0, so the view runs straight along z. Kinds 14
    // and -1 expect the same general view, while 1 and 2 have their own.
    const struct {
        int kind;
        D3DXVECTOR3 eye;
        float targetY;
    } starts[] = {{1, {0, 120, 300}, 110},
                  {2, {20, 100, 330}, 100},
                  {14, {0, 100, 320}, 100},
                  {-1, {0, 100, 320}, 100}};
    for (const auto& c : starts) {
        preview->ResetView(c.kind);
        EXPECT_EQ(preview->GetEye(), c.eye) << c.kind;
        EXPECT_EQ(preview->GetTarget(), D3DXVECTOR3(c.eye.x, c.targetY, 0)) << c.kind;
    }

    windows->OpenWindowById(CCharacterCostumePreview::kWindowId, 0);
    ASSERT_TRUE(windows->IsWindowOpen(CCharacterCostumePreview::kWindowId));
    preview->ResetView(2);
    // Leaves the button down, unlike Click, because zooming and turning go on while a button is
    // held. Each press needs its release before the next.
    const auto press = [&](int control) {
        const CUIControlBase* button = preview->GetControl(control);
        env.MoveMouse(button->m_X + button->m_Width / 2, button->m_Y + button->m_Height / 2);
        windows->OnMouseMove();
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
    };
    const auto release = [&] {
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    };
    // Held zoom-in: a step per tenth of a second, none after the seventeenth (even kinds take large steps).
    press(CCharacterCostumePreview::kZoomIn);
    // Step takes the current time in seconds, not a time span. At 0.05 less than a tenth has
    // passed, so nothing moves yet.
    preview->Step(0.05);
    EXPECT_EQ(preview->GetZoomSteps(), 0);
    double now = 0.0;
    // Offers thirty steps to show the stop at seventeen, and leaves now at 3.0 so that the later
    // calls continue from there.
    for (int i = 1; i <= 30; ++i) preview->Step(now = 0.1 * i);
    release();
    EXPECT_EQ(preview->GetZoomSteps(), 17);
    // Seventeen steps bring the eye from 330 - 263.5 to 66.5, and the target's height from 100 +
    // 95.2 to 195.2.
    EXPECT_FLOAT_EQ(preview->GetEye().z, 330 - 17 * 15.5f);
    EXPECT_FLOAT_EQ(preview->GetTarget().y, 100 + 17 * 5.6f);

    // Turning from 15 steps or more first jumps back three.
    press(CCharacterCostumePreview::kTurnLeft);
    // The press itself takes the three steps back, 17 to 14, before any Step has run.
    EXPECT_EQ(preview->GetZoomSteps(), 14);
    // Turning does not wait for a tenth of a second: two held steps of 0.01 seconds add 0.2 each,
    // and the one after the release adds nothing.
    preview->Step(now += 0.01);
    preview->Step(now += 0.01);
    release();
    preview->Step(now += 0.01);
    EXPECT_FLOAT_EQ(preview->GetAngle(), 0.4f);

    press(CCharacterCostumePreview::kZoomOut);
    for (int i = 1; i <= 30; ++i) preview->Step(now += 0.1);
    release();
    EXPECT_EQ(preview->GetZoomSteps(), 0);
    // Compared with a tolerance, because adding and subtracting many float steps need not return
    // to exactly the starting value.
    EXPECT_NEAR(preview->GetEye().z, 330.0f, 0.01f);
    EXPECT_NEAR(preview->GetEye().y, 100.0f, 0.01f);
    windows->CloseWindowById(CCharacterCostumePreview::kWindowId);
    EXPECT_FALSE(windows->IsWindowOpen(CCharacterCostumePreview::kWindowId));
}

// The portrait hides the hair (and leaves out the placeholder) for the member's own costume of looks
// 22 to 24 in equipment slot 28.
TEST(MiniPartyPortraitTest, TheMembersOwnCostumeOfLooks22To24HidesTheHair) {
    testsupport::FlatEntityWorld world;
    itemtest::ItemTestKit kit;
    // Installed before the player is created, so that it gets the item slots the test relies on.
    InstallPlayerItemHooks();
    auto member = std::make_unique<CPlayer>();
    HalixID2 id(0x30100, 123);
    D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
    member->Setup(&id, "m", &zero, &zero, &one, 0, StateID(0x60006));
    ASSERT_NE(member->GetItemSlots(), nullptr);
    EXPECT_FALSE(CUIMiniPartyMemberStatus::IsHairHiddenByCostume(*member)) << "no costume";
    // Looks 22 and 24 are the two ends of the range and both count; 21 and 25 lie just outside.
    const struct {
        uint32_t type;
        int32_t look;
        bool hides;
    } cases[] = {{0x300101, 21, false}, {0x300102, 22, true}, {0x300103, 24, true}, {0x300104, 25, false}};
    uint32_t serial = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        kit.AddScript(c.type, 109).m_PackedField = c.look;
        HalixItemSlotManager& slots = *member->GetItemSlots();
        // Empties the slot first, so the costume from the previous case is neither in the way nor
        // the one examined.
        slots.DeleteEquippedItem(28);
        kit.Put(slots, c.type, serial++, 0, 28);
        EXPECT_EQ(CUIMiniPartyMemberStatus::IsHairHiddenByCostume(*member), c.hides);
    }
    // The player goes while its hooks are still installed, and the hooks are cleared afterwards so
    // that other tests do not inherit them.
    member.reset();
    GetPlayerHooks() = {};
}

// The level-up notice stands above the system chat window while that is attached to the main chat window,
// above the main chat window while it is free.
TEST(LevelUpPlacement, AboveTheSystemWindowOnlyWhileItIsAttached) {
    chattest::ChatTestWorld chat(std::set<uint32_t>{191});
    auto* system = chat.Window<CSystemChatWindow>(6);
    const CUIBase* main = chat.manager->FindWindowById(2);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(main, nullptr);
    // Built by hand with the chat world's manager, which is where it looks for the two chat
    // windows.
    CUILevelUp levelUp(chat.manager.get());
    chat.manager->OpenWindowById(6, 0);
    ASSERT_TRUE(system->IsFree());
    levelUp.Show();
    EXPECT_EQ(levelUp.m_X, 20);
    // The notice stands 35 units above its reference window. Being open is not enough for the
    // system window to serve as one.
    EXPECT_EQ(levelUp.m_Y, main->m_Y - 35) << "an open but free system window";
    // Attaches the system window. The place is worked out anew by Show, so the second call is
    // needed before the position can change.
    system->SetPlacement(false);
    levelUp.Show();
    EXPECT_EQ(levelUp.m_Y, system->m_Y - 35);
}

}  // namespace small_windows_test

/*
 * Exercises the card-game windows of a headless client by pushing server messages at them and
 * reading back what they show and send. CardGameTest builds that client (layouts, texts, local
 * player, window wiring, scripted server), and the derived fixtures add files, tables or feature
 * switches before its SetUp creates the windows. The small byte helpers at the top build message
 * bodies, which Deliver sends through the real receive path. A test about outgoing traffic notes
 * the server's received count, acts, and asks SentAfter for what has come since. Rule, parsing and
 * layout-name functions that need no windows are checked in plain tests between the fixtures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "fixtures/ChatMessageBuilders.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/CNpcTradeShopSlot.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/ItemTooltipHooks.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "render/HalixTexture.h"
#include "shell/CompositionRoot.h"
#include "support/BaccaratFixtures.h"
#include "support/BaccaratPageLayouts.h"
#include "support/CardGameLayouts.h"
#include "support/CardGameRecordBuilders.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/ItemExplainLayouts.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SocialLayouts.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUIListBoxItem2.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIToolTipBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "ui/KeyBindingClass.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CChatWindow.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/market/CItemExplain.h"
#include "windows/market/CPetExplain.h"
#include "windows/minigames/CBadugiPokerRule.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CCardGameOneToOneChatMgr.h"
#include "windows/minigames/CSutdaRule.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBaccaratMgr.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameChannel.h"
#include "windows/minigames/CUICardGameLobby.h"
#include "windows/minigames/CUICardGameLobbyHighRanking.h"
#include "windows/minigames/CUICardGameLobbyLowerRanking.h"
#include "windows/minigames/CUICardGameMall.h"
#include "windows/minigames/CUICardGameMoney.h"
#include "windows/minigames/CUICardGameRoomChat.h"
#include "windows/minigames/CUIRoomChat.h"
#include "windows/minigames/CUISutdaPlay.h"
#include "windows/minigames/CardGameMessages.h"

namespace {

constexpr uint32_t kPlayerType = 0x30100;
// Seats and senders are matched by an id and number pair. kMe is also the id under which the
// player entity enters the world graph, so a message naming kMe together with kMyNumber is about
// the local player.
constexpr uint32_t kMe = 77, kAnn = 5;
constexpr uint32_t kMyNumber = 12, kAnnNumber = 3;

// Writes the low byte first: Le(300, 2) gives 0x2C, 0x01. The byte count must lie between 1 and 8,
// since a shift by 64 bits or more is undefined for a 64-bit value.
std::string Le(int64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
// Keeps the low eight bits, so a count such as 200 survives but a room number of 300 would become
// 44.
std::string B(int v) {
    return Le(v, 1);
}
// Eight bytes, id first. Lookups in the tests take the same pair in the same order, as in {kAnn,
// kAnnNumber}.
std::string Key(uint32_t id, uint32_t number) {
    return Le(id, 4) + Le(number, 4);
}
// Fixed-width text: short text is padded with zeros, and text of the full width or longer is cut
// and has no closing zero.
std::string Field(const std::string& text, size_t size) {
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

// A room state: count, owner, first player, stake, dealt count, five 38-byte seats.
struct Seat {
    // A default seat has the key 0/0 and stands for an empty chair. RoomState fills up with these,
    // and the room information does not count them as members.
    uint32_t id = 0, number = 0;
    uint8_t state = 1;
    int64_t money = 0;
    std::string name;
};
std::string RoomState(uint8_t count, const Seat& owner, int64_t stake, uint8_t dealt,
                      const std::vector<Seat>& seats) {
    // The owner's key goes out twice because the first player is taken to be the owner. The count
    // byte is independent of the seats passed in, which lets a test claim more members than there
    // are. The whole state is 26 + 5 * 38 = 216 bytes.
    std::string out =
        B(count) + Key(owner.id, owner.number) + Key(owner.id, owner.number) + Le(stake, 8) + B(dealt);
    // Five seats are written whatever the vector holds: missing ones become empty chairs and a
    // sixth would be ignored. The reader expects fixed positions, so a shorter body would shift
    // what follows.
    for (size_t i = 0; i < 5; ++i) {
        const Seat s = i < seats.size() ? seats[i] : Seat();
        out += Key(s.id, s.number) + B(s.state) + Le(s.money, 8) + Field(s.name, 21);
    }
    return out;
}
std::string RoomRecord(int16_t number, uint8_t locked, uint8_t players, uint8_t max,
                       const std::string& title) {
    // One record is 2 + 1 + 1 + 1 + 51 + 1 = 57 bytes, which is why the room lists below are
    // padded in steps of 57. The last byte is fixed at 0 here; a test that needs a stake kind
    // there builds its record by hand.
    return Le(number, 2) + B(locked) + B(players) + B(max) + Field(title, 51) + B(0);
}
// One 0x0341 entry: key, four cards, new money, winner, replay.
std::string ResultEntry(uint32_t id, uint32_t number, std::string cards, int64_t money, int winner,
                        int replay = 0) {
    // The cards must come as exactly eight bytes, four pairs of suit and number, or the money
    // after them is read from the wrong place. An entry is then 8 + 8 + 8 + 4 + 4 = 32 bytes, so
    // 32 zero bytes stand for an empty seat.
    return Key(id, number) + cards + Le(money, 8) + Le(winner, 4) + Le(replay, 4);
}

// The headless main window the amount edits' text windows hang from.
struct CardMainWindow {
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return win32::DefWindowProc(window, message, wParam, lParam);
    }
    // The window is created and published in g_hWnd before the key bindings and the edit pool are
    // built, so that a main window exists by the time edit controls come to need one.
    CardMainWindow() {
        win32::ResetMessageQueue();
        win32::WNDCLASS cls;
        cls.lpfnWndProc = &Proc;
        cls.lpszClassName = "CardTestMain";
        win32::RegisterClass(cls);
        main = win32::CreateWindowEx(0, "CardTestMain", "main", 0, 0, 0, 1024, 768, nullptr, nullptr);
        g_hWnd = main;
        keys = std::make_unique<KeyBindingClass>();
        pool = std::make_unique<EditTextInputPoolClass>();
    }
    // The pool and the bindings are dropped by hand while the window still exists. Left to the
    // members' own destruction they would outlive it, because the destructor body, which destroys
    // the window, runs first. The queue is emptied last so that no message reaches the next test.
    ~CardMainWindow() {
        pool.reset();
        keys.reset();
        win32::DestroyWindow(main);
        g_hWnd = nullptr;
        win32::ResetMessageQueue();
    }
    HWND main = nullptr;
    std::unique_ptr<KeyBindingClass> keys;
    std::unique_ptr<EditTextInputPoolClass> pool;
};

class CardGameTest : public ::testing::Test {
protected:
    // The order matters: layout files and texts come first, then the player in the world, then the
    // wiring, and only then the window manager, which creates windows from all of these. A derived
    // fixture must therefore write its own files in its constructor or before it calls this
    // method.
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        testsupport::WriteCardGameLayouts(env.dir.Path());
        testsupport::WriteCardMoneyLayouts(env.dir.Path());
        // Each id gets its own number as text, so an expectation such as "T19076" tells which
        // table entry the window chose.
        for (int32_t id : {7619,  19031, 19032, 19036, 19051, 19052, 19053, 19087, 19088, 19101,
                           19102, 13071, 19003, 19004, 19006, 19007, 19021, 19026, 19027, 19059,
                           19075, 19076, 19093, 19104, 19105, 19303, 19305, 19319, 19320, 70404})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        // The global table is swapped for the fixture's own and has to be put back in TearDown,
        // because texts dies with the fixture.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        const HalixID2 key(kPlayerType, kMe);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(key);

        // Cleared before the wiring is installed, so that window classes left by an earlier test
        // do not mix with the ones this test registers.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // Created just when no message box manager exists yet. Otherwise boxes stays null and
        // TearDown leaves the existing manager alone.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        // A fatal failure here ends SetUp, and the test body is then skipped while TearDown still
        // runs. root and manager are null in that case, so TearDown must not touch them.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        root = CUICardGame::Find();
        ASSERT_NE(root, nullptr);
        manager = root->GetManager();
    }
    // Undoes SetUp while the fixture's members still live: the boxes go before the windows, and
    // the player is taken out of the graph before the entity itself is destroyed, since the graph
    // was given its address.
    void TearDown() override {
        boxes.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }
    // Returns once the client has handled the message, so expectations may follow directly. A
    // failed delivery is recorded as fatal but leaves just this helper; the calling test runs on.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // from is the received count noted before the action and wait the number of messages expected
    // since then. With 0 the result shows whether something went out that should not have.
    std::vector<testsupport::FakeMessage> SentAfter(size_t from, size_t wait) {
        return testsupport::SentSinceSync(server, from, wait);
    }
    // Into the sutda lobby of room type 1 with the enter and room-type replies.
    void EnterLobby() {
        // The enter reply holds a result byte, the card money and the player's own number. The
        // room-type reply holds nothing but a result, so the lobby that opens follows from the
        // type given in the request before it.
        Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
        manager->RequestSelectRoomType(1);
        Deliver(0x0329, B(0));
    }
    // At a sutda table: Ann owns it from seat 0, the local player sits at seat 2.
    void EnterTable() {
        EnterLobby();
        JoinTable();
    }
    // Kept apart from EnterLobby so that a test already in the lobby can go on to a table without
    // entering a second time.
    void JoinTable() {
        // A list reply has room for nine records, so one real record is followed by eight blank
        // ones. The fourth byte is the number of records that count.
        Deliver(0x032B,
                B(0) + B(1) + B(1) + B(1) + RoomRecord(7, 0, 1, 5, "Hall") + std::string(8 * 57, '\0'));
        const Seat ann{kAnn, kAnnNumber, 1, 1000, "Ann"};
        // Ann alone sits at the table with a stake of 100 and no cards dealt. The next message
        // adds the local player with 900 at seat 2, and the money checks in the round tests start
        // from these figures.
        Deliver(0x032E, B(0) + Field("Hall", 51) + RoomState(1, ann, 100, 0, {ann}));
        Deliver(0x0330, Key(kMe, kMyNumber) + Le(900, 8) + Field("Me", 21) + B(2));
    }
    // Copies the lines of the table's room chat, or gives an empty list when the table has none.
    // The play window itself must exist, which holds from SetUp on, even before a table is joined.
    std::vector<std::string> RoomLog() {
        std::vector<std::string> lines;
        if (CUICardGameRoomChat* chat = sutda()->GetRoomChat())
            for (int i = 0; i < chat->LineCount(); ++i) lines.push_back(chat->LineText(i));
        return lines;
    }
    // The play window of room type 1. The result is null if that window is of another class.
    CUISutdaPlay* sutda() { return dynamic_cast<CUISutdaPlay*>(root->GetPlayWindow(1)); }

    // Members are built in the order they are declared, so these switches are set before the rest
    // of the client. A derived fixture's own ScopedFeatures comes later and overrides them, still
    // ahead of SetUp.
    testsupport::ScopedFeatures features{{149, 1}, {173, 0}, {181, 0}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    CardMainWindow mainWindow;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer me;
    // Held by pointer because they can be built only after SetUp has prepared files and wiring,
    // and must be gone before TearDown takes the globals away.
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    // Borrowed from the window manager: both are valid from the end of SetUp until TearDown resets
    // windows.
    CUICardGame* root = nullptr;
    CCardGameManager* manager = nullptr;
};

// The whisper and room lines of the room games, from the server's messages through the main chat
// window: a whisper goes to the room chat of the game in use while feature 29 or 147 is on, a room line
// of the card games to its room chat with feature 147. A whisper no room chat can take stays in the
// main chat.
class RoomGameChatLineTest : public CardGameTest {
protected:
    // The table below visits the stages in this order, because sitting down at a table needs the
    // lobby entered first.
    enum Stage { kNoGame, kBaccarat, kCardLobby, kCardTable };
    // kNowhere must stay last. It doubles as the number of real places to look at, and as an
    // expected target it matches none of them, so nothing may have been added anywhere.
    enum Target { kMain, kBaccaratChat, kCardChat, kNowhere };

    // The baccarat layouts and the whisper text must be in place before the base SetUp creates the
    // windows. The game-started flag is global and is cleared again in TearDown.
    void SetUp() override {
        testsupport::WriteBaccaratLayouts(env.dir.Path());
        testsupport::WriteBaccaratPageLayouts(env.dir.Path());
        testsupport::AddText(texts, 47, " whispers");
        CardGameTest::SetUp();
        g_bGameStarted = 1;
    }
    void TearDown() override {
        g_bGameStarted = 0;
        CardGameTest::TearDown();
    }
    // A missing list counts as one without rows, so a test can compare places that do not exist at
    // the current stage.
    static std::vector<std::string> Rows(const CUIChatListBox* list) {
        std::vector<std::string> rows;
        if (list)
            for (int i = 0; i < list->GetListBox()->GetRowCount(); ++i)
                rows.emplace_back(list->GetListBox()->GetRowText(i));
        return rows;
    }
    // Each step on the way to a chat may be absent, such as the baccarat room outside a game. The
    // answer is then an empty list, which gives the caller a valid starting count of 0.
    std::vector<std::string> Lines(Target target) {
        switch (target) {
            case kMain:
                return CChatWindow::Find() ? Rows(CChatWindow::Find()->GetOwnList())
                                           : std::vector<std::string>{};
            case kBaccaratChat: {
                const CUIBaccaratMgr* table = CUIBaccaratMgr::Find();
                return table && table->GetRoom() && table->GetRoom()->GetChat()
                           ? Rows(table->GetRoom()->GetChat()->GetChatList())
                           : std::vector<std::string>{};
            }
            case kCardChat:
                return RoomLog();
            default:
                return {};
        }
    }

    // On while the windows are created. A case may still switch feature 29 off for itself with a
    // scoped switch of its own.
    testsupport::ScopedFeatures baccaratFeature{{29, 1}};
    CUIBaccaratData baccarat;
};

TEST_F(RoomGameChatLineTest, WhispersAndRoomLinesReachTheRoomChatOfTheGameInUse) {
    ASSERT_NE(CChatWindow::Find(), nullptr);
    ASSERT_NE(CUIBaccaratMgr::Find(), nullptr);
    const std::string whisper = fixtures::WhisperBody({0, "Ann", "psst", {}});
    // The trailing 3 is the sender's number, which the chat shows in front of the name as
    // "[3]Ann".
    const std::string roomLine = fixtures::NumberedChatLineBody({kAnn, "Ann", 0, "hi all", {}}, 3);
    const struct {
        Stage stage;
        int f29, f147;
        bool isWhisper;
        Target target;
    } cases[] = {
        {kNoGame, 1, 1, true, kMain},
        {kBaccarat, 1, 0, true, kBaccaratChat},
        {kBaccarat, 0, 1, true, kMain},  // without feature 29 the baccarat game is not in use
        {kBaccarat, 1, 1, false, kNowhere},
        {kCardLobby, 0, 1, true, kMain},  // the lobby screen has no room chat: nothing lost
        {kCardLobby, 0, 1, false, kNowhere},
        {kCardTable, 0, 1, true, kCardChat},
        {kCardTable, 1, 0, true, kCardChat},
        {kCardTable, 0, 0, true, kMain},
        {kCardTable, 0, 1, false, kCardChat},
        {kCardTable, 1, 0, false, kNowhere},
    };
    // Remembers the stage already reached, so that several cases can share it. Entering the lobby
    // again for each case would throw the player out of the state the next case relies on.
    Stage stage = kNoGame;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " features " << c.f29 << c.f147
                                        << (c.isWhisper ? " whisper" : " room line"));
        if (c.stage != stage) {
            // Runs at each change of stage, so moving on from baccarat to the lobby also ends the
            // baccarat game.
            baccarat.SetInGame(c.stage == kBaccarat);
            if (c.stage == kCardLobby) EnterLobby();
            if (c.stage == kCardTable) JoinTable();
            stage = c.stage;
        }
        // Set after the change of stage and undone at the end of the case, so entering a lobby or
        // table runs under the fixture's switches and just the delivered line sees the case's.
        testsupport::ScopedFeatures switches{{29, c.f29}, {147, c.f147}};
        size_t before[kNowhere];
        // Counts the rows of the three places before the line arrives. Comparing all of them
        // afterwards catches a line that went to two places as well as one that was lost.
        for (int t = kMain; t < kNowhere; ++t) before[t] = Lines(static_cast<Target>(t)).size();
        Deliver(c.isWhisper ? 0x1F05 : 0x1F29, c.isWhisper ? whisper : roomLine);
        for (int t = kMain; t < kNowhere; ++t) {
            // A narrow list wraps a line over several rows.
            const std::vector<std::string> rows = Lines(static_cast<Target>(t));
            std::string added;
            for (size_t i = before[t]; i < rows.size(); ++i) added += rows[i];
            // The joined new rows must equal the full line at the wanted place and be empty
            // elsewhere. The whisper line is the name, text 47 (\" whispers\") and the message:
            // \"Ann whispers : psst\".
            EXPECT_EQ(added, t != c.target ? ""
                             : c.isWhisper ? "Ann whispers : psst"
                                           : "[3]Ann : hi all")
                << "target " << t;
        }
    }
}

// A whisper error takes the room's notice kind, and so reaches the card-game room, while the player sits
// there.
TEST_F(RoomGameChatLineTest, WhisperErrorsGoToTheCardRoomWhileThePlayerSitsThere) {
    testsupport::AddText(texts, 7824, "nobody by that name");
    testsupport::ScopedFeatures roomLines{{147, 1}};
    CChatWindows* set = CChatWindows::GetInstance();
    ASSERT_NE(set, nullptr);
    // Searches for the text inside the row rather than comparing whole rows, so a prefix or an
    // addition to the notice does not matter.
    auto has = [](const std::vector<std::string>& rows) {
        return std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
            return row.find("nobody by that name") != std::string::npos;
        });
    };
    set->ShowChatError(22);
    EXPECT_FALSE(has(RoomLog())) << "not at a table: the usual notice kind";
    EnterTable();
    // The same error is shown twice, before and after sitting down. An unchanged main-chat count
    // together with the notice in the room log proves that the second one was moved and not
    // copied.
    const size_t before = Lines(kMain).size();
    set->ShowChatError(22);
    EXPECT_EQ(Lines(kMain).size(), before);
    EXPECT_TRUE(has(RoomLog()));
}

TEST(SutdaRank, HandsRankByTheFirstMatchingTest) {
    // A card is suit * 100 + number, so 408 is number 8 of suit 4. Pairs rank as 13 minus their
    // number: two tens give 3, two ones give 12. The numbers 4 and 9 give 24 with suits 4 and 4
    // but 23 with suits 1 and 3. A face-down card (1000), a missing one (0) or number 11 gives
    // rank 0.
    const struct {
        int32_t a, b, rank;
    } cases[] = {
        {403, 408, 1},  {203, 208, 2},  {110, 210, 3},  {101, 201, 12}, {101, 102, 13},
        {404, 409, 24}, {104, 309, 23}, {303, 107, 22}, {102, 107, 19}, {102, 105, 20},
        {101, 109, 15}, {102, 208, 21}, {1000, 101, 0}, {0, 101, 0},    {111, 211, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CSutdaRule::RankCards(c.a, c.b).rank, c.rank) << c.a << " " << c.b;
}

TEST(BadugiHands, ClassesAndTextsFollowTheLargestSetWithoutSharedSuitOrNumber) {
    CTextTable texts{"nodata"};
    for (int32_t id : {19351, 19352, 19353, 19354, 19355, 19356, 19357})
        testsupport::AddText(texts, id, "T" + std::to_string(id));
    // No fixture stands behind this test, so the global table is saved and restored by hand. The
    // local table must not stay installed once the test returns.
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &texts;
    // Four cards with different suits and numbers give classes 7 to 4, three give 3, two give 2
    // and one gives 1. For 101, 102, 103 and 204, three cards share suit 1, so one of them and 204
    // remain: class 2 with high card 4. The row starting with 405 shows that the cards need not
    // arrive sorted.
    const struct {
        int32_t cards[4];
        int32_t hand;
        const char* text;
    } cases[] = {
        {{101, 202, 303, 404}, 7, "T19353,T19356"},
        {{101, 202, 303, 405}, 6, "T19353,T19355"},
        {{405, 101, 304, 202}, 5, "T19353,T19354"},
        {{101, 202, 303, 413}, 4, "T19353,KT19357"},
        // 101 and 102 share the suit: the best three leave 102 out.
        {{101, 102, 203, 304}, 3, "T19352,4T19357"},
        {{101, 102, 103, 204}, 2, "T19351,4T19357"},
        {{113, 213, 313, 413}, 1, ""},
        // A face-down card carries only its suit bit.
        {{1000, 1000, 1000, 1000}, 1, ""},
    };
    for (const auto& c : cases) {
        // Starts filled so that the rows expecting an empty text prove it was cleared and not just
        // left alone.
        std::string text = "stale";
        EXPECT_EQ(CBadugiPokerRule::ClassifyHand(c.cards, text), c.hand) << c.cards[0] << " " << c.cards[3];
        EXPECT_EQ(text, c.text) << c.cards[0] << " " << c.cards[3];
    }
    g_pTextTable = saved;

    // A face-down card (1000) or a missing one (0) makes the sum 0; the cards that are known are
    // not added up on their own.
    const struct {
        int32_t cards[4];
        int32_t sum;
    } twenty[] = {{{112, 205, 303, 409}, 18},
                  {{112, 1000, 303, 409}, 0},
                  {{101, 0, 303, 409}, 0},
                  {{113, 111, 110, 101}, 30}};
    for (const auto& c : twenty) EXPECT_EQ(C20BadugiPokerRule::SumOfCards(c.cards), c.sum) << c.cards[0];
}

TEST(CardPlayAmounts, PotTextKeepsEveryDigit) {
    // Digits are split in fours from the right and short groups are padded with blanks to four
    // characters: 1234567 becomes four blanks, \" 123\" and \"4567\". Fourteen digits do not fit
    // three groups of four, and the joined check shows that the extra ones are kept at the front.
    std::string groups[3];
    CUICardGamePlay::SplitAmount(1234567, groups);
    EXPECT_EQ(groups[0], "    ");
    EXPECT_EQ(groups[1], " 123");
    EXPECT_EQ(groups[2], "4567");
    CUICardGamePlay::SplitAmount(98765432109876LL, groups);
    EXPECT_EQ(groups[0] + groups[1] + groups[2], "98765432109876");
    EXPECT_EQ(groups[2], "9876");
}

TEST_F(CardGameTest, EnteringOpensTheChannelAndGuardedRequestsWaitForTheirReply) {
    const size_t from = server.Received().size();
    // The first request sets the pending mark and the second is swallowed while it stands. The
    // reply below clears it, which is what lets a later request through.
    manager->RequestEnterCardGame();
    manager->RequestEnterCardGame();
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u) << "the second click waits for the reply";
    EXPECT_EQ(sent[0].id, 0x0328);

    // The reply opens window 306 on the channel screen and brings the card money with it. Music,
    // tooltip hook and running flag all follow from this one message.
    Deliver(0x0328, B(0) + Le(1234567, 8) + Le(kMyNumber, 4));
    EXPECT_TRUE(windows->IsWindowOpen(306));
    EXPECT_EQ(root->GetScreenState(), 1);
    EXPECT_TRUE(root->IsGameRunning());
    ASSERT_TRUE(GetItemTooltipHooks().cardGameRunning);
    EXPECT_TRUE(GetItemTooltipHooks().cardGameRunning()) << "item tooltips take the card-game form";
    EXPECT_EQ(root->GetChannel()->GetCardMoney(), 1234567);
    EXPECT_EQ(sound.music, "MiniCardGame\\channel_bgm.mp3");
    EXPECT_EQ(manager->m_RequestPending, 0);

    // However the window closes, the mouse is given back.
    windows->CloseWindowById(306);
    EXPECT_FALSE(root->IsGameRunning());
    EXPECT_FALSE(GetItemTooltipHooks().cardGameRunning());
}

TEST_F(CardGameTest, LobbyListsAPageAndJoinsTheSelectedRoom) {
    EnterLobby();
    EXPECT_EQ(root->GetScreenState(), 2);
    EXPECT_EQ(manager->GetCurrentRule(), manager->GetSutdaRule());

    // A count past nine is clamped to the nine records the reply holds.
    std::string rooms;
    // Room i is number 300 + i, and just the second one is locked. Numbers above 255 make sure
    // that both bytes of the room number are read.
    for (int i = 0; i < 9; ++i)
        rooms += RoomRecord(static_cast<int16_t>(300 + i), i == 1, 2, 5, "R" + std::to_string(i));
    // The third byte is the page count (3) and the fourth the record count. It claims 200, but a
    // body of nine records leaves nothing behind them to read.
    Deliver(0x032B, B(0) + B(1) + B(3) + B(200) + rooms);
    CUICardGameLobby* lobby = root->GetLobby(1);
    ASSERT_EQ(lobby->GetRooms().size(), 9u);
    EXPECT_EQ(lobby->GetRooms()[0].roomNumber, 300);
    EXPECT_TRUE(lobby->GetRooms()[1].locked);
    EXPECT_EQ(lobby->m_PageCount, 3);

    // No selection: the join is refused with text 19076.
    lobby->JoinSelectedRoom();
    EXPECT_NE(CUIMsgBoxMgr::GetInstance()->FindBoxByKind(9), nullptr);

    const size_t from = server.Received().size();
    // The row index is set directly in place of a click. The row's room number, 300, is what goes
    // into the request, not the index.
    lobby->m_Selected = 0;
    lobby->JoinSelectedRoom();
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x032E);
    // Seven zero bytes come before the two-byte room number. The same message id serves for the
    // request and its reply.
    EXPECT_EQ(sent[0].body, std::string(7, '\0') + Le(300, 2));
}

// In the older lobby layout a click on a member row of the member list shows that member.
TEST_F(CardGameTest, AClickOnAMemberRowOfTheOlderLobbyShowsTheMember) {
    EnterLobby();
    Deliver(0x032B, B(0) + B(1) + B(1) + B(1) + RoomRecord(7, 0, 1, 5, "Hall") + std::string(8 * 57, '\0'));
    CUICardGameLobby* lobby = root->GetLobby(1);
    ASSERT_EQ(root->GetCurrent(), lobby);
    // Tells that the older layout is loaded. The newer high-stakes lobby, checked further down,
    // has 41 controls.
    ASSERT_EQ(lobby->GetControlCount(), 25);
    lobby->m_Selected = 0;
    const Seat ann{kAnn, kAnnNumber, 1, 1000, "Ann"};
    // The room information belongs to the selected row, so the selection has to be set before the
    // reply arrives.
    Deliver(0x032C, B(0) + RoomState(1, ann, 100, 0, {ann}));
    ASSERT_NE(lobby->m_pMemberList, nullptr);
    CUIControlButton* cell = lobby->m_pMemberList->GetCell(0);
    ASSERT_NE(cell, nullptr);
    lobby->Update(1.0f);
    // Aims at the centre of the cell and then goes through move, press and release on the root
    // window, so hit testing and forwarding to the list are covered too.
    env.MoveMouse(cell->m_X + cell->m_Width / 2, cell->m_Y + cell->m_Height / 2);
    root->OnMouseMove();
    root->OnLButtonDown();
    root->OnLButtonUp();
    ASSERT_NE(lobby->m_pMemberNameText, nullptr);
    EXPECT_EQ(lobby->m_pMemberNameText->GetText(), "Ann");
}

TEST_F(CardGameTest, RoomInfoRequestCarriesTheLowByteOfTheRoomNumber) {
    EnterLobby();
    Deliver(0x032B, B(0) + B(1) + B(1) + B(1) + RoomRecord(300, 0, 2, 5, "Big") + std::string(8 * 57, '\0'));
    const size_t from = server.Received().size();
    manager->RequestRoomInfo(300);
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 300 & 0xFF is 44. The join request sends the number in two bytes, whereas this request has a
    // single byte for it.
    EXPECT_EQ(sent[0].body, B(300 & 0xFF));

    // The reply's member count names seven seats: five are read.
    CUICardGameLobby* lobby = root->GetLobby(1);
    lobby->m_Selected = 0;
    const Seat ann{kAnn, kAnnNumber, 1, 1000, "Ann"};
    // The second chair is empty, so of the five seats read four count as members and the text
    // becomes \"4/5 \", with the 5 from the room record. Ann fills four chairs here: chairs are
    // counted, not different players.
    Deliver(0x032C, B(0) + RoomState(7, ann, 100, 0, {ann, Seat{}, ann, ann, ann}));
    EXPECT_EQ(lobby->m_RoomInfo.memberCount, 4);
    EXPECT_EQ(lobby->m_pSeatsText ? lobby->m_pSeatsText->GetText() : "", "4/5 ");
    // One plain row per member in the member list.
    ASSERT_NE(lobby->m_pMemberList, nullptr);
    ASSERT_EQ(lobby->m_pMemberList->m_Rows.size(), 4u);
    for (const CUIListBoxItem* row : lobby->m_pMemberList->m_Rows) EXPECT_EQ(row->m_Style, 0);
}

TEST_F(CardGameTest, ASutdaRoundRunsToItsRankedResultInTheRoomLog) {
    EnterTable();
    EXPECT_EQ(root->GetScreenState(), 8);
    CCardGameRule* rule = manager->GetSutdaRule();
    // The local player's seat is turn position 0; Ann sits three places on.
    EXPECT_EQ(rule->m_Turns[0].seat, 2);
    // Positions count from the local player's seat around the five chairs: Ann's is (0 - 2 + 5) %
    // 5 = 3. Cards, marks and slides in the play window are indexed by position, while money is
    // kept by seat.
    EXPECT_EQ(rule->FindTurnPosition({kAnn, kAnnNumber}), 3);
    // A player entering a seat past the table is dropped.
    Deliver(0x0330, Key(99, 1) + Le(1, 8) + Field("Bad", 21) + B(5));
    EXPECT_EQ(rule->FindSeat({99, 1}), -1);

    // The ready message lists the five ids first and the five numbers after them, not pair by
    // pair, so two loops build it.
    uint32_t ids[5] = {kAnn, kMe, 0, 0, 0}, numbers[5] = {kAnnNumber, kMyNumber, 0, 0, 0};
    std::string ready;
    for (uint32_t id : ids) ready += Le(id, 4);
    for (uint32_t n : numbers) ready += Le(n, 4);
    Deliver(0x0334, ready);
    // Two players at a stake of 100 make 200. The money itself is taken when the round starts with
    // the next message: 900 - 100 = 800.
    EXPECT_EQ(rule->m_Pot, 200);
    Deliver(0x0335, B(0));
    EXPECT_EQ(sound.music, "MiniCardGame\\card_bgm01.mp3");
    EXPECT_EQ(rule->m_Seats[2].money, 800) << "the ante";

    // Cards: a position past the four is dropped; a card of another suit is no card.
    Deliver(0x0337, B(0) + B(1) + B(8));
    Deliver(0x0337, B(9) + B(1) + B(8));
    Deliver(0x0337, B(1) + B(2) + B(8));
    EXPECT_EQ(rule->GetTurnCard(0, 0), 108);
    EXPECT_EQ(rule->GetTurnCard(0, 1), 208);
    // Ann's card is known to exist but not which it is, so it stands as the face-down value 1000.
    EXPECT_EQ(rule->GetTurnCard(3, 0), 1000);
    // Two eights rank as 13 - 8 = 5, the same value CSutdaRule::RankCards gives for a pair.
    EXPECT_EQ(rule->m_Seats[2].handValue, 5);

    // The local player's turn with codes 1, 4 and 32 enables buttons 0, 3 and 1.
    Deliver(0x033B, Key(kMe, kMyNumber) + B(0x25) + Le(100, 8));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(sutda()->m_ButtonEnabled[i], i == 0 || i == 1 || i == 3) << i;
    const size_t from = server.Received().size();
    sutda()->PressBetButton(3);
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x033C);
    // Button 3 sends its code, 4, and not its index.
    EXPECT_EQ(sent[0].body, B(4));
    // The first of the four amounts is the new pot. Once the local player's action has come back,
    // the buttons are switched off until the next turn.
    Deliver(0x033D, Key(kMe, kMyNumber) + B(4) + Le(400, 8) + Le(300, 8) + Le(600, 8) + Le(200, 8));
    EXPECT_EQ(rule->m_Pot, 400);
    EXPECT_EQ(sutda()->m_ButtonEnabled[0], 0);

    // The result: the local player wins with the pair of eights.
    const std::string mine = B(1) + B(8) + B(2) + B(8) + std::string(4, '\0');
    // Entries lie in seat order: Ann at 0, a blank of 32 bytes at 1, the local player at 2 and 64
    // blank bytes for seats 3 and 4.
    Deliver(0x0341, ResultEntry(kAnn, kAnnNumber, B(7) + B(3) + B(7) + B(4) + std::string(4, '\0'), 700, 0) +
                        std::string(32, '\0') + ResultEntry(kMe, kMyNumber, mine, 1000, 1) +
                        std::string(64, '\0'));
    EXPECT_EQ(manager->m_RoundPhase, 0);
    EXPECT_TRUE(sound.music.empty()) << "the table music stops with the result";
    const auto log = RoomLog();
    // Compares whole lines, so the sign, the player number and the amount must all be right. The
    // winner's amount is the new money less what was held before the ante: 1000 - 900 = 100.
    auto has = [&](const std::string& line) {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    };
    EXPECT_TRUE(has("T19026"));
    EXPECT_TRUE(has("[winner][12][Me] : + 100")) << testing::PrintToString(log);
    EXPECT_TRUE(has("[Loser][3][Ann] : - 100")) << testing::PrintToString(log);
    // Marks go by turn position: 0 is the local player, who won (1), and 3 is Ann, who lost (2).
    EXPECT_EQ(sutda()->m_ResultMark[0], 1);
    EXPECT_EQ(sutda()->m_ResultMark[3], 2);
    ASSERT_NE(sutda()->m_pHandText[0], nullptr);
    EXPECT_EQ(sutda()->m_pHandText[0]->GetText(), "T19305");
}

// At most one sutda card is chosen, lifted to its button; confirming needs a choice, and the chosen card
// flies in anew from the deck.
TEST_F(CardGameTest, ASutdaExchangeChoosesOneCardAndConfirmsOnlyWithAChoice) {
    EnterTable();
    CUISutdaPlay* play = sutda();
    ASSERT_TRUE(play->m_Openable != 0);
    auto* rule = dynamic_cast<CSutdaRule*>(manager->GetSutdaRule());
    ASSERT_NE(rule, nullptr);
    // The ids of both players with three empty places (12 bytes), then their numbers in the same
    // way.
    Deliver(0x0334, Le(kAnn, 4) + Le(kMe, 4) + std::string(12, '\0') + Le(kAnnNumber, 4) + Le(kMyNumber, 4) +
                        std::string(12, '\0'));
    Deliver(0x0335, B(0));
    Deliver(0x0337, B(0) + B(1) + B(8));
    Deliver(0x0337, B(1) + B(2) + B(8));
    // Opens the exchange step, but a choice is refused until a betting turn has come. The click on
    // control 37 below therefore changes nothing.
    Deliver(0x0349, B(1));
    EXPECT_EQ(play->m_ExchangePhase, 1);
    EXPECT_EQ(play->m_ExchangeMode, 1);
    play->Click(37);
    EXPECT_EQ(play->m_ChosenCard, 0) << "no choice before betting has started";

    Deliver(0x033B, Key(kMe, kMyNumber) + B(0x25) + Le(100, 8));
    // Controls 37 and 38 are the toggles for the two cards. Their own heights serve as the raised
    // position, and the card boxes give the resting one.
    const CUIControlBase* lifted[2] = {play->GetControl(37), play->GetControl(38)};
    play->Click(37);
    // The chosen card counts from 1, and 0 means none. Slides are indexed by card first and turn
    // position second, so m_Slides[0][0] is the local player's first card.
    EXPECT_EQ(play->m_ChosenCard, 1);
    EXPECT_EQ(play->m_Slides[0][0].targetY, lifted[0]->m_Y);
    play->Click(38);
    // Choosing the second card replaces the first. The choice is kept in the window and in the
    // rule, and both must agree.
    EXPECT_EQ(play->m_ChosenCard, 2);
    EXPECT_EQ(rule->m_ChosenCard, 2);
    EXPECT_EQ(play->m_CardToggles[0], 0);
    EXPECT_EQ(play->m_Slides[0][0].targetY, play->m_pCardBoxes[0][0]->m_Y) << "the first card goes back";
    EXPECT_EQ(play->m_Slides[1][0].targetY, lifted[1]->m_Y);
    // A second click on the chosen card takes the choice back.
    play->Click(38);
    EXPECT_EQ(play->m_ChosenCard, 0);

    size_t from = server.Received().size();
    // Control 78 confirms. Without a choice nothing is sent and the step stays open, so the player
    // can still choose.
    play->Click(78);
    EXPECT_TRUE(SentAfter(from, 0).empty()) << "confirming without a choice";
    EXPECT_EQ(play->m_ExchangePhase, 1);

    play->Click(37);
    from = server.Received().size();
    play->Click(78);
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x033A);
    // The card goes out as its number counted from 1. Sending also ends the step at once, without
    // waiting for a reply.
    EXPECT_EQ(sent[0].body, B(1));
    EXPECT_EQ(play->m_ExchangePhase, 0);
    EXPECT_EQ(play->m_ExchangeMode, 0);
    EXPECT_EQ(play->m_ChosenCard, 0);
    // The slide is marked unfinished and starts again at the deck, with its target back at the
    // resting box and no longer at the raised toggle.
    EXPECT_EQ(play->m_Slides[0][0].done, 0);
    EXPECT_EQ(play->m_Slides[0][0].y, play->GetControl(CUISutdaPlay::kDeck)->m_Y) << "from the deck";
    EXPECT_EQ(play->m_Slides[0][0].targetY, play->m_pCardBoxes[0][0]->m_Y);
    EXPECT_EQ(play->m_ExchangeCount[0], 1);
    EXPECT_NE(
        std::find(sound.sounds.begin(), sound.sounds.end(), "MiniCardGame\\card_all\\card_all_exchange.wav"),
        sound.sounds.end());

    // The hand plates: kinds 1 and 2 share the first, 20 and 21 the nineteenth.
    const struct {
        int32_t kind, plate;
    } plates[] = {{0, -1},  {1, 0},   {2, 0},   {3, 1},   {19, 17},
                  {20, 18}, {21, 18}, {22, 19}, {24, 21}, {25, -1}};
    for (const auto& p : plates) EXPECT_EQ(CUISutdaPlay::PlateOfKind(p.kind), p.plate) << p.kind;
}

// The sutda deal lands its first moving card in the first frame after the reset, then one card per
// 200 ms of frames, in deal order.
TEST_F(CardGameTest, TheSutdaDealLandsOneCardAtATime) {
    // Replaces the running clock before the table is set up, so the animation sees no time but
    // what the test adds.
    testsupport::ManualClock clock;
    EnterTable();
    CUISutdaPlay* play = sutda();
    CCardGameRule* rule = manager->GetSutdaRule();
    Deliver(0x0334, Le(kAnn, 4) + Le(kMe, 4) + std::string(12, '\0') + Le(kAnnNumber, 4) + Le(kMyNumber, 4) +
                        std::string(12, '\0'));
    Deliver(0x0335, B(0));
    Deliver(0x0337, B(0) + B(1) + B(8));
    Deliver(0x0337, B(1) + B(2) + B(8));
    int dealt = 0;
    // Counts the cards on the table and how many have arrived. Ann's face-down cards are 1000 and
    // so count too, which makes four cards in all for two players.
    auto landed = [&] {
        int n = 0;
        dealt = 0;
        for (int s = 0; s < CUICardGamePlay::kPositions; ++s)
            for (int k = 0; k < 2; ++k)
                if (rule->GetTurnCard(s, k) > 0) {
                    ++dealt;
                    n += play->m_Slides[k][s].done;
                }
        return n;
    };
    EXPECT_EQ(landed(), 0);
    EXPECT_EQ(dealt, 4);
    // An hour in the first frame still lands a single card, so elapsed time does not pile up into
    // several landings. Then 0.15 s is too short, 0.15 + 0.05 reaches 0.2 s for the second card,
    // and two more steps of 0.2 s land the rest.
    const struct {
        double seconds;
        int landed;
    } frames[] = {{3600.0, 1}, {0.15, 1}, {0.05, 2}, {0.2, 3}, {0.2, 4}};
    for (const auto& f : frames) {
        clock.Advance(f.seconds);
        play->AdvanceCardAnimation();
        EXPECT_EQ(landed(), f.landed) << f.seconds;
    }
}

// A result that asks for a replay marks every reported seat with the draw mark, still names the winner,
// and the next sutda round keeps the pot and takes no ante.
TEST_F(CardGameTest, ASutdaReplayMarksADrawAndTheNextRoundTakesNoAnte) {
    EnterTable();
    CCardGameRule* rule = manager->GetSutdaRule();
    // Kept in a variable because the same ready message also opens the second round.
    const std::string ready = Le(kAnn, 4) + Le(kMe, 4) + std::string(12, '\0') + Le(kAnnNumber, 4) +
                              Le(kMyNumber, 4) + std::string(12, '\0');
    Deliver(0x0334, ready);
    Deliver(0x0335, B(0));
    ASSERT_EQ(rule->m_Seats[2].money, 800);
    Deliver(0x0337, B(0) + B(1) + B(8));
    Deliver(0x0337, B(1) + B(2) + B(8));
    const std::string mine = B(1) + B(8) + B(2) + B(8) + std::string(4, '\0');
    // Both entries carry the replay value 1. Ann's cards are zeros, so her hand is not needed for
    // her seat to get the draw mark.
    Deliver(0x0341, ResultEntry(kAnn, kAnnNumber, std::string(8, '\0'), 900, 0, 1) + std::string(32, '\0') +
                        ResultEntry(kMe, kMyNumber, mine, 800, 1, 1) + std::string(64, '\0'));
    EXPECT_EQ(rule->m_ReplayPending, 1);
    EXPECT_EQ(sutda()->m_ResultMark[0], 3);
    EXPECT_EQ(sutda()->m_ResultMark[3], 3);
    const auto log = RoomLog();
    // The amount follows the money even for a winner: 800 now against 900 before the ante gives -
    // 100.
    EXPECT_NE(std::find(log.begin(), log.end(), "[winner][12][Me] : - 100"), log.end())
        << testing::PrintToString(log);
    EXPECT_NE(std::find(sound.sounds.begin(), sound.sounds.end(), "MiniCardGame\\b_youwin.wav"),
              sound.sounds.end());

    // Without the pending replay, the next start would take another 100 and leave 700. Here the
    // ready message must leave the pot as it is and the start must leave the money at 800.
    const int64_t pot = rule->m_Pot;
    Deliver(0x0334, ready);
    EXPECT_EQ(rule->m_Pot, pot);
    Deliver(0x0335, B(0));
    EXPECT_EQ(rule->m_Seats[2].money, 800) << "no ante after a replay";
}

TEST_F(CardGameTest, ABadugiRoomTakesTheAnteEveryRoundAndCountsItsExchangeSteps) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    // Room type 4 brings in the badugi rule. The cast checks that the type in the request chose
    // it.
    manager->RequestSelectRoomType(4);
    Deliver(0x0329, B(0));
    auto* rule = dynamic_cast<CBadugiPokerRule*>(manager->GetCurrentRule());
    ASSERT_NE(rule, nullptr);
    const Seat ann{kAnn, kAnnNumber, 1, 1000, "Ann"};
    Deliver(0x032E, B(0) + Field("Draw", 51) + RoomState(1, ann, 100, 0, {ann}));
    Deliver(0x0330, Key(kMe, kMyNumber) + Le(900, 8) + Field("Me", 21) + B(2));
    std::string ready = Le(kAnn, 4) + Le(kMe, 4) + std::string(12, '\0');
    ready += Le(kAnnNumber, 4) + Le(kMyNumber, 4) + std::string(12, '\0');
    Deliver(0x0334, ready);
    // A replay asked by the last result does not spare this round its ante.
    rule->m_ReplayPending = 1;
    Deliver(0x0335, B(0));
    EXPECT_EQ(rule->m_Seats[2].money, 800);
    EXPECT_EQ(rule->m_Seats[0].money, 900);

    Deliver(0x0349, B(1));
    Deliver(0x0349, B(2));
    EXPECT_EQ(rule->m_ExchangesLeft, 2);
    EXPECT_EQ(rule->m_ExchangeCount, 2);
    // Step 9 is out of range. The count of steps goes on to 3, but the number of exchanges left
    // stays as step 2 set it.
    Deliver(0x0349, B(9));
    EXPECT_EQ(rule->m_ExchangeCount, 3) << "a step past three is counted";
    EXPECT_EQ(rule->m_ExchangesLeft, 2) << "and keeps the steps left";
    // The local player's first betting turn after a step is its exchange turn.
    Deliver(0x033B, Key(kMe, kMyNumber) + B(0x25) + Le(100, 8));
    // The pending mark set by the step is used up by this turn, so a later turn would be an
    // ordinary betting turn again.
    EXPECT_EQ(rule->m_ExchangeTurn, 1);
    EXPECT_EQ(rule->m_ExchangeTurnPending, 0);
}

TEST_F(CardGameTest, RepliesWithErrorsShowTheirTextOrNothing) {
    EnterLobby();
    // Code 5 has no text, and 0 means that nothing is shown. Code 29 has one, which the delivered
    // reply below then puts in a message box.
    EXPECT_EQ(CCardGameManager::ReplyErrorText(5), 0);
    EXPECT_EQ(CCardGameManager::ReplyErrorText(29), 70404);
    // Set by hand in place of a real request. The failed reply must clear it too, or later guarded
    // requests would be held back for good.
    manager->m_RequestPending = 1;
    Deliver(0x034B, B(29) + Le(0, 8));
    EXPECT_EQ(manager->m_RequestPending, 0) << "every reply of a guarded request ends its wait";
    EXPECT_NE(CUIMsgBoxMgr::GetInstance()->FindBoxByKind(9), nullptr);
}

// The card-game room chat: its list over the window, its input line just below it, the room and whisper
// kinds only, and the player's lines sent with the room kind or refused as the room chat refuses them.
TEST_F(CardGameTest, RoomChatTakesTheKeyboardAndSendsTheRoomKind) {
    for (int32_t id : {36, 100066}) testsupport::AddText(texts, id, "T" + std::to_string(id));
    // Position 100, 120 and size 300 by 150 put the lower edge at 270. The list ends there and the
    // input line begins there.
    CUICardGameRoomChat room(windows.get(), 100, 120, 300, 150);
    ASSERT_TRUE(room.m_Openable);
    CUIControlEditBox* box = room.GetInputEditBox();
    ASSERT_NE(box, nullptr);
    EditControlClass* input = room.GetInputControl();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetFontIndex(), 2) << "the room chats type in font 2, not the main chat's";
    EXPECT_EQ(box->m_Y, 120 + 150);
    const CUIControlListBox* list = room.GetChatList()->GetListBox();
    EXPECT_EQ(list->m_Y + list->m_Height, 120 + 150);
    EXPECT_EQ(CUIRoomChat::FindByInput(input), &room);

    // Kinds 23 and 5 are taken, and kind 19 is turned away, hence two lines after three calls.
    room.AddChatLine(23, "room", 1);
    room.AddChatLine(5, "whisper", 1);
    room.AddChatLine(19, "baccarat", 1);
    EXPECT_EQ(room.LineCount(), 2);

    // Taking the keyboard makes this input the pool's current chat input, empties the list and
    // puts the room's label in front of the line.
    room.TakeInput();
    EXPECT_EQ(EditTextInputPoolClass::GetInstance()->GetChatInput(), input);
    EXPECT_EQ(room.LineCount(), 0);
    EXPECT_EQ(input->GetLabel(), "[Card Game]");

    // A global flag switched on for typing and back off at the end of the test.
    g_InWorldFlag = true;
    // Sends a real Return key-down to the edit window (repeat count 1, scan code 0x1C) and then
    // runs an update, in which the typed line is taken up. Without the update nothing would be
    // sent.
    const auto enter = [&](const char* text) {
        input->SetText(text);
        input->SetFocus();
        win32::SendMessage(input->GetWindow(), WM_KEYDOWN, VK_RETURN, static_cast<LPARAM>(1 | (0x1C << 16)));
        room.Update(0.0f);
    };
    // Three lines are entered and one message is expected: an empty line and one starting with a
    // slash send nothing.
    const size_t from = server.Received().size();
    enter("hello");
    enter("");
    enter("/who");
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1F29);
    // Skips the first four bytes, then reads the two-byte length 5 and the five letters, seven
    // bytes together.
    EXPECT_EQ(sent[0].body.substr(4, 7), Le(5, 2) + "hello");
    EXPECT_FALSE(input->IsActive());

    CChatWindows* set = CChatWindows::GetInstance();
    ASSERT_NE(set, nullptr);
    // A mute of 210 seconds is told in whole minutes: 210 / 60 gives 3, followed by text 36. The
    // line is refused with a notice of the room kind, 23.
    set->m_MuteStart = 0.0;
    set->m_MuteSeconds = 210.0;
    {
        testsupport::RecordingChat lines;  // over the chat window set the window manager installed
        enter("muted");
        EXPECT_EQ(lines.lines, std::vector<std::string>{"3T36"});
        EXPECT_EQ(lines.kinds, std::vector<int>{23});
    }
    set->m_MuteSeconds = 0.0;

    // Backslash on an empty line whispers to the current whisper name; with text it is typed.
    set->m_WhisperName = "Ann";
    // With text in the line the key is not taken, so it can be typed. On an empty line it is
    // taken, and both the chat kind and the label change to the whisper.
    input->SetText("x");
    EXPECT_FALSE(room.OnBackslashKey());
    input->SetText("");
    EXPECT_TRUE(room.OnBackslashKey());
    EXPECT_EQ(room.GetChatKind(), 5);
    EXPECT_EQ(input->GetLabel(), "AnnT100066");

    room.ReleaseInput();
    if (CChatWindow* main = CChatWindow::Find()) {
        EXPECT_EQ(EditTextInputPoolClass::GetInstance()->GetChatInput(), main->GetInputControl());
    }
    // A room chat deleted while it holds the keyboard leaves no dangling chat input behind.
    const EditTextInputClass* gone = nullptr;
    {
        CUICardGameRoomChat other(windows.get(), 100, 120, 300, 150);
        other.TakeInput();
        gone = other.GetInputControl();
        ASSERT_EQ(EditTextInputPoolClass::GetInstance()->GetChatInput(), gone);
    }
    EXPECT_NE(EditTextInputPoolClass::GetInstance()->GetChatInput(), gone);
    g_InWorldFlag = false;
}

}  // namespace

TEST(CardAmountParse, OnlyWholeDigitTextsAreAmounts) {
    // A number too long for 64 bits is still an amount and is held at the largest value. A sign, a
    // blank in front or a letter at either end makes the text no amount, and empty text is
    // reported apart from that.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const struct {
        const char* text;
        CardAmountParse parse;
        int64_t amount;
    } cases[] = {
        {"", CardAmountParse::Empty, 0},
        {"0", CardAmountParse::Ok, 0},
        {"6000000000", CardAmountParse::Ok, 6000000000LL},
        {"12a", CardAmountParse::NotDigits, 0},
        {"a12", CardAmountParse::NotDigits, 0},
        {" 12", CardAmountParse::NotDigits, 0},
        {"-5", CardAmountParse::NotDigits, 0},
        {"99999999999999999999", CardAmountParse::Ok, kMax},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the rows expecting 0 prove the function writes the amount even when
        // it refuses the text.
        int64_t amount = -1;
        EXPECT_EQ(ParseCardAmount(c.text, amount), c.parse) << c.text;
        EXPECT_EQ(amount, c.amount) << c.text;
    }
}

// The confirmation and the send read the amount alike: every amount the dialog asks about is sent, every
// amount it refuses is not.
TEST_F(CardGameTest, ExchangeConfirmsAndSendsTheSameAmount) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameChannel* channel = root->GetChannel();
    testsupport::RecordingChat chat;
    // 6000000000 is the most that passes, and one more gives text 19087. \"0\" is refused like
    // letters are. 800 against a purse of 500 gets text 19031 and also a line in the chat. The
    // purse of 9000000000 makes sure the limit, not the balance, stops the third case.
    const struct {
        const char* text;
        uint64_t worldMoney;
        int32_t firstText;
        bool sent;
        size_t chatLines;
    } cases[] = {
        {"12a", 100, 19032, false, 0},
        {"0", 100, 19032, false, 0},
        {"6000000001", 9000000000ULL, 19087, false, 0},
        {"6000000000", 9000000000ULL, 19101, true, 0},
        {"800", 500, 19031, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        me.GetStats()->m_Money = c.worldMoney;
        chat.lines.clear();
        // Control 12 opens the exchange window. It is closed at the end of each case, so every
        // amount starts with a fresh window.
        ASSERT_TRUE(channel->Click(12));
        CUICardGameExchangeMoney* exchange = channel->GetExchange();
        ASSERT_EQ(channel->OpenMoneyWindow(), exchange);
        exchange->SetAmountText(c.text);
        exchange->ConfirmExchange();
        ASSERT_NE(exchange->GetDialog(), nullptr);
        EXPECT_EQ(exchange->GetDialog()->GetLines().at(0)->text, "T" + std::to_string(c.firstText));

        const size_t from = server.Received().size();
        // Stands for pressing OK. The result is acted on when the channel gets the button release,
        // which closes the dialog and, for a confirmed amount, sends the request.
        exchange->GetDialog()->SetResult(CUIChildDlg::kOk);
        EXPECT_TRUE(channel->OnLButtonUp());
        EXPECT_EQ(exchange->GetDialog(), nullptr);
        const auto sent = SentAfter(from, c.sent ? 1 : 0);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].id, 0x0304);
            EXPECT_EQ(sent[0].body, Le(6000000000LL, 8));
            // The reply carries the amount, the world money left and the new card money:
            // 9000000000 - 6000000000 = 3000000000 and 5000 + 6000000000 = 6000005000. Both
            // balances are taken from the reply.
            Deliver(0x0304, B(0) + Le(6000000000LL, 8) + Le(3000000000LL, 8) + Le(6000005000LL, 8));
            EXPECT_EQ(channel->GetCardMoney(), 6000005000LL);
            EXPECT_EQ(me.GetStats()->m_Money, 3000000000ULL);
            EXPECT_EQ(manager->m_RequestPending, 0);
        }
        EXPECT_EQ(chat.lines.size(), c.chatLines);
        if (c.chatLines && !chat.lines.empty()) {
            EXPECT_EQ(chat.lines[0], "T7619");
        }
        channel->CloseExchangeMoney();
        EXPECT_EQ(channel->OpenMoneyWindow(), nullptr);
    }
}

TEST_F(CardGameTest, WebMoneyTakesAtMostTheBalanceAndAsksForTheNewBalance) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameChannel* channel = root->GetChannel();
    // The balance reply itself opens the window, with 700 to take.
    Deliver(0x0351, B(0) + Le(700, 8));
    CUICardGameWebRechargeMoney* web = channel->GetWebRecharge();
    ASSERT_EQ(channel->OpenMoneyWindow(), web);
    EXPECT_EQ(web->m_WebMoney, 700);

    // One more than the balance leads to a notice (state 2). Its OK closes the notice and must not
    // send the request.
    web->SetAmountText("701");
    web->ConfirmTake();
    EXPECT_EQ(web->m_State, 2);
    EXPECT_EQ(web->GetDialog()->GetLines().at(0)->text, "T19052");
    web->GetDialog()->SetResult(CUIChildDlg::kOk);
    size_t from = server.Received().size();
    channel->OnLButtonUp();
    EXPECT_TRUE(SentAfter(from, 0).empty());

    web->SetAmountText("7a");
    web->ConfirmTake();
    EXPECT_EQ(web->GetDialog(), nullptr) << "a letter is refused without a word";

    // The full balance is allowed: state 1 asks for confirmation, and OK then sends the amount.
    web->SetAmountText("700");
    web->ConfirmTake();
    EXPECT_EQ(web->m_State, 1);
    web->GetDialog()->SetResult(CUIChildDlg::kOk);
    from = server.Received().size();
    channel->OnLButtonUp();
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x034A);
    EXPECT_EQ(sent[0].body, Le(700, 8));

    // Noted before the delivery, because the reply itself makes the client ask for the balance
    // again. The new card money is 5000 + 700 = 5700.
    from = server.Received().size();
    Deliver(0x034A, B(0) + Le(700, 8) + Le(5700, 8));
    EXPECT_EQ(channel->GetCardMoney(), 5700);
    EXPECT_EQ(web->m_State, 4);
    ASSERT_NE(web->GetDialog(), nullptr);
    sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0351);
}

TEST_F(CardGameTest, FreeRechargeOfferStatesAndResult) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameChannel* channel = root->GetChannel();
    CUICardGameFreeRechargeMoney* free = channel->GetFreeRecharge();
    ASSERT_TRUE(free->IsUsable());
    // An offer below the least amount keeps the state the window had.
    Deliver(0x0352, B(0) + Le(50000, 8) + B(2));
    EXPECT_EQ(free->m_State, 0);
    // The result byte picks the state: 0 with a large enough offer gives 1, 0x22 gives 2 and 0x23
    // gives 3. The four flags are the visibility of controls 2 to 5.
    const struct {
        std::string body;
        int32_t state;
        bool buttons[4];
    } cases[] = {
        {B(0) + Le(200000, 8) + B(2), 1, {false, true, true, false}},
        {B(0x22) + Le(0, 8) + B(0), 2, {true, false, false, false}},
        {B(0x23) + Le(0, 8) + B(0), 3, {true, false, false, true}},
    };
    for (const auto& c : cases) {
        Deliver(0x0352, c.body);
        EXPECT_EQ(free->m_State, c.state);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(free->GetControl(2 + i)->m_Visible != 0, c.buttons[i]) << c.state;
    }
    ASSERT_EQ(channel->OpenMoneyWindow(), free);
    // 5000 + 100000 = 105000. The amount in the dialog is grouped in thousands and followed by
    // text 19036.
    Deliver(0x034E, B(0) + Le(100000, 8) + Le(105000, 8));
    EXPECT_EQ(channel->GetCardMoney(), 105000);
    ASSERT_NE(free->GetDialog(), nullptr);
    EXPECT_EQ(free->GetDialog()->GetLines().at(0)->text, "100,000T19036");
    free->GetDialog()->SetResult(CUIChildDlg::kOk);
    // Accepting the result closes the money window as well as the dialog, which sets up the
    // late-result check that follows.
    channel->OnLButtonUp();
    EXPECT_EQ(channel->OpenMoneyWindow(), nullptr);
    // With the window closed a late result changes nothing.
    Deliver(0x034E, B(0) + Le(100000, 8) + Le(1, 8));
    EXPECT_EQ(channel->GetCardMoney(), 105000);
}

// ---- the mall, the high-stakes lobby and the one-to-one chat ----

namespace {

using testsupport::TableRecordBuilder;

constexpr uint32_t kCharm = 0x320010;
constexpr int32_t kCharmPrice = 1000;

// Mall shop 1 with one page: the charm (price 1000) in slot 0.
void WriteCardMallTables(const std::string& folder) {
    using testsupport::items::ItemRecord;
    // The chained calls put a value at a byte offset; the price goes to offset 120. The trade row
    // and the shop record below refer to the charm and to shop 1, so the three files must be
    // written as a set.
    TableRecordBuilder charm = ItemRecord(ItemFile::Etc, kCharm, "charm", "Charm");
    charm.I32(108, 32).I32(120, kCharmPrice).I32(128, 10);
    testsupport::items::WriteItemFile(folder, ItemFile::Etc, {charm});
    testsupport::items::WriteTradeTable(folder, "ItemTradeMall.bin", {{1, static_cast<int32_t>(kCharm), 1}});
    TableRecordBuilder shop(108);
    shop.I32(0, 1).I32(104, 1);
    testsupport::items::WriteRecords(folder, "ItemMall.bin", 108, {shop});
}

class CardMallTest : public CardGameTest {
protected:
    // Runs after the base members exist, so the folder is there, and before SetUp, so the mall
    // window finds its goods. The files must be written before the item manager is built on that
    // folder.
    CardMallTest() {
        WriteCardMallTables(env.dir.Path());
        catalogue = std::make_unique<HalixItemManager>(env.dir.Path());
        mallShops = std::make_unique<CMallTradeShopSlot>();
    }
    // Formats with the same function as the client's money texts, so the expectation does not
    // depend on the grouping style.
    std::string Money(int64_t v) {
        std::string text;
        FontClass::FormatMoney(text, v);
        return text;
    }
    // An empty string means that no dialog is open, which lets a test compare without checking for
    // null first.
    std::string DialogText(CUICardGameMall* mall) {
        return mall->GetDialog() ? mall->GetDialog()->GetLines().at(0)->text : "";
    }
    std::unique_ptr<HalixItemManager> catalogue;
    std::unique_ptr<CMallTradeShopSlot> mallShops;
};

}  // namespace

// The price shown is the unit price times the count; before sending, the money must cover one unit, and
// the server decides about the rest.
TEST_F(CardMallTest, BuyingChecksTheUnitPriceAndSendsTheSlot) {
    for (int32_t id : {4001, 19401, 19402, 19403, 19404, 19405, 19406, 1400039})
        testsupport::AddText(texts, id, "T" + std::to_string(id));
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameMall* mall = root->GetMall();
    ASSERT_TRUE(mall->IsUsable());
    // Opens on the first tab with the money the channel already knew; no new request is needed to
    // fill it in.
    manager->OpenMall();
    EXPECT_EQ(root->GetScreenState(), 11);
    EXPECT_EQ(root->GetCurrent(), mall);
    EXPECT_EQ(mall->GetTab(), 0);
    EXPECT_EQ(mall->GetCardMoney(), 5000);
    EXPECT_TRUE(mall->IsTabPressed(0));
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(mall->GetControl(32))->GetText(), "Charm");
    // One category: the other tabs lose their captions and clicking them changes nothing.
    auto* caption = dynamic_cast<CUIControlTextBox*>(mall->GetControl(8)->GetChild(3));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "");
    mall->SelectTab(3);
    EXPECT_EQ(mall->GetTab(), 0);

    // Nothing selected.
    mall->BuyGoods();
    EXPECT_EQ(DialogText(mall), "T19403");

    HalixItem* goods = mall->GoodsAt(0);
    ASSERT_NE(goods, nullptr);
    // Attribute 9 is the count shown for the goods, so ten pieces at 1000 must show as 10000.
    goods->SetAttribute(9, 10);
    mall->SelectGoods(0);
    EXPECT_EQ(mall->GetSelectedSlot(), 0);
    EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(mall->GetControl(5))->GetText(), Money(10 * kCharmPrice));
    // One below the unit price, 999: refused on the client's side with text 19402 and without a
    // message.
    mall->SetCardMoney(kCharmPrice - 1);
    size_t from = server.Received().size();
    mall->BuyGoods();
    EXPECT_EQ(DialogText(mall), "T19402") << "the money does not cover one unit";
    EXPECT_TRUE(SentAfter(from, 0).empty());

    // 5000 covers one unit though not the ten shown: the server judges the rest.
    mall->SetCardMoney(5000);
    from = server.Received().size();
    mall->BuyGoods();
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x0350);
    EXPECT_EQ(sent[0].body, testsupport::MallBuyRequest(kCharm, 0, 0, 0, 1));
    EXPECT_EQ(manager->m_RequestPending, 1);
    // The last field is the new card money, 4000, which is taken as it is. The reply also ends the
    // wait that the purchase began.
    Deliver(0x0350, testsupport::MallBuyReply(0, kCharm, 900, 0, 3, 1, 4000));
    EXPECT_EQ(manager->m_RequestPending, 0);
    EXPECT_EQ(mall->GetCardMoney(), 4000);
    EXPECT_EQ(DialogText(mall), "CharmT4001");

    // Codes 52 and 53 share a text. The refusals carry 0 as money, and the balance must stay at
    // 4000 all the same, so a refused reply's money is not used.
    const struct {
        uint8_t result;
        const char* text;
    } refusals[] = {{51, "T19406"}, {52, "T19404"}, {53, "T19404"}, {55, "T19405"}};
    for (const auto& r : refusals) {
        Deliver(0x0350, testsupport::MallBuyReply(r.result, 0, 0, 0, 0, 0, 0));
        EXPECT_EQ(DialogText(mall), r.text) << int(r.result);
        EXPECT_EQ(mall->GetCardMoney(), 4000) << int(r.result);
    }

    // Close: back to the channel, the goods dropped and the card money asked for.
    from = server.Received().size();
    // The dialog has to be answered first; after that, control 1 closes the mall. Leaving drops
    // the goods, so pointers from GoodsAt must not be kept across it.
    mall->GetDialog()->SetResult(CUIChildDlg::kOk);
    EXPECT_TRUE(mall->OnLButtonUp());
    EXPECT_EQ(mall->GetDialog(), nullptr);
    EXPECT_TRUE(mall->Click(1));
    EXPECT_EQ(root->GetScreenState(), 1);
    EXPECT_EQ(mall->GoodsAt(0), nullptr);
    sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x034B);
}

// Held down on either mall button, both look pressed until the mouse moves onto another control; the
// click opens the mall.
TEST_F(CardMallTest, MallButtonsLookPressedTogetherWhileHeld) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameChannel* channel = root->GetChannel();
    ASSERT_EQ(root->GetCurrent(), channel);
    // Moves the mouse to the centre of a control and runs one frame, since the shared pressed look
    // is brought up to date during the update.
    auto moveOnto = [&](int index) {
        const CUIControlBase* c = channel->GetControl(index);
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        root->OnMouseMove();
        root->Update(0.016f);
    };
    auto pressed = [&](int index) { return channel->GetControl(index)->m_Pressed != 0; };
    // Pressing on 18 and sliding to 19 keeps both pressed, while sliding on to control 3 releases
    // both. The second press and release then stay on one button, and that is what opens the mall.
    moveOnto(18);
    EXPECT_TRUE(root->OnLButtonDown());
    moveOnto(19);
    EXPECT_TRUE(pressed(18));
    EXPECT_TRUE(pressed(19));
    moveOnto(3);
    EXPECT_FALSE(pressed(18));
    EXPECT_FALSE(pressed(19));
    moveOnto(18);
    EXPECT_TRUE(root->OnLButtonDown());
    EXPECT_TRUE(root->OnLButtonUp());
    EXPECT_EQ(root->GetScreenState(), 11);
    EXPECT_FALSE(pressed(18));
    EXPECT_FALSE(pressed(19));
}

// The banish notice's button leaves the card game from any screen; in the mall the goods go first.
TEST_F(CardMallTest, BanishNoticeLeavesTheCardGameAndClosesTheMall) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameMall* mall = root->GetMall();
    manager->OpenMall();
    ASSERT_NE(mall->GoodsAt(0), nullptr);
    Deliver(0x034F, B(0));
    CUIChildDlg* popup = root->GetPopup();
    ASSERT_NE(popup, nullptr);
    // The notice takes every click while it stands.
    const CUIControlBase* ok = popup->GetControl(0);
    ASSERT_NE(ok, nullptr);
    // Two pixels inside the button's corner. The click goes in through the root window, because
    // the root has to hand it to the notice and not to the mall beneath.
    env.MoveMouse(ok->m_X + 2, ok->m_Y + 2);
    root->OnMouseMove();
    EXPECT_TRUE(root->OnLButtonDown());
    EXPECT_TRUE(root->OnLButtonUp());
    EXPECT_EQ(root->GetPopup(), nullptr);
    EXPECT_EQ(mall->GoodsAt(0), nullptr);
    EXPECT_FALSE(root->IsGameRunning());
    EXPECT_FALSE(root->IsVisible());
}

TEST_F(CardMallTest, ExchangeOpenedFromTheMallTakesTheInputUntilClosed) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameMall* mall = root->GetMall();
    manager->OpenMall();
    // The exchange window belongs to the channel even when the mall opens it, so it is looked up
    // there while the mall is the current screen.
    EXPECT_TRUE(mall->Click(2));
    CUICardGameChannel* channel = root->GetChannel();
    ASSERT_EQ(channel->OpenMoneyWindow(), channel->GetExchange());
    // An empty amount is a quick way to a dialog that needs an answer.
    channel->GetExchange()->SetAmountText("");
    channel->GetExchange()->ConfirmExchange();
    ASSERT_NE(channel->GetExchange()->GetDialog(), nullptr);
    // The mall hands the release to the exchange window's dialog.
    channel->GetExchange()->GetDialog()->SetResult(CUIChildDlg::kOk);
    EXPECT_TRUE(mall->OnLButtonUp());
    EXPECT_EQ(channel->GetExchange()->GetDialog(), nullptr);
    channel->CloseExchangeMoney();
    EXPECT_FALSE(mall->OnLButtonUp()) << "closed, the input is the mall's again";
    // Card money from the exchange reaches the mall too.
    Deliver(0x034B, B(0) + Le(7777, 8));
    EXPECT_EQ(mall->GetCardMoney(), 7777);
}

namespace {

// Window 42 and, with feature 44, the pet explain window 45 beside it.
class CardMallPetTest : public CardMallTest {
protected:
    // The two layouts are written before SetUp, and feature 44 is set by a member of this class,
    // so both are ready when the windows are created.
    CardMallPetTest() {
        const std::string ui = "bitmaps/interface4/UI/";
        env.dir.Write(ui + "Explain_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ExplainWindowLayout(101, 110)));
        env.dir.Write(ui + "Pet_Explain.ui", fixtures::WriteUiLayout(testsupport::PetExplainLayout(110)));
    }
    testsupport::ScopedFeatures petExplain{{44, 1}};
};

}  // namespace

TEST_F(CardMallPetTest, GoodsInfoOpensThePetExplainOnlyForAPet) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    CUICardGameMall* mall = root->GetMall();
    manager->OpenMall();
    HalixItem* goods = mall->GoodsAt(0);
    ASSERT_NE(goods, nullptr);
    mall->ShowGoodsInfo(0);
    EXPECT_TRUE(windows->IsWindowOpen(CItemExplain::kWindowId));
    EXPECT_FALSE(windows->IsWindowOpen(CPetExplain::kWindowId)) << "the charm holds no pet";
    // Closed so that the second call has to open it again; otherwise the later check would pass on
    // the window left from the first.
    windows->CloseWindowById(CItemExplain::kWindowId);

    // Kind 150 is what makes the mall treat the goods as a pet. The item stays the same object, so
    // the kind alone opens the second window.
    goods->SetAttribute(kItemAttrKind, 150);
    mall->ShowGoodsInfo(0);
    EXPECT_TRUE(windows->IsWindowOpen(CItemExplain::kWindowId));
    EXPECT_TRUE(windows->IsWindowOpen(CPetExplain::kWindowId));
    EXPECT_TRUE(CPetExplain::Find(windows.get())->HasPet());
}

namespace {

class CardHighLobbyTest : public CardGameTest {
protected:
    // Overrides the zeros of the base fixture before SetUp. The lobbies are then built as their
    // ranking versions, as the casts in the first test check.
    testsupport::ScopedFeatures high{{181, 1}, {173, 1}};
};

}  // namespace

TEST_F(CardHighLobbyTest, StakeFilterRequestsItsTierAndResetsOnEveryVisit) {
    auto* lobby = dynamic_cast<CUICardGameLobbyHighRanking*>(root->GetLobby(3));
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->GetControlCount(), 41);
    EXPECT_NE(dynamic_cast<CUICardGameLobbyLowerRanking*>(root->GetLobby(1)), nullptr);
    // Both lobbies page through the rooms: a header press does not sort and no scroll bar shows.
    for (CUICardGameLobby* each : {root->GetLobby(3), root->GetLobby(1)}) {
        ASSERT_NE(each->m_pRoomList, nullptr);
        EXPECT_EQ(each->m_pRoomList->m_Sortable, 0);
        ASSERT_NE(each->m_pRoomList->m_pScrollBar, nullptr);
        EXPECT_EQ(each->m_pRoomList->m_pScrollBar->m_Visible, 0);
    }
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    manager->RequestSelectRoomType(3);
    Deliver(0x0329, B(0));
    EXPECT_EQ(root->GetCurrent(), lobby);
    // An empty list: the count is 0, but the nine blank records are still part of the body.
    Deliver(0x032B, B(0) + B(1) + B(1) + B(0) + std::string(9 * 57, '\0'));
    size_t from = server.Received().size();
    lobby->Click(38);
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x032B);
    // Page 1 and filter 6. Button 38 stands for filter 6, while filter 0 belongs to button 40 and
    // filter 4 to 36, so the button cannot be had by one subtraction from the filter.
    EXPECT_EQ(sent[0].body, B(1) + B(6));
    lobby->Update(0.0f);
    EXPECT_EQ(lobby->GetControl(38)->m_Pressed, 1);
    EXPECT_EQ(lobby->m_StakeFilter, 6);
    // Hiding and showing stands for a new visit; the filter goes back to 0 so that an old choice
    // does not narrow the next list.
    lobby->Hide();
    lobby->Show();
    EXPECT_EQ(lobby->m_StakeFilter, 0);
    EXPECT_EQ(CUICardGameLobbyHighRanking::FilterButtonOf(0), 40);
    EXPECT_EQ(CUICardGameLobbyHighRanking::FilterButtonOf(4), 36);

    // The member buttons carry the present members, and only they get a chat button.
    Deliver(0x032B, B(0) + B(1) + B(1) + B(1) + RoomRecord(7, 0, 1, 5, "Hall") + std::string(8 * 57, '\0'));
    lobby->m_Selected = 0;
    const Seat ann{kAnn, kAnnNumber, 1, 1000, "Ann"};
    Deliver(0x032C, B(0) + RoomState(1, ann, 100, 0, {ann}));
    // Member buttons start at control 26 and their chat buttons at 31. With one member present, 31
    // is visible and 32 is not, and clicking 31 opens a conversation with that member.
    auto* caption = dynamic_cast<CUIControlTextBox*>(lobby->GetControl(26)->GetChild(3));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "[3]Ann");
    EXPECT_EQ(lobby->GetControl(31)->m_Visible, 1);
    EXPECT_EQ(lobby->GetControl(32)->m_Visible, 0);
    lobby->Click(31);
    ASSERT_NE(root->GetChatManager(), nullptr);
    EXPECT_NE(root->GetChatManager()->Find({kAnn, kAnnNumber}), nullptr);
}

// The high lobby keeps a room chat for the room lines, and its rows carry the stake tier of their room.
TEST_F(CardHighLobbyTest, RoomLinesReachTheLobbyChatAndRowsShowTheirStakeTier) {
    for (int32_t id = 19106; id <= 19113; ++id) testsupport::AddText(texts, id, "S" + std::to_string(id));
    auto* lobby = root->GetLobby(3);
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->GetRoomChat(), nullptr);
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    manager->RequestSelectRoomType(3);
    Deliver(0x0329, B(0));
    ASSERT_EQ(root->GetScreenState(), 3);
    // Built by hand because RoomRecord writes 0 as the last byte. Here that byte is the stake
    // kind: 5 names a tier, 2 does not. Two rooms and seven blanks again make nine records.
    const std::string tierRoom = Le(7, 2) + B(0) + B(1) + B(5) + Field("Hall", 51) + B(5);
    const std::string plainRoom = Le(8, 2) + B(0) + B(1) + B(5) + Field("Den", 51) + B(2);
    Deliver(0x032B, B(0) + B(1) + B(1) + B(2) + tierRoom + plainRoom + std::string(7 * 57, '\0'));
    CUIListBoxItem2* row = lobby->m_pRoomList->GetItem(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetCellCount(), 4);
    EXPECT_EQ(row->GetCell(0)->m_Text, "7");
    EXPECT_EQ(row->GetCell(1)->m_Text, "Hall");
    EXPECT_EQ(row->GetCell(3)->m_Text, "S19107 / S19111");
    EXPECT_EQ(row->GetCell(3)->m_Colour, 0xFFFFC0A4u);
    EXPECT_EQ(lobby->m_pRoomList->GetItem(1)->GetCellCount(), 3) << "kind 2 names no tier";

    // The room information redraws the seats and takes the tier from the exact stake.
    const Seat ann{kAnn, kAnnNumber, 1, 1000, "Ann"};
    // A stake of exactly 1000000 names a tier and gets a fourth cell, now in a different colour
    // from the one the list gave. 1500000 matches none, so the row loses that cell again.
    const struct {
        int64_t stake;
        int cells;
    } infos[] = {{1000000, 4}, {1500000, 3}};
    for (const auto& info : infos) {
        lobby->m_Selected = 0;
        Deliver(0x032C, B(0) + RoomState(1, ann, info.stake, 0, {ann}));
        row = lobby->m_pRoomList->GetItem(0);
        ASSERT_EQ(row->GetCellCount(), info.cells) << info.stake;
        EXPECT_EQ(row->GetCell(1)->m_Text, "Hall") << "the title stays";
        EXPECT_EQ(row->GetCell(2)->m_Text, "1/5 ");
        if (info.cells == 4) {
            EXPECT_EQ(row->GetCell(3)->m_Colour, 0xFFFF00FFu);
        }
    }

    // A room line of the card game goes to the lobby's chat; leaving the lobby empties it.
    EXPECT_TRUE(root->AddChatLine("[3]Ann : hi", 15));
    ASSERT_EQ(lobby->GetRoomChat()->LineCount(), 1);
    EXPECT_EQ(lobby->GetRoomChat()->LineText(0), "[3]Ann : hi");
    // Leaving the lobby empties its chat, so the next visit does not begin with lines from an
    // earlier one.
    lobby->Hide();
    EXPECT_EQ(lobby->GetRoomChat()->LineCount(), 0);
}

TEST(CardHighLobbyLayouts, WithoutTheHighFeatureTheUpperTypesHaveNoLayoutWhenTheNewLayoutsAreOff) {
    // Type 3 gets no layout name from the older set but does get one from the new set. The high
    // lobby knows type 9 and gives no name for type 1.
    EXPECT_STREQ(CUICardGameLobbyLowerRanking::LayoutFile(3, false), "");
    EXPECT_STREQ(CUICardGameLobbyLowerRanking::LayoutFile(3, true), "07_Card_Stand_1_New.ui");
    EXPECT_STREQ(CUICardGameLobbyHighRanking::LayoutFile(9), "07_Card_20Dog_1_New_h.ui");
    EXPECT_STREQ(CUICardGameLobbyHighRanking::LayoutFile(1), "");
}

namespace {

// The input line's text and Enter, as the player types them (control 6 is the input line).
void TypeLine(CUICardGameOneToOneChat* talk, const std::string& text) {
    // Does nothing when control 6 is no edit box or has no edit control. Key 13 is Enter; the
    // callers then run an update on the root window, after which the line has been sent.
    auto* box = dynamic_cast<CUIControlEditBox*>(talk->GetControl(6));
    if (EditControlClass* edit = box ? box->GetEditControl() : nullptr) {
        edit->SetText(text);
        edit->OnKey(13);
    }
}

class CardChatTest : public CardGameTest {
protected:
    CardChatTest() {
        testsupport::WriteSocialLayouts(env.dir.Path());
        for (int32_t id : {1903100, 61072, 19094, 19095, 19096, 19097, 19098})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        // 200 characters, longer than the 160 a notice may carry, so the closing test can see the
        // cut.
        testsupport::AddText(texts, 19090, std::string(200, 'c'));
    }
    // Delivers a line in which the sender is also the subject. With the defaults it is ordinary
    // chat; a code other than 0 turns it into a status notice.
    void Line(uint32_t id, uint32_t number, const std::string& name, const std::string& text, uint8_t gm = 0,
              uint8_t kind = 0, uint8_t code = 0) {
        testsupport::OneToOneIncomingFields f;
        f.code = code;
        f.senderId = id;
        f.senderNumber = number;
        f.name = name;
        f.subjectId = id;
        f.subjectNumber = number;
        f.gm = gm;
        f.kind = kind;
        f.text = text;
        Deliver(0x1F2A, testsupport::OneToOneIncoming(f));
    }
    CCardGameOneToOneChatMgr* chats() { return root->GetChatManager(); }
    // Switched on before SetUp, in place of the base fixture's 0. The name hides the base
    // fixture's chat recorder inside this class.
    testsupport::ScopedFeatures chat{{173, 1}};
};

}  // namespace

TEST_F(CardChatTest, IncomingLinesOpenMinimisedWindowsWithinTheLimits) {
    ASSERT_NE(chats(), nullptr);
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    // A line from someone without a window opens one, minimised and with one unread line, so it
    // does not cover the game.
    Line(kAnn, kAnnNumber, "Ann", "hello");
    CUICardGameOneToOneChat* w = chats()->Find({kAnn, kAnnNumber});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsUsable());
    EXPECT_EQ(w->m_Minimized, 1);
    EXPECT_EQ(w->m_Unread, 1);
    EXPECT_EQ(chats()->CountMinimized(), 1);
    // An open conversation is not opened twice, even minimised.
    chats()->OpenConversation(kAnn, kAnnNumber, "Ann");
    EXPECT_EQ(chats()->WindowCount(), 1u);

    // The GM flag adds the prefix and colour 29. Kind 2 shows its text bare, without the sender.
    // Codes 44 and 3 bring texts 19094 and 19097 in colour 14 in place of the empty message.
    const struct {
        uint8_t gm, kind, code;
        std::string text, line;
        int32_t colour;
    } lines[] = {
        {0, 0, 0, "again", "[3]Ann : again", 15},
        {1, 0, 0, "rules", "[GM][3]Ann : rules", 29},
        {1, 2, 0, "bye", "bye", 29},
        {0, 0, 44, "", "T19094", 14},
        {0, 0, 3, "", "T19097", 14},
    };
    for (const auto& l : lines) {
        Line(kAnn, kAnnNumber, "Ann", l.text, l.gm, l.kind, l.code);
        ASSERT_GT(w->LineCount(), 0);
        EXPECT_EQ(w->LineText(w->LineCount() - 1), l.line);
        EXPECT_EQ(w->LineColour(w->LineCount() - 1), l.colour) << l.line;
    }
    EXPECT_EQ(w->LineText(0), "[3]Ann : hello");

    // A closing notice (kind 2) or a sender without an id opens nothing.
    Line(40, 4, "Bo", "gone", 0, 2);
    Line(0, 4, "Bo", "who");
    EXPECT_EQ(chats()->WindowCount(), 1u);
    // At most ten windows: the eleventh sender's line is lost.
    for (uint32_t id = 100; id < 110; ++id) Line(id, 1, "P", "hi");
    EXPECT_EQ(chats()->WindowCount(), 10u);
    EXPECT_EQ(chats()->Find({109, 1}), nullptr);

    // The body lands in a zeroed 1024-byte record: 981 text bytes fit, more are cut there; a length past
    // the body reads what came; a body cut short reads its missing fields as 0.
    chats()->DropAll();
    const std::string prefix = "[1]Long : ";
    Line(200, 1, "Long", std::string(981, 'x'));
    ASSERT_NE(chats()->Find({200, 1}), nullptr);
    // rfind with position 0 asks whether the line starts with this text. Just the start is
    // compared, because a text this long need not stand in one line.
    EXPECT_EQ(chats()->Find({200, 1})->LineText(0).rfind(prefix + "xx", 0), 0u);
    Line(201, 1, "Long", std::string(990, 'y'));
    ASSERT_NE(chats()->Find({201, 1}), nullptr);
    EXPECT_EQ(chats()->Find({201, 1})->LineText(0).rfind(prefix + "yy", 0), 0u);
    {
        // Reads the same kind of body directly, without a window, where the exact cut from 990 to
        // 981 bytes can be seen.
        testsupport::OneToOneIncomingFields big;
        big.text = std::string(990, 'y');
        const std::string body = testsupport::OneToOneIncoming(big);
        ByteReader r(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        OneToOneChatReceived read;
        ASSERT_TRUE(ReadOneToOneChatReceived(r, read));
        EXPECT_EQ(read.text, std::string(981, 'y'));
    }
    testsupport::OneToOneIncomingFields f;
    f.senderId = 202;
    f.senderNumber = 1;
    f.name = "Cut";
    f.text = "short";
    // The length claims 40 bytes although five follow, and the line must still read \"short\" with
    // nothing added.
    f.length = 40;
    Deliver(0x1F2A, testsupport::OneToOneIncoming(f));
    CUICardGameOneToOneChat* cut = chats()->Find({202, 1});
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->LineText(0), "[1]Cut : short");
    testsupport::OneToOneIncomingFields notice;
    notice.code = 44;
    notice.senderId = 7;
    notice.subjectId = 202;
    notice.subjectNumber = 1;
    const std::string body = testsupport::OneToOneIncoming(notice);
    ASSERT_GE(body.size(), 42u);
    // The cut takes the fields at the end, which then count as 0. The notice still finds its
    // window, through the subject 202 and not through the sender 7.
    Deliver(0x1F2A, body.substr(0, 38));  // no GM flag, kind flag or length
    ASSERT_EQ(cut->LineCount(), 2);
    EXPECT_EQ(cut->LineText(1), "T19094");
}

// Typed lines go out with the length of what is sent; the closing notice carries at most 160 bytes and
// says so in its length field.
TEST_F(CardChatTest, TypedLinesAndTheClosingNoticeCarryTheLengthTheySend) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    chats()->OpenConversation(kAnn, kAnnNumber, "Ann");
    CUICardGameOneToOneChat* w = chats()->Find({kAnn, kAnnNumber});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetTitle(), "[3]Ann");
    EXPECT_EQ(w->GetControl(1)->m_Visible, 0) << "opened by the player: no minimise button";

    size_t from = server.Received().size();
    // The line leaves during the update that follows, so both steps are needed before looking at
    // the server.
    TypeLine(w, "hello");
    root->Update(0.0f);
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1F2A);
    EXPECT_EQ(sent[0].body, testsupport::OneToOneOutgoing(kMe, kAnn, kAnnNumber, 0, "hello"));

    // An empty line is answered with a notice in the window. 161 characters are one past the
    // limit, and the line is dropped without a message or a notice.
    const struct {
        std::string typed, line;
    } unsent[] = {{"", "**** T1903100 ****"}, {std::string(161, 'y'), ""}};
    for (const auto& u : unsent) {
        const int before = w->LineCount();
        from = server.Received().size();
        TypeLine(w, u.typed);
        root->Update(0.0f);
        EXPECT_TRUE(SentAfter(from, 0).empty()) << u.typed.size();
        if (!u.line.empty()) {
            ASSERT_EQ(w->LineCount(), before + 1);
            EXPECT_EQ(w->LineText(before), u.line);
            EXPECT_EQ(w->LineColour(before), 14);
        } else {
            EXPECT_EQ(w->LineCount(), before);
        }
    }

    // Close by the mouse: the window leaves the list and the notice goes out cut to 160 bytes.
    from = server.Received().size();
    CUIControlBase* close = w->GetControl(2);
    env.MoveMouse(close->m_X + 2, close->m_Y + 2);
    EXPECT_TRUE(chats()->OnLButtonDown());
    EXPECT_TRUE(chats()->OnLButtonUp());
    EXPECT_EQ(chats()->WindowCount(), 0u);
    sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The closing notice has kind 2, and its 200 characters go out as 160 with a matching length.
    // The window has left the list by then, and the update after it must cope with that.
    EXPECT_EQ(sent[0].body, testsupport::OneToOneOutgoing(kMe, kAnn, kAnnNumber, 2, std::string(160, 'c')));
    root->Update(0.0f);
}

TEST_F(CardChatTest, MinimisedWindowsTakeNoClicksAndTheFrontWindowIsAskedFirst) {
    Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
    chats()->OpenConversation(kAnn, kAnnNumber, "Ann");
    chats()->OpenConversation(40, 4, "Bo");
    CUICardGameOneToOneChat* ann = chats()->Find({kAnn, kAnnNumber});
    CUICardGameOneToOneChat* bo = chats()->Find({40, 4});
    // Both sit in the screen centre; Bo is on top.
    env.MoveMouse(ann->m_X + 10, ann->m_Y + 10);
    EXPECT_TRUE(chats()->OnLButtonDown());
    EXPECT_EQ(chats()->Windows().back().get(), bo);
    chats()->OnLButtonUp();
    // Set directly in place of the minimise button, which windows opened by the player do not
    // show.
    bo->m_Minimized = 1;
    ann->m_Minimized = 1;
    EXPECT_FALSE(chats()->OnLButtonDown());
    EXPECT_FALSE(chats()->IsMouseOver());
    EXPECT_EQ(chats()->CountMinimized(), 2);
    chats()->RestoreMinimized();
    EXPECT_EQ(bo->m_Minimized, 0) << "the last minimised window comes back";
    EXPECT_EQ(ann->m_Minimized, 1);
    // A line to the window behind brings it to the front.
    Line(kAnn, kAnnNumber, "Ann", "here");
    EXPECT_EQ(chats()->Windows().back().get(), ann);
    EXPECT_EQ(ann->m_Unread, 1);
}

// A minimised conversation with unread lines makes the table's chat button pulse in place of its own
// drawing, 20 alpha steps a frame; the button's tooltip says when more than nine chats are unread.
TEST_F(CardChatTest, UnreadMinimisedChatsPulseTheTableChatButtonAndFillItsTooltip) {
    testsupport::AddText(texts, 19099, "T19099");
    const ResHandle handle{0x320032, static_cast<uint32_t>(testsupport::CardGameTextureIds::kButton)};
    (*env.textures)[testsupport::CardGameTextureIds::kButton] = handle;
    // The batcher is given this object's address, and the sprites are recognised by it, so it has
    // to live as long as the test draws.
    HalixTexture picture;
    env.batcher.AddTexture(handle, &picture);
    EnterTable();
    ASSERT_EQ(manager->m_GameKind, 1);
    auto* button = dynamic_cast<CUIControlButton*>(sutda()->GetControl(157));
    ASSERT_NE(button, nullptr);
    // Draws one frame and collects the alpha of the sprites lying exactly on the button. Since the
    // pulse moves on with each drawing, calling it twice gives two neighbouring steps.
    auto alphasAtButton = [&] {
        env.batcher.Clear();
        sutda()->Draw();
        std::vector<int> alphas;
        for (const auto& s : env.batcher.sprites)
            if (s.texture == &picture && s.x == button->m_X && s.y == button->m_Y) alphas.push_back(s.alpha);
        return alphas;
    };
    EXPECT_EQ(alphasAtButton(), std::vector<int>{255}) << "no unread line: the button draws itself";

    Line(kAnn, kAnnNumber, "Ann", "hello");
    // The chat manager's update passes the unread state on to the table; drawing alone would not
    // start the pulse.
    chats()->Update(0.0f);
    ASSERT_EQ(sutda()->m_ChatHighlight, 1);
    const std::vector<int> first = alphasAtButton(), second = alphasAtButton();
    ASSERT_EQ(first.size(), 1u) << "only the pulse, not the button as well";
    ASSERT_EQ(second.size(), 1u);
    // The pulse may be rising or falling, so both neighbours are accepted, held within 0 to 255.
    // From 200 the next value is 220 or 180.
    EXPECT_TRUE(second[0] == std::clamp(first[0] + 20, 0, 255) ||
                second[0] == std::clamp(first[0] - 20, 0, 255))
        << first[0] << " then " << second[0];
    // Thirty steps of 20 cover 600, more than once up and down the range of 255, so the turning
    // points at both ends are passed.
    for (int frame = 0; frame < 30; ++frame)
        for (int alpha : alphasAtButton()) EXPECT_TRUE(alpha >= 0 && alpha <= 255) << alpha;

    // The tooltip: ten unread conversations add the notice.
    std::unique_ptr<CUIToolTipBox> ownTip;
    if (!CUIToolTipBox::GetInstance()) ownTip = std::make_unique<CUIToolTipBox>();
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    button->SetToolTip("Chat", 0);
    env.MoveMouse(button->m_X + 2, button->m_Y + 2);
    auto tooltip = [&] {
        sutda()->Draw();
        return tip->GetEntries().empty() ? std::string() : tip->GetEntries().front()->text;
    };
    EXPECT_EQ(tooltip(), "Chat");
    // Nine more senders and Ann make ten unread conversations, the first count above nine. With
    // Ann alone the tooltip was still the plain \"Chat\".
    for (uint32_t id = 100; id < 109; ++id) Line(id, 1, "P", "hi");
    ASSERT_EQ(chats()->CountUnread(), 10);
    EXPECT_EQ(tooltip(), "ChatT19099");
}

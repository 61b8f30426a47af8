// The badugi tables, the make-room, password and help windows of the card games, set up through the
// client's own window wiring and driven by the card-game messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "shell/CompositionRoot.h"
#include "support/CardGameLayouts.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/KeyBindingClass.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/minigames/CBadugiPokerRule.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CCardGameOneToOneChatMgr.h"
#include "windows/minigames/CUIBadugiPokerPlay.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameHelp.h"
#include "windows/minigames/CUICardGameLobby.h"
#include "windows/minigames/CUICardGameMakeRoom.h"

namespace badugitest {

// The numbers pair with the ids in Key(); the same player has to be named by the same pair in the
// room, turn-order, exchange and result messages, or the lookup by key finds no seat.
constexpr uint32_t kBadugiPlayerType = 0x30100;
constexpr uint32_t kMe = 77, kAnn = 5;
constexpr uint32_t kMyNumber = 12, kAnnNumber = 3;

// Writes the low bytes of v, least significant first, so Le(500, 8) is F4 01 followed by six zero
// bytes. The shift takes a 64-bit value, so bytes must not exceed 8.
std::string Le(int64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}
std::string B(int v) {
    return Le(v, 1);
}
std::string Key(uint32_t id, uint32_t number) {
    return Le(id, 4) + Le(number, 4);
}
// Fixed-width text as the messages carry it: shorter text is padded with zeros, longer text is
// cut. Field("secret", 7) is six letters and one zero; a text that fills the whole size ends
// without a terminator.
std::string Field(const std::string& text, size_t size) {
    std::string field = text;
    field.resize(size, '\0');
    return field;
}
// A room state with Ann alone at seat 0: count, owner, first player, stake, dealt count, five seats.
std::string AnnAloneRoom() {
    // The header takes 1 + 8 + 8 + 8 + 1 = 26 bytes. A seat record takes 8 + 1 + 8 + 21 = 38, so
    // the four empty seats below are 4 * 38 zeros and the state is 216 bytes long. A change to one
    // seat field has to be matched in that padding.
    std::string out = B(1) + Key(kAnn, kAnnNumber) + Key(kAnn, kAnnNumber) + Le(100, 8) + B(0);
    out += Key(kAnn, kAnnNumber) + B(1) + Le(1000, 8) + Field("Ann", 21);
    out += std::string(4 * 38, '\0');
    return out;
}
std::string RoomRecord(int16_t number, uint8_t locked, const std::string& title) {
    // 2 + 1 + 1 + 1 + 51 + 1 = 57 bytes, the record size that the padding in EnterLobby counts
    // with.
    return Le(number, 2) + B(locked) + B(1) + B(5) + Field(title, 51) + B(0);
}

// Owns the main window that g_hWnd points to, together with the key bindings and the edit input
// pool. The fixture declares it ahead of its window manager, so it is constructed earlier and
// destroyed later.
struct BadugiMainWindow {
    static LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return win32::DefWindowProc(window, message, wParam, lParam);
    }
    BadugiMainWindow() {
        win32::ResetMessageQueue();
        win32::WNDCLASS cls;
        cls.lpfnWndProc = &Proc;
        cls.lpszClassName = "BadugiTestMain";
        win32::RegisterClass(cls);
        main = win32::CreateWindowEx(0, "BadugiTestMain", "main", 0, 0, 0, 1024, 768, nullptr, nullptr);
        // The global is set before the two helpers are built, so they are constructed with a main
        // window in place.
        g_hWnd = main;
        keys = std::make_unique<KeyBindingClass>();
        pool = std::make_unique<EditTextInputPoolClass>();
    }
    ~BadugiMainWindow() {
        // Taken down in the reverse of the construction order: the helpers go while the window
        // still exists, and the global is cleared so that it does not keep a destroyed handle.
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

// Holds a whole client around the card games: layouts, texts, a local player, the window manager
// and a scripted server. A test normally goes through EnterLobby or StartRound, acts on a window,
// then compares its state, the recorded sounds and the bytes that reached the server.
class BadugiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layouts and texts must be there before the window manager and the wiring build the
        // windows further down.
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        testsupport::WriteCardGameLayouts(env.dir.Path());
        testsupport::WriteCardMoneyLayouts(env.dir.Path());
        for (int32_t id = 19201; id <= 19215; ++id)
            testsupport::AddText(texts, id, "Room" + std::to_string(id));
        for (int32_t id : {19361, 19362, 19363}) testsupport::AddText(texts, id, "L" + std::to_string(id));
        for (int32_t id = 13200; id <= 13401; ++id) testsupport::AddText(texts, id, "H" + std::to_string(id));
        // The table is a member of the fixture, so the previous pointer is kept and put back in
        // TearDown; otherwise the global would outlive the table it points to.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        const HalixID2 key(kBadugiPlayerType, kMe);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        // The same key as the entity added above, which is how the world knows the player with id
        // kMe as the local one.
        world.graph.SetLocalPlayerKey(key);

        // Starts from an empty list of window classes, so that what earlier tests registered does
        // not mix with the wiring installed next.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // A message box manager is created and owned only when none exists yet; otherwise boxes
        // stays null and the reset in TearDown does nothing.
        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
        // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
        // runs, so TearDown has to cope with root and manager being null.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        root = CUICardGame::Find();
        ASSERT_NE(root, nullptr);
        manager = root->GetManager();
    }
    void TearDown() override {
        // The windows are destroyed while the wiring, the text table and the local player are
        // still in place; those are undone afterwards.
        boxes.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        // me is declared after world and is therefore destroyed first, so the graph has to let go
        // of its pointer here.
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }
    void Deliver(uint16_t id, const std::string& body) {
        // The assertion ends only this helper. After a failed delivery the calling test carries
        // on, and its later expectations may fail as a consequence.
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    std::vector<testsupport::FakeMessage> SentAfter(size_t from, size_t wait) {
        // from is the number of messages received before the action under test, so take it right
        // before the click. wait is how many messages are expected; tests that expect silence pass
        // 0 and check for an empty result.
        return testsupport::SentSinceSync(server, from, wait);
    }
    // The lobby of a room type with one page of rooms.
    CUICardGameLobby* EnterLobby(int32_t roomType, const std::string& rooms) {
        // Supplies the local player's number, which together with kMe forms the key the later
        // messages use.
        Deliver(0x0328, B(0) + Le(5000, 8) + Le(kMyNumber, 4));
        manager->RequestSelectRoomType(roomType);
        Deliver(0x0329, B(0));
        // One room record and eight zeroed ones of 57 bytes make up the nine places of a page.
        Deliver(0x032B, B(0) + B(1) + B(1) + B(1) + rooms + std::string(8 * 57, '\0'));
        return root->GetLobby(roomType);
    }
    // At the table of a badugi kind with Ann; the round started and the four cards dealt.
    CUIBadugiPokerPlay* StartRound(int32_t kind) {
        // Kind 3, the three-card table, is reached through room type 7; the other kind used here,
        // 2, through room type 4.
        EnterLobby(kind == 3 ? 7 : 4, RoomRecord(7, 0, "Draw"));
        Deliver(0x032E, B(0) + Field("Draw", 51) + AnnAloneRoom());
        // Puts the local player at seat 2, while Ann holds seat 0. Server seats differ from table
        // positions: on the table the local player is at position 0, so tests read m_Seats[2] but
        // GetTurnCard(0, k).
        Deliver(0x0330, Key(kMe, kMyNumber) + Le(900, 8) + Field("Me", 21) + B(2));
        // The turn order holds five ids first and then the five numbers, not five keys in a row.
        // Twelve zero bytes fill the three unused places in both halves.
        Deliver(0x0334, Le(kAnn, 4) + Le(kMe, 4) + std::string(12, '\0') + Le(kAnnNumber, 4) +
                            Le(kMyNumber, 4) + std::string(12, '\0'));
        Deliver(0x0335, B(0));
        // Four pairs of suit and rank, kept as suit * 100 + rank: the hand is 101, 202, 303 and
        // 405. Later checks for a kept card rely on these values.
        Deliver(0x0348, B(1) + B(1) + B(2) + B(2) + B(3) + B(3) + B(4) + B(5));
        // The cast gives null when the window of this kind is of another class or does not exist,
        // so callers assert the result first.
        return dynamic_cast<CUIBadugiPokerPlay*>(root->GetPlayWindow(kind));
    }
    bool Played(const std::string& file) const {
        // Looks through everything recorded since the list was last cleared. A test that must
        // prove a new sound clears the list beforehand.
        return std::find(sound.sounds.begin(), sound.sounds.end(), file) != sound.sounds.end();
    }
    bool BannerShown(CUIBadugiPokerPlay* play, int i) const {
        // A banner that was not created counts as not shown. i has to be a valid index of the
        // banner array.
        return play->m_pBanners[i] && play->m_pBanners[i]->m_Visible;
    }

    // Feature 173 is off here and switched on by BadugiChatTest; the members are constructed
    // before SetUp runs, so the wiring already sees these settings.
    testsupport::ScopedFeatures features{{149, 1}, {160, 1}, {173, 0}, {181, 0}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    BadugiMainWindow mainWindow;
    testsupport::RecordingSound sound;
    testsupport::RecordingChat chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer me;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    CUICardGame* root = nullptr;
    CCardGameManager* manager = nullptr;
};

TEST_F(BadugiTest, AnExchangeStepChoosesCardsConfirmsAndFliesTheNewOnesIn) {
    CUIBadugiPokerPlay* play = StartRound(2);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->m_Openable != 0);
    EXPECT_EQ(root->GetScreenState(), 9);
    auto* rule = dynamic_cast<CBadugiPokerRule*>(manager->GetCurrentRule());
    ASSERT_EQ(play->GetRule(), rule);
    EXPECT_EQ(play->ExchangeLabel(0, 0), "L19361") << "the game start resets the labels";
    // The first deal starts every slide at the deck, to be drawn one by one.
    EXPECT_EQ(play->m_Slides[3][0].done, 0);
    EXPECT_EQ(play->m_AnimateAll, 0);
    // The slide begins at the deck but already aims at its card box, so only its progress is still
    // open.
    EXPECT_EQ(play->m_Slides[3][0].targetX, play->m_pCardBoxes[3][0]->m_X);

    Deliver(0x0349, B(1));
    EXPECT_EQ(play->m_ExchangePhase, 1);
    EXPECT_EQ(play->m_ExchangeMode, 1);
    EXPECT_TRUE(BannerShown(play, 0));
    EXPECT_FALSE(BannerShown(play, 1));
    EXPECT_TRUE(Played("MiniCardGame\\card_b\\card_b_mc_2.wav")) << "the first of three steps";

    // No card is chosen before betting has started; then any number of them.
    play->Click(95);
    // The exchange phase is already open at this point, so the refused click shows that betting is
    // a condition of its own.
    EXPECT_EQ(play->m_ExchangeMask, 0);
    Deliver(0x033B, Key(kMe, kMyNumber) + B(0x25) + Le(100, 8));
    // Buttons 95 to 98 toggle bits 0 to 3, giving 1 + 2 + 4 + 8 = 15. The second click on 96 takes
    // bit 1 out again, 15 - 2 = 13, and a third one restores it for the confirmation.
    for (int button : {95, 96, 97, 98}) play->Click(button);
    EXPECT_EQ(play->m_ExchangeMask, 15);
    EXPECT_EQ(rule->m_PendingExchangeMask, 15);
    EXPECT_EQ(play->m_Slides[2][0].targetY, play->m_pSelectButtons[2]->m_Y) << "a chosen card is lifted";
    play->Click(96);
    EXPECT_EQ(play->m_ExchangeMask, 13);
    EXPECT_EQ(play->m_Slides[1][0].targetY, play->m_pCardBoxes[1][0]->m_Y);
    play->Click(96);

    const size_t from = server.Received().size();
    play->Click(92);
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x033A);
    // The request is the mask alone, one byte. The label then shows the number of set bits, so
    // mask 15 reads "4".
    EXPECT_EQ(sent[0].body, B(15));
    EXPECT_TRUE(Played("MiniCardGame\\card_all\\card_all_box.wav"));
    EXPECT_EQ(play->ExchangeLabel(0, 0), "4");
    EXPECT_EQ(play->m_ExchangeCount[0], 4);
    EXPECT_EQ(play->m_ExchangeMask, 0);
    EXPECT_EQ(play->m_CardToggles[0], 0);
    EXPECT_EQ(play->m_ExchangePhase, 0);
    EXPECT_FALSE(BannerShown(play, 0));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(play->m_Slides[k][0].done, 0) << "card " << k << " flies in";

    // The reply's new cards replace the hand; a pair of another suit keeps the old card.
    Deliver(0x033A, B(0) + B(1) + B(4) + B(1) + B(9) + B(9) + B(2) + B(7) + B(1) + B(13));
    EXPECT_EQ(rule->GetTurnCard(0, 0), 401);
    EXPECT_EQ(rule->GetTurnCard(0, 1), 202);
    EXPECT_EQ(rule->GetTurnCard(0, 3), 113);

    // Ann exchanges in four announcements: her three labels fill, the fourth changes only her count.
    const int32_t ann = rule->FindTurnPosition({kAnn, kAnnNumber});
    // The masks have one, two, no and three bits set. The labels become "1", "2" and "0"; the
    // fourth has no label left, yet the count ends at 3 and the label counter at 4.
    for (int mask : {1, 3, 0, 7}) Deliver(0x0339, Key(kAnn, kAnnNumber) + B(mask));
    EXPECT_EQ(play->ExchangeLabel(ann, 0), "1");
    EXPECT_EQ(play->ExchangeLabel(ann, 1), "2");
    EXPECT_EQ(play->ExchangeLabel(ann, 2), "0");
    EXPECT_EQ(play->m_ExchangeCount[ann], 3);
    EXPECT_TRUE(Played("MiniCardGame\\card_all\\card_all_pass.wav"));
    // A seat nobody holds: no slide, no label.
    Deliver(0x0339, Key(99, 1) + B(1));
    EXPECT_EQ(play->m_LabelCounters[ann], 4);
}

// The first frame after the deal measures from no time at all and lands the first card at once; the
// others follow one at a time, each after 200 ms of frames.
// Every exchange step reaches the table: it is announced with the steps left (steps other than 1 to 3 keep
// the count), shows the banner of its number (none past the fifth), opens the exchange and gives the local
// player the turn.
TEST_F(BadugiTest, EveryExchangeStepIsAnnouncedWithItsBannerAndGivesTheLocalPlayerTheTurn) {
    CUIBadugiPokerPlay* play = StartRound(2);
    ASSERT_NE(play, nullptr);
    auto* rule = dynamic_cast<CBadugiPokerRule*>(manager->GetCurrentRule());
    ASSERT_NE(rule, nullptr);
    struct Case {
        uint8_t step;
        uint8_t left;
        int banner;  // -1: none
        const char* sound;
    };
    // The order of the rows matters, because a step outside 1 to 3 inherits the count of the row
    // before. Step 0 keeps the initial 3, step 2 sets 2, which 4 and 5 keep, and step 3 sets 1,
    // which 200 keeps. The banner index is step - 1, and the sound follows the steps left, not the
    // step number.
    const Case cases[] = {{0, 3, -1, "MiniCardGame\\card_b\\card_b_mc_2.wav"},
                          {2, 2, 1, "MiniCardGame\\card_b\\card_b_ac_2.wav"},
                          {4, 2, 3, "MiniCardGame\\card_b\\card_b_ac_2.wav"},
                          {5, 2, 4, "MiniCardGame\\card_b\\card_b_ac_2.wav"},
                          {3, 1, 2, "MiniCardGame\\card_b\\card_b_nc_2.wav"},
                          {200, 1, -1, "MiniCardGame\\card_b\\card_b_nc_2.wav"}};
    // Counted from whatever the deal left; the loop then expects exactly one more per message,
    // including steps 0 and 200.
    int count = rule->m_ExchangeCount;
    for (const Case& c : cases) {
        // Puts back what the message is expected to set, so that a value left over from the
        // previous row cannot satisfy the checks. The sounds are cleared too, since three rows
        // share one file.
        play->SetExchangeMode(false);
        play->m_ExchangePhase = 0;
        rule->m_CountdownOn = 0;
        play->SetCurrentTurn(-1);
        sound.sounds.clear();
        Deliver(0x0349, B(c.step));
        EXPECT_EQ(rule->m_ExchangesLeft, c.left) << int(c.step);
        EXPECT_EQ(rule->m_ExchangeCount, ++count) << int(c.step);
        EXPECT_EQ(play->m_ExchangePhase, 1) << int(c.step);
        EXPECT_EQ(play->m_ExchangeMode, 1) << int(c.step);
        // Checks all five banners, so the one of the previous step must have been hidden as well.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(BannerShown(play, i), i == c.banner) << int(c.step) << " " << i;
        EXPECT_TRUE(Played(c.sound)) << int(c.step);
        EXPECT_EQ(rule->m_CountdownOn, 1) << int(c.step);
        EXPECT_EQ(play->m_CurrentTurn, 0) << int(c.step) << ": the local player's turn";
    }
}

// The result's cards are taken as the server sends them, without the suit test of the other messages: a
// pair {10, 0} is the face-down card, and only a pair {0, 0} leaves the local winner's own card there.
TEST_F(BadugiTest, ResultCardsAreTakenWholeSoAFaceDownPairStaysFaceDown) {
    CUIBadugiPokerPlay* play = StartRound(2);
    ASSERT_NE(play, nullptr);
    CCardGameRule* rule = manager->GetCurrentRule();
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(rule->m_Seats[2].cards[2], 303) << "the local player's dealt cards";
    const std::string cards = B(1) + B(5) + B(10) + B(0) + B(0) + B(0) + B(7) + B(3);
    // A result record is 8 + 8 + 8 + 4 + 4 = 32 bytes, and the message carries five, 160 in all.
    // The local player's record is the third because the records follow the seats, hence
    // m_Results[2].
    const std::string me = Key(kMe, kMyNumber) + cards + Le(1500, 8) + Le(1, 4) + Le(0, 4);
    const std::string ann = Key(kAnn, kAnnNumber) + std::string(8, '\0') + Le(500, 8) + Le(0, 4) + Le(0, 4);
    Deliver(0x0341, ann + std::string(32, '\0') + me + std::string(64, '\0'));
    // {1, 5} gives 105, {10, 0} gives 1000, {0, 0} leaves the dealt 303, and {7, 3} gives 703
    // although 7 is no suit.
    const int32_t expected[4] = {105, 1000, 303, 703};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(rule->m_Results[2].cards[c], expected[c]) << c;
}

TEST_F(BadugiTest, TheFirstDealLandsOneCardAtATime) {
    testsupport::ManualClock clock;
    CUIBadugiPokerPlay* play = StartRound(2);
    ASSERT_NE(play, nullptr);
    CCardGameRule* rule = play->GetRule();
    ASSERT_NE(rule, nullptr);
    // Counts the finished slides of cards that were really dealt. Empty positions are left out,
    // since the done mark of their slides says nothing about this deal; the check for 8 keeps the
    // filter from hiding a missing hand.
    auto landed = [&] {
        int n = 0, dealt = 0;
        for (int s = 0; s < CUICardGamePlay::kPositions; ++s)
            for (int k = 0; k < 4; ++k)
                if (rule->GetTurnCard(s, k) > 0) {
                    ++dealt;
                    n += play->m_Slides[k][s].done;
                }
        EXPECT_EQ(dealt, 8) << "two seats of four cards";
        return n;
    };
    EXPECT_EQ(landed(), 0);
    const struct {
        double seconds;
        int landed;
    } frames[] = {{3600.0, 1}, {0.1, 1}, {0.1, 2}, {0.2, 3}, {0.05, 3}, {0.15, 4}};
    // The hour of the first frame lands one card and is not carried over. After that the time adds
    // up: 0.1 is too short, 0.1 + 0.1 lands the second, 0.2 the third, and 0.05 + 0.15 the fourth.
    for (const auto& f : frames) {
        clock.Advance(f.seconds);
        play->AdvanceCardAnimation();
        EXPECT_EQ(landed(), f.landed) << f.seconds;
    }
    EXPECT_TRUE(Played("MiniCardGame\\b_card_dill.wav"));
}

TEST_F(BadugiTest, PassingKeepsTheChoiceAndARefusalEndsTheExchange) {
    CUIBadugiPokerPlay* play = StartRound(2);
    ASSERT_NE(play, nullptr);
    Deliver(0x033B, Key(kMe, kMyNumber) + B(0x25) + Le(100, 8));
    Deliver(0x0349, B(2));
    EXPECT_TRUE(BannerShown(play, 1));
    EXPECT_TRUE(Played("MiniCardGame\\card_b\\card_b_ac_2.wav"));
    play->Click(97);
    // Confirming nothing does nothing; passing sends 0 and keeps card 2 lifted.
    const CardSlide resting = play->m_Slides[0][0];
    size_t from = server.Received().size();
    play->Click(93);
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, B(0));
    EXPECT_EQ(play->m_ExchangeMask, 4);
    EXPECT_EQ(play->m_CardToggles[2], 1);
    EXPECT_EQ(play->m_Slides[0][0].x, resting.x) << "nothing flies in";
    EXPECT_EQ(play->m_Slides[0][0].done, resting.done);
    EXPECT_EQ(play->m_Slides[2][0].targetY, play->m_pSelectButtons[2]->m_Y);
    EXPECT_EQ(play->ExchangeLabel(0, 0), "0");
    Deliver(0x033A, B(1) + B(1) + std::string(8, '\0'));

    // The next step's exchange is refused by the server: the phase ends as a pass.
    Deliver(0x0349, B(3));
    EXPECT_TRUE(Played("MiniCardGame\\card_b\\card_b_nc_2.wav"));
    from = server.Received().size();
    // Nothing is chosen anew here: card 2 is still in the mask from the step that was passed,
    // which is why confirming sends a request.
    play->Click(92);
    ASSERT_EQ(SentAfter(from, 1).size(), 1u);
    // Confirming has closed the exchange, so the step is announced again to have an open phase
    // that the refusal can end. The pass filled label 0 and the confirmation label 1, so the
    // refusal writes its "0" into label 2.
    Deliver(0x0349, B(3));
    Deliver(0x033A, B(1) + B(0) + std::string(8, '\0'));
    EXPECT_EQ(play->m_ExchangePhase, 0);
    EXPECT_EQ(play->m_ExchangeMode, 0);
    EXPECT_FALSE(BannerShown(play, 2));
    EXPECT_EQ(play->ExchangeLabel(0, 2), "0");

    // The result clears the choice and the betting-phase label.
    Deliver(0x0341, std::string(160, '\0'));
    EXPECT_EQ(play->m_CardToggles[2], 0);
    EXPECT_EQ(play->m_ExchangeMask, 0);
    auto* rule = dynamic_cast<CBadugiPokerRule*>(manager->GetCurrentRule());
    EXPECT_EQ(rule->m_ExchangeTurn, 0);
    EXPECT_EQ(rule->m_ExchangeCount, 0);
}

TEST_F(BadugiTest, TheThreeCardTableUsesThreeSelectButtonsAndBits) {
    CUIBadugiPokerPlay* play = StartRound(3);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->m_Openable != 0);
    EXPECT_EQ(root->GetScreenState(), 10);
    EXPECT_EQ(play->CardCount(), 3);
    // Here the select buttons begin at control 96, so 96, 97 and 98 are bits 0, 1 and 2 and add up
    // to 7. On the four-card table the same button 96 is bit 1.
    EXPECT_EQ(play->m_pSelectButtons[0], play->GetControl(96));
    EXPECT_EQ(play->m_pCardBoxes[0][0], play->GetControl(163));
    EXPECT_EQ(play->m_pCardBoxes[3][0], nullptr);
    Deliver(0x033B, Key(kMe, kMyNumber) + B(0x25) + Le(100, 8));
    Deliver(0x0349, B(1));
    for (int button : {95, 96, 97, 98}) play->Click(button);
    EXPECT_EQ(play->m_ExchangeMask, 7) << "button 95 is static";
    const size_t from = server.Received().size();
    play->Click(92);
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, B(7));
    EXPECT_TRUE(Played("MiniCardGame\\card_all\\card_all_three.wav"));
    EXPECT_EQ(play->ExchangeLabel(0, 0), "3");
}

class BadugiChatTest : public BadugiTest {
protected:
    // Constructed after the base fixture's features and before SetUp, so it overrides the 0 given
    // there; it is destroyed first, which undoes the two settings in the right order.
    testsupport::ScopedFeatures chatOn{{173, 1}};
};

TEST_F(BadugiChatTest, TheChatButtonBringsBackTheLastMinimisedConversation) {
    CUIBadugiPokerPlay* play = StartRound(2);
    ASSERT_NE(play, nullptr);
    CCardGameOneToOneChatMgr* chats = root->GetChatManager();
    ASSERT_NE(chats, nullptr);
    chats->OpenConversation(kAnn, kAnnNumber, "Ann");
    CUICardGameOneToOneChat* talk = chats->Find({kAnn, kAnnNumber});
    ASSERT_NE(talk, nullptr);
    // Set directly instead of through the window, so the test covers just the way back from the
    // minimised state.
    talk->m_Minimized = 1;
    play->Click(181);
    EXPECT_EQ(talk->m_Minimized, 0);
}

TEST_F(BadugiTest, WatchingPlayersHearExchangesButSeeNoLabel) {
    // The same way to the table as in StartRound, but it stops before the turn order and the deal,
    // so the local player sits there without taking part in a round.
    EnterLobby(4, RoomRecord(7, 0, "Draw"));
    Deliver(0x032E, B(0) + Field("Draw", 51) + AnnAloneRoom());
    Deliver(0x0330, Key(kMe, kMyNumber) + Le(900, 8) + Field("Me", 21) + B(2));
    auto* play = dynamic_cast<CUIBadugiPokerPlay*>(root->GetPlayWindow(2));
    ASSERT_NE(play, nullptr);
    const int32_t ann = manager->GetCurrentRule()->FindTurnPosition({kAnn, kAnnNumber});
    sound.sounds.clear();
    Deliver(0x0339, Key(kAnn, kAnnNumber) + B(3));
    EXPECT_TRUE(Played("MiniCardGame\\card_all\\card_all_two.wav"));
    // The label still holds its initial text and the counter has not moved, although mask 3 was
    // heard as an exchange of two cards.
    EXPECT_EQ(play->ExchangeLabel(ann, 0), "L19361");
    EXPECT_EQ(play->m_LabelCounters[ann], 0);
}

TEST_F(BadugiTest, MakeRoomOffersDefaultsAndSendsTheRequestByteForByte) {
    CUICardGameLobby* lobby = EnterLobby(1, "");
    ASSERT_NE(lobby, nullptr);
    lobby->OpenMakeRoom();
    CUICardGameMakeRoom* make = lobby->GetMakeRoom();
    ASSERT_NE(make, nullptr);
    ASSERT_TRUE(make->m_Openable != 0);
    EXPECT_TRUE(lobby->IsMakeRoomOpen());
    EXPECT_TRUE(Played("MiniCardGame\\made.wav"));
    const auto& titles = make->DefaultTitles();
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[0], "Room19201");
    // Only membership in the list is checked, so the test does not depend on which of the default
    // titles was offered.
    EXPECT_NE(std::find(titles.begin(), titles.end(), make->TitleText()), titles.end());
    EXPECT_EQ(make->m_MaxPlayers, 5);
    // Box i stands for i + 2 players: box 3 is checked for five, and button 6 checks box 1 for
    // three.
    EXPECT_TRUE(make->m_pPlayerBoxes[3]->IsChecked());
    EXPECT_FALSE(make->m_pPlayerBoxes[0]->IsChecked());

    // Three players, the third stake (500 in room type 1), an empty password: locked byte 0.
    make->Click(6);
    make->Click(11);
    EXPECT_TRUE(make->m_pPlayerBoxes[1]->IsChecked());
    EXPECT_FALSE(make->m_pPlayerBoxes[3]->IsChecked());
    make->SetTitleText("Quick game");
    size_t from = server.Received().size();
    make->Click(2);
    auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x032D);
    // Stake 8, locked 1, players 1, password 7 and title 51 bytes, 68 in all. The locked byte is
    // derived from the password: 0 when it is empty, 1 otherwise.
    EXPECT_EQ(sent[0].body, Le(500, 8) + B(0) + B(3) + std::string(7, '\0') + Field("Quick game", 51));
    EXPECT_TRUE(lobby->IsMakeRoomOpen()) << "the window stays open after sending";
    // No reply is delivered in this test, so the pending mark is dropped by hand before the next
    // request.
    manager->m_RequestPending = 0;

    // A six-character password reaches the request whole and locks the room; an empty title sends nothing.
    make->SetPasswordText("abc123");
    from = server.Received().size();
    make->SendMakeRoom();
    sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Skips the eight stake bytes and compares the locked byte, the players and the password. Six
    // characters leave room for one closing zero in the field of seven.
    EXPECT_EQ(sent[0].body.substr(8, 9), B(1) + B(3) + Field("abc123", 7));
    // With the mark cleared, the empty title is what stops the next request, not a request still
    // waiting for its reply.
    manager->m_RequestPending = 0;
    make->SetTitleText("");
    from = server.Received().size();
    make->SendMakeRoom();
    EXPECT_TRUE(SentAfter(from, 0).empty());

    // The close button hides it; the lobby takes input again and the next opening starts anew.
    make->Click(3);
    EXPECT_FALSE(lobby->IsMakeRoomOpen());
    EXPECT_FALSE(make->IsVisible());
    EXPECT_EQ(make->PasswordText(), "");
    lobby->OpenMakeRoom();
    // The earlier choice of three players and the third stake is gone: an opening goes back to
    // five players and stake index 0.
    EXPECT_EQ(make->m_MaxPlayers, 5);
    EXPECT_EQ(make->m_StakeIndex, 0);
}

TEST_F(BadugiTest, MakeRoomStakesFollowTheRoomTypeAndTier) {
    const struct {
        int32_t roomType;
        int32_t stakes[3];
    } lower[] = {
        {1, {100, 300, 500}}, {3, {1500, 2500, 5000}}, {4, {100, 300, 500}}, {9, {1500, 2500, 5000}}};
    for (const auto& c : lower) {
        SCOPED_TRACE(c.roomType);
        // The manager's room type is set to match the one handed to the window, since no lobby was
        // entered here.
        manager->m_RoomType = c.roomType;
        CUICardGameMakeRoomLowerRanking make(root, c.roomType);
        ASSERT_TRUE(make.m_Openable != 0);
        make.Show();
        for (int i = 0; i < 3; ++i) {
            make.SelectStake(i);
            EXPECT_EQ(make.ChosenStake(), c.stakes[i]);
            ASSERT_NE(make.m_pStakeLabels[i], nullptr);
            EXPECT_EQ(make.m_pStakeLabels[i]->GetText(), std::to_string(c.stakes[i]));
        }
        // The loop ended on stake 2, so its box alone should remain checked; box 0 shows that an
        // earlier choice is released.
        EXPECT_TRUE(make.m_pStakeBoxes[2]->IsChecked());
        EXPECT_FALSE(make.m_pStakeBoxes[0]->IsChecked());
    }
    // The high window's third tier sends ten million.
    manager->m_RoomType = 6;
    CUICardGameMakeRoomHighRanking high(root, 6);
    ASSERT_TRUE(high.m_Openable != 0);
    high.Show();
    high.Click(11);
    high.SetTitleText("Big");
    const size_t from = server.Received().size();
    high.SendMakeRoom();
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.substr(0, 8), Le(10000000, 8));
    // A room type without a layout never opens.
    CUICardGameMakeRoomHighRanking none(root, 4);
    EXPECT_EQ(none.m_Openable, 0);
}

TEST_F(BadugiTest, ALockedRoomAsksItsPasswordBeforeJoining) {
    CUICardGameLobby* lobby = EnterLobby(1, RoomRecord(31, 1, "Locked"));
    ASSERT_NE(lobby, nullptr);
    // Selects the first row of the page, the locked room with number 31. Joining it opens the
    // password window in place of sending the request.
    lobby->m_Selected = 0;
    size_t from = server.Received().size();
    lobby->JoinSelectedRoom();
    EXPECT_TRUE(SentAfter(from, 0).empty());
    ASSERT_TRUE(lobby->IsPasswordOpen());
    CUICardGamePass* pass = lobby->GetPassword();
    ASSERT_TRUE(pass->m_Openable != 0);
    EditControlClass* input = pass->GetEdit()->GetEditControl();
    ASSERT_NE(input, nullptr);

    // Cancel sends nothing and empties what was typed.
    input->SetText("nope");
    pass->Hide();
    lobby->ClosePassword();
    EXPECT_EQ(pass->GetPassword(), "");
    char text[64] = {};
    input->GetText(text);
    EXPECT_STREQ(text, "");

    // The window was closed above, so it has to be opened through the lobby again before a
    // password is typed and submitted.
    lobby->JoinSelectedRoom();
    input->SetText("secret");
    from = server.Received().size();
    pass->Submit();
    const auto sent = SentAfter(from, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x032E);
    // The password comes first, in seven bytes, then the room number in two; 31 is the number of
    // the selected record, not its row.
    EXPECT_EQ(sent[0].body, Field("secret", 7) + Le(31, 2));
    EXPECT_FALSE(lobby->IsPasswordOpen());
}

TEST_F(BadugiTest, HelpListsTheRulesOfTheLobbyGame) {
    EnterLobby(7, "");
    EXPECT_EQ(root->GetScreenState(), 6);
    root->GetLobby(7)->OpenHelp();
    ASSERT_TRUE(root->IsHelpOpen());
    CUICardGameHelp* help = root->GetHelp();
    ASSERT_NE(help->GetList(), nullptr);
    // The line counts follow from the text ids: 13200 to 13266 are 67 lines and 13300 to 13365 are
    // 66. For screen 6, 13366 to 13401 are 36 texts but 35 rows, because the last two share one
    // row. Screen 8 has no rules and empties the list.
    const struct {
        int32_t screen;
        int lines;
        const char* first;
        const char* last;
    } cases[] = {{2, 67, "H13200", "H13266"},
                 {5, 66, "H13300", "H13365"},
                 {6, 35, "H13366", "H13400H13401"},
                 {8, 0, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        help->FillForScreen(c.screen);
        CUIControlListBox* list = help->GetList();
        ASSERT_EQ(list->GetRowCount(), c.lines);
        // An empty list has no first or last row to read.
        if (!c.lines) continue;
        EXPECT_STREQ(list->GetRowText(0), c.first);
        EXPECT_STREQ(list->GetRowText(c.lines - 1), c.last);
        EXPECT_EQ(list->m_TopRow, 0);
    }
    root->CloseHelp();
    EXPECT_EQ(help->GetList()->GetRowCount(), 0) << "every opening fills the list anew";
    root->OpenHelp();
    // The lobby of room type 7 is still on screen 6, so opening the help fills in that screen's 35
    // rows, whatever FillForScreen was last given.
    EXPECT_EQ(help->GetList()->GetRowCount(), 35);
}

}  // namespace badugitest

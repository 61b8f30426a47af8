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
#include "shell/CompositionRoot.h"
#include "support/BaccaratPageLayouts.h"
#include "support/CardGameLayouts.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIItemCountInput.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CUIChatListBox.h"
#include "windows/minigames/CBaccaratPageHost.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBaccaratEtc.h"
#include "windows/minigames/CUIBaccaratHelp.h"
#include "windows/minigames/CUIChangeBooth.h"
#include "windows/minigames/CUIGameChannel.h"
#include "windows/minigames/CUIRoomChat.h"

namespace baccaratpagestest {

using G = testsupport::BaccaratPageGeometry;

// The two halves of the key under which SetUp adds the player to the world and names it the local
// player.
constexpr uint32_t kPlayerType = 0x30100, kMe = 77;

// Writes the low bytes of v with the least significant first, the order the message bodies use.
// Le(300, 8) gives 0x2C, 0x01 and six zero bytes, since 300 is 0x012C. The count must not pass 8,
// because the shift would then reach the width of the 64-bit value.
std::string Le(int64_t v, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// Window 218 as the pages see it: a recording of what they ask of it and of the game state.
class FakeBaccaratWindow : public CUIBase, public CBaccaratPageHost {
public:
    // The id must be the one SetUp looks the window up by.
    FakeBaccaratWindow() : CUIBase(218) {}

    // Requests are logged as short texts in call order, so one vector comparison checks which
    // requests were made, their arguments and their sequence.
    void SwitchPage(int page) override { calls.push_back("page " + std::to_string(page)); }
    void RestoreMainChatInput() override { calls.push_back("restore chat"); }
    bool HasGameState() const override { return true; }
    int64_t GetChips() const override { return chips; }
    int64_t GetMoney() const override { return money; }
    // Both stores and logs the amount, so a test that seeds the money writes the field directly
    // and keeps the log empty.
    void SetMoney(int64_t m) override {
        money = m;
        calls.push_back("money " + std::to_string(m));
    }
    int64_t GetDisplayAmount() const override { return 0; }
    bool IsReplyPending() const override { return pending; }
    void SetInGame(bool on) override { calls.push_back(on ? "in game" : "out of game"); }
    std::string GetChannelName(int i) const override { return "C" + std::to_string(i); }
    std::string GetChannelDescription(int i) const override { return "D" + std::to_string(i); }
    int32_t GetChannelValue(int i) const override { return 1000 * i; }
    // The range check comes before the table read because the stakes have six entries; an index
    // outside 0 to 5 answers 0.
    int64_t GetChannelStake(int i) const override { return i >= 0 && i < 6 ? CUIGameChannel::kStakes[i] : 0; }
    void SetChannel(int16_t index) override { calls.push_back("channel " + std::to_string(index)); }
    std::string GetChosenChannelName() const override { return "C2"; }
    void SetSelectedStake(int64_t stake) override { calls.push_back("stake " + std::to_string(stake)); }
    // Hand 0 scores 7 and any other hand 10, two values for which the score test expects different
    // pictures.
    int16_t GetHandScore(int hand) const override { return hand == 0 ? 7 : 10; }
    void RequestEnterChannel() override { calls.push_back("enter"); }
    void RequestMoneyToChips(int64_t amount) override {
        calls.push_back("to chips " + std::to_string(amount));
    }
    void RequestChipsToMoney(int64_t amount) override {
        calls.push_back("to money " + std::to_string(amount));
    }
    void Reset() override { calls.push_back("reset"); }
    // Logs the result and the three amounts in parameter order, so a reply whose fields were
    // swapped on the way would not match the expected text.
    void OnMoneyToChips(uint8_t result, int64_t amount, int64_t m, int64_t c) override {
        calls.push_back("booth reply " + std::to_string(result) + " " + std::to_string(amount) + " " +
                        std::to_string(m) + " " + std::to_string(c));
    }

    int64_t chips = 0, money = 0;
    // While set, the pages see a request still waiting for its answer.
    bool pending = false;
    std::vector<std::string> calls;
};

class BaccaratPagesTest : public ::testing::Test {
protected:
    // The order matters: layout files, texts and the local player are in place before the window
    // manager builds anything, and the window classes are registered before that too. Chat
    // recording starts last, so lines said during setup are not in it.
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        testsupport::WriteBaccaratPageLayouts(env.dir.Path());
        // Each text is its own id with a T in front, so an expected chat line such as T13056 tells
        // which table entry was used.
        for (int32_t id : {13053, 13056, 13057, 19081})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        // The global table pointer is borrowed for the test and must be put back, since the
        // fixture's own table dies with the fixture.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        const HalixID2 key(kPlayerType, kMe);
        const D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me.Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&me);
        world.graph.SetLocalPlayerKey(key);

        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        CUIWindowMgr::RegisterWindowClass("CUIBaccaratMgr",
                                          [](CUIWindowMgr&, int32_t, const CUIWindowMgr::WindowRect&,
                                             uint32_t) -> CUIBase* { return new FakeBaccaratWindow(); });
        windows = std::make_unique<CUIWindowMgr>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        chat = std::make_unique<testsupport::RecordingChat>();
        // The window manager built this object, so the pointer is valid only while windows lives;
        // the fixture does not delete it. The cast fails if some other class was created under the
        // id.
        host = dynamic_cast<FakeBaccaratWindow*>(windows->FindWindowById(218));
        ASSERT_NE(host, nullptr);
    }
    // Windows go before the wiring and the text table they may still use. The player is taken out
    // of the world graph because the graph was given its address and the player member is
    // destroyed before the graph is.
    void TearDown() override {
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        world.graph.RemoveEntity(&me);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }
    // Clicks the centre of a control by moving the mouse there, then pressing and releasing. The
    // answer is that of the release, so false means either that no such control exists or that the
    // page did not take the click, as with a disabled button.
    bool Click(CUIBase& page, int index) {
        const CUIControlBase* c = page.GetControl(index);
        if (!c) return false;
        env.MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        page.OnLButtonDown();
        return page.OnLButtonUp();
    }
    // Answers a fixed marker when the control is missing or is no text box, so a wrong index fails
    // the comparison instead of dereferencing null.
    std::string Text(CUIBase& page, int index) {
        auto* text = dynamic_cast<CUIControlTextBox*>(page.GetControl(index));
        return text ? text->GetText() : "(none)";
    }
    // Returns once the message has been handled, so a test can check its effects on the next line.
    // A failed assertion here leaves only this helper, not the calling test.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }

    // Declared first, so these settings are in force before the other members are built and last
    // until those are gone. Feature 149 is the card games switch that decides who receives 0x0304.
    testsupport::ScopedFeatures features{{29, 1}, {149, 0}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer me;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    FakeBaccaratWindow* host = nullptr;
};

// The booth reads the player's money when it opens; a server reply changes the player's money while it
// is open; closing the booth must not put the stale copy back.
TEST_F(BaccaratPagesTest, BoothReadsTheMoneyInAndNeverWritesItBack) {
    // Opening copies 1000 into the host. The player's own money then moves to 5000, and hiding
    // must leave that value alone.
    me.GetStats()->m_Money = 1000;
    CUIChangeBooth booth(host);
    booth.Show();
    EXPECT_EQ(host->money, 1000);
    me.GetStats()->m_Money = 5000;
    booth.Hide();
    EXPECT_EQ(me.GetStats()->m_Money, 5000u);
    EXPECT_FALSE(booth.IsVisible());

    // The booth draws the host's copy, still 1000, with a separator between the thousands; the
    // player's 5000 does not appear.
    booth.Draw();
    EXPECT_EQ(Text(booth, 5), "1,000");
}

TEST_F(BaccaratPagesTest, BoothExchangeChecksTheAmountBeforeSending) {
    CUIChangeBooth booth(host);
    host->money = 800;
    // With 800 money, 0 has a refusal of its own, while 801 and -5 share the other one. Exactly
    // 800 passes, so the whole amount can be exchanged.
    const struct {
        int64_t amount;
        const char* line;
        const char* call;
    } cases[] = {{0, "T13056", nullptr},
                 {801, "T13057", nullptr},
                 {-5, "T13057", nullptr},
                 {800, nullptr, "to chips 800"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        chat->lines.clear();
        host->calls.clear();
        sound.sounds.clear();
        booth.Exchange(c.amount);
        // A refusal must say one line of kind 6 and ask nothing of the host. An accepted amount
        // must do the reverse and play the coin sound.
        if (c.line) {
            ASSERT_EQ(chat->lines.size(), 1u);
            EXPECT_EQ(chat->lines[0], c.line);
            EXPECT_EQ(chat->kinds[0], 6);
            EXPECT_TRUE(host->calls.empty());
        } else {
            EXPECT_TRUE(chat->lines.empty());
            EXPECT_EQ(host->calls, std::vector<std::string>{c.call});
            EXPECT_EQ(sound.sounds, std::vector<std::string>{"MiniCardGame\\b_coin_change.wav"});
        }
    }
    // The button towards money needs no amount: it asks for all 42 chips at once. The button
    // towards chips opens a count prompt instead.
    host->chips = 42;
    host->calls.clear();
    EXPECT_TRUE(Click(booth, CUIChangeBooth::kToMoneyButton));
    EXPECT_EQ(host->calls, std::vector<std::string>{"to money 42"});
    EXPECT_TRUE(Click(booth, CUIChangeBooth::kToChipsButton));
    CUIItemCountInput* prompt = booth.GetCountInput();
    ASSERT_NE(prompt, nullptr);
    // A prompt standing beyond the booth still holds the mouse over it.
    prompt->SetPosition(booth.m_X + booth.m_Width + 40, booth.m_Y);
    ASSERT_GT(prompt->m_Width, 0);
    // The mouse goes to the middle of the prompt, and the next check makes sure that point lies
    // outside the booth. Otherwise the booth's own area could explain the result.
    env.MoveMouse(prompt->m_X + prompt->m_Width / 2, prompt->m_Y + prompt->m_Height / 2);
    ASSERT_FALSE(booth.IsPointInside(prompt->m_X + prompt->m_Width / 2, prompt->m_Y + prompt->m_Height / 2));
    // The flag is cleared first, so finding it set afterwards proves that this mouse move set it.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(false);
    EXPECT_TRUE(booth.OnMouseMove());
    ASSERT_NE(CMouseHandler::GetInstance(), nullptr);
    EXPECT_TRUE(CMouseHandler::GetInstance()->IsUITookMouse());
    // This point is 30 right of the booth, while the prompt starts 40 right of it, and it is also
    // 300 below the booth. It therefore lies over neither, and the move is not taken.
    env.MoveMouse(booth.m_X + booth.m_Width + 30, booth.m_Y + booth.m_Height + 300);
    EXPECT_FALSE(booth.OnMouseMove());
}

// 0x0304 belongs to the booth while the card games are off: its fields reach window 218 and the
// player's money is kept.
TEST_F(BaccaratPagesTest, MoneyExchangeReplyGoesToTheBoothWithoutTheCardGames) {
    // The body is one result byte and three 8-byte amounts, 25 bytes in all. The second amount,
    // 700, is the one that becomes the player's money.
    Deliver(0x0304, Le(0, 1) + Le(300, 8) + Le(700, 8) + Le(1300, 8));
    EXPECT_EQ(host->calls, std::vector<std::string>{"booth reply 0 300 700 1300"});
    EXPECT_EQ(me.GetStats()->m_Money, 700u);
    host->calls.clear();
    Deliver(0x0304, Le(0, 1) + Le(300, 8));  // short body: the missing amounts read as zero
    EXPECT_EQ(host->calls, std::vector<std::string>{"booth reply 0 300 0 0"});
    EXPECT_EQ(me.GetStats()->m_Money, 0u);
}

// With the card games on, the reply still belongs to the booth while the baccarat game is in use: the
// card games are closed then, and the booth's own request would otherwise never be answered.
TEST_F(BaccaratPagesTest, MoneyExchangeReplyGoesToTheBoothWhileBaccaratIsInUse) {
    testsupport::ScopedFeatures cardGames{{149, 1}};
    // The in-game flag set on this state decides, with the card games on, whether the reply
    // reaches the booth.
    CUIBaccaratData state;
    for (const bool inGame : {false, true}) {
        SCOPED_TRACE(inGame);
        host->calls.clear();
        state.SetInGame(inGame);
        Deliver(0x0304, Le(0, 1) + Le(300, 8) + Le(700, 8) + Le(1300, 8));
        // Out of the game the reply must not reach window 218, so its log stays empty, yet the
        // player's money follows the message in either case.
        EXPECT_EQ(host->calls.size(), inGame ? 1u : 0u);
        EXPECT_EQ(me.GetStats()->m_Money, 700u);
    }
}

TEST_F(BaccaratPagesTest, ChannelListSelectionEnterAndLeave) {
    CUIGameChannel channel(host);
    // Set before the list is filled, because the chip text checked below is written by then:
    // 1234567 reads 1,234,567.
    host->chips = 1234567;
    channel.FillChannelList();
    auto* list = dynamic_cast<CUIControlListBox*>(channel.GetControl(CUIGameChannel::kList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 6);
    EXPECT_STREQ(list->GetRowText(2), "C2");
    EXPECT_EQ(Text(channel, CUIGameChannel::kChipsText), "1,234,567");
    EXPECT_TRUE(channel.GetControl(CUIGameChannel::kBoothButton)->m_Visible);

    list->SetSelectedIndex(2);
    EXPECT_TRUE(Click(channel, CUIGameChannel::kEnterButton));
    EXPECT_EQ(host->calls, std::vector<std::string>{"enter"});

    host->calls.clear();
    // With an answer outstanding the click is still taken, so it returns true, but no request goes
    // out.
    host->pending = true;
    EXPECT_TRUE(Click(channel, 1));
    EXPECT_TRUE(host->calls.empty());
    host->pending = false;
    // Leaving runs in a fixed order: the main chat input comes back, the state is reset, and then
    // the in-game flag is dropped.
    EXPECT_TRUE(Click(channel, 6));
    EXPECT_EQ(host->calls, (std::vector<std::string>{"restore chat", "reset", "out of game"}));
    EXPECT_EQ(sound.sounds.back(), "MiniCardGame\\b_click_01.wav");

    host->calls.clear();
    // A track has to be playing for the page to have something to stop when it is shown.
    sound.music = "zone01.mp3";
    sound.stoppedMusic.clear();
    channel.Show();
    EXPECT_EQ(host->calls, std::vector<std::string>{"in game"});
    EXPECT_EQ(sound.stoppedMusic, std::vector<std::string>{"zone01.mp3"}) << "the world's track stops";
    EXPECT_TRUE(Click(channel, CUIGameChannel::kHelpButton));
    EXPECT_EQ(host->calls.back(), "page 3");
}

TEST_F(BaccaratPagesTest, HelpPagesTurnWithinOneToFive) {
    CUIBaccaratHelp help(host);
    const auto enabled = [&help](int i) { return help.GetControl(i)->m_Enabled != 0; };
    EXPECT_TRUE(Click(help, 7));
    EXPECT_EQ(help.GetHelpPage(), 2);
    EXPECT_TRUE(Click(help, 10));
    EXPECT_EQ(help.GetHelpPage(), 3);
    // The buttons' enabled states are checked after a draw on the page in question. On page 3
    // controls 7 and 8 are off while 9 and 10 still work.
    help.Draw();
    EXPECT_FALSE(enabled(7));
    EXPECT_FALSE(enabled(8));
    EXPECT_TRUE(enabled(9));
    EXPECT_TRUE(enabled(10));
    // Page 3 draws its own picture (control 4, texture 104) and not the others.
    std::vector<int32_t> drawn;
    // In these layouts the texture id is 100 plus the control's index, so a sprite's texture tells
    // which control drew it.
    for (const auto& s : env.batcher.sprites) drawn.push_back(env.IdOf(s.texture));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 104), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), 103), drawn.end());

    // Two clicks go from page 3 over 4 to 5, the last page, where control 10 switches off.
    EXPECT_TRUE(Click(help, 10));
    EXPECT_TRUE(Click(help, 10));
    EXPECT_EQ(help.GetHelpPage(), 5);
    help.Draw();
    EXPECT_FALSE(enabled(10));
    EXPECT_FALSE(Click(help, 10));  // disabled on page 5
    EXPECT_EQ(help.GetHelpPage(), 5);
    // Closing also goes back to page 1, so the help opens at its start next time, and asks the
    // host for page 0.
    EXPECT_TRUE(Click(help, 12));
    EXPECT_EQ(help.GetHelpPage(), 1);
    EXPECT_EQ(host->calls, std::vector<std::string>{"page 0"});
}

// The table's chat takes the baccarat and whisper kinds and shows the chosen channel before its input.
TEST_F(BaccaratPagesTest, TableChatShowsTheChannelPrefixAndItsOwnKinds) {
    env.dir.Write("bitmaps/interface4/UI/Bakara_Chat.ui",
                  fixtures::WriteUiLayout(testsupport::RoomChatLayout()));
    CUIRoomChat room(windows.get(), 0, 0, 0, 0);
    room.SetRect(100, 100, 300, 150);
    ASSERT_NE(room.GetChatList(), nullptr);
    EXPECT_EQ(room.GetChatKind(), 19);
    EXPECT_EQ(room.GetPrefix(), "[C2]:");
    ASSERT_NE(room.GetInputControl(), nullptr);
    EXPECT_TRUE(room.GetInputControl()->IsChatInput()) << "its input line hides while it lacks the keyboard";
    // Three kinds are offered and two rows remain, so one of them is turned away by this chat.
    for (uint16_t kind : {19, 5, 23}) room.AddChatLine(kind, "line", 1);
    EXPECT_EQ(room.GetChatList()->GetListBox()->GetRowCount(), 2);
    // Its list takes the mouse only while the mouse is over it.
    env.MoveMouse(10, 10);
    room.Draw();
    EXPECT_FALSE(room.IsListActive());
}

TEST(BaccaratSheet, ChipPilesFollowTheUnitCount) {
    // A pile holds at most three chips, of kinds 0 to 2 with the higher kind first. Kind 1 starts
    // at 4 units and kind 2 at 10, so 13 gives one of each, and from 19 upwards the pile stays at
    // three of kind 2. Zero units still give one chip of kind 0 if the amount is positive.
    const struct {
        int n;
        bool positive;
        std::vector<int> kinds;
    } cases[] = {{0, false, {}},        {0, true, {0}},        {1, true, {0}},        {3, true, {0, 0, 0}},
                 {4, true, {1}},        {6, true, {1, 0, 0}},  {7, true, {1, 1}},     {9, true, {1, 1, 1}},
                 {10, true, {2}},       {12, true, {2, 0, 0}}, {13, true, {2, 1}},    {15, true, {2, 1, 1}},
                 {17, true, {2, 2, 0}}, {18, true, {2, 2, 1}}, {19, true, {2, 2, 2}}, {20, true, {2, 2, 2}}};
    for (const auto& c : cases) {
        const CUIBaccaratEtc::PileKinds pile = CUIBaccaratEtc::PileFor(c.n, c.positive);
        // Only the first count entries of the array belong to the pile, so the comparison stops
        // there.
        EXPECT_EQ(std::vector<int>(pile.kinds, pile.kinds + pile.count), c.kinds) << c.n;
    }
}

class BaccaratSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteBaccaratPageLayouts(env.dir.Path());
        // The sheet centres its effects over this rectangle: the middle is at 100 plus half of
        // 400, which is the 300 the expected positions are built from.
        table.m_X = 100, table.m_Y = 50, table.m_Width = 400, table.m_Height = 300;
        // The effect timers are shared by every sheet: running each effect out leaves them at 0.
        CUIBaccaratEtc drain(&table, nullptr);
        // Effects 0 to 5 are the timed ones. Three seconds outlast their two and a half, and the
        // draw lets them end; the sprites it leaves are thrown away so that tests start with an
        // empty batch.
        for (int n = 0; n < 6; ++n) drain.StartEffect(n);
        drain.Update(3.0f);
        drain.Draw();
        env.batcher.sprites.clear();
    }
    // Gives the texture id and x of each sprite and then empties the batch, so every call reports
    // just what was drawn since the previous one.
    std::vector<std::pair<int32_t, int>> Drawn() {
        std::vector<std::pair<int32_t, int>> out;
        for (const auto& s : env.batcher.sprites) out.emplace_back(env.IdOf(s.texture), s.x);
        env.batcher.sprites.clear();
        return out;
    }
    uitest::UiEnv env;
    CUIBase table{253};
};

TEST_F(BaccaratSheetTest, PilesDrawSideBySideAndNegativeAmountsDrawNothing) {
    CUIBaccaratEtc sheet(&table, nullptr);
    sheet.SetChipUnit(5000);
    sheet.DrawChipPile(37000, 10, 20);  // 7 units: two chips of kind 1 (control 1, 11 wide)
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int32_t, int>>{{101, 10}, {101, 20}}));
    // Less than one unit of 5000 is zero whole units, but the amount is positive, so one chip of
    // the lowest kind is drawn.
    sheet.DrawChipPile(4999, 10, 20);
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int32_t, int>>{{100, 10}}));
    sheet.DrawChipPile(0, 10, 20);
    sheet.DrawChipPile(-1, 10, 20);
    EXPECT_TRUE(Drawn().empty());
    // 100000 over 5000 is 20 units, past the top of the table, so three chips of kind 2 stand ten
    // pixels apart.
    sheet.DrawChipPile(100000, 10, 20);
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int32_t, int>>{{102, 10}, {102, 20}, {102, 30}}));
}

TEST_F(BaccaratSheetTest, TimedEffectsLastTwoAndAHalfSecondsAndEffect6StaysOn) {
    CUIBaccaratEtc sheet(&table, nullptr);
    sheet.StartEffect(4);  // control 9
    sheet.StartEffect(6);  // control 38
    // Five frames of half a second bring the clock to exactly 2.5, and the timed effect is still
    // drawn in that fifth frame. The sixth frame passes the limit and only effect 6 is left.
    for (int i = 0; i < 5; ++i) {
        sheet.Update(0.5f);
        sheet.Draw();
        const auto drawn = Drawn();
        ASSERT_EQ(drawn.size(), 2u) << i;
        EXPECT_EQ(drawn[0], std::make_pair(109, 100 + 200 - G::SheetWidth(9) / 2));
        EXPECT_EQ(drawn[1].first, 138);
    }
    sheet.Update(0.5f);
    sheet.Draw();
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int32_t, int>>{{138, 100 + 200 - G::SheetWidth(38) / 2}}));
    EXPECT_FALSE(sheet.IsEffectOn(4));
    EXPECT_TRUE(sheet.IsEffectOn(6));
}

TEST_F(BaccaratSheetTest, ScoreAndCountdownDigitsPickTheirPictures) {
    FakeBaccaratWindow host;  // hand A 7, hand B 10
    CUIBaccaratEtc sheet(&table, &host);
    sheet.DrawScores();
    // Both scores are placed from one centred position, 90 to the left for hand A and 90 to the
    // right for hand B. Score 7 uses control 19 and score 10 control 12.
    const int cx = 100 + 200 - G::SheetWidth(12) / 2;
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int32_t, int>>{{119, cx - 90}, {112, cx + 90}}));
    sheet.DrawScoreDigit(0, 0, 0, 255);
    sheet.DrawScoreDigit(11, 0, 0, 255);
    sheet.DrawCountdownDigit(9);
    sheet.DrawCountdownDigit(10);
    // The four calls leave two sprites between them, so values outside a digit range draw nothing
    // instead of picking a neighbouring picture.
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, 122);
    EXPECT_EQ(drawn[1].first, 137);
}

TEST(BaccaratPages, LayoutsWithAnotherCountCannotOpen) {
    uitest::UiEnv env;
    // Each layout is written with a control count its page does not accept. A sheet of 38
    // controls, for example, ends at index 37 and lacks control 38, which effect 6 draws.
    const std::string ui = "bitmaps/interface4/UI/";
    env.dir.Write(ui + "Bakara_Channel.ui", fixtures::WriteUiLayout(testsupport::BaccaratChannelLayout(8)));
    env.dir.Write(ui + "Bakara_Money.ui", fixtures::WriteUiLayout(testsupport::BaccaratBoothLayout(11)));
    env.dir.Write(ui + "Bakara_Help.ui", fixtures::WriteUiLayout(testsupport::BaccaratHelpLayout(12)));
    env.dir.Write(ui + "Bakara_Etc.ui", fixtures::WriteUiLayout(testsupport::BaccaratSheetLayout(38)));
    // The pages are built without a host or table, so construction has to get through on null
    // pointers; only the openable mark is looked at.
    EXPECT_FALSE(CUIGameChannel(nullptr).m_Openable);
    EXPECT_FALSE(CUIChangeBooth(nullptr).m_Openable);
    EXPECT_FALSE(CUIBaccaratHelp(nullptr).m_Openable);
    EXPECT_FALSE(CUIBaccaratEtc(nullptr, nullptr).m_Openable);
}

}  // namespace baccaratpagestest

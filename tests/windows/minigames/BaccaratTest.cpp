/*
 * Plays the baccarat game through its real windows, with a scripted server on the other end of the
 * connection. Tests change the shared game state or call the room, compare the bytes that reach
 * the server, then deliver a reply and check the state, the chat lines, the sounds and the visible
 * page. The usual path is entry, channel choice, countdown, bet, cards and result, and one helper
 * runs it up to open betting for tests that start at the table. A second fixture builds on the
 * first and steps the card reveal frame by frame, reading the progress from the sprites drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "render/HalixTexture.h"
#include "shell/CompositionRoot.h"
#include "support/BaccaratFixtures.h"
#include "support/BaccaratPageLayouts.h"
#include "support/FakeGameServer.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUIBaccaratEtc.h"
#include "windows/minigames/CUIBaccaratHelp.h"
#include "windows/minigames/CUIBaccaratMgr.h"
#include "windows/minigames/CUIChangeBooth.h"
#include "windows/minigames/CUIGameChannel.h"
#include "windows/minigames/CUIPlayingCard.h"
#include "windows/minigames/CUIRoomChat.h"

namespace baccarattest {

using namespace testsupport;
using G = BaccaratGeometry;

// Three bet targets. The last number of each becomes the target's limit and the middle one its
// m_Other, as the round test checks on target 2.
const BaccaratTargets kTargets{{{100, 200, 1000000}, {300, 400, 1000000}, {500, 600, 1000000}}};

class BaccaratTest : public ::testing::Test {
protected:
    // Layouts, texts and card pictures must exist before the window manager builds the windows.
    // The assertions at the end check the chain from manager to room to card window, so the tests
    // can use those pointers without checking again.
    void SetUp() override {
        WriteFrontEndLayouts(env.dir.Path());
        WriteBaccaratLayouts(env.dir.Path());
        WriteBaccaratPageLayouts(env.dir.Path());
        for (int id : {13001, 13007, 13009, 13013, 13014, 13015, 13016, 13017, 13026, 13032,
                       13033, 13034, 13035, 13037, 13038, 13039, 13040, 13041, 13042, 13043,
                       13044, 13045, 13050, 13051, 13058, 13061, 13063, 13064, 13065})
            AddText(texts, id, "T" + std::to_string(id));
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        // Every card control gets a texture of its own, registered under its picture id and
        // handle. A sprite's texture pointer then identifies one control, which is what
        // CardControl relies on.
        for (int i = 0; i < CUIPlayingCard::kControlCount; ++i) {
            const int32_t id = G::kCardTextureBase + i;
            const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
            (*env.textures)[id] = handle;
            cardTextures.push_back(std::make_unique<HalixTexture>());
            env.batcher.AddTexture(handle, cardTextures.back().get());
        }
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        chat = std::make_unique<RecordingChat>();
        // The manager and its room are found rather than made here; both pointers are good only
        // until windows is reset.
        manager = CUIBaccaratMgr::Find();
        ASSERT_NE(manager, nullptr);
        room = manager->GetRoom();
        ASSERT_NE(room, nullptr);
        ASSERT_NE(room->GetCardWindow(), nullptr);
        ASSERT_TRUE(room->GetCardWindow()->m_Openable);
    }
    // The windows are destroyed before the wiring is reset and before the text pointer goes back,
    // so they never outlive what they were set up with.
    void TearDown() override {
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        g_pTextTable = savedTexts;
        ResetMessageFunctions();
    }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(DeliverAndSync(disposer, server, id, body));
    }
    // Answers what the server received from index from onwards. Take the index before the action:
    // anything sent earlier is then left out, and an empty answer proves that nothing was sent.
    std::vector<FakeMessage> Sent(size_t from) { return SentSinceSync(server, from); }
    // The card window's control whose picture the texture is; -1 for none.
    int CardControl(const HalixTexture* texture) const {
        for (size_t i = 0; i < cardTextures.size(); ++i)
            if (cardTextures[i].get() == texture) return static_cast<int>(i);
        return -1;
    }
    // Looks through all sounds since the list was last cleared, so it tells that a sound was
    // played but not when.
    bool Played(const std::string& name) const {
        return std::count(sound.sounds.begin(), sound.sounds.end(), name) > 0;
    }
    int CountLines(const std::string& line) const {
        return static_cast<int>(std::count(chat->lines.begin(), chat->lines.end(), line));
    }
    std::string Text(int control) {
        auto* box = dynamic_cast<CUIControlTextBox*>(room->GetControl(control));
        return box ? box->GetText() : "<none>";
    }
    // At a channel-2 table (maximum bet 5,000,000) with betting open.
    void SitAtTable(int64_t chips) {
        Deliver(0x0301, BaccaratEnterReply(0, {1, 2, 3, 4, 5, 6}, chips));
        data.m_Channel = 2;
        data.RequestEnterChannel();
        Deliver(0x0307, BaccaratEnterChannelReply(0, 2));
        Deliver(0x0305, BaccaratCountdown(20000, kTargets));
    }

    ScopedFeatures features{{29, 1}, {149, 0}};
    uitest::UiEnv env;
    RecordingSound sound;
    std::unique_ptr<RecordingChat> chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    // Held through pointers because the batcher keeps the addresses, which must not move while the
    // vector grows.
    std::vector<std::unique_ptr<HalixTexture>> cardTextures;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    FakeGameServer server;
    // The windows work on this same state: delivered replies show up in its fields, and values a
    // test writes here are what the room's rules see.
    CUIBaccaratData data;
    CUIBaccaratMgr* manager = nullptr;
    CUIGameRoom* room = nullptr;
};

TEST_F(BaccaratTest, ARoundFromEntryToResultSendsItsRequestsByteForByte) {
    size_t from = server.Received().size();
    data.RequestEnter();
    data.RequestEnter();  // waiting for the reply: dropped without a word
    EXPECT_EQ(Sent(from), (std::vector<FakeMessage>{{0x0301, std::string(1, '\0')}}));
    EXPECT_TRUE(chat->lines.empty());

    // One chip short of the 500000 that channel 2 asks for, a tenth of its 5000000 stake, so that
    // the refusal below sits right at the limit.
    Deliver(0x0301, BaccaratEnterReply(0, {11, 12, 13, 14, 15, 16}, 499999));
    EXPECT_TRUE(manager->IsVisible());
    EXPECT_EQ(data.m_Chips, 499999);
    EXPECT_EQ(data.m_Channels[5].m_Name, "T13051");
    EXPECT_EQ(data.m_Channels[5].m_Value, 16);
    EXPECT_EQ(data.m_Channels[2].m_Stake, 5000000);

    // A tenth of the stake is needed to sit down.
    data.m_Channel = 2;
    // Taken before the refused request as well as the accepted one. The single message expected
    // below therefore also proves that the refusal sent nothing.
    from = server.Received().size();
    data.RequestEnterChannel();
    EXPECT_EQ(chat->lines.back(), "T13064");
    data.m_Chips = 500000;
    data.RequestEnterChannel();
    // The body is one byte holding the chosen channel's index.
    EXPECT_EQ(Sent(from), (std::vector<FakeMessage>{{0x0307, std::string(1, '\2')}}));

    // The first value is the result, with 0 for success, and the second the state of the round.
    // State 2 puts the room in phase 2, where bets are taken.
    Deliver(0x0307, BaccaratEnterChannelReply(0, 2));
    EXPECT_EQ(manager->GetCurrentPage(), room);
    EXPECT_EQ(room->GetPhase(), 2);
    EXPECT_EQ(data.m_TableMaxBet, 5000000);
    EXPECT_EQ(chat->lines.back(), "T13015 T13037");

    Deliver(0x0305, BaccaratCountdown(7000, kTargets));
    EXPECT_TRUE(Played("MiniCardGame\\b_count9_6.wav"));
    EXPECT_EQ(data.m_Target[2].m_Limit, 1000000);
    EXPECT_EQ(data.m_Target[2].m_Other, 600);

    // The chips leave the player's stock at once and wait as the pending bet; nothing is sent
    // until the bet is confirmed on a target.
    EXPECT_TRUE(room->PlaceChip(500000));
    EXPECT_EQ(data.m_Chips, 0);
    from = server.Received().size();
    EXPECT_TRUE(room->ConfirmBet(2));
    // One byte for the target, then the amount in eight bytes with the lowest first.
    EXPECT_EQ(Sent(from), (std::vector<FakeMessage>{{0x0309, std::string(1, '\2') + BaccaratLe(500000, 8)}}));
    // The accepted bet moves from pending to placed. The chip count is taken from the reply, 12345
    // here, and not worked out locally, and the reply also resets the countdown and ends the wait.
    Deliver(0x0309, BaccaratBetReply(0, 6000, kTargets, 12345));
    EXPECT_EQ(data.m_PlacedThisRound, 500000);
    EXPECT_EQ(data.m_PendingBet, 0);
    EXPECT_EQ(data.m_Chips, 12345);
    EXPECT_EQ(data.m_Countdown, 6000u);
    EXPECT_EQ(data.m_ReplyPending, 0);

    // A bet placed this round keeps the player at the table.
    from = server.Received().size();
    room->RequestLeave();
    EXPECT_EQ(chat->lines.back(), "T13050");
    EXPECT_TRUE(Sent(from).empty());

    Deliver(0x030B, std::string(1, '\4'));
    EXPECT_EQ(room->GetPhase(), 3);
    // Outcome 2 is a tie. Each card is a suit and a number: hand A has 1 and 6, and hand B a 13,
    // which counts nothing in baccarat, and a 7, so both score 7.
    Deliver(0x0306, BaccaratCardsMessage(2, 7, 7, {{{0, 1}, {1, 6}, {0, 0}}}, {{{2, 13}, {3, 7}, {0, 0}}}));
    EXPECT_EQ(data.m_Winner, 2);
    EXPECT_EQ(data.m_HandB.m_Number[0], 13);
    // State 5 ends the round: the result goes into the history, and the winner returns to -1 so
    // that it cannot be recorded twice.
    Deliver(0x030B, std::string(1, '\5'));
    ASSERT_EQ(data.m_History.size(), 1u);
    EXPECT_EQ(data.m_History[0].m_Outcome, 2);
    EXPECT_EQ(data.m_History[0].m_Score, 7);
    EXPECT_EQ(data.m_CountTie, 1);
    EXPECT_EQ(data.m_Winner, -1);
    EXPECT_EQ(room->GetPhase(), 0);

    // A new round; then leaving goes back to the channel page with the history gone.
    Deliver(0x030B, std::string(1, '\1'));
    EXPECT_EQ(data.m_PlacedThisRound, 0);
    from = server.Received().size();
    room->RequestLeave();
    EXPECT_EQ(Sent(from), (std::vector<FakeMessage>{{0x0308, std::string(1, '\2')}}));
    // The leave request only marks leaving as pending. The channel and the history stay until the
    // server's answer arrives.
    EXPECT_EQ(data.m_LeavePending, 1);
    Deliver(0x0308, std::string(1, '\0'));
    EXPECT_EQ(data.m_Channel, -1);
    EXPECT_TRUE(data.m_History.empty());
    EXPECT_EQ(data.m_LeavePending, 0);
}

TEST_F(BaccaratTest, ChipsAndBetsAreRefusedByTheTableRules) {
    SitAtTable(10000000);
    struct Case {
        const char* name;
        int64_t pending;
        uint32_t countdown;
        uint8_t leaving;
        bool chip;  // else confirm on target 0
        int64_t chipAmount;
        const char* text;
    };
    // The numbers sit just past each rule. 4990000 pending plus a chip of 100000 is 5090000, over
    // the table's 5000000; 1000001 is one over the target's limit; 490000 is under the 500000 that
    // make a tenth of the maximum.
    const Case cases[] = {
        {"over the table maximum", 4990000, 20000, 0, true, 100000, "T13009"},
        {"betting closed", 0, 0, 0, true, 10000, "T13034"},
        {"leaving", 0, 20000, 1, true, 10000, "T13007"},
        {"nothing pending", 0, 20000, 0, false, 0, "T13045"},
        {"over the target's limit", 1000001, 20000, 0, false, 0, "T13009"},
        {"under a tenth of the maximum", 490000, 20000, 0, false, 0, "T13065"},
    };
    for (const Case& c : cases) {
        // All four fields are set for every case, so no case depends on what the one before it
        // left behind.
        data.m_PendingBet = c.pending;
        data.m_Countdown = c.countdown;
        data.m_LeavePending = c.leaving;
        data.m_Chips = 10000000;
        const size_t from = server.Received().size();
        const bool taken = c.chip ? room->PlaceChip(c.chipAmount) : room->ConfirmBet(0);
        EXPECT_FALSE(taken) << c.name;
        EXPECT_EQ(chat->lines.back(), c.text) << c.name;
        // A refusal must leave both the chips and the pending bet untouched, or chips would vanish
        // or double without the server knowing.
        EXPECT_EQ(data.m_Chips, 10000000) << c.name;
        EXPECT_EQ(data.m_PendingBet, c.pending) << c.name;
        EXPECT_TRUE(Sent(from).empty()) << c.name;
    }
    data.m_LeavePending = 0;
    data.m_PendingBet = 0;
    data.m_Countdown = 20000;
    // Here the table rules all allow the chip and only the player's stock of 5000 is too small for
    // it.
    data.m_Chips = 5000;
    EXPECT_FALSE(room->PlaceChip(10000));
    EXPECT_EQ(chat->lines.back(), "T13033");

    // The take-back button returns what is pending; with nothing pending it says nothing.
    data.m_Chips = 0;
    data.m_PendingBet = 30000;
    room->ReturnPendingBet();
    EXPECT_EQ(data.m_Chips, 30000);
    const size_t lines = chat->lines.size();
    room->ReturnPendingBet();
    EXPECT_EQ(chat->lines.size(), lines);

    // A refused bet gives its chips back.
    data.m_PendingBet = 600000;
    data.m_Chips = 0;
    ASSERT_TRUE(room->ConfirmBet(1));
    Deliver(0x0309, BaccaratBetReply(2, 0, kTargets, 99));
    // The chips come back from the pending bet, 0 plus 600000. The 99 in the refused reply is not
    // taken over.
    EXPECT_EQ(data.m_Chips, 600000);
    EXPECT_EQ(data.m_PendingBet, 0);
    EXPECT_EQ(data.m_ReplyPending, 0);
    EXPECT_EQ(CountLines("T13001"), 2);
}

TEST_F(BaccaratTest, ACardOutsideTheCardTablesDropsTheDeal) {
    SitAtTable(1000000);
    // Suits run from 0 to 3 and numbers from 0 to 13, with 0, 0 standing for no card. The cases
    // lie on both sides of those limits.
    const struct {
        BaccaratCard card;
        bool kept;
    } cases[] = {{{4, 1}, false}, {{0, 14}, false}, {{255, 0}, false}, {{3, 13}, true}, {{0, 0}, true}};
    for (const auto& c : cases) {
        // Reset before each deal, so a winner still at -1 and a number still at 0 show that the
        // whole message was dropped, not just the bad card.
        data.m_Winner = -1;
        data.m_HandB = BaccaratHand();
        Deliver(0x0306,
                BaccaratCardsMessage(1, 4, 9, {{{0, 2}, {1, 3}, {0, 0}}}, {{{1, 4}, {2, 5}, c.card}}));
        EXPECT_EQ(data.m_Winner, c.kept ? 1 : -1) << int(c.card.suit) << "/" << int(c.card.number);
        EXPECT_EQ(data.m_HandB.m_Number[2], c.kept ? c.card.number : 0);
    }
    // A cut-short message deals its missing card as zeros, a card of the tables: the deal stands.
    data.m_Winner = -1;
    // Fourteen bytes end just before the number of hand B's third card. 13 was written there, but
    // 0 is what arrives.
    Deliver(0x0306, BaccaratCardsMessage(1, 4, 9, {}, {{{1, 4}, {2, 5}, {3, 13}}}).substr(0, 14));
    EXPECT_EQ(data.m_Winner, 1);
    EXPECT_EQ(data.m_HandB.m_Number[2], 0);
}

// Joining a table in the middle of a round shows the round where it stands.
TEST_F(BaccaratTest, EnteringATableFollowsTheRoundStateItReports) {
    Deliver(0x0301, BaccaratEnterReply(0, {1, 2, 3, 4, 5, 6}, 10000000));
    // States 1 and 2 both open the betting phase. State 4 also enters phase 2 but shows the closed
    // picture and line, and state 5 goes straight to phase 5.
    const struct {
        uint8_t state;
        int16_t phase;
        bool closedEffect;
        bool closedLine;
    } cases[] = {{1, 2, false, false}, {2, 2, false, false}, {4, 2, true, true}, {5, 5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The effect and the phase are put back first, so that what is seen afterwards comes from
        // this entry and not from the previous case.
        room->GetSheet()->StopEffect(6);
        room->SetPhase(0);
        data.m_Channel = 1;
        data.RequestEnterChannel();
        Deliver(0x0307, BaccaratEnterChannelReply(0, c.state));
        EXPECT_EQ(manager->GetCurrentPage(), room);
        EXPECT_EQ(room->GetPhase(), c.phase);
        EXPECT_EQ(room->GetSheet()->IsEffectOn(6), c.closedEffect);
        EXPECT_EQ(chat->lines.back(), c.closedLine ? "T13063" : "T13014 T13037");
        EXPECT_EQ(data.m_TableMaxBet, 1000000);
    }
    // The result takes the "betting closed" picture away.
    room->GetSheet()->StartEffect(6);
    Deliver(0x030B, std::string(1, '\5'));
    EXPECT_FALSE(room->GetSheet()->IsEffectOn(6));
    EXPECT_EQ(room->GetPhase(), 0);
}

TEST_F(BaccaratTest, TheHistoryKeepsFiftyOutcomesAndTheSharesCountThem) {
    SitAtTable(1000000);
    for (int i = 0; i < 51; ++i) {
        // Entry 0 is the only outcome 1. From 1 to 50, the multiples of 3 are ties, which makes 16
        // ties and 34 of outcome 0.
        data.m_Winner = i == 0 ? 1 : (i % 3 == 0 ? 2 : 0);
        data.RecordRoundResult();
    }
    ASSERT_EQ(data.m_History.size(), 50u);
    EXPECT_EQ(data.m_CountOutcome1, 0) << "the only outcome-1 entry was the oldest";
    EXPECT_EQ(data.m_CountOutcome0 + data.m_CountTie, 50);
    // Recording puts the winner back to -1, so a second call without a new result adds nothing.
    data.RecordRoundResult();  // nothing waits to be recorded
    EXPECT_EQ(data.m_History.size(), 50u);

    // Only the list is emptied, yet the shares below must cover just the three new rounds: two of
    // three is 67 percent, one of three 33, and the numbers are padded to three places.
    data.m_History.clear();
    for (int outcome : {0, 0, 2}) {
        data.m_Winner = static_cast<int16_t>(outcome);
        data.RecordRoundResult();
    }
    room->Draw();
    EXPECT_EQ(Text(30), " 67 %");
    EXPECT_EQ(Text(31), " 33 %");
    EXPECT_EQ(Text(32), "  0 %");
}

TEST_F(BaccaratTest, CountdownVoicesTextAndBlink) {
    // The voice goes by the exact time reported: whole seconds such as 0 and 5000 have their own,
    // 9000 starts the longer one, and 6500 and 10000 are silent.
    const struct {
        uint32_t ms;
        const char* voice;
    } voices[] = {{0, "MiniCardGame\\b_count_voice0.wav"},
                  {5000, "MiniCardGame\\b_count_voice5.wav"},
                  {6500, nullptr},
                  {9000, "MiniCardGame\\b_count9_6.wav"},
                  {10000, nullptr}};
    for (const auto& v : voices) {
        sound.sounds.clear();
        Deliver(0x0305, BaccaratCountdown(v.ms, kTargets));
        if (v.voice)
            EXPECT_EQ(sound.sounds, std::vector<std::string>{v.voice}) << v.ms;
        else
            EXPECT_TRUE(sound.sounds.empty()) << v.ms;
    }

    // 65000 ms are 65 seconds, shown as one minute and five.
    data.m_Countdown = 65000;
    room->Draw();
    EXPECT_EQ(Text(29), "01 : 05");
    EXPECT_EQ(CUIGameRoom::CountdownColour(), 0xFF00FF00u);
    data.m_Countdown = 9000;
    std::vector<uint32_t> colours;
    // The first two draws at nine seconds are still green; the warning colours begin with the
    // third.
    for (int i = 0; i < 6; ++i) {
        room->Draw();
        colours.push_back(CUIGameRoom::CountdownColour());
    }
    EXPECT_EQ(Text(29), "00 : 09");
    EXPECT_EQ(colours[0], 0xFF00FF00u);
    EXPECT_EQ(colours[1], 0xFF00FF00u);
    EXPECT_NE(colours[2], 0xFF00FF00u);
    // Draws 2 and 5 must show opposite colours, whichever of the two the blinking happens to begin
    // with.
    EXPECT_EQ(colours[5], colours[2] == 0xFFFFFF00u ? 0xFFFF8000u : 0xFFFFFF00u)
        << "yellow and orange alternate";
    data.m_Countdown = 0;
    room->Draw();
    EXPECT_EQ(CUIGameRoom::CountdownColour(), 0xFFFFFFFFu);
}

TEST_F(BaccaratTest, ServerErrorsAndMoneyReplies) {
    // An error without a text of its own is shown by its number, once in the table's chat kind 19
    // and once as kind 6.
    data.ShowError(16);
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"Error Code : 16", "Error Code : 16"}));
    EXPECT_EQ(chat->kinds, (std::vector<int>{19, 6}));

    Deliver(0x0302, BaccaratGameMoney(31, 0, 777));
    EXPECT_EQ(data.m_Chips, 777);
    EXPECT_EQ(chat->lines.size(), 2u) << "a zero result shows nothing";
    // A negative result is a loss and plays its sound. The chip count comes from the message's
    // last field, not from subtracting 2500.
    Deliver(0x0302, BaccaratGameMoney(31, -2500, 700));
    EXPECT_TRUE(Played("MiniCardGame\\b_youlose.wav"));

    data.m_ReplyPending = 1;
    const size_t lines = chat->lines.size();
    Deliver(0x0304, BaccaratExchangeReply(0, 1000, 5000, 8000));
    EXPECT_EQ(chat->lines.size(), lines + 1) << "window 218 and the state take the reply once";
    EXPECT_EQ(data.m_ReplyPending, 0);
    EXPECT_EQ(data.m_Money, 5000);
    EXPECT_EQ(data.m_Chips, 8000);
    // An amount of 0 is turned down on the spot, with a chat line of kind 12.
    data.RequestMoneyToChips(0);
    EXPECT_EQ(chat->kinds.back(), 12);
}

// A cut answer is applied with its missing bytes as zero, so the wait for it ends and the booth takes the
// next request.
TEST_F(BaccaratTest, ACutAnswerIsAppliedAndEndsTheWait) {
    for (const uint16_t id : {0x0301, 0x0303, 0x0304, 0x0307, 0x0308, 0x0309}) {
        SCOPED_TRACE(id);
        // Both waits are set again for every message, so each answer has to clear its own. A wait
        // left standing would make every later request drop silently.
        data.m_ReplyPending = 1;
        data.m_LeavePending = 1;
        // The leave answer is delivered empty and the others with a single zero byte, which reads
        // as result 0, success.
        Deliver(id, std::string(1, '\0').substr(0, id == 0x0308 ? 0 : 1));
        EXPECT_EQ(data.m_ReplyPending, 0);
        EXPECT_EQ(data.m_LeavePending, id == 0x0308 ? 0 : 1) << "only the leave answer ends the leave";
    }
    const size_t from = server.Received().size();
    data.RequestEnter();
    EXPECT_EQ(Sent(from), (std::vector<FakeMessage>{{0x0301, std::string(1, '\0')}}));
}

// Window 218 makes the side pages, the table's sheet and chat, and answers them from the game state.
TEST_F(BaccaratTest, TheSidePagesWorkTheGameStateThroughWindow218) {
    Deliver(0x0301, BaccaratEnterReply(0, {11, 12, 13, 14, 15, 16}, 600000));
    auto* channel = dynamic_cast<CUIGameChannel*>(manager->GetCurrentPage());
    ASSERT_NE(channel, nullptr);
    EXPECT_NE(dynamic_cast<CUIChangeBooth*>(manager->GetPage(CUIBaccaratMgr::kBoothPage)), nullptr);
    EXPECT_NE(dynamic_cast<CUIBaccaratHelp*>(manager->GetPage(CUIBaccaratMgr::kHelpPage)), nullptr);
    ASSERT_NE(room->GetSheet(), nullptr);
    ASSERT_NE(room->GetChat(), nullptr);
    EXPECT_EQ(manager->GetChannelValue(5), 16);
    // An index past the six channels answers an empty name instead of reading beyond the list.
    EXPECT_EQ(manager->GetChannelName(9), "");

    manager->SetChannel(2);
    const CUIControlBase* enter = channel->GetControl(CUIGameChannel::kEnterButton);
    ASSERT_NE(enter, nullptr);
    // The click goes through the real page, manager and state. 600000 chips cover the 500000 that
    // channel 2 requires, so the request goes out.
    env.MoveMouse(enter->m_X + enter->m_Width / 2, enter->m_Y + enter->m_Height / 2);
    const size_t from = server.Received().size();
    channel->OnLButtonDown();
    EXPECT_TRUE(channel->OnLButtonUp());
    EXPECT_EQ(Sent(from), (std::vector<FakeMessage>{{0x0307, std::string(1, '\2')}}));
    Deliver(0x0307, BaccaratEnterChannelReply(0, 2));
    EXPECT_EQ(manager->GetCurrentPage(), room);
    // The prefix is refreshed by hand here so that it follows the channel chosen since the chat
    // was made.
    room->GetChat()->RefreshChatKind();
    EXPECT_EQ(room->GetChat()->GetPrefix(), "[" + data.m_Channels[2].m_Name + "]:");

    // The table's effects and the round's scores land on its sheet.
    room->StartEffect(6);
    EXPECT_TRUE(room->GetSheet()->IsEffectOn(6));
    room->StopEffect(6);
    EXPECT_FALSE(room->GetSheet()->IsEffectOn(6));
}

// The reveal, driven frame by frame with a fixed frame time.
class BaccaratRevealTest : public BaccaratTest {
protected:
    // A failed assertion in the base setup only returns from that function, so the check is needed
    // before the room pointer is used.
    void SetUp() override {
        BaccaratTest::SetUp();
        if (HasFatalFailure()) return;
        card = room->GetCardWindow();
        room->ResetTable();
    }
    // One frame; answers the flip frame drawn in it (-1 for none).
    int Frame(float dt = 0.05f) {
        // The batch is cleared first, so the sprites belong to this frame alone. Controls 109 to
        // 148 are the 40 pictures of the flip, and a sprite of control 119 therefore means flip
        // frame 10.
        env.batcher.Clear();
        card->Update(dt);
        card->DrawPhase(3);
        int flip = -1;
        for (const auto& s : env.batcher.sprites) {
            const int id = CardControl(s.texture);
            if (id >= 109 && id <= 148) flip = id - 109;
        }
        return flip;
    }
    bool Drawn(int control) const {
        for (const auto& s : env.batcher.sprites)
            if (CardControl(s.texture) == control) return true;
        return false;
    }
    // Writes the hands straight into the state without a message. The winner is set as well,
    // because a round without one is not recorded when the reveal ends.
    void Deal(const BaccaratCards& a, const BaccaratCards& b) {
        data.m_HandA = BaccaratHand();
        data.m_HandB = BaccaratHand();
        for (int i = 0; i < 3; ++i) {
            data.m_HandA.m_Suit[i] = a[i].suit;
            data.m_HandA.m_Number[i] = a[i].number;
            data.m_HandB.m_Suit[i] = b[i].suit;
            data.m_HandB.m_Number[i] = b[i].number;
        }
        data.m_Winner = 1;
    }

    CUIPlayingCard* card = nullptr;
};

TEST_F(BaccaratRevealTest, FlipSoundsStartAtFrames30And33AndTheRoundIsRecordedOnce) {
    // Hand A stands on two cards, its third being 0, 0, while hand B draws a third. The reveal
    // thus runs its longer form for one hand only.
    Deal({{{0, 1}, {0, 2}, {0, 0}}}, {{{1, 3}, {1, 4}, {2, 5}}});
    std::vector<int> soundFramesA, soundFramesB;
    bool secondCoveredWhileFirstFlips = true;
    int frames = 0;
    // The recorded round marks the end of the reveal. The limit of 5000 frames keeps the test from
    // hanging if that never comes.
    while (data.m_History.empty() && frames < 5000) {
        // Remembering the count lets the loop pair every new sound with the flip frame drawn in
        // the same step.
        const size_t before = sound.sounds.size();
        const int flip = Frame();
        ++frames;
        for (size_t i = before; i < sound.sounds.size(); ++i) {
            if (sound.sounds[i] == "MiniCardGame\\b_prince_open.wav") soundFramesA.push_back(flip);
            if (sound.sounds[i] == "MiniCardGame\\b_bishop_open.wav") soundFramesB.push_back(flip);
        }
        // While hand A's first card flips, its second card shows the cover.
        if (!card->m_Anim.stepDone[0] && card->m_Anim.covered && !card->m_Anim.firstFlipped && flip >= 0)
            secondCoveredWhileFirstFlips = secondCoveredWhileFirstFlips && Drawn(108);
    }
    ASSERT_EQ(data.m_History.size(), 1u) << "the reveal ends";
    EXPECT_EQ(soundFramesA, (std::vector<int>{30, 30})) << "each card of the pair plays its own sound";
    EXPECT_EQ(soundFramesB, (std::vector<int>{33, 33, 33})) << "hand B's pair and its third card";
    EXPECT_TRUE(secondCoveredWhileFirstFlips);
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "MiniCardGame\\b_koong.wav"), 2);
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "MiniCardGame\\b_bg_card_one.wav"), 1);

    // Further frames keep showing every card and record nothing more.
    Frame();
    Frame();
    EXPECT_EQ(data.m_History.size(), 1u);
    // A small face is control suit times 13 plus number: suit 1 with 3 and 4 gives 16 and 17, and
    // suit 2 with 5 gives 31.
    EXPECT_TRUE(Drawn(1) && Drawn(2) && Drawn(16) && Drawn(17) && Drawn(2 * 13 + 5)) << "small faces at rest";
}

TEST_F(BaccaratRevealTest, WithoutThirdCardsTheFifthStepEndsAtOnceAndAPausedFlipContinues) {
    Deal({{{0, 1}, {0, 2}, {0, 0}}}, {{{1, 3}, {1, 4}, {0, 0}}});
    // Up to the middle of hand A's first flip.
    int flip = -1;
    // The limit of 1000 frames stops the search if no flip comes; the assertion after it then
    // fails.
    for (int i = 0; i < 1000 && flip < 10; ++i) flip = Frame();
    ASSERT_EQ(flip, 10);
    const float clock = card->m_Anim.flipClock;
    card->DrawPhase(0);  // leaving phase 3 freezes the reveal
    // A whole second passes outside phase 3. The flip clock must not take it in, or the flip would
    // jump ahead on return.
    card->Update(1.0f);
    card->DrawPhase(0);
    EXPECT_EQ(card->m_Anim.flipClock, clock);
    EXPECT_GE(Frame(), 10);

    while (!card->m_Anim.stepDone[3]) Frame();
    // With neither hand holding a third card, step 5 has nothing to show, so one frame has to both
    // finish it and record the round.
    Frame();
    EXPECT_TRUE(card->m_Anim.stepDone[4]) << "step 5 ends in its first frame";
    EXPECT_EQ(data.m_History.size(), 1u) << "and the round is recorded in that frame";
}

TEST_F(BaccaratRevealTest, ThePhaseOneDealFliesEachCardFromTheDeck) {
    const CardSpotRow::Point deck = card->m_DeckPos;
    env.batcher.Clear();
    // With no time elapsed, the only sprite is the first card, still lying on the deck.
    card->Update(0.0f);
    card->DrawPhase(1);
    ASSERT_EQ(env.batcher.sprites.size(), 1u);
    EXPECT_EQ(env.batcher.sprites[0].x, deck.x) << "a frame time of 0 moves nothing";
    // 200 frames of 0.05 make ten seconds, enough for all four cards to land. The deal sound is
    // heard once for each, two cards per hand.
    for (int i = 0; i < 200; ++i) {
        card->Update(0.05f);
        card->DrawPhase(1);
    }
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "MiniCardGame\\b_card_dill.wav"), 4);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(card->m_SpotsA[CUIPlayingCard::kDealRow].m_Placed[i]);
        EXPECT_TRUE(card->m_SpotsB[CUIPlayingCard::kDealRow].m_Placed[i]);
    }
}

}  // namespace baccarattest

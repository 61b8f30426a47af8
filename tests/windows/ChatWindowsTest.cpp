#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/ChatMessageBuilders.h"
#include "net/messages/SocialMessageHooks.h"
#include "support/RecordingServices.h"
#include "support/WorldScript.h"
#include "ui/CUIWindowMgr.h"
#include "windows/ChatTestWorld.h"
#include "windows/chat/ChatWindowServices.h"

namespace {

using chattest::ChatWorld;
using chattest::Tx;
using testsupport::FakeMessage;

TEST_F(ChatWorld, FeedbackLinesTakeTheColourOfTheirKind) {
    const struct {
        int kind;
        int32_t colour;  // -1: nothing printed
    } cases[] = {{0, 23},  {1, 25},  {2, 26},  {3, 24},  {4, 26},  {5, 27},  {6, 28},
                 {12, 28}, {13, 34}, {14, 30}, {15, 32}, {16, 18}, {17, 31}, {18, 36},
                 {19, 28}, {20, -1}, {21, 36}, {22, 17}, {23, 28}, {24, -1}, {-1, -1}};
    for (const auto& c : cases) {
        main.lines.clear();
        system.lines.clear();
        set->AddSystemMessage("done", c.kind);
        // Every window gets the line; its own filter decides what it shows.
        EXPECT_EQ(system.lines.size(), main.lines.size());
        if (c.colour < 0) {
            EXPECT_TRUE(main.lines.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(main.lines.size(), 1u) << c.kind;
        EXPECT_EQ(main.lines[0].colour, c.colour) << c.kind;
        EXPECT_EQ(main.lines[0].kind, c.kind);
    }

    // A long formatted line is printed whole, and text is never taken as a format.
    const std::string longName(600, 'x');
    main.lines.clear();
    set->AddSystemMessageF(12, "%s %d", longName.c_str(), 5);
    ASSERT_EQ(main.lines.size(), 1u);
    EXPECT_EQ(main.lines[0].text, longName + " 5");
    set->AddSystemMessage("%s%s%n", 12);
    EXPECT_EQ(main.lines.back().text, "%s%s%n");
}

// A printed system line asks the sound system for its voice by the line's own text.
TEST_F(ChatWorld, PrintedSystemLinesAskForTheirMessageVoice) {
    testsupport::RecordingSound sound;
    set->AddSystemMessage("The gate opens.", 12);
    set->AddSystemMessage("not printed", 20);
    EXPECT_EQ(sound.messageVoices, std::vector<std::string>{"The gate opens."});
    EXPECT_TRUE(sound.voices.empty());
}

TEST_F(ChatWorld, ChatLinesCarryTheirChannelLabelAndColour) {
    world.SetFeature(16, true);
    const struct {
        uint16_t kind;
        std::string line;  // empty: dropped
        int32_t colour;
    } cases[] = {
        {0, "Ann : hi", 23},
        {1, Tx(44) + "Ann : hi", 25},
        {2, Tx(87) + "Ann : hi", 26},
        {3, Tx(43) + "Ann : hi", 24},
        {4, Tx(49) + "Ann : hi", 33},
        {17, Tx(45) + "Ann : hi", 26},
        {19, "Ann : hi", 13},
        {23, "Ann : hi", 13},
        {6, "hi", 28},
        {5, "Ann" + Tx(47) + " : hi", 27},
        {7, "", 0},
        {20, "", 0},
    };
    for (const auto& c : cases) {
        main.lines.clear();
        set->AddChatMessage(c.kind, "hi", "Ann", 5, false, false);
        if (c.line.empty()) {
            EXPECT_TRUE(main.lines.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(main.lines.size(), 1u) << c.kind;
        EXPECT_EQ(main.lines[0].text, c.line) << c.kind;
        EXPECT_EQ(main.lines[0].colour, c.colour) << c.kind;
        // Highlighted, any kind takes colour 29.
        set->AddChatMessage(c.kind, "hi", "Ann", 5, false, true);
        EXPECT_EQ(main.lines.back().colour, 29) << c.kind;
    }
    // With one guild channel a guild line takes the shared guild label.
    world.SetFeature(16, false);
    set->AddChatMessage(2, "hi", "Ann", 5, false, false);
    EXPECT_EQ(main.lines.back().text, Tx(45) + "Ann : hi");
}

TEST_F(ChatWorld, BlockedSendersAreDroppedButWhispersNeverAre) {
    struct Finder : PlayerFinderLink {
        void PrintError(uint8_t) override {}
        void SetFriendList(const std::vector<FriendEntry>&) override {}
        void AddFriend(const FriendEntry&) override {}
        void RemoveFriend(uint32_t) override {}
        void CloseFriendInviteBox() override {}
        void ShowFriendInvite(uint32_t, const std::string&) override {}
        void SetBlockList(const std::vector<BlockEntry>&) override {}
        void AddBlock(const BlockEntry&) override {}
        void RemoveBlock(uint32_t) override {}
        void SetSearchOption(uint8_t, bool) override {}
        void SetSearchResults(uint32_t, const std::vector<SearchResultEntry>&) override {}
        bool IsBlocked(uint32_t id) const override { return id == 5 || id == 0; }
    } finder;
    // The player finder's block list is the social subsystem's (its page is the neighbour here).
    SocialMessageHooks& hooks = GetSocialMessageHooks();
    auto saved = hooks.playerFinder;
    hooks.playerFinder = [&finder]() -> PlayerFinderLink* { return &finder; };
    Deliver(0x1F03, fixtures::ChatLineBody({5, "Ann", 0, "hi", {}}));
    EXPECT_TRUE(main.lines.empty());
    Deliver(0x1F03, fixtures::ChatLineBody({6, "Bob", 0, "hi", {}}));
    EXPECT_EQ(Texts(main), std::vector<std::string>{"Bob : hi"});
    hooks.playerFinder = saved;
}

TEST_F(ChatWorld, SendingIsMutedAfterFiveLinesInThreeSeconds) {
    for (int i = 0; i < 6; ++i) {
        set->SendChat(0, ("line" + std::to_string(i)).c_str(), "Hero", &main);
        world.clock.Advance(0.4);
    }
    std::vector<FakeMessage> sent = Sent(5);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].id, 0x1F03);
    EXPECT_EQ(sent[4].body, fixtures::SentChatLine(kHeroId, "line4"));
    ASSERT_FALSE(main.lines.empty());
    EXPECT_EQ(main.lines.back().text, Tx(67));
    EXPECT_EQ(main.lines.back().kind, 12);

    world.clock.Advance(10.0);
    set->SendChat(0, "again", "Hero", &main);
    EXPECT_EQ(main.lines.back().text, Tx(35) + " 5 " + Tx(36));
    world.clock.Advance(4 * 60.0);
    set->SendChat(0, "again", "Hero", &main);
    EXPECT_EQ(main.lines.back().text, Tx(35) + " 1 " + Tx(36));

    world.clock.Advance(60.0);
    set->SendChat(0, "free", "Hero", &main);
    EXPECT_EQ(Sent(6).size(), 6u);
    // A fresh window: the next line 3.0 s after it starts another with count 0.
    EXPECT_EQ(set->m_FloodCount, 0.0);
    world.clock.Advance(3.0);
    set->SendChat(0, "later", "Hero", &main);
    EXPECT_EQ(set->m_FloodCount, 0.0);
    EXPECT_EQ(set->m_MuteSeconds, 0.0);
}

TEST_F(ChatWorld, PayloadsAreTheRecordsOfTheirChannel) {
    world.SetFeature(16, true);
    set->SendChat(3, "shout", "Hero", &main);
    EXPECT_EQ(main.GetChatKind(), 3);
    set->SendChat(1, "party", "Hero", &main);
    set->SendChat(17, "rank", "Hero", nullptr);
    set->SendChat(5, "psst", "Ann", nullptr);
    world.clock.Advance(5.0);
    set->SendChat(0, std::string(161, 'x').c_str(), "Hero", nullptr);  // over 160: not sent
    set->SendChat(12, "feedback kinds are not sent", "Hero", nullptr);
    const std::string korean = "\xC7\xD1\xB1\xDB";  // code page 949 bytes go out as they are
    set->SendChat(0, korean.c_str(), "Hero", nullptr);
    const std::vector<FakeMessage> sent = Sent(5);
    const std::vector<FakeMessage> expected = {
        {0x1F04, fixtures::SentChatLine(kHeroId, "shout", true)},
        {0x1F06, fixtures::SentChatLine(kHeroId, "party")},
        {0x1F1D, fixtures::SentChatLine(kHeroId, "rank")},
        {0x1F05, fixtures::SentWhisper(kHeroId, "Ann", "psst")},
        {0x1F03, fixtures::SentChatLine(kHeroId, korean)},
    };
    EXPECT_EQ(sent, expected);

    // One guild channel: a rank line goes out as a guild line, and the guild prefix is the rank one.
    world.SetFeature(16, false);
    set->SendChat(17, "rank", "Hero", nullptr);
    EXPECT_EQ(Sent(6).back().id, 0x1F07);
    EXPECT_EQ(set->GetKindPrefix(2), Tx(100064));
}

TEST_F(ChatWorld, WhisperNamesFollowTheConversation) {
    // A 21-byte name sends nothing and prints nothing, but counts in the flood window.
    set->SendChat(5, "hi", std::string(21, 'n').c_str(), nullptr);
    EXPECT_TRUE(main.lines.empty());
    EXPECT_EQ(set->m_FloodWindowStart, kClockStart);

    // To one's own name: sent, and its echo prints nothing.
    set->SendChat(5, "me", "Hero", nullptr);
    EXPECT_EQ(Sent(1).size(), 1u);
    EXPECT_TRUE(main.lines.empty());

    // An incoming whisper from A: the prefix shows A.
    Deliver(0x1F05, fixtures::WhisperBody({0, "Ann", "hello", {}}));
    EXPECT_EQ(Texts(main), std::vector<std::string>{"Ann" + Tx(47) + " : hello"});
    EXPECT_EQ(set->GetKindPrefix(5), "Ann" + Tx(100066));

    // A sent whisper to B: both names B, and the echo shows it.
    set->SendChat(5, "yo", "Bob", nullptr);
    EXPECT_EQ(set->m_WhisperName, "Bob");
    EXPECT_EQ(set->m_ReplyName, "Bob");
    EXPECT_EQ(main.lines.back().text, "Bob" + Tx(46) + " : yo");
    EXPECT_EQ(set->GetKindPrefix(5), "Bob" + Tx(100066));

    // Refused whispers are dropped; a failed whisper prints its code's text (an unknown code an empty line).
    set->SetWhispersAccepted(false);
    main.lines.clear();
    Deliver(0x1F05, fixtures::WhisperBody({0, "Ann", "again", {}}));
    EXPECT_TRUE(main.lines.empty());
    Deliver(0x1F05, fixtures::WhisperBody({4, "", "", {}}));
    Deliver(0x1F05, fixtures::WhisperBody({5, "", "", {}}));
    EXPECT_EQ(Texts(main), (std::vector<std::string>{Tx(1304), ""}));

    // At the baccarat table the error shows once more in the table's pane.
    auto& baccarat = CUIWindowMgr::Hooks().baccaratRunning;
    const std::function<bool()> savedBaccarat = baccarat;
    baccarat = [] { return true; };
    main.lines.clear();
    Deliver(0x1F05, fixtures::WhisperBody({17, "", "", {}}));
    baccarat = savedBaccarat;
    ASSERT_EQ(main.lines.size(), 2u);
    EXPECT_EQ(main.lines[0].kind, 12);
    EXPECT_EQ(main.lines[1].kind, 19);
    EXPECT_EQ(main.lines[1].text, Tx(1305));
}

TEST_F(ChatWorld, LocalModeShowsTypedLinesAtOnce) {
    set->SendChat(1, "party time", "Hero", nullptr);
    EXPECT_TRUE(main.lines.empty()) << "outside the local mode a line shows when the server sends it back";
    world.variables.SetFloat("LOCALMODE", 1.0f);
    set->SendChat(1, "party time", "Hero", nullptr);
    ASSERT_EQ(main.lines.size(), 1u);
    EXPECT_EQ(main.lines[0].text, Tx(44) + "Hero : party time");
    world.variables.SetFloat("LOCALMODE", 0.0f);
}

// The sample's map server greets the player at entry with a notice, a line and a whisper, and sends what
// the player says back as its own chat line, which the client shows under the player's own name.
TEST_F(ChatWorld, TheSampleServerGreetsAndEchoesThePlayer) {
    const float centre[3] = {1000, 50, 1000};
    testsupport::WorldScript script(centre);
    script.Attach(server);
    for (const FakeMessage& m : script.NextMessages())
        if ((m.id >> 8) == 0x1F) Deliver(m.id, m.body);
    EXPECT_EQ(Texts(main), (std::vector<std::string>{
                               Tx(512) + testsupport::WorldScript::kNoticeText,
                               std::string("Wanderer : ") + testsupport::WorldScript::kChatText,
                               "Wanderer" + Tx(47) + " : " + testsupport::WorldScript::kWhisperText}));

    main.lines.clear();
    const std::string korean = "\xBE\xC8\xB3\xE7";
    set->SendChat(0, korean.c_str(), "Hero", &main);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (main.lines.empty() && std::chrono::steady_clock::now() < end) {
        disposer.ReceivePackets(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Texts(main), std::vector<std::string>{"Hero : " + korean});
    EXPECT_EQ(script.Heard(), std::vector<std::string>{korean});
}

// The hub's chat services over the set: typed text leaves as chat, system lines reach the windows, and a
// slash line without a command processor is not taken.
TEST_F(ChatWorld, ChatServicesSendTypedLinesThroughTheSet) {
    ChatWindowServices services(*set);
    EXPECT_FALSE(services.IsStandIn());
    services.AddSystemMessage("You found 3 gold", 12);
    EXPECT_EQ(Texts(main), std::vector<std::string>{"You found 3 gold"});
    EXPECT_TRUE(services.ProcessInputText("hello"));
    EXPECT_FALSE(services.ProcessInputText("/who"));
    EXPECT_EQ(Sent(1), (std::vector<FakeMessage>{{0x1F03, fixtures::SentChatLine(kHeroId, "hello")}}));
    set->clear();
    EXPECT_FALSE(services.ProcessInputText("nobody hears"));
}

}  // namespace

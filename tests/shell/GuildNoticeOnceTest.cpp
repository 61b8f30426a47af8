// The guild notice through the client's own installation: the game frame prints it into the chat on its
// first update in the world, once, and only when the guild exists by then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "shell/GameClientManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "support/HeadlessClient.h"
#include "support/ScopedFeatures.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/GuildDataManager.h"

namespace guildnoticeonce {
namespace {

// The same type is registered as an entity script and used for the hero, and the script has to
// come first.
constexpr uint32_t kNoticeHeroType = 0x30104;
constexpr uint32_t kNoticeHeroId = 77;
constexpr const char* kNotice = "Siege at nine";

// A chat window that keeps every line the set hands it.
class LineRecorder : public CUIChatBaseWindow {
public:
    LineRecorder() : CUIChatBaseWindow(253, 0, 0, 0, 0) {}
    void AddChatLine(uint16_t kind, const char* text, int32_t) override {
        // A null text is kept as an empty line, so lines and kinds stay the same length and share
        // their indices.
        lines.emplace_back(text ? text : "");
        kinds.push_back(kind);
    }
    // Counts lines, not occurrences: a line that holds the part twice still counts once.
    int CountWith(const std::string& part) const {
        int count = 0;
        for (const std::string& line : lines) count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }
    std::vector<std::string> lines;
    std::vector<uint16_t> kinds;
};

// Brings up a whole headless client in the order it needs: features, game frame, local player,
// then the recorder in the chat. No Update runs here, so the first one, on which the notice
// depends, is left to each test.
class GuildNoticeOnceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        m_Client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(m_Client->Manager()->IsReady());
        m_Client->AddEntityScript(kNoticeHeroType);
        // The client takes its own version key; the features are set on it before the windows are built.
        m_Features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{93, 1}});
        ASSERT_TRUE(m_Client->EnterGameFrame());
        m_Frame = GameDocFrameClass::GetInstance();
        ASSERT_NE(m_Frame, nullptr);
        ASSERT_TRUE(m_Client->CreateLocalPlayer(testsupport::HeadlessClient::Character(
            kNoticeHeroType, kNoticeHeroId, "Aldric", 2000.0f, 2000.0f)));
        m_Hero = CPlayer::GetLocalPlayer();
        ASSERT_NE(m_Hero, nullptr);
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        ASSERT_NE(windows, nullptr);
        // The guild windows and the message manager are checked here, so a test that expects no
        // notice cannot pass merely because they are absent.
        ASSERT_NE(windows->FindWindowById(CGuildWindowMgr3::kWindowId), nullptr);
        ASSERT_NE(CUIGuildMsgManager::Find(), nullptr);
        m_Chat = CChatWindows::GetInstance();
        ASSERT_NE(m_Chat, nullptr);
        m_Chat->Register(&m_Recorder);
    }
    void TearDown() override {
        // Looked up again instead of using m_Chat, since SetUp may have stopped before it was set.
        // The recorder is taken out while the chat still exists.
        if (CChatWindows* chat = CChatWindows::GetInstance()) chat->remove(&m_Recorder);
        m_Client.reset();
        // Released after the client, so the feature stays in force while the client shuts down.
        m_Features.reset();
        SetClientLogToStderr(true);
    }
    // The guild is entered both on the hero and in the guild data, with the same id and name.
    // Tests call this before or after the first Update to choose the case.
    void JoinGuild() {
        m_Hero->SetGuild(900, "Lions");
        GuildDataManager& guilds = GuildDataManager::Instance();
        guilds.SetGuildId(900);
        guilds.SetGuildNameText("Lions");
        guilds.SetNotice(kNotice);
        ASSERT_TRUE(guilds.HasGuild());
    }

    std::unique_ptr<testsupport::HeadlessClient> m_Client;
    std::unique_ptr<testsupport::ScopedFeatures> m_Features;
    // These three pointers are borrowed from the running client and are not to be used once
    // m_Client is reset.
    GameDocFrameClass* m_Frame = nullptr;
    CPlayer* m_Hero = nullptr;
    CChatWindows* m_Chat = nullptr;
    LineRecorder m_Recorder;
};

TEST_F(GuildNoticeOnceTest, TheFirstUpdateInTheWorldPrintsTheNoticeOnce) {
    JoinGuild();
    m_Frame->Update(0.05);
    // An ASSERT, because the search below is dereferenced and needs a line that matches.
    ASSERT_EQ(m_Recorder.CountWith(kNotice), 1);
    // The guild channel's line: a blank, the notice word, " : " and the notice as typed.
    const char* word = GameText(7753);
    const auto line = std::find_if(m_Recorder.lines.begin(), m_Recorder.lines.end(),
                                   [](const std::string& l) { return l.find(kNotice) != std::string::npos; });
    // The word may be missing from the text table; the line then starts with the blank directly
    // followed by the separator.
    EXPECT_EQ(*line, std::string(" ") + (word ? word : "") + " : " + kNotice);
    // The position of the line found gives the index of its kind.
    EXPECT_EQ(m_Recorder.kinds[static_cast<size_t>(line - m_Recorder.lines.begin())], 3);
    m_Frame->Update(0.05);
    m_Frame->Update(0.05);
    EXPECT_EQ(m_Recorder.CountWith(kNotice), 1) << "later updates print nothing";
}

TEST_F(GuildNoticeOnceTest, AGuildThatArrivesAfterTheFirstUpdateGetsNoNotice) {
    // This update passes without a guild and uses up the single chance, so the notice set
    // afterwards is never printed.
    m_Frame->Update(0.05);
    JoinGuild();
    m_Frame->Update(0.05);
    EXPECT_EQ(m_Recorder.CountWith(kNotice), 0);
}

TEST_F(GuildNoticeOnceTest, WithoutItsFeatureTheNoticeIsNotPrinted) {
    // Overrides the fixture's value of 1 after the windows are built, so the feature has to be
    // looked at when the notice is due. It ends with the test body, before TearDown releases the
    // outer one.
    const testsupport::ScopedFeatures off{{{93, 0}}};
    JoinGuild();
    m_Frame->Update(0.05);
    EXPECT_EQ(m_Recorder.CountWith(kNotice), 0);
}

}  // namespace
}  // namespace guildnoticeonce

// The game master's notice box as the chat family's notices drive it: a new notice replaces the text
// and places the box, an appended one adds to it, a text past its bounds changes nothing, and the
// close button empties the box; the help window opens the FAQ page with its values encoded.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ChannelChatWorld.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/LoginState.h"
#include "fixtures/ChatMessageBuilders.h"
#include "net/CPacketWriter.h"
#include "net/messages/MapLoginChain.h"
#include "platform/win32/Process.h"
#include "shell/CompositionRoot.h"
#include "support/BugReportCapture.h"
#include "support/ChatLayouts.h"
#include "ui/CUIControlBase.h"
#include "windows/chat/ChatMessages.h"
#include "windows/hud/CUIGMNoticeBox.h"
#include "windows/hud/CUIGMWebRequest.h"

namespace {

using chattest::ChatTestWorld;

chattest::ChatWorldOptions GmOptions(int controls) {
    chattest::ChatWorldOptions options;
    options.beforeWindows = [controls](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/GM_Messege.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmNoticeLayout(controls));
    };
    return options;
}

void Read(int (*reader)(CPacketReader*), const std::string& body) {
    CPacketReader r(static_cast<int>(body.size()), body.data());
    reader(&r);
}

std::vector<std::string> Rows(const CUIGMNoticeBox& box) {
    std::vector<std::string> rows;
    if (auto* list = dynamic_cast<CUIControlListBox*>(box.GetControl(CUIGMNoticeBox::kTextList)))
        for (int i = 0; i < list->GetRowCount(); ++i) rows.emplace_back(list->GetRowText(i));
    return rows;
}

struct GameStarted {
    GameStarted() { g_bGameStarted = 1; }
    ~GameStarted() { g_bGameStarted = 0; }
};

TEST(GmNoticeBox, NoticesReplaceOrAppendAndTheCloseButtonEmptiesTheBox) {
    ChatTestWorld chat(GmOptions(CUIGMNoticeBox::kControlCount));
    GameStarted started;
    auto* box = chat.Window<CUIGMNoticeBox>(CUIGMNoticeBox::kWindowId);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(chat.manager->IsWindowOpen(CUIGMNoticeBox::kWindowId));

    Read(Unflat_1F0C, fixtures::NoticeBody(0, "first line\r\nsecond"));
    ASSERT_TRUE(chat.manager->IsWindowOpen(CUIGMNoticeBox::kWindowId));
    EXPECT_EQ(box->m_X, 0);
    EXPECT_EQ(box->m_Y, 150);
    EXPECT_EQ(Rows(*box), (std::vector<std::string>{"first line", "second"}));
    Read(Unflat_1F0D, fixtures::NoticeBody(0, "more"));
    Read(Unflat_1F0D, fixtures::NoticeBody(0, "and more"));
    EXPECT_EQ(Rows(*box), (std::vector<std::string>{"first line", "second", "more", "and more"}));
    Read(Unflat_1F0A, fixtures::NoticeBody(1, "from the game master"));
    EXPECT_EQ(Rows(*box), (std::vector<std::string>{"from the game master"}));

    // Past 2048 bytes, or a length beyond the body: nothing changes.
    Read(Unflat_1F0C, fixtures::NoticeBody(0, std::string(2049, 'n')));
    Read(Unflat_1F0C, fixtures::NoticeBody(0, "short", uint16_t{400}));
    EXPECT_EQ(Rows(*box), (std::vector<std::string>{"from the game master"}));
    Read(Unflat_1F0C, fixtures::NoticeBody(0, std::string(2047, 'n')));
    EXPECT_FALSE(Rows(*box).empty()) << "a text below the list's 2048-byte bound is shown";

    const CUIControlBase* close = box->GetControl(CUIGMNoticeBox::kCloseButton);
    ASSERT_NE(close, nullptr);
    chat.env.MoveMouse(close->m_X + close->m_Width / 2, close->m_Y + close->m_Height / 2);
    chat.env.input.m_LeftButton = 1;
    chat.manager->OnLButtonDown();
    chat.env.input.m_LeftButton = 0;
    chat.manager->OnLButtonUp();
    EXPECT_FALSE(chat.manager->IsWindowOpen(CUIGMNoticeBox::kWindowId));
    EXPECT_TRUE(Rows(*box).empty());
}

TEST(GmNoticeBox, ALayoutOfAnotherShapeIsReportedAndTheBoxStays) {
    ChatTestWorld chat(GmOptions(2));
    EXPECT_NE(chat.Window<CUIGMNoticeBox>(CUIGMNoticeBox::kWindowId), nullptr);
    // The world's set-up has its own settings; a box made again under the capture shows the report.
    testsupport::BugReportCapture reports;
    CUIGMNoticeBox again(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(again.GetControlCount(), 2);
    EXPECT_EQ(reports.Count("GM_Messege.ui"), 1u);
}

TEST(GmHelpWindow, OpensTheFaqPageWithItsValuesEncodedAndOnlyWhereAHostIsConfigured) {
    chattest::ChatWorldOptions options;
    options.beforeWindows = [](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/GM_Help.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmHelpLayout());
    };
    ChatTestWorld chat(options);
    std::vector<std::string> opened;
    win32::SetShellOpenHook([&](std::string_view address) { opened.emplace_back(address); });
    const LoginState saved = g_LoginState;
    g_LoginState.accountId = "te st&x=1";
    g_LoginState.serverNumber = 3;

    chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
    EXPECT_TRUE(opened.empty()) << "no FAQ host configured";
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
    chat.world.variables.SetString("GM_FAQ_HOST", "https://help.zerav.example/");
    chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              "https://help.zerav.example/customboard/"
              "faq_list.asp?strid=te%20st%26x%3d1&char_name=Hero&serverid=3");

    win32::SetShellOpenHook(nullptr);
    g_LoginState = saved;
}

}  // namespace

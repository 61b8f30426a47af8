// The game master's notice box as the chat family's notices drive it: a new notice replaces the text
// and places the box, an appended one adds to it, a text past its bounds changes nothing, and the
// close button empties the box; the help window opens the FAQ page with its values encoded, says so
// when the page does not come, wraps and scrolls a long one and follows its links.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ChannelChatWorld.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/LoginState.h"
#include "fixtures/ChatMessageBuilders.h"
#include "net/CPacketWriter.h"
#include "net/messages/MapLoginChain.h"
#include "shell/CompositionRoot.h"
#include "support/BugReportCapture.h"
#include "support/ChatLayouts.h"
#include "support/LoopbackHttpServer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/chat/ChatMessages.h"
#include "windows/hud/CUIGMNoticeBox.h"
#include "windows/hud/CUIGMWebRequest.h"

namespace {

using chattest::ChatTestWorld;

// The number of controls is a parameter so that a test can write a layout the box does not expect.
// It is captured by value, because the lambda runs after this function has returned.
chattest::ChatWorldOptions GmOptions(int controls) {
    chattest::ChatWorldOptions options;
    options.beforeWindows = [controls](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/GM_Messege.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmNoticeLayout(controls));
    };
    return options;
}

// Calls a message reader directly on the bytes of a body, as if the network had delivered them.
// The reader works on the string's own memory, which lives until the call returns.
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

// Sets the global flag for the length of a test and clears it when the scope ends, also when an
// assertion leaves the test early.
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

    // The line break in the notice splits it into two rows. Unflat_1F0C and Unflat_1F0A replace
    // what the box shows, while Unflat_1F0D adds to it.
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

// Every line the chat windows get, as "kind text".
class LineRecorder : public CUIChatBaseWindow {
public:
    LineRecorder() : CUIChatBaseWindow(2, 0, 0, 0, 0) {}
    // A null text is recorded as an empty one, since a std::string cannot be built from a null
    // pointer. The third argument is not kept.
    void AddChatLine(uint16_t kind, const char* text, int32_t) override {
        lines.push_back(std::to_string(kind) + " " + (text ? text : ""));
    }
    std::vector<std::string> lines;
};

// At a running card table (feature 147) the game master's message becomes two chat lines, the table's
// room kind and the notice kind, and the box stays shut; a plain notice reaches the room kind as well.
TEST(GmNoticeBox, AtARunningCardTableTheMessageGoesToTheChatInstead) {
    chattest::ChatWorldOptions options = GmOptions(CUIGMNoticeBox::kControlCount);
    options.features.insert({147, 149});
    ChatTestWorld chat(options);
    GameStarted started;
    auto* table = chat.Window<CUIGameWindow>(CUIWindowMgr::kCardGame);
    ASSERT_NE(table, nullptr);
    CChatWindows* set = CChatWindows::GetInstance();
    ASSERT_NE(set, nullptr);
    LineRecorder recorder;
    set->Register(&recorder);
    // The set keeps a pointer to the recorder, which is a local. This guard is declared after it
    // and so runs before the recorder is destroyed, whether the test ends normally or at a failed
    // assertion.
    struct Unregister {
        CChatWindows* set;
        CUIChatBaseWindow* window;
        ~Unregister() { set->remove(window); }
    } unregister{set, &recorder};

    Read(Unflat_1F0A, fixtures::NoticeBody(1, "deal"));
    EXPECT_TRUE(chat.manager->IsWindowOpen(CUIGMNoticeBox::kWindowId)) << "no game at the table yet";
    EXPECT_TRUE(recorder.lines.empty());
    // The box opened by the first message has to be shut again, or the check further down could
    // not tell whether the second message opened it.
    chat.manager->CloseWindowById(CUIGMNoticeBox::kWindowId);
    chat.manager->ProcessCloseRequests();

    table->m_GameRunning = 1;
    Read(Unflat_1F0A, fixtures::NoticeBody(1, "deal"));
    // The message of the game master goes to kind 23 first and then to 13; the plain notice below
    // goes the other way round and starts with text 512.
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"23 [G.M Message]:deal", "13 [G.M Message]:deal"}));
    EXPECT_FALSE(chat.manager->IsWindowOpen(CUIGMNoticeBox::kWindowId));
    recorder.lines.clear();
    Read(Unflat_1F0A, fixtures::NoticeBody(0, "closing"));
    const std::string notice = std::string(GameText(512)) + "closing";
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"13 " + notice, "23 " + notice}));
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

TEST(GmHelpWindow, ShowsTheFaqPageInItsBoxWithItsValuesEncodedAndSaysSoWhenItHasNoPage) {
    chattest::ChatWorldOptions options;
    options.beforeWindows = [](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/GM_Help.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmHelpLayout());
    };
    ChatTestWorld chat(options);
    testsupport::LoopbackHttpServer server;
    server.SetHandler([](const testsupport::LoopbackHttpServer::Request&) {
        testsupport::LoopbackHttpServer::Response response;
        // The page holds what the reader has to deal with: style and script contents that must
        // vanish, table cells that become lines, a non-breaking space, an encoded ampersand, and a
        // plain line break, which splits lines just as a br tag does.
        response.body =
            "<html><head><style>p{}</style><script>var x = 1;</script></head><body><h1>Help</h1>"
            "<table><tr><td>Lost&nbsp;items</td></tr><tr><td>Fish &amp; chips</td></tr></table>"
            "Line one<br>line\r\n  two</body></html>";
        return response;
    });
    const LoginState saved = g_LoginState;
    // The space, the ampersand and the equals sign would break the query if sent as they are. They
    // must arrive as %20, %26 and %3d inside the one value strid.
    g_LoginState.accountId = "te st&x=1";
    g_LoginState.serverNumber = 3;
    auto* help = chat.Window<CUIGMWebRequest>(CUIGMWebRequest::kWindowId);
    ASSERT_NE(help, nullptr);

    chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
    EXPECT_FALSE(help->IsPageShown()) << "no FAQ host configured: the box says the page is not available";
    EXPECT_EQ(help->GetBrowser(), nullptr);
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);

    // The host ends in a slash and the path begins with one; the target below shows that just a
    // single slash remains.
    chat.world.variables.SetString("GM_FAQ_HOST", server.BaseUrl() + "/");
    chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
    ASSERT_TRUE(help->IsPageShown());
    const CGMWebBrowser* browser = help->GetBrowser();
    ASSERT_NE(browser, nullptr);
    // The page is fetched in the background, so the request has to be waited for before its target
    // can be read.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(5)));
    EXPECT_EQ(server.Requests()[0].target,
              "/customboard/faq_list.asp?strid=te%20st%26x%3d1&char_name=Hero&serverid=3");
    EXPECT_TRUE(browser->IsVisible());
    EXPECT_EQ(browser->GetParent(), chat.manager.get()) << "the page is part of the game's window";
    for (int bar = 0; bar < CWebBrowser::kBarCount; ++bar)
        EXPECT_FALSE(browser->HasBar(static_cast<CWebBrowser::Bar>(bar)));
    const CUIControlBase* box = help->GetControl(CUIGMWebRequest::kPageBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(browser->GetPlacement().left, box->m_X);
    EXPECT_EQ(browser->GetPlacement().top, box->m_Y);
    EXPECT_EQ(browser->GetPlacement().right, box->m_X + box->m_Width);
    EXPECT_EQ(browser->GetPlacement().bottom, box->m_Y + box->m_Height);
    // At most 500 rounds of 10 ms, about five seconds. The window is drawn in each round, as the
    // game would do while the page is on its way.
    for (int i = 0; i < 500 && help->GetPageLines().empty(); ++i) {
        help->Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(help->GetPageLines(),
              (std::vector<std::string>{"Help", "Lost items", "Fish & chips", "Line one", "line", "two"}));

    // Moved, the page goes with its box; closed, the view goes.
    help->SetRect(help->m_X + 30, help->m_Y + 20, help->m_Width, help->m_Height);
    EXPECT_EQ(browser->GetPlacement().left, box->m_X);
    EXPECT_EQ(browser->GetPlacement().top, box->m_Y);
    EXPECT_EQ(browser->GetCreatedRect().top + 20, box->m_Y);
    // Closing ends the view, so the browser pointer taken above must not be used from here on.
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
    EXPECT_EQ(help->GetBrowser(), nullptr);
    EXPECT_FALSE(help->IsPageShown());
    g_LoginState = saved;
}

TEST(GmHelpWindow, APageThatDoesNotComeSaysSoAndALongPageScrollsWithTheWheel) {
    chattest::ChatWorldOptions options;
    options.beforeWindows = [](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/GM_Help.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmHelpLayout());
    };
    ChatTestWorld chat(options);
    // Written by the test and read by the server's handler, which answers while the test goes on,
    // hence atomic.
    std::atomic<int> status{500};
    testsupport::LoopbackHttpServer server;
    server.SetHandler([&status](const testsupport::LoopbackHttpServer::Request&) {
        testsupport::LoopbackHttpServer::Response response;
        response.status = status;
        response.reason = status == 200 ? "OK" : "Internal Server Error";
        // The forty lines are sent with status 500 as well, so the page is turned down for its
        // status and not for being empty.
        for (int i = 0; i < 40; ++i) response.body += "line " + std::to_string(i) + "<br>";
        return response;
    });
    auto* help = chat.Window<CUIGMWebRequest>(CUIGMWebRequest::kWindowId);
    ASSERT_NE(help, nullptr);
    // Draws until lines have come or the page has been given up, for about five seconds at most.
    // The caller has to check afterwards which of these happened.
    auto settle = [&] {
        for (int i = 0; i < 500 && help->IsPageShown() && help->GetPageLines().empty(); ++i) {
            help->Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };

    // A closed port on this machine stands for an unreachable host.
    const std::string hosts[] = {server.BaseUrl(), "http://127.0.0.1:1"};
    for (const std::string& host : hosts) {
        SCOPED_TRACE(host);
        chat.world.variables.SetString("GM_FAQ_HOST", host);
        chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
        // Right after opening the page counts as shown, because the fetch is still under way. The
        // failure turns this to false in the rounds that settle draws.
        ASSERT_TRUE(help->IsPageShown()) << "the fetch has started";
        settle();
        EXPECT_FALSE(help->IsPageShown()) << "the box says the page is not available";
        EXPECT_TRUE(help->GetPageLines().empty());
        EXPECT_FALSE(help->OnMouseWheel(-1));
        chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
    }

    status = 200;
    chat.world.variables.SetString("GM_FAQ_HOST", server.BaseUrl());
    chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
    settle();
    ASSERT_TRUE(help->IsPageShown());
    ASSERT_EQ(help->GetPageLines().size(), 40u);
    // The 260-pixel box holds 18 lines of 14 pixels: the last top line is 22.
    const struct {
        int steps;
        size_t first;
    } wheel[] = {{1, 0}, {-3, 3}, {-100, 22}, {2, 20}, {100, 0}};
    // The steps add up from row 0: up 1 stays at 0, down 3 gives 3, down 100 stops at 40 - 18 =
    // 22, up 2 gives 20, up 100 stops at 0. The wheel is taken even when nothing can move.
    for (const auto& turn : wheel) {
        EXPECT_TRUE(help->OnMouseWheel(turn.steps));
        EXPECT_EQ(help->GetFirstLine(), turn.first) << "after " << turn.steps;
    }
    help->OnMouseWheel(-5);
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
    chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
    EXPECT_EQ(help->GetFirstLine(), 0u) << "a page opened again starts at its top";
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
}

TEST(GmHelpWindow, TheWheelOverTheWindowReachesTheEndOfThePageAndANewPageStartsAtItsTop) {
    chattest::ChatWorldOptions options;
    options.beforeWindows = [](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/GM_Help.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmHelpLayout());
    };
    ChatTestWorld chat(options);
    std::atomic<int> lineCount{40};
    testsupport::LoopbackHttpServer server;
    server.SetHandler([&lineCount](const testsupport::LoopbackHttpServer::Request&) {
        testsupport::LoopbackHttpServer::Response response;
        // Read once, so that the page names the same count in all its lines. The count in the text
        // is what tells the second page from the first.
        const int count = lineCount;
        for (int i = 0; i < count; ++i)
            response.body += "<p>page" + std::to_string(count) + " " + std::to_string(i) + "</p>";
        return response;
    });
    chat.world.variables.SetString("GM_FAQ_HOST", server.BaseUrl());
    // Unlike the test before, this one sends the wheel to the manager, with the interface switched
    // on, and the manager picks the window by the pointer.
    chat.manager->SetUIActive(true);
    InputDeviceClass input;
    auto* help = chat.Window<CUIGMWebRequest>(CUIGMWebRequest::kWindowId);
    ASSERT_NE(help, nullptr);
    auto open = [&] {
        chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
        for (int i = 0; i < 500 && help->IsPageShown() && help->GetPageLines().empty(); ++i) {
            help->Draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(help->IsPageShown());
    };
    auto over = [&] {
        input.SetMousePosition(help->m_X + help->m_Width / 2, help->m_Y + help->m_Height / 2);
    };

    open();
    ASSERT_EQ(help->GetPageLines().size(), 40u);
    over();
    // The 260-pixel box holds 18 lines: the page ends with line 39 at the bottom when line 22 is on top.
    for (int i = 0; i < 30; ++i) chat.manager->OnMouseWheel(-1);
    // Thirty single steps would lead to 30, but the page stops at 40 - 18 = 22.
    EXPECT_EQ(help->GetFirstLine(), 22u);
    EXPECT_EQ(help->GetPageLines().back(), "page40 39");
    chat.manager->OnMouseWheel(2);
    EXPECT_EQ(help->GetFirstLine(), 20u);
    // Away from the window the wheel is not the page's.
    input.SetMousePosition(help->m_X + help->m_Width + 50, help->m_Y + help->m_Height + 50);
    EXPECT_FALSE(chat.manager->OnMouseWheel(-5));
    EXPECT_EQ(help->GetFirstLine(), 20u);

    // Closed while scrolled and opened again, the new page shows from its first line.
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
    // Changed while the window is closed, so that the next opening fetches a page of 25 lines,
    // whose last top line is 25 - 18 = 7.
    lineCount = 25;
    open();
    EXPECT_EQ(help->GetPageLines().front(), "page25 0");
    EXPECT_EQ(help->GetFirstLine(), 0u);
    over();
    EXPECT_TRUE(chat.manager->OnMouseWheel(-100));
    EXPECT_EQ(help->GetFirstLine(), 7u);
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
}

chattest::ChatWorldOptions HelpOptions() {
    chattest::ChatWorldOptions options;
    options.beforeWindows = [](const std::string& folder) {
        InstallGmWindows();
        std::ofstream(folder + "/bitmaps/interface4/UI/GM_Help.ui", std::ios::binary)
            << fixtures::WriteUiLayout(testsupport::GmHelpLayout());
    };
    return options;
}

// Opens the help window and waits until its page has come.
void OpenHelpPage(ChatTestWorld& chat, CUIGMWebRequest& help) {
    chat.manager->OpenWindowById(CUIGMWebRequest::kWindowId, 0);
    // Leaves the loop when lines are there, when the page is given up, or after about five
    // seconds; the caller checks IsPageShown afterwards.
    for (int i = 0; i < 500 && help.IsPageShown() && help.GetPageLines().empty(); ++i) {
        help.Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string Repeat(const std::string& piece, int count, const std::string& between = "") {
    std::string out;
    // The separator goes in front of each piece but the first: three times a with a comma gives
    // a,a,a. A count of zero gives an empty string.
    for (int i = 0; i < count; ++i) out += (i ? between : "") + piece;
    return out;
}

TEST(GmHelpWindow, LongLinesWrapToTheBoxAtSpacesAndNeverInsideATwoByteCharacter) {
    ChatTestWorld chat(HelpOptions());
    // The box is 380 pixels wide, 372 inside its margins: 62 one-byte characters of 6 pixels, or 31
    // two-byte characters of 12.
    const std::string ga = "\xB0\xA1";
    // The rows follow from 62 characters a row. Nine times word00 with eight spaces is exactly 62,
    // so the space at the edge is dropped. Five times ten letters with four spaces is 54, and a
    // sixth word would need 65. One odd byte and 30 two-byte characters take 6 + 360 = 366 pixels;
    // the last 6 stay free, because a character must not be split.
    const struct {
        const char* name;
        std::string line;
        std::vector<std::string> rows;
    } cases[] = {
        {"a space right at the edge",
         Repeat("word00", 20, " "),
         {Repeat("word00", 9, " "), Repeat("word00", 9, " "), "word00 word00"}},
        {"back to the last space",
         Repeat("aaaaaaaaaa", 12, " "),
         {Repeat("aaaaaaaaaa", 5, " "), Repeat("aaaaaaaaaa", 5, " "), "aaaaaaaaaa aaaaaaaaaa"}},
        {"a word wider than the box", std::string(100, 'x'), {std::string(62, 'x'), std::string(38, 'x')}},
        {"a long word after a short one",
         "go " + std::string(70, 'y'),
         {"go", std::string(62, 'y'), std::string(8, 'y')}},
        {"two-byte characters after an odd byte",
         "a" + Repeat(ga, 40),
         {"a" + Repeat(ga, 30), Repeat(ga, 10)}},
        {"a short line", "Short", {"Short"}},
    };
    std::string page;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        page += "<p>" + c.line + "</p>";
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    }
    testsupport::LoopbackHttpServer server;
    server.SetHandler([&page](const testsupport::LoopbackHttpServer::Request&) {
        testsupport::LoopbackHttpServer::Response response;
        response.body = page;
        return response;
    });
    chat.world.variables.SetString("GM_FAQ_HOST", server.BaseUrl());
    auto* help = chat.Window<CUIGMWebRequest>(CUIGMWebRequest::kWindowId);
    ASSERT_NE(help, nullptr);
    OpenHelpPage(chat, *help);
    ASSERT_TRUE(help->IsPageShown());
    ASSERT_EQ(help->GetPageLines().size(), std::size(cases));

    std::vector<std::string> rows;
    for (size_t i = 0; i < help->GetPageRows().size(); ++i) rows.push_back(help->RowText(i));
    size_t at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& row : c.rows) {
            ASSERT_LT(at, rows.size());
            EXPECT_EQ(rows[at++], row);
            EXPECT_LE(chat.env.font->GetTextWidth(row.c_str(), 2), 372);
        }
    }
    EXPECT_EQ(rows.size(), expected.size());

    // A narrower box wraps the page again when the window is placed; 195 pixels hold no whole number of
    // one-byte characters.
    CUIControlBase* box = help->GetControl(CUIGMWebRequest::kPageBox);
    ASSERT_NE(box, nullptr);
    // 203 less the two margins of 4 leaves 195. The two-byte line then breaks into the odd byte
    // with 15 characters, 6 + 180 = 186, then 16 characters, 192, and then the remaining 9.
    box->m_Width = 203;
    help->SetRect(help->m_X, help->m_Y, help->m_Width, help->m_Height);
    ASSERT_FALSE(help->GetPageRows().empty());
    EXPECT_EQ(help->RowText(help->GetPageRows().size() - 1), "Short");
    EXPECT_EQ(help->RowText(help->GetPageRows().size() - 3), Repeat(ga, 16))
        << "195 pixels hold 16 two-byte characters";
    EXPECT_EQ(help->RowText(help->GetPageRows().size() - 2), Repeat(ga, 9));
    for (size_t i = 0; i < help->GetPageRows().size(); ++i)
        EXPECT_LE(chat.env.font->GetTextWidth(help->RowText(i).c_str(), 2), 195) << help->RowText(i);
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
}

TEST(GmHelpWindow, ALinkShowsInItsOwnColourAndAClickOpensItsPageFromTheTop) {
    ChatTestWorld chat(HelpOptions());
    testsupport::LoopbackHttpServer server;
    server.SetHandler([](const testsupport::LoopbackHttpServer::Request& request) {
        testsupport::LoopbackHttpServer::Response response;
        if (request.Path() == "/customboard/answer.asp") {
            response.body = "<p>The answer page</p>";
            return response;
        }
        // Thirty questions of two rows each, then the links on the last row.
        for (int i = 0; i < 30; ++i) response.body += "<p>" + Repeat("question", 10, " ") + "</p>";
        response.body +=
            "<p>See <a href=\"answer.asp?id=7&amp;x=1\">the answer</a> or <a "
            "href='javascript:alert(1)'>this</a></p>";
        return response;
    });
    chat.world.variables.SetString("GM_FAQ_HOST", server.BaseUrl());
    chat.manager->SetUIActive(true);
    auto* help = chat.Window<CUIGMWebRequest>(CUIGMWebRequest::kWindowId);
    ASSERT_NE(help, nullptr);
    OpenHelpPage(chat, *help);
    ASSERT_TRUE(help->IsPageShown());
    const size_t rowCount = help->GetPageRows().size();
    // Seven times question with six spaces is 62 characters, a full row, so each paragraph takes
    // two rows: 30 * 2 and the link row make 61.
    ASSERT_EQ(rowCount, 61u);
    const CUIControlBase* box = help->GetControl(CUIGMWebRequest::kPageBox);
    ASSERT_NE(box, nullptr);

    // The wheel counts rows: the last row can be brought into the box's 18.
    chat.env.MoveMouse(help->m_X + help->m_Width / 2, help->m_Y + help->m_Height / 2);
    for (int i = 0; i < 50; ++i) chat.manager->OnMouseWheel(-1);
    EXPECT_EQ(help->GetFirstLine(), rowCount - 18);
    EXPECT_EQ(help->RowText(rowCount - 1), "See the answer or this");

    chat.env.batcher.Clear();
    help->Draw();
    // The last row is number 17 in the box, counted from 0, below a margin of 2 pixels, so its top
    // is 240 under the box's.
    const int rowY = box->m_Y + 2 + 17 * 14;
    const int textX = box->m_X + 4;
    // The pointer leads into the batcher's list of texts and is good until the list changes, so
    // plain and link are compared before anything is drawn again.
    auto drawn = [&](const std::string& text) -> const testsupport::Recording2DBatcher::Text* {
        for (const auto& t : chat.env.batcher.texts)
            if (t.text == text && t.rect.top == rowY) return &t;
        return nullptr;
    };
    const auto* plain = drawn("See ");
    const auto* link = drawn("the answer");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_NE(link->colour, plain->colour) << "a link shows in its own colour";
    EXPECT_EQ(link->rect.left, textX + 4 * 6) << "after the text before it";

    auto click = [&](int x) {
        chat.env.MoveMouse(x, rowY + 5);
        chat.manager->OnLButtonDown();
        chat.env.MoveMouse(x, rowY + 5);
        chat.manager->OnLButtonUp();
    };
    click(textX + 2);                                                                   // "See"
    click(textX + static_cast<int>(std::string("See the answer or ").size()) * 6 + 2);  // javascript:
    // Gives a request that should not be made time to arrive; without the pause the count of 1
    // could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Requests().size(), 1u) << "no page for plain text or a script link";
    EXPECT_EQ(help->GetFirstLine(), rowCount - 18);

    click(textX + 4 * 6 + 3);
    ASSERT_TRUE(server.WaitForRequests(2, std::chrono::seconds(5)));
    EXPECT_EQ(server.Requests()[1].target, "/customboard/answer.asp?id=7&x=1");
    // This wait ends as soon as there are lines, so it relies on the click having taken the old
    // page's lines away.
    for (int i = 0; i < 500 && help->IsPageShown() && help->GetPageLines().empty(); ++i) {
        help->Draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(help->GetPageLines(), std::vector<std::string>{"The answer page"});
    EXPECT_EQ(help->GetFirstLine(), 0u);
    EXPECT_TRUE(help->GetPageLinks().empty());
    chat.manager->CloseWindowById(CUIGMWebRequest::kWindowId);
}

TEST(GmHelpWindow, LinksResolveAgainstThePageAndOnlyWebPagesAreFollowed) {
    const std::string base = "http://faq.example:8080/customboard/faq_list.asp?strid=a&serverid=3";
    // An empty address means that the link is not followed. Relative links start from the folder
    // /customboard/: two dots go up and stop at the root, a fragment is cut off, and a bare query
    // keeps the file name. A space and bytes outside ASCII are percent-encoded, and scheme letters
    // become small.
    const struct {
        std::string href;
        std::string address;
    } cases[] = {
        {"answer.asp?id=7", "http://faq.example:8080/customboard/answer.asp?id=7"},
        {"  /top.asp  ", "http://faq.example:8080/top.asp"},
        {"../help/./a.asp#part2", "http://faq.example:8080/help/a.asp"},
        {"../../../x", "http://faq.example:8080/x"},
        {"?page=2", "http://faq.example:8080/customboard/faq_list.asp?page=2"},
        {"//other.example/a", "http://other.example/a"},
        {"HTTPS://other.example/a b", "https://other.example/a%20b"},
        {"\xB0\xA1.asp", "http://faq.example:8080/customboard/%B0%A1.asp"},
        {"javascript:alert(1)", ""},
        {"mailto:gm@faq.example", ""},
        {"file:///etc/passwd", ""},
        {"http:no-slashes", ""},
        {"#top", ""},
        {"", ""},
        {"a\x01"
         "b.asp",
         ""},
        {std::string(CUIGMWebRequest::kMaxLinkAddress + 1, 'a'), ""},
    };
    // The refused ones are schemes other than http and https, http without its slashes, a mere
    // fragment, an empty link, a control byte, and a link one character over the limit.
    for (const auto& c : cases) EXPECT_EQ(CUIGMWebRequest::ResolveLink(base, c.href), c.address) << c.href;
    // A page address without a path gets the slash it needs, and a page that is not from the web
    // gives no link at all.
    EXPECT_EQ(CUIGMWebRequest::ResolveLink("http://faq.example", "a.asp"), "http://faq.example/a.asp");
    EXPECT_EQ(CUIGMWebRequest::ResolveLink("file:///faq/list.html", "a.asp"), "");

    // Links beyond the cap stay plain text; a link's text is kept across a line break.
    std::string page = "<a href=a.asp>one<br>two</a>";
    // One link over two lines and five more than the cap make more links than are kept. The texts
    // beyond the cap still become lines: 2 for the first link and kMaxPageLinks + 5 after it.
    for (size_t i = 0; i < CUIGMWebRequest::kMaxPageLinks + 5; ++i) page += "<p><a href=x.asp>x</a></p>";
    const CUIGMWebRequest::PageText text = CUIGMWebRequest::ReadPage(page);
    ASSERT_EQ(text.links.size(), CUIGMWebRequest::kMaxPageLinks);
    EXPECT_EQ(text.lines.size(), CUIGMWebRequest::kMaxPageLinks + 7);
    // The link across the line break is kept as two entries, one for each line. Entry 1 still has
    // the address a.asp and ends at 3, the length of the word two.
    EXPECT_EQ(text.links[0].line, 0u);
    EXPECT_EQ(text.links[1].line, 1u);
    EXPECT_EQ(text.links[1].end, 3u);
    EXPECT_EQ(text.links[1].href, "a.asp");
    // The length of 5 is passed because the text holds a zero byte, and the literal is split so
    // that the c is not read as part of the hex escape before it.
    EXPECT_EQ(CUIGMWebRequest::ReadPage(std::string("a\0b\x01"
                                                    "c",
                                                    5))
                  .lines,
              std::vector<std::string>{"abc"})
        << "control bytes are no text";
}

TEST(WebPageView, OperationsWithoutAViewFailAndTheHistoryGoesBackAndForth) {
    testsupport::LoopbackHttpServer server;
    CWebBrowser view;
    // Before Create there is no view: calls with a numeric result answer below zero, the others
    // false.
    EXPECT_LT(view.Refresh(), 0);
    EXPECT_LT(view.GoBack(), 0);
    EXPECT_LT(view.GoForward(), 0);
    EXPECT_LT(view.Stop(), 0);
    EXPECT_LT(view.Quit(), 0);
    EXPECT_LT(view.SetBars(1, 1, 1, 1, 1), 0);
    EXPECT_FALSE(view.AttachToWindow(&server));
    EXPECT_FALSE(view.Navigate(server.BaseUrl() + "/a"));

    // The arguments are top, left, width and height: left is 20, and bottom is 10 + 200 = 210.
    ASSERT_EQ(view.Create(10, 20, 300, 200), 1);
    EXPECT_FALSE(view.IsVisible()) << "a new view starts hidden";
    EXPECT_EQ(view.GetCreatedRect().left, 20);
    EXPECT_EQ(view.GetCreatedRect().bottom, 210);
    EXPECT_FALSE(view.AttachToWindow(nullptr));
    EXPECT_EQ(view.GetParent(), nullptr);
    // The two arguments of 1 switch on the tool bar and the address bar. A 2 or a 0 leaves its bar
    // off, yet the call succeeds.
    EXPECT_GE(view.SetBars(2, 1, 0, 1, 7), 0);
    EXPECT_FALSE(view.HasBar(CWebBrowser::kResizable)) << "only 1 turns a bar on";
    EXPECT_TRUE(view.HasBar(CWebBrowser::kToolBar));
    EXPECT_TRUE(view.HasBar(CWebBrowser::kAddressBar));
    EXPECT_FALSE(view.HasBar(CWebBrowser::kMenuBar));

    // Waits for request number n, counted from 1, and then for the page to be complete, so that
    // the next step in the history starts from a finished page. Returns the path the server saw,
    // or (none) if nothing came in five seconds.
    auto fetched = [&](size_t n) {
        const bool came = server.WaitForRequests(n, std::chrono::seconds(5));
        for (int i = 0; i < 500 && view.GetReadyState() != CWebBrowser::kReadyComplete; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return came ? server.Requests()[n - 1].target : std::string("(none)");
    };
    ASSERT_TRUE(view.Navigate(server.BaseUrl() + "/a"));
    EXPECT_EQ(fetched(1), "/a");
    ASSERT_TRUE(view.Navigate(server.BaseUrl() + "/b"));
    EXPECT_EQ(fetched(2), "/b");
    view.SetVisible(true);
    const CWebBrowser::Rect back = view.ToolBarButton(0);
    EXPECT_EQ(back.right - back.left, 75) << "a quarter of the view's width";
    EXPECT_TRUE(view.ClickToolBar(back.left + 1, back.top + 1)) << "the tool bar is on";
    // A click exactly the bar's height below its top is already outside.
    EXPECT_FALSE(view.ClickToolBar(back.left + 1, back.top + CWebBrowser::kToolBarHeight));
    EXPECT_EQ(fetched(3), "/a");
    // The history is at /a, its first page, so going back fails and sends nothing; the request
    // that follows is number 4, from going forward.
    EXPECT_LT(view.GoBack(), 0) << "nothing before the first page";
    EXPECT_GE(view.GoForward(), 0);
    EXPECT_EQ(fetched(4), "/b");
    const CWebBrowser::Rect refresh = view.ToolBarButton(2);
    EXPECT_TRUE(view.ClickToolBar(refresh.left + 1, refresh.top + 1));
    EXPECT_EQ(fetched(5), "/b");
    EXPECT_EQ(view.GetCurrentAddress(), server.BaseUrl() + "/b");
    EXPECT_GE(view.Stop(), 0);
    EXPECT_GE(view.SetRect(1, 2, 3, 4), 0);
    // The new place is again given as top and left, so left is 2.
    EXPECT_EQ(view.GetPlacement().left, 2);
    EXPECT_EQ(view.GetCreatedRect().left, 20) << "the made rectangle stays";
    EXPECT_GE(view.Quit(), 0);
    EXPECT_LT(view.Quit(), 0) << "a second quit has no view to end";
}

}  // namespace

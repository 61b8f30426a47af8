#include <gtest/gtest.h>

#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "frontend/CUILogin.h"
#include "frontend/CUILoginSafe.h"
#include "frontend/FrontEndTestEnv.h"
#include "frontend/LoginEditFields.h"
#include "frontend/LoginSheetClass3.h"
#include "platform/win32/Window.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/EditControlClass.h"

namespace {

using frontendtest::FrontEndEnv;
using frontendtest::FrontEndFixture;

class LoginSheetTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        sheet = std::make_unique<LoginSheetClass3>(1, nullptr);
        sheet->Enter();
    }
    void TearDown() override {
        sheet.reset();
        FrontEndFixture::TearDown();
    }

    CUILogin& Login() { return *sheet->GetLoginWindow(); }
    CUILoginSafe& Code() { return *sheet->GetCodeWindow(); }
    void Type(CUIControlEditBox* box, const std::string& text) {
        ASSERT_NE(box, nullptr);
        box->GetEditControl()->SetText(text.c_str());
    }
    void PressLogin(const std::string& id, const std::string& password) {
        Type(Login().IdBox(), id);
        Type(Login().PasswordBox(), password);
        Login().OnLoginButton(false);
    }
    // Clicks a control of the current window through the sheet's mouse operations.
    void Click(CUIBase& window, int index) {
        CUIControlBase* control = window.GetControl(index);
        ASSERT_NE(control, nullptr);
        Env().ui.MoveMouse(control->m_X + 2, control->m_Y + 2);
        Env().ui.mouse.SetUITookMouse(false);
        sheet->LButtonDown();
        Env().ui.mouse.SetUITookMouse(false);
        sheet->LButtonUp();
    }

    std::unique_ptr<LoginSheetClass3> sheet;
};

TEST_F(LoginSheetTest, WindowsLoadTheirLayouts) {
    EXPECT_EQ(Login().GetControlCount(), 7);
    EXPECT_EQ(Code().GetControlCount(), 5);
    EXPECT_EQ(sheet->GetCurrentWindow(), &Login());
    EXPECT_FALSE(Login().GetControl(CUILogin::kHomeButton)->m_Visible);
    EXPECT_TRUE(Login().m_Width > 0 && Login().m_Height > 0);
}

TEST_F(LoginSheetTest, CodeReplyDecidesBetweenCodeWindowAndErrorBox) {
    struct Case {
        const char* reply;
        int post;
        bool codeWindow;
        int32_t text;
    };
    const Case cases[] = {{"0", 0, true, 0},
                          {" 12", 0, false, 20005},
                          {"", 0, false, 20005},
                          {"-2", 0, false, 20002},
                          {"0", -1, false, 20005}};
    for (const Case& c : cases) {
        sheet->ShowLoginWindow(LoginSheetClass3::kLoginWindow);
        Env().boxes->CloseAll();
        Env().posts.clear();
        Env().answer = [&](const std::string&) { return std::string(c.reply); };
        Env().postResult = c.post;
        PressLogin("tester", "secret");
        ASSERT_EQ(Env().posts.size(), 1u) << c.reply;
        EXPECT_NE(Env().posts[0].url.find("/ZeravAuth/sendcode3.asp"), std::string::npos);
        EXPECT_EQ(g_LoginState.accountId, "tester");
        EXPECT_EQ(sheet->GetCurrentWindow() == &Code(), c.codeWindow) << c.reply;
        if (c.text) {
            EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(c.text)}) << c.reply;
        } else {
            EXPECT_TRUE(Env().boxes->GetBoxes().empty());
        }
    }
}

TEST_F(LoginSheetTest, InvalidIdsAndPasswordsStopBeforeAnyRequest) {
    const std::string id32(32, 'a');
    struct Case {
        std::string id, password;
        int32_t text;  // 0: the request goes out
    };
    const Case cases[] = {{id32, "pw", 0},          {id32 + "a", "pw", 20001},     {"a b", "p w", 20001},
                          {"tester", "p w", 20002}, {"tester", id32 + "x", 20002}, {"", "", 0}};
    for (const Case& c : cases) {
        Env().posts.clear();
        Env().boxes->CloseAll();
        Env().answer = [](const std::string&) { return std::string("5"); };
        PressLogin(c.id, c.password);
        EXPECT_EQ(Env().posts.size(), c.text ? 0u : 1u) << c.id;
        if (c.text) {
            EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(c.text)}) << c.id;
        }
    }
}

TEST_F(LoginSheetTest, ErrorBoxesReplaceEachOtherAndTwoTextErrorsShowBothLines) {
    sheet->ShowLoginError(-3);
    sheet->ShowLoginError(-4);
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20027) + "\n" + Env().Text(20028)});
    EXPECT_NE(sheet->GetErrorBox(), nullptr);
    sheet->ShowLoginError(-10001);
    EXPECT_TRUE(Env().boxes->GetBoxes().empty());
    sheet->ShowLoginError(424242);
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20005)});
}

TEST_F(LoginSheetTest, ErrorBoxEndedByTheManagerIsForgottenWithoutTouchingIt) {
    sheet->ShowLoginError(-3);
    Env().boxes->UpdateAll(11.0f);
    EXPECT_TRUE(Env().boxes->GetBoxes().empty());
    EXPECT_EQ(sheet->GetErrorBox(), nullptr);
    sheet->ShowLoginError(-3);
    sheet.reset();
    EXPECT_TRUE(Env().boxes->GetBoxes().empty());
}

TEST_F(LoginSheetTest, HomePageOpensOnceAfterTheBoxOfErrorSevenEnds) {
    sheet->ShowLoginError(-7);
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20030)});
    sheet->Update(0.1);
    EXPECT_TRUE(Env().pages.empty());
    Env().boxes->UpdateAll(10.5f);
    sheet->Update(0.1);
    sheet->Update(0.1);
    EXPECT_EQ(Env().pages.size(), 1u);
    EXPECT_FALSE(sheet->IsHomePagePending());

    // Closed by the sheet itself (a window switch): the flag goes without a page.
    sheet->ShowLoginError(-7);
    sheet->ShowLoginWindow(LoginSheetClass3::kCodeWindow);
    sheet->Update(0.1);
    Env().boxes->UpdateAll(10.5f);
    sheet->Update(0.1);
    EXPECT_FALSE(sheet->IsHomePagePending());
    EXPECT_EQ(Env().pages.size(), 1u);
}

TEST_F(LoginSheetTest, RetryErrorsResendTheLoginAndTheRemoveDialogFreesTheAccount) {
    Env().answer = [](const std::string& url) {
        return url.find("Login3.asp") != std::string::npos ? std::string("-3") : std::string();
    };
    PressLogin("tester", "secret");
    Env().posts.clear();
    Env().boxes->CloseAll();
    sheet->ShowLoginError(-202);
    ASSERT_EQ(Env().posts.size(), 1u);
    EXPECT_NE(Env().posts[0].url.find("Login3.asp"), std::string::npos);
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20009)});

    Env().posts.clear();
    sheet->ShowLoginError(-23);
    ASSERT_NE(sheet->GetRemoveLoginDialog(), nullptr);
    EXPECT_EQ(sheet->GetRemoveLoginDialog()->GetLines().size(), 3u);
    sheet->Update(0.1);
    EXPECT_TRUE(Env().posts.empty());
    sheet->GetRemoveLoginDialog()->SetResult(CUIChildDlg::kOk);
    sheet->Update(0.1);
    ASSERT_EQ(Env().posts.size(), 1u);
    EXPECT_NE(Env().posts[0].url.find("loginremove.asp?id=tester"), std::string::npos);
    EXPECT_EQ(sheet->GetRemoveLoginDialog(), nullptr);
}

TEST_F(LoginSheetTest, ButtonsOfTheLoginWindow) {
    Click(Login(), CUILogin::kExitButton);
    EXPECT_EQ(Env().quits, 1);
    Click(Login(), CUILogin::kJoinButton);
    ASSERT_EQ(Env().pages.size(), 1u);
    EXPECT_NE(Env().pages[0].find("join/join_mem_id.html"), std::string::npos);
    Env().answer = [](const std::string&) { return std::string("0"); };
    Type(Login().IdBox(), "tester");
    Type(Login().PasswordBox(), "secret");
    Click(Login(), CUILogin::kLoginButton);
    EXPECT_EQ(sheet->GetCurrentWindow(), &Code());
    EXPECT_EQ(Env().sounds, (std::vector<std::string>{"click.wav", "click.wav"}));
    Click(Code(), CUILoginSafe::kBackButton);
    EXPECT_EQ(sheet->GetCurrentWindow(), &Login());
}

TEST_F(LoginSheetTest, TheIdIsRememberedOnlyWhenTicked) {
    Type(Login().IdBox(), "tester");
    Click(Login(), CUILogin::kRememberId);
    ASSERT_TRUE(Login().RemembersId());
    PressLogin("tester", "secret");
    sheet.reset();
    std::string id;
    ASSERT_TRUE(weblogin::ReadIdFile(Env().ui.dir.Path(), id));
    EXPECT_EQ(id, "tester");
    sheet = std::make_unique<LoginSheetClass3>(1, nullptr);
    sheet->Enter();
    EXPECT_EQ(Login().GetAccountId(), "tester");
    Click(Login(), CUILogin::kRememberId);
    EXPECT_FALSE(Login().RemembersId());
    sheet.reset();
    EXPECT_FALSE(weblogin::ReadIdFile(Env().ui.dir.Path(), id));
}

TEST_F(LoginSheetTest, ConsoleVariableLoginRunsOnce) {
    CVariableManagerClass variables;
    CVariableManagerClass* saved = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(&variables);
    variables.SetString("ID", "tester");
    variables.SetString("PASSWORD", "secret");
    Env().answer = [](const std::string&) { return std::string(40, 'K') + "|77|ZV_1.0.0.0"; };
    EditControlClass* idField = login_edit::Field(Login().IdBox());
    ASSERT_NE(idField, nullptr);
    const HWND idWindow = win32::GetFocus();
    ASSERT_TRUE(idField->IsFocused()) << "the login window starts in its id field";
    sheet->Update(0.1);
    sheet->Update(0.1);
    // The keyboard is handed back to the main window, so Return reaches the server list.
    EXPECT_FALSE(idField->IsFocused());
    EXPECT_NE(win32::GetFocus(), idWindow);
    EXPECT_EQ(win32::GetFocus(), g_hWnd);
    ASSERT_EQ(Env().posts.size(), 1u);
    EXPECT_NE(Env().posts[0].url.find("Login3.asp"), std::string::npos);
    EXPECT_EQ(g_LoginState.accountNumber, 77);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, ScreenChangeRequest::kChangeSheet);
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kSelectServer);
    CVariableManagerClass::SetInstance(saved);
}

class LoginCodeTest : public LoginSheetTest {
protected:
    void SetUp() override {
        LoginSheetTest::SetUp();
        g_LoginState.accountId = "tester";
        g_LoginState.password = "secret";
        sheet->ShowLoginWindow(LoginSheetClass3::kCodeWindow);
    }
    void Send(const std::string& code) {
        Type(Code().CodeBox(), code);
        Code().SendLoginRequest(false);
    }
};

TEST_F(LoginCodeTest, TheCodeLogsInAndAsksForTheServerList) {
    g_LoginState.lastServerNumber = 4;
    Env().answer = [](const std::string&) { return std::string(36, 'S') + "|1000|ZV_2.0.0.0 extra"; };
    Send("123456");
    ASSERT_EQ(Env().posts.size(), 1u);
    EXPECT_NE(Env().posts[0].body.find("code=123456"), std::string::npos);
    EXPECT_NE(Env().posts[0].body.find("id=tester"), std::string::npos);
    EXPECT_EQ(g_LoginState.sessionKey, std::string(36, 'S'));
    EXPECT_EQ(g_LoginState.accountNumber, 1000);
    EXPECT_EQ(g_LoginState.lastServerNumber, 0);
    EXPECT_EQ(g_ScreenChangeRequest.m_nSheetId, ScreenChangeRequest::kSelectServer);
    EXPECT_TRUE(g_ScreenChangeRequest.RunsEnter());
}

TEST_F(LoginCodeTest, CodeTooLongTooLateOrRefused) {
    Env().answer = [](const std::string&) { return std::string("-50"); };
    Send("1234567");
    EXPECT_TRUE(Env().posts.empty());
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20020)});
    Send("12");
    EXPECT_EQ(Env().posts.size(), 1u);
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20021)});
    Env().posts.clear();
    Code().Update(180.5f);
    Send("123456");
    EXPECT_TRUE(Env().posts.empty());
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20019)});
    // A post that could not be made at all asks for a restart.
    sheet->ShowLoginWindow(LoginSheetClass3::kLoginWindow);
    sheet->ShowLoginWindow(LoginSheetClass3::kCodeWindow);
    Env().postResult = -1;
    Send("123456");
    ASSERT_EQ(Env().boxes->GetBoxes().size(), 1u);
    EXPECT_EQ(Env().boxes->GetBoxes()[0]->m_Lifetime, 20.0f);
}

TEST_F(LoginCodeTest, ResendWaitsThirtySecondsAndTheClockCountsDown) {
    EXPECT_EQ(Code().SecondsLeft(), 180);
    Env().clock.Advance(29.0);
    Env().answer = [](const std::string&) { return std::string("0"); };
    Click(Code(), CUILoginSafe::kResendButton);
    EXPECT_TRUE(Env().posts.empty());
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20022)});
    EXPECT_EQ(Code().SecondsLeft(), 151);
    Env().clock.Advance(1.0);
    Code().Update(30.0f);
    Click(Code(), CUILoginSafe::kResendButton);
    EXPECT_EQ(Env().posts.size(), 1u);
    EXPECT_EQ(Env().BoxTexts(), std::vector<std::string>{Env().Text(20023)});
    EXPECT_EQ(Code().GetElapsed(), 0.0f);
    EXPECT_EQ(Code().SecondsLeft(), 180);
    Env().clock.Advance(500.0);
    EXPECT_EQ(Code().SecondsLeft(), 0);
    // Showing the current window again restarts nothing.
    sheet->ShowLoginWindow(LoginSheetClass3::kCodeWindow);
    EXPECT_EQ(Code().SecondsLeft(), 0);
}

TEST_F(LoginCodeTest, DrawShowsTheSecondsLeft) {
    Env().clock.Advance(10.4);
    sheet->Render(0.0);
    auto* seconds = dynamic_cast<CUIControlTextBox*>(Code().GetControl(CUILoginSafe::kSecondsText));
    ASSERT_NE(seconds, nullptr);
    bool found = false;
    for (const auto& text : Env().ui.batcher.texts) found = found || text.text == "169";
    EXPECT_TRUE(found);
}

}  // namespace

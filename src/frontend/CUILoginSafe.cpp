#include "frontend/CUILoginSafe.h"

#include <cstdio>

#include "core/PerformanceTime.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/LoginEditFields.h"
#include "frontend/LoginSheetClass3.h"
#include "frontend/WebLogin.h"
#include "net/ScreenChangeRequest.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"

namespace {

constexpr int kUILoginSafeFont = 2;
constexpr int kUILoginSafeTextLimit = 512;
constexpr size_t kUILoginSafeReplyCapacity = 1024;
constexpr int32_t kUILoginSafeRestartKind = 9;
// "Close the program and start it again."
constexpr const char* kUILoginSafeRestartText =
    "\xc7\xc1\xb7\xce\xb1\xd7\xb7\xa5 \xc1\xbe\xb7\xe1 \xc8\xc4 \xb4\xd9\xbd\xc3 "
    "\xbd\xc7\xc7\xe0\xc7\xcf\xbd\xca\xbd\xc3\xbf\xe4.";

float UILoginSafeNow() {
    return static_cast<float>(GetPerformanceTime());
}

}  // namespace

CUILoginSafe::CUILoginSafe(LoginSheetClass3* sheet) : CUIBase(kWindowId, 0, 0, 0, 0), m_pSheet(sheet) {
    LoadFrontEndLayout(*this, "Login_2.ui");
    if (CUIControlEditBox* box = CodeBox())
        box->CreateEditControl(kUILoginSafeFont, box->m_X, box->m_Y, box->m_Width, box->m_Height,
                               kUILoginSafeTextLimit);
}

CUIControlEditBox* CUILoginSafe::CodeBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kCodeBox));
}

void CUILoginSafe::OnShow() {
    if (CUIControlEditBox* box = CodeBox()) box->SetFocus();
    m_Elapsed = 0.0f;
    m_SentAt = UILoginSafeNow();
}

int CUILoginSafe::SecondsLeft() const {
    const float left = m_TimeLimit - (UILoginSafeNow() - m_SentAt);
    return left > 0.0f ? static_cast<int>(left) : 0;
}

void CUILoginSafe::SendLoginRequest(bool /*readCode*/) {
    if (m_Elapsed > m_TimeLimit) {
        if (m_pSheet) m_pSheet->ShowLoginError(-51);
        return;
    }
    CUIControlEditBox* box = CodeBox();
    const std::string text = login_edit::Text(box);
    login_edit::KillFocus(box);
    if (box) box->SetFocus();
    if (text.size() > kMaxCodeLength) {
        if (m_pSheet) m_pSheet->ShowLoginError(-52);
        return;
    }
    const int32_t code = weblogin::ReplyNumber(text);
    m_Reply.clear();
    const std::string body =
        weblogin::LoginBody(g_LoginState.accountId, g_LoginState.password, g_LoginState, code);
    const int result =
        weblogin::PostForm(weblogin::LoginUrl(g_LoginState), &body, m_Reply, kUILoginSafeReplyCapacity);
    if (result == -1) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            if (CUIMsgBox* restart = boxes->ShowMessageBox(253, kUILoginSafeRestartKind, HalixID2(), 0, 0, 0,
                                                           0, kUILoginSafeRestartText, true, false, 20.0f))
                restart->CenterOnScreen();
        return;
    }
    const weblogin::LoginReply reply = weblogin::ParseLoginReply(m_Reply, true);
    if (reply.isErrorNumber) {
        if (m_pSheet) m_pSheet->ShowLoginError(reply.errorNumber);
        return;
    }
    weblogin::ApplyLoginReply(reply, g_LoginState);
    g_LoginState.lastServerNumber = 0;
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kSelectServer, true);
}

void CUILoginSafe::Resend() {
    const float now = UILoginSafeNow();
    if (now - m_SentAt < m_ResendInterval) {
        if (m_pSheet) m_pSheet->ShowLoginError(-1001);
        return;
    }
    const int32_t result = SendLoginCodeRequest();
    if (result != 0) {
        if (m_pSheet) m_pSheet->ShowLoginError(result);
        return;
    }
    if (m_pSheet) m_pSheet->ShowLoginError(-1002);
    m_Elapsed = 0.0f;
    m_SentAt = now;
}

bool CUILoginSafe::OnLButtonDown() {
    return FrontEndLButtonDown(*this);
}

bool CUILoginSafe::OnLButtonUp() {
    int clicked = -1;
    if (!FrontEndLButtonUp(*this, clicked)) return false;
    switch (clicked) {
        case kSendButton:
            PlayFrontEndSound("click.wav");
            SendLoginRequest(false);
            break;
        case kBackButton:
            PlayFrontEndSound("click.wav");
            if (m_pSheet) m_pSheet->ShowLoginWindow(LoginSheetClass3::kLoginWindow);
            break;
        case kResendButton:
            Resend();
            break;
        default:
            break;
    }
    return true;
}

bool CUILoginSafe::OnMouseMove() {
    FrontEndHoverControls(*this);
    return false;
}

void CUILoginSafe::Update(float elapsedSeconds) {
    m_Elapsed += elapsedSeconds;
    if (login_edit::EnterPressed(login_edit::Field(CodeBox()))) SendLoginRequest(false);
}

void CUILoginSafe::Draw() {
    DrawFrontEndBackControls(*this);
    if (auto* seconds = dynamic_cast<CUIControlTextBox*>(GetControl(kSecondsText))) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", SecondsLeft());
        seconds->SetText(text);
    }
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

#include "frontend/CUILogin.h"

#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ServiceHub.h"
#include "frontend/FrontEndWindow.h"
#include "frontend/LoginEditFields.h"
#include "frontend/LoginSheetClass3.h"
#include "frontend/WebLogin.h"
#include "net/ScreenChangeRequest.h"
#include "platform/win32/Window.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/FontClass.h"

namespace {

constexpr int kUILoginFont = 8;
constexpr size_t kUILoginReplyCapacity = 1024;

bool UILoginFieldInvalid(const std::string& text) {
    return text.size() > CUILogin::kMaxIdLength || FontClass::HasSpace(text.c_str());
}

}  // namespace

CUILogin::CUILogin(LoginSheetClass3* sheet) : CUIBase(kWindowId, 0, 0, 0, 0), m_pSheet(sheet) {
    LoadFrontEndLayout(*this, "Login_safe.ui");
    for (CUIControlEditBox* box : {IdBox(), PasswordBox()})
        if (box)
            box->CreateEditControl(kUILoginFont, box->m_X, box->m_Y, box->m_Width, box->m_Height, kTextLimit);
    login_edit::SetMasked(login_edit::Field(PasswordBox()));
    std::string id;
    if (weblogin::ReadIdFile(FrontEndProgramFolder(), id)) {
        m_RememberId = 1;
        m_Id = id;
        if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(kRememberId))) check->SetChecked(true);
        if (EditControlClass* field = login_edit::Field(IdBox())) field->SetText(m_Id.c_str());
        if (CUIControlEditBox* password = PasswordBox()) password->SetFocus();
    }
    if (CUIControlBase* home = GetControl(kHomeButton)) {
        home->m_Enabled = 0;
        home->m_Visible = 0;
    }
}

CUILogin::~CUILogin() {
    weblogin::WriteIdFile(FrontEndProgramFolder(), m_Id, m_RememberId != 0);
}

CUIControlEditBox* CUILogin::IdBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kIdBox));
}

CUIControlEditBox* CUILogin::PasswordBox() const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(kPasswordBox));
}

void CUILogin::OnShow() {
    if (m_RememberId) {
        if (EditControlClass* field = login_edit::Field(IdBox())) {
            field->SetText(m_Id.c_str());
            login_edit::SelectAll(field);
        }
        if (CUIControlEditBox* password = PasswordBox()) password->SetFocus();
        if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(kRememberId))) check->SetChecked(true);
    } else if (CUIControlEditBox* id = IdBox()) {
        id->SetFocus();
    }
    FrontEndHooks& hooks = GetFrontEndHooks();
    static constexpr const char* kLoginMusic = "song22master.mp3";
    SoundServices& sound = Services().Sound();
    if (hooks.osMajorVersion >= 5 && !sound.IsMusicPlaying(kLoginMusic)) sound.PlayMusic(kLoginMusic);
}

void CUILogin::ReadBoxes() {
    m_Id = login_edit::Text(IdBox());
    m_Password = login_edit::Text(PasswordBox());
}

void CUILogin::OnLoginButton(bool /*textsRead*/) {
    ReadBoxes();
    if (UILoginFieldInvalid(m_Id)) {
        if (m_pSheet) m_pSheet->ShowLoginError(-1);
        return;
    }
    if (UILoginFieldInvalid(m_Password)) {
        if (m_pSheet) m_pSheet->ShowLoginError(-2);
        return;
    }
    g_LoginState.accountId = m_Id;
    g_LoginState.password = m_Password;
    const int32_t result = SendLoginCodeRequest();
    if (!m_pSheet) return;
    if (result == 0)
        m_pSheet->ShowLoginWindow(LoginSheetClass3::kCodeWindow);
    else
        m_pSheet->ShowLoginError(result);
}

void CUILogin::SendLoginRequest() {
    m_Reply.clear();
    const std::string body = weblogin::LoginBody(m_Id, m_Password, g_LoginState, 0);
    const int result =
        weblogin::PostForm(weblogin::LoginUrl(g_LoginState), &body, m_Reply, kUILoginReplyCapacity);
    if (result < 0) {
        weblogin::ShowWebError(result);
        return;
    }
    const weblogin::LoginReply reply = weblogin::ParseLoginReply(m_Reply, false);
    if (reply.isErrorNumber) {
        if (m_pSheet) m_pSheet->ShowLoginError(reply.errorNumber);
        return;
    }
    g_LoginState.accountId = m_Id;
    g_LoginState.password = m_Password;
    weblogin::ApplyLoginReply(reply, g_LoginState);
    g_LoginState.lastServerNumber = 0;
    g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kSelectServer, true);
}

void CUILogin::OpenHomePage() {
    FrontEndHooks& hooks = GetFrontEndHooks();
    if (hooks.openPage) hooks.openPage(hooks.homePage);
}

void CUILogin::OpenJoinPage() {
    FrontEndHooks& hooks = GetFrontEndHooks();
    if (hooks.openPage) hooks.openPage(hooks.webSite + "join/join_mem_id.html");
}

bool CUILogin::OnLButtonDown() {
    return FrontEndLButtonDown(*this);
}

bool CUILogin::OnLButtonUp() {
    int clicked = -1;
    if (!FrontEndLButtonUp(*this, clicked)) return false;
    switch (clicked) {
        case kRememberId:
            if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(kRememberId)))
                m_RememberId = check->IsChecked() ? 1 : 0;
            break;
        case kLoginButton:
            PlayFrontEndSound("click.wav");
            OnLoginButton(false);
            break;
        case kExitButton:
            PlayFrontEndSound("click.wav");
            RequestClientQuit();
            break;
        case kHomeButton:
            OpenHomePage();
            break;
        case kJoinButton:
            OpenJoinPage();
            break;
        default:
            break;
    }
    return true;
}

bool CUILogin::OnMouseMove() {
    FrontEndHoverControls(*this);
    return false;
}

void CUILogin::Update(float /*elapsedSeconds*/) {
    EditControlClass* id = login_edit::Field(IdBox());
    EditControlClass* password = login_edit::Field(PasswordBox());
    if (login_edit::EnterPressed(id) || login_edit::TabPressed(id)) {
        if (id) id->KillFocus();
        if (CUIControlEditBox* box = PasswordBox()) box->SetFocus();
        login_edit::MoveCaretToEnd(password);
    }
    if (login_edit::EnterPressed(password)) {
        OnLoginButton(false);
        if (password) password->KillFocus();
    }
    if (CVariableManagerClass* variables = CVariableManagerClass::GetInstance()) {
        const std::string idVariable = variables->GetString("ID");
        const std::string passwordVariable = variables->GetString("PASSWORD");
        if (!idVariable.empty() && !passwordVariable.empty()) {
            m_Id = idVariable;
            m_Password = passwordVariable;
            variables->SetString("ID", "");
            variables->SetString("PASSWORD", "");
            // Nobody typed: the hidden edit fields must not keep the keyboard, or the next screen
            // (Return on the server list) never hears a key.
            if (EditControlClass* field = login_edit::Field(IdBox())) field->KillFocus();
            if (password) password->KillFocus();
            win32::SetFocus(g_hWnd);
            SendLoginRequest();
        }
    }
}

void CUILogin::Draw() {
    DrawFrontEndControls(*this);
}

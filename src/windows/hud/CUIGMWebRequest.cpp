#include "windows/hud/CUIGMWebRequest.h"

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/LoginState.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "platform/inet/Inet.h"
#include "platform/win32/Process.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

CUIGMWebRequest::CUIGMWebRequest(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadCountedLayout(*this, "GM_Help.ui", kControlCount);
}

CUIGMWebRequest::~CUIGMWebRequest() = default;

std::string CUIGMWebRequest::FaqAddress(const std::string& host, const std::string& account,
                                        const std::string& character, int32_t server) {
    std::string address = host;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address + kFaqPath + "?strid=" + inet::FormEncodeValue(account) +
           "&char_name=" + inet::FormEncodeValue(character) + "&serverid=" + std::to_string(server);
}

void CUIGMWebRequest::Show() {
    CUIBase::Show();
    m_bShown = false;
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    const std::string host = variables ? variables->GetString("GM_FAQ_HOST") : std::string();
    if (host.empty()) {
        ClientLogOnce("gm.faq.nohost", "help window: no GM_FAQ_HOST configured; the FAQ page is not opened");
        return;
    }
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const std::string address = FaqAddress(
        host, g_LoginState.accountId, player ? player->GetName() : std::string(), g_LoginState.serverNumber);
    m_bShown = win32::ShellExecuteOpen(address);
    if (!m_bShown) ClientLog("help window: the FAQ page could not be opened");
}

void CUIGMWebRequest::Hide() {
    CUIBase::Hide();
    m_bShown = false;
}

bool CUIGMWebRequest::OnLButtonDown() {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonDown()) return true;
    return false;
}

bool CUIGMWebRequest::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kCloseButton) CloseWithClick(*this, m_pWindows);
        return true;
    }
    return false;
}

bool CUIGMWebRequest::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIGMWebRequest::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

#include "windows/hud/CUIGMWebRequest.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/LoginState.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "platform/inet/Inet.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kPageFont = 2;
constexpr int kPageLineHeight = 14;
constexpr uint32_t kPageColour = 0xFFFFFFFF;

}  // namespace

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

CGMWebBrowser::~CGMWebBrowser() = default;

bool CGMWebBrowser::Open(const std::string& address, int top, int left, int width, int height,
                         const void* parent) {
    m_Address = address;
    if (Create(top, left, width, height) != 1) return false;
    if (!AttachToWindow(parent)) return false;
    if (SetBars(0, 0, 0, 0, 0) < 0) return false;
    return Navigate(m_Address);
}

std::vector<std::string> CUIGMWebRequest::PageLines(const std::string& html) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos)
            lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
        line.clear();
    };
    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const size_t end = html.find('>', i);
            if (end == std::string::npos) break;
            const std::string tag = lower(html.substr(i + 1, std::min<size_t>(end - i - 1, 16)));
            const size_t nameEnd = tag.find_first_of(" /\t\r\n", tag[0] == '/' ? 1 : 0);
            const std::string name = tag.substr(0, nameEnd);
            i = end + 1;
            if (name == "script" || name == "style") {
                // Their text is no page text: skip to their closing tag.
                const std::string close = "</" + name;
                size_t at = i;
                while (at < html.size() && lower(html.substr(at, close.size())) != close) {
                    const size_t next = html.find('<', at + 1);
                    at = next == std::string::npos ? html.size() : next;
                }
                i = at;
                continue;
            }
            static const char* const kBreaks[] = {"br",  "p",  "/p",  "div",   "/div",   "tr",
                                                  "/tr", "li", "/li", "h1",    "/h1",    "h2",
                                                  "/h2", "h3", "/h3", "table", "/table", "td"};
            for (const char* b : kBreaks)
                if (name == b) {
                    flush();
                    break;
                }
            continue;
        }
        if (c == '&') {
            static const std::pair<const char*, char> kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},
                                                                     {"&gt;", '>'},   {"&quot;", '"'},
                                                                     {"&nbsp;", ' '}, {"&#39;", '\''}};
            bool decoded = false;
            for (const auto& [entity, value] : kEntities)
                if (html.compare(i, std::strlen(entity), entity) == 0) {
                    line += value;
                    i += std::strlen(entity);
                    decoded = true;
                    break;
                }
            if (decoded) continue;
        }
        if (c == '\n') {
            flush();
        } else if (c == '\r' || c == '\t') {
            line += ' ';
        } else if (c != ' ' || (!line.empty() && line.back() != ' ')) {
            line += c;
        }
        ++i;
    }
    flush();
    return lines;
}

void CUIGMWebRequest::TakeBoxRect() {
    if (const CUIControlBase* box = GetControl(kPageBox)) {
        m_PageTop = box->m_Y;
        m_PageLeft = box->m_X;
        m_PageWidth = box->m_Width;
        m_PageHeight = box->m_Height;
    }
}

void CUIGMWebRequest::ClosePage() {
    if (m_pBrowser) {
        m_pBrowser->SetVisible(false);
        m_pBrowser->Quit();
        m_pBrowser.reset();
    }
    m_bShown = false;
    m_PageLines.clear();
    m_FirstLine = 0;
}

void CUIGMWebRequest::TakeArrivedPage() {
    if (!m_bShown || !m_pBrowser || !m_PageLines.empty() ||
        m_pBrowser->GetReadyState() != CWebBrowser::kReadyComplete)
        return;
    m_PageLines = PageLines(m_pBrowser->TakePage());
    m_FirstLine = 0;
    if (m_PageLines.empty()) {
        // A failed fetch leaves no page text; an empty view would look like a hung window.
        ClientLog("help window: the FAQ page did not come");
        m_pBrowser->SetVisible(false);
        m_bShown = false;
    }
}

size_t CUIGMWebRequest::VisibleLineCount() const {
    if (!m_pBrowser) return 0;
    const CWebBrowser::Rect& place = m_pBrowser->GetPlacement();
    int height = place.bottom - place.top - 2;
    if (m_pBrowser->HasBar(CWebBrowser::kToolBar)) height -= CWebBrowser::kToolBarHeight;
    return height > 0 ? static_cast<size_t>(height / kPageLineHeight) : 0;
}

void CUIGMWebRequest::Show() {
    CUIBase::Show();
    ClosePage();
    TakeBoxRect();
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    const std::string host = variables ? variables->GetString("GM_FAQ_HOST") : std::string();
    if (host.empty()) {
        ClientLogOnce("gm.faq.nohost",
                      "help window: no GM_FAQ_HOST configured; the FAQ page is not available");
        return;
    }
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const std::string address = FaqAddress(
        host, g_LoginState.accountId, player ? player->GetName() : std::string(), g_LoginState.serverNumber);
    auto browser = std::make_unique<CGMWebBrowser>();
    const void* parent = m_pWindows ? static_cast<const void*>(m_pWindows) : CUIWindowMgr::GetInstance();
    if (!browser->Open(address, m_PageTop, m_PageLeft, m_PageWidth, m_PageHeight, parent)) {
        ClientLog("help window: the FAQ page could not be opened");
        return;
    }
    browser->SetVisible(true);
    m_pBrowser = std::move(browser);
    m_bShown = true;
}

void CUIGMWebRequest::Hide() {
    CUIBase::Hide();
    ClosePage();
}

void CUIGMWebRequest::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
    TakeBoxRect();
    if (m_pBrowser && m_pBrowser->SetRect(m_PageTop, m_PageLeft, m_PageWidth, m_PageHeight) < 0)
        m_bShown = false;
}

bool CUIGMWebRequest::OnLButtonDown() {
    for (CUIControlBase* control : m_Controls)
        if (control && control->OnLButtonDown()) return true;
    return false;
}

bool CUIGMWebRequest::OnLButtonUp() {
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance();
        input && m_pBrowser && m_pBrowser->ClickToolBar(input->GetMouseX(), input->GetMouseY()))
        return true;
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

bool CUIGMWebRequest::OnMouseWheel(int steps) {
    TakeArrivedPage();
    if (!m_bShown || m_PageLines.empty()) return false;
    const size_t rows = VisibleLineCount();
    const int64_t last = m_PageLines.size() > rows ? static_cast<int64_t>(m_PageLines.size() - rows) : 0;
    m_FirstLine =
        static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(m_FirstLine) - steps, 0, last));
    return true;
}

void CUIGMWebRequest::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    TakeArrivedPage();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    if (!m_bShown || !m_pBrowser) {
        fonts->PutStringToRectText(
            kPageFont, RECT{m_PageLeft, m_PageTop, m_PageLeft + m_PageWidth, m_PageTop + m_PageHeight}, 3,
            kPageColour, 2, kUnavailableText);
        return;
    }
    if (!m_pBrowser->IsVisible()) return;
    const CWebBrowser::Rect& place = m_pBrowser->GetPlacement();
    int y = place.top + 2;
    if (m_pBrowser->HasBar(CWebBrowser::kToolBar)) {
        for (int i = 0; i < 4; ++i) {
            const CWebBrowser::Rect r = m_pBrowser->ToolBarButton(i);
            fonts->PutStringToRectText(kPageFont, RECT{r.left, r.top, r.right, r.bottom}, 3, kPageColour, 2,
                                       CWebBrowser::kToolBarNames[i]);
        }
        y += CWebBrowser::kToolBarHeight;
    }
    for (size_t i = m_FirstLine; i < m_PageLines.size(); ++i) {
        if (y + kPageLineHeight > place.bottom) break;
        fonts->PutStringToRectText(kPageFont, RECT{place.left + 4, y, place.right - 4, y + kPageLineHeight},
                                   8, kPageColour, 2, m_PageLines[i].c_str());
        y += kPageLineHeight;
    }
}

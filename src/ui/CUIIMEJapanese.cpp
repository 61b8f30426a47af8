/*
 * Reads the input locale's candidate page in both halves of a frame: Update hides the window or
 * sizes it to the page, and Draw reads the page again and paints the rows into the rectangle left
 * by the last layout. Update therefore has to run before Draw. Constructor and destructor send the
 * system's status window a matching pair of commands, and a derived class inherits both.
 */
#include "ui/CUIIMEJapanese.h"

#include <algorithm>
#include <cstdio>

#include "core/ClientGlobals.h"
#include "platform/ime/Imm.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"

namespace {

// The system's own input-method status window stays hidden while a game candidate window lives.
void JapaneseImeStatusWindow(WPARAM command) {
    // With no default IME window there is nobody to tell, and the call does nothing.
    if (HWND ime = ime::ImmGetDefaultIMEWnd(g_hWnd)) win32::SendMessage(ime, WM_IME_CONTROL, command, 0);
}

}  // namespace

CUIIMEJapanese::CUIIMEJapanese() {
    CreateFrame();
    JapaneseImeStatusWindow(ime::IMC_CLOSESTATUSWINDOW);
}

CUIIMEJapanese::~CUIIMEJapanese() {
    JapaneseImeStatusWindow(ime::IMC_OPENSTATUSWINDOW);
}

void CUIIMEJapanese::Update(float) {
    if (IsDeviceLost()) return;
    const ImeCandidatePage page = ReadCandidatePage();
    if (page.end == 0) {
        Hide();
        return;
    }
    Show();
    if (m_pFrame) LayoutCandidates(page);
}

void CUIIMEJapanese::LayoutCandidates(const ImeCandidatePage& page) {
    FontClass* fonts = FontClass::GetInstance();
    int widest = 0;
    char candidate[kCandidateBytes];
    for (uint32_t i = page.start; i < page.end; ++i) {
        ReadCandidate(i, candidate);
        // An empty candidate or a missing font counts as width 0, so the row still contributes its
        // 20 pixels.
        const int width =
            fonts && candidate[0] ? std::max(0, fonts->GetTextWidth(candidate, kCandidateFont)) : 0;
        widest = std::max(widest, width + 20);
    }
    UI2DBatcher& batcher = GetUI2DBatcher();
    // The middle of the viewport becomes the top left corner of the window, not its centre.
    m_X = static_cast<int32_t>(batcher.GetViewportWidth() / 2);
    m_Y = static_cast<int32_t>(batcher.GetViewportHeight() / 2);
    // A widest text of 80 pixels gives 80 + 20 + 12 = 112. Nine candidates give (9 + 1) * 20 = 200
    // pixels of height, the tenth row being the footer.
    m_Width = widest + 12;
    m_Height = static_cast<int32_t>(page.end - page.start + 1) * kRowHeight;
    ArrangeControls();
    if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUIIMEJapanese::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
    if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
}

void CUIIMEJapanese::DrawCandidateRows(const ImeCandidatePage& page, uint32_t first, uint32_t rows) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    char candidate[kCandidateBytes];
    char number[16];
    uint32_t r = 0;
    for (; r < rows && first + r < page.count; ++r) {
        const uint32_t i = first + r;
        const uint32_t colour = i == page.selection ? kSelectedColour : kCandidateColour;
        const int top = m_Y + static_cast<int>(r) * kRowHeight;
        ReadCandidate(i, candidate);
        fonts->PutStringToRectText(kCandidateFont, RECT{m_X + 10, top, m_X + 10 + m_Width, top + kRowHeight},
                                   3, colour, 2, candidate);
        // The digit comes from the index in the whole list: index 8 shows 9 and index 9 starts
        // again at 1.
        std::snprintf(number, sizeof number, "%u ", i % 9 + 1);
        const int numberWidth = std::max(0, fonts->GetTextWidth(number, kCandidateFont));
        fonts->PutStringToRectText(kCandidateFont,
                                   RECT{m_X + 4, top, m_X + 4 + numberWidth, top + kRowHeight}, 3, colour, 2,
                                   number);
    }
    // r stopped at the number of rows drawn, so after a short last page the footer sits right
    // below the last candidate.
    const int top = m_Y + static_cast<int>(r) * kRowHeight;
    fonts->PutStringToRect(kCandidateFont, RECT{m_X, top, m_X + m_Width, top + kRowHeight}, 3,
                           kCandidateColour, 2, "%u / %u", page.selection, page.count);
}

void CUIIMEJapanese::Draw() {
    if (IsDeviceLost() || !m_Visible) return;
    const ImeCandidatePage page = ReadCandidatePage();
    // A page size of 0 also gives end 0, so this return keeps the division by page.size below from
    // dividing by zero.
    if (page.end == 0) return;
    // The page that holds the selection, never beyond it.
    const uint32_t first = page.selection / page.size * page.size + page.start;
    DrawCandidateRows(page, first, page.size);
}

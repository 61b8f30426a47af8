/*
 * Grows a text box line by line and keeps it near the pointer. AddLine measures a text against the
 * current width, Relayout widens the box, measures narrower lines again and picks the position,
 * and PlaceFrame fits the frame around the result. Draw stacks the lines downwards by their stored
 * heights. Hide empties the box and returns its size to zero, so the next use starts afresh.
 */
#include "ui/CUIInfoBox.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/win32/CodePage.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIFontFace.h"
#include "ui/UIWindowFrame.h"

namespace {

// GetColour checks an index against kColourCount but reads kPalette, so the two sizes must agree.
static_assert(CUIInfoBox::kColourCount == CUIControlListBox::kPaletteSize);

constexpr int kInfoBoxWrapAbove = 600;
constexpr int kInfoBoxNarrowLimit = 300;
constexpr int kInfoBoxMouseGap = 30;
constexpr int kInfoBoxScreenMargin = 10;
constexpr int kInfoBoxWideUnits = 1024;
constexpr DWORD kInfoBoxCalcWordBreak = 0x410;

}  // namespace

CUIInfoBox::CUIInfoBox(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadWindowLayout(*this, "ChildDlg.ui");
    ArrangeControls();
    // The text area starts at zero whatever size was passed in or loaded, and AddLine grows it
    // from there.
    m_Width = 0;
    m_Height = 0;
    m_pFrame = CreateWindowFrame(*this);
    ArrangeControls();
    PlaceFrame();
}

// Defined here because destroying the unique_ptr needs the complete CUIFlexibleSizeWindow, which
// the header only declares.
CUIInfoBox::~CUIInfoBox() = default;

CUIInfoBox* CUIInfoBox::OpenAtMouse(CUIWindowMgr* windows) {
    if (!windows) return nullptr;
    auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(kWindowId));
    if (!box) return nullptr;
    windows->OpenWindowById(kWindowId, 0);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // Only a starting point: with every line added, Relayout reads the pointer again and chooses
    // the place anew.
    box->SetPosition(input ? input->GetMouseX() : 0, input ? input->GetMouseY() : 0);
    return box;
}

uint32_t CUIInfoBox::GetColour(int32_t index) {
    if (index < 0 || index >= kColourCount) {
        ClientLogOnce("infobox.colour", "info box: colour index %d is outside the table; drawn white",
                      static_cast<int>(index));
        index = kPlainColour;
    }
    return CUIControlListBox::kPalette[index];
}

void CUIInfoBox::PlaceFrame() {
    if (m_pFrame)
        m_pFrame->SetRect(m_X - m_MarginX, m_Y - m_MarginY, m_Width + 2 * m_MarginX,
                          m_Height + 2 * m_MarginY);
}

void CUIInfoBox::MeasureLine(const std::string& text, int limit, bool wrap, int& width, int& height) const {
    width = height = 0;
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    SIZE size{0, 0};
    // The first line of an empty box arrives with limit 0, so it is measured as a single line even
    // when wrap is set.
    if (!wrap || limit <= 0) {
        if (fonts->MeasureText(text.c_str(), &size, m_FontIndex)) {
            width = std::max(0, static_cast<int>(size.cx));
            height = std::max(0, static_cast<int>(size.cy));
        }
        height += kLineSpacing;
        return;
    }
    const int cx =
        fonts->MeasureText(text.c_str(), &size, m_FontIndex) ? std::max(0, static_cast<int>(size.cx)) : 0;
    if (cx > kInfoBoxWrapAbove) limit = kInfoBoxNarrowLimit;
    int lines = cx / limit + 1 + (cx % limit != 0 ? 1 : 0);
    int wrapWidth = limit;
    if (lines >= 2) {
        // Laid out as about two lines of half the width.
        wrapWidth = static_cast<int>((cx + 50) * 0.5);
        // For cx = 450 the wrap width is (450 + 50) * 0.5 = 250 and the estimate 450 / 250 + 1 = 2
        // lines. The added 50 also keeps this divisor at 25 or more.
        lines = cx / wrapWidth + 1;
    }
    const int lineHeight = std::max(0, fonts->GetLineHeight(m_FontIndex));
    height = lines * lineHeight;
    UIFontFace* face = fonts->GetFace(m_FontIndex);
    // The flags make DrawTextW measure without drawing and set rect.bottom. Word breaks can need
    // more lines than estimated, so the larger height wins; without a D3DX font, or when the text
    // does not fit the buffer, the estimate stands.
    if (ID3DXFont* d3dFont = face ? face->GetD3DXFont() : nullptr) {
        std::vector<wchar_t> wide(kInfoBoxWideUnits);
        if (win32::MultiByteToWideChar(fonts->GetCodePage(), 0, text.c_str(), -1, wide.data(),
                                       kInfoBoxWideUnits) > 0) {
            RECT rect{0, 0, wrapWidth, 0};
            d3dFont->DrawTextW(nullptr, wide.data(), -1, &rect, kInfoBoxCalcWordBreak, 0);
            height = std::max(height, static_cast<int>(rect.bottom - rect.top));
        }
    }
    width = std::min(cx, wrapWidth);
    height += kLineSpacing;
}

int CUIInfoBox::AddLine(const char* text, int32_t colour, bool wrap) {
    if (!text || !*text) return 0;
    auto line = std::make_unique<Line>();
    line->colour = colour;
    line->text = text;
    line->wrap = wrap;
    MeasureLine(line->text, m_Width, wrap, line->width, line->height);
    // Called before push_back, so the loop in Relayout sees only the older lines; the new line
    // takes part through its width and height.
    Relayout(line->width, line->height);
    m_Lines.push_back(std::move(line));
    ArrangeControls();
    PlaceFrame();
    return 1;
}

void CUIInfoBox::Relayout(int width, int height) {
    m_Height += height;
    m_Width = std::max(m_Width, width);
    for (auto& line : m_Lines) {
        // Lines at least as wide as the box keep their measures; narrower ones are laid out again
        // for the new width.
        if (line->width >= m_Width) continue;
        int newWidth = 0, newHeight = 0;
        MeasureLine(line->text, m_Width, line->wrap, newWidth, newHeight);
        if (newHeight < line->height) m_Height -= line->height - newHeight;
        line->width = newWidth;
        line->height = newHeight;
    }
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const int mx = input ? input->GetMouseX() : 0, my = input ? input->GetMouseY() : 0;
    int x = mx;
    // The box goes above the pointer if it fits: at mouse y 400 a height of 150 gives y 250. At
    // mouse y 100 it would start at -50, so it goes below, to 130.
    int y = my - m_Height < 0 ? my + kInfoBoxMouseGap : my - m_Height;
    UI2DBatcher& batcher = GetUI2DBatcher();
    const int viewWidth = static_cast<int>(batcher.GetViewportWidth());
    const int viewHeight = static_cast<int>(batcher.GetViewportHeight());
    // In a viewport 800 wide, x 700 and width 150 reach 860 with the margin, so x becomes 800 - 10
    // - 150 - 1 = 639.
    if (viewWidth < kInfoBoxScreenMargin + x + m_Width) x = viewWidth - kInfoBoxScreenMargin - m_Width - 1;
    if (viewHeight < kInfoBoxScreenMargin + y + m_Height)
        y = viewHeight - kInfoBoxScreenMargin - m_Height - 1;
    // Applied last, so a box larger than the viewport keeps its top left corner on screen and runs
    // off the far side.
    m_X = std::max(x, kInfoBoxScreenMargin);
    m_Y = std::max(y, kInfoBoxScreenMargin);
}

void CUIInfoBox::ClearLines() {
    m_Lines.clear();
    m_Width = 0;
    m_Height = 0;
}

bool CUIInfoBox::CloseOnMouse() {
    if (m_pWindows) m_pWindows->CloseWindowById(kWindowId);
    // False lets the event go on to whatever lies beneath the box.
    return false;
}

bool CUIInfoBox::OnLButtonDown() {
    // Tested before closing, because closing empties the box and leaves no area to hit.
    if (IsMouseOver())
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    return CloseOnMouse();
}

bool CUIInfoBox::OnLButtonUp() {
    return OnLButtonDown();
}

bool CUIInfoBox::OnMouseMove() {
    return CloseOnMouse();
}

void CUIInfoBox::Update(float) {
    // Reported once each: the box is rebuilt every frame and would report every frame.
    if (!m_pFrame && !m_ReportedNoFrame) {
        m_ReportedNoFrame = true;
        HalixException(10, "m_pBackground", "no function info", "Interface3/InfoBox", 514);
    }
    // This only reports; the lines stay in the box and are still drawn.
    if (m_Lines.size() >= kLineWarning && !m_ReportedTooMany) {
        m_ReportedTooMany = true;
        HalixException(10, "too many string item", "no function info", "Interface3/InfoBox", 517);
    }
}

void CUIInfoBox::Draw() {
    if (!m_pFrame) return;
    m_pFrame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    int top = m_Y;
    for (const auto& line : m_Lines) {
        const RECT rect{m_X, top, m_X + m_Width, top + line->height};
        fonts->DrawTextInRect(m_FontIndex, rect, 3, GetColour(line->colour), 2, FontClass::kDrawOutline,
                              line->text.c_str());
        // The stored height already contains the line spacing, so nothing is added between lines.
        top += line->height;
    }
}

void CUIInfoBox::Hide() {
    ClearLines();
}

void CUIInfoBox::SetPosition(int x, int y) {
    // There is no clamping to the screen here; Relayout does that once a line is added.
    m_X = x;
    m_Y = y;
    ArrangeControls();
    PlaceFrame();
}

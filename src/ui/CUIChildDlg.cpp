/*
 * Builds a prompt from a loaded layout, wraps its message into lines and sizes the window around
 * them. CalcSize works out the size and text area, and ArrangeControls then places the frame, edit
 * box and buttons from that size, so the two run in that order. A button release or the Enter key
 * stores an answer in m_Result, and accepting also stores the typed text in m_InputText, where the
 * owner reads both.
 */
#include "ui/CUIChildDlg.h"

#include <algorithm>
#include <cstring>

#include "core/ServiceHub.h"
#include "ui/CHorizontalSizeWindow.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputLocale.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr uint16_t kJapanesePrimaryLanguage = 17;

// Without a font object every string measures 0, so SetText keeps the whole message on one line.
int ChildDlgTextWidth(const std::string& text) {
    FontClass* fonts = FontClass::GetInstance();
    return fonts ? std::max(0, fonts->GetStringWidth(CUIChildDlg::kFont, text.c_str(),
                                                     static_cast<int>(text.size())))
                 : 0;
}

ResHandle ChildDlgControlTexture(const CUIControlBase* control) {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    return control && textures ? textures->GetTexture(control->GetImageTextureId()) : ResHandle();
}

}  // namespace

CUIChildDlg::CUIChildDlg(int32_t id, int x, int y, int width, int height, const char* message,
                         int32_t reserved, bool hasOk, bool hasCancel, bool hasEdit, bool numberMode,
                         int16_t editLimit, bool hasMaxButton, int32_t maxValue)
    : CUIBase(id, x, y, width, height),
      m_bOk(hasOk),
      m_bCancel(hasCancel),
      m_bEdit(hasEdit),
      m_bNumberMode(numberMode),
      m_bMaxButton(hasMaxButton),
      m_Reserved(reserved),
      m_EditLimit(editLimit),
      m_MaxValue(maxValue) {
    m_Visible = 1;
    m_pFrame = LoadFramedLayout(*this, "Trade_Window.ui", kControlCount);
    // After a failed load the null m_pFrame is what keeps sizing, drawing and click handling away
    // from the layout controls.
    if (!m_pFrame) return;
    CUIControlBase* ok = GetControl(0);
    CUIControlBase* cancel = GetControl(1);
    CUIControlBase* editLeft = GetControl(2);
    m_ButtonWidth = ok->m_Width;
    m_ButtonHeight = ok->m_Height;
    // The gap comes from the layout: OK at x 10 and 60 wide with cancel at x 75 gives 75 - 60 - 10
    // = 5.
    m_ButtonGap = cancel->m_X - ok->m_Width - ok->m_X;
    m_EditRowHeight = editLeft->m_Height;

    if (m_bEdit) {
        // The edit box starts far off screen and stays there until ArrangeControls gives it its
        // real place.
        m_pEdit = std::make_unique<EditControlClass>(kFont, -10000, -10000, 280, 21, m_EditLimit, 0);
        m_pEdit->SetTextColor(255, 221, 221, 221);
        m_pEdit->SetOwnerWindowId(id);
        m_pEdit->SetNumeric(m_bNumberMode);
        m_pEdit->SetFocus();
        m_pEditFrame = std::make_unique<CHorizontalSizeWindow>();
        m_pEditFrame->Init(m_X, m_Y, m_Width, m_Height, editLeft->m_Height, editLeft->m_Width,
                           GetControl(3)->m_Width, GetControl(4)->m_Width);
        m_pEditFrame->m_LeftImage = ChildDlgControlTexture(editLeft);
        m_pEditFrame->m_MiddleImage = ChildDlgControlTexture(GetControl(3));
        m_pEditFrame->m_RightImage = ChildDlgControlTexture(GetControl(4));
    }
    SetText(message ? message : "", 13);
    CalcSize();
    ArrangeControls();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
CUIChildDlg::~CUIChildDlg() = default;

int CUIChildDlg::LineHeight() const {
    FontClass* fonts = FontClass::GetInstance();
    return fonts ? fonts->GetFontHeight(kFont) : 0;
}

// Appends to the existing lines, cutting off as much as fits in kMaxLineWidth until nothing is
// left. Null text, or text of kMaxText bytes or more, adds nothing, while an empty string adds one
// blank line.
void CUIChildDlg::SetText(const char* text, int32_t colour) {
    if (!text || std::strlen(text) >= kMaxText) return;
    std::string rest = text;
    for (;;) {
        size_t take = rest.size();
        if (ChildDlgTextWidth(rest) > kMaxLineWidth) {
            FontClass* fonts = FontClass::GetInstance();
            const int fit = fonts ? fonts->FitTextToWidth(kFont, rest.c_str(), kMaxLineWidth) : 0;
            // A fit below one character would never shorten the rest and the loop would not end;
            // lines already added stay.
            if (fit < 1) return;
            take = static_cast<size_t>(fit);
        }
        auto line = std::make_unique<Line>();
        line->text = rest.substr(0, take);
        line->colour = colour;
        m_Lines.push_back(std::move(line));
        rest.erase(0, take);
        if (rest.empty()) return;
    }
}

// Adds below the current message; ResetMessage is the call that replaces it.
void CUIChildDlg::SetMessage(const char* text, int32_t colour) {
    SetText(text, colour);
    CalcSize();
    ArrangeControls();
}

void CUIChildDlg::ResetMessage(const char* text) {
    ClearLines();
    SetText(text, 13);
    for (int pass = 0; pass < 2; ++pass) {
        CalcSize();
        ArrangeControls();
    }
}

void CUIChildDlg::ClearLines() {
    m_Lines.clear();
}

// m_InputText keeps the last submitted text, so it is meaningful only together with a kOk result.
void CUIChildDlg::ClearInput() {
    m_Result = kNoAnswer;
    if (m_pEdit) m_pEdit->ClearText();
}

void CUIChildDlg::SetEditText(const char* text) {
    if (m_pEdit) m_pEdit->SetText(text ? text : "");
}

// Takes the wider of text and button row, then adds margins. One 100 pixel line in a 12 pixel
// font, with two 60x20 buttons and gaps of 5, gives a row of 130, a width of 8 + 8 + 130 = 146 and
// a height of 34 + 31 = 65.
void CUIChildDlg::CalcSize() {
    if (!m_pFrame) return;
    int textWidth = 0;
    for (const auto& line : m_Lines) textWidth = std::max(textWidth, ChildDlgTextWidth(line->text));
    textWidth = std::min(textWidth, kMaxLineWidth);
    int buttons = 0;
    if (m_bOk) buttons += m_ButtonWidth + m_ButtonGap;
    if (m_bCancel) buttons += m_ButtonWidth + m_ButtonGap;
    if (CUIControlBase* max = MaxButton()) buttons += max->m_Width + m_ButtonGap;
    // This comes after the clamp to kMaxLineWidth, so a wide button row can still push the window
    // past that limit.
    textWidth = std::max(textWidth, buttons);
    m_Width = m_MarginLeft + m_MarginRight + textWidth;
    const int textHeight = static_cast<int>(m_Lines.size()) * (LineHeight() + m_LineSpacing);
    m_Height = m_MarginTop + textHeight + m_MarginBottom + m_LineSpacing;
    if (m_bEdit) m_Height += m_EditRowHeight;
    if (m_bOk || m_bCancel) m_Height += m_ButtonHeight + m_MarginBottom + m_LineSpacing;
    int x = m_X, y = m_Y;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    // The text area must be computed after the snap, which can change m_X and m_Y.
    m_TextRect.left = m_X + m_MarginLeft;
    m_TextRect.right = m_TextRect.left + textWidth;
    m_TextRect.top = m_Y + m_MarginTop;
    m_TextRect.bottom = m_TextRect.top + textHeight;
}

void CUIChildDlg::ArrangeControls() {
    if (!m_pFrame) return;
    // With m_Y 100, height 65, spacing 3 and 20 pixel buttons the row starts at 139, leaving 6
    // pixels beneath it.
    const int buttonRow = m_Y + m_Height - 2 * m_LineSpacing - m_ButtonHeight;
    if (m_pEdit) {
        const int editTop = buttonRow - m_EditRowHeight;
        m_pEdit->SetPosition(m_X + 10, editTop);
        // The edit frame starts 2 pixels left of and 4 above the edit box, so the typed text sits
        // inside its border.
        if (m_pEditFrame)
            m_pEditFrame->SetRect(m_X + 8, editTop - 4, m_Width - m_MarginLeft - m_MarginRight - 2,
                                  m_EditRowHeight);
    }
    m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
    int cursor = m_X + m_Width;
    // Buttons are laid from the right edge leftwards: cancel outermost, then OK, then max. In a
    // 146 wide window with 60 pixel buttons and gaps of 5, cancel lands at offset 81 and OK at 16.
    // A missing button takes no space.
    for (CUIControlBase* button : {CancelButton(), OkButton(), MaxButton()}) {
        if (!button) continue;
        cursor -= button->m_Width + m_ButtonGap;
        button->SetPosition(cursor, buttonRow);
    }
}

// The size must be current before half of it is subtracted: a 146 wide dialog on an 800 wide
// screen goes to 400 - 73 = 327.
void CUIChildDlg::CenterOnScreen() {
    CalcSize();
    ArrangeControls();
    SetPosition(g_UIScreenWidth / 2 - m_Width / 2, g_UIScreenHeight / 2 - m_Height / 2);
}

void CUIChildDlg::CenterHorizontally() {
    CenterHorizontally(200);
}

void CUIChildDlg::CenterHorizontally(int y) {
    CalcSize();
    ArrangeControls();
    SetPosition(g_UIScreenWidth / 2 - m_Width / 2, y);
}

// The final position may differ from the one asked for, because CalcSize snaps it to the screen.
void CUIChildDlg::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    CalcSize();
    ArrangeControls();
}

void CUIChildDlg::PlayClick() const {
    Services().Sound().PlayInterfaceSound("click.wav");
}

bool CUIChildDlg::OnLButtonDown() {
    if (!m_Visible || !m_pFrame) return false;
    for (CUIControlBase* button : {OkButton(), CancelButton(), MaxButton()})
        if (button && button->OnLButtonDown()) return true;
    return m_pEdit && m_pEdit->FocusAndMoveCaretToEnd();
}

bool CUIChildDlg::OnLButtonUp() {
    if (!m_Visible || !m_pFrame) return false;
    if (CUIControlBase* ok = OkButton(); ok && ok->OnLButtonUp()) {
        m_Result = kOk;
        // The zeroed buffer makes m_InputText empty when there is no edit box. Cancel leaves the
        // earlier text alone.
        char text[EditControlClass::kTextBytes] = {};
        if (m_pEdit) m_pEdit->GetText(text);
        m_InputText = text;
        PlayClick();
        return true;
    }
    if (CUIControlBase* cancel = CancelButton(); cancel && cancel->OnLButtonUp()) {
        m_Result = kCancel;
        PlayClick();
        return true;
    }
    // Max only fills the edit box, for example with "5000", and leaves m_Result unchanged, so the
    // player still has to accept.
    if (CUIControlBase* max = MaxButton(); max && m_pEdit && max->OnLButtonUp()) {
        m_pEdit->SetText(std::to_string(m_MaxValue));
        return true;
    }
    return m_pEdit && m_pEdit->FocusIfClicked();
}

bool CUIChildDlg::OnMouseMove() {
    if (!m_Visible) return false;
    // Every button is told about the move, with no early exit, so the one the cursor has just left
    // can update too.
    for (CUIControlBase* button : {OkButton(), CancelButton(), MaxButton()})
        if (button) button->OnMouseHover();
    if (m_pEdit) m_pEdit->TrackPendingClick();
    return IsMouseOver();
}

void CUIChildDlg::Update(float elapsedSeconds) {
    m_Elapsed += elapsedSeconds;
    SubmitEditText();
}

// Called from Update to poll the Enter key. Once the result is kOk it does nothing, so a key still
// held cannot overwrite the accepted text.
void CUIChildDlg::SubmitEditText() {
    if (!m_Visible || !m_bEdit || !m_pEdit || !m_pEdit->IsEnterPressed() || m_Result == kOk) return;
    // Under this input language Enter stores the text but gives no answer, so accepting takes a
    // click on OK.
    if (GetInputLocale().GetPrimaryLanguage() != kJapanesePrimaryLanguage) m_Result = kOk;
    char text[EditControlClass::kTextBytes] = {};
    m_pEdit->GetText(text);
    m_InputText = text;
}

void CUIChildDlg::Draw() {
    if (!m_Visible || !m_pFrame) return;
    m_pFrame->Draw();
    if (FontClass* fonts = FontClass::GetInstance()) {
        // This must match the line pitch in CalcSize, or the lines would drift out of m_TextRect.
        const int pitch = LineHeight() + m_LineSpacing;
        int top = m_TextRect.top;
        for (const auto& line : m_Lines) {
            const RECT rect{m_TextRect.left, top, m_TextRect.right, top + pitch};
            // Lines are always white, whatever colour they were given.
            fonts->DrawTextInRect(kFont, rect, 3, 0xFFFFFFFF, 2, FontClass::kDrawShadow, line->text.c_str());
            top += pitch;
        }
    }
    if (m_pEdit) {
        if (m_pEditFrame) m_pEditFrame->Draw();
        m_pEdit->Draw();
    }
    for (CUIControlBase* button : {OkButton(), CancelButton(), MaxButton()})
        if (button) DrawControl(button);
}

// Clears the old answer so an owner polling a reopened dialog doesn't act on it. Typed text stays
// until ClearInput.
void CUIChildDlg::Show() {
    m_Visible = 1;
    m_Result = kNoAnswer;
    if (m_pEdit) m_pEdit->SetFocus();
}

// m_Result survives hiding, so the owner can still read it afterwards.
void CUIChildDlg::Hide() {
    m_Visible = 0;
}

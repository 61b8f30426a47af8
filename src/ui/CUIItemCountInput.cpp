/*
 * Wraps a child dialog and turns its text into a 64-bit count. The owner calls Reset, then
 * SetContext, and forwards input and frames; once the dialog's result is OK, ApplyCountRule parses
 * the text into m_Count, from the mouse release or from Update. Show, Hide and IsShown act on the
 * dialog's visibility, while m_Active separately gates input, updates and drawing. SetPosition
 * takes over the dialog's size, so the size passed to the constructor does not last.
 */
#include "ui/CUIItemCountInput.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "core/HalixException.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"

CUIItemCountInput::CUIItemCountInput(CUIBase* owner, int x, int y, int width, int height, uint16_t editLimit,
                                     bool hasMaxButton, int32_t maxValue)
    : CUIBase(kWindowId, x, y, width, height), m_pOwner(owner), m_EditLimit(editLimit) {
    m_pDialog = std::make_unique<CUIChildDlg>(kDialogId, m_X, m_Y, m_Width, m_Height, m_Message.c_str(), 0,
                                              true, true, true, true, static_cast<int16_t>(m_EditLimit),
                                              hasMaxButton, maxValue);
    m_pDialog->Show();
    SetPosition(x, y);
}

CUIItemCountInput::~CUIItemCountInput() {
    if (m_pDialog) m_pDialog->Hide();
}

int64_t CUIItemCountInput::ParseCount(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    // A sign with no digits after it still gives 0.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Accumulated as a negative value so that the lowest value fits; saturates instead of wrapping.
    constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    bool saturated = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const int digit = text[at] - '0';
        // Further digits are consumed but can no longer change the result.
        if (saturated) continue;
        // Tests whether value * 10 - digit would pass the lowest value, without computing it. With
        // value at -922337203685477580, digit 8 still fits and lands exactly on the lowest value,
        // while digit 9 saturates.
        if (value < (kLowest + digit) / 10) {
            saturated = true;
            value = kLowest;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    // The lowest value has no positive counterpart, so negating it would overflow; it becomes the
    // highest value instead. Otherwise the text "12", held as -12, comes back as 12.
    return value == kLowest ? std::numeric_limits<int64_t>::max() : -value;
}

void CUIItemCountInput::MoveToMouse() {
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
        SetPosition(input->GetMouseX(), input->GetMouseY());
    else
        SetPosition(m_X, m_Y);
}

void CUIItemCountInput::Reset(const char* text) {
    // The context is wiped here, so SetContext has to follow Reset. m_Active and m_EditLimit keep
    // their values.
    m_First = m_Second = m_Third = m_Fourth = kNone;
    m_Count = 0;
    m_Kind = 0;
    m_Flag = 0;
    m_ContextId = 0;
    m_Message = text ? text : "";
    if (m_pDialog) {
        m_pDialog->ClearInput();
        m_pDialog->ResetMessage(m_Message.c_str());
    }
    // Comes last because SetPosition reads the dialog's size, which has to be taken after the
    // message is replaced.
    MoveToMouse();
}

void CUIItemCountInput::SetMessage(const char* text) {
    // Unlike Reset, this keeps the context, the count and the typed text.
    m_Message = text ? text : "";
    if (m_pDialog) m_pDialog->ResetMessage(m_Message.c_str());
    MoveToMouse();
}

void CUIItemCountInput::SetContext(int32_t kind, uint8_t flag, int32_t id, int32_t first, int32_t second,
                                   int32_t third, int32_t fourth) {
    // Stored for the owner only: no method of this class acts on these values.
    m_Kind = kind;
    m_Flag = flag;
    m_ContextId = id;
    m_First = first;
    m_Second = second;
    m_Third = third;
    m_Fourth = fourth;
}

int32_t CUIItemCountInput::GetDialogResult() const {
    return m_pDialog ? m_pDialog->m_Result : CUIChildDlg::kOk;
}

void CUIItemCountInput::SetDialogResult(int32_t code) {
    if (m_pDialog) m_pDialog->m_Result = code;
}

void CUIItemCountInput::SetEditNumber(int32_t n) {
    // The longest number, -2147483648, needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", n);
    SetEditText(text);
}

void CUIItemCountInput::SetEditText(const char* text) {
    if (m_pDialog) m_pDialog->SetEditText(text);
}

bool CUIItemCountInput::IsShown() const {
    return m_pDialog && m_pDialog->IsVisible();
}

void CUIItemCountInput::ApplyCountRule() {
    // Any other result leaves m_Count as it was, so the owner should read the count only after OK.
    if (m_pDialog && m_pDialog->m_Result == CUIChildDlg::kOk) m_Count = ParseCount(m_pDialog->GetInputText());
}

bool CUIItemCountInput::OnLButtonDown() {
    if (!m_pDialog) {
        HalixException(10, "", "no function info", "Interface3/UIItemCountInput", 124);
        return false;
    }
    if (!m_Active) return false;
    // The mouse is claimed only if the dialog took the press.
    if (!m_pDialog->OnLButtonDown()) return false;
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    return true;
}

bool CUIItemCountInput::OnLButtonUp() {
    if (!m_Active) return false;
    // On release the mouse is claimed anywhere inside the prompt, even if the dialog is still
    // undecided.
    if (IsMouseInRect(m_X, m_Y, m_Width, m_Height))
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    if (!m_pDialog) return false;
    m_pDialog->OnLButtonUp();
    // True means that a result is there, OK or cancel, not that this release hit a button.
    switch (m_pDialog->m_Result) {
        case CUIChildDlg::kOk:
            ApplyCountRule();
            return true;
        case CUIChildDlg::kCancel:
            return true;
        default:
            return false;
    }
}

bool CUIItemCountInput::OnMouseMove() {
    if (m_Active && m_pDialog) m_pDialog->OnMouseMove();
    return false;
}

void CUIItemCountInput::Update(float elapsedSeconds) {
    if (!m_Active || !m_pDialog) return;
    m_pDialog->Update(elapsedSeconds);
    // Catches an OK that did not come from a mouse release, such as one set through
    // SetDialogResult.
    ApplyCountRule();
}

void CUIItemCountInput::Draw() {
    if (m_Active && m_pDialog) m_pDialog->Draw();
}

void CUIItemCountInput::Show() {
    if (m_pDialog) m_pDialog->Show();
}

void CUIItemCountInput::Hide() {
    if (m_pDialog) m_pDialog->Hide();
}

void CUIItemCountInput::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    if (!m_pDialog) return;
    m_pDialog->SetPosition(x, y);
    // The size has to be current before snapping, which uses it to fit the prompt on the screen
    // and adjusts x and y in place.
    m_Width = m_pDialog->m_Width;
    m_Height = m_pDialog->m_Height;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
}

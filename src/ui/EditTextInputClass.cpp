/*
 * Makes the hidden EDIT child behind a text field, subclasses it with one shared window procedure,
 * and keeps focus, key and click state in the object beside it. Messages reach
 * EditTextInputWndProc first; it looks the field up in the pool by window handle, swallows or
 * reacts to some messages, and hands the rest to the EDIT procedure that was replaced. A field
 * therefore has to be in the pool before its window can answer anything. Key flags set by OnKey
 * stay up until SetFocus, KillFocus or ClearText lowers them.
 */
#include "ui/EditTextInputClass.h"

#include <cstring>

#include "core/CBugReport.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "platform/ime/Imm.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"
#include "ui/CUIIMEManager.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/InputLocale.h"
#include "ui/KeyBindingClass.h"

namespace {

// Incremented before use, so the first field gets id 1.
int32_t g_NextEditTextInputId = 0;

constexpr const char* kEditWindowFailure = "EditTextInput Window Creation Failed";
// "If this keeps happening, please tell us through the 1:1 inquiry of the game's home page."
constexpr const char kEditWindowFailureAdvice[] =
    "\xb9\xae\xc1\xa6\xb0\xa1 \xb0\xe8\xbc\xd3\xb5\xc7\xb8\xe9 \xb0\xd4\xc0\xd3 "
    "\xc8\xa8\xc6\xe4\xc0\xcc\xc1\xf6"
    "\xc0\xc7 1:1 \xb9\xae\xc0\xc7\xb7\xce \xbe\xcb\xb7\xc1 \xc1\xd6\xbd\xca\xbd\xc3\xbf\xc0.";

bool IsEditInputJapaneseOrChinese() {
    uint16_t primary = GetInputLocale().GetPrimaryLanguage();
    return primary == 0x11 || primary == 0x04;
}

}  // namespace

EditTextInputClass::EditTextInputClass(int32_t x, int32_t y, int32_t width, int32_t height, int32_t textLimit,
                                       DWORD style)
    : m_Id(++g_NextEditTextInputId),
      m_X(x),
      m_Y(y),
      m_WindowWidth(width),
      m_WindowHeight(height),
      m_DrawWidth(width),
      m_DrawHeight(height),
      m_TextLimit(textLimit),
      m_Style(style) {
    CreateEditWindow();
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->Add(this);
    // The window is already subclassed, so this message finds the EDIT procedure only through the
    // pool; Add has to come first.
    if (m_hWnd) win32::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    m_bMultiline = (style & ES_MULTILINE) ? 1 : 0;
}

EditTextInputClass::~EditTextInputClass() {
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) {
        // Focus is dropped while this field is still in the pool. Without a pool the keyboard is
        // handed straight to the main window.
        pool->KillFocusAll();
        pool->Remove(this);
    } else {
        win32::SetFocus(g_hWnd);
    }
    if (m_hWnd) {
        // Once out of the pool our procedure answers the window nothing, WM_CLOSE included: give the
        // window its own procedure back so that the close really destroys it.
        if (m_OldWndProc)
            win32::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_OldWndProc));
        // Posted, so the window is destroyed later from the message queue, when this object is
        // already gone. With its own procedure restored, nothing in that path needs the object.
        win32::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
    }
}

void EditTextInputClass::CreateEditWindow() {
    // A close request may destroy the main window before a screen that was starting makes its edit
    // windows: the process is ending, and a box would wait for an answer nobody gives.
    if (!g_hWnd || !win32::IsWindow(g_hWnd)) {
        ClientLog("edit input: the main window is gone; no edit window is made");
        return;
    }
    const EditTextInputPoolClass::Hooks& hooks = EditTextInputPoolClass::GetHooks();
    int width = m_WindowWidth, height = m_WindowHeight;
    // Only the created window is doubled: a 120 by 16 field gets a 240 by 32 window, while the
    // members and the drawn size keep 120 by 16.
    if (hooks.fontHalfSize && hooks.fontHalfSize()) {
        width *= 2;
        height *= 2;
    }
    m_hWnd = win32::CreateWindowEx(0, "EDIT", "", m_Style | WS_CHILD | WS_VISIBLE, kHiddenOffset,
                                   kHiddenOffset, width, height, g_hWnd, g_hInstance);
    if (!m_hWnd) {
        DebugTrace("%s", kEditWindowFailure);
        win32::MessageBox(g_hWnd, kEditWindowFailureAdvice, kEditWindowFailure, MB_OK);
        SendBugReport(0, kEditWindowFailure, "EditTextInput Error");
        win32::ExitProcess(0);
        return;
    }
    // Sent before the subclassing below, so it goes directly to the EDIT procedure and needs no
    // pool entry.
    if (hooks.fontHandle) win32::SendMessage(m_hWnd, WM_SETFONT, hooks.fontHandle(), 0);
    m_OldWndProc = reinterpret_cast<WNDPROC>(
        win32::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EditTextInputWndProc)));
    // Posted rather than sent: the constructor adds the field to the pool only after this method
    // returns, and a message sent now would reach our procedure with no old procedure to be found.
    win32::PostMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(m_TextLimit), 0);
    win32::UpdateWindow(m_hWnd);
    win32::ShowWindow(m_hWnd, SW_SHOWNORMAL);
}

void EditTextInputClass::ClearKeyFlags() {
    m_bEnterPressed = m_bTabPressed = m_bSpacePressed = 0;
}

// Enter also gives the keyboard back to the main window, which makes the edit window receive
// WM_KILLFOCUS and finish any open composition. m_bActive is not touched here, so IsActive and
// HasFocus can differ afterwards.
void EditTextInputClass::OnKey(int32_t key) {
    if (key == 13) {
        m_bEnterPressed = 1;
        if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetChanged(false);
        win32::SetFocus(g_hWnd);
    } else if (key == 9) {
        m_bTabPressed = 1;
    } else if (key == 32) {
        m_bSpacePressed = 1;
    }
}

// The hidden window follows with the same offset, so x = 40 puts it at 5040. Its height stays
// m_WindowHeight; drawHeight changes only the drawn and clickable area.
void EditTextInputClass::SetRect(int32_t x, int32_t y, int32_t width, int32_t drawHeight) {
    m_X = x;
    m_Y = y;
    m_WindowWidth = width;
    m_DrawWidth = width;
    m_DrawHeight = drawHeight;
    if (m_hWnd) win32::MoveWindow(m_hWnd, x + kHiddenOffset, y + kHiddenOffset, width, m_WindowHeight, true);
}

// Moves the drawn field and its click area only; the hidden window stays where it is.
void EditTextInputClass::SetPosition(int32_t x, int32_t y) {
    m_X = x;
    m_Y = y;
}

bool EditTextInputClass::SetFocus() {
    if (!m_bEnabled) return false;
    ClearKeyFlags();
    m_bActive = 1;
    win32::SetFocus(m_hWnd);
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetActive(this);
    // A start of -1 removes the selection. SetText leaves the whole text selected, and without
    // this the first typed character would replace it.
    win32::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    return true;
}

// Changes the field's own state and makes no Windows focus call itself. A disabled field is left
// as it was and answers false.
bool EditTextInputClass::KillFocus() {
    if (!m_bEnabled) return false;
    m_bActive = 0;
    ClearKeyFlags();
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->SetChanged(false);
    return true;
}

bool EditTextInputClass::HasFocus() const {
    return m_bActive && m_hWnd && win32::GetFocus() == m_hWnd;
}

int EditTextInputClass::GetText(char* buffer) const {
    if (!buffer) return 0;
    buffer[0] = 0;
    return m_hWnd ? win32::GetWindowText(m_hWnd, buffer, kTextBytes) : 0;
}

// Null counts as empty text. m_TextCopy records what was set here, cut to 1023 bytes, and does not
// follow typing; GetText reads the live text.
void EditTextInputClass::SetText(const char* text) {
    if (!text) text = "";
    if (m_hWnd) win32::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    std::strncpy(m_TextCopy, text, kTextBytes - 1);
    m_TextCopy[kTextBytes - 1] = 0;
    // From 0 to -1 selects everything, so typing replaces the new text unless SetFocus clears the
    // selection first.
    if (m_hWnd) win32::SendMessage(m_hWnd, EM_SETSEL, 0, -1);
}

void EditTextInputClass::ClearText() {
    if (m_hWnd) win32::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    m_TextCopy[0] = 0;
    ClearKeyFlags();
}

// An EDIT control counts one line even when empty, so 0 is not a count of empty text.
int EditTextInputClass::GetLineCount() const {
    return m_hWnd ? static_cast<int>(win32::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)) : 0;
}

bool EditTextInputClass::MouseInside() const {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    int32_t mx = input->m_CursorX, my = input->m_CursorY;
    // Left and top edges belong to the field, right and bottom do not: with m_X = 100 and a width
    // of 50, 100 to 149 is inside.
    return m_X <= mx && mx < m_X + m_DrawWidth && m_Y <= my && my < m_Y + m_DrawHeight;
}

// The answer is false in every case; the result is the pending flag, which FocusIfClicked or
// IsClickPendingInside reads later.
bool EditTextInputClass::CheckClick() {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (input && input->m_LeftButton && MouseInside()) m_bClickPending = 1;
    return false;
}

bool EditTextInputClass::FocusIfClicked() {
    if (!m_bClickPending) return false;
    // The click is used up before the position test, so a press inside followed by a move outside
    // is forgotten and cannot focus the field later.
    m_bClickPending = 0;
    if (!MouseInside()) return false;
    SetFocus();
    return true;
}

bool EditTextInputClass::IsClickPendingInside() {
    if (m_bClickPending && MouseInside()) return true;
    m_bClickPending = 0;
    return false;
}

namespace {

LRESULT PassEditMessageOn(EditTextInputPoolClass& pool, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    // Alt stops here, because default handling of a lone Alt key starts menu mode and takes the
    // keyboard away from the field.
    if (wParam == VK_MENU) return 0;
    WNDPROC old = pool.FindOldWndProc(window);
    return old ? win32::CallWindowProc(old, window, message, wParam, lParam) : 0;
}

}  // namespace

// A case that breaks goes on to the EDIT procedure at the end; a case that returns 0 hides the
// message from it.
LRESULT EditTextInputWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    KeyBindingClass* keys = KeyBindingClass::GetInstance();
    if (!pool || !InputDeviceClass::GetInstance() || !keys) return 0;
    switch (message) {
        case WM_KILLFOCUS:
            if (ime::HIMC context = ime::ImmGetContext(window)) {
                // Completing the composition turns the unfinished characters into text before the
                // focus leaves; the candidate list is then closed.
                ime::ImmNotifyIME(context, ime::NI_COMPOSITIONSTR, 0, ime::CPS_COMPLETE);
                ime::ImmNotifyIME(context, ime::NI_CLOSECANDIDATE, 0, 0);
                ime::ImmReleaseContext(window, context);
            }
            break;
        case WM_INPUTLANGCHANGE:
            GetInputLocale().OnInputLanguageChange(window, wParam, lParam);
            break;
        case EM_CANUNDO:
        case EM_UNDO:
        case WM_CLEAR:
        case WM_UNDO:
        case WM_SYSCHAR:
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            bool enter = wParam == VK_RETURN;
            // In a multiline field Enter is a line break, so it goes to the EDIT control and sets
            // no key flag.
            if (enter && pool->IsMultiline(window)) break;
            if (enter) {
                if (const auto& dispatch = EditTextInputPoolClass::GetHooks().dispatchEditReturn)
                    dispatch(window);
            }
            // The return hook has already run by now, ahead of the key handling in which a field
            // gives up its focus on Enter. Escape is reported here too but, unlike Enter and Tab,
            // still passes on to the control.
            if (enter || wParam == VK_ESCAPE || wParam == VK_TAB)
                pool->OnKey(window, KeyBindingClass::MapKey(lParam));
            if (enter || wParam == VK_TAB) return 0;
            break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            CUIIMEManager* imeManager = CUIIMEManager::GetInstance();
            EditTextInputClass* chat = pool->GetChatInput();
            bool candidates = imeManager && imeManager->IsCandidateShown();
            // While the candidate list is shown the arrows choose in it, so they must not also
            // step through the chat history.
            if (!candidates && chat && chat->IsActive() && (wParam == VK_UP || wParam == VK_DOWN)) {
                if (const auto& history = EditTextInputPoolClass::GetHooks().chatHistory)
                    history(wParam == VK_UP);
            }
            bool singleEnter = wParam == VK_RETURN && !pool->IsMultiline(window);
            // Windows sends key messages to the focused window, so the main window does not get
            // these releases; they are handed to the key bindings from here.
            if (wParam == VK_TAB || wParam == VK_ESCAPE || wParam == VK_SPACE || singleEnter)
                keys->KeyEvent(window, wParam, KeyBindingClass::MapKey(lParam), false);
            if (singleEnter || wParam == VK_TAB) return 0;
            break;
        }
        case WM_CHAR:
            if (pool->IsNumeric(window)) {
                // Digits and backspace (8) pass. Other control characters are dropped as well,
                // including the 22 that Ctrl+V produces, so that shortcut does not paste.
                if ((wParam >= '0' && wParam <= '9') || wParam == 8) break;
                return 0;
            }
            pool->SetComposing(window, false);
            if (wParam == ' ') {
                // The chat line's channel prefix ("/w name " and the like) is read as soon as its space
                // is in the line, before any character typed after it: read at the frame's key stage, the
                // characters a slow frame or a rolled key brought meanwhile would be read with it.
                const LRESULT result = PassEditMessageOn(*pool, window, message, wParam, lParam);
                EditTextInputClass* chat = pool->GetChatInput();
                if (chat && chat->GetWindow() == window && chat->IsActive()) {
                    ime::HIMC context = ime::ImmGetContext(window);
                    // With no buffer the call answers the composition's length in bytes. Only 0
                    // means that nothing is being composed; a positive length or a negative error
                    // code skips the chat handling.
                    const LONG composing =
                        context ? ime::ImmGetCompositionString(context, ime::GCS_COMPSTR, nullptr, 0) : 0;
                    if (context) ime::ImmReleaseContext(window, context);
                    if (composing == 0) pool->OnChatSpaceKey(window);
                }
                return result;
            }
            if (wParam == 13 && pool->IsMultiline(window)) break;
            // Swallowing the key press does not hold back its WM_CHAR, which TranslateMessage
            // posts separately. A single-line EDIT control would beep at Enter.
            if (wParam == 9 || wParam == 13) {
                pool->SetChanged(false);
                return 0;
            }
            break;
        case WM_IME_COMPOSITION:
            if (pool->IsNumeric(window) && !IsEditInputJapaneseOrChinese()) return 0;
            pool->SetComposing(window, true);
            break;
        case WM_MOUSEWHEEL:
            if (const auto& wheel = EditTextInputPoolClass::GetHooks().mouseWheel)
                wheel(GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
            break;
        case WM_IME_NOTIFY:
            GetInputLocale().OnImeNotify(window, wParam, lParam);
            break;
        case WM_USER + 1:
            // The low word of lParam is x and the high word y: 0x000A0064 puts the caret at 100,
            // 10.
            win32::SetCaretPos(LOWORD(static_cast<uintptr_t>(lParam)),
                               HIWORD(static_cast<uintptr_t>(lParam)));
            break;
        default:
            break;
    }
    return PassEditMessageOn(*pool, window, message, wParam, lParam);
}

/*
 * Receives the main window's messages and passes them to the document frames, the input device,
 * the chat line and the installed hooks. A case that breaks out of the switch goes on to the
 * default handling, while one that returns keeps the message from it. Button and move messages
 * share the last notified mouse position, which decides whether a later move is worth reporting.
 * Frames, input device and hooks are tested before use, as messages can arrive while they are
 * absent.
 */
#include "shell/MainWindowProc.h"

#include <cstdlib>

#include "core/ClientGlobals.h"
#include "core/HalixID2.h"
#include "core/ServiceHub.h"
#include "net/NetMessageBoxes.h"
#include "platform/ime/Imm.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "ui/CMouseCursor.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/InputLocale.h"
#include "windows/chat/CChatWindow.h"

namespace {

constexpr int kWheelStep = 120;
constexpr int kMouseMoveSlack = 2;
constexpr WPARAM kChatEnter = 13;
constexpr WPARAM kChatBackslash = 92;

POINT g_LastNotified{0, 0};

LRESULT DefaultProcessing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Alt alone must not reach the default handling: it would open the window menu.
    if (wParam == VK_MENU) return 0;
    return win32::DefWindowProc(window, message, wParam, lParam);
}

POINT MessagePoint(LPARAM lParam) {
    // The macros keep the sign, so a point left of or above the client area stays negative: a low
    // word of 0xFFFF is x = -1.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// A button message: previous = current, current = the message's point, which becomes the last
// notified position. A button word of -1 is left alone.
void TakeButtonPoint(LPARAM lParam, int left, int right) {
    POINT point = MessagePoint(lParam);
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        // The old position has to be saved before the new point overwrites it.
        input->m_PrevX = input->m_CursorX;
        input->m_PrevY = input->m_CursorY;
        input->m_CursorX = point.x;
        input->m_CursorY = point.y;
        if (left >= 0) input->m_LeftButton = left;
        if (right >= 0) input->m_RightButton = right;
    }
    // A click counts as notified, so a jitter of up to two pixels after it is not reported as a
    // move.
    g_LastNotified = point;
}

void OnMouseMove(HWND window) {
    POINT point{};
    win32::GetCursorPos(&point);
    // The position comes from the system cursor in screen coordinates, not from the message, and
    // is converted to match the client coordinates of the button messages.
    win32::ScreenToClient(window, &point);
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        input->m_CursorX = point.x;
        input->m_CursorY = point.y;
    }
    // Each axis is tested by itself: from (100, 100), a move to (102, 98) is ignored and one to
    // (103, 100) is reported.
    bool moved = std::abs(point.x - g_LastNotified.x) > kMouseMoveSlack ||
                 std::abs(point.y - g_LastNotified.y) > kMouseMoveSlack;
    DocFrameManagerClass* manager = DocFrameManagerClass::GetInstance();
    if (moved && manager) {
        manager->OnMouseMove();
        // The reference point moves only with a notification, so slow movement adds up: in steps
        // of one pixel the third one is reported.
        g_LastNotified = point;
    }
}

void ChatKeys(WPARAM character) {
    if (character != kChatEnter && character != kChatBackslash) return;
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    // The pool's current edit box is the chat line the main interface hands it; a box's focus comes and
    // goes, so Enter still opens the chat after a click in the world took the focus away.
    EditTextInputClass* box = pool ? pool->GetChatInput() : nullptr;
    MainWindowProcHooks& hooks = WindowProcHooks();
    // Without a chat box or a local player the key has no effect here, not even the sound. A
    // non-null box also proves the pool is non-null for the call below.
    if (!box || !hooks.localPlayerExists || !hooks.localPlayerExists()) return;
    Services().Sound().PlayInterfaceSound("chat_up.wav");
    // Backslash only hands the box's window to the pool; selecting the kind, opening the input and
    // setting the focus belong to Enter.
    if (character == kChatBackslash) {
        pool->OnChatActivateKey(box->GetWindow());
        return;
    }
    // Shift+Enter opens the line in the labelled public kind.
    if (win32::GetKeyState(VK_SHIFT) & 0x8000)
        if (CChatWindow* chat = CChatWindow::Find()) chat->SelectLabelledKind();
    GameDocFrameClass* game = GameDocFrameClass::GetInstance();
    if (game && game->IsChatFlagSet()) Services().Chat().OpenInput();
    if (!box->HasFocus()) box->SetFocus();
}

}  // namespace

MainWindowProcHooks& WindowProcHooks() {
    // Created on the first call and shared by all callers, so hooks set through this reference are
    // the ones the window procedure reads.
    static MainWindowProcHooks s_Hooks;
    return s_Hooks;
}

POINT GetLastNotifiedMousePosition() {
    return g_LastNotified;
}

void ResetLastNotifiedMousePosition() {
    g_LastNotified = POINT{0, 0};
}

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainWindowProcHooks& hooks = WindowProcHooks();
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    switch (message) {
        case WM_CREATE:
            GetInputLocale().OnInputLanguageChange(window, 0, static_cast<LPARAM>(ime::GetKeyboardLayout(0)));
            break;
        case WM_DESTROY:
            // The main loop reads this flag at the end of its pass.
            g_bQuitGame = true;
            return 1;
        case WM_KILLFOCUS:
            // Releases that happen while another window has the focus do not arrive here, so held
            // buttons and keys are cleared now or they would seem to stay down.
            if (InputDeviceClass* input = InputDeviceClass::GetInstance()) input->ClearButtons();
            if (GameDocFrameClass* game = GameDocFrameClass::GetInstance()) game->ClearKeyStates();
            break;
        case WM_ACTIVATEAPP:
            if (wParam) win32::SetFocus(window);
            break;
        case WM_SETCURSOR:
            if (CMouseCursor* cursor = CMouseCursor::GetInstance(); cursor && cursor->ShowDeviceCursor())
                return 1;
            break;
        case WM_KEYDOWN:
            if (frames) frames->OnKeyDown(wParam, lParam);
            break;
        case WM_KEYUP:
            if (frames) frames->OnKeyUp(wParam, lParam);
            break;
        case WM_CHAR:
            if (frames) frames->OnChar(wParam, lParam);
            // The frames see the character before the chat handling, which may move the focus to
            // the chat box.
            ChatKeys(wParam);
            return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            if (frames) frames->OnSysKey(wParam, lParam);
            break;
        case WM_SYSCHAR:
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_ENDCOMPOSITION:
        case WM_IME_COMPOSITION:
        case WM_IME_NOTIFY:
        case WM_IME_CHAR:
            // Returning here keeps the system's own handling of Alt characters and of the
            // composition from running as well.
            return 0;
        case WM_COMMAND:
        case WM_CLEAR:
        case WM_UNDO:
            return 1;
        case WM_SYSCOMMAND: {
            // Windows uses the low four bits of the command internally, so they are masked off
            // before comparing: 0xF103 becomes 0xF100, SC_KEYMENU.
            WPARAM command = wParam & 0xFFF0;
            if (command == SC_KEYMENU || command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 1;
            break;
        }
        case WM_MOUSEMOVE:
            OnMouseMove(window);
            break;
        case WM_LBUTTONDOWN:
            TakeButtonPoint(lParam, 1, -1);
            if (frames) frames->OnLButtonDown();
            break;
        case WM_LBUTTONUP:
            TakeButtonPoint(lParam, 0, -1);
            if (frames) frames->OnLButtonUp();
            break;
        case WM_LBUTTONDBLCLK:
            // Windows sends the double click in place of the second button-down, so the button has
            // to be marked as pressed here too.
            TakeButtonPoint(lParam, 1, -1);
            if (frames) frames->OnLButtonDblClk();
            break;
        case WM_RBUTTONDOWN:
            TakeButtonPoint(lParam, -1, 1);
            if (frames) frames->OnRButtonDown();
            break;
        case WM_RBUTTONUP:
            TakeButtonPoint(lParam, -1, 0);
            if (frames) frames->OnRButtonUp();
            break;
        case WM_RBUTTONDBLCLK:
            TakeButtonPoint(lParam, -1, 1);
            if (frames) frames->OnRButtonDblClk();
            break;
        case WM_MBUTTONDOWN:
            if (hooks.swingCamera) hooks.swingCamera();
            break;
        case WM_MOUSEWHEEL:
            // The frames get whole notches with their sign: a delta of -240 becomes -2.
            if (frames) frames->OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam) / kWheelStep);
            break;
        case WM_DIAGNOSTIC_CHAT_LINE:
            if (hooks.diagnosticMessage) {
                const char* text = hooks.diagnosticMessage();
                if (text) Services().Chat().ProcessInputText(text);
            }
            break;
        case WM_NETWORK_ERROR_BOX:
            // The box is shown only when wParam carries this window's own handle; otherwise the
            // message just goes on to the default handling.
            if (wParam == reinterpret_cast<WPARAM>(window))
                NetMessageBoxes::Instance().ShowNetworkError(HalixID2(0x10000, 10000), -1);
            break;
        default:
            break;
    }
    return DefaultProcessing(window, message, wParam, lParam);
}

#include "shell/MainWindowProc.h"

#include "platform/win32/Window.h"
#include "shell/ClientGlobals.h"

// Minimal: the quit flag, focus and the Windows behaviours a game suppresses. Forwarding input to
// the document frames comes with the frame manager.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            g_bQuitGame = true;
            return 1;
        case WM_ACTIVATEAPP:
            if (wParam) win32::SetFocus(window);
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            return 0;
        case WM_SYSCOMMAND: {
            WPARAM command = wParam & 0xFFF0;
            if (command == SC_KEYMENU || command == SC_SCREENSAVE || command == SC_MONITORPOWER) return 1;
            break;
        }
        default:
            break;
    }
    // The Alt key alone must not reach the default handling (it would open the window menu).
    if (wParam == VK_MENU) return 0;
    return win32::DefWindowProc(window, message, wParam, lParam);
}

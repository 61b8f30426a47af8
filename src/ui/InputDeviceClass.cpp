/*
 * Converts the screen cursor position to client coordinates of g_hWnd and keeps it beside the
 * previous one, first in the constructor and later whenever UpdateMousePosition can read the
 * cursor.
 */
#include "ui/InputDeviceClass.h"

#include "core/ClientGlobals.h"
#include "platform/win32/Window.h"

InputDeviceClass::InputDeviceClass() {
    s_pInstance = this;
    POINT point{};
    bool read = win32::GetCursorPos(&point);
    if (g_hWnd) win32::SetFocus(g_hWnd);
    if (read) {
        win32::ScreenToClient(g_hWnd, &point);
        m_CursorX = m_PrevX = point.x;
        m_CursorY = m_PrevY = point.y;
    }
}

InputDeviceClass::~InputDeviceClass() {
    // A newer object may have taken the pointer since; it is then left alone.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool InputDeviceClass::CreateDirectInput() {
    m_DirectInputCreated = true;
    return true;
}

void InputDeviceClass::UpdateMousePosition() {
    POINT point{};
    if (!win32::GetCursorPos(&point)) return;
    win32::ScreenToClient(g_hWnd, &point);
    SetMousePosition(point.x, point.y);
}

void InputDeviceClass::ClearButtons() {
    m_LeftButton = 0;
    m_MiddleButton = 0;
    m_RightButton = 0;
}

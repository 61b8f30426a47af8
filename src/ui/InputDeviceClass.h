#pragma once
// Minimal stand-in for the UI subsystem's input device object: the window-message mouse state the
// window procedure and the frame manager write. The DirectInput mouse comes with the UI issue.
#include <cstdint>

#include "platform/win32/Window.h"
#include "core/ClientGlobals.h"

class InputDeviceClass {
public:
    InputDeviceClass() { s_pInstance = this; }
    ~InputDeviceClass() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    InputDeviceClass(const InputDeviceClass&) = delete;
    InputDeviceClass& operator=(const InputDeviceClass&) = delete;

    static InputDeviceClass* GetInstance() { return s_pInstance; }

    // The mouse device; the window system's mouse needs no creation of its own, so this cannot fail.
    bool CreateDirectInput() { return true; }

    void ClearButtons() {
        m_LeftButton = 0;
        m_RightButton = 0;
    }

    // The cursor in client coordinates of the main window; nothing changes when it cannot be read.
    void PollCursor() {
        POINT point{};
        if (!win32::GetCursorPos(&point)) return;
        win32::ScreenToClient(g_hWnd, &point);
        m_PrevX = m_CursorX;
        m_PrevY = m_CursorY;
        m_CursorX = point.x;
        m_CursorY = point.y;
    }

    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    int32_t m_PrevX = 0;
    int32_t m_PrevY = 0;
    int32_t m_LeftButton = 0;
    int32_t m_RightButton = 0;

private:
    inline static InputDeviceClass* s_pInstance = nullptr;
};

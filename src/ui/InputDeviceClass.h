#pragma once
// The one input device object: the mouse position (client coordinates of the main window) and the
// button flags every hit test of the interface reads. Position and buttons come from the window
// system (SDL through the win32 layer); the window procedure writes the button flags.
#include <cstdint>

class InputDeviceClass {
public:
    // Reads the cursor, gives the keyboard focus to the main window and stores the client position as
    // both current and previous position; buttons clear.
    InputDeviceClass();
    ~InputDeviceClass();
    InputDeviceClass(const InputDeviceClass&) = delete;
    InputDeviceClass& operator=(const InputDeviceClass&) = delete;

    static InputDeviceClass* GetInstance() { return s_pInstance; }

    // The keyboard devices read SDL's keyboard state directly, so there is no device interface to
    // make here: always true.
    bool CreateDirectInput();
    bool HasDirectInput() const { return m_DirectInputCreated; }

    // When the cursor can be read: previous := current, current := the new client position.
    void UpdateMousePosition();
    void ClearButtons();

    int32_t GetMouseX() const { return m_CursorX; }
    int32_t GetMouseY() const { return m_CursorY; }
    int32_t GetPrevMouseX() const { return m_PrevX; }
    int32_t GetPrevMouseY() const { return m_PrevY; }
    bool IsLeftButtonDown() const { return m_LeftButton != 0; }
    bool IsRightButtonDown() const { return m_RightButton != 0; }
    // Moves the mouse as the window messages would (tests, synthetic input).
    void SetMousePosition(int32_t x, int32_t y) {
        m_PrevX = m_CursorX;
        m_PrevY = m_CursorY;
        m_CursorX = x;
        m_CursorY = y;
    }

    int32_t m_Reserved0 = 0;
    int32_t m_Reserved1 = 0;
    float m_Sensitivity = 0.6f;
    int32_t m_Reserved2 = 0;
    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    int32_t m_PrevX = 0;
    int32_t m_PrevY = 0;
    int32_t m_LeftButton = 0;
    int32_t m_MiddleButton = 0;  // only ever cleared
    int32_t m_RightButton = 0;

private:
    inline static InputDeviceClass* s_pInstance = nullptr;
    bool m_DirectInputCreated = false;
};

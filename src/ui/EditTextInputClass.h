#pragma once
// One text field's typing: a hidden child EDIT window of the main window, 5000 pixels beyond the
// client origin, which holds the keyboard focus, runs the input method and keeps text, caret and
// selection; the visible field reads them back every frame and draws them itself.
#include <cstdint>

#include "platform/win32/WinDefs.h"

class EditTextInputClass {
public:
    static constexpr int kTextBytes = 1024;
    static constexpr int kHiddenOffset = 5000;

    EditTextInputClass(int32_t x, int32_t y, int32_t width, int32_t height, int32_t textLimit, DWORD style);
    virtual ~EditTextInputClass();
    EditTextInputClass(const EditTextInputClass&) = delete;
    EditTextInputClass& operator=(const EditTextInputClass&) = delete;

    virtual void Update() {}
    // A key number of the key tables: Enter (13), Tab (9), Space (32).
    virtual void OnKey(int32_t key);

    void SetRect(int32_t x, int32_t y, int32_t width, int32_t drawHeight);
    void SetPosition(int32_t x, int32_t y);
    bool SetFocus();
    bool KillFocus();
    // At most 1024 bytes with the terminator; answers the length.
    int GetText(char* buffer) const;
    void SetText(const char* text);
    void ClearText();
    int GetLineCount() const;
    bool CheckClick();
    bool FocusIfClicked();
    // The name dialogs use for CheckClick: notes a press inside the field as a pending click.
    bool TrackPendingClick() { return CheckClick(); }
    // True while a click is pending and the mouse is still inside; otherwise the pending click is dropped.
    bool IsClickPendingInside();

    int32_t GetId() const { return m_Id; }
    HWND GetWindow() const { return m_hWnd; }
    WNDPROC GetOldWndProc() const { return m_OldWndProc; }
    bool IsActive() const { return m_bActive != 0; }
    bool HasFocus() const;
    bool IsEnabled() const { return m_bEnabled != 0; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled ? 1 : 0; }
    bool IsNumeric() const { return m_bNumeric != 0; }
    void SetNumeric(bool numeric) { m_bNumeric = numeric ? 1 : 0; }
    bool IsMultiline() const { return m_bMultiline != 0; }
    void SetMultiline(bool multiline) { m_bMultiline = multiline ? 1 : 0; }
    bool IsComposing() const { return m_bComposing != 0; }
    void SetComposing(bool composing) { m_bComposing = composing ? 1 : 0; }
    bool IsEnterPressed() const { return m_bEnterPressed != 0; }
    bool IsTabPressed() const { return m_bTabPressed != 0; }
    bool IsSpacePressed() const { return m_bSpacePressed != 0; }
    bool IsClickPending() const { return m_bClickPending != 0; }
    const char* GetTextCopy() const { return m_TextCopy; }
    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    int32_t GetWindowWidth() const { return m_WindowWidth; }
    int32_t GetWindowHeight() const { return m_WindowHeight; }
    int32_t GetDrawWidth() const { return m_DrawWidth; }
    int32_t GetDrawHeight() const { return m_DrawHeight; }
    DWORD GetStyle() const { return m_Style; }

protected:
    void CreateEditWindow();
    bool MouseInside() const;
    void ClearKeyFlags();

    int32_t m_Id;
    int32_t m_X;
    int32_t m_Y;
    int32_t m_WindowWidth;
    int32_t m_WindowHeight;
    int32_t m_DrawWidth;
    int32_t m_DrawHeight;
    int32_t m_TextLimit;
    char m_TextCopy[kTextBytes] = {};
    HWND m_hWnd = nullptr;
    WNDPROC m_OldWndProc = nullptr;
    uint8_t m_bActive = 0;
    DWORD m_Style;
    uint8_t m_bEnterPressed = 0;
    uint8_t m_bTabPressed = 0;
    uint8_t m_bSpacePressed = 0;
    uint8_t m_Spare[2] = {};
    uint8_t m_bEnabled = 1;
    uint8_t m_bNumeric = 0;
    uint8_t m_bMultiline = 0;
    int32_t m_SpareWord = 0;
    uint8_t m_bClickPending = 0;
    uint8_t m_bComposing = 0;
};

// The procedure every hidden edit window is subclassed with.
LRESULT EditTextInputWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

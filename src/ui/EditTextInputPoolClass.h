#pragma once
// The edit boxes and which one has the keyboard.
// Minimal for now: an active edit box that can take the focus (none until the UI issue builds the
// boxes), and the calls the frames and the window procedure make.
#include "platform/win32/WinDefs.h"

class EditControlClass {
public:
    explicit EditControlClass(HWND window = nullptr) : m_hWnd(window) {}
    HWND GetWindow() const { return m_hWnd; }
    bool HasFocus() const { return m_bFocus; }
    void SetFocus() { m_bFocus = true; }
    void KillFocus() { m_bFocus = false; }

private:
    HWND m_hWnd;
    bool m_bFocus = false;
};

class EditTextInputPoolClass {
public:
    EditTextInputPoolClass();
    virtual ~EditTextInputPoolClass();
    EditTextInputPoolClass(const EditTextInputPoolClass&) = delete;
    EditTextInputPoolClass& operator=(const EditTextInputPoolClass&) = delete;

    static EditTextInputPoolClass* GetInstance() { return s_pInstance; }

    void Update() { ++m_Updates; }
    // Whether a click landed in an edit box.
    bool OnMouseDown() { return false; }
    void KillFocus() {
        if (m_pActive) m_pActive->KillFocus();
    }
    EditControlClass* GetActiveEditBox() const { return m_pActive; }
    void SetActiveEditBox(EditControlClass* box) { m_pActive = box; }
    int GetUpdateCount() const { return m_Updates; }

private:
    inline static EditTextInputPoolClass* s_pInstance = nullptr;
    EditControlClass* m_pActive = nullptr;
    int m_Updates = 0;
};

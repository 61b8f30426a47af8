#pragma once
// Every hidden edit input, the active one, the chat input line, and the map from edit windows back
// to their inputs.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Hook.h"
#include "platform/win32/WinDefs.h"
#include "ui/EditTextInputClass.h"

class EditTextInputPoolClass {
public:
    // What the inputs need of the window manager, the chat windows, the frames and the fonts, which
    // come later and install these; an unset one logs its name once and is skipped.
    struct Hooks {
        // Enter in a single-line input (CUIWindowMgr::DispatchEditReturn).
        Hook<std::function<void(HWND window)>> dispatchEditReturn{
            "EditTextInputPoolClass.Hooks.dispatchEditReturn"};
        // After Enter, Tab or Escape in an input: when the game frame exists and the window is the
        // input line of the chat window (window 2), that window's SubmitEditText.
        Hook<std::function<void(HWND window)>> submitChatEditText{
            "EditTextInputPoolClass.Hooks.submitChatEditText"};
        // Up / Down in the chat input: the previous (true) or next line of window 2's sent lines.
        Hook<std::function<void(bool previous)>> chatHistory{"EditTextInputPoolClass.Hooks.chatHistory"};
        // The owner window's handler of the activate (backslash, true) or Space key by the owner's
        // window id; false when the input has no owner or the owner has no such handler.
        Hook<std::function<bool(EditTextInputClass* input, bool activateKey)>> ownerKeyHandler{
            "EditTextInputPoolClass.Hooks.ownerKeyHandler"};
        // Wheel steps (delta / 120) for the frame manager's current frame.
        Hook<std::function<void(int steps)>> mouseWheel{"EditTextInputPoolClass.Hooks.mouseWheel"};
        // The font object's GDI font for WM_SETFONT, and whether it measures at half size.
        Hook<std::function<WPARAM()>> fontHandle{"EditTextInputPoolClass.Hooks.fontHandle"};
        Hook<std::function<bool()>> fontHalfSize{"EditTextInputPoolClass.Hooks.fontHalfSize"};
    };
    static Hooks& GetHooks();

    EditTextInputPoolClass();
    virtual ~EditTextInputPoolClass();
    EditTextInputPoolClass(const EditTextInputPoolClass&) = delete;
    EditTextInputPoolClass& operator=(const EditTextInputPoolClass&) = delete;

    static EditTextInputPoolClass* GetInstance() { return s_pInstance; }

    bool Add(EditTextInputClass* input);
    bool Remove(EditTextInputClass* input);
    void SetActive(EditTextInputClass* input);
    void KillFocusAll();
    void OnKey(HWND window, int32_t key);
    WNDPROC FindOldWndProc(HWND window) const;
    EditTextInputClass* FindInput(HWND window) const;
    void UpdateAll();
    bool CheckClicks();
    void SetComposing(HWND window, bool composing);
    bool IsNumeric(HWND window) const;
    bool IsMultiline(HWND window) const;
    void SetChanged(bool changed) { m_bChanged = changed ? 1 : 0; }
    bool IsChanged() const { return m_bChanged != 0; }
    bool OnChatActivateKey(HWND window);
    bool OnChatSpaceKey(HWND window);

    EditTextInputClass* GetActive() const { return m_pActive; }
    // The chat window in use stores its input line here.
    EditTextInputClass* GetChatInput() const { return m_pChatInput; }
    void SetChatInput(EditTextInputClass* input) { m_pChatInput = input; }
    size_t GetCount() const { return m_Inputs.size(); }

private:
    inline static EditTextInputPoolClass* s_pInstance = nullptr;
    std::vector<EditTextInputClass*> m_Inputs;
    std::vector<int32_t> m_Ids;
    EditTextInputClass* m_pChatInput = nullptr;
    uint8_t m_bChanged = 0;
    EditTextInputClass* m_pActive = nullptr;
};

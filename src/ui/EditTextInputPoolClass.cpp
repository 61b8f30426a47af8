/*
 * Keeps the list of live edit inputs and routes window events to the right one. FindInput maps an
 * edit window to its input by a linear search, and the per-window calls go through it, so a null
 * or unknown window yields null, false or no change to any input. The pool holds plain pointers
 * and deletes nothing, so an input must be removed before it dies. Chat and window code is reached
 * only through the hooks, which other modules install.
 */
#include "ui/EditTextInputPoolClass.h"

#include <algorithm>

#include "core/ClientGlobals.h"
#include "platform/win32/Window.h"

EditTextInputPoolClass::Hooks& EditTextInputPoolClass::GetHooks() {
    // Built on the first call, so a module can install its hook before any pool exists.
    static Hooks s_Hooks;
    return s_Hooks;
}

EditTextInputPoolClass::EditTextInputPoolClass() {
    s_pInstance = this;
}

EditTextInputPoolClass::~EditTextInputPoolClass() {
    // A later pool may have taken over the static pointer, and destroying an older one must not
    // clear it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool EditTextInputPoolClass::Add(EditTextInputClass* input) {
    // Null and duplicates are refused, so one Remove is enough to drop an input from the list.
    if (!input || std::find(m_Inputs.begin(), m_Inputs.end(), input) != m_Inputs.end()) return false;
    m_Inputs.push_back(input);
    m_Ids.push_back(input->GetId());
    return true;
}

bool EditTextInputPoolClass::Remove(EditTextInputClass* input) {
    bool found = false;
    auto it = std::find(m_Inputs.begin(), m_Inputs.end(), input);
    if (it != m_Inputs.end()) {
        m_Inputs.erase(it);
        found = true;
    }
    if (input) {
        // The id list is searched by value, apart from the pointer list, so the input must still
        // be alive here for GetId.
        auto id = std::find(m_Ids.begin(), m_Ids.end(), input->GetId());
        if (id != m_Ids.end()) {
            m_Ids.erase(id);
            found = true;
        }
    }
    // A removed input is being destroyed: nothing may keep pointing at it.
    if (m_pActive == input) m_pActive = nullptr;
    if (m_pChatInput == input) m_pChatInput = nullptr;
    return found;
}

void EditTextInputPoolClass::SetActive(EditTextInputClass* input) {
    if (std::find(m_Inputs.begin(), m_Inputs.end(), input) == m_Inputs.end()) return;
    // The old input loses focus while m_pActive still names it; setting the same input again
    // leaves its focus alone.
    if (m_pActive && m_pActive != input) m_pActive->KillFocus();
    m_pActive = input;
}

void EditTextInputPoolClass::KillFocusAll() {
    for (EditTextInputClass* input : m_Inputs) input->KillFocus();
    m_pActive = nullptr;
    // Focus goes back to the main window last, after each input has let go of it.
    win32::SetFocus(g_hWnd);
}

EditTextInputClass* EditTextInputPoolClass::FindInput(HWND window) const {
    if (!window) return nullptr;
    for (EditTextInputClass* input : m_Inputs)
        if (input->GetWindow() == window) return input;
    return nullptr;
}

void EditTextInputPoolClass::OnKey(HWND window, int32_t key) {
    EditTextInputClass* input = FindInput(window);
    if (input) input->OnKey(key);
    // Runs after the input's own handling, and also for a window the pool doesn't know.
    if (const auto& submit = GetHooks().submitChatEditText) submit(window);
}

WNDPROC EditTextInputPoolClass::FindOldWndProc(HWND window) const {
    EditTextInputClass* input = FindInput(window);
    return input ? input->GetOldWndProc() : nullptr;
}

void EditTextInputPoolClass::UpdateAll() {
    for (EditTextInputClass* input : m_Inputs) input->Update();
}

bool EditTextInputPoolClass::CheckClicks() {
    for (EditTextInputClass* input : m_Inputs) input->CheckClick();
    return false;
}

void EditTextInputPoolClass::SetComposing(HWND window, bool composing) {
    EditTextInputClass* input = FindInput(window);
    if (!input) return;
    input->SetComposing(composing);
    m_bChanged = 1;
}

bool EditTextInputPoolClass::IsNumeric(HWND window) const {
    EditTextInputClass* input = FindInput(window);
    return input && input->IsNumeric();
}

bool EditTextInputPoolClass::IsMultiline(HWND window) const {
    EditTextInputClass* input = FindInput(window);
    return input && input->IsMultiline();
}

bool EditTextInputPoolClass::OnChatActivateKey(HWND window) {
    EditTextInputClass* input = FindInput(window);
    const auto& handler = GetHooks().ownerKeyHandler;
    return input && handler && handler(input, true);
}

bool EditTextInputPoolClass::OnChatSpaceKey(HWND window) {
    EditTextInputClass* input = FindInput(window);
    const auto& handler = GetHooks().ownerKeyHandler;
    return input && handler && handler(input, false);
}

/*
 * Gives input tests a fresh window, key bindings, input device, edit pool and IME manager for each
 * test. SetUp clears the message queue and IME state left by an earlier test, creates and focuses
 * the window, then builds the objects on it. Input reaches the window procedure when a test calls
 * Pump.
 */
#pragma once
// A headless main window with the input objects the text inputs and hotkeys need, and a message pump.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ClientGlobals.h"
#include "platform/ime/Imm.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "support/SdlEventInjector.h"
#include "ui/CUIIMEManager.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/InputLocale.h"
#include "ui/KeyBindingClass.h"

namespace uitest {

// Adds no handling of its own, so messages to the main window get only the default treatment.
inline LRESULT MainTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return win32::DefWindowProc(window, message, wParam, lParam);
}

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ResetMessageQueue();
        ime::ResetImeState();
        input::SetForeground(true);
        EditTextInputPoolClass::GetHooks() = EditTextInputPoolClass::Hooks{};
        win32::WNDCLASS cls;
        cls.lpfnWndProc = &MainTestProc;
        cls.lpszClassName = "UiInputTestMain";
        win32::RegisterClass(cls);
        m_Main = win32::CreateWindowEx(0, "UiInputTestMain", "main", 0, 0, 0, 1024, 768, nullptr, nullptr);
        ASSERT_NE(m_Main, nullptr);
        // The global must name the window before the input objects are built, as they may look it
        // up.
        g_hWnd = m_Main;
        win32::SetFocus(m_Main);
        m_Keys = std::make_unique<KeyBindingClass>();
        m_Device = std::make_unique<InputDeviceClass>();
        m_Pool = std::make_unique<EditTextInputPoolClass>();
        // The manager picks its language window when built: the Korean layout comes first.
        GetInputLocale().OnInputLanguageChange(m_Main, 0, static_cast<LPARAM>(ime::kKoreanLayout));
        m_Ime = std::make_unique<CUIIMEManager>();
    }
    void TearDown() override {
        // Takes the objects down in the reverse order of SetUp, and the window after them, so that
        // none outlives what it was built on.
        m_Ime.reset();
        m_Pool.reset();
        m_Device.reset();
        m_Keys.reset();
        EditTextInputPoolClass::GetHooks() = EditTextInputPoolClass::Hooks{};
        win32::DestroyWindow(m_Main);
        g_hWnd = nullptr;
        win32::ResetMessageQueue();
        ime::ResetImeState();
    }
    void Pump() {
        MSG msg;
        // Runs until the queue is empty, including messages posted while others are being
        // dispatched, and does not wait for new ones.
        while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            win32::TranslateMessage(&msg);
            win32::DispatchMessage(&msg);
        }
    }

    HWND m_Main = nullptr;
    std::unique_ptr<KeyBindingClass> m_Keys;
    std::unique_ptr<InputDeviceClass> m_Device;
    std::unique_ptr<EditTextInputPoolClass> m_Pool;
    std::unique_ptr<CUIIMEManager> m_Ime;
    test::SdlEventInjector m_Input;
};

}  // namespace uitest

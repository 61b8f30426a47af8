#pragma once
// Minimal game frame (id 3): the process-wide instance that the loading sheet builds and the frame
// manager makes current, its two keyboard readers, and the key-state reset the window procedure asks
// for. The world and the interface come with the game frame issue; until then there is no local
// player, and without one the game frame's stages do nothing.
#include <cstdint>

#include "core/ClientGlobals.h"
#include "platform/win32/MessageBox.h"
#include "shell/DocFrameClass.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/CKeyboardInput.h"
#include "ui/InputDeviceClass.h"
#include "ui/KeyStateMap.h"

class GameDocFrameClass : public DocFrameClass {
public:
    explicit GameDocFrameClass(int32_t frameId = 3) {
        m_nFrameId = frameId;
        s_pInstance = this;
        if (InputDeviceClass* input = InputDeviceClass::GetInstance()) input->ClearButtons();
    }
    ~GameDocFrameClass() override {
        if (s_pInstance == this) s_pInstance = nullptr;
    }

    static GameDocFrameClass* GetInstance() { return s_pInstance; }
    static void SetInstance(GameDocFrameClass* frame) { s_pInstance = frame; }

    // Window focus lost: forget which keys were down.
    void ClearKeyStates() {
        ++m_KeyStateClears;
        m_KeyStates.Clear();
    }

    // When the world has loaded: the hotkey and key-state devices; the frame goes on without a
    // device that cannot be made.
    void CreateKeyboardDevices() {
        if (FAILED(m_Keyboard.Create()))
            win32::MessageBox(g_hWnd, "DirectInput Creation Error", "Error", MB_OK);
        if (FAILED(m_KeyStates.Create()))
            win32::MessageBox(g_hWnd, "DirectInput(KeyStateMap) Creation Error", "Error", MB_OK);
    }

    // With a local player: held keys and keyboard movement first, the hotkeys after the rest.
    void Update(double elapsed) override {
        if (!CKeyboardGamePartner::Get().LocalPlayerExists()) return;
        m_KeyStates.Poll();
        ApplyKeyboardMovement(static_cast<float>(elapsed));
        m_Keyboard.ProcessKeys();
    }

    CKeyboardInput& GetKeyboardInput() { return m_Keyboard; }
    KeyStateMap& GetKeyStateMap() { return m_KeyStates; }
    // The main interface's chat flag (Enter opens the chat input line while it is set).
    bool IsChatFlagSet() const { return false; }

    int m_KeyStateClears = 0;

private:
    CKeyboardInput m_Keyboard;
    KeyStateMap m_KeyStates;
    inline static GameDocFrameClass* s_pInstance = nullptr;
};

#pragma once
// A second buffered keyboard device whose events are folded into a map of held keys with their press
// times; keyboard movement of the local player reads it.
#include <cstdint>
#include <memory>

#include "platform/input/KeyboardDevice.h"

class KeyStateMap {
public:
    static constexpr int kKeys = 256;

    KeyStateMap();
    ~KeyStateMap();
    KeyStateMap(const KeyStateMap&) = delete;
    KeyStateMap& operator=(const KeyStateMap&) = delete;

    // The game frame's map while it exists (the main window clears it when it loses the focus).
    static KeyStateMap* GetInstance() { return s_pInstance; }

    void Clear();
    HRESULT Create();
    bool Poll();
    void Release();

    bool IsHeld(int key) const { return key >= 0 && key < kKeys && (m_Current[key] & 0x80) != 0; }
    bool WasHeld(int key) const { return key >= 0 && key < kKeys && (m_Previous[key] & 0x80) != 0; }
    int32_t GetPressTime(int key) const { return key >= 0 && key < kKeys ? m_PressTime[key] : -1; }
    bool HasDevice() const { return m_pDevice != nullptr; }
    input::KeyboardDevice* GetDevice() const { return m_pDevice.get(); }

private:
    inline static KeyStateMap* s_pInstance = nullptr;
    std::unique_ptr<input::KeyboardDevice> m_pDevice;
    uint8_t m_Current[kKeys] = {};
    uint8_t m_Previous[kKeys] = {};
    int32_t m_PressTime[kKeys] = {};
};

// Moves the local player by the held W, A, S, D, Q and E keys (frame time in seconds).
void ApplyKeyboardMovement(float dt);

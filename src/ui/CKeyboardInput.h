#pragma once
// The game hotkeys: a buffered keyboard device read once per frame of the game frame. Key codes are
// the keyboard's set-1 scan codes (+0x80 for extended keys), not the edit windows' key numbers.
#include <cstdint>
#include <memory>

#include "platform/input/KeyboardDevice.h"

class CKeyboardInput {
public:
    static constexpr DWORD kBufferedEvents = 8;

    CKeyboardInput();
    ~CKeyboardInput();
    CKeyboardInput(const CKeyboardInput&) = delete;
    CKeyboardInput& operator=(const CKeyboardInput&) = delete;

    // The game frame's keyboard input while it exists (hotkey callers ask it for Ctrl and Shift).
    static CKeyboardInput* GetInstance() { return s_pInstance; }

    void Reset();
    HRESULT Create();
    void Release();
    void ProcessKeys();
    bool ToggleWindowHotkey(int32_t windowId);
    bool IsForceAttack() const;

    bool IsShiftHeld() const { return m_bShift != 0; }
    bool IsCtrlHeld() const { return m_bCtrl != 0; }
    bool IsAltHeld() const { return m_bAlt != 0; }
    bool IsLeftHeld() const { return m_bLeft != 0; }
    bool IsRightHeld() const { return m_bRight != 0; }
    bool IsUpHeld() const { return m_bUp != 0; }
    bool IsDownHeld() const { return m_bDown != 0; }
    bool HasDevice() const { return m_pDevice != nullptr; }
    input::KeyboardDevice* GetDevice() const { return m_pDevice.get(); }
    void SetNumpadMapSwitch(bool on) { m_bNumpadMap = on ? 1 : 0; }

private:
    // False when the rest of the batch is dropped.
    bool HandleKey(uint32_t key, bool press, bool mainFocus);
    // A chat notice drops the rest of the batch.
    bool Notice(int32_t textId);

    inline static CKeyboardInput* s_pInstance = nullptr;
    std::unique_ptr<input::KeyboardDevice> m_pDevice;
    uint8_t m_Unused[256] = {};
    uint8_t m_bShift = 0;
    uint8_t m_bCtrl = 0;
    uint8_t m_bAlt = 0;
    uint8_t m_Spare = 0;
    uint8_t m_bLeft = 0;
    uint8_t m_bRight = 0;
    uint8_t m_bUp = 0;
    uint8_t m_bDown = 0;
    uint8_t m_bNumpadMap = 0;
};

// The device set-up both keyboard objects share: standard format, foreground and non-exclusive on the
// main window, an 8-event buffer, acquired. 0 or the failing step's error; device is null on failure.
HRESULT CreateGameKeyboardDevice(std::unique_ptr<input::KeyboardDevice>& device);
// Reads at most *count buffered events. On lost input it acquires again, a bounded number of times;
// false when nothing of this frame may be handled.
bool ReadGameKeyboardEvents(input::KeyboardDevice& device, input::DIDEVICEOBJECTDATA* events, DWORD* count);

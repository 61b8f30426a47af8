#pragma once
// The key-number tables of the player command handler: scan code -> the program's key numbers, key
// names, shifted characters and per-key flags, and the down flags and repeat counts.
// The hidden edit windows map key messages through it and report key releases to it.
#include <cstdint>

#include "platform/win32/WinDefs.h"

class KeyBindingClass {
public:
    static constexpr int kKeyCount = 256;

    KeyBindingClass();
    virtual ~KeyBindingClass();
    KeyBindingClass(const KeyBindingClass&) = delete;
    KeyBindingClass& operator=(const KeyBindingClass&) = delete;

    static KeyBindingClass* GetInstance() { return s_pInstance; }

    void InitKeyTables();
    // Key number of a key message's lParam (scan code bits 16-23; the extended bit is not looked at).
    static int32_t MapKey(LPARAM lParam);
    // "<KEY NOT FOUND>" for -1, one character for 33-126 (a shared buffer the next call overwrites),
    // else the key's name or "<UNKNOWN KEYNUM>".
    static const char* KeyNumToString(int32_t key);
    void KeyEvent(HWND window, WPARAM virtualKey, int32_t key, bool down);

    int32_t GetLastKey() const { return m_LastKey; }
    int32_t GetEventCount() const { return m_EventCount; }
    bool IsShiftDown() const { return m_ShiftDown != 0; }
    bool IsDown(int32_t key) const { return InRange(key) && m_Down[key] != 0; }
    int32_t GetRepeatCount(int32_t key) const { return InRange(key) ? m_Repeat[key] : 0; }
    int32_t GetShifted(int32_t key) const { return InRange(key) ? m_Shifted[key] : key; }
    bool IsConsoleKey(int32_t key) const { return InRange(key) && m_ConsoleKeys[key] != 0; }
    bool IsMenuKey(int32_t key) const { return InRange(key) && m_MenuKeys[key] != 0; }
    // Tests set the counter near its end.
    void SetEventCountForTesting(int32_t count) { m_EventCount = count; }

private:
    static bool InRange(int32_t key) { return key >= 0 && key < kKeyCount; }

    inline static KeyBindingClass* s_pInstance = nullptr;
    int32_t m_LastKey = 0;
    int32_t m_EventCount = 0;
    int32_t m_ShiftDown = 0;
    uint8_t m_ConsoleKeys[kKeyCount] = {};
    uint8_t m_MenuKeys[kKeyCount] = {};
    int32_t m_Shifted[kKeyCount] = {};
    int32_t m_Repeat[kKeyCount] = {};
    uint8_t m_Down[kKeyCount] = {};
};

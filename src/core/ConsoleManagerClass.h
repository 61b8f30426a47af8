#pragma once
// The in-game console overlay. Its developer switch is never set, so it keeps its layout values and
// draws nothing; the developer console beside the game window is CDebugConsole.
#include <cstdint>

class ConsoleManagerClass {
public:
    ConsoleManagerClass(int32_t x, int32_t y, int32_t lines, int32_t margin);
    virtual ~ConsoleManagerClass();
    ConsoleManagerClass(const ConsoleManagerClass&) = delete;
    ConsoleManagerClass& operator=(const ConsoleManagerClass&) = delete;

    static ConsoleManagerClass* GetInstance() { return s_pInstance; }

private:
    inline static ConsoleManagerClass* s_pInstance = nullptr;
    [[maybe_unused]] int32_t m_X;
    [[maybe_unused]] int32_t m_Y;
    [[maybe_unused]] int32_t m_Lines;
    [[maybe_unused]] int32_t m_Margin;
};

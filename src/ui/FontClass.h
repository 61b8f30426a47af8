#pragma once
// The font service: the game's fourteen fonts and the text calls that queue screen texts.
// Minimal for now: no fonts are made and no private font is registered; the device-loss calls are counted.
#include <cstdint>

class FontClass {
public:
    explicit FontClass(int32_t mode);
    virtual ~FontClass();
    FontClass(const FontClass&) = delete;
    FontClass& operator=(const FontClass&) = delete;

    static FontClass* GetInstance() { return s_pInstance; }
    static constexpr int kFontCount = 14;
    void OnLostDevice();
    void OnResetDevice();
    int32_t GetLostCalls() const { return m_LostCalls; }
    int32_t GetResetCalls() const { return m_ResetCalls; }

private:
    inline static FontClass* s_pInstance = nullptr;
    [[maybe_unused]] int32_t m_Mode;
    int32_t m_LostCalls = 0;
    int32_t m_ResetCalls = 0;
};

#pragma once
// The quick-slot bars (window 11): six bars of ten slots holding skills, items, basic actions and
// window shortcuts; the number keys use the slots of the current bar.
// Minimal for now: the bars hold and keep their entries (the layout file fills and saves them) and the
// keys use skill entries; the bars draw nothing and take no mouse input, and items, basic actions and
// window shortcuts on them are not used yet (each logs its first use).
#include <array>
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "windows/hud/QuickSlotLayout.h"

class CUIWindowMgr;

class CUIQuickSlotMgr : public CUIBase, public QuickSlotLayout {
public:
    static constexpr int32_t kWindowId = 11;
    static constexpr int32_t kBarCount = 6;
    static constexpr int32_t kSlotCount = 10;
    // High 16 bits of an entry's type word.
    static constexpr uint32_t kSkillEntry = 31;
    static constexpr uint32_t kWindowEntry = 32;
    static constexpr uint32_t kActionEntry = 33;

    CUIQuickSlotMgr(CUIWindowMgr* windows, int x, int y, int width, int height);

    bool GetBar(int32_t bar, Bar* out) const override;
    void ApplyBar(int32_t bar, const Bar& values, bool positionLast) override;
    bool GetSlot(int32_t bar, int32_t slot, HalixID2* content) const override;
    void SetSlot(int32_t bar, int32_t slot, const HalixID2& content) override;

    // Uses slot 0-9 of the current bar; nothing for an empty slot or one outside 0-9.
    void UseSlot(int32_t slot);
    // Makes a bar current (and visible); the next and previous visible bar, wrapping.
    void ShowBar(int32_t bar);
    void SelectNextBar();
    void SelectPreviousBar();
    int32_t GetCurrentBar() const { return m_CurrentBar; }

private:
    struct BarState {
        Bar values;
        std::array<HalixID2, kSlotCount> slots{};
    };
    static bool ValidBar(int32_t bar) { return bar >= 0 && bar < kBarCount; }
    void StepBar(int32_t direction);

    std::array<BarState, kBarCount> m_Bars{};
    int32_t m_CurrentBar = 0;
};

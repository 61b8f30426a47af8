#include "windows/hud/CUIQuickSlotMgr.h"

#include "core/ClientLog.h"
#include "ui/CIconBase.h"
#include "ui/CIconList.h"

CUIQuickSlotMgr::CUIQuickSlotMgr(CUIWindowMgr*, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height) {
    m_Bars[0].values.visible = true;
}

bool CUIQuickSlotMgr::GetBar(int32_t bar, Bar* out) const {
    if (!ValidBar(bar)) return false;
    *out = m_Bars[static_cast<size_t>(bar)].values;
    return true;
}

void CUIQuickSlotMgr::ApplyBar(int32_t bar, const Bar& values, bool) {
    if (ValidBar(bar)) m_Bars[static_cast<size_t>(bar)].values = values;
}

bool CUIQuickSlotMgr::GetSlot(int32_t bar, int32_t slot, HalixID2* content) const {
    if (!ValidBar(bar) || slot < 0 || slot >= kSlotCount) return false;
    const HalixID2& held = m_Bars[static_cast<size_t>(bar)].slots[static_cast<size_t>(slot)];
    if (held.IsNull()) return false;
    *content = held;
    return true;
}

void CUIQuickSlotMgr::SetSlot(int32_t bar, int32_t slot, const HalixID2& content) {
    if (!ValidBar(bar) || slot < 0 || slot >= kSlotCount) return;
    m_Bars[static_cast<size_t>(bar)].slots[static_cast<size_t>(slot)] = content;
}

void CUIQuickSlotMgr::UseSlot(int32_t slot) {
    HalixID2 entry;
    if (!GetSlot(m_CurrentBar, slot, &entry)) return;
    const uint32_t kind = entry.m_Type >> 16;
    if (kind == kSkillEntry) {
        CIconList owner;
        CSkillIcon icon(&owner, 0, 0, 32, 32, entry.m_Type, entry.m_ID, nullptr,
                        static_cast<int32_t>(entry.m_Type & 0xFFFF));
        icon.Use();
        return;
    }
    ClientLogOnce("quickslot.entry", "quick slots: entries of kind %u are not used yet", kind);
}

void CUIQuickSlotMgr::ShowBar(int32_t bar) {
    if (!ValidBar(bar)) return;
    m_Bars[static_cast<size_t>(bar)].values.visible = true;
    m_CurrentBar = bar;
}

void CUIQuickSlotMgr::StepBar(int32_t direction) {
    for (int32_t i = 1; i <= kBarCount; ++i) {
        const int32_t bar = (m_CurrentBar + direction * i + kBarCount * 2) % kBarCount;
        if (m_Bars[static_cast<size_t>(bar)].values.visible) {
            m_CurrentBar = bar;
            return;
        }
    }
}

void CUIQuickSlotMgr::SelectNextBar() {
    StepBar(1);
}

void CUIQuickSlotMgr::SelectPreviousBar() {
    StepBar(-1);
}

#include "shell/ItemPenaltyState.h"

#include "core/PerformanceTime.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIGMBlackPoint.h"

void ItemPenaltyState::SetTimedPenalty(uint32_t minutes) {
    MinimalPlayerState::SetTimedPenalty(minutes);
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return;
    items->StartTimedBan(static_cast<int32_t>(minutes));
    items->SetTimedBanStart(static_cast<float>(GetPerformanceTime()));
}

void ItemPenaltyState::SetPenaltyFlag(bool set) {
    MinimalPlayerState::SetPenaltyFlag(set);
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->SetBlockFlag(set ? 1 : 0);
}

void ItemPenaltyState::ShowDemeritPoints(uint32_t points) {
    MinimalPlayerState::ShowDemeritPoints(points);
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (auto* window =
            windows ? dynamic_cast<CUIGMBlackPoint*>(windows->FindWindowById(CUIGMBlackPoint::kWindowId))
                    : nullptr)
        window->SetCurrentPoints(static_cast<int32_t>(points));
}

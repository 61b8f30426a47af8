#include "shell/ItemPenaltyState.h"

#include "core/CTimer.h"
#include "core/PerformanceTime.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIWindowMgr.h"
#include "windows/hud/CUIGMBlackPoint.h"
#include "windows/hud/CUIWatch.h"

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

void ItemPenaltyState::SetServerTime(uint32_t time) {
    MinimalPlayerState::SetServerTime(time);
    if (CTimer* timer = CTimer::GetInstance()) timer->SetServerTime(time);
    if (CUIWatch* watch = CUIWatch::Find()) watch->UpdateTime();
}

#pragma once
// The interface effects the main interface owns. Minimal for now: it draws nothing; the first call
// logs once, so a player-facing gap shows in the log.
#include "ui/CUIBase.h"

class CUIEffectMgr : public CUIBase {
public:
    // Not a window of the table: it has no id of its own.
    static constexpr int32_t kNoWindowId = -1;

    CUIEffectMgr() : CUIBase(kNoWindowId) {}
    void Update(float elapsedSeconds) override;
    void Draw() override;
};

#pragma once
// Automatic hunting (window 310): a thin window around the settings window, and the engine the game
// frame runs every frame, open window or not: one step of the hunting cycle (target, attack, wait until
// the fight is over, pick up the loot), then the skill and potion timers and the potion thresholds.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CAutoControlSystem;
class CUIWindowMgr;

class CAutoBattleMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 310;
    static constexpr float kFightOverSeconds = 1.0f;
    // The cycle: 0 start, 6 find a target, 2 attack, 3 and 4 wait, 5 pick up.
    enum CycleState : int32_t {
        kCycleStart = 0,
        kCycleAttack = 2,
        kCycleWait = 3,
        kCycleWaitIdle = 4,
        kCycleLoot = 5,
        kCycleTarget = 6
    };

    explicit CAutoBattleMgr(CUIWindowMgr* windows);
    ~CAutoBattleMgr() override;

    static CAutoBattleMgr* Find();
    // The settings window of window 310, null without that window.
    static CAutoControlSystem* FindSettings();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool IsMouseOver() override;
    void Update(float) override {}
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override;

    void RunFrame();
    static bool IsGroundItemNear();
    // The server's answer to the settings: nothing to do.
    void OnSettingsReply(uint8_t) {}

    CAutoControlSystem* GetSettings() const { return m_pSettings.get(); }
    int32_t GetCycleState() const { return m_CycleState; }

private:
    void StepCycle();

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CAutoControlSystem> m_pSettings;
    int32_t m_CycleState = kCycleStart;
};

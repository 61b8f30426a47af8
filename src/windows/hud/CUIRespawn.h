#pragma once
// The window the local player sees after dying (window 82): a five-minute countdown, the revive
// button and random tips. The button, or the end of the countdown, sends the revive request 0x8001 and
// closes the window; in the fixed PvP mode without a known return portal it gives way to window 83.
#include <cstdint>
#include <functional>

#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;

struct CUIRespawnHooks {
    // The runtime's pseudo-random numbers (0-32767) that pick the tips; empty: the window's own.
    Hook<std::function<int32_t()>> random{"CUIRespawnHooks.random", HookSeam{}};
};

class CUIRespawn : public CUIBase {
public:
    static constexpr int32_t kWindowId = 82;
    static constexpr int32_t kMurdererReviveWindow = 83;
    static constexpr int kControlCount = 7;
    static constexpr int kTitle = 0;
    static constexpr int kCountdown = 1;
    static constexpr int kReviveButton = 2;
    static constexpr int kTipText = 3;
    static constexpr int kTipButtonA = 4;
    static constexpr int kTipButtonB = 5;
    static constexpr float kLimitSeconds = 300.0f;
    static constexpr int32_t kMaxTipsShown = 30;
    static constexpr int32_t kTipFirst = 1910002;
    static constexpr int32_t kTipLast = 1919998;
    static constexpr int32_t kEffectTipFirst = 1910035;
    static constexpr int32_t kEffectTipLast = 1910039;
    static constexpr uint16_t kReviveRequest = 0x8001;

    CUIRespawn(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIRespawn() override;

    static CUIRespawnHooks& Hooks();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }

    // Builds 0x8001 from the local player's fields and sends it; nothing without a local player.
    void SendRevive();
    void ShowRandomTip();

    // The countdown text: text 50, the whole minutes left, text 51.
    std::string CountdownText() const;
    float GetElapsed() const { return m_Elapsed; }
    int32_t GetTipId() const { return m_TipId; }
    int32_t GetTipCount() const { return m_TipCount; }
    void SetBindPosition(int32_t value) { m_BindPosition = value; }
    int32_t GetBindPosition() const { return m_BindPosition; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_BindPosition = 0;
    float m_Elapsed = 0.0f;
    float m_Limit = kLimitSeconds;
    int32_t m_TipId = -1;
    int32_t m_TipCount = 0;
};

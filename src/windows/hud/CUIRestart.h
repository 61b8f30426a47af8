#pragma once
// The restart window (28, modal): a ten-second countdown in a message dialog after which the client
// leaves the world for the character screens. Leaving resets the connections' send state and tells the
// server (0x181D, not in local mode), then waits 17 seconds without holding the main thread: the game
// frame keeps drawing and calls AdvanceLeaving, but takes no input, reads no messages and sends nothing
// meanwhile. Then it switches a full-screen display back to 1024 x 768, tears the world down in its fixed
// order and asks for the gate frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIWindowMgr;

struct CUIRestartHooks {
    // The character's window layout and the options saved.
    Hook<std::function<void()>> saveSettings{"CUIRestartHooks.saveSettings"};
    // Full screen at another size than 1024 x 768: switched to it, the old mode kept as the one to use.
    Hook<std::function<void()>> restoreDisplayMode{"CUIRestartHooks.restoreDisplayMode"};
    // The world torn down in its order, the local player forgotten and the message boxes removed.
    Hook<std::function<void()>> tearDownWorld{"CUIRestartHooks.tearDownWorld"};
};

class CUIRestart : public CUIBase {
public:
    static constexpr int32_t kWindowId = 28;
    static constexpr int32_t kDialogId = 131;
    static constexpr int32_t kTradeWindow = 33;
    static constexpr float kLimitSeconds = 10.0f;
    static constexpr float kLeaveDelaySeconds = 17.0f;
    static constexpr uint16_t kLeaveMessage = 0x181D;
    static constexpr int32_t kTitleText = 66;
    static constexpr int32_t kCountText = 65;

    CUIRestart(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIRestart() override;

    static CUIRestartHooks& Hooks();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    // Not again while the client is already leaving.
    bool CanOpen() override { return !m_Leaving; }

    // Queues the close, tells the server and saves; the rest follows after the delay.
    void DoRestart();
    // The leave delay; at its end the display mode, the teardown and the gate frame request.
    void AdvanceLeaving(float elapsedSeconds);

    // The second dialog line: the seconds left while running, the title once the limit is reached.
    std::string CountdownLine() const;
    float GetElapsed() const { return m_Elapsed; }
    bool IsRunning() const { return m_Running != 0; }
    bool IsLeaving() const { return m_Leaving; }
    float GetLeaveWait() const { return m_LeaveWait; }
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }

private:
    void CreateDialog();
    void FitToDialog();
    void ReleaseSends();

    std::unique_ptr<CUIChildDlg> m_pDialog;
    CUIWindowMgr* m_pWindows;
    float m_Limit = kLimitSeconds;
    float m_Elapsed = 0.0f;
    uint8_t m_Running = 0;
    bool m_Leaving = false;
    float m_LeaveWait = 0.0f;
};

void RegisterRestartWindow();

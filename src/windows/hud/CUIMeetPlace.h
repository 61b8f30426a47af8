#pragma once
// The meeting-place countdown (window 288, modal): a child dialog counts 20 seconds down, then the local
// player is taken to the meeting place and 0x8002 reports it. Cancel, or the player's death, ends it
// first. A meeting place the portal table does not know stops the teleport (nothing moves, nothing is
// sent).
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIChildDlg;

class CUIMeetPlace : public CUIBase {
public:
    static constexpr int32_t kWindowId = 288;
    static constexpr int32_t kDialogId = 131;
    static constexpr float kCountdownSeconds = 20.0f;
    static constexpr uint8_t kWarpKind = 15;
    static constexpr const char* kMeetingPortal = "RANDOM_PORTAL_MEET_SPACE_01";

    explicit CUIMeetPlace(CUIWindowMgr* windows);
    ~CUIMeetPlace() override;

    // True when the player was moved and the move reported.
    bool Teleport();
    float GetRemainingSeconds() const;
    bool IsArmed() const { return m_Armed != 0; }
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;

private:
    void CreateDialog();
    void FitToDialog();
    void FillLines();

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    float m_Elapsed = 0.0f;
    uint8_t m_Armed = 0;
    uint32_t m_StartTime = 0;
};

#pragma once
// The modal window that ends the game (window 40): the local player's name, two fixed lines and a
// fifteen-second countdown, after which it sets the application's quit counter. Cancel closes it and
// stops the countdown; opening it again starts from fifteen seconds.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIWindowMgr;

class CUIExitWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 40;
    static constexpr int32_t kDialogId = 131;
    static constexpr float kCountdownSeconds = 15.0f;
    static constexpr int32_t kLineColour = 13;

    CUIExitWindow(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIExitWindow() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;

    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }
    bool IsCounting() const { return m_Counting; }
    float GetElapsed() const { return m_Elapsed; }

private:
    void CreateDialog();
    // Rebuilds the three lines and places the window and the dialog again.
    void BuildText();

    std::unique_ptr<CUIChildDlg> m_pDialog;
    float m_CountdownLength = kCountdownSeconds;
    float m_Elapsed = 0.0f;
    bool m_Counting = false;
    CUIWindowMgr* m_pWindows;
};

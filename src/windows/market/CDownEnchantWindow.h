#pragma once
// What the level-down window and the enchant point item window share: the confirmation dialog, the
// request's gauge and result roll, the title drag and the one target item held by id. Each window
// gives its own drop, buttons, hover cell and request.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"

class CUIChildDlg;
class CUIEffect_SF;
class CUIGauge;
class CUIWindowMgr;
class HalixItem;

class CDownEnchantWindow : public CUIGameWindow {
public:
    static constexpr int kTitle = 0, kClose1 = 1, kEnchantButton = 2, kClose2 = 3;
    static constexpr int32_t kDialogId = 131;
    static constexpr float kGaugeDuration = 4.0f;
    static constexpr float kReplyTimeout = 60.0f;

    CDownEnchantWindow(CUIWindowMgr* windows, int32_t id, const char* className);
    ~CDownEnchantWindow() override;

    virtual void Reset() = 0;
    bool HasGauge() const { return m_pGauge != nullptr; }
    bool IsBusy() const override { return HasGauge(); }
    HalixItem* GetTargetItem() const;
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    // The confirmed request.
    virtual void StartRequest() = 0;
    virtual bool Drop(int control) = 0;
    virtual void OnButton(int control) = 0;
    // The cell whose hover shows the target's tooltip.
    virtual bool IsHoverCell(int control) const = 0;

    CUIEffect_SF* ResultWindow() const;
    void DeleteDialog();
    void OpenDialog(std::initializer_list<int32_t> textIds);
    // After the request went out: the gauge, its sound and the result roll.
    void StartGauge();
    // True once the roll (or, without it, the gauge alone) has ended with the reply in.
    bool AdvanceGauge(float elapsedSeconds);
    bool ReplyTimedOut() const;
    // True when a request waits for the reply: the roll starts with its outcome.
    bool TakeReply(bool success);
    // The target goes back with its sound; the request state, gauge, roll and dialog end.
    void LetTargetGo();
    void DrawTarget(HalixItem* target, int cellControl);
    void DrawOverlays();

    CUIWindowMgr* m_pWindows;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    HalixID2 m_Target;
    bool m_Hover = false;
    uint8_t m_Awaiting = 0;
    uint8_t m_Received = 0;
    std::unique_ptr<CUIGauge> m_pGauge;
};

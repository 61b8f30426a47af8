#pragma once
// Window 212: the NPC service that resets a character's skills (0x1817) or stats (0x181B) for money.
// The manager owns the two pages (id 253, not registered), the confirmation, the gauge and the
// request-pending flag; a page holds its choice, cost and the reply until the gauge and the
// success/fail animation have run.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIGameWindow.h"

class CUIChildDlg;
class CUIEffect_SF;
class CUIGauge;
class CUIWindowMgr;
class CUISkillStatInitMgr;

// What tells the two pages apart.
struct InitPageKind {
    const char* layout;
    int controlCount;
    std::array<int, 2> close;
    int switchControl;
    int confirm;
    // control -> choice pairs
    std::vector<std::pair<int, int32_t>> choices;
    int costBox;
    int32_t priceKey;
    uint16_t request;
    size_t recordSize;
    size_t successByte;
    int32_t successText;
    int32_t failureText;
};

class CUIInitPage : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;

    CUIInitPage(CUISkillStatInitMgr* manager, const InitPageKind& kind);
    ~CUIInitPage() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable; }

    // The price of the reset at the player's level; -1 when the price table has no entry for it.
    void UpdateCost();
    int64_t GetCost() const { return m_Cost; }
    bool HasEnoughMoney();
    void SendInitRequest();
    void StoreInitResult(const uint8_t* record, size_t size);
    virtual void ApplyInitResult() = 0;

    int32_t GetChoice() const { return m_Choice; }
    void SetChoice(int32_t choice) { m_Choice = choice; }
    bool IsResultStored() const { return m_ResultStored != 0; }
    const InitPageKind& Kind() const { return m_Kind; }

protected:
    void ClearResult();
    bool ResultSucceeded() const { return m_ResultStored && m_Result[m_Kind.successByte] != 0; }
    CUIEffect_SF* ResultAnimation() const;

    CUISkillStatInitMgr* m_pManager;
    const InitPageKind& m_Kind;
    int m_GrabX = 0;
    int m_GrabY = 0;
    int32_t m_Choice = 0;
    int64_t m_Cost = 0;
    uint8_t m_ResultStored = 0;
    std::vector<uint8_t> m_Result;
    bool m_Openable = true;
};

class CUISkillInit : public CUIInitPage {
public:
    static const InitPageKind kKind;
    explicit CUISkillInit(CUISkillStatInitMgr* manager) : CUIInitPage(manager, kKind) {}
    void ApplyInitResult() override;
};

class CUIStatInit : public CUIInitPage {
public:
    static const InitPageKind kKind;
    explicit CUIStatInit(CUISkillStatInitMgr* manager) : CUIInitPage(manager, kKind) {}
    void ApplyInitResult() override;
};

// The skill reset a 0x1817 reply reports, on the local player (also for the skill point window's own
// request): skills cleared, stat block, free skill points, the reset effect.
void ApplySkillInitRecord(const uint8_t* record, size_t size);

class CUISkillStatInitMgr : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 212;
    static constexpr float kGaugeSeconds = 4.0f;
    static constexpr int32_t kConfirmText = 2811;

    explicit CUISkillStatInitMgr(CUIWindowMgr* owner);
    ~CUISkillStatInitMgr() override;

    static CUISkillStatInitMgr* Find();

    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpc() const { return m_Npc; }
    CUIWindowMgr* GetOwner() const { return m_pOwner; }
    void SelectPage(int page);
    void MovePages(int x, int y);
    void OpenConfirmDialog();
    void CloseConfirmDialog();
    void StartProgressGauge();
    void CloseProgressGauge();
    bool IsGaugeShown() const;
    bool IsGaugeDone() const;
    CUIGauge* GetGauge() const { return m_pGauge.get(); }
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirm.get(); }
    // Escape closes the window only while no gauge runs and no request waits for its reply.
    bool CanCloseOnEscape() const { return !m_pGauge && !m_RequestPending; }
    bool CanClose() const override { return CanCloseOnEscape(); }
    bool IsBusy() const override { return !CanClose(); }
    static void PrintInitError(int32_t code);
    // A reply of 0x1817 (skill) or 0x181B (stat): errors are printed and end the wait, a result goes
    // to the page of that request.
    void OnInitReply(uint16_t id, const uint8_t* record, size_t size);

    CUIInitPage* GetCurrentPage() const { return m_pCurrent; }
    CUISkillInit* GetSkillPage() const { return m_pSkillPage.get(); }
    CUIStatInit* GetStatPage() const { return m_pStatPage.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool IsMouseOver() override;

    uint8_t m_RequestPending = 0;

private:
    HalixID2 m_Npc;
    CUIWindowMgr* m_pOwner;
    CUIInitPage* m_pCurrent = nullptr;
    std::unique_ptr<CUISkillInit> m_pSkillPage;
    std::unique_ptr<CUIStatInit> m_pStatPage;
    std::unique_ptr<CUIGauge> m_pGauge;
    float m_GaugeSeconds = kGaugeSeconds;
    std::unique_ptr<CUIChildDlg> m_pConfirm;
};

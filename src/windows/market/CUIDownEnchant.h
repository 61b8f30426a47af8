#pragma once
// The level-down enchant window (37): an item of category 40, 41 or 56 dropped on the cell of 1, 2 or 3
// levels loses that much of its level requirement for the fee its script names, after a confirmation,
// a 4-second gauge and the result roll (window 217); a failure may destroy the item. The item is held by
// id; the server's reply acts on the item it names.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIGameWindow.h"

class CUIChildDlg;
class CUIGauge;
class CUIWindowMgr;
class HalixItem;

// The 22-byte reply of 0x1403.
struct LevelDownReplyRecord {
    static constexpr size_t kSize = 22;
    uint8_t result = 0;
    HalixID2 item;
    uint8_t success = 0;
    uint8_t value = 0;
    int64_t money = 0;
    uint8_t destroyed = 0;
};
bool ReadLevelDownReplyRecord(const std::vector<uint8_t>& body, LevelDownReplyRecord& out);

class CUIDownEnchant : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 37;
    static constexpr int kControlCount = 10;
    static constexpr int kTitle = 0, kClose1 = 1, kEnchantButton = 2, kClose2 = 3, kFirstCell = 4,
                         kFirstLabel = 7;
    static constexpr int32_t kDialogId = 131;
    static constexpr float kGaugeDuration = 4.0f;
    static constexpr uint16_t kRequestMessage = 0x1403;

    explicit CUIDownEnchant(CUIWindowMgr* windows);
    ~CUIDownEnchant() override;
    static CUIDownEnchant* Find();

    void SetNpcKey(const HalixID2& npc) { m_NpcKey = npc; }
    void StoreReply(const LevelDownReplyRecord& record);
    bool CanLowerLevel(const HalixItem& item, int step) const;
    bool HasEnoughMoney();
    void StartLevelDown();
    bool SendLevelDownRequest();
    void ProcessReply();
    void Reset();
    bool IsNpcInRange() const;
    bool HasGauge() const { return m_pGauge != nullptr; }
    bool IsBusy() const override { return HasGauge(); }

    HalixItem* GetTargetItem() const;
    int GetStep() const { return m_Step; }
    int64_t GetCost() const { return m_Cost; }
    CUIChildDlg* GetDialog() const { return m_pDialog.get(); }
    bool IsAwaiting() const { return m_Awaiting != 0; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    bool Drop(int control);
    void OnButton(int control);
    // What the record says happened to the item it names; the window's own lines and sounds only when
    // the record answers its request.
    void ApplyRecord(bool answersRequest);
    void DeleteDialog();

    CUIWindowMgr* m_pWindows;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    std::unique_ptr<CUIChildDlg> m_pDialog;
    HalixID2 m_Target;
    bool m_Hover = false;
    int m_Step = 0;
    int64_t m_Cost = 0;
    HalixID2 m_NpcKey;
    uint8_t m_Awaiting = 0;
    uint8_t m_Received = 0;
    LevelDownReplyRecord m_Reply;
    std::unique_ptr<CUIGauge> m_pGauge;
};

int Unflat_1403(CPacketReader* reader);
int RegisterLevelDownMessages();

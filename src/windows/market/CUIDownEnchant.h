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
#include "windows/market/CDownEnchantWindow.h"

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

class CUIDownEnchant : public CDownEnchantWindow {
public:
    static constexpr int32_t kWindowId = 37;
    static constexpr int kControlCount = 10;
    static constexpr int kFirstCell = 4, kFirstLabel = 7;
    static constexpr uint16_t kRequestMessage = 0x1403;
    static constexpr uint16_t kConserveMessage = 0x142E;
    static constexpr int32_t kConserveItemKind = 101;

    explicit CUIDownEnchant(CUIWindowMgr* windows);
    ~CUIDownEnchant() override;
    static CUIDownEnchant* Find();

    void SetNpcKey(const HalixID2& npc) { m_NpcKey = npc; }
    void StoreReply(const LevelDownReplyRecord& record);
    // The reply of a request paid with a conservation item (0x142E).
    void StoreConserveReply(const LevelDownReplyRecord& record);
    // A conservation item (kind 101) pays instead of money; it is kept busy until released or used up.
    bool PlaceConserveItem(HalixItem* item);
    void ReleaseConserveItem();
    HalixItem* GetConserveItem() const;
    bool CanLowerLevel(const HalixItem& item, int step) const;
    bool HasEnoughMoney();
    void StartLevelDown();
    bool SendLevelDownRequest();
    void ProcessReply();
    void Reset() override;
    bool IsNpcInRange() const;

    int GetStep() const { return m_Step; }
    int64_t GetCost() const { return m_Cost; }
    bool IsAwaiting() const { return m_Awaiting != 0; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;

private:
    void StoreTutorialPosition() const;
    void StartRequest() override { StartLevelDown(); }
    bool Drop(int control) override;
    void OnButton(int control) override;
    bool IsHoverCell(int control) const override { return m_Step > 0 && control == kFirstCell + m_Step - 1; }
    // What the record says happened to the item it names; the window's own lines and sounds only when
    // the record answers its request.
    void ApplyRecord(bool answersRequest);
    void ApplyConserveRecord(bool answersRequest);

    int m_Step = 0;
    int64_t m_Cost = 0;
    HalixID2 m_NpcKey;
    LevelDownReplyRecord m_Reply;
    LevelDownReplyRecord m_ConserveReply;
    uint8_t m_PlainStored = 0;
    uint8_t m_ConserveStored = 0;
    HalixID2 m_ConserveItem;
    // The conservation item that went out with the request: the server uses it up even when the window
    // let it go.
    HalixID2 m_SentConserveItem;
    uint8_t m_ConserveMode = 0;
};

int Unflat_1403(CPacketReader* reader);
int Unflat_142E(CPacketReader* reader);
int RegisterLevelDownMessages();

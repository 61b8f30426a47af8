#pragma once
// What the two bank windows share: the NPC bank window (30, 54 cells) and the bank manager (291, up to
// 108 slots on two tabs, feature 135) keep the same state (owner, money, items, inputs, flags) and take
// the same replies. Exactly one of them is built; the bank's read functions and the item library reach
// it through Find. Items come in by a drop from the bags (0x1D0E through the item slot manager), leave by
// a drop on the inventory, and move, split, merge and swap between slots (0x1D14-0x1D17); money goes in by
// dropping the inventory's money and out by the money button, both through a count input.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"
#include "windows/hud/CUIMoneyExchange.h"

class CUIItemCountInput;
class CUIWindowMgr;
class HalixItem;

class CUIBankBase : public CUIBase {
public:
    static constexpr int kMaxSlots = 108;
    static constexpr float kNpcRange = 1000.0f;
    static constexpr uint16_t kRemoteOpenMessage = 0x1448, kRemoteOpenExchangeMessage = 0x1449;
    static constexpr uint16_t kMoveMessage = 0x1D14, kSplitMessage = 0x1D15, kMergeMessage = 0x1D16,
                              kSwapMessage = 0x1D17;

    ~CUIBankBase() override;
    // The bank window that takes the replies: the bank manager with feature 135, else the NPC bank window;
    // null when that one is not built.
    static CUIBankBase* Find();

    // Reply effects.
    void ClearItems();
    virtual void SetSlotCount(int32_t count) = 0;
    int32_t GetSlotCount() const { return m_SlotCount; }
    // Takes the item; a slot outside the slot count drops it (reported once per run), an occupied slot
    // loses its old item.
    void SetBankItem(HalixItem* item, int32_t slot, int32_t source);
    void AddItemToBank(uint32_t itemId, int32_t slot);
    void MoveBankItem(int32_t source, int32_t target);
    void SplitBankItem(uint32_t newId, int32_t source, int32_t sourceCount, int32_t target,
                       int32_t targetCount);
    void MergeBankItems(int32_t source, int32_t sourceCount, int32_t target, int32_t targetCount);
    void SwapBankItems(int32_t a, int32_t b);
    static void PrintBankError(int32_t code);
    // True (with its text) when the item may not go into the bank.
    static bool IsItemRefused(const HalixItem* item);

    // The item of a slot below the slot count; null otherwise.
    HalixItem* GetBankItem(int32_t slot) const;
    // The window lets go of the slot's item: the caller owns it.
    HalixItem* ReleaseBankItem(int32_t slot);
    // Empties the cell holding the item, which the caller then owns; its slot, the slot count when the
    // bank does not hold it.
    int32_t RemoveBankItem(const HalixItem* item);
    bool IsNpcInRange() const;

    void SetOwner(const HalixID2& owner) { m_Owner = owner; }
    const HalixID2& GetOwner() const { return m_Owner; }
    void SetOpenPending(bool pending) { m_OpenPending = pending ? 1 : 0; }
    bool IsOpenPending() const { return m_OpenPending != 0; }
    void SetMoney(int64_t money) { m_Exchange.bankMoney = money; }
    int64_t GetMoney() const { return m_Exchange.bankMoney; }
    BankExchangeNumbers& ExchangeNumbers() { return m_Exchange; }
    bool IsOpenedRemotely() const { return m_OpenedRemotely != 0; }
    // Set while a deposit, move, split, merge or swap of the bank manager waits for its reply.
    bool IsBankRequestPending() const { return m_BankRequest != 0; }
    void ClearBankRequest() { m_BankRequest = 0; }
    // The remote open request for a remote bank item (its type, id, inventory and slot); on success the
    // window waits for the reply without an NPC and remembers the item (by id).
    bool SendRemoteOpen(const HalixItem& item);
    const HalixID2& GetRemoteItem() const { return m_RemoteItem; }
    void ForgetRemoteItem() { m_RemoteItem = HalixID2(); }

    CUIWindowMgr* GetWindowMgr() const { return m_pWindows; }
    // An item's icon and stack count in the cell at (x, y).
    static void DrawItem(HalixItem* item, int x, int y);

    bool OpenMoneyInput(bool deposit);
    bool HasInput() const { return m_pMoneyInput || m_pSplitInput; }
    CUIItemCountInput* GetMoneyInput() const { return m_pMoneyInput.get(); }
    CUIItemCountInput* GetSplitInput() const { return m_pSplitInput.get(); }

    void Update(float elapsedSeconds) override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }

    // A left press on a slot: its item goes onto the mouse as a bank item.
    void PickUp(int32_t slot);
    // A release over a slot: a bag item is deposited, a bank item moved, merged, swapped or split.
    bool DropOnCell(int32_t slot);

protected:
    struct Traits {
        int32_t windowId;
        // What the deposit reply names as the caller taking the item out of the bags.
        const char* callerFile;
        // The tails of the bad-slot and occupied-slot reports (the windows space them differently).
        const char* reportTag;
        const char* itemReportTag;
        // The bank manager also keeps its own request flag.
        bool tracksRequests;
    };
    CUIBankBase(CUIWindowMgr* windows, const Traits& traits);

    // The inputs take the event first: 1 taken, 0 refused (an input is open), -1 not theirs.
    int InputsLButtonDown();
    int InputsLButtonUp();
    void InputsMouseMove();
    void DrawInputs();
    bool InputsMouseOver();
    void OpenSplitInput(HalixItem* item);
    void FinishMoneyInput();
    void UpdateSplitInput();
    // A target at or past `targetEnd` (the slot count when -1) is not sent.
    bool SendSlotRequest(uint16_t id, int32_t source, int32_t target, int32_t count, int32_t targetEnd = -1);
    // Both request flags after a send; false while either is set.
    bool CanSendSlotRequest() const;
    void MarkSent();
    void ResetMove() { m_MoveSource = m_MoveTarget = -1; }

    CUIWindowMgr* m_pWindows;
    Traits m_Traits;
    std::array<std::unique_ptr<HalixItem>, kMaxSlots> m_Items;
    int32_t m_SlotCount = 0;
    HalixID2 m_Owner;
    std::unique_ptr<CUIItemCountInput> m_pMoneyInput;
    std::unique_ptr<CUIItemCountInput> m_pSplitInput;
    int32_t m_MoveSource = -1;
    int32_t m_MoveTarget = -1;
    uint8_t m_OpenedRemotely = 0;
    uint8_t m_OpenPending = 0;
    uint8_t m_MoneyDeposit = 0;
    uint8_t m_BankRequest = 0;
    BankExchangeNumbers m_Exchange;
    HalixID2 m_RemoteItem;
};

// The open reply's header and records as read (counts already bounded by the body).
struct BankOpenReply {
    int32_t result = 0;
    int64_t money = 0;
    int32_t slotCount = 0;
    bool hasExchange = false;
    int64_t exchange = 0;
    std::vector<size_t> recordOffsets;
};
// Reads the contents from `at` on: money, slot count, [exchange], item count, 108 records (the open
// replies at 1, the remote open replies at 12). False when the body is short. The slot count is the
// window's business: the NPC bank always shows 54, the bank manager keeps its count for an unknown one.
bool ReadBankOpenReply(const std::vector<uint8_t>& body, size_t at, bool withExchange, BankOpenReply& out);
bool IsBankSlotCount(int32_t count);

int Unflat_1D12(CPacketReader* reader);
int Unflat_1D13(CPacketReader* reader);
int Unflat_1D14(CPacketReader* reader);
int Unflat_1D15(CPacketReader* reader);
int Unflat_1D16(CPacketReader* reader);
int Unflat_1D17(CPacketReader* reader);
int Unflat_1D2A(CPacketReader* reader);
int Unflat_1D2B(CPacketReader* reader);
int Unflat_1448(CPacketReader* reader);
int Unflat_1449(CPacketReader* reader);
int Unflat_1444(CPacketReader* reader);  // bank expansion item used
int RegisterBankMessages();

#pragma once
// The face-to-face trade between two players (window 33): asking, answering, offering items and money,
// confirming and cancelling. The server decides everything; the window sends requests and shows what the
// server echoes back. Its read functions (0x1901-0x1908; 0x1903 is read by the item library and reaches
// the window through the item storage links) live here beside it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIControlScrollBar;
class CUIItemCountInput;
class CUIWindowMgr;
class HalixItem;
struct GR_Item;

class CUIClientTrade : public CUIBase {
public:
    static constexpr int32_t kWindowId = 33;
    static constexpr int kControlCount = 33;
    static constexpr int kTitle = 0, kClose = 1, kFirstMySlot = 3, kFirstPartnerSlot = 12, kConfirm = 21,
                         kCancel = 22, kMyScroll = 23, kPartnerScroll = 24, kMyMark = 25, kPartnerMark = 26,
                         kMyName = 27, kPartnerName = 28, kMyMoney = 29, kPartnerMoney = 31;
    static constexpr int kSlotsShown = 9;
    static constexpr int kColumns = 3;
    static constexpr int kMaxItems = 30;
    static constexpr float kMaxDistance = 1000.0f;
    static constexpr uint16_t kRequest = 0x1901, kAnswer = 0x1902, kOfferMoney = 0x1904,
                              kCancelTrade = 0x1906, kConfirmTrade = 0x1907;

    explicit CUIClientTrade(CUIWindowMgr* windows);
    ~CUIClientTrade() override;

    static CUIClientTrade* Find();

    // Asks the player for a trade (the trade slash command and the trade basic action on the target).
    void RequestTrade(uint32_t targetType, uint32_t targetId);
    void OnTradeRequest(const HalixID2& requester, const HalixID2& target);
    void SendTradeAnswer(int answer);
    void SendTradeCancel();
    void Reset();
    void AbortTrade();
    void ShowTradeResult(int32_t code);
    // The window takes the item; false (the caller keeps it) when its 30 places are full.
    bool AddPartnerItem(HalixItem* item);
    void RemoveTradeItem(int32_t index, uint32_t playerId);
    void SetPartnerMoney(int64_t amount) { m_PartnerMoney = amount; }
    HalixItem* FindItem(const HalixID2& id) const;
    bool IsPartnerInRange(uint32_t typeWord, uint32_t id) const;
    void PlaceHeldItem();
    void OpenMoneyInput();
    void SendMoney(int64_t amount);

    // The server's echoes as the read functions pass them on.
    void OnAnswer(int32_t result, bool accepted, uint32_t first, uint32_t second);
    void OnOwnOfferDone() { m_MoneyPending = false; }
    void OnMoney(int32_t result, uint32_t playerId, int64_t amount);
    void OnRemoved(int32_t result, uint32_t playerId, int32_t index);
    void OnCancelled(int32_t result);
    void OnConfirmed(uint32_t playerId);
    void OnCompleted(int64_t money, const std::vector<GR_Item>& received);
    // An error result of an echo: cancel (when asked), the result's text, release, close.
    void EndWithError(int32_t code, bool sendCancel);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

    HalixItem* GetMyItem(int index) const;
    HalixItem* GetPartnerItem(int index) const;
    int64_t GetMyMoney() const { return m_MyMoney; }
    int64_t GetPartnerMoney() const { return m_PartnerMoney; }
    int32_t GetMyCount() const { return m_MyCount; }
    int32_t GetPartnerCount() const { return m_PartnerCount; }
    const HalixID2& GetPartnerId() const { return m_PartnerId; }
    bool IsMyConfirmed() const { return m_MyConfirmed; }
    bool IsPartnerConfirmed() const { return m_PartnerConfirmed; }
    bool IsMoneyPending() const { return m_MoneyPending; }
    CUIItemCountInput* GetCountInput() const { return m_pCountInput.get(); }
    void SetScrollRows(int mine, int partner);

private:
    uint32_t LocalPlayerId() const;
    void CloseTradeWindow();
    void CloseCountInput();
    int SlotIndex(int control, int row) const { return control + kColumns * row; }

    CUIWindowMgr* m_pWindows;
    std::vector<CUIControlBase*> m_MySlots;
    std::vector<CUIControlBase*> m_PartnerSlots;
    CUIControlScrollBar* m_pMyScroll = nullptr;
    CUIControlScrollBar* m_pPartnerScroll = nullptr;
    int32_t m_MyRow = 0;
    int32_t m_PartnerRow = 0;
    int64_t m_MyMoney = 0;
    int64_t m_PartnerMoney = 0;
    int32_t m_MyCount = 0;
    int32_t m_PartnerCount = 0;
    HalixID2 m_MyId;
    HalixID2 m_PartnerId;
    HalixID2 m_RequesterId;
    bool m_MoneyPending = false;
    // My offered items by id: a later message may delete them from the inventory.
    std::array<HalixID2, kMaxItems> m_MyItems{};
    std::array<std::unique_ptr<HalixItem>, kMaxItems> m_PartnerItems;
    HalixID2 m_Hovered;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    bool m_MyConfirmed = false;
    bool m_PartnerConfirmed = false;
    std::unique_ptr<CUIItemCountInput> m_pCountInput;
    int32_t m_TooltipOwner = 0;
};

int Unflat_1901(CPacketReader* reader);
int Unflat_1902(CPacketReader* reader);
int Unflat_1904(CPacketReader* reader);
int Unflat_1905(CPacketReader* reader);
int Unflat_1906(CPacketReader* reader);
int Unflat_1907(CPacketReader* reader);
int Unflat_1908(CPacketReader* reader);
int RegisterTradeMessages();

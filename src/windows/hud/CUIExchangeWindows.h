#pragma once
// The item exchange windows: the offer window (337) where up to five inventory items are laid out to hand
// in, its confirmation box (339) that sends them (0x1451), and the receive window (338) that shows, page
// by page, the items the server keeps for the player (0x1450). An item picked up from the receive window
// and dropped on the inventory is asked for by the inventory (0x144E); the item library reads that reply
// and reaches this window through its exchangeEntryTaken link. The read functions live here.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUIExchangeInven1 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 337;
    static constexpr int kControlCount = 9;
    static constexpr int kTitle = 0, kClose = 1, kFirstSlot = 2, kToReceive = 7, kToConfirm = 8;
    static constexpr int kSlots = 5;
    static constexpr uint16_t kOfferMessage = 0x1451;
    static constexpr size_t kRecordSize = 55;
    static constexpr size_t kOfferBodySize = 2 + kSlots * kRecordSize;

    explicit CUIExchangeInven1(CUIWindowMgr* windows);
    ~CUIExchangeInven1() override;
    static CUIExchangeInven1* Find();

    // The item laid out in slot 0-4 while it is still in the inventory (held by id).
    HalixItem* GetSlotItem(int slot) const;
    // Unlocks every laid-out item still there and empties the slots.
    void ReleaseItems();
    // The offer was taken: every laid-out item leaves the inventory.
    void DeleteItems();
    // 0x1451: the count of filled slots, then their records in slot order, then empty records.
    bool SendOffer();
    // The held inventory item released over slot 0-4; false when it is refused.
    bool PlaceItem(int slot, HalixItem* item);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_Hovered = -1;
    std::array<HalixID2, kSlots> m_Items{};
    bool m_bKeep = false;
};

class CUIExchangeMsgBox : public CUIBase {
public:
    static constexpr int32_t kWindowId = 339;
    static constexpr int kControlCount = 4;
    static constexpr int kWebShop = 0, kSend = 1, kCancel = 2, kText = 3;
    static constexpr uint32_t kSendInterval = 3001;

    explicit CUIExchangeMsgBox(CUIWindowMgr* windows);

    // The operator's web shop in the desktop's browser (the WEB_SHOP_URL setting).
    void OpenWebShop();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    uint32_t m_LastSend = 0;
};

class CUIExchangeInven2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 338;
    static constexpr int kControlCount = 17;
    static constexpr int kTitle = 0, kClose = 1, kFirstSlot = 2, kToOffer = 12, kRefresh = 13, kPrevious = 14,
                         kNext = 15, kPageText = 16;
    static constexpr int kSlots = 10;
    static constexpr uint32_t kRequestInterval = 30000;
    static constexpr uint16_t kPageMessage = 0x1450;
    static constexpr size_t kPageReplySize = 3 + kSlots * 55;

    explicit CUIExchangeInven2(CUIWindowMgr* windows);
    ~CUIExchangeInven2() override;
    static CUIExchangeInven2* Find();

    // Asks for a page; a limited request within 30 seconds of the last one only says how long to wait.
    bool RequestPage(int32_t page, bool limited);
    // A page reply (result 0): its total and records.
    void LoadPage(const std::vector<uint8_t>& body);
    // The inventory took the page item at index 0-9 when it is still of that type.
    void RemoveTakenItem(int32_t index, uint32_t itemType);
    // The page item 0-9 onto the mouse, to be dropped on the inventory.
    void PickUpItem(int index);

    HalixItem* GetPageItem(int index) const;
    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t GetPageCount() const { return m_PageCount; }
    int32_t GetTotal() const { return m_Total; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void ForgetItem(int index);

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_CurrentPage = 1;
    int32_t m_RequestedPage = 1;
    int32_t m_PageCount = 1;
    int32_t m_Total = 0;
    int32_t m_Hovered = -1;
    std::array<std::unique_ptr<HalixItem>, kSlots> m_Items;
    uint32_t m_LastRequest = 0;
    bool m_bRequested = false;
};

int Unflat_144F(CPacketReader* reader);
int Unflat_1450(CPacketReader* reader);
int Unflat_1451(CPacketReader* reader);
int RegisterExchangeMessages();

#pragma once
// The player's own shop (window 31): up to 18 items from the bags, each with a price, a title typed in
// the window, and the sale started and stopped through the server (0x1D01, 0x1D03, 0x1D05, 0x1D07).
// The items stay in the bags, marked busy, and are held here by identity: a sale notice (0x1D0A) or any
// other message may delete them. The read functions of the own shop live here too.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIItemCountInput;
class CUIWindowMgr;
class HalixItem;

// The chat text (and system voice, or null) of a shop result code shared by both shop windows (1-20);
// 0 when the code is not one of them.
int32_t StoreResultText(int32_t code, const char** voice);
// Prints text 1905211 followed by the code.
void PrintUnknownStoreCode(int32_t code);

// What both shop windows share: eighteen goods cells from control `firstSlot`, the selected item's price
// in control `priceText`, and a window kept on the screen when placed.
class CUIClientStoreBase : public CUIBase {
public:
    static constexpr int kSlots = 18;

    virtual HalixItem* GetSlotItem(int32_t slot) const = 0;
    virtual int64_t GetSlotPrice(int32_t slot) const = 0;
    int32_t GetItemCount() const { return m_ItemCount; }
    int32_t GetSelectedSlot() const { return m_Selected; }

    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

protected:
    CUIClientStoreBase(int32_t windowId, CUIWindowMgr* windows, int firstSlot, int priceText);

    // The selected item's price, the back controls and the goods' icons with their stack counts.
    void DrawGoods();
    void DrawSelectedMark();

    CUIWindowMgr* m_pWindows;
    int32_t m_ItemCount = 0;
    int32_t m_Selected = -1;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;

private:
    int m_FirstSlot;
    int m_PriceText;
};

class CUIMyClientStore : public CUIClientStoreBase {
public:
    static constexpr int32_t kWindowId = 31;
    static constexpr int kControlCount = 29;
    static constexpr int kTitleBar = 0, kClose = 1, kStartButton = 2, kStopButton = 3, kTakeOutButton = 4,
                         kFirstSlot = 5, kOwnerName = 23, kTitleEdit = 24, kSetupOnly = 25, kSellingOnly = 26,
                         kPriceText = 27, kGuildText = 28;
    static constexpr int kTitleLimit = 64;
    static constexpr size_t kTitleBytes = 100;
    static constexpr size_t kSaleRecordSize = 417;
    static constexpr size_t kEntrySize = 15;
    static constexpr size_t kFirstEntry = 102;
    static constexpr uint16_t kOpenMessage = 0x1D01, kCancelMessage = 0x1D03, kStartMessage = 0x1D05,
                              kStopMessage = 0x1D07, kTakeBackMessage = 0x1D0B;

    explicit CUIMyClientStore(CUIWindowMgr* windows);
    ~CUIMyClientStore() override;
    static CUIMyClientStore* Find();

    // Reply effects.
    void OnOpenOk();
    void ResetStore();
    void ClearStore();
    static bool LocalAutoActionRuns();
    void OnStartSellingOk();
    void OnStopSellingOk();
    void ClearSlot(int32_t slot);
    void OnItemSold(int32_t slot, int64_t money);
    static void ShowStoreError(int32_t code);

    // Setting up.
    bool AddItem(HalixItem* item, int64_t price);
    void OpenPriceInput(HalixItem* item);
    void ClosePriceInput();
    bool HasDistinctItems() const;
    bool RequestStartSelling();
    bool RequestStopSelling();
    // The 417-byte sale record: the title (cut to 100 bytes), zero, the entry count, the filled slots'
    // entries in slot order.
    std::vector<uint8_t> BuildSaleRecord(const std::string& title) const;

    HalixItem* GetSlotItem(int32_t slot) const override;
    int64_t GetSlotPrice(int32_t slot) const override;
    bool IsSelling() const { return m_Selling != 0; }
    CUIItemCountInput* GetPriceInput() const { return m_pPriceInput.get(); }
    void SetTitleText(const std::string& text);
    std::string GetTitleText() const;

    bool CanOpen() override;
    void Show() override;
    void Hide() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool IsMouseOver() override;

private:
    bool DropHeldItem();
    void PressControl(int index);
    bool Skipped(int index) const;
    void SendStateToSelf(uint32_t state);
    void EmptySlot(int32_t slot);

    std::array<HalixID2, kSlots> m_SlotItems{};
    std::array<int64_t, kSlots> m_SlotPrices{};
    HalixID2 m_Hovered;
    HalixID2 m_PendingItem;
    std::unique_ptr<CUIItemCountInput> m_pPriceInput;
    uint8_t m_Selling = 0;
};

int Unflat_1D01(CPacketReader* reader);
int Unflat_1D03(CPacketReader* reader);
int Unflat_1D05(CPacketReader* reader);
int Unflat_1D07(CPacketReader* reader);
int Unflat_1D0A(CPacketReader* reader);
int Unflat_1D0B(CPacketReader* reader);

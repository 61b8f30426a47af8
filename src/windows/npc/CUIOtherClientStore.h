#pragma once
// Another player's shop (window 32): the goods listed by the 0x1D0C reply (copies the window owns), their
// prices, and buying one (0x1D09) with the buy button or by dragging it onto the inventory. Also the read
// functions of the shop broadcasts (0x1D02, 0x1D04, 0x1D06, 0x1D08) that set other players' shop states.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/CPacketWriter.h"
#include "windows/npc/CUIMyClientStore.h"

class CUIWindowMgr;
class HalixItem;
class NetEntityClass2;

class CUIOtherClientStore : public CUIClientStoreBase {
public:
    static constexpr int32_t kWindowId = 32;
    static constexpr int kControlCount = 26;
    static constexpr int kTitleBar = 0, kClose = 1, kBuyButton = 2, kCloseButton = 3, kFirstSlot = 4,
                         kOwnerName = 22, kPriceText = 24, kShopTitle = 25;
    static constexpr int kListRecords = 21;
    static constexpr size_t kListRecordSize = 64;
    static constexpr size_t kListSize = 2 + kListRecords * kListRecordSize;
    static constexpr size_t kBuyReplySize = 65;
    static constexpr float kOwnerRange = 1000.0f;
    static constexpr uint16_t kListMessage = 0x1D0C, kBuyMessage = 0x1D09;

    explicit CUIOtherClientStore(CUIWindowMgr* windows);
    ~CUIOtherClientStore() override;
    static CUIOtherClientStore* Find();

    void SetOwnerId(uint32_t id) { m_OwnerId = id; }
    uint32_t GetOwnerId() const { return m_OwnerId; }

    // Reply effects. The list body is the whole 1,346-byte reply.
    void ClearItems();
    void SetContents(const std::vector<uint8_t>& body);
    void CompleteBuy(const std::vector<uint8_t>& body);
    static void PrintStoreError(int32_t code);
    bool CanAffordSelected();
    bool BuyItem(int32_t slot, HalixItem* item);
    void CloseIfSeller(uint32_t playerId);

    HalixItem* GetSlotItem(int32_t slot) const override;
    int64_t GetSlotPrice(int32_t slot) const override;
    void SelectSlot(int32_t slot) { m_Selected = slot >= 0 && slot < kSlots ? slot : -1; }

    void Hide() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

private:
    void EmptySlot(int32_t slot);
    NetEntityClass2* FindOwner() const;

    std::array<std::unique_ptr<HalixItem>, kSlots> m_Items;
    std::array<int64_t, kSlots> m_Prices{};
    int32_t m_Hovered = -1;
    uint32_t m_OwnerId = 0;
    // The copy whose socket record was last asked for: asked once, not every frame.
    uint32_t m_SocketAskedId = 0;
};

int Unflat_1D02(CPacketReader* reader);
int Unflat_1D04(CPacketReader* reader);
int Unflat_1D06(CPacketReader* reader);
int Unflat_1D08(CPacketReader* reader);
int Unflat_1D09(CPacketReader* reader);
int Unflat_1D0C(CPacketReader* reader);
// Puts the readers of both shop windows (0x1D01-0x1D0C) into the message catalogue.
int RegisterPlayerStoreMessages();

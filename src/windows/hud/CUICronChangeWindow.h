#pragma once
// The NPC exchange window (279): one special item (kind 113) handed to the NPC the player talks to for
// whatever the server decides. The NPC menu opens it with the NPC's key; the exchange button sends 0x1439,
// whose reply the item library reads (Unflat_1439) and passes on through its cronChangeReady hook.
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUICronChangeWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 279;
    static constexpr int kControlCount = 5;
    static constexpr int kTitle = 0, kClose = 1, kExchange = 2, kCancel = 3, kItemSlot = 4;
    static constexpr int32_t kExchangeItemKind = 113;
    static constexpr uint16_t kExchangeMessage = 0x1439;
    static constexpr size_t kExchangeBodySize = 18;

    explicit CUICronChangeWindow(CUIWindowMgr* windows);
    ~CUICronChangeWindow() override;

    static CUICronChangeWindow* Find();

    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpc() const { return m_Npc; }
    // The placed item while it is still in the inventory (held by id: a message may delete it).
    HalixItem* GetPlacedItem() const;
    // Places the item (locked), unlocking one placed before; false when it may not be placed.
    bool PlaceItem(HalixItem* item);
    // Unlocks the placed item when it still exists, and forgets it.
    void ReleaseItem();
    // 0x1439 with the NPC and the placed item; false with no item or when the send fails.
    bool SendExchange();
    // The server answered the exchange: the item is forgotten (and unlocked when it is still there).
    void OnExchangeAnswered() { ReleaseItem(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    HalixID2 m_Npc;
    HalixID2 m_Placed;
};

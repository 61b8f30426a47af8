#pragma once
// The socket item explain window (window 341): an item that carries a socket index, described like the
// item explain window with the socket rows, one button per socket (pointing at one shows what it holds)
// and a button that opens the slot booster (window 336) for the item. It shows an item of the local
// player's bags by (inventory, slot); callers that do not know this class store the pair in m_Values[0]
// and m_Values[1] before opening it.
#include <cstdint>

#include "windows/market/CExplainWindow.h"

class HalixItem;
struct ItemSocketInfo;

class CItemSocketExplain : public CExplainWindow {
public:
    static constexpr int32_t kWindowId = 341;
    static constexpr int32_t kBoosterWindowId = 336;
    static constexpr int kControlCount = 14;
    static constexpr int kBoosterButton = 6;
    static constexpr int kFirstSocketButton = 7;
    static constexpr int kSocketButtons = 5;
    static constexpr int kFilledImage = 12;
    static constexpr int kEmptyImage = 13;
    static constexpr int kSocketsBelowRows = 20;
    static constexpr int kBoosterBelowSockets = 45;
    static constexpr int32_t kNoPlace = 255;
    static constexpr const char* kLayoutFile = "08_Made_Explain_Window.ui";

    explicit CItemSocketExplain(CUIWindowMgr* windows);
    ~CItemSocketExplain() override;

    static CItemSocketExplain* Find(CUIWindowMgr* windows);

    void SetItemSlot(int32_t inventory, int32_t slot);
    // The item at (inventory, slot) of the local player's bags, or null; the slot booster takes it here.
    HalixItem* GetItem() const;
    int32_t GetInventory() const { return m_Inventory; }
    int32_t GetSlot() const { return m_Slot; }
    int32_t GetHoveredSocketType() const { return m_HoveredType; }
    int32_t GetHoveredSocketIndex() const { return m_HoveredIndex; }
    bool HasSocketRecord() const { return m_HasSocketRecord; }

    void Show() override;
    void Hide() override;
    void Draw() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;

    // Socket buttons 20 pixels below the last row, the booster button 45 below them.
    void PlaceSocketButtons();

private:
    void HideSocketButtons();
    // The record of the shown item, looked up again each time: a later reply may replace it.
    const ItemSocketInfo* SocketRecord() const;

    int32_t m_Inventory = kNoPlace;
    int32_t m_Slot = kNoPlace;
    bool m_HasSocketRecord = false;
    int32_t m_HoveredType = 0;
    int32_t m_HoveredIndex = -1;
};

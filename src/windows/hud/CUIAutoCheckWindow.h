#pragma once
// The accusation window (232, features 54 or 134): opened by the use of an accusation item on a targeted
// player, it explains the accusation and sends it with the item (0x141E); the reply, read below, closes it.
// The item is held by its key: the reply or a later message may take it out of the inventory.
#include <cstdint>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUIAutoCheckWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 232;
    static constexpr uint16_t kAccuseRequest = 0x141E;
    static constexpr int kControlCount = 5;
    enum Control : int { kDragBar = 0, kCancel = 1, kExplanation = 2, kAccuse = 3, kCancelToo = 4 };

    explicit CUIAutoCheckWindow(CUIWindowMgr* windows);

    static CUIAutoCheckWindow* Find();

    // Marks the item in use and keeps its key (an item held before is let go first).
    void HoldItem(HalixItem* item);
    // The held item's in-use mark cleared; item and target forgotten.
    void ReleaseItem();
    HalixItem* GetItem() const;
    uint32_t GetTargetId() const { return m_TargetId; }
    // The local player's current target becomes the accused; the explanation rows are filled.
    void Prepare();
    // Sends the accusation; false when nothing went out.
    bool Accuse();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    HalixID2 m_ItemKey;
    uint32_t m_TargetId = 0;
};

// Takes a used accusation item: refused with a chat line under an effect of set A; else the item is marked,
// the window prepared and toggled. False when the window did not take it.
bool TakeAccusationItem(HalixItem* item);

// The accusation's reply: result, item type and id, inventory, slot, extra value, value (16 bytes).
int Unflat_141E(CPacketReader* reader);

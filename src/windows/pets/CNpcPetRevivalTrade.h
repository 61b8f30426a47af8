#pragma once
// Window 49: revives a dead pet item at an NPC for money (0x0115) or with a revival item (0x011E), and
// window 350: raises a pet item's rebirth count with a count item (0x0124). Both hold their items by id
// with the in-use mark set; the server's reply writes the pet's options.
#include <cstdint>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

// A pet item: type word kind 62 and a pet item kind (66-68, 93, 121-123, 148-152).
bool IsPetItem(const HalixItem& item);

class CNpcPetRevivalTrade : public CUIBase {
public:
    static constexpr int32_t kWindowId = 49;
    static constexpr int kControlCount = 4;
    static constexpr int kTitle = 0, kConfirm = 1, kCancel = 2, kSlot = 3;

    explicit CNpcPetRevivalTrade(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

    void SetNpcKey(const HalixID2& npc) { m_npcid = npc; }
    // Item mode: the revival item waits in the window (in-use mark set).
    void SetReviveItem(HalixItem* item);
    HalixItem* GetPetItem() const;
    HalixItem* GetReviveItem() const;
    static int32_t RevivalCost(int32_t level);

    CUIWindowMgr* m_winmgr;
    HalixID2 m_npcid;
    uint8_t m_itemmode = 0;
    uint8_t m_slothover = 0;

private:
    bool DropPet();
    void Confirm();
    HalixID2 m_petitem;
    HalixID2 m_reviveitem;
    bool m_ItemRequestSent = false;
    int32_t m_DragX = 0, m_DragY = 0;
};

class CUIPetRebirthCountUp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 350;
    static constexpr int kControlCount = 7;
    static constexpr int kTitle = 0, kClose = 1, kConfirm = 3, kCloseB = 4, kSlot = 5, kList = 6;
    static constexpr int32_t kCountItemKind = 176;

    explicit CUIPetRebirthCountUp(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

    void SetCountItem(HalixItem* item);
    void Prepare();
    HalixItem* GetPetItem() const;
    HalixItem* GetCountItem() const;

    CUIWindowMgr* m_winmgr;
    int32_t m_addcount = 0;

private:
    bool DropPet();
    HalixID2 m_petitem;
    HalixID2 m_countitem;
    int32_t m_DragX = 0, m_DragY = 0;
};

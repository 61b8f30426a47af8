#pragma once
// The bag pages of the inventory window: one page per bag capacity (6 to 30 cells), each the same
// design on its own layout: the cells, the four bag tabs, the money line, the carried-weight gauge,
// the trash, the close, money-drop and guild money buttons. A page keeps no item data; everything
// is read from the local player's item slots each time.
#include <cstdint>
#include <vector>

#include "ui/CUIBase.h"

class CItemInventory;
class CUIControlBase;
class CUIControlImage;
class CUIControlTextBox;
class HalixItem;
class HalixItemSlotManager;

// Control indexes of one page class.
struct CInvenControls {
    const char* layout;
    int controls;
    int capacity;
    int percentText;
    int moneyDrop;
    int moneyText;
    int spareDrawn;
    int moneyCursor;
    int spareHidden;
    int firstTabTexture;  // five: 6, 12, 18, 24 and 30 slots
    int firstGauge;       // normal, overweight A, overweight B
    int tab4;
    int guildMoney;
    // The socket explain window opens before its contents are known.
    bool socketExplainFirst;
    // The hovered item is found while the items are drawn, not on mouse move.
    bool hoverWhileDrawing;
};

class CInven : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kDragBar = 0;
    static constexpr int kCloseButton = 1;
    static constexpr int kTrash = 2;
    static constexpr int kTab1 = 3;
    static constexpr int kTab2 = 4;
    static constexpr int kTab3 = 5;
    static constexpr int kFirstCell = 6;
    static constexpr float kVoiceDelay = 0.5f;

    CInven(CItemInventory* owner, const CInvenControls& controls, int x, int y, int width, int height);
    ~CInven() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override {}
    void Hide() override {}
    void SetRect(int x, int y, int width, int height) override;
    virtual void DrawWeightGauge();

    int GetCapacity() const { return m_pTable->capacity; }
    const CInvenControls& GetTable() const { return *m_pTable; }
    bool IsLayoutValid() const { return m_Openable != 0; }
    // Slot s of the bag's cells; null past the capacity or without a layout.
    CUIControlBase* GetCell(int slot) const;
    // Tab 1-4; null when the layout gave none.
    CUIControlBase* GetTab(int tab) const;
    int GetHoveredTab() const { return m_HoveredTab; }
    CUIControlTextBox* GetPercentText() const { return m_pPercentText; }
    CUIControlTextBox* GetMoneyText() const;
    float GetHoverTime() const { return m_HoverTime; }
    bool IsVoiceReady() const { return m_VoiceReady; }
    bool IsVoicePlayed() const { return m_VoicePlayed; }

    // Tab t's bag inventory (1-4) and its equipment slot (255 for the main bag).
    static int32_t TabInventory(int tab) { return tab; }
    static int32_t TabEquipSlot(int tab) { return tab == 1 ? 255 : 13 + tab; }

protected:
    bool IsHiddenControl(int index) const;
    int TabOfControl(int index) const;
    void PickUpFromCell(HalixItemSlotManager& items, int slot);
    void PickUpBagFromTab(HalixItemSlotManager& items, int tab);
    void DropOnTrash();
    void OpenExplainFor(int32_t bag, int32_t slot);
    void DrawTabPictures(HalixItemSlotManager* items);
    void DrawSelectedTab(HalixItemSlotManager* items);
    void ShowWeightTip(float percent);

    CItemInventory* m_pOwner;
    const CInvenControls* m_pTable;
    CUIControlImage* m_pGaugeNormal = nullptr;
    CUIControlImage* m_pGaugeA = nullptr;
    CUIControlImage* m_pGaugeB = nullptr;
    CUIControlTextBox* m_pPercentText = nullptr;
    float m_HoverTime = 0.0f;
    bool m_VoiceReady = false;
    bool m_VoicePlayed = false;
    std::vector<CUIControlBase*> m_Cells;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    int m_HoveredTab = -1;

    // The overweight bar's texture switch, shared by all pages so that it blinks.
    inline static bool s_OverweightSecond = true;
};

class CInven6Cell : public CInven {
public:
    static const CInvenControls kControls;
    CInven6Cell(CItemInventory* owner, int x, int y, int width, int height)
        : CInven(owner, kControls, x, y, width, height) {}
};

class CInven12Cell : public CInven {
public:
    static const CInvenControls kControls;
    CInven12Cell(CItemInventory* owner, int x, int y, int width, int height)
        : CInven(owner, kControls, x, y, width, height) {}
};

class CInven18Cell : public CInven {
public:
    static const CInvenControls kControls;
    CInven18Cell(CItemInventory* owner, int x, int y, int width, int height)
        : CInven(owner, kControls, x, y, width, height) {}
};

class CInven24Cell : public CInven {
public:
    static const CInvenControls kControls;
    CInven24Cell(CItemInventory* owner, int x, int y, int width, int height)
        : CInven(owner, kControls, x, y, width, height) {}
};

class CInven30Cell : public CInven {
public:
    static const CInvenControls kControls;
    CInven30Cell(CItemInventory* owner, int x, int y, int width, int height)
        : CInven(owner, kControls, x, y, width, height) {}
};

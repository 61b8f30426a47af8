#pragma once
// The pet style shops: a pet item dropped into the window gets a turning preview pet (an item-pet entity,
// render target 1) and the style table's colours for its kind are tried on it. Window 226 buys with money
// at the NPC (0x0116); window 318 uses a pet style item (0x011F, the slot manager's request flag set while
// it waits). The reply stores the colour in the pet item's option 60. Items and the preview pet are held
// by id and key.
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "platform/d3d9/D3DXMath.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class EntityObjectClass;
class HalixItem;
class HalixTexture;

class CUIStyleShopPet : public CUIBase {
public:
    struct Controls {
        int count;
        int buy, close2, turnUp, turnDown, icon, reset, name2, price;
    };
    static constexpr int32_t kWindowId = 226;
    static constexpr int kTitle = 0, kClose = 1, kPicture = 2, kColourPrev = 3, kColourNext = 4, kName = 5;
    static constexpr int kRenderTarget = 1;
    static constexpr uint16_t kBuyRequest = 0x0116;
    static constexpr int32_t kColourOption = 60, kVariantOption = 41;
    static constexpr int32_t kNoColourResult = 33, kNoMoneyResult = 29;
    static constexpr int32_t kSameColourText = 5604;
    static constexpr float kTurnStep = 0.2f;
    static constexpr float kFullTurn = 6.2831855f;
    static constexpr float kEyeDistance = 80.0f;

    explicit CUIStyleShopPet(CUIWindowMgr* windows);
    ~CUIStyleShopPet() override;
    static CUIStyleShopPet* Find();
    static bool IsPetItemKind(int32_t kind);

    // The NPC identity: its second word goes with the purchase.
    void SetNpc(uint32_t type, uint32_t id) { m_Npc = HalixID2(type, id); }
    HalixItem* GetPetItem() const;
    bool TakeHeldPetItem();
    void RemovePreviewPet();
    bool CreatePreviewPet(HalixItem& item);
    void ResetView();
    void StepColour(int delta);
    void StepTurn();
    int32_t GetChosenColour() const { return m_ChosenColour; }
    int64_t GetCost() const { return m_Cost; }
    float GetTurn() const { return m_Rotation.y; }
    const HalixID2& GetPreviewKey() const { return m_PreviewKey; }
    const std::string& GetColourName() const { return m_ColourName; }
    const std::string& GetPriceText() const { return m_PriceText; }
    void UpdateTexts();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    CUIStyleShopPet(CUIWindowMgr* windows, int32_t id, const char* layout, const Controls& controls);
    virtual void Buy();
    // The colour to buy: false when nothing is to be sent.
    bool BuildPurchase(uint8_t& row, uint8_t& key);
    EntityObjectClass* FindPreviewPet() const;
    void ApplyColour();
    void PlaceCamera();

    CUIWindowMgr* m_pWindows;
    Controls m_Map;
    std::unique_ptr<HalixTexture> m_pSnapshot;
    HalixID2 m_Npc;
    HalixID2 m_PetItem;
    HalixID2 m_PreviewKey;
    int32_t m_ChosenColour = -1;
    int32_t m_PreviewedType = -1, m_PreviewedRow = -1;
    int64_t m_Cost = 0;
    D3DXVECTOR3 m_Eye{0, 32, 100};
    D3DXVECTOR3 m_Target{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    int32_t m_DragX = 0, m_DragY = 0;
    uint8_t m_TurningUp = 0, m_TurningDown = 0;
    std::string m_ColourName;
    std::string m_PriceText;
};

class CUIStyleShopPetItem : public CUIStyleShopPet {
public:
    static constexpr int32_t kWindowId = 318;
    static constexpr uint16_t kUseRequest = 0x011F;

    explicit CUIStyleShopPetItem(CUIWindowMgr* windows);
    ~CUIStyleShopPetItem() override;
    static CUIStyleShopPetItem* Find();

    void SetStyleItem(const HalixID2& item) { m_StyleItem = item; }
    HalixItem* GetStyleItem() const;
    bool IsAwaiting() const { return m_Awaiting != 0; }
    // A cut answer: nothing is used up, but the wait ends.
    void EndWait() { m_Awaiting = 0; }
    void OnStyleResult(uint8_t result);

    void Show() override;
    void Hide() override;

protected:
    void Buy() override;

private:
    HalixID2 m_StyleItem;
    uint8_t m_Awaiting = 0;
};

int Unflat_0116(CPacketReader* reader);
int Unflat_011F(CPacketReader* reader);
int RegisterPetStyleMessages();

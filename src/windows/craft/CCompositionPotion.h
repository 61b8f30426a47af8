#pragma once
// The potion composition (type 5): three tabs of potion kinds, each listing its recipes five rows at a time;
// the player fills the material pairs of one or more rows (and, with feature 114, an extra slot) and composes
// every complete row with one request (0x1D29, or 0x1D2C with feature 117). Only the first ten recipes can
// take materials (the request carries ten orders); the extra slots are never sent but are used up with the
// pairs when the result comes.
#include <cstdint>

#include "windows/craft/CCompositionBase.h"

class CUIControlScrollBar;
class HalixItem;
struct ItemCombinationEntry;

#pragma pack(push, 1)
struct PotionOrder {
    uint32_t m_Product = 0;
    CompositionMaterialRef m_Materials[4];
};
static_assert(sizeof(PotionOrder) == 44);
struct PotionCompositionRequest {
    static constexpr int kOrders = 10;
    uint32_t m_NpcId = 0;
    uint8_t m_Count = 0;
    PotionOrder m_Orders[kOrders];
};
static_assert(sizeof(PotionCompositionRequest) == 445);
#pragma pack(pop)

class CCompositionPotion : public CCompositionMaterialBase {
public:
    static constexpr int32_t kType = 5;
    static constexpr const char* kLayout = "Collate_P.ui";
    static constexpr int kControlCount = 28;
    static constexpr int kTitle = 0, kClose = 1, kCloseB = 21, kFirstTab = 2, kLastTab = 4, kCompose = 20;
    static constexpr int kScroll = 22, kFirstExtra = 23, kVisibleRows = 5;
    static constexpr int kRows = PotionCompositionRequest::kOrders;
    static constexpr int kPairSlots = 2 * kRows, kSlots = 3 * kRows;
    static constexpr int32_t kExtraKind = 119;
    static constexpr uint16_t kRequestId = 0x1D29, kRequestIdEx = 0x1D2C;
    static constexpr int32_t kBusyCode = 8;

    explicit CCompositionPotion(CCompositionWindowMgr* owner);
    ~CCompositionPotion() override;

    int32_t GetTab() const { return m_Tab; }
    int32_t GetResultKind() const;
    int32_t GetExtraAttribute() const;
    const ItemCombinationEntry* GetRecipe(int index) const;
    int RecipeCount() const;
    // Material slot s: 2r and 2r + 1 the pair of row r, 20 + r its extra slot.
    bool HasAnyMaterial() const;
    static int MaterialControl(int visibleRow, int column) { return 5 + 3 * visibleRow + column; }
    static int ExtraControl(int visibleRow) { return kFirstExtra + visibleRow; }

    bool CheckMaterial(int column, int row, HalixItem* item);
    bool PutMaterial(int control, HalixItem* item) override;
    bool RequestComposition() override;
    void ApplyCompositionResult() override;

    bool ExceedsOptionLimit() override;
    bool TakesReply(CompositionReply kind) const override;

    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;

private:
    int ScrollPosition() const;
    CUIControlScrollBar* ScrollBar() const;
    void HandleClick(int control) override;
    void ClearHover() override;
    bool TrackHover(const InputDeviceClass* input) override;
    // Every row's pair complete or empty, and recipes for the tab.
    bool ReadyToStart() override;
    // The single reply has no success flag: its code says it (2 a failed attempt).
    bool Succeeded(const CompositionResult& result) const override;
    void SelectTab(int control);

    int32_t m_Tab = kFirstTab;
    const ItemCombinationEntry* m_pHoveredRecipe = nullptr;
    uint8_t m_HoveredColumn = 0;
    uint8_t m_HoveredProduct = 0;
};

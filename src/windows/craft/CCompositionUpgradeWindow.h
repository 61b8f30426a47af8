#pragma once
// The upgrade compositions of the IUpgrade table: the ancient weapon window (twelve tabs of product
// kinds, a scrolled list of five entry rows), the shield upgrade window (a list of the shield entries,
// one row for the selected entry) and the armor upgrade window (a grid of the upgrade sets, one row per
// entry of the selected set). Each row takes the base item, the upgrade material and an optional extra
// item; one request names the chosen row's product. One implementation; the windows differ only by the
// row of the difference table they are built with.
#include <cstdint>
#include <list>

#include "core/HalixID2.h"
#include "windows/craft/CCompositionBase.h"

class CUIControlScrollBar;
struct ItemUpgradeEntry;
struct SetItemRecord;

enum class CompositionUpgradeSelector : uint8_t {
    Tabs,     // the tab picks the product kind; every entry of the kind is a row
    Entries,  // the list picks one entry; it is the only row
    Sets,     // the grid picks a set; its entries are the rows
};

struct CompositionUpgradeWindowKind {
    int32_t type;
    const char* layout;
    CompositionUpgradeSelector selector;
    int selectors;      // selector controls from control 2
    int32_t extraKind;  // item kind of the extra item
    bool stoneKinds;    // the upgrade material must also be of kind 19 to 21
    int32_t busyCode;
    int firstDeletedWhenKept;  // the first slot a base-kept result still uses up
    bool keptFailureByEffect;  // with feature 117 a kept base without extra item may read 614
    bool pickupWhenSilent;     // "pickup.wav" for an item whose script names no sound
    bool wheel;                // the wheel scrolls the list
    bool extraRemovable;       // a click on the extra column removes the hovered item
    bool textWhenEmpty;        // compose with no material prints 603 instead of doing nothing
};

class CCompositionUpgradeWindow : public CCompositionBase {
public:
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kFirstSelector = 2;
    static constexpr int kFirstCell = 14;
    static constexpr int kCompose = 29;
    static constexpr int kSecondClose = 30;
    static constexpr int kInertScroll = 31;
    static constexpr int kListScroll = 32;
    static constexpr int kFirstProductIcon = 33;
    static constexpr int kControlCount = 38;
    static constexpr int kRows = 5;
    static constexpr int kSlots = 3;
    static constexpr int kBase = 0, kMaterial = 1, kExtra = 2;
    static constexpr int32_t kSetKind = 11;
    static constexpr int32_t kShieldKind = 18;
    static constexpr int32_t kSetsPerStep = 6;
    static constexpr uint32_t kKeptEffect = 36916;

    static const CompositionUpgradeWindowKind kWeaponAncient;
    static const CompositionUpgradeWindowKind kShieldUpgrade;
    static const CompositionUpgradeWindowKind kArmorUpgrade;

    CCompositionUpgradeWindow(CCompositionWindowMgr* owner, const CompositionUpgradeWindowKind& kind);
    ~CCompositionUpgradeWindow() override;

    static int Cell(int row, int column) { return kFirstCell + kSlots * row + column; }
    static bool IsCell(int control) { return control >= kFirstCell && control < kFirstCell + kRows * kSlots; }

    const CompositionUpgradeWindowKind& GetKind() const { return m_Kind; }
    int32_t GetTabKind() const;
    // Selector n: a tab's kind list, the n-th shield entry or the n-th set of kind 11.
    int SelectorCount() const;
    int32_t GetSelected() const { return m_Selected; }
    const SetItemRecord* GetSetEntry(int index) const;
    // The entry of row `index` (list index, not the row on the screen).
    const ItemUpgradeEntry* GetRecipe(int index) const;
    const ItemUpgradeEntry* GetChosenRecipe() const { return m_pRecipe; }
    int32_t GetChosenRow() const { return m_ChosenRow; }
    int32_t GetFirstRow() const;
    HalixItem* GetMaterial(int slot) const;
    bool AnyMaterialPlaced() const;
    bool HasResultStored() const { return m_ResultStored != 0; }

    bool CheckMaterial(int control, HalixItem* item);
    bool PutMaterial(int control, HalixItem* item);
    void DeselectIfEmpty();
    void RemoveMaterial();
    bool RequestComposition();
    void StartComposition();
    void ApplyCompositionResult();

    bool ExceedsOptionLimit() override;
    bool TakesReply(CompositionReply kind) const override;
    void StoreCompositionResult(const CompositionResult& result) override;
    void ResetComposition() override;
    bool IsRequestPending() const override { return m_RequestPending != 0; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    using EntryList = std::list<const ItemUpgradeEntry*>;
    const EntryList* RowList() const;
    const EntryList* ShieldList() const;
    CUIControlScrollBar* ScrollBar(int control) const;
    // The selector a selector control shows; -1 for none.
    int SelectorAt(int control) const;
    void SetListRange();
    void HandleClick(int control);
    void Select(int control);
    void Compose();
    void ClearHover();
    void PlayItemSound(const HalixItem* item, bool placing) const;
    void DrawSelectors();
    void DrawTooltips();

    const CompositionUpgradeWindowKind& m_Kind;
    HalixID2 m_Materials[kSlots];
    int32_t m_HoveredSlot = -1;
    int32_t m_HoveredColumn = -1;
    const ItemUpgradeEntry* m_pHoveredRecipe = nullptr;
    uint8_t m_ProductHover = 0;
    int32_t m_HoveredSelector = -1;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    // The tab control, the shield entry index or the set index.
    int32_t m_Selected = kFirstSelector;
    int32_t m_SetKey = 0;
    int32_t m_InertPosition = 0;
    int32_t m_ListPosition = 0;  // control 32: the first row, the first listed entry or the grid step
    const ItemUpgradeEntry* m_pRecipe = nullptr;
    int32_t m_ChosenRow = -1;
    uint8_t m_RequestPending = 0;
    uint8_t m_ResultStored = 0;
    CompositionResult m_Result{CompositionReply::Upgrade};
};

#pragma once
// The upgrade compositions of the IUpgrade table: the ancient weapon window (twelve tabs of product
// kinds, a scrolled list of five entry rows), the shield upgrade window (a list of the shield entries,
// one row for the selected entry) and the armor upgrade window (a grid of the upgrade sets, one row per
// entry of the selected set). Each row takes the base item, the upgrade material and an optional extra
// item; one request names the chosen row's product. One implementation; the windows differ only by the
// row of the difference table they are built with.
#include <cstdint>
#include <list>

#include "windows/craft/CCompositionBase.h"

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

class CCompositionUpgradeWindow : public CCompositionRowWindow<ItemUpgradeEntry> {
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
    static constexpr int kSlots = 3;
    static constexpr int kBase = 0, kMaterial = 1, kExtra = 2;
    static constexpr int32_t kSetKind = 11;
    static constexpr int32_t kShieldKind = 18;
    static constexpr int32_t kSetsPerStep = 6;

    static const CompositionUpgradeWindowKind kWeaponAncient;
    static const CompositionUpgradeWindowKind kShieldUpgrade;
    static const CompositionUpgradeWindowKind kArmorUpgrade;

    CCompositionUpgradeWindow(CCompositionWindowMgr* owner, const CompositionUpgradeWindowKind& kind);
    ~CCompositionUpgradeWindow() override;

    static int Cell(int row, int column) { return kFirstCell + kSlots * row + column; }

    const CompositionUpgradeWindowKind& GetKind() const { return m_Kind; }
    int32_t GetTabKind() const;
    // Selector n: a tab's kind list, the n-th shield entry or the n-th set of kind 11.
    int SelectorCount() const;
    int32_t GetSelected() const { return m_Selected; }
    const SetItemRecord* GetSetEntry(int index) const;
    const ItemUpgradeEntry* GetRecipe(int index) const override;
    // The upgrade windows' names for the row steps: the n-th entry, the material check and letting the
    // chosen entry go when no material remains.
    const ItemUpgradeEntry* GetUpgradeEntry(int index) const { return GetRecipe(index); }
    bool CanPutMaterial(int control, HalixItem* item) { return CheckMaterial(control, item); }
    void ReleaseEntry() { DeselectIfEmpty(); }
    int32_t GetFirstRow() const { return FirstRow(); }
    bool AnyMaterialPlaced() const;

    bool RequestComposition() override;
    bool TakesReply(CompositionReply kind) const override;

    void Draw() override;

protected:
    int32_t FirstRow() const override;

private:
    using EntryList = std::list<const ItemUpgradeEntry*>;
    const EntryList* RowList() const;
    const EntryList* ShieldList() const;
    // The selector a selector control shows; -1 for none.
    int SelectorAt(int control) const;
    void SetListRange();
    void HandleClick(int control) override;
    bool FitsColumn(int column, HalixItem& item, const ItemUpgradeEntry& entry) override;
    int32_t FailureText(bool baseKept) const override;
    bool WheelScrolls() const override;
    bool HoverOther(int control) override;
    void ClearHover() override;
    void ClearSelection() override;
    void Select(int control);
    void Compose();
    void DrawSelectors();
    // True when a hovered list entry ends the frame's drawing.
    bool DrawTooltips();

    const CompositionUpgradeWindowKind& m_Kind;
    int32_t m_HoveredSelector = -1;
    // The tab control, the shield entry index or the set index.
    int32_t m_Selected = kFirstSelector;
    int32_t m_SetKey = 0;
};

// Composition types 8, 9 and 10 are kinds of this window.
using CCompositionWeaponAncient = CCompositionUpgradeWindow;
using CCompositionShieldUpgrade = CCompositionUpgradeWindow;
using CCompositionArmorUpgrade = CCompositionUpgradeWindow;

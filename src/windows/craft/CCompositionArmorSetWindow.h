#pragma once
// The rare and unique armor set compositions: a grid of the set icons of one kind, the selected set's
// recipes (at most five) as rows of two main materials and a protection item, one request carrying every
// complete row and up to five products in the reply. One implementation; the rare and unique windows
// differ only by the row of the difference table they are built with.
#include <cstdint>

#include "windows/craft/CCompositionBase.h"

class CUIControlScrollBar;
struct ItemCombinationEntry;
struct SetItemRecord;

struct CompositionArmorSetWindowKind {
    int32_t type;
    int32_t siblingType;  // what the switch button selects
    const char* layout;
    int32_t setKind;         // the set table's kind
    int32_t protectionKind;  // item kind of the protection item
};

class CCompositionArmorSetWindow : public CCompositionMaterialBase {
public:
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kSwitch = 2;
    static constexpr int kFirstSet = 3;
    static constexpr int kSetIcons = 12;
    static constexpr int kFirstCell = 15;
    static constexpr int kCompose = 30;
    static constexpr int kSecondClose = 31;
    static constexpr int kSetScroll = 32;
    static constexpr int kFirstProductIcon = 33;
    static constexpr int kControlCount = 38;
    static constexpr int kRows = 5;
    static constexpr int kColumns = 3;
    static constexpr int kSlots = kRows * kColumns;
    static constexpr int kMainA = 0, kMainB = 1, kProtection = 2;
    static constexpr int kSetsPerRow = 6;
    static constexpr int32_t kBusyCode = 6;

    static const CompositionArmorSetWindowKind kArmorRare;
    static const CompositionArmorSetWindowKind kArmorUnique;

    CCompositionArmorSetWindow(CCompositionWindowMgr* owner, const CompositionArmorSetWindowKind& kind);
    ~CCompositionArmorSetWindow() override;

    static int Cell(int row, int column) { return kFirstCell + kColumns * row + column; }
    static bool IsCell(int control) { return control >= kFirstCell && control < kFirstCell + kSlots; }

    const CompositionArmorSetWindowKind& GetKind() const { return m_Kind; }
    int SetCount() const;
    const SetItemRecord* GetSetEntry(int index) const;
    int32_t GetSelectedSet() const { return m_SelectedSet; }
    int32_t GetSelectedSetId() const { return m_SelectedSetId; }
    // Recipe `row` of the selected set; null past the fifth or the group's end.
    const ItemCombinationEntry* GetRowRecipe(int row) const;
    using CCompositionMaterialBase::GetMaterial;
    HalixItem* GetMaterial(int row, int column) const;
    bool AnyMaterialPlaced() const;

    // Every complete row holds a protection item once any row does.
    bool CheckProtectionItems() const;
    bool CheckMaterial(int column, int row, HalixItem* item);
    bool PutMaterial(int control, HalixItem* item) override;
    bool RequestComposition() override;
    void ApplyCompositionResult() override;

    bool ExceedsOptionLimit() override;
    bool TakesReply(CompositionReply kind) const override;

    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;

private:
    CUIControlScrollBar* SetScrollBar() const;
    // The first shown row of the set grid: the scroll bar's position.
    int RowOffset() const;
    void HandleClick(int control) override;
    void ClearHover() override;
    void ClearSelection() override;
    bool TrackHover(const InputDeviceClass* input) override;
    void SelectSet(int control);
    void Compose();
    void DrawTooltips();

    const CompositionArmorSetWindowKind& m_Kind;
    // The slots the request on the wire named: only these are used up by its result.
    bool m_Sent[kSlots] = {};
    int32_t m_HoveredColumn = -1;
    const ItemCombinationEntry* m_pHoveredRecipe = nullptr;
    uint8_t m_ProductHover = 0;
    uint8_t m_SetHover = 0;
    int32_t m_HoveredSet = -1;
    int32_t m_SelectedSet = 0;
    int32_t m_SelectedSetId = 0;
};

// The rare armour sets (kind 3) are one kind of this window.
using CCompositionArmorRare = CCompositionArmorSetWindow;

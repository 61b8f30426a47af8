#pragma once
// The rare and unique compositions: twelve tabs of product kinds, a scrolled list of five recipe rows
// of the ItemCombination table, and material cells per row (main A, main B, catalysts, protection).
// One implementation; the windows differ only by the row of the difference table they are built with.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "windows/craft/CCompositionBase.h"

class CUIControlScrollBar;
class CUIEffect_SF;
class HalixItem;
struct ItemCombinationEntry;

struct CompositionRecipeWindowKind {
    int32_t type;
    int32_t siblingType;  // what the switch button selects
    const char* layout;
    int32_t grade;           // recipes whose product has this grade
    int32_t fixedKind;       // the product kind of a window without tabs
    int slots;               // main A, main B, catalysts, protection
    int catalysts;           // 0 to 2
    int32_t protectionKind;  // item kind of the protection item
    uint16_t requestId;      // feature 117 off
    uint16_t requestIdEx;    // feature 117 on
    int32_t busyCode;
    CompositionReply reply;
    CompositionReply replyEx;
    bool uniqueCatalysts;  // two catalysts of one item type are refused
    // Controls: tab buttons from 3 (none: 0), the first material cell, compose, the second close, the
    // inert scroll bar (-1: none), the recipe scroll bar, the first product icon, and the count.
    int tabs;
    int firstCell;
    int compose;
    int secondClose;
    int inertScroll;
    int recipeScroll;
    int firstProductIcon;
    int controlCount;
};

class CCompositionRecipeWindow : public CCompositionBase {
public:
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kSwitch = 2;
    static constexpr int kFirstTab = 3;
    static constexpr int kTabs = 12;
    static constexpr int kRows = 5;
    static constexpr int32_t kCatalystEntityType = 0xB0012;
    static constexpr int32_t kMainA = 0, kMainB = 1, kFirstCatalyst = 2;

    static const CompositionRecipeWindowKind kWeaponRare;
    static const CompositionRecipeWindowKind kWeaponUnique;
    static const CompositionRecipeWindowKind kShieldRare;
    static const CompositionRecipeWindowKind kShieldUnique;

    CCompositionRecipeWindow(CCompositionWindowMgr* owner, const CompositionRecipeWindowKind& kind);
    ~CCompositionRecipeWindow() override;

    int FirstCell() const { return m_Kind.firstCell; }
    int ComposeControl() const { return m_Kind.compose; }
    int SecondClose() const { return m_Kind.secondClose; }
    int InertScroll() const { return m_Kind.inertScroll; }
    int RecipeScroll() const { return m_Kind.recipeScroll; }
    int FirstProductIcon() const { return m_Kind.firstProductIcon; }
    int ControlCount() const { return m_Kind.controlCount; }
    int Cell(int row, int column) const { return FirstCell() + m_Kind.slots * row + column; }
    bool IsCell(int control) const {
        return control >= FirstCell() && control < FirstCell() + kRows * m_Kind.slots;
    }
    int ProtectionSlot() const { return m_Kind.slots - 1; }

    const CompositionRecipeWindowKind& GetKind() const { return m_Kind; }
    int32_t GetTabKind() const;
    const ItemCombinationEntry* GetRecipe(int index) const;
    int RecipeCount() const;
    const ItemCombinationEntry* GetChosenRecipe() const { return m_pRecipe; }
    int32_t GetChosenRow() const { return m_ChosenRow; }
    // The item in a material slot while it is still in the inventory (slots hold ids: a message may
    // delete the item).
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
    CUIControlScrollBar* ScrollBar(int control) const;
    void HandleClick(int control);
    void Compose();
    void SelectTab(int control);
    void SetRecipeRange();
    void ClearHover();
    void PlayItemSound(const HalixItem* item, bool pickupWhenSilent) const;

    const CompositionRecipeWindowKind& m_Kind;
    std::vector<HalixID2> m_Materials;
    int32_t m_HoveredSlot = -1;
    int32_t m_HoveredColumn = -1;
    const ItemCombinationEntry* m_pHoveredRecipe = nullptr;
    uint8_t m_ProductHover = 0;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_SelectedTab = kFirstTab;
    int32_t m_InertPosition = 0;
    int32_t m_FirstRow = 0;
    const ItemCombinationEntry* m_pRecipe = nullptr;
    int32_t m_ChosenRow = -1;
    uint8_t m_RequestPending = 0;
    uint8_t m_ResultStored = 0;
    CompositionResult m_Result{CompositionReply::WeaponShield};
};

#pragma once
// The rare and unique compositions: twelve tabs of product kinds, a scrolled list of five recipe rows
// of the ItemCombination table, and material cells per row (main A, main B, catalysts, protection).
// One implementation; the windows differ only by the row of the difference table they are built with.
#include <cstdint>

#include "windows/craft/CCompositionBase.h"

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
    // A reset keeps the chosen recipe and the list where it is (the shield windows); a refused drop with
    // no material placed lets the recipe go.
    bool keepsRecipeOnReset;
    // The weapon windows tell the tutorial where they are: the rare one when shown, both when drawn.
    bool tellsTutorialOnShow;
    // The compose button leaves the material and pending-request checks to the request, which returns
    // the materials (the rare shield window); the others check first and reset without a start.
    bool composeChecksInRequest;
};

class CCompositionRecipeWindow : public CCompositionRowWindow<ItemCombinationEntry> {
public:
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kSwitch = 2;
    static constexpr int kFirstTab = 3;
    static constexpr int kTabs = 12;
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
    int ProtectionSlot() const { return m_Kind.slots - 1; }

    const CompositionRecipeWindowKind& GetKind() const { return m_Kind; }
    int32_t GetTabKind() const;
    const ItemCombinationEntry* GetRecipe(int index) const override;
    int RecipeCount() const;
    bool AnyMaterialPlaced() const;

    bool RequestComposition() override;
    bool TakesReply(CompositionReply kind) const override;

    void Show() override;

    void Draw() override;

private:
    void HandleClick(int control) override;
    bool FitsColumn(int column, HalixItem& item, const ItemCombinationEntry& recipe) override;
    int32_t FailureText(bool baseKept) const override;
    void ClearSelection() override;
    void Compose();
    void SelectTab(int control);
    void SetRecipeRange();

    const CompositionRecipeWindowKind& m_Kind;
    int32_t m_SelectedTab = kFirstTab;
};

// Composition types 1, 6 and 7 are kinds of this window.
using CCompositionWeaponRare = CCompositionRecipeWindow;
using CCompositionShieldRare = CCompositionRecipeWindow;
using CCompositionShieldUnique = CCompositionRecipeWindow;

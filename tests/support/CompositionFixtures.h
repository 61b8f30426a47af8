#pragma once
// The composition windows' files: the recipe tables (ItemCombination.bin, IUpgrade.bin,
// ItemOptionCombination.bin) written field by field through the table writers, and in-memory layouts
// of the rare and unique windows with their geometry.
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct ItemCombinationRow {
    int32_t product = 0;
    int32_t mainA = 0;
    int32_t mainB = 0;
    int32_t group = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    uint32_t skip = 0;  // a record whose first word is not 0 is not loaded
};
struct IUpgradeRow {
    int32_t product = 0;
    int32_t base = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t group = 0;
    uint32_t skip = 0;
};
struct ItemOptionCombinationRow {
    int32_t result = 0;
    int32_t material = 0;
    int32_t count = 0;
    int32_t page = 0;
    int32_t further = 0;
    int32_t cost = 0;
    uint32_t skip = 0;
};

struct ItemSetRow {
    int32_t type = 0;  // the set id
    int32_t kind = 0;  // 3, 4 or 11
    std::string name;
    std::string icon;
    uint32_t skip = 0;
};

// Each writes folder/data/<name> and returns the host path.
std::string WriteItemCombinationTable(const std::string& folder, const std::vector<ItemCombinationRow>& rows);
std::string WriteIUpgradeTable(const std::string& folder, const std::vector<IUpgradeRow>& rows);
std::string WriteItemOptionCombinationTable(const std::string& folder,
                                            const std::vector<ItemOptionCombinationRow>& rows);
std::string WriteItemSetTable(const std::string& folder, const std::vector<ItemSetRow>& rows);

// The rare and unique windows: title, close, switch, twelve tabs, five rows of material cells, compose,
// a second close, two scroll bars and five product icons, every control a 32-pixel cell on a grid.
struct CompositionGeometry {
    // Where the window stands on the screen.
    static constexpr int kX = 300;
    static constexpr int kY = 120;
    static constexpr int kCell = 34;
    static constexpr int kGridX = 60;
    static constexpr int kGridY = 60;
    static int CellX(int column) { return kGridX + kCell * column; }
    static int CellY(int row) { return kGridY + kCell * row; }
    // The compose button, from the window's corner.
    static constexpr int kComposeX = 50;
    static int ComposeY() { return CellY(5) + 20; }
};
// The pictures the sample's composition windows show: a panel under the window and a frame under every
// material cell.
struct CompositionTextureIds {
    static constexpr int32_t kPanel = 0x5F41;
    static constexpr int32_t kCell = 0x5F42;
    static constexpr int32_t kButton = 0x5F43;
};
struct CompositionColours {
    static constexpr uint32_t kPanel = 0xFF3A2A4A;
    static constexpr uint32_t kCell = 0xFF5A4A6A;
    static constexpr uint32_t kButton = 0xFF9A7A3A;
};
fixtures::UiLayout CompositionRecipeLayout(int slots);
// The shield windows: title, close, switch, five rows of three cells, compose, a second close, the recipe
// scroll bar and five product icons.
fixtures::UiLayout CompositionShieldLayout();
// The potion window ("Collate_P.ui", 28 controls): title, close, three tabs, five rows of two material
// cells and a product icon, compose, a second close, the recipe scroll bar and five extra cells.
fixtures::UiLayout CompositionPotionLayout();
// The upgrade windows (Collate_A.ui, Collate_A_U.ui, Collate_A_D.ui): title, close, twelve selectors,
// five rows of three cells, compose, a second close, two scroll bars and five product icons.
fixtures::UiLayout CompositionUpgradeLayout();
// The armor set windows (Collate_S_R.ui, Collate_S_U.ui): title, close, switch, twelve set icons, five
// rows of three cells, compose, a second close, the set scroll bar and five product icons.
fixtures::UiLayout CompositionArmorSetLayout();
// Collate_W_R.ui (4 slots), Collate_W_U.ui (5 slots), Collate_D_R.ui, Collate_D_U.ui, Collate_P.ui and the
// upgrade and armor set layouts under folder/bitmaps/interface4/UI.
void WriteCompositionLayouts(const std::string& folder);
// Their pictures under folder/bitmaps/composition, listed into the interface texture list.
void WriteCompositionTextures(const std::string& folder, fixtures::CitWriter& list);

// The option-item pages ("08_Trade_Collate_1.ui", "08_Trade_Collate_2.ui"): title, close, compose, close,
// thirty recipe icons (six a row), the cost text box, a spare control and the page switch.
struct OptionItemGeometry {
    static int IconX(int i) { return 10 + 36 * (i % 6); }
    static int IconY(int i) { return 30 + 36 * (i / 6); }
};
fixtures::UiLayout OptionItemLayout();
// The ascent-skill window ("07_Skill_A.ui"): title, close, compose, close and the information list box.
fixtures::UiLayout AscentSkillLayout();
// The option-item pages and the ascent-skill layout.
void WriteOptionItemLayouts(const std::string& folder);

}  // namespace testsupport

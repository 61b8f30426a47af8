#pragma once
// The sample's crafting: the crafter (craft type 5 at its NPC function 93), one recipe of three
// materials that lie in bag slots 18-20, its product, the crafting tables and the production windows'
// layouts. Every sample character has craft type 5.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SampleCrafting {
    static constexpr int32_t kCraftType = 5;
    static constexpr int32_t kMenuType = 1041;
    static constexpr int32_t kMenuTextId = 6424;
    static constexpr const char* kMenuText = "Weapon crafting";
    // The recipe (an etc item of recipe kind 147), its product (a sword, kind 1) and three materials.
    static constexpr uint32_t kRecipe = 0x320010;
    static constexpr uint32_t kProduct = 0x10008;
    static constexpr uint32_t kProductId = 660;
    static constexpr int kProductBagSlot = 21;
    static constexpr uint32_t kProductColour = 0xFFF0F080;
    static constexpr uint32_t kMaterials[3] = {0x320011, 0x320012, 0x320013};
    static constexpr uint32_t kMaterialIds[3] = {661, 662, 663};
    static constexpr int kMaterialBagSlots[3] = {18, 19, 20};
    static constexpr uint32_t kMaterialColour = 0xFFC0C0C0;
    // Two rising steps: a six-second run.
    static constexpr int kSteps = 2;
};

// Item records, icons, crafting tables, layouts.
void WriteSampleCrafting(const std::string& folder);
std::vector<std::pair<int32_t, const char*>> SampleCraftingTexts();
// The materials' records for the map login's bag part.
std::vector<std::string> SampleCraftingBagItems();

}  // namespace testsupport

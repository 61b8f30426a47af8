/*
 * Writes one craftable recipe as a set of files that refer to each other by item type and picture
 * name, and supplies the matching texts and bag records. WriteSampleCrafting adds the item records
 * and icons first, then the crafting tables and window layouts. SampleCraftingBagItems builds its
 * records from the same constants, so the bag holds exactly the material types the recipe lists.
 */
#include "support/SampleCrafting.h"

#include <cstdio>

#include "fixtures/CraftTableWriter.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/ItemTableWriter.h"
#include "platform/win32/Paths.h"
#include "support/CraftingLayouts.h"
#include "support/ListedPictures.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using C = SampleCrafting;

// The table's name and record size come from the item file's own info, so callers choose only the
// file and the records.
void AppendCraftingRecords(const std::string& data, ItemFile file,
                           const std::vector<TableRecordBuilder>& records) {
    const ItemFileInfo& info = GetItemFileInfo(file);
    AppendSampleItemRecords(data, info.name, info.recordSize, records);
}

}  // namespace

void WriteSampleCrafting(const std::string& folder) {
    const std::string data = folder + "/data";
    // The 147 at offset 108 is the recipe kind; the product below has its kind, 1, at the same
    // offset.
    TableRecordBuilder recipe = items::ItemRecord(ItemFile::Etc, C::kRecipe, "sample_recipe", "Blade recipe");
    recipe.I32(108, 147).I32(128, 1).Text(164, 52, "sample_recipe.gtx");
    std::vector<TableRecordBuilder> etc = {recipe};
    // The three materials differ only in item type and share one name and one picture, so a single
    // icon file serves them all.
    for (int k = 0; k < 3; ++k) {
        TableRecordBuilder m =
            items::ItemRecord(ItemFile::Etc, C::kMaterials[k], "sample_material", "Craft ore");
        m.I32(108, 60).I32(128, 10).Text(164, 52, "sample_material.gtx");
        etc.push_back(m);
    }
    AppendCraftingRecords(data, ItemFile::Etc, etc);
    TableRecordBuilder product =
        items::ItemRecord(ItemFile::Weapon, C::kProduct, "sample_crafted", "Crafted blade");
    // A weapon record holds its picture name at offset 192, where the etc records above use 164.
    product.I32(108, 1).Text(192, 52, "sample_crafted.gtx");
    AppendCraftingRecords(data, ItemFile::Weapon, {product});
    // The file names must match the picture names put in the item records above.
    WriteIconPicture(folder + "/bitmaps/item", "sample_recipe.gtx", C::kProductColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_material.gtx", C::kMaterialColour);
    WriteIconPicture(folder + "/bitmaps/item", "sample_crafted.gtx", C::kProductColour);

    craft::RecipeInfo info{.recipeType = static_cast<int32_t>(C::kRecipe),
                           .productType = static_cast<int32_t>(C::kProduct),
                           .processValue2 = C::kSteps,
                           .gaugeLength = 20,
                           .zoneStart = 400000,
                           .zoneWidth = 300000};
    // Each material is paired with 1, and the bag records carry a stack of 1 to match.
    for (int k = 0; k < 3; ++k)
        info.materials[static_cast<size_t>(k)] = {static_cast<int32_t>(C::kMaterials[k]), 1};
    info.gaugeValue = 1;
    info.counterLimit = 10;
    craft::WriteCraftFile(folder, craft::CraftFile::Decomposition, {craft::DecompositionRow(1)});
    craft::WriteCraftFile(folder, craft::CraftFile::RecipeInfo, {craft::RecipeInfoRow(info)});
    // One category: the swords, shown with the product's icon.
    craft::WriteCraftFile(folder, craft::CraftFile::RecipeList,
                          {craft::RecipeListRow(C::kCraftType, {{1, static_cast<int32_t>(C::kProduct)}})});
    WriteCraftingLayouts(folder, NpcMenuTextureIds::kButton, NpcMenuTextureIds::kPanel);
}

// The menu text's id and wording come from SampleCrafting; the pointers refer to string literals,
// so they stay valid after the return.
std::vector<std::pair<int32_t, const char*>> SampleCraftingTexts() {
    return {{C::kMenuTextId, C::kMenuText}, {6402, "Recipes: "}, {6408, "Weapon"}, {111005, "s"}};
}

// Type, id and slot are taken at the same index: k = 0 gives type 0x320011, id 661, slot 18.
std::vector<std::string> SampleCraftingBagItems() {
    std::vector<std::string> out;
    for (int k = 0; k < 3; ++k)
        out.push_back(GrItemBuilder(C::kMaterials[k], C::kMaterialIds[k])
                          .Inven(1)
                          .Slot(static_cast<uint8_t>(C::kMaterialBagSlots[k]))
                          .Stack(1)
                          .Bytes());
    return out;
}

}  // namespace testsupport

// The crafting tables: the first byte picks one of the five files (option conversion, decomposition,
// item recipes, collect grades, craft actions), the rest is that file; the others are absent, but for an
// empty decomposition file, without which the load stops before the later tables. The manager loads the
// folder; every table must be there afterwards, with each record under its own key.
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/CraftTableWriter.h"
#include "item/CraftSystemMgr.h"

namespace {

using namespace testsupport::craft;

constexpr CraftFile kFiles[] = {CraftFile::ConversionOption, CraftFile::Decomposition, CraftFile::RecipeInfo,
                                CraftFile::CollectGrade, CraftFile::CraftAction};

std::string Seed(CraftFile file, const std::vector<testsupport::TableRecordBuilder>& records,
                 size_t cut = 0) {
    std::string bytes = CraftFileBytes(file, records);
    bytes.resize(bytes.size() - cut);
    return std::string(1, static_cast<char>(file)) + bytes;
}

std::vector<std::string> Seeds() {
    RecipeInfo recipe;
    recipe.recipeType = 7;
    recipe.productType = 8;
    recipe.materials[0] = {30, 2};
    return {
        Seed(CraftFile::ConversionOption, {ConversionOptionRow(11, 0xAB), ConversionOptionRow(11)}),
        Seed(CraftFile::Decomposition, {DecompositionRow(100), DecompositionRow(101, 1)}),
        Seed(CraftFile::RecipeInfo, {RecipeInfoRow(recipe)}),
        Seed(CraftFile::CollectGrade,
             {CollectGradeRow(1, 10), CollectGradeRow(1, 20), CollectGradeRow(-5, -3)}, 3),
        Seed(CraftFile::CraftAction, {CraftActionRow(5, 2, 4242, "hammer"), CraftActionRow(0, 1282, 1, "")}),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_craft_tables, Seeds) {
    if (size == 0) return 0;
    static const bool s_Folder = [] {
        std::filesystem::create_directories(fuzzsupport::ScratchDir() + "/data");
        return true;
    }();
    (void)s_Folder;
    const CraftFile chosen = kFiles[data[0] % 5];
    for (CraftFile f : kFiles)
        if (f != chosen) fuzzsupport::RemoveFile(GetCraftFileInfo(f).name);
    if (chosen != CraftFile::Decomposition)
        fuzzsupport::WriteFile(GetCraftFileInfo(CraftFile::Decomposition).name, nullptr, 0);
    fuzzsupport::WriteFile(GetCraftFileInfo(chosen).name, data + 1, size - 1);

    CraftSystemMgr craft;
    const bool loaded = craft.Load(fuzzsupport::ScratchDir().c_str());
    if (!loaded && chosen != CraftFile::Decomposition) std::abort();
    for (const auto& [key, record] : craft.GetDecomposition().Records())
        if (record.m_ItemType != key) std::abort();
    for (const auto& [key, record] : craft.GetRecipes().Records())
        if (record.m_RecipeType != key) std::abort();
    for (const auto& [key, record] : craft.GetCraftActions().Records())
        if (CCraftActionTable::MakeKey(record.m_CraftType, record.m_ActionNumber) != key ||
            record.m_Description.size() > 256)
            std::abort();
    for (const auto& [grade, level] : craft.GetCollectGrades())
        if (craft.GetCollectGradeLevel(grade) != level) std::abort();
    return 0;
}

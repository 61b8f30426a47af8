// The production windows' files with hostile bytes: the first byte picks the recipe list
// (RecipeList.bin) or the experience table (Exp.bin), the rest is the file. Every record kept must be
// findable under its own key, and the recipe list window's category fill reads only what is there.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "fixtures/CraftTableWriter.h"
#include "tables/CExpTable.h"
#include "tables/CRecipeListTable.h"

namespace {

using namespace testsupport::craft;

// Puts the pick byte in front of the file's bytes, 0 for the recipe list and 1 for the experience
// table, matching the parity test in the target. A non-zero cut drops that many bytes from the
// end, leaving the last record incomplete; it must not exceed the file's length.
std::string Seed(CraftFile file, const std::vector<testsupport::TableRecordBuilder>& records,
                 size_t cut = 0) {
    std::string bytes = CraftFileBytes(file, records);
    bytes.resize(bytes.size() - cut);
    return std::string(1, file == CraftFile::RecipeList ? '\0' : '\1') + bytes;
}

std::vector<std::string> Seeds() {
    // The first and third seeds repeat a key (craft type 5, level 1) to exercise duplicates; the
    // second and fourth end in the middle of a record.
    return {
        Seed(CraftFile::RecipeList,
             {RecipeListRow(5, {{1, 9001}, {7, 0}, {2, 9002}}), RecipeListRow(5, {{3, 1}})}),
        Seed(CraftFile::RecipeList, {RecipeListRow(-1, {{0, -1}}), RecipeListRow(6, {})}, 20),
        Seed(CraftFile::Exp, {ExpLevelRow(1, 10), ExpLevelRow(2, -5, -1), ExpLevelRow(1, 99)}),
        Seed(CraftFile::Exp, {ExpLevelRow(-32768, 0x7FFFFFFF)}, 7),
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_production_files, Seeds) {
    if (size == 0) return 0;
    // The static initialiser makes the folder once per process rather than for every input.
    static const bool s_Folder = [] {
        std::filesystem::create_directories(fuzzsupport::ScratchDir() + "/data");
        return true;
    }();
    (void)s_Folder;
    if (data[0] % 2 == 0) {
        fuzzsupport::WriteFile(GetCraftFileInfo(CraftFile::RecipeList).name, data + 1, size - 1);
        CRecipeListTable table;
        // Load has to succeed whatever the bytes are, even for an empty or truncated file; a false
        // result counts as a failure.
        if (!table.Load((fuzzsupport::ScratchDir() + "\\data\\RecipeList.bin").c_str())) std::abort();
        // Only whole records may count. The test is an upper bound, not an equality, because rows
        // sharing a key can leave fewer records than the file has rows.
        if (table.Size() > (size - 1) / CRecipeListTable::kRecordSize) std::abort();
        for (const auto& [key, record] : table.Records()) {
            // Compares addresses, so Find must return the stored record itself and not merely an
            // equal one.
            if (table.Find(key) != &record || record.m_CraftType != key) std::abort();
            // An entry must report itself empty exactly when its icon id is 0.
            for (const RecipeListEntry& entry : record.m_Entries)
                if (entry.IsEmpty() != (entry.m_IconId == 0)) std::abort();
        }
    } else {
        fuzzsupport::WriteFile(GetCraftFileInfo(CraftFile::Exp).name, data + 1, size - 1);
        CExpTable levels((fuzzsupport::ScratchDir() + "\\data").c_str());
        if (levels.Count() > (size - 1) / CExpTable::kRecordSize) std::abort();
        // Three answers are accepted: null, the entry for the level asked, or an entry for level
        // 1. Asking for 3 and getting level 1 passes; getting level 2 aborts.
        for (int32_t level = -2; level < 4; ++level)
            if (const ExpEntry* entry = levels.GetLevelRecord(level);
                entry && entry->level != level && entry->level != 1)
                std::abort();
    }
    return 0;
}

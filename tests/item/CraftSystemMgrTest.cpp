/*
 * Writes small craft tables to a temporary folder, loads them through CraftSystemMgr and checks
 * the lookups. GoodRecords() supplies the rows for five files, picked so that duplicate keys, a
 * skip flag and extreme grades are covered. The second test spoils one file per case and checks
 * the load result, which tables stay filled, and that a second load does not name the file in the
 * log again. Log-once state and the sink are global, so LogCapture sets both up per case.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "fixtures/CraftTableWriter.h"
#include "item/CraftSystemMgr.h"
#include "support/TempDir.h"

using namespace testsupport::craft;
using testsupport::TableRecordBuilder;
using testsupport::TempDir;

namespace {

// The rows hold the edge cases that the load test looks up: option key 11 twice with different
// bytes, and decomposition 101 with its skip flag set. Grade 2 comes with level 20 and then 99, so
// five grade rows leave four entries, and the first one wins.
std::vector<TableRecordBuilder> GoodRecords(CraftFile file) {
    switch (file) {
        case CraftFile::ConversionOption:
            return {ConversionOptionRow(11, 0xAB), ConversionOptionRow(11, 0x01)};
        case CraftFile::Decomposition:
            return {DecompositionRow(100), DecompositionRow(101, 1)};
        case CraftFile::RecipeInfo: {
            RecipeInfo recipe;
            recipe.recipeType = 7;
            recipe.productType = 8;
            recipe.gaugeLength = 1000;
            recipe.materials[9] = {39, 4};
            return {RecipeInfoRow(recipe)};
        }
        case CraftFile::CollectGrade:
            return {CollectGradeRow(1, 10), CollectGradeRow(2, 20), CollectGradeRow(2, 99),
                    CollectGradeRow(-5, -3), CollectGradeRow(INT32_MIN, 1)};
        case CraftFile::CraftAction:
            return {CraftActionRow(5, 2, 4242, "hammer")};
        default:
            // The recipe list and experience files have readers of their own, checked elsewhere.
            return {};
    }
}

constexpr CraftFile kFiles[] = {CraftFile::ConversionOption, CraftFile::Decomposition, CraftFile::RecipeInfo,
                                CraftFile::CollectGrade, CraftFile::CraftAction};

// Clears the log-once memory so that messages already given can appear again, and collects lines
// until it is destroyed. The sink captures this object, so the destructor has to remove it before
// lines is gone.
struct LogCapture {
    LogCapture() {
        ResetClientLogOnceForTesting();
        SetClientLogToStderr(false);
        SetClientLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
    }
    int Mentioning(std::string_view text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(CraftSystemMgr, LoadsEveryTableFromTheDataFolder) {
    TempDir dir;
    for (CraftFile f : kFiles) WriteCraftFile(dir.Path(), f, GoodRecords(f));
    {
        // The inner block ends the manager's life, so that the check after it can see the instance
        // pointer go back to null.
        CraftSystemMgr craft;
        EXPECT_EQ(CraftSystemMgr::GetInstance(), &craft);
        ASSERT_TRUE(craft.Load(dir.Path().c_str()));

        const CConversionOptionInfoTable::Record* option = craft.FindConversionOption(11);
        ASSERT_NE(option, nullptr);
        EXPECT_EQ((*option)[123], 0xAB) << "first record of a key, kept whole";
        ASSERT_NE(craft.FindDecomposition(100), nullptr);
        EXPECT_EQ(craft.FindDecomposition(101), nullptr) << "skip flag set";
        ASSERT_NE(craft.FindRecipeInfo(7), nullptr);
        EXPECT_EQ(craft.FindRecipeInfo(7)->m_Materials[9].m_Count, 4);
        ASSERT_NE(craft.FindCraftAction(CCraftActionTable::MakeKey(5, 2)), nullptr);
        EXPECT_EQ(craft.FindCraftAction(CCraftActionTable::MakeKey(5, 2))->m_Description, "hammer");

        // A grade without a row gives -1, as 3 and 0 do. Levels may be negative themselves: grade
        // -5 has -3.
        struct Case {
            int32_t grade, level;
        } cases[] = {{1, 10}, {2, 20}, {-5, -3}, {INT32_MIN, 1}, {3, -1}, {0, -1}, {INT32_MAX, -1}};
        for (const Case& c : cases) EXPECT_EQ(craft.GetCollectGradeLevel(c.grade), c.level) << c.grade;
        EXPECT_EQ(craft.GetCollectGrades().size(), 4u);
    }
    EXPECT_EQ(CraftSystemMgr::GetInstance(), nullptr);
}

// One file spoiled at a time, the others good: a spoiled decomposition file stops the load and leaves the
// tables after it empty (never absent); any other spoiled file only empties its own table.
TEST(CraftSystemMgr, SpoiledFiles) {
    enum class Spoil { Missing, Empty, Cut };
    struct Case {
        CraftFile file;
        Spoil spoil;
        bool loaded;
    } cases[] = {
        {CraftFile::ConversionOption, Spoil::Missing, true},
        {CraftFile::Decomposition, Spoil::Missing, false},
        {CraftFile::Decomposition, Spoil::Cut, false},
        {CraftFile::Decomposition, Spoil::Empty, true},
        {CraftFile::RecipeInfo, Spoil::Cut, true},
        {CraftFile::CollectGrade, Spoil::Missing, true},
        {CraftFile::CollectGrade, Spoil::Empty, true},
        {CraftFile::CollectGrade, Spoil::Cut, true},
        {CraftFile::CraftAction, Spoil::Missing, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Made anew for each case, so a file named in one case can be logged again in the next.
        LogCapture log;
        for (CraftFile f : kFiles) {
            if (f != c.file) {
                WriteCraftFile(dir.Path(), f, GoodRecords(f));
            } else if (c.spoil == Spoil::Empty) {
                WriteCraftFile(dir.Path(), f, {});
            } else if (c.spoil == Spoil::Cut) {
                // Whole good records, then a record cut short.
                std::string bytes = CraftFileBytes(f, GoodRecords(f));
                // The tail is the start of the first good row, one byte short of a full record.
                dir.Write(GetCraftFileInfo(f).name,
                          bytes + bytes.substr(0, GetCraftFileInfo(f).recordSize - 1));
            }
        }
        // The first five characters of the table's name are dropped and the log is searched for
        // the rest.
        const std::string name = std::string(GetCraftFileInfo(c.file).name).substr(5);
        SCOPED_TRACE(name + " spoil " + std::to_string(static_cast<int>(c.spoil)));
        CraftSystemMgr craft;
        EXPECT_EQ(craft.Load(dir.Path().c_str()), c.loaded);

        const bool stopped = !c.loaded;
        // Relies on the enum order matching the load order. With the decomposition file missing,
        // the conversion options stay filled, while recipes, grades and actions come after it and
        // are empty; with it merely empty, those three are filled.
        auto expectFilled = [&](CraftFile f, size_t size) {
            const bool empty = f == c.file || (stopped && f > CraftFile::Decomposition);
            EXPECT_EQ(size == 0, empty) << GetCraftFileInfo(f).name;
        };
        expectFilled(CraftFile::ConversionOption, craft.GetConversionOptions().Count());
        expectFilled(CraftFile::Decomposition, craft.GetDecomposition().Size());
        expectFilled(CraftFile::RecipeInfo, craft.GetRecipes().Size());
        expectFilled(CraftFile::CollectGrade, craft.GetCollectGrades().size());
        expectFilled(CraftFile::CraftAction, craft.GetCraftActions().Size());
        if (c.file == CraftFile::CollectGrade || stopped) {
            EXPECT_EQ(craft.GetCollectGradeLevel(1), -1);
        }

        // A file that is not there, or cannot be used, is named in the log, and not again on a second load.
        if (c.spoil != Spoil::Empty) {
            // The count is taken before a second manager loads the same folder without a reset; an
            // equal count afterwards shows that nothing was logged twice.
            const int lines = log.Mentioning(name);
            EXPECT_GE(lines, 1);
            CraftSystemMgr again;
            again.Load(dir.Path().c_str());
            EXPECT_EQ(log.Mentioning(name), lines) << testing::PrintToString(log.lines);
        }
    }
}

#pragma once
// The point and skill/stat reset windows' files: their layouts (control lists in the order the windows
// address them) and the point tables (InitItem.bin, InitLimitStatus.bin, InitOption.bin, InitCreate.bin)
// written field by field.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct InitItemRow {
    uint32_t type = 0;
    int32_t value = 0;
    uint32_t skip = 0;  // a record whose first word is not 0 does not count
};
struct InitLimitStatusRow {
    int32_t key = 0;
    int32_t deduction[4] = {};  // attributes 6, 7, 8 and 11
};
struct InitOptionRow {
    int32_t optionId = 0;
    std::vector<std::pair<int, int32_t>> entries;  // entry index (1-159) -> value
};
struct InitCreateRow {
    int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
};
struct PointTables {
    std::vector<InitItemRow> items;
    std::vector<InitLimitStatusRow> limits;
    std::vector<InitOptionRow> options;
    std::vector<InitCreateRow> creates;
};

// The four files under folder + "/data"; one whose rows are empty is still written (no records).
void WritePointTables(const std::string& folder, const PointTables& tables);
// One file's bytes, by file name ("InitItem.bin" and so on).
std::string PointTableBytes(const std::string& file, const PointTables& tables);

// Collate_Skill.ui, Collate_Stat.ui, SkillStat_InitWindow1.ui, SkillStat_InitWindow2.ui, Skill_P_Window.ui,
// Skill_DE_EraseAbility.ui under folder + "/bitmaps/interface4/UI".
void WritePointResetLayouts(const std::string& folder);

}  // namespace testsupport

/*
 * Holds the table of class skill pages and creates a page object from its id. Each row gives a
 * page's layout, the two other pages of its group, its skills in slot order and those of them that
 * can be enchanted. The rows are built once, on first use, from a compact notation of ids and id
 * runs. Creation goes through a separate list of makers, so a new page needs both a row and a
 * maker entry.
 */
#include "windows/skill/CUIClassSkillPages.h"

#include <algorithm>
#include <initializer_list>

#include "core/ClientLog.h"

namespace {

// A run a..b of ascending skill ids, or one id.
struct Run {
    // Left implicit so that a list can mix plain ids with pairs: 139 becomes the run 139 to 139.
    Run(int32_t id) : first(id), last(id) {}  // NOLINT(google-explicit-constructor)
    Run(int32_t a, int32_t b) : first(a), last(b) {}
    int32_t first, last;
};

// Both ends are included and the written order is kept, so {181, 184} followed by 192 gives 181,
// 182, 183, 184, 192. A run whose first id is above its last adds nothing.
std::vector<int32_t> Expand(std::initializer_list<Run> runs) {
    std::vector<int32_t> ids;
    for (const Run& r : runs)
        for (int32_t id = r.first; id <= r.last; ++id) ids.push_back(id);
    return ids;
}

// The last list names the exceptions; the row stores the opposite, the slot skills that are not in
// it, in slot order. Page 151 has 17 slot skills and 4 exceptions, which leaves 13. An exception
// that is not among the slot skills has no effect.
ClassSkillPageRow Page(int32_t id, const char* layout, int32_t tab1, int32_t tab2,
                       std::initializer_list<Run> slots, std::initializer_list<Run> notEnchantable) {
    ClassSkillPageRow row{id, layout, {tab1, tab2}, Expand(slots), {}};
    const std::vector<int32_t> excluded = Expand(notEnchantable);
    for (int32_t skill : row.slotSkills)
        if (std::find(excluded.begin(), excluded.end(), skill) == excluded.end())
            row.enchantableSkills.push_back(skill);
    return row;
}

// Mind the braces in the last list: {1066, 1069} on page 157 is two single ids, while {{4100,
// 4102}} on page 162 is a run of three. The order of the slot list matters too, since it becomes
// the order of slotSkills. Ids 165 and 166 have no row.
std::vector<ClassSkillPageRow> BuildRows() {
    // clang-format off
    return {
        Page(147, "Skill_H_1.ui", 148, 149,
             {{19073, 19076}, 139, 156, 129, 130, 136, 131, 162, 132, 133, 143, 134, 135, 163}, {{19073, 19076}, 139}),
        Page(148, "Skill_H_2.ui", 147, 149,
             {{181, 184}, 192, 151, 185, 147, 187, 188, 186, 190, 191, 189, 193, 194, 138}, {184}),
        Page(149, "Skill_H_3.ui", 147, 148, {{164, 180}}, {167}),
        Page(150, "Skill_E_1.ui", 151, 152,
             {257, 262, 259, 286, 261, 285, 289, 297, 258, 263, 269, 266, 270, 279, 260, 295, 264, 267, 294},
             {286, 261, 285, 279, 294}),
        Page(151, "Skill_E_2.ui", 150, 152, {{312, 321}, 290, {322, 324}, 292, 275, 325}, {315, 317, 324, 292}),
        Page(152, "Skill_E_3.ui", 150, 151,
             {299, 300, 298, 301, 302, 277, {303, 306}, 281, {307, 311}, 293}, {301, 307, 293}),
        Page(153, "Skill_HE_1.ui", 154, 155,
             {{19073, 19076}, 514, 513, 546, 540, 521, 545, 544, 528, 541, {515, 517}, 543, 522}, {{19073, 19076}}),
        Page(154, "Skill_HE_2.ui", 153, 155, {{562, 568}, 520, {569, 574}, 527, 575, 576}, {563}),
        Page(155, "Skill_HE_3.ui", 153, 154, {{547, 549}, 526, {550, 552}, 534, {553, 558}, 561, 559, 560}, {548}),
        Page(156, "Skill_D_1.ui", 157, 158,
             {1025, 1028, 1037, 1065, 1032, 1029, 1034, 1030, 1026, 1058, 1064, 1040, 1039, 1031, 1059, 1027, 1063,
              1036, 1056},
             {1025}),
        Page(157, "Skill_D_2.ui", 156, 158, {{1066, 1069}, 1082, 1070, 1078, 1079, 1081, 1080, {1071, 1077}},
             {1066, 1069}),
        Page(158, "Skill_D_3.ui", 156, 157,
             {{1083, 1088}, 1096, 1089, 1100, 1094, 1095, 1093, 1092, 1090, 1098, 1099, 1097, 1101, 1102},
             {1083, 1086, 1087, 1088}),
        Page(159, "Skill_DK_1.ui", 160, 161,
             {{19073, 19075}, {16385, 16391}, 16395, 16393, 16397, 16392, 16396, 16394, 16398, 16399},
             {{19073, 19075}, 16385, 16386, 16388}),
        Page(160, "Skill_DK_2.ui", 159, 161, {{16400, 16417}}, {16404}),
        Page(161, "Skill_DK_3.ui", 159, 160, {{16418, 16436}}, {16421, 16423}),
        Page(162, "Skill_DE_1.ui", 163, 164, {{4097, 4115}}, {{4100, 4102}}),
        Page(163, "Skill_DE_2.ui", 162, 164, {{4116, 4134}}, {4119, 4120, 4133}),
        Page(164, "Skill_DE_3.ui", 162, 163, {{4135, 4153}}, {4138, 4139, 4149, 4152}),
        Page(167, "Skill_G_1.ui", 168, 169, {{19074, 19076}, {2049, 2054}, 2056, 2055, {2057, 2063}},
             {{19074, 19076}, 2050}),
        Page(168, "Skill_G_2.ui", 167, 169, {{2064, 2071}, 2073, 2072, {2074, 2081}}, {2068}),
        Page(169, "Skill_G_3.ui", 167, 168, {{2082, 2099}}, {2083, 2086}),
    };
    // clang-format on
}

// A page has to be constructed before it can tell whether its layout was read. One that failed is
// logged and deleted here, so the caller gets either a loaded page or null.
template <int32_t kId>
CUISkillCommon* MakePage(CUISkillBase* owner) {
    auto* page = new CUIClassSkillPage<kId>(owner);
    if (page->IsLoaded()) return page;
    ClientLog("skill window: the layout of page %d could not be read; the page is left out",
              static_cast<int>(kId));
    delete page;
    return nullptr;
}

struct PageMaker {
    int32_t id;
    CUISkillCommon* (*make)(CUISkillBase* owner);
};

// The page id is a template argument and must be known at compile time, so this list links each
// run-time id to its own instance of MakePage.
constexpr PageMaker kPageMakers[] = {
    {147, &MakePage<147>}, {148, &MakePage<148>}, {149, &MakePage<149>}, {150, &MakePage<150>},
    {151, &MakePage<151>}, {152, &MakePage<152>}, {153, &MakePage<153>}, {154, &MakePage<154>},
    {155, &MakePage<155>}, {156, &MakePage<156>}, {157, &MakePage<157>}, {158, &MakePage<158>},
    {159, &MakePage<159>}, {160, &MakePage<160>}, {161, &MakePage<161>}, {162, &MakePage<162>},
    {163, &MakePage<163>}, {164, &MakePage<164>}, {167, &MakePage<167>}, {168, &MakePage<168>},
    {169, &MakePage<169>},
};

}  // namespace

// The static vector is built on the first call and not changed afterwards, so the row pointers
// that FindClassSkillPageRow hands out stay valid while the program runs.
const std::vector<ClassSkillPageRow>& ClassSkillPageRows() {
    static const std::vector<ClassSkillPageRow> rows = BuildRows();
    return rows;
}

// Gives null for an id without a row, such as 165, so callers must check the result.
const ClassSkillPageRow* FindClassSkillPageRow(int32_t pageId) {
    for (const ClassSkillPageRow& row : ClassSkillPageRows())
        if (row.id == pageId) return &row;
    return nullptr;
}

// Null has two meanings here: no maker has this id, or the page's layout could not be read. Only
// the second leaves a log line. Each successful call creates a new page, held by a plain pointer.
CUISkillCommon* CreateClassSkillPage(int32_t pageId, CUISkillBase* owner) {
    for (const PageMaker& maker : kPageMakers)
        if (maker.id == pageId) return maker.make(owner);
    return nullptr;
}

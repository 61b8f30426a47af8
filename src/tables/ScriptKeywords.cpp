/*
 * Turns keyword texts into numbers by exact lookup in constant tables, one table per kind of
 * keyword. The parsers share FindRow, which leaves its output alone on a miss, so the value a
 * parser starts with is its default. Two of them then try NumberedKeyword for families that differ
 * only in a trailing number, and place the results in a gap their table leaves open. Nothing here
 * keeps state, so the parsers can be called in any order.
 */
#include "tables/ScriptKeywords.h"

#include <charconv>

namespace {

struct KeywordRow {
    std::string_view keyword;
    uint32_t value;
};

// Scans linearly and stops at the first match. Callers that ignore the result rely on out staying
// unchanged when no row matches.
template <size_t N>
bool FindRow(const KeywordRow (&rows)[N], std::string_view keyword, uint32_t& out) {
    for (const KeywordRow& row : rows) {
        if (row.keyword == keyword) {
            out = row.value;
            return true;
        }
    }
    return false;
}

// "<stem><n>" with n a plain decimal number from first to last; 0 otherwise.
int NumberedKeyword(std::string_view keyword, std::string_view stem, int first, int last) {
    // The length test also rejects the bare stem, so digits holds at least one character when
    // digits[0] is read below.
    if (keyword.size() <= stem.size() || keyword.substr(0, stem.size()) != stem) return 0;
    std::string_view digits = keyword.substr(stem.size());
    // Rejecting a leading zero leaves one spelling per number: "5" passes, "05" does not. It also
    // keeps 0 free to mean no match, so first must be at least 1.
    if (digits.size() > 2 || digits[0] == '0') return 0;
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character that is not a digit, so "1x" parses as 1 and is
    // refused here because end falls short of the text.
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return n >= first && n <= last ? n : 0;
}

// Codes 15 to 34 are left out because ParseTriggerAction computes them; a new row must not use
// them.
constexpr KeywordRow kTriggerActions[] = {
    {"SET_PLAYER_NEW_POS", 1},
    {"CREATE_EFFECT", 2},
    {"GATE_CHAR_POS1", 3},
    {"GATE_CHAR_POS2", 4},
    {"GATE_CHAR_POS3", 5},
    {"GATE_CHAR_POS4", 6},
    {"GATE_SEL_CHAR_POS", 7},
    {"GATE_NEW_CHAR_POS_FOR_HUMAN", 8},
    {"GATE_NEW_CHAR_POS_FOR_ELF", 9},
    {"GATE_NEW_CHAR_POS_FOR_HALFELF", 10},
    {"GATE_NEW_CHAR_POS_FOR_DAN", 11},
    {"GATE_NEW_CHAR_POS_FOR_DEKAN", 12},
    {"GATE_NEW_CHAR_POS_FOR_DARKELF", 13},
    {"GATE_NEW_CHAR_POS_FOR_GIANT", 14},
    {"SIEGE_BD_GM_POTALPOS", 35},
    {"SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_OUT", 36},
    {"SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_IN", 37},
};

constexpr KeywordRow kCaptureShapes[] = {
    {"SPHERE", 1},       {"BOX", 2}, {"SPHERE_RECOGNIZE_DIRECTION", 3}, {"BOX_RECOGNIZE_DIRECTION", 4},
    {"CAPTURE_NULL", 0},
};

// The gap from 4 to 13 belongs to the numbered doors that ParseSiegeBuildingType computes.
constexpr KeywordRow kSiegeBuildingTypes[] = {
    {"BDT_NULL_BUILDING_TYPE", 0}, {"BDT_CASTLE_BINDER", 1}, {"BDT_ATT_CASTLE_BINDER", 2},
    {"BDT_CASTLE_CENTER", 3},      {"BDT_SUBBD_BINDER", 14}, {"BDT_ADDON_BUILDING", 15},
};

// One high bit gives the kind and the low bits hold the trailing number less one: DEF_FARM_3 is
// 0x02000000 + 2. Code that compares kinds has to mask off the low bits first.
constexpr KeywordRow kAddOnTypes[] = {
    {"NULL_ADD_ON_TYPE", 0x80000000u},
    {"ATT_BIND_CENTER", 0x40000000u},
    {"ATT_RESEARCH", 0x20000000u},
    {"ATT_SUPPLY_DEPOT", 0x10000000u},
    {"ATT_WEAPON_DEPOT", 0x08000000u},
    {"DEF_BLACKSMITH_1", 0x04000000u},
    {"DEF_BLACKSMITH_2", 0x04000001u},
    {"DEF_BLACKSMITH_3", 0x04000002u},
    {"DEF_FARM_1", 0x02000000u},
    {"DEF_FARM_2", 0x02000001u},
    {"DEF_FARM_3", 0x02000002u},
    {"DEF_GROCERY_SHOP_1", 0x01000000u},
    {"DEF_GROCERY_SHOP_2", 0x01000001u},
    {"DEF_GROCERY_SHOP_3", 0x01000002u},
    {"DEF_GUARD_TOWER_1", 0x00800000u},
    {"DEF_GUARD_TOWER_2", 0x00800001u},
    {"DEF_GUARD_TOWER_3", 0x00800002u},
    {"DEF_LABORATORY_1", 0x00400000u},
    {"DEF_LABORATORY_2", 0x00400001u},
    {"DEF_LABORATORY_3", 0x00400002u},
    {"DEF_LONG_GUARD_EMPL_1", 0x00200000u},
    {"DEF_LONG_GUARD_EMPL_2", 0x00200001u},
    {"DEF_LONG_GUARD_EMPL_3", 0x00200002u},
    {"DEF_MAGIC_GUARD_EMPL_1", 0x00100000u},
    {"DEF_MAGIC_GUARD_EMPL_2", 0x00100001u},
    {"DEF_MAGIC_GUARD_EMPL_3", 0x00100002u},
    {"DEF_MELEE_GUARD_EMPL_1", 0x00080000u},
    {"DEF_MELEE_GUARD_EMPL_2", 0x00080001u},
    {"DEF_MELEE_GUARD_EMPL_3", 0x00080002u},
};

// The same kind bits as in kAddOnTypes, but without a number in the low bits, so DEF_FARM_FOR_ITEM
// equals the value of DEF_FARM_1.
constexpr KeywordRow kItemAddOnTypes[] = {
    {"ATT_BIND_CENTER_FOR_ITEM", 0x40000000u},      {"ATT_RESEARCH_FOR_ITEM", 0x20000000u},
    {"ATT_SUPPLY_DEPOT_FOR_ITEM", 0x10000000u},     {"ATT_WEAPON_DEPOT_FOR_ITEM", 0x08000000u},
    {"DEF_BLACKSMITH_FOR_ITEM", 0x04000000u},       {"DEF_FARM_FOR_ITEM", 0x02000000u},
    {"DEF_GROCERY_SHOP_FOR_ITEM", 0x01000000u},     {"DEF_GUARD_TOWER_FOR_ITEM", 0x00800000u},
    {"DEF_LABORATORY_FOR_ITEM", 0x00400000u},       {"DEF_LONG_GUARD_EMPL_FOR_ITEM", 0x00200000u},
    {"DEF_MAGIC_GUARD_EMPL_FOR_ITEM", 0x00100000u}, {"DEF_MELEE_GUARD_EMPL_FOR_ITEM", 0x00080000u},
    {"NULL_ADD_ON_TYPE_FOR_ITEM", 0x80000000u},
};

constexpr KeywordRow kItemPetAbilities[] = {
    {"ITEM_PET_SPEED", 1},  {"ITEM_PET_STRENTH", 2},  {"ITEM_PET_TELEPORT", 3},
    {"ITEM_PET_LOOT", 4},   {"ITEM_PET_CRITICAL", 5}, {"ITEM_PET_DAMAGE", 6},
    {"ITEM_PET_ATTACK", 7}, {"ITEM_PET_HEALING", 8},  {"ITEM_PET_STAT", 9},
};

}  // namespace

int32_t ParseTriggerAction(std::string_view keyword) {
    uint32_t value = 0;
    if (FindRow(kTriggerActions, keyword, value)) return static_cast<int32_t>(value);
    // Numbers 1 to 20 become 15 to 34, which fits exactly between the table's 14 and 35.
    // "SIEGE_BD_NPC_GEN_POS_21" falls through to 0.
    if (int n = NumberedKeyword(keyword, "SIEGE_BD_NPC_GEN_POS_", 1, 20)) return 14 + n;
    return 0;
}

int32_t ParseCaptureShape(std::string_view keyword) {
    uint32_t value = 0;
    // An unknown text and CAPTURE_NULL both end as 0, so the caller cannot tell them apart.
    FindRow(kCaptureShapes, keyword, value);
    return static_cast<int32_t>(value);
}

int32_t ParseSiegeBuildingType(std::string_view keyword) {
    uint32_t value = 0;
    if (FindRow(kSiegeBuildingTypes, keyword, value)) return static_cast<int32_t>(value);
    // Doors 1 to 10 become 4 to 13, the range GetSiegeBuildingClass tests for; widening one means
    // changing the other.
    if (int n = NumberedKeyword(keyword, "BDT_CASTLE_DOOR", 1, 10)) return 3 + n;
    return 0;
}

// Groups the codes from ParseSiegeBuildingType: the centre gives 1, a door 2, an add-on 3. The
// binders (1, 2 and 14) and the null type give 0.
int32_t GetSiegeBuildingClass(int32_t buildingType) {
    if (buildingType == kSiegeBuildingCastleCenter) return 1;
    if (buildingType >= 4 && buildingType <= 13) return 2;
    if (buildingType == kSiegeBuildingAddOn) return 3;
    return 0;
}

uint32_t ParseAddOnType(std::string_view keyword) {
    // The default is bit 31 rather than 0, so an unknown text reads the same as NULL_ADD_ON_TYPE.
    uint32_t value = kNullAddOnType;
    FindRow(kAddOnTypes, keyword, value);
    return value;
}

uint32_t ParseItemAddOnType(std::string_view keyword) {
    uint32_t value = kNullAddOnType;
    FindRow(kItemAddOnTypes, keyword, value);
    return value;
}

int32_t ParseItemPetAbility(std::string_view keyword) {
    uint32_t value = 0;
    FindRow(kItemPetAbilities, keyword, value);
    return static_cast<int32_t>(value);
}

/*
 * Checks the parsers that turn script keywords into numeric codes. The tests run tables of keyword
 * and expected code through a parser and print the keyword when a code differs. Text that is no
 * keyword gives 0, except in the two add-on parsers, which give 0x80000000. Nothing is shared
 * between the tests, so a new keyword needs just a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "tables/ScriptKeywords.h"

namespace {

struct KeywordCase {
    const char* keyword;
    // In 64 bits 0x80000000u stays 2147483648, so the small codes and the add-on bits fit the same
    // field.
    int64_t expected;
};

}  // namespace

TEST(KeywordTables, TriggerActionsIncludingTheNumberedSiegePositions) {
    // Siege position n has code 14 + n, so 1 gives 15, 20 gives 34, and the next keyword goes on
    // at 35. The number must be 1 to 20 in plain decimal: a leading zero, a trailing letter or no
    // digits at all gives 0.
    const KeywordCase cases[] = {
        {"SET_PLAYER_NEW_POS", 1},
        {"GATE_NEW_CHAR_POS_FOR_GIANT", 14},
        {"SIEGE_BD_NPC_GEN_POS_1", 15},
        {"SIEGE_BD_NPC_GEN_POS_20", 34},
        {"SIEGE_BD_NPC_GEN_POS_21", 0},
        {"SIEGE_BD_NPC_GEN_POS_0", 0},
        {"SIEGE_BD_NPC_GEN_POS_01", 0},
        {"SIEGE_BD_NPC_GEN_POS_", 0},
        {"SIEGE_BD_NPC_GEN_POS_2x", 0},
        {"SIEGE_BD_GM_POTALPOS", 35},
        {"SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_OUT", 36},
        {"SET_PLAYER_NEW_POS_FOR_SIEGE_CASTLE_IN", 37},
        {"set_player_new_pos", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseTriggerAction(c.keyword), c.expected) << c.keyword;
}

TEST(KeywordTables, MatchingIsWholeTextAndCaseSensitive) {
    const KeywordCase shapes[] = {
        {"SPHERE", 1},
        {"BOX", 2},
        {"SPHERE_RECOGNIZE_DIRECTION", 3},
        {"BOX_RECOGNIZE_DIRECTION", 4},
        {"CAPTURE_NULL", 0},
        {"sphere", 0},
        {"SPHERE ", 0},
        {" SPHERE", 0},
        {"", 0},
    };
    for (const auto& c : shapes)
        EXPECT_EQ(ParseCaptureShape(c.keyword), c.expected) << '"' << c.keyword << '"';
    EXPECT_EQ(ParseItemPetAbility("ITEM_PET_STRENTH"), 2) << "the keyword is spelled as the data spells it";
    EXPECT_EQ(ParseItemPetAbility("ITEM_PET_STRENGTH"), 0);
    EXPECT_EQ(ParseItemPetAbility("ITEM_PET_STAT"), 9);
    EXPECT_EQ(ParseItemPetAbility(""), 0);
    // A keyword with an embedded zero is not the keyword.
    EXPECT_EQ(ParseCaptureShape(std::string("BOX\0X", 5)), 0);
}

TEST(KeywordTables, SiegeBuildingTypesAndClasses) {
    // Door n has type 3 + n, from 4 for door 1 to 13 for door 10, and door 11 falls back to 0.
    struct {
        const char* keyword;
        int32_t type;
        int32_t buildingClass;
    } cases[] = {
        {"BDT_NULL_BUILDING_TYPE", 0, 0}, {"BDT_CASTLE_BINDER", 1, 0},
        {"BDT_ATT_CASTLE_BINDER", 2, 0},  {"BDT_CASTLE_CENTER", 3, 1},
        {"BDT_CASTLE_DOOR1", 4, 2},       {"BDT_CASTLE_DOOR10", 13, 2},
        {"BDT_CASTLE_DOOR11", 0, 0},      {"BDT_SUBBD_BINDER", 14, 0},
        {"BDT_ADDON_BUILDING", 15, 3},    {"", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSiegeBuildingType(c.keyword), c.type) << c.keyword;
        EXPECT_EQ(GetSiegeBuildingClass(ParseSiegeBuildingType(c.keyword)), c.buildingClass) << c.keyword;
    }
}

TEST(KeywordTables, AddOnTypesDefaultToNone) {
    // A trailing number n puts n - 1 in the low bits: DEF_BLACKSMITH_3 is 0x04000000 plus 2, and
    // an ending of _1 leaves the bare base value.
    const KeywordCase buildings[] = {
        {"NULL_ADD_ON_TYPE", 0x80000000u},
        {"ATT_BIND_CENTER", 0x40000000},
        {"ATT_WEAPON_DEPOT", 0x08000000},
        {"DEF_BLACKSMITH_3", 0x04000002},
        {"DEF_MELEE_GUARD_EMPL_1", 0x00080000},
        {"DEF_MELEE_GUARD_EMPL_3", 0x00080002},
        {"DEF_FARM_4", 0x80000000u},
        {"ATT_BIND_CENTER_FOR_ITEM", 0x80000000u},
        {"", 0x80000000u},
    };
    for (const auto& c : buildings) EXPECT_EQ(ParseAddOnType(c.keyword), c.expected) << c.keyword;

    // Item keywords need the _FOR_ITEM ending, and neither parser accepts the form meant for the
    // other.
    const KeywordCase items[] = {
        {"ATT_BIND_CENTER_FOR_ITEM", 0x40000000},
        {"DEF_MELEE_GUARD_EMPL_FOR_ITEM", 0x00080000},
        {"NULL_ADD_ON_TYPE_FOR_ITEM", 0x80000000u},
        {"DEF_BLACKSMITH_1", 0x80000000u},
        {"", 0x80000000u},
    };
    for (const auto& c : items) EXPECT_EQ(ParseItemAddOnType(c.keyword), c.expected) << c.keyword;
}

/*
 * Chooses the animation id for a skill: two functions serve a player's cast and fire phases, a
 * third serves monsters. A player's skill first passes the id ranges that feature switches govern,
 * then goes to the table of the player's race, where the matching row gives a fixed id or one that
 * depends on weapon or transformation. -1 means no animation was chosen; when the table marks the
 * id for reporting or doesn't cover it, a bug report goes out as well. The tables are built on
 * first use and then only read, while the weapon and transformation choices depend on hooks set
 * elsewhere.
 */
#include "entity/SkillAnimationTables.h"

#include <climits>
#include <string>
#include <vector>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"

namespace {

// Tells Resolve how to read a row's two numbers: kId takes a, kWeapon takes a or b by the weapon
// attribute, kTransformed takes a while transformed and b otherwise. kReport ignores both, answers
// -1 and asks for a bug report, unlike Id(-1), which answers -1 silently.
enum class Pick : uint8_t { kId, kReport, kWeapon, kTransformed };

struct Result {
    Pick pick = Pick::kId;
    int16_t a = -1;
    int16_t b = -1;
};

constexpr Result Id(int16_t id) {
    return {Pick::kId, id, -1};
}
constexpr Result Weapon(int16_t a, int16_t b) {
    return {Pick::kWeapon, a, b};
}
constexpr Result Transformed(int16_t a, int16_t b) {
    return {Pick::kTransformed, a, b};
}
constexpr Result kReport{Pick::kReport, -1, -1};

// Both ends belong to the span, and a single id is a span with equal ends.
struct Span {
    Span(int32_t id) : lo(id), hi(id) {}  // NOLINT: lists mix single ids and ranges
    Span(int32_t from, int32_t to) : lo(from), hi(to) {}
    int32_t lo;
    int32_t hi;
};

// Brace depth matters in the lists: {553, 569} as a whole list is two single ids, whereas {{4109,
// 4111}} is one range that includes 4110. A lone range therefore needs the double braces.
struct Row {
    Result result;
    std::vector<Span> ids;
};

// Ids in [lo, hi] that no row lists take `other`; ids outside are reported. A table without a range
// of its own covers every id and reports the unlisted ones.
struct RaceTable {
    uint32_t raceBit;
    int32_t lo;
    int32_t hi;
    Result other;
    // Rows are tried in order and the first that lists the id wins, so an id repeated further down
    // has no effect there.
    std::vector<Row> rows;
};

constexpr int32_t kAny0 = INT_MIN;
constexpr int32_t kAny1 = INT_MAX;

struct RaceName {
    uint32_t bit;
    const char* name;
};
constexpr RaceName kRaces[] = {{0x100, "HUMAN"},  {0x200, "ELF"},      {0x400, "HALFELF"}, {0x800, "DAN"},
                               {0x8000, "DEKAN"}, {0x2000, "DARKELF"}, {0x1000, "GIANT"}};

// Gives 0 for a type word whose high half is not 3 or that has none of the known bits. 0x00030203
// gives 0x200; with several race bits set, the order of kRaces decides. No table has race bit 0,
// so such a player ends in the report path.
uint32_t RaceBit(uint32_t typeWord) {
    if ((typeWord >> 16) != 3) return 0;
    for (const RaceName& r : kRaces)
        if (typeWord & r.bit) return r.bit;
    return 0;
}

// Three outcomes for race 0x100: id 141 falls in the listed range 140 to 142 and gives -1 with a
// report; 130 is within 129 to 194 but unlisted, so it gives -1 silently; 200 is outside the range
// and is reported. A new skill id beyond a table's range needs the bound moved as well as a row.
const std::vector<RaceTable>& CastTables() {
    static const std::vector<RaceTable> tables = {
        {0x100,
         129,
         194,
         Id(-1),
         {{Id(403), {129, 131, 132, 136, 164, 166, 181, 186, 193}},
          {Id(404), {156, 162, 168, 182, 183, 185}},
          {Id(405), {172, 187}},
          {kReport, {137, {140, 142}, {144, 146}, {148, 150}, {152, 155}, {157, 161}}}}},
        {0x200,
         257,
         325,
         Id(-1),
         {{Id(403), {{257, 259}, {262, 264}, 269, 285, 286, 289, 318, 319, 324}},
          {Id(404), {260, {297, 300}, 310, {313, 315}}},
          {Id(405), {303, 306, 308, 309, 311, 312, 316, 323, 325}},
          {kReport, {265, 268, {271, 274}, 276, 278, 280, {282, 284}, 287, 288, 291, 296}}}},
        {0x400,
         kAny0,
         kAny1,
         kReport,
         {{Id(403), {269, 513, 515, 517, 540, {545, 547}, {549, 551}, 562, 564, 570}},
          {Id(450), {553, 569}},
          {Id(-1),
           {514,
            516,
            {520, 522},
            {526, 528},
            534,
            541,
            543,
            544,
            548,
            552,
            {554, 561},
            563,
            {566, 568},
            {571, 576}}}}},
        {0x800,
         1025,
         1102,
         Id(-1),
         {{Id(403),
           {1027,
            1030,
            1037,
            1039,
            1040,
            1058,
            1059,
            {1063, 1065},
            1068,
            1070,
            1085,
            1089,
            1097,
            1098,
            1102}},
          {Id(404), {1069, 1073, 1077, 1086, 1099}},
          {kReport, {1033, 1035, 1038, {1041, 1055}, 1057, {1060, 1062}, 1081, 1091, 1096}}}},
        {0x8000,
         16387,
         16436,
         Id(-1),
         {{Transformed(403, 404), {{16400, 16403}, 16405, 16408}},
          {Id(403), {16387, 16394}},
          {Id(404), {{16418, 16420}, 16422, 16427, 16434}}}},
        {0x2000,
         4097,
         4153,
         Id(-1),
         {{Id(403), {{4097, 4099}, 4103, 4104, 4106, 4107, 4109, {4112, 4115}}},
          {Id(405), {{4116, 4118}, {4121, 4123}, 4126, 4127, 4129, 4133, 4134}},
          {Id(404), {{4135, 4137}, 4140, 4141, 4143, 4145, 4146, 4148, {4150, 4153}}}}},
        {0x1000,
         2049,
         2099,
         Id(-1),
         {{Id(403), {2049, 2052, {2054, 2056}, 2058, 2061}},
          {Id(404), {2064, 2065, 2071, 2074, 2077, 2080}},
          {Id(405), {2082, 2084, 2085, 2087, 2089, 2090, 2092, 2095, 2098}}}},
    };
    return tables;
}

// Unlisted ids inside a range can have a real animation here: 16389 for race 0x8000 gives 460,
// though the cast table gives it -1. Ids meant to have none must therefore be listed under Id(-1)
// in the last three tables.
const std::vector<RaceTable>& FireTables() {
    static const std::vector<RaceTable> tables = {
        {0x100,
         kAny0,
         kAny1,
         kReport,
         {{Id(435), {129, 131, 132, 136, 138, 139, 151, 156, 162, 163, 167, 169, 175, 178, 184}},
          {Id(410), {130}},
          {Id(431), {133, 143, 171}},
          {Id(411), {134, 165, 188, 190}},
          {Id(412), {135}},
          {Id(414), {147}},
          {Id(460), {164, 166, 168, 172, {181, 183}, 185, 187, 193}},
          {Id(-1), {170, 173, 176, 179, 191}},
          {Id(133), {174, 192}},
          {Id(413), {177}},
          {Id(415), {180}},
          {Id(405), {186}},
          {Id(417), {189}},
          {Id(416), {194}}}},
        {0x200,
         kAny0,
         kAny1,
         kReport,
         {{Id(462), {164, 292, 303, 305, 307, 315}},
          {Id(460), {257, 263, 266, 269, 285, 286, 290, 297, 299, 301, 316, 318}},
          {Id(420), {258, 259, 261, 306, 310, 319}},
          {Id(461), {260, 262, 264, 293, 298, 300, {312, 314}, 324, 325}},
          {Id(421), {267, 270, 277, 294, 317, 321}},
          {Id(423), {275, 308, 309, 311, 323}},
          {Id(448), {279}},
          {Id(422), {289}},
          {Id(450), {295}},
          {Id(-1), {281, 302, 304, 320, 322}}}},
        {0x400,
         kAny0,
         kAny1,
         kReport,
         {{Id(460), {513, 515, 517, 520, 540, {545, 547}, {549, 551}, 556, 562, 564, 570}},
          {Weapon(410, 411), {514, 521, 541, 543, 554}},
          {Weapon(412, 413), {522}},
          {Weapon(414, 415), {552, 560, 568, 573}},
          {Weapon(416, 417), {534, 555, 558, 561, 571}},
          {Weapon(418, 419), {557, 559, 572, 574, 575}},
          {Id(461), {526, 527, 548, 563, {565, 567}, 576}},
          {Id(420), {528}},
          {Id(421), {544}},
          {Id(-1), {516, 553, 569}}}},
        {0x800,
         kAny0,
         kAny1,
         kReport,
         {{Id(410), {1026, 1034}},
          {Id(411), {1036}},
          {Id(412), {1029}},
          {Id(413), {1077}},
          {Id(414), {1074, 1076}},
          {Id(420), {1031, 1081}},
          {Id(421), {1073, 1075, 1079, 1080, 1090}},
          {Id(422), {1056, 1067, 1084}},
          {Id(423), {1101}},
          {Id(460),
           {1027,
            1030,
            1037,
            1039,
            1040,
            1058,
            1059,
            {1063, 1065},
            1068,
            1069,
            1085,
            1086,
            1097,
            1099,
            1102}},
          {Id(461), {1066, 1070, 1071, 1083, 1087, 1089, 1092}},
          {Id(462), {1078, 1082, {1093, 1096}, 1100}},
          {Id(463), {1072}},
          {Id(-1), {1025, 1028, 1032, 1088, 1098}}}},
        {0x8000,
         16386,
         16436,
         Id(460),
         {{Id(461), {16387, 16394, 16400, 16403, 16418, 16422, 16434}},
          {Id(462), {16388}},
          {Id(410), {16391}},
          {Id(411), {16393}},
          {Id(413), {16397}},
          {Id(414), {16412, 16431}},
          {Id(463), {16406, 16425}},
          {Transformed(461, 420), {16390}},
          {Transformed(460, 421), {16392, 16398, 16414, 16415, 16424}},
          {Transformed(410, 412), {16396}},
          {Transformed(460, 464), {16404, 16423}},
          {Transformed(420, 415), {16411, 16430}},
          {Transformed(420, 411), {16433}},
          {Id(-1), {16407, 16410, 16413, 16416, 16417, 16426, 16429, 16432, 16435, 16436}}}},
        {0x2000,
         4097,
         4153,
         Id(462),
         {{Id(421), {4097, 4098, 4102, 4103, 4105, 4106, 4108, 4120, 4139}},
          {Id(461), {4099, 4104, 4107, 4113, 4115, 4147}},
          {Id(460), {4100, 4101, 4125}},
          {Id(420), {{4109, 4111}}},
          {Id(422), {4112, 4114}},
          {Id(423), {4121, 4128, 4130, 4131, 4134, 4142, 4143, 4145}},
          {Id(424), {4123, 4126, 4127, 4129, 4140, 4146, 4148, 4150}},
          {Id(-1), {4119, 4132, 4138}}}},
        {0x1000,
         2049,
         2099,
         Id(463),
         {{Id(460), {2049, 2052, {2054, 2056}, 2058, 2061}},
          {Id(461), {2050}},
          {Id(410), {2051, 2075, 2094, 2097}},
          {Id(411), {2057}},
          {Id(412), {2060}},
          {Id(413), {2053, 2059, 2070, 2078, 2079}},
          {Id(414), {2062, 2073}},
          {Id(415), {2063, 2076}},
          {Id(416), {2099}},
          {Id(417), {2081}},
          {Id(418), {2066, 2069}},
          {Id(419), {2088, 2091}},
          {Id(462), {{2082, 2087}, 2089, 2093}}}},
    };
    return tables;
}

bool Lists(const std::vector<Span>& ids, int32_t id) {
    for (const Span& s : ids)
        if (id >= s.lo && id <= s.hi) return true;
    return false;
}

int32_t Resolve(const Result& r, const NetEntityClass2* player, bool* report) {
    switch (r.pick) {
        case Pick::kReport:
            *report = true;
            return -1;
        case Pick::kWeapon: {
            const SkillAnimationHooks& hooks = GetSkillAnimationHooks();
            // Without the hook the attribute is -1, which matches neither weapon, so the answer is
            // -1 and no report is sent.
            int32_t attribute = hooks.weaponAttribute ? hooks.weaponAttribute(player) : -1;
            // Skill 522 of race 0x400 gives 412 for attribute 11, 413 for 12 and -1 for the rest.
            return attribute == 11 ? r.a : attribute == 12 ? r.b : -1;
        }
        case Pick::kTransformed:
            // Skill 16390 gives 461 while the player is transformed and 420 otherwise.
            return IsTransformedDekan(player) ? r.a : r.b;
        default:
            return r.a;
    }
}

// The race table's answer; *report when the id is one the table does not know.
int32_t LookUpRace(const std::vector<RaceTable>& tables, int32_t skillId, const NetEntityClass2* player,
                   bool* report) {
    uint32_t race = RaceBit(player->GetID().m_Type);
    for (const RaceTable& t : tables) {
        if (t.raceBit != race) continue;
        // Each race has one table, so leaving the loop here leads straight to the report below.
        if (skillId < t.lo || skillId > t.hi) break;
        for (const Row& row : t.rows)
            if (Lists(row.ids, skillId)) return Resolve(row.result, player, report);
        // An `other` of kReport raises the flag here too, which is how the tables open to every id
        // report unlisted skills.
        return Resolve(t.other, player, report);
    }
    *report = true;
    return -1;
}

std::string ReportBody(int32_t skillId, const NetEntityClass2* player) {
    // The id word is printed as a signed number, so ids from 0x80000000 up appear negative in the
    // report.
    return "Skill Kind : " + std::to_string(skillId) +
           ",  Player ID.Id : " + std::to_string(static_cast<int32_t>(player->GetID().m_ID)) +
           ",  Player ID.Type : " + GetSkillRaceName(player->GetID().m_Type) +
           ",  Player Name : " + player->GetName();
}

bool Feature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

}  // namespace

// The one shared set of hooks, handed out by reference so that it can be filled in; lookups read
// it at the time of the call.
SkillAnimationHooks& GetSkillAnimationHooks() {
    static SkillAnimationHooks hooks;
    return hooks;
}

const char* GetSkillRaceName(uint32_t typeWord) {
    uint32_t race = RaceBit(typeWord);
    for (const RaceName& r : kRaces)
        if (r.bit == race) return r.name;
    return "unknown";
}

bool IsTransformedDekan(const NetEntityClass2* player) {
    if (!player || (player->GetID().m_Type >> 16) != 3 || !(player->GetID().m_Type & 0x8000)) return false;
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    // Either effect is enough. Without the hook no player counts as transformed, and kTransformed
    // rows then give their second number.
    return h.hasSkillEffect && (h.hasSkillEffect(player, 16425) || h.hasSkillEffect(player, 16406));
}

int32_t GetSkillCastAnimation(int32_t skillId, const NetEntityClass2* player) {
    if (!player) return -1;
    if (Feature(105) && skillId >= 40961 && skillId <= 41043) return -1;
    bool guildText = false;
    if (Feature(98) && skillId >= 36865 && skillId <= 36939) {
        // 36923 and 36925 to 36939 go on to the race tables, none of which lists them, so they end
        // in -1 and a report marked as a guild skill. 36924 stays in the branch below and gives
        // 403.
        if (skillId == 36923 || skillId >= 36925) {
            guildText = true;
        } else {
            static const std::vector<Span> none = {36866, {36870, 36874}, 36881, 36882,
                                                   36887, 36894,          36895, 36922};
            static const std::vector<Span> use = {36893, 36906, 36915};
            if (Lists(none, skillId)) return -1;
            // Ids in neither list get 403, so a new id in this range casts with it unless added to
            // one of them.
            return Lists(use, skillId) ? 460 : 403;
        }
    }
    // Must start false, because the lookup raises the flag but never clears it.
    bool report = false;
    int32_t id = LookUpRace(CastTables(), skillId, player, &report);
    if (report)
        SendBugReport(0, "Skill Casting Ani Not Find !",
                      ReportBody(skillId, player) + "     " + (guildText ? "Guild Skill" : ""));
    return id;
}

int32_t GetSkillFireAnimation(int32_t skillId, const NetEntityClass2* player) {
    if (!player || skillId == 32830) return -1;
    if (Feature(105) && skillId >= 40961 && skillId <= 41043) return -1;
    if (Feature(98)) {
        // With the switch off this id goes on to the race tables and is reported, whereas 32830
        // above is refused whatever the switches say.
        if (skillId == 32837) return -1;
        if (skillId >= 36865 && skillId <= 36939) {
            static const std::vector<Span> use = {36872, 36893, 36912, {36926, 36930}, 36934, 36936};
            // The whole range is answered here, so with the switch on none of it reaches the race
            // tables. 36872 gives 460 although its cast answer is -1.
            return Lists(use, skillId) ? 460 : -1;
        }
    }
    bool report = false;
    int32_t id = LookUpRace(FireTables(), skillId, player, &report);
    if (report) SendBugReport(0, "Skill Fire Ani Not Find !", ReportBody(skillId, player));
    return id;
}

int32_t GetMonsterSkillAnimation(int32_t skillId, int32_t skillType, const EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != 4 || skillType != 4) return -1;
    // 32790 gives 39, while 32797 and ids outside 32786 to 32800 give 11. Unknown ids are not
    // reported here, so a new skill quietly gets 11.
    return skillId >= 32786 && skillId <= 32800 && skillId != 32797 ? 39 : 11;
}

/*
 * Runs the skill animation lookups over tables of skill numbers and checks both the returned
 * animation id and whether a bug report was sent. The fixture answers the transformation and
 * weapon hooks from its own members, so a case sets those members, creates a player of the wanted
 * type and then calls a lookup. A result of -1 does not tell a skill that simply has no animation
 * from an unknown one; the captured reports make that distinction. The later tests pin the report
 * texts, the feature switches for guild and event skills, and the separate monster lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/KindWorld.h"
#include "entity/SkillAnimationTables.h"
#include "support/BugReportCapture.h"

namespace {

using testsupport::KindWorld;

// Players of every race, a transformed-capable one and a type word with no race; the skill state and
// the equipped weapon are set per case.
struct SkillAnimationWorld : KindWorld {
    SkillAnimationWorld() {
        // The cases also use 0x30100, 0x30200, 0x30880 and 0x38080, which are not registered here,
        // so this list is not the full set of player types in play.
        for (uint32_t type : {0x30300u, 0x30400u, 0x31000u, 0x32000u, 0x30000u}) AddScript(type);
        // The lambda captures the fixture and reads the member at the time of the call, so a case
        // can flip the transformation between two lookups. Effects other than 16425 and 16406 read
        // as absent.
        GetNetEntityStateHooks().hasSkillEffect = [this](const NetEntityClass2*, uint32_t skill) {
            return transformed && (skill == 16425 || skill == 16406);
        };
        // Stands in for the item side's equipped weapon.
        GetSkillAnimationHooks().weaponAttribute = [this](const NetEntityClass2*) { return weapon; };
    }
    // The hooks live longer than the fixture, and the weapon lambda holds a pointer to it. Without
    // this reset a later lookup would call into a destroyed object.
    ~SkillAnimationWorld() override { GetSkillAnimationHooks() = SkillAnimationHooks{}; }

    // The counter starts at 1 and is raised before use, so the first player of a test gets serial
    // 2 and the second 3; the expected report texts contain these numbers. A failed creation is
    // recorded as a test failure, but the null pointer is still returned.
    NetEntityClass2* Player(uint32_t type) {
        auto* p = Add<CPlayer>(type, ++serial);
        EXPECT_NE(p, nullptr) << std::hex << type;
        return p;
    }

    bool transformed = false;
    int32_t weapon = -1;
    uint32_t serial = 1;
};

TEST_F(SkillAnimationWorld, PlayerLookupsByRaceWeaponAndTransformation) {
    enum Lookup { kCast, kFire };
    struct Case {
        uint32_t type;
        Lookup lookup;
        int32_t skill;
        bool transformed;
        int32_t weapon;
        int32_t id;
        // Tells the two kinds of -1 apart: on 0x30100, cast skill 170 must stay silent while cast
        // skill 200 must report.
        bool reported;
    } cases[] = {
        {0x30100, kCast, 129, false, -1, 403, false},
        {0x30100, kCast, 187, false, -1, 405, false},
        {0x30100, kCast, 141, false, -1, -1, true},    // listed as unknown
        {0x30100, kCast, 170, false, -1, -1, false},   // in the range, no row
        {0x30100, kCast, 200, false, -1, -1, true},    // outside the range
        {0x30300, kCast, 129, false, -1, 403, false},  // HUMAN wins over ELF
        {0x30300, kCast, 257, false, -1, -1, true},
        {0x30200, kCast, 297, false, -1, 404, false},
        {0x30880, kCast, 1045, false, -1, -1, true},
        {0x32000, kCast, 4150, false, -1, 404, false},
        {0x31000, kCast, 2098, false, -1, 405, false},
        {0x30400, kCast, 553, false, -1, 450, false},
        {0x30400, kCast, 600, false, -1, -1, true},  // no range: anything unlisted is unknown
        {0x38080, kCast, 16401, true, -1, 403, false},
        {0x38080, kCast, 16401, false, -1, 404, false},
        {0x38080, kCast, 16386, false, -1, -1, true},
        {0x30000, kCast, 129, false, -1, -1, true},  // no race, no table
        {0x30100, kFire, 174, false, -1, 133, false},
        {0x30100, kFire, 195, false, -1, -1, true},
        {0x30200, kFire, 279, false, -1, 448, false},
        {0x30400, kFire, 522, false, -1, -1, false},  // no weapon
        {0x30400, kFire, 522, false, 11, 412, false},
        {0x30400, kFire, 522, false, 12, 413, false},
        {0x30400, kFire, 575, false, 5, -1, false},
        {0x30880, kFire, 1072, false, -1, 463, false},
        {0x38080, kFire, 16390, true, -1, 461, false},
        {0x38080, kFire, 16390, false, -1, 420, false},
        {0x38080, kFire, 16409, false, -1, 460, false},  // in the range, no row
        {0x38080, kFire, 16436, false, -1, -1, false},
        {0x38080, kFire, 16385, false, -1, -1, true},
        {0x32000, kFire, 4124, false, -1, 462, false},
        {0x31000, kFire, 2086, false, -1, 462, false},
        {0x31000, kFire, 2067, false, -1, 463, false},
        {0x30100, kFire, 32830, false, -1, -1, false},
    };
    for (const Case& c : cases) {
        // Constructed inside the loop so that every row counts its own reports; a shared capture
        // would carry the count of one row into the next.
        testsupport::BugReportCapture reports;
        // Both members must be set before the lookup, because the hooks read them during the call.
        // Cast skill 16401 on 0x38080 gives 403 with the transformation and 404 without it.
        transformed = c.transformed;
        weapon = c.weapon;
        NetEntityClass2* p = Player(c.type);
        int32_t id =
            c.lookup == kCast ? GetSkillCastAnimation(c.skill, p) : GetSkillFireAnimation(c.skill, p);
        // The type is printed in decimal here, so a failing 0x30100 row shows up as 196864.
        std::string name =
            std::to_string(c.type) + (c.lookup == kCast ? " cast " : " fire ") + std::to_string(c.skill);
        EXPECT_EQ(id, c.id) << name;
        EXPECT_EQ(reports.Reports().size(), c.reported ? 1u : 0u) << name;
    }
}

TEST_F(SkillAnimationWorld, ReportsNameTheSkillThePlayerAndTheGuildFallThrough) {
    // With switch 98 on, 36923 is tried as a guild skill first and still ends in the race table's
    // report.
    Feature(98, true);
    testsupport::BugReportCapture reports;
    NetEntityClass2* human = Player(0x30100);
    NetEntityClass2* bare = Player(0x30000);
    EXPECT_EQ(GetSkillCastAnimation(137, human), -1);
    EXPECT_EQ(GetSkillCastAnimation(36923, human), -1) << "falls through to the race table";
    EXPECT_EQ(GetSkillFireAnimation(5000, bare), -1);
    std::vector<testsupport::BugReportCapture::Report> sent = reports.Reports();
    // Stops the test on a wrong count, since the lines below index the reports directly. They
    // arrive in call order: cast 137, cast 36923, fire 5000.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].subject, "Skill Casting Ani Not Find !");
    // The body is compared whole, blanks included: a cast report has five spaces after the name,
    // where the guild text is appended, while the fire report ends right at the name.
    EXPECT_EQ(sent[0].body,
              "Skill Kind : 137,  Player ID.Id : 2,  Player ID.Type : HUMAN,  Player Name : e     ");
    EXPECT_EQ(
        sent[1].body,
        "Skill Kind : 36923,  Player ID.Id : 2,  Player ID.Type : HUMAN,  Player Name : e     Guild Skill");
    EXPECT_EQ(sent[2].subject, "Skill Fire Ani Not Find !");
    EXPECT_EQ(sent[2].body,
              "Skill Kind : 5000,  Player ID.Id : 3,  Player ID.Type : unknown,  Player Name : e");
}

TEST_F(SkillAnimationWorld, GuildAndEventSkillsFollowTheirFeatureSwitches) {
    NetEntityClass2* p = Player(0x30100);
    struct Case {
        bool guilds, events;
        int32_t skill, cast, fire;
        // Total over the cast and the fire lookup of the row, so 2 means that both reported. Skill
        // 36866 gives 0 with the guild switch on and 2 with both switches off.
        size_t reports;
    } cases[] =
        {
            {true, false, 36866, -1, -1, 0},  {true, false, 36893, 460, 460, 0},
            {true, false, 36900, 403, -1, 0}, {true, false, 36872, -1, 460, 0},
            {true, false, 32837, -1, -1, 1},  // the cast lookup knows no exception for it
            {false, false, 36866, -1, -1, 2}, {false, true, 41000, -1, -1, 0},
            {false, false, 41000, -1, -1, 2},
        };
    for (const Case& c : cases) {
        // Both switches are written for every row, so no row depends on what the one before it
        // left behind.
        Feature(98, c.guilds);
        Feature(105, c.events);
        testsupport::BugReportCapture reports;
        EXPECT_EQ(GetSkillCastAnimation(c.skill, p), c.cast) << c.skill;
        EXPECT_EQ(GetSkillFireAnimation(c.skill, p), c.fire) << c.skill;
        EXPECT_EQ(reports.Reports().size(), c.reports) << c.skill;
    }
}

TEST_F(SkillAnimationWorld, MonsterSkillAnimationsOnlyForMonstersAndType4) {
    auto* monster = Add<HalixMonsterClass>(0x40001, 50);
    NetEntityClass2* player = Player(0x30100);
    EXPECT_EQ(GetMonsterSkillAnimation(32786, 4, monster), 39);
    EXPECT_EQ(GetMonsterSkillAnimation(32800, 4, monster), 39);
    EXPECT_EQ(GetMonsterSkillAnimation(32797, 4, monster), 11);
    EXPECT_EQ(GetMonsterSkillAnimation(32801, 4, monster), 11);
    // From here on one argument at a time differs from the first call, which gave 39: the type,
    // then the kind of entity, then a null entity. Each difference alone is enough for -1.
    EXPECT_EQ(GetMonsterSkillAnimation(32786, 3, monster), -1);
    EXPECT_EQ(GetMonsterSkillAnimation(32786, 4, player), -1);
    EXPECT_EQ(GetMonsterSkillAnimation(32786, 4, nullptr), -1);
}

}  // namespace

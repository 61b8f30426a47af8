/*
 * Builds the skill tables and skill icons on disk, and supplies the learned-skill reply and the
 * refusal texts that go with them. The ids in SampleSkills tie the parts together: a skill's
 * record in skill.bin, its level record in skilllevel.bin and its row in the learned list must
 * carry the same number. The data writer in SampleWorld.cpp merges the texts into Text.bin and
 * calls the table writer, and each gate there gets the list as its map login reply.
 */
#include "support/SampleSkills.h"

#include <cstdio>
#include <vector>

#include "fixtures/MapLoginBuilders.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "fixtures/TextureWriter.h"
#include "item/SkillTables.h"
#include "platform/win32/Paths.h"
#include "support/GuildSkillLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/SkillWindowLayouts.h"

namespace testsupport {

void WriteSampleSkills(const std::string& folder) {
    skills::SkillFields strike;
    strike.id = SampleSkills::kStrike;
    strike.textA = "Boar Strike";
    strike.kind = 8;
    strike.valueD = 2;
    strike.range = SampleSkills::kStrikeRange;
    skills::SkillFields guard;
    guard.id = SampleSkills::kGuard;
    guard.textA = "Guild Guard";
    guard.kind = 16;
    guard.icon1 = "guard.gtx";
    strike.icon1 = "strike.gtx";
    TableWriter records(kSkillRecordSize);
    // The record is built from the fields as they stand at this call, so the strike's icon name
    // has to be set before it.
    records.AppendRecord(skills::SkillRecord(strike));
    const struct {
        uint16_t id;
        const char* name;
        const char* icon;
        uint32_t colour;
    } pageSkills[] = {
        {SampleSkills::kWarCry, "War Cry", "knight_139.gtx", SampleSkills::kWarCryColour},
        {SampleSkills::kShieldRush, "Shield Rush", "knight_156.gtx", SampleSkills::kShieldRushColour},
        {SampleSkills::kGuardBlow, "Guard Blow", "knight_129.gtx", SampleSkills::kGuardBlowColour},
    };
    // One row gives both the record's icon name and the file written for it, so the two cannot
    // drift apart. War Cry gets a record and an icon here although the learned list leaves it out.
    for (const auto& skill : pageSkills) {
        skills::SkillFields fields;
        fields.id = skill.id;
        fields.textA = skill.name;
        fields.icon1 = skill.icon;
        fields.kind = 8;
        fields.valueD = 2;
        fields.range = SampleSkills::kStrikeRange;
        records.AppendRecord(skills::SkillRecord(fields));
        WriteSkillIcon(folder, skill.icon, skill.colour);
    }
    records.AppendRecord(skills::SkillRecord(guard));
    skills::SkillFields vigour;
    vigour.id = SampleGuildSkill::kId;
    vigour.textA = SampleGuildSkill::kName;
    vigour.kind = 16;
    vigour.icon1 = "guild_vigour.gtx";
    records.AppendRecord(skills::SkillRecord(vigour));
    WriteSkillIcon(folder, "guild_vigour.gtx", SampleGuildSkill::kIconColour);
    skills::SkillFields drain;
    drain.id = SampleSkills::kDrain;
    drain.textA = "Drain";
    drain.kind = 48;
    records.AppendRecord(skills::SkillRecord(drain));
    skills::SkillFields steal;
    steal.id = SampleSkills::kSteal;
    steal.textA = "Steal";
    records.AppendRecord(skills::SkillRecord(steal));
    records.WriteTo(folder + "/data/skill.bin");
    WriteSkillIcon(folder, "guard.gtx", SampleSkills::kGuardIconColour);
    WriteSkillIcon(folder, "strike.gtx", QuickSlotColours::kStrikeIcon);

    // The strike's mana cost (10) travels in leadTime and its 8000 ms wait in coolDown. The same
    // fields serve the three page skills below, so changing them changes four skills.
    skills::SkillLevelFields level;
    level.requiredLevel = 1;
    level.leadTime = SampleSkills::kStrikeMana;
    level.coolDown = SampleSkills::kStrikeCoolMs;
    TableRecordBuilder levels = skills::SkillLevelRecord(SampleSkills::kStrike, level);
    // Shared by the guard, the drain and the steal: a duration of 20000 and no cost or wait set,
    // so those fields keep their defaults.
    skills::SkillLevelFields guarding;
    guarding.requiredLevel = 1;
    guarding.duration = 20000;
    TableWriter levelFile(kSkillLevelRecordSize);
    levelFile.AppendRecord(levels);
    for (uint16_t id : {SampleSkills::kWarCry, SampleSkills::kShieldRush, SampleSkills::kGuardBlow})
        levelFile.AppendRecord(skills::SkillLevelRecord(id, level));
    levelFile.AppendRecord(skills::SkillLevelRecord(SampleSkills::kGuard, guarding));
    levelFile.AppendRecord(skills::SkillLevelRecord(SampleSkills::kDrain, guarding));
    levelFile.AppendRecord(skills::SkillLevelRecord(SampleSkills::kSteal, guarding));
    levelFile.WriteTo(folder + "/data/skilllevel.bin");
}

std::string SampleSkillList() {
    // The second value of a row is the learned level and the sixth the reinforcement step: Shield
    // Rush has 0 and 2, Guard Blow 1 and 0. The 3 matches the number of rows, and the two have to
    // change together.
    return fixtures::SkillListBody(0, 3,
                                   {{SampleSkills::kStrike, 1, 1, 0, 0, 0, 0},
                                    {SampleSkills::kGuardBlow, 1, 1, 0, 0, 0, 0},
                                    {SampleSkills::kShieldRush, 0, 1, 0, 0, 2, 0}});
}

const std::vector<std::pair<int32_t, const char*>>& SampleSkillTexts() {
    static const std::vector<std::pair<int32_t, const char*>> texts = {
        {1626, "Choose a target first."},
        {9003, "The skill is not ready yet."},
        {40003, "Not enough mana."},
        {40010, "That cannot be a target of the skill."},
        {40100, "The target is too far away."},
        {1633, "Skills cannot be used in a safe zone."},
        {9025, "There are no skill points left."},
        {1900092, "Skills cannot be used in prison."},
        {1905182, "- learn it for the guild?"},
    };
    return texts;
}

}  // namespace testsupport

#pragma once
// Gives the pursuit and the command start their view of an entity's skill state: effect sets, a
// known skill's cast time and level values, an effect's value, and the local player's weapon.
void InstallPursuitSkillHooks();

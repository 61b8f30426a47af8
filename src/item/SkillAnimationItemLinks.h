#pragma once
// The item side of the skill animation tables: the equipped weapon's kind for skills whose firing
// animation follows the weapon.
void InstallSkillAnimationItemLinks();

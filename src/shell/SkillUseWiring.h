#pragma once
// The local player's skill use as the game frame and the windows take part in it: the target window
// that a self-targeted skill opens, the ground click that casts a waiting ground skill.
void InstallSkillUseWiring();

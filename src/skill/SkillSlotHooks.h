#pragma once
// Gives every living entity made from now on its skill slot manager (the entities only know the hook).
void InstallSkillSlotHooks();

#pragma once
// Learning skills and the skill state window as the running client joins them: window 24 is built by
// the window manager, the local player's casts start its gauge, its cancel question answers through
// the message boxes, its notices are the main interface's, and the guild skill points go to the guild
// data.
void InstallSkillLearnWiring();

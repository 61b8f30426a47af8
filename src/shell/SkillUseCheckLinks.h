#pragma once
// The skill use checks' questions to the party and the guild data.
void InstallSkillUseCheckLinks();

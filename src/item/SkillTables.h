#pragma once
// The skill tree and the skill and skill-level tables.
// Minimal for now: the paths are recorded and nothing is read.
#include <string>

bool LoadSkillTree(const char* path);
bool LoadSkillTables(const char* skillPath, const char* skillLevelPath);
// The paths of the last loads; empty before.
const std::string& GetSkillTreePath();
const std::string& GetSkillTablePath();

#include "item/SkillTables.h"

namespace {
std::string g_TreePath;
std::string g_SkillPath;
}  // namespace

bool LoadSkillTree(const char* path) {
    g_TreePath = path ? path : "";
    return false;
}

bool LoadSkillTables(const char* skillPath, const char*) {
    g_SkillPath = skillPath ? skillPath : "";
    return false;
}

const std::string& GetSkillTreePath() {
    return g_TreePath;
}

const std::string& GetSkillTablePath() {
    return g_SkillPath;
}

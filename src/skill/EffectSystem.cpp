#include "skill/EffectSystem.h"

namespace {
std::string g_DataFolder;
}

bool StartEffectSystem(Halix3DClass*, void*, const char* dataFolder, int, int) {
    g_DataFolder = dataFolder ? dataFolder : "";
    return true;
}

void RegisterEffectCommands(EffectCommandRegistrar&) {}

const std::string& GetEffectDataFolder() {
    return g_DataFolder;
}

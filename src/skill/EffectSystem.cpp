#include "skill/EffectSystem.h"

#include "skill/EtcEffectTables.h"

namespace {
std::string g_DataFolder;
}

bool StartEffectSystem(Halix3DClass*, void*, const char* dataFolder, int, int) {
    g_DataFolder = dataFolder ? dataFolder : "";
    LoadEtcEffectTables(dataFolder);
    return true;
}

void RegisterEffectCommands(EffectCommandRegistrar&) {}

const std::string& GetEffectDataFolder() {
    return g_DataFolder;
}

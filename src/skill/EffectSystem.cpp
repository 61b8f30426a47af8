#include "skill/EffectSystem.h"

#include "effect/EffectEngine.h"
#include "effect/polygon/PolygonEffects.h"
#include "skill/EtcEffectTables.h"

namespace {
std::string g_DataFolder;
}

bool StartEffectSystem(Halix3DClass* engine, void*, const char* dataFolder, int, int) {
    g_DataFolder = dataFolder ? dataFolder : "";
    StartEffectEngine(engine, dataFolder);
    LoadEtcEffectTables(dataFolder);
    StartPolygonEffects();
    return true;
}

void RegisterEffectCommands(EffectCommandRegistrar&) {}

const std::string& GetEffectDataFolder() {
    return g_DataFolder;
}

#include "skill/EffectSystem.h"

#include <memory>

#include "effect/EffectEngine.h"
#include "effect/polygon/PolygonEffects.h"
#include "skill/EtcEffectTables.h"
#include "skill/GameEffectTable.h"

namespace {
std::string g_DataFolder;
void* g_SoundSystem = nullptr;
std::unique_ptr<GameEffectTable> g_GameEffects;
}  // namespace

bool StartEffectSystem(Halix3DClass* engine, void* soundSystem, const char* dataFolder, int, int) {
    g_SoundSystem = soundSystem;
    g_DataFolder = dataFolder ? dataFolder : "";
    // The engine makes the timer, the template library and the programmatic effects the table finds.
    StartEffectEngine(engine, dataFolder);
    g_GameEffects.reset();
    if (dataFolder) {
        g_GameEffects = std::make_unique<GameEffectTable>(g_DataFolder);
        g_GameEffects->LoadFindMaps(g_DataFolder);
    }
    LoadEtcEffectTables(dataFolder);
    StartPolygonEffects();
    return true;
}

void StopEffectSystem() {
    g_GameEffects.reset();
    StopEffectEngine();
    LoadEtcEffectTables(nullptr);
}

void RegisterEffectCommands(EffectCommandRegistrar&) {}

const std::string& GetEffectDataFolder() {
    return g_DataFolder;
}

void* GetEffectSoundSystem() {
    return g_SoundSystem;
}

#include "skill/EffectSystem.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/CDebugConsole.h"
#include "effect/EffectEngine.h"
#include "effect/polygon/PolygonEffects.h"
#include "entity/CPlayer.h"
#include "skill/EtcEffectTables.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/SkillSoundTable.h"

namespace EffectCommands {

class EC_SHOW_ALL_EFFECTS final : public ShellCommand {
public:
    EC_SHOW_ALL_EFFECTS() : ShellCommand("show_all_effects", "show a registed effect list") {}
    int Execute(const std::vector<std::string>&) override {
        CDebugConsole* console = CDebugConsole::GetInstance();
        console->Print("==========================================================\n");
        console->Print(" EffectTemplateManager Debuging Infomations :\n");
        console->Print("----------------------------------------------------------\n");
        std::vector<std::string> names;
        CollectEffectTemplateNames(&names);
        console->Print(" Total System Templates (%d)\n", static_cast<int>(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            console->Print(" (%d) : %s\n", static_cast<int>(i), names[i].c_str());
        console->Print("==========================================================\n");
        return 0;
    }
};

class EC_TRIGER_EFFECT final : public ShellCommand {
public:
    EC_TRIGER_EFFECT() : ShellCommand("trigger_effect", "trigger a effect") {}
    int Execute(const std::vector<std::string>& words) override {
        CDebugConsole* console = CDebugConsole::GetInstance();
        if (words.size() != 2) {
            console->Print("Operation spec : trigger_effect EffectNO\n");
            return 0;
        }
        const int n = std::atoi(words[1].c_str());
        std::vector<std::string> names;
        CollectEffectTemplateNames(&names);
        if (n < 0 || static_cast<size_t>(n) >= names.size()) {
            console->Print("Check a EffectRange [ 0 , %d]!!!\n", static_cast<int>(names.size()) - 1);
            return 0;
        }
        // The command runs on the console's thread; the effect list is the local player's.
        if (CPlayer* local = CPlayer::GetLocalPlayer()) {
            console->Print("Effect Rendering... (%s)\n", names[static_cast<size_t>(n)].c_str());
            CreateNamedEffect(local, 0, names[static_cast<size_t>(n)].c_str(), local->GetEffectList());
        }
        return 0;
    }
};

}  // namespace EffectCommands

namespace {
bool g_ConsoleStarted = false;
std::vector<std::unique_ptr<ShellCommand>> g_EffectCommands;
std::string g_DataFolder;
void* g_SoundSystem = nullptr;
std::unique_ptr<GameEffectTable> g_GameEffects;
}  // namespace

bool StartEffectSystem(Halix3DClass* engine, void* soundSystem, const char* dataFolder, int consoleFlag,
                       int) {
    g_SoundSystem = soundSystem;
    g_ConsoleStarted = consoleFlag != 0;
    if (g_ConsoleStarted) {
        CShellCommandList::GetInstance();
        CDebugConsole::GetInstance()->Show(1);
    }
    g_DataFolder = dataFolder ? dataFolder : "";
    SkillSoundTable::ResetShared();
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
    if (CShellCommandList::Exists())
        for (const auto& command : g_EffectCommands)
            CShellCommandList::GetInstance()->Unregister(command.get());
    g_EffectCommands.clear();
    if (g_ConsoleStarted) CDebugConsole::Destroy();
    g_ConsoleStarted = false;
    g_GameEffects.reset();
    StopEffectEngine();
    LoadEtcEffectTables(nullptr);
}

void RegisterEffectCommands(EffectCommandRegistrar&) {
    if (!g_ConsoleStarted || !g_EffectCommands.empty()) return;
    g_EffectCommands.push_back(std::make_unique<EffectCommands::EC_SHOW_ALL_EFFECTS>());
    g_EffectCommands.push_back(std::make_unique<EffectCommands::EC_TRIGER_EFFECT>());
    for (const auto& command : g_EffectCommands) CShellCommandList::GetInstance()->Register(command.get());
}

const std::string& GetEffectDataFolder() {
    return g_DataFolder;
}

void* GetEffectSoundSystem() {
    return g_SoundSystem;
}

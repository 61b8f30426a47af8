/*
 * Starts and stops the effect engine, the game-effect table and the ETC tables, and keeps the
 * sound system pointer and data folder for other code to ask for. Start comes first, because it
 * sets the console flag without which RegisterEffectCommands does nothing. Stop takes the commands
 * out of the shell list before it deletes them, and drops the table before the engine. The
 * remaining functions are debug displays that do nothing until their console variable is non-zero;
 * they draw text through a hook of the effect synthesizer.
 */
#include "skill/EffectSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/CDebugConsole.h"
#include "core/CVariableManagerClass.h"
#include "effect/EffectEngine.h"
#include "effect/polygon/PolygonEffects.h"
#include "entity/CPlayer.h"
#include "entity/EntityMouseOverLight.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WinDefs.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EtcEffectTables.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/SkillSoundTable.h"
#include "world/EnviornmentSystemClass.h"

namespace EffectCommands {

// Prints each template name with its index. trigger_effect collects its names through the same
// call, so the index shown here is the number to type there.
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
        // The command word counts as the first entry, so a correct call has exactly two words.
        if (words.size() != 2) {
            console->Print("Operation spec : trigger_effect EffectNO\n");
            return 0;
        }
        // atoi gives 0 for text that is not a number, which selects the first template.
        const int n = std::atoi(words[1].c_str());
        std::vector<std::string> names;
        CollectEffectTemplateNames(&names);
        // The sign is tested before the cast, since a negative number would turn into a huge
        // size_t. With no templates loaded every number is refused, and the message shows -1 as
        // the upper bound.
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
// Owns the commands, while the shell list is handed plain pointers to them. An empty vector also
// marks that nothing is registered yet.
std::vector<std::unique_ptr<ShellCommand>> g_EffectCommands;
std::string g_DataFolder;
void* g_SoundSystem = nullptr;
std::unique_ptr<GameEffectTable> g_GameEffects;
}  // namespace

// Can be called again: the shared sound table is reset, the old effect table is dropped and the
// ETC tables are cleared before they load. The result is true in every case, so it tells nothing
// about whether the data files were found.
bool StartEffectSystem(Halix3DClass* engine, void* soundSystem, const char* dataFolder, int consoleFlag,
                       int) {
    g_SoundSystem = soundSystem;
    g_ConsoleStarted = consoleFlag != 0;
    if (g_ConsoleStarted) {
        CShellCommandList::GetInstance();
        CDebugConsole::GetInstance()->Show(1);
    }
    // A std::string must not be built from a null pointer, so a missing folder is stored as an
    // empty string. The calls below still test dataFolder itself to tell the two apart.
    g_DataFolder = dataFolder ? dataFolder : "";
    SkillSoundTable::ResetShared();
    // The engine makes the timer, the template library and the programmatic effects the table finds.
    StartEffectEngine(engine, dataFolder);
    // Assigning straight away would build the new table while the old one still exists. Resetting
    // first means there are never two at once, and without a data folder there is none.
    g_GameEffects.reset();
    if (dataFolder) {
        g_GameEffects = std::make_unique<GameEffectTable>(g_DataFolder);
        g_GameEffects->LoadFindMaps(g_DataFolder);
    }
    LoadEtcEffectTables(dataFolder);
    StartPolygonEffects();
    return true;
}

// Takes things down in dependency order. The stored data folder and sound system pointer are left
// as they were, so their getters still return the values of the last start.
void StopEffectSystem() {
    // The pointers in the shell list must go before the vector that owns the commands is cleared,
    // or the list would keep pointers to deleted objects.
    if (CShellCommandList::Exists())
        for (const auto& command : g_EffectCommands)
            CShellCommandList::GetInstance()->Unregister(command.get());
    g_EffectCommands.clear();
    if (g_ConsoleStarted) CDebugConsole::Destroy();
    g_ConsoleStarted = false;
    g_GameEffects.reset();
    StopEffectEngine();
    // A null folder only clears the tables and reads nothing.
    LoadEtcEffectTables(nullptr);
}

void RegisterEffectCommands(EffectCommandRegistrar&) {
    // Does nothing without a console, and the second test keeps a repeated call from registering
    // the commands twice. After StopEffectSystem the vector is empty, so a new start can register
    // them again.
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

namespace {

// A missing variable manager counts as off; any value other than zero counts as on.
bool DebugSwitchOn(const char* name) {
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat(name) != 0.0f;
}

void DebugText(int x, int y, const char* text) {
    // Without an installed hook the text is dropped, so callers need not check for one.
    if (const auto& print = GetEffectSynthesizerHooks().debugText) print(0, x, y, text);
}

// The test light, kept for the whole run; cleared the first time the mode runs.
struct PointLightRecord {
    bool cleared = false;
    EntityMouseOverLight light;
};

PointLightRecord& TestLight() {
    static PointLightRecord record;
    return record;
}

bool KeyDown(int key) {
    // GetAsyncKeyState sets the top bit of its 16-bit result while a key is down, which makes the
    // value negative.
    return win32::GetAsyncKeyState(key) < 0;
}

void Nudge(float& value, float delta, bool clampUnit) {
    value += delta;
    if (clampUnit) value = std::clamp(value, 0.0f, 1.0f);
}

// One key a frame, the first held one of the list.
void HandleLightKey(EntityMouseOverLight& light, const D3DXVECTOR3& playerPosition) {
    if (KeyDown(VK_F2)) {
        light.m_bOn = light.m_bOn ? 0 : 1;
        if (light.m_bOn) {
            light.m_Position = playerPosition + D3DXVECTOR3(0.0f, 200.0f, 0.0f);
            light.m_fRed = light.m_fGreen = light.m_fBlue = 1.0f;
            light.m_fAttenuation0 = 0.0f;
            light.m_fAttenuation1 = 0.001f;
            light.m_fAttenuation2 = 0.0f;
            light.m_fFactor = 0.8f;
            light.m_bSecond = 0;
            light.m_fRange = 300.0f;
        }
        return;
    }
    struct LightKey {
        int key;
        float* value;
        float delta;
        bool clampUnit;
    };
    // Each entry points into the light itself, so Nudge changes it directly. Entry order is
    // priority: with Z and A both held, only Z acts. Colours stay within 0 to 1, while position
    // and attenuation have no limit.
    const LightKey keys[] = {
        {'Z', &light.m_Position.x, 2.0f, false},
        {'X', &light.m_Position.x, -2.0f, false},
        {'C', &light.m_Position.y, 2.0f, false},
        {'V', &light.m_Position.y, -2.0f, false},
        {'B', &light.m_Position.z, 2.0f, false},
        {'N', &light.m_Position.z, -2.0f, false},
        {'A', &light.m_fRed, 0.01f, true},
        {'S', &light.m_fRed, -0.01f, true},
        {'D', &light.m_fGreen, 0.01f, true},
        {'F', &light.m_fGreen, -0.01f, true},
        {'G', &light.m_fBlue, 0.01f, true},
        {'H', &light.m_fBlue, -0.01f, true},
        {'Q', &light.m_fAttenuation1, 0.00001f, false},
        {'W', &light.m_fAttenuation1, -0.00001f, false},
    };
    for (const LightKey& k : keys) {
        if (!KeyDown(k.key)) continue;
        Nudge(*k.value, k.delta, k.clampUnit);
        return;
    }
}

uint8_t ColourByte(float unit) {
    // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128.
    // The clamp keeps the product within 255.5, so the result always fits a byte.
    return static_cast<uint8_t>(std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// Uses the rows at 240 and 255, just below the time overlay at 225, so both displays can be on
// together.
void ShowEffectPerformance() {
    if (!DebugSwitchOn("SHOW_EFFECT_PERFOMANCE")) return;
    int q = 0, t = 0, p = 0;
    GetEffectPoolCounts(&q, &t, &p);
    int cylinders = 0, quads = 0, ellipses = 0;
    GetEffectPolyDataCounts(&cylinders, &quads, &ellipses);
    char line[128];
    std::snprintf(line, sizeof line, "Effect Pool : Q[%d], T[%d], P[%d]", q, t, p);
    DebugText(10, 240, line);
    std::snprintf(line, sizeof line, "Effect PolyDataMapSize : Cylinder[%d], Quad[%d], Ellipse[%d]",
                  cylinders, quads, ellipses);
    DebugText(10, 255, line);
}

void DrawZeravTimeOverlay() {
    if (!DebugSwitchOn("SHOW_ZERAV_TIME")) return;
    const EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    if (!environment) return;
    char line[64];
    std::snprintf(line, sizeof line, "ZeravTime = %f", static_cast<double>(environment->GetTimeOfDay()));
    DebugText(10, 225, line);
}

void PointLightTestMode() {
    if (!DebugSwitchOn("POINT_LIGHT_TEST_MODE")) return;
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    PointLightRecord& record = TestLight();
    if (!record.cleared) {
        record.light = EntityMouseOverLight();
        record.cleared = true;
    }
    EntityMouseOverLight& light = record.light;
    HandleLightKey(light, local->GetPosition());
    // Copied in every frame of the mode and before the test for off, so that switching the light
    // off reaches the player too. Other changes to the player's light are overwritten while the
    // mode runs.
    local->GetMouseOverLight() = light;
    if (!light.m_bOn) return;
    char line[160];
    std::snprintf(line, sizeof line, "Color = (%f,%f,%f)", static_cast<double>(light.m_fRed),
                  static_cast<double>(light.m_fGreen), static_cast<double>(light.m_fBlue));
    DebugText(10, 330, line);
    std::snprintf(line, sizeof line, "Attenuation = (%f)", static_cast<double>(light.m_fAttenuation1));
    DebugText(10, 360, line);
    // Packs alpha, red, green and blue from the highest byte down, with alpha always full. Red 1,
    // green 0.5 and blue 0 give 0xFFFF8000.
    const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(ColourByte(light.m_fRed)) << 16 |
                          static_cast<uint32_t>(ColourByte(light.m_fGreen)) << 8 | ColourByte(light.m_fBlue);
    DrawDebugMarker(light.m_Position, 10.0f, 10.0f, 8, argb, 0.0f);
}

#pragma once
// What the character sheets need of layers above the front end: dressing a preview entity (items),
// the stored sound options and volumes (shell, sound) and the launcher's token. The shell installs
// them at start-up; an unset hook does nothing.
#include <cstdint>
#include <functional>

#include "core/Hook.h"

class EntityObjectClass;

struct GateSheetHooks {
    Hook<std::function<void(EntityObjectClass* entity, int slot, uint32_t type, uint32_t id)>>
        equipPreviewItem{"GateSheetHooks.equipPreviewItem"};
    Hook<std::function<void(EntityObjectClass* entity, int from, int to)>> changeFirstStyle{
        "GateSheetHooks.changeFirstStyle"};
    Hook<std::function<void(EntityObjectClass* entity, int from, int to)>> changeSecondStyle{
        "GateSheetHooks.changeSecondStyle"};
    Hook<std::function<void(EntityObjectClass* entity, int oldColour, int oldPart, int colour, int part)>>
        changeStyleColor{"GateSheetHooks.changeStyleColor"};
    Hook<std::function<int(int kind)>> stylePartIndex{"GateSheetHooks.stylePartIndex"};
    // True when loaded options were applied; false leaves the sheet's default volumes.
    Hook<std::function<bool()>> applySoundOptions{"GateSheetHooks.applySoundOptions"};
    Hook<std::function<void(float effect, float music, float master)>> setVolumes{
        "GateSheetHooks.setVolumes"};
    Hook<std::function<int32_t()>> launcherToken{"GateSheetHooks.launcherToken"};
};

GateSheetHooks& GetGateSheetHooks();

// The style-mesh part a style part kind of the character list colours: 1-4 give parts 0-3, 5 and 6
// part 0, anything else -1.
int StylePartIndex(int kind);

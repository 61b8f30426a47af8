#pragma once
// Bringing the effect system up once at start-up, in a fixed order: the effect engine (timer, templates
// of "ZeravEffectFile.ebf", programmatic effects of "ZeravProgEffectFile.pef"), the game-effect table
// with its find maps, and the ETC effect tables. Without a data folder only the timer is made and
// every effect start does nothing.
#include <string>

class Halix3DClass;

// A registrar without data that the effect commands are registered through.
struct EffectCommandRegistrar {};

bool StartEffectSystem(Halix3DClass* engine, void* soundSystem, const char* dataFolder, int consoleFlag,
                       int unused = 0);
// Deletes what the start made (the client keeps it until the process ends).
void StopEffectSystem();
void RegisterEffectCommands(EffectCommandRegistrar& registrar);
// The data folder of the last start; empty before.
const std::string& GetEffectDataFolder();
void* GetEffectSoundSystem();

// Developer aids read from console variables every frame. "SHOW_EFFECT_PERFOMANCE": the effect pools and
// polygon-data maps as screen text (the interface's debug display). "POINT_LIGHT_TEST_MODE": keys switch,
// move and colour the local player's point light (F2; Z/X, C/V, B/N; A/S, D/F, G/H; Q/W), shown by a
// marker and two lines (the game frame's display stage).
void ShowEffectPerformance();
void PointLightTestMode();
// "SHOW_ZERAV_TIME": the game clock's time of day as screen text (the interface's debug display).
void DrawZeravTimeOverlay();

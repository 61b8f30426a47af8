#pragma once
// Starting the effect engine and registering its commands.
// Minimal for now: the start records the data folder, starts the effect engine (which reads the effect
// files) and reads the ETC effect tables.
#include <string>

class Halix3DClass;

// A registrar without data that the effect commands are registered through.
struct EffectCommandRegistrar {};

// Loads "ZeravEffectFile.ebf" and "ZeravProgEffectFile.pef" below the data folder.
bool StartEffectSystem(Halix3DClass* engine, void* soundSystem, const char* dataFolder, int a, int b);
void RegisterEffectCommands(EffectCommandRegistrar& registrar);
// The data folder of the last start; empty before.
const std::string& GetEffectDataFolder();

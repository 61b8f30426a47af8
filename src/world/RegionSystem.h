#pragma once
// The region attribute map and the region table of the world, and the world's process-wide objects
// that the game client manager clears before their owners make them.
// Minimal for now: no region files are read.
#include <string>

class SpherePackFactory;
class TerrainSystemClass;

inline SpherePackFactory* g_pSpherePackFactory = nullptr;
inline TerrainSystemClass* g_pTerrainSystem = nullptr;

// Creates the region map and table from the data folder and the world region folder.
bool CreateRegionSystem(const char* dataFolder, const char* regionFolder);
// The folders of the last CreateRegionSystem; empty before.
const std::string& GetRegionDataFolder();

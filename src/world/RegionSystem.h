#pragma once
// The region attribute map and the region table of the world, and the world's process-wide objects
// that the game client manager clears before their owners make them.
#include <string>

#include "world/CRegionAttrMap.h"

class SpherePackFactory;
class TerrainSystemClass;

inline SpherePackFactory* g_pSpherePackFactory = nullptr;
inline TerrainSystemClass* g_pTerrainSystem = nullptr;

// Creates the region map (and the region table from the data folder) and registers the region
// files of the world folder.
bool CreateRegionSystem(const char* dataFolder, const char* regionFolder);
// Frees the map and the table (tests and shutdown).
void DestroyRegionSystem();
// The data folder of the last CreateRegionSystem; empty before.
const std::string& GetRegionDataFolder();

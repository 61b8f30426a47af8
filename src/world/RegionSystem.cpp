/*
 * Owns the region attribute map and region table, and publishes the table through a global pointer
 * as well.
 */
#include "world/RegionSystem.h"

#include <memory>

#include "tables/CRegionTable.h"

namespace {
std::string g_DataFolder;
std::unique_ptr<CRegionAttrMap> g_RegionMapOwner;
std::unique_ptr<CRegionTable> g_RegionTableOwner;
}  // namespace

CRegionTable* GetRegionTable() {
    return g_RegionTableOwner.get();
}

bool CreateRegionSystem(const char* dataFolder, const char* regionFolder) {
    // A null folder is stored as an empty string, since a std::string cannot be built from null.
    g_DataFolder = dataFolder ? dataFolder : "";
    g_RegionMapOwner = std::make_unique<CRegionAttrMap>();
    if (dataFolder && *dataFolder) g_RegionTableOwner = std::make_unique<CRegionTable>(dataFolder);
    // The store search and the footprints reach the one table through the global.
    g_pRegionTable = g_RegionTableOwner.get();
    if (regionFolder && *regionFolder) {
        SetRegionWorldFolder(regionFolder);
        g_RegionMapOwner->LoadRegionFiles(regionFolder);
    }
    return true;
}

void DestroyRegionSystem() {
    g_RegionMapOwner.reset();
    // The global is cleared before the table is freed, so it does not point at a deleted object.
    g_pRegionTable = nullptr;
    g_RegionTableOwner.reset();
    SetRegionWorldFolder("");
}

const std::string& GetRegionDataFolder() {
    return g_DataFolder;
}

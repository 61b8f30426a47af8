#include "world/RegionSystem.h"

namespace {
std::string g_DataFolder;
}

bool CreateRegionSystem(const char* dataFolder, const char* /*regionFolder*/) {
    g_DataFolder = dataFolder ? dataFolder : "";
    return true;
}

const std::string& GetRegionDataFolder() {
    return g_DataFolder;
}

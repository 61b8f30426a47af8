// portals.ptl through the table's loader, then the look-ups by name and id.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/GemFileSystem.h"
#include "tables/CPortalTable.h"

ZERAV_FUZZ_TARGET(fuzz_portal_table, fuzzsupport::NoSeeds) {
    std::string path = fuzzsupport::WriteFile("portals.ptl", data, size);
    CPortalTable table(nullptr);
    // A counter replaces chance, so the same input makes the same choices. The product wraps in 32
    // bits and the shift keeps it below 2^31: the first call gives 0, the second 1327217880.
    table.SetRandomSourceForTesting([n = 0u]() mutable { return n++ * 2654435761u >> 1; });
    table.Load(path.c_str());
    // Whatever id a name yields, found or not, is passed on to the id look-ups.
    for (const char* name : {"DoNotRegistedUniqueValue", "", "lacon04_exit", "a"}) {
        int32_t id = CPortalTable::GetPortalIdByName(name);
        CPortalTable::GetPortalNameById(id);
        table.IsInListC(id);
        CPortalTable::IsWarZonePortalId(id);
    }
    // Starts below zero and runs to 7, so small tables are passed at both ends.
    for (int32_t id = -2; id < 8; ++id) {
        CPortalTable::GetPortalNameById(id);
        table.GetPortalPositionById(id);
        table.GetLacon04ExitName(id);
    }
    // Names and positions from the file itself, so these look-ups also run on entries that exist.
    for (const auto& [name, pos] : table.m_Portals) {
        table.GetPortalPosition(name);
        table.FindNearestPortalName(pos);
        table.GetNearestPortalId(pos);
        CPortalTable::ResolveDungeonExitName(name, 0x1234, -1);
    }
    return 0;
}

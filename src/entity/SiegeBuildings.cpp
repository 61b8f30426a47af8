#include "entity/SiegeBuildings.h"

#include "entity/EntityTemplateDb.h"
#include "tables/EntityScript.h"

bool IsSiegeBuilding(const HalixID2& id) {
    if ((id.m_Type >> 16) != 50) return false;
    const auto* script = dynamic_cast<const SiegeBuildingScript*>(EntityTemplateDb::FindScript(id.m_Type));
    return script != nullptr && script->m_BuildingCode >= 1 && script->m_BuildingCode <= 15;
}

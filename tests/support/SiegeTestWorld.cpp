/*
 * Supplies a small fixed siege scene: a flat local-to-world transform, a table of building
 * scripts, and a castle layout whose placements use types registered in that table. The table is
 * installed globally while a SiegeScripts object lives.
 */
#include "support/SiegeTestWorld.h"

#include <cmath>

namespace testsupport::siege {

bool FlatSiegeCalculator::LocalToWorld(const D3DXVECTOR3& o, const D3DXVECTOR3& r, D3DXVECTOR3* p) {
    // Only the yaw in r.y turns the point; r.x and r.z are ignored. With a quarter turn, local (0,
    // 0, 1) lands one unit along x from the origin `o`.
    const float c = std::cos(r.y), s = std::sin(r.y);
    const D3DXVECTOR3 l = *p;
    *p = D3DXVECTOR3(l.x * c + l.z * s + o.x, l.y + o.y, l.z * c - l.x * s + o.z);
    return true;
}

SiegeScripts::SiegeScripts()
    : m_Table(std::make_unique<CEntityScriptTable>("")), m_Saved(EntityTemplateDb::GetScriptTable()) {
    EntityTemplateDb::SetScriptTable(m_Table.get());
    Add(kBinder, 1);
    Add(kAttackBinder, 2);
    Add(kCenter, 3);
    Add(kDoor1, 4);
    Add(kDoor2, 5);
    Add(kSlot1, 14);
    Add(kSlot2, 14);
    Add(kTower, 15, 0x80000, 0);
    Add(kGate, 15, 0x2000000, 0);
    // The banner gets a plain EntityScript, so unlike the others it carries no building code.
    auto banner = std::make_unique<EntityScript>();
    banner->m_Type = kBanner;
    m_Table->RegisterScript(kBanner, std::move(banner));
}

SiegeScripts::~SiegeScripts() {
    // Runs before m_Table is destroyed, so the global pointer never refers to a freed table.
    EntityTemplateDb::SetScriptTable(m_Saved);
}

void SiegeScripts::Add(uint32_t type, int32_t buildingType, uint32_t addOn, uint8_t level) {
    auto s = std::make_unique<SiegeBuildingScript>();
    s->m_Type = type;
    s->m_Text2 = "building";
    s->m_BuildingCode = buildingType;
    s->m_AddOnCode = addOn;
    s->m_Byte408 = level;
    m_Table->RegisterScript(type, std::move(s));
}

std::unique_ptr<CSiegeCastleLayout> SmallKeepLayout() {
    auto layout = std::make_unique<CSiegeCastleLayout>();
    auto at = [](uint32_t type, float x, float z, float yaw, int32_t offset) {
        SiegePlacement p;
        p.typeWord = type;
        p.position = D3DXVECTOR3(x, 0, z);
        p.rotation = D3DXVECTOR3(0, yaw, 0);
        p.heightOffset = offset;
        return p;
    };
    // Built apart from the list because `at` leaves the scale at its default.
    SiegePlacement banner = at(kBanner, 0, -500, 0, 0);
    banner.scale = D3DXVECTOR3(2, 2, 50);
    layout->AddPlacements({at(kCenter, 0, 0, 0, 10), at(kDoor1, 0, 1000, 0.5f, 0),
                           at(kDoor2, 200, 1000, 0, 0), at(kSlot1, -1000, 0, 0.25f, 5),
                           at(kSlot2, 1000, 0, 0, 0), banner});
    layout->AddPointLists({{1, {D3DXVECTOR3(0, 0, 2000)}}});
    return layout;
}

}  // namespace testsupport::siege

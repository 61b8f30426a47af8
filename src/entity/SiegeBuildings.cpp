/*
 * Sorts siege building keys by the building code of their script and unpacks the castle and
 * building numbers from the id word. The type tests go through TypeIn, which looks the script up
 * on each call; the index getters run such a test before they mask the id word.
 */
#include "entity/SiegeBuildings.h"

#include "entity/EntityTemplateDb.h"
#include "tables/EntityScript.h"

const SiegeBuildingScript* FindSiegeBuildingScript(uint32_t typeWord) {
    if ((typeWord >> 16) != kSiegeBuildingKind) return nullptr;
    return dynamic_cast<const SiegeBuildingScript*>(EntityTemplateDb::FindScript(typeWord));
}

int32_t GetSiegeBuildingType(uint32_t typeWord) {
    const SiegeBuildingScript* script = FindSiegeBuildingScript(typeWord);
    // -1 lies below the ranges tested in this file, so a key without a siege script fails the type
    // tests.
    return script ? script->m_BuildingCode : -1;
}

namespace {

bool TypeIn(const HalixID2& id, int32_t low, int32_t high) {
    const int32_t type = GetSiegeBuildingType(id.m_Type);
    return type >= low && type <= high;
}

}  // namespace

bool IsSiegeBuilding(const HalixID2& id) {
    return TypeIn(id, 1, 15);
}
bool IsCastleBinderBuilding(const HalixID2& id) {
    return TypeIn(id, kSiegeCastleBinder, kSiegeAttackersCastleBinder);
}
bool IsAttackersCastleBinder(const HalixID2& id) {
    return TypeIn(id, kSiegeAttackersCastleBinder, kSiegeAttackersCastleBinder);
}
bool IsCastleCenterBuilding(const HalixID2& id) {
    return TypeIn(id, kSiegeCastleCenter, kSiegeCastleCenter);
}
bool IsCastleDoorBuilding(const HalixID2& id) {
    return TypeIn(id, kSiegeFirstDoor, kSiegeLastDoor);
}
bool IsSubBuildingBinder(const HalixID2& id) {
    return TypeIn(id, kSiegeSubBuildingBinder, kSiegeSubBuildingBinder);
}
bool IsAddonBuilding(const HalixID2& id) {
    return TypeIn(id, kSiegeAddonBuilding, kSiegeAddonBuilding);
}
bool IsCastleStructureBuilding(const HalixID2& id) {
    // Codes 3 to 13 run from the center to the last door. Code 14, the sub building binder, must
    // stay out, so 15 is tested apart.
    return TypeIn(id, kSiegeCastleCenter, kSiegeLastDoor) || IsAddonBuilding(id);
}

uint32_t GetCastleBinderIndex(const HalixID2& id) {
    // 0 also answers a key of another type, so test the type first where a low byte of 0 matters.
    return IsCastleBinderBuilding(id) ? (id.m_ID & 0xFFu) : 0u;
}
uint32_t GetCastleCenterIndex(const HalixID2& id) {
    return IsCastleCenterBuilding(id) ? (id.m_ID & 0xFFu) : 0u;
}

namespace {

bool Split(const HalixID2& id, bool matches, uint32_t* castle, uint32_t* index) {
    if (!matches) return false;
    // An id word of 0x0203 gives castle 2 and index 3; a null output is skipped.
    if (castle) *castle = (id.m_ID >> 8) & 0xFFu;
    if (index) *index = id.m_ID & 0xFFu;
    return true;
}

}  // namespace

bool GetCastleDoorIndices(const HalixID2& id, uint32_t* castle, uint32_t* door) {
    return Split(id, IsCastleDoorBuilding(id), castle, door);
}
bool GetAddonBuildingIndices(const HalixID2& id, uint32_t* castle, uint32_t* addon) {
    return Split(id, IsAddonBuilding(id), castle, addon);
}
bool GetSubBuildingBinderIndices(const HalixID2& id, uint32_t* castle, uint32_t* binder) {
    return Split(id, IsSubBuildingBinder(id), castle, binder);
}

/*
 * Turns the events of the siege castle model into scene entities and supplies the geometry the
 * model asks for. Buildings are kept nowhere here: each event finds its entity again in the scene
 * graph by key, so the key given on appearing must also be used for look changes, effects and
 * removal. Decorations have no building record in the castle, so their generated keys are kept in
 * one list per castle index, shared by the whole process, from entering view until leaving it.
 * Effects are chosen from the building tree by the status the castle holds when the event arrives.
 */
#include "windows/siege/SiegeCastleClient.h"

#include <cmath>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/SiegeBuildings.h"
#include "tables/EntityScript.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr uint32_t kStandState = 0x60006;

// Decorations of each castle in view, by key; ids count up for as long as the client runs.
std::map<uint32_t, std::vector<HalixID2>>& DecorationLists() {
    static std::map<uint32_t, std::vector<HalixID2>> lists;
    return lists;
}
uint32_t g_DecorationCounter = 0;

// Null when there is no scene graph, when the key is not in it, or when the object found is of
// another class, since the cast is checked.
EntityObjectClass* FindSceneEntity(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<EntityObjectClass*>(graph->FindEntity(key)) : nullptr;
}

// Builds the entity but does not put it in the scene; the caller must add it. The script is looked
// up by type alone, so the id plays no part in whether a building can be shown.
EntityObjectClass* MakeEntity(const HalixID2& key, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                              const D3DXVECTOR3& scale, uint32_t flag) {
    const EntityScript* script = EntityTemplateDb::FindScript(key.m_Type);
    if (!script) {
        ClientLog("siege: building 0x%X has no script; not shown", key.m_Type);
        return nullptr;
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    EntityObjectClass* entity = graph ? EntityTemplateDb::AllocEntityObject(&key) : nullptr;
    if (!entity) {
        ClientLog("siege: no entity for building 0x%X:0x%X", key.m_Type, key.m_ID);
        return nullptr;
    }
    entity->Setup(&key, script->m_Text2.c_str(), &position, &rotation, &scale, flag, StateID(kStandState));
    return entity;
}

void RemoveSceneEntity(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // An entity can only be found through an existing graph, so the graph pointer needs no check
    // of its own below.
    EntityObjectClass* entity = FindSceneEntity(key);
    if (!entity) return;
    // Taken out of the graph before it is released, so that the graph is not left pointing at a
    // freed entity.
    graph->RemoveEntityByKey(key);
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(entity);
    else
        delete entity;
}

}  // namespace

bool ZeravClientSiegeCastleCalculateHelper::AdjustToGround(D3DXVECTOR3* position) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    float height = 0.0f;
    // On failure the position keeps its old y, and false tells the caller that it was not
    // grounded.
    if (!terrain || !terrain->GetHeight(position->x, position->z, &height)) return false;
    position->y = height;
    return true;
}

// Turns the point about the vertical axis by rotation.y, then adds the origin; the x and z
// rotations are ignored. With a quarter turn, (0, 0, 10) becomes (10, 0, 0) before the origin is
// added.
bool ZeravClientSiegeCastleCalculateHelper::LocalToWorld(const D3DXVECTOR3& origin,
                                                         const D3DXVECTOR3& rotation, D3DXVECTOR3* point) {
    const float c = std::cos(rotation.y), s = std::sin(rotation.y);
    // The copy is needed because x is overwritten before the z line reads it.
    const D3DXVECTOR3 p = *point;
    point->x = p.x * c + p.z * s + origin.x;
    point->y = p.y + origin.y;
    point->z = p.z * c - p.x * s + origin.z;
    return true;
}

bool ZeravClientSiegeCastleCalculateHelper::WorldToLocal(const D3DXVECTOR3& origin,
                                                         const D3DXVECTOR3& rotation, D3DXVECTOR3* point) {
    const float c = std::cos(rotation.y), s = std::sin(rotation.y);
    // The exact reverse of LocalToWorld: the origin comes off first, then the opposite turn is
    // applied, so (10, 0, 0) at a quarter turn goes back to (0, 0, 10). A change to one needs the
    // same change in the other.
    const float x = point->x - origin.x, z = point->z - origin.z;
    point->x = x * c - z * s;
    point->y -= origin.y;
    point->z = z * c + x * s;
    return true;
}

void ZeravClientSiegeCastle_EventProcessor::OnBuildingAppear(const HalixID2& key, const D3DXVECTOR3& position,
                                                             const D3DXVECTOR3& rotation, uint32_t instance) {
    // A key shown twice would leave the first entity behind in the scene.
    if (FindSceneEntity(key)) RemoveSceneEntity(key);
    const D3DXVECTOR3 one(1, 1, 1);
    EntityObjectClass* entity =
        MakeEntity(key, position, rotation, one, IsCastleBinderBuilding(key) ? 0u : 1u);
    if (!entity) return;
    if (HalixActorClass* actor = entity->GetActor()) actor->SetInstanceIndex(instance);
    // MakeEntity returns an entity only when the graph exists, so the instance is used unchecked.
    SceneGraphClass::GetInstance()->AddEntity(entity);
}

void ZeravClientSiegeCastle_EventProcessor::OnBuildingDisappear(const HalixID2& key) {
    RemoveSceneEntity(key);
}

void ZeravClientSiegeCastle_EventProcessor::OnBuildingLookChange(const HalixID2& key, uint32_t instance) {
    EntityObjectClass* entity = FindSceneEntity(key);
    if (HalixActorClass* actor = entity ? entity->GetActor() : nullptr) actor->SetInstanceIndex(instance);
}

void ZeravClientSiegeCastle_EventProcessor::OnCastleEnterView(CSiegeCastle* castle) {
    // A castle that already has a list is skipped, so a repeated event does not double its
    // decorations.
    if (!castle || !castle->IsInView() || DecorationLists().count(castle->GetCastleIndex())) return;
    std::vector<SiegePlacement> placements;
    castle->GetObjectPlacements(&placements);
    for (const SiegePlacement& p : placements) {
        // Counted before the script check, so a type without a script uses up a number too. Three
        // placements take base + 1 to base + 3, and the same castle seen again takes base + 4 to
        // base + 6.
        ++g_DecorationCounter;
        const HalixID2 key(p.typeWord, kDecorationIdBase + g_DecorationCounter);
        if (!EntityTemplateDb::FindScript(p.typeWord)) continue;
        D3DXVECTOR3 scale(1, 1, 1);
        // Only types with 30 in the high word, such as 0x1E0001, take the scale of their layout
        // record, with z raised to at least 120: 40 becomes 120, 200 stays. Others are shown at
        // scale 1.
        if ((p.typeWord >> 16) == 30) {
            scale = p.scale;
            if (scale.z < 120.0f) scale.z = 120.0f;
        }
        EntityObjectClass* entity = MakeEntity(key, p.position, p.rotation, scale, 1);
        if (!entity) continue;
        SceneGraphClass::GetInstance()->AddEntity(entity);
        DecorationLists()[castle->GetCastleIndex()].push_back(key);
    }
}

void ZeravClientSiegeCastle_EventProcessor::OnCastleLeaveView(CSiegeCastle* castle) {
    if (!castle) return;
    auto it = DecorationLists().find(castle->GetCastleIndex());
    if (it == DecorationLists().end()) return;
    for (const HalixID2& key : it->second) RemoveSceneEntity(key);
    DecorationLists().erase(it);
}

// Plays the effect named in the tree for the building's current status. Does nothing when the
// record, entity, tree, entry or effect name is absent.
void ZeravClientSiegeCastle_EventProcessor::PlayStatusEffect(CSiegeCastle* castle, uint32_t index) {
    SiegeBuildingRecord rec;
    if (!castle || !castle->GetSubBuildingInfo(index, &rec)) return;
    EntityObjectClass* entity = FindSceneEntity(rec.key);
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    const CSiegeBuildingTree* tree = mgr ? mgr->GetBuildingTree(rec.key.m_Type) : nullptr;
    SiegeBuildingTreeEntry entry;
    if (!entity || !tree || !tree->GetEntry(rec.status, &entry) || entry.effectName.empty()) return;
    Services().Effects().CreateNamedEffect(entity, entry.effectName.c_str());
}

void ZeravClientSiegeCastle_EventProcessor::OnSubBuildingAdded(CSiegeCastle* castle, uint32_t index,
                                                               uint32_t) {
    PlayStatusEffect(castle, index);
}

void ZeravClientSiegeCastle_EventProcessor::OnSubBuildingStatusChanged(CSiegeCastle* castle, uint32_t index,
                                                                       uint32_t, uint32_t) {
    SiegeBuildingRecord rec;
    if (!castle || !castle->GetSubBuildingInfo(index, &rec)) return;
    EntityObjectClass* entity = FindSceneEntity(rec.key);
    if (!entity) return;
    // Old effects stop first, so those of two statuses do not overlap; a new status without an
    // effect leaves the building with none. The status is read back from the castle, so it must be
    // stored there before this event is sent.
    Services().Effects().StopAllEffects(entity);
    PlayStatusEffect(castle, index);
}

// Returns a copy, which stays valid after the castle leaves view and its list is erased.
std::vector<HalixID2> ZeravClientSiegeCastle_EventProcessor::GetDecorationKeys(uint32_t castleIndex) {
    auto it = DecorationLists().find(castleIndex);
    return it == DecorationLists().end() ? std::vector<HalixID2>() : it->second;
}

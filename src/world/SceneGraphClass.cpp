/*
 * Registers scene entities, finds them by key and decides what is drawn. An entity added here may
 * enter a manager chosen by its kind, gets a sphere in one of three sphere trees, and may join a
 * distance-sorted key list used for targeting. A frustum test walks the trees, whose callbacks
 * refill m_Visible; Render, the reflections and the ground item search then read that list, so the
 * test has to run before them. Removal undoes the registration in reverse reach: key lists first,
 * while the key can still be looked up, then the sphere, then the manager entry. Creating entities
 * and talking to the minimap or shadow code goes through the shared hooks, and freeing goes
 * through m_Releaser.
 */
#include "world/SceneGraphClass.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "world/EntityCollisionBase.h"
#include "world/HCamera.h"
#include "world/HalixClientShadowClass.h"
#include "world/PhysicsClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr uint32_t kSceneKindPlayer = 3;
constexpr uint32_t kSceneKindMonster = 4;
constexpr uint32_t kSceneKindNpc = 5;
constexpr uint32_t kSceneKindGroundItem = 11;

// Feature 74 keeps monsters out of the next-monster list, but automatic hunting (151) picks its
// targets from it, so with 151 the list is kept.
bool MonsterListKept() {
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    // False in one case only: 74 on and 151 off. Removal from the list does not ask this, so keys
    // added earlier still leave normally.
    return !features.IsEnabled(74) || features.IsEnabled(151);
}
constexpr uint32_t kSceneKindPet = 27;
constexpr uint32_t kSceneKindRider = 28;
constexpr uint32_t kSceneKindMarker49 = 49;
constexpr uint32_t kSceneKindStatue = 71;
constexpr uint32_t kSceneKindMarker76 = 76;
// Exclusive limit for kind 10: serial 655759 gets no manager, 655760 is the first that does.
constexpr uint32_t kSceneKind10SerialLimit = 655759;
constexpr uint32_t kSceneMoneyType = 0xB0000;
constexpr uint16_t kSceneBattleModeMessage = 0x1827;

uint32_t SceneKindOf(const SceneGraphEntity& e) {
    return SceneGraphEntity::KindOf(e.GetSceneKey());
}

// Height counts too, so something straight above the player is as far away as its height
// difference.
float SceneGraphDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// One set of hooks shared by all scene graphs, built on the first call. A hook may be unset, which
// is why callers test it before calling it.
SceneGraphHooks& SceneGraphClass::Hooks() {
    static SceneGraphHooks hooks;
    return hooks;
}

SceneGraphClass::SceneGraphClass(Halix3DClass* system, HalixWorldClass* world, void* worldArgument,
                                 const D3DXVECTOR3& centre, float capacity, float rootSize, float leafSize,
                                 float gravy)
    : m_pSystem(system), m_pWorld(world), m_pWorldArgument(worldArgument) {
    // Converting an out-of-range float to int is undefined, so the range is checked before the
    // cast. Zero, negative values, NaN and anything from 1e7 up fall back to 1 and are not clamped
    // to the nearest limit.
    int treeCapacity = capacity > 0.0f && capacity < 1e7f ? static_cast<int>(capacity) : 1;
    m_pSolidTree = std::make_unique<SpherePackFactory>(centre, treeCapacity, rootSize, leafSize, gravy);
    m_pPlainTree = std::make_unique<SpherePackFactory>(centre, treeCapacity, rootSize, leafSize, gravy);
    // The net tree ignores the capacity argument and has a fixed size of its own.
    m_pNetTree = std::make_unique<SpherePackFactory>(centre, 2000, rootSize, leafSize, gravy);
    // With no system there is no camera to fetch; the code that uses m_pCamera tests it for null.
    if (system != nullptr) m_pCamera = system->GetCamera();
    // An effect number of -1 makes UpdateGroupMarker return early, which turns group markers off.
    if (Hooks().groupMarkerEffect) m_nGroupMarkerEffect = Hooks().groupMarkerEffect();
}

SceneGraphClass::~SceneGraphClass() {
    // Another scene graph may already have taken over as the instance, so the pointer is cleared
    // only if it is this one.
    if (s_pInstance == this) s_pInstance = nullptr;
    for (auto& manager : m_Managers) {
        // The node is detached before the release because the trees go away with this object. The
        // releaser runs while the map is being walked, so it must not add or remove entries in it;
        // the map is emptied only after the loop.
        for (auto& [key, entity] : manager.Entities()) {
            entity->SetSceneNode(nullptr);
            if (m_Releaser) m_Releaser(entity);
        }
        manager.Clear();
    }
}

// The player is held by key and looked up on each call. Once it has left its manager this returns
// null instead of a dangling pointer, so callers have to test the result.
SceneGraphEntity* SceneGraphClass::GetLocalPlayer() const {
    return m_LocalPlayerKey.IsNull() ? nullptr : FindEntity(m_LocalPlayerKey);
}

SceneGraphEntity* SceneGraphClass::FindEntity(const HalixID2& key) const {
    // Only four managers are consulted. A key whose entity is registered under kKind10, kKind12,
    // kKind17 or kKind30 is searched for in the net manager instead.
    switch (SceneGraphEntity::KindOf(key)) {
        case kSceneKindPlayer:
            return m_Managers[kPlayerManager].FindEntity(key);
        case 50:
            return m_Managers[kKind50].FindEntity(key);
        case 62:
            return m_Managers[kKind62].FindEntity(key);
        default:
            // Only server-driven kinds ever enter the net-entity manager.
            return m_Managers[kNetManager].FindEntity(key);
    }
}

SceneGraphEntity* SceneGraphClass::FindNetEntityByType(uint32_t typeWord) const {
    return m_Managers[kNetManager].FindByTypeWord(typeWord);
}

SceneGraphEntity* SceneGraphClass::FindNetEntityById(uint32_t id) const {
    return m_Managers[kNetManager].FindBySerial(id);
}

SceneGraphEntity* SceneGraphClass::FindPlayerById(uint32_t id) const {
    return m_Managers[kPlayerManager].FindBySerial(id);
}

// The order of the tests matters: a player goes to the player manager even with the net bit set,
// and the net bit wins over the kind, so a kind 12 entity with that bit lands in the net manager.
// kManagerCount means no manager: such an entity still gets a sphere and can be drawn, but it has
// no entry to be found by key.
SceneGraphClass::Manager SceneGraphClass::GetEntityManagerFor(const SceneGraphEntity* entity) const {
    const HalixID2& key = entity->GetSceneKey();
    uint32_t kind = SceneGraphEntity::KindOf(key);
    if (kind == kSceneKindPlayer) return kPlayerManager;
    if (entity->GetSceneKindClass() & kNetEntityBit) return kNetManager;
    switch (kind) {
        case 10:
            return key.m_ID > kSceneKind10SerialLimit ? kKind10 : kManagerCount;
        case 12:
            return kKind12;
        case 17:
            return kKind17;
        case 30:
            return kKind30;
        case 50:
            return kKind50;
        case 62:
            return kKind62;
        default:
            return kManagerCount;
    }
}

// Unregister calls this again to find the tree that must take the sphere back, so the answer has
// to be the same on adding and on removal. Key kind, net bit and collision kind must therefore not
// change in a way that picks another tree while the entity holds a node.
SpherePackFactory* SceneGraphClass::GetSpherePackFor(const SceneGraphEntity* entity) {
    if (SceneGraphEntity::KindOf(entity->GetSceneKey()) == kSceneKindPlayer ||
        (entity->GetSceneKindClass() & kNetEntityBit))
        return m_pNetTree.get();
    const EntityCollisionBase* collision = entity->GetSceneCollision();
    if (collision != nullptr && collision->GetKind() != 0) return m_pSolidTree.get();
    return m_pPlainTree.get();
}

void SceneGraphClass::SortByDistance(std::vector<HalixID2>& keys) const {
    SceneGraphEntity* player = GetLocalPlayer();
    // Without a local player, distances are measured from the world origin.
    D3DXVECTOR3 from = player != nullptr ? player->GetScenePosition() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // Keys whose entity is gone sort last, so the order stays a strict weak ordering.
    std::vector<std::tuple<bool, float, HalixID2>> order;
    order.reserve(keys.size());
    // The distance is worked out once per key, which spares two lookups per comparison and keeps
    // the values fixed during the sort. With live entities at 300 and 50 and one key whose entity
    // is gone, the result is 50, 300, gone.
    for (const HalixID2& key : keys) {
        SceneGraphEntity* e = FindEntity(key);
        order.emplace_back(e == nullptr,
                           e != nullptr ? SceneGraphDistance(from, e->GetScenePosition()) : 0.0f, key);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (std::get<0>(a) != std::get<0>(b)) return !std::get<0>(a);
        return std::get<1>(a) < std::get<1>(b);
    });
    // The keys are written back in place and none is dropped, so a stale key stays in the list at
    // its end.
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = std::get<2>(order[i]);
}

void SceneGraphClass::AddEntity(SceneGraphEntity* entity) {
    if (entity == nullptr) return;
    Manager manager = GetEntityManagerFor(entity);
    if (manager != kManagerCount) {
        // A second entity under a registered identity is reported and stays out of the scene.
        SceneGraphEntity* holder = m_Managers[manager].FindEntity(entity->GetSceneKey());
        // The holder has to be read before this call; afterwards the lookup would find the entity
        // just added and a first registration would look like a duplicate. The call is made for a
        // duplicate as well, since the manager does the reporting.
        m_Managers[manager].AddEntity(entity);
        if (holder != nullptr) return;
    }
    // An entity that already owns a sphere keeps it. One without collision gets radius 0 and is
    // treated as a point by the trees.
    if (entity->GetSceneNode() == nullptr) {
        SpherePackFactory* tree = GetSpherePackFor(entity);
        const EntityCollisionBase* collision = entity->GetSceneCollision();
        float radius = collision != nullptr ? collision->GetBoundingRadius() : 0.0f;
        entity->SetSceneNode(
            tree->CreateSphere(entity->GetScenePosition(), radius, entity, SphereNode::kLeafTree));
        // Queued tree work is run right away. FrustumTest runs the queue of the net tree only, so
        // the solid and plain trees depend on this call.
        tree->ProcessQueues();
    }
    const HalixID2& key = entity->GetSceneKey();
    uint32_t kind = SceneGraphEntity::KindOf(key);
    // Players and NPCs share one list, and the local player's own key is in it as well. A single
    // key needs no sorting.
    if (kind == kSceneKindPlayer || kind == kSceneKindNpc) {
        m_PlayerNpcKeys.push_back(key);
        if (m_PlayerNpcKeys.size() >= 2) SortByDistance(m_PlayerNpcKeys);
    } else if (kind == kSceneKindMonster && MonsterListKept()) {
        m_MonsterKeys.push_back(key);
        SortByDistance(m_MonsterKeys);
    }
    if ((kind == kSceneKindMarker49 || kind == kSceneKindMarker76) && Hooks().minimapMarker)
        Hooks().minimapMarker(*entity, true);
}

void SceneGraphClass::RemoveFromPlayerNpcList(const HalixID2& key, bool battleNotice) {
    auto it = std::find(m_PlayerNpcKeys.begin(), m_PlayerNpcKeys.end(), key);
    if (it == m_PlayerNpcKeys.end()) return;
    m_PlayerNpcKeys.erase(it);
    // The notice looks the entity up by key, so this has to run before the manager entry is
    // removed. A key that was not in the list has already returned above and sends nothing.
    if (battleNotice && CFeatureSwitch::Instance().IsEnabled(146))
        if (SceneGraphEntity* e = FindEntity(key)) SendBattleModeNotice(e);
    if (m_PlayerNpcKeys.size() >= 2) SortByDistance(m_PlayerNpcKeys);
}

void SceneGraphClass::RemoveFromMonsterList(const HalixID2& key) {
    // Stale keys of other entities are swept out in the same pass. The key itself is compared
    // directly because its entity is still registered at this point and the lookup would succeed.
    std::erase_if(m_MonsterKeys, [&](const HalixID2& k) { return k == key || FindEntity(k) == nullptr; });
    SortByDistance(m_MonsterKeys);
}

void SceneGraphClass::RemoveEntity(SceneGraphEntity* entity) {
    Unregister(entity, true);
}

// battleNotice is true for an ordinary removal and false for the purge of expired entities, which
// must not send anything to the server.
void SceneGraphClass::Unregister(SceneGraphEntity* entity, bool battleNotice) {
    if (entity == nullptr) return;
    const HalixID2 key = entity->GetSceneKey();
    uint32_t kind = SceneGraphEntity::KindOf(key);
    if (kind == kSceneKindPlayer || kind == kSceneKindNpc)
        RemoveFromPlayerNpcList(key, battleNotice);
    else if (kind == kSceneKindMonster)
        RemoveFromMonsterList(key);
    if ((kind == kSceneKindMarker49 || kind == kSceneKindMarker76) && Hooks().minimapMarker)
        Hooks().minimapMarker(*entity, false);
    if (SphereNode* node = entity->GetSceneNode()) {
        GetSpherePackFor(entity)->ReleaseSphere(node);
        // Clearing the node keeps a second call from handing the same sphere back twice, and lets
        // AddEntity create a new one later.
        entity->SetSceneNode(nullptr);
    }
    Manager manager = GetEntityManagerFor(entity);
    if (manager != kManagerCount) {
        // The first of two entities under one identity keeps its entry when the second leaves; an
        // identity that is not registered is reported.
        SceneGraphEntity* holder = m_Managers[manager].FindEntity(key);
        if (holder == entity || holder == nullptr) m_Managers[manager].RemoveEntity(key);
    }
    // These lists hold raw pointers, which would dangle once the entity is released.
    // m_PreviousVisible is left out because it holds entries only between SwapVisibleLists and
    // EndFrustumTest.
    for (auto* list : {&m_Visible, &m_RangeResults, &m_RayResults, &m_AlwaysDrawn}) {
        size_t erased = std::erase(*list, entity);
        // std::erase returns how many entries went. More than one in m_Visible means the entity
        // was collected twice, which is reported; repeats in the other lists are not.
        if (list == &m_Visible && erased > 1) SendBugReport(0, "doublescenegraphresultvector", "dup");
    }
}

void SceneGraphClass::RemoveEntityByKey(const HalixID2& key) {
    if (SceneGraphEntity* e = FindEntity(key)) RemoveEntity(e);
}

// Hands the entity to the releaser, so the pointer must not be used afterwards. Call it after the
// entity has left the scene. If no releaser is set, nothing is freed.
void SceneGraphClass::Release(SceneGraphEntity* entity) {
    if (m_Releaser) m_Releaser(entity);
}

// An unknown key is ignored. The effect, the pet list and the item pet all need the entity, so
// they are dealt with before it is removed and released.
void SceneGraphClass::DeleteNetEntity(const HalixID2& key) {
    SceneGraphEntity* e = FindEntity(key);
    if (e == nullptr) return;
    uint32_t kind = SceneGraphEntity::KindOf(key);
    SceneGraphEntity* player = GetLocalPlayer();
    if (kind == kSceneKindMonster && player != nullptr) {
        uint32_t state = e->GetSceneState();
        bool dead = state == 0x80001 || state == 0x80002;
        // Only a monster that vanishes alive and within 1500 units of the player gets the effect.
        // It is started at a position and not on the entity, which is released at the end of this
        // call.
        if (!dead && e->GetSceneHitPoints() > 0 &&
            SceneGraphDistance(e->GetScenePosition(), player->GetScenePosition()) < 1500.0f &&
            player->HasSceneEffectHolder())
            Services().Skills().StartPositionEffect(e->GetScenePosition(), 4, 71);
    }
    if (kind == kSceneKindPet && player != nullptr) {
        // The local player keeps its own list of pet keys, and the key would otherwise stay there
        // after the pet is gone.
        if (std::vector<HalixID2>* pets = player->GetScenePetKeys()) std::erase(*pets, key);
    }
    if (kind == kSceneKindPlayer) e->DetachSceneItemPet();
    RemoveEntity(e);
    Release(e);
}

void SceneGraphClass::PurgeExpiredEntities(const std::vector<SceneGraphEntity*>& expired) {
    for (SceneGraphEntity* e : expired) {
        if (e == nullptr) continue;
        // Every occurrence leaves every list (a stale key would outlive the entity); the purge tells the
        // server nothing. Pooled entities go back through the factory, never delete.
        Unregister(e, false);
        Release(e);
    }
}

void SceneGraphClass::ClearAll() {
    // Net entities go before players, so the local player still exists while monsters and pets are
    // deleted and its pet list can be kept in step.
    for (Manager manager : {kNetManager, kPlayerManager}) {
        std::vector<HalixID2> keys;
        // Keys are collected first because DeleteNetEntity erases from the map being walked, which
        // would invalidate the iterator.
        for (const auto& [key, entity] : m_Managers[manager].Entities()) keys.push_back(key);
        for (const HalixID2& key : keys) DeleteNetEntity(key);
    }
    for (SceneGraphEntity* e : Services().Skills().TakeDelayedRemovals()) {
        if (e == nullptr) continue;
        RemoveEntity(e);
        Release(e);
    }
    // The lists are emptied last, which also drops entries of entities that belong to neither
    // manager. m_LocalPlayerKey keeps its value, but its lookup now finds nothing.
    m_AlwaysDrawn.clear();
    m_PlayerNpcKeys.clear();
    m_MonsterKeys.clear();
    m_RangeResults.clear();
    m_RayResults.clear();
    m_Visible.clear();
    m_PreviousVisible.clear();
}

void SceneGraphClass::SetEntityPosition(SceneGraphEntity* entity, float x, float y, float z) {
    if (entity == nullptr) return;
    D3DXVECTOR3 p(x, y, z);
    // The entity's own position is set even when it has no sphere, or when the sphere is already
    // there.
    entity->SetScenePosition(p);
    SphereNode* node = entity->GetSceneNode();
    if (node != nullptr) {
        const D3DXVECTOR3& c = node->GetCentre();
        // The exact comparison is meant to catch an unchanged position only, sparing the tree a
        // move; any difference, however small, moves the sphere.
        if (c.x != x || c.y != y || c.z != z) node->MoveTo(p);
    }
}

// No tree is told, because turning an entity does not change its bounding sphere.
D3DXVECTOR3* SceneGraphClass::SetEntityRotation(SceneGraphEntity* entity, float x, float y, float z) {
    if (entity == nullptr) return nullptr;
    return entity->SetSceneRotation(D3DXVECTOR3(x, y, z));
}

// The order is fixed: the old list is put aside, the three trees append to the emptied m_Visible
// through OnVisibilityTest, and EndFrustumTest compares the two lists.
void SceneGraphClass::FrustumTest(const HalixFrustum& frustum) {
    m_pNetTree->ProcessQueues();
    SwapVisibleLists();
    m_pNetTree->FrustumTest(frustum, this);
    m_pSolidTree->FrustumTest(frustum, this);
    m_pPlainTree->FrustumTest(frustum, this);
    EndFrustumTest();
}

void SceneGraphClass::SwapVisibleLists() {
    m_PreviousVisible = m_Visible;
    m_Visible.clear();
}

void SceneGraphClass::FrustumTest() {
    // Without a camera nothing is tested and m_Visible keeps its earlier contents.
    if (m_pCamera == nullptr) return;
    FrustumTest(*m_pCamera->GetFrustum());
}

void SceneGraphClass::EndFrustumTest() {
    // Sorting by address is what makes the binary search below valid. Render may reorder the list
    // by distance later, so code outside this method must not count on address order.
    std::sort(m_Visible.begin(), m_Visible.end());
    for (SceneGraphEntity* e : m_PreviousVisible) {
        uint32_t kind = SceneKindOf(*e);
        if (kind != kSceneKindPlayer && kind != kSceneKindMonster) continue;
        if (std::binary_search(m_Visible.begin(), m_Visible.end(), e)) continue;
        // A player or monster that was visible in the last test and is not now gives its shadow
        // surfaces back, before new ones are handed out below.
        if (!e->ReleaseSceneShadowSurfaces())
            SendBugReport(123, "actor null", "SceneGraphClass::EndFrustumTest()");
    }
    m_PreviousVisible.clear();
    m_PreviousVisible.shrink_to_fit();
    if (Hooks().renderMode && Hooks().renderMode() == 2) {
        SceneGraphEntity* player = GetLocalPlayer();
        // Five surfaces are shared out per test, the local player first. If it takes 2, the others
        // get 3 between them, served in the list's address order and not by distance, until the
        // budget is used up.
        int budget = 5;
        if (player != nullptr) budget -= player->AcquireSceneShadowSurfaces(budget);
        for (SceneGraphEntity* e : m_Visible) {
            if (budget <= 0) break;
            uint32_t kind = SceneKindOf(*e);
            if (e == player || (kind != kSceneKindPlayer && kind != kSceneKindMonster)) continue;
            budget -= e->AcquireSceneShadowSurfaces(budget);
        }
    }
    if (Hooks().registerStaticShadows) Hooks().registerStaticShadows(m_Visible);
}

// The vector holds the centre in x, y, z and the radius in w. This and the other collect methods
// replace m_RangeResults, so a caller must finish with one result before asking for the next.
void SceneGraphClass::CollectInRangeNetAndPlain(D3DXVECTOR4 sphere) {
    m_RangeResults.clear();
    D3DXVECTOR3 c(sphere.x, sphere.y, sphere.z);
    m_pNetTree->RangeTest(c, sphere.w, this);
    m_pPlainTree->RangeTest(c, sphere.w, this);
}

void SceneGraphClass::CollectInRangeNetAndSolid(D3DXVECTOR4 sphere) {
    m_RangeResults.clear();
    D3DXVECTOR3 c(sphere.x, sphere.y, sphere.z);
    m_pNetTree->RangeTest(c, sphere.w, this);
    m_pSolidTree->RangeTest(c, sphere.w, this);
}

// Results come in tree order, net, solid, then plain, and are not sorted by distance.
void SceneGraphClass::CollectInRangeAll(D3DXVECTOR4 sphere) {
    m_RangeResults.clear();
    D3DXVECTOR3 c(sphere.x, sphere.y, sphere.z);
    m_pNetTree->RangeTest(c, sphere.w, this);
    m_pSolidTree->RangeTest(c, sphere.w, this);
    m_pPlainTree->RangeTest(c, sphere.w, this);
}

void SceneGraphClass::CollectInRangeSolid(D3DXVECTOR4 sphere) {
    m_RangeResults.clear();
    m_pSolidTree->RangeTest(D3DXVECTOR3(sphere.x, sphere.y, sphere.z), sphere.w, this);
}

SceneGraphEntity* SceneGraphClass::GetNearbyCombatantAt(size_t n) {
    if (m_PlayerNpcKeys.empty() || n >= m_PlayerNpcKeys.size()) return nullptr;
    // The list is sorted again on each call, so n is a rank by present distance, 0 being the
    // nearest, and not a lasting index.
    SortByDistance(m_PlayerNpcKeys);
    SceneGraphEntity* e = FindEntity(m_PlayerNpcKeys[n]);
    SceneGraphEntity* player = GetLocalPlayer();
    if (e == nullptr) return nullptr;
    D3DXVECTOR3 from = player != nullptr ? player->GetScenePosition() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // As the list runs from near to far, a null for rank n means that the higher ranks are too far
    // or gone as well. GetNextTabTarget relies on this to end its round.
    if (SceneGraphDistance(from, e->GetScenePosition()) > 2000.0f) return nullptr;
    return e;
}

// m_nTabIndex carries on between calls. NPCs are returned as they come; players are skipped when
// hidden or when flag 0x80 is set. With the local player, NPC A, a hidden player and NPC C in
// range, no flags set and nobody moving, successive calls give the player, A, C, null, and then
// the player again.
SceneGraphEntity* SceneGraphClass::GetNextTabTarget() {
    SceneGraphEntity* player = GetLocalPlayer();
    for (;;) {
        SceneGraphEntity* e = GetNearbyCombatantAt(m_nTabIndex);
        if (e == nullptr) {
            m_nTabIndex = 0;
            return nullptr;
        }
        // Raised before the checks, so a skipped entry is not looked at again and the loop is
        // bound to end.
        ++m_nTabIndex;
        if (SceneKindOf(*e) != kSceneKindPlayer) return e;
        bool hidden = e != player && Services().Skills().ShouldHideEntity(e);
        if (!hidden && (e->GetScenePlayerFlags() & 0x80) == 0) return e;
    }
}

SceneGraphEntity* SceneGraphClass::GetNextNearbyMonster() {
    SceneGraphEntity* player = GetLocalPlayer();
    // The order is refreshed only after the player has moved more than 100 units from where this
    // method last sorted, and the round then restarts at the nearest monster. Sorting on each call
    // would shuffle the list under the index and could repeat or miss monsters.
    if (player != nullptr && SceneGraphDistance(player->GetScenePosition(), m_MonsterSortOrigin) > 100.0f) {
        SortByDistance(m_MonsterKeys);
        m_MonsterSortOrigin = player->GetScenePosition();
        m_nNearbyMonsterIndex = 0;
    }
    if (m_MonsterKeys.empty()) return nullptr;
    // The modulo wraps the round and copes with a list that has shrunk since the last call. With
    // three monsters and index 3, entry 0 is returned and index 1 stored.
    uint32_t i = m_nNearbyMonsterIndex % static_cast<uint32_t>(m_MonsterKeys.size());
    m_nNearbyMonsterIndex = i + 1;
    return FindEntity(m_MonsterKeys[i]);
}

void SceneGraphClass::OnVisibilityTest(const HalixFrustum& /*frustum*/, SphereNode* node, int state) {
    // The cast relies on AddEntity having passed a SceneGraphEntity pointer as the sphere's user
    // data; the ray and range callbacks rely on it too.
    auto* e = static_cast<SceneGraphEntity*>(node->GetUserData());
    if (state == HalixFrustum::kOutside || e == nullptr) return;
    // Called on each frustum test that finds the entity in view, not just on the first.
    e->OnSceneEnterView();
    m_Visible.push_back(e);
}

void SceneGraphClass::OnRayTest(const D3DXVECTOR3& /*start*/, const D3DXVECTOR3& /*offset*/,
                                SphereNode* node) {
    auto* e = static_cast<SceneGraphEntity*>(node->GetUserData());
    // Several hits on one entity leave a single entry; the visible and range lists do no such
    // check.
    if (e != nullptr && std::find(m_RayResults.begin(), m_RayResults.end(), e) == m_RayResults.end())
        m_RayResults.push_back(e);
}

void SceneGraphClass::OnRangeTest(const D3DXVECTOR3& /*centre*/, float /*radius*/, SphereNode* node,
                                  int state) {
    auto* e = static_cast<SceneGraphEntity*>(node->GetUserData());
    if (state != HalixFrustum::kOutside && e != nullptr) m_RangeResults.push_back(e);
}

void SceneGraphClass::AddNetEntity(EntityCreateInfo& record, const GR_NewEntityItem* items) {
    const SceneGraphHooks& hooks = Hooks();
    if (!hooks.recordKey) return;
    HalixID2 key = hooks.recordKey(record);
    uint32_t kind = SceneGraphEntity::KindOf(key);
    // The hook returns a pointer into the record, so correcting the height here changes the record
    // itself, and the entity is then created from the corrected position.
    D3DXVECTOR3* position = hooks.recordPosition ? hooks.recordPosition(record) : nullptr;
    // The server's NPC heights are kept; everything else stands on the ground here.
    if (kind != kSceneKindNpc && position != nullptr && PhysicsClass::GetInstance() != nullptr) {
        D3DXVECTOR3 normal;
        PhysicsClass::GetInstance()->GetGroundHeight(key, position, &normal, 100);
    }
    // A key that is already known creates no second entity; the record is dropped.
    if (FindEntity(key) != nullptr || !hooks.createFromServerRecord) return;
    // The factory is expected to put the entity into the scene itself. The sphere node is used
    // below as the sign that it did.
    SceneGraphEntity* e = hooks.createFromServerRecord(record, items);
    if (e == nullptr) return;
    // A record the scene would not take (a light, or a second entity under a registered identity)
    // goes back to the factory instead of being lost.
    if (e->GetSceneNode() == nullptr) {
        Release(e);
        return;
    }
    if (kind != kSceneKindMarker76) return;
    SceneGraphEntity* player = GetLocalPlayer();
    uint32_t owner = 0;
    // The owner is compared only after markerOwner has returned true and filled it in. The effect
    // therefore starts only on a marker belonging to the local player.
    if (player != nullptr && hooks.markerOwner && hooks.markerOwner(key.m_Type, &owner) &&
        hooks.localPlayerNumber && owner == hooks.localPlayerNumber() && e->HasSceneEffectHolder())
        Services().Skills().StartEntityEffect(e, 14, 111);
}

SceneGraphEntity* SceneGraphClass::AddLocalPlayer(EntityCreateInfo& record) {
    const SceneGraphHooks& hooks = Hooks();
    if (!hooks.recordKey || !hooks.createLocalPlayer) return nullptr;
    HalixID2 key = hooks.recordKey(record);
    D3DXVECTOR3* position = hooks.recordPosition ? hooks.recordPosition(record) : nullptr;
    if (position != nullptr && PhysicsClass::GetInstance() != nullptr) {
        D3DXVECTOR3 normal;
        PhysicsClass::GetInstance()->GetGroundHeight(key, position, &normal, 100);
    }
    SceneGraphEntity* player = hooks.createLocalPlayer(record);
    if (player == nullptr) {
        // A null key makes GetLocalPlayer return null, so nothing goes on using the key of an
        // earlier player.
        m_LocalPlayerKey = HalixID2();
        return nullptr;
    }
    // Set before AddEntity, because that call sorts the key lists by distance from the local
    // player and finds it through this key.
    m_LocalPlayerKey = player->GetSceneKey();
    if (HCamera* camera = HCamera::GetInstance()) camera->Attach(TerrainSystemClass::GetInstance(), player);
    // Unlike the factory in AddNetEntity, createLocalPlayer leaves the registration to this
    // method.
    AddEntity(player);
    if (HCamera* camera = HCamera::GetInstance()) camera->Update(0.1f);
    return player;
}

void SceneGraphClass::CountAttackers() {
    // Counts are reset first, so a monster that nobody targets any more drops to 0; the loop at
    // the end only reaches monsters with at least one attacker.
    for (const auto& [key, e] : m_Managers[kNetManager].Entities())
        if (SceneGraphEntity::KindOf(key) == kSceneKindMonster) e->SetSceneAttackerCount(0);
    std::map<SceneGraphEntity*, int32_t> counts;
    for (const auto& [key, player] : m_Managers[kPlayerManager].Entities()) {
        HalixID2 target = player->GetSceneTargetKey();
        if (target.IsNull() || SceneGraphEntity::KindOf(target) != kSceneKindMonster) continue;
        // Three players with the same target give that monster a count of 3. A target that is no
        // longer registered is skipped.
        if (SceneGraphEntity* monster = FindEntity(target)) ++counts[monster];
    }
    for (const auto& [monster, count] : counts) monster->SetSceneAttackerCount(count);
}

void SceneGraphClass::Update() {
    // Runs before the managers update, so entities see this frame's attacker counts. Expired
    // entities are purged only after the updates and the projectiles are done.
    CountAttackers();
    m_Managers[kPlayerManager].UpdateAll(true);
    m_Managers[kNetManager].UpdateAll(false);
    for (Manager m : {kKind17, kKind12, kKind10, kKind30, kKind50, kKind62}) m_Managers[m].UpdateAll(false);
    Services().Skills().UpdateProjectiles();
    // Copies: purging may run handlers that touch the managers.
    const std::vector<SceneGraphEntity*> expiredPlayers = m_Managers[kPlayerManager].GetRemovalList();
    const std::vector<SceneGraphEntity*> expiredNet = m_Managers[kNetManager].GetRemovalList();
    PurgeExpiredEntities(expiredPlayers);
    PurgeExpiredEntities(expiredNet);
}

bool SceneGraphClass::Outside(const SceneGraphEntity& entity) const {
    const EntityCollisionBase* collision = entity.GetSceneCollision();
    // Without a camera or collision the entity counts as inside and is not culled.
    if (m_pCamera == nullptr || collision == nullptr) return false;
    const D3DXVECTOR3& p = entity.GetScenePosition();
    const float centre[3] = {p.x, p.y, p.z};
    // Uses the entity's present position and radius, not the sphere in the tree.
    return m_pCamera->GetFrustum()->CullSphere(6, centre, collision->GetBoundingRadius()) ==
           HalixFrustum::kOutside;
}

void SceneGraphClass::FlushSceneObjects(bool withWater) {
    // What the entities queued is drawn only when the 3D system flushes.
    if (m_pSystem == nullptr) return;
    if (!withWater || m_pWorld == nullptr) return m_pSystem->RenderSceneObjects(false, 0.0f, nullptr);
    // The water's waves run on the frame's step.
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    // Without a system clock the water is drawn with a step of 0.
    const float step = clock ? static_cast<float>(clock->GetStep()) : 0.0f;
    m_pSystem->RenderSceneObjects(false, step, TerrainSystemClass::GetInstance());
}

void SceneGraphClass::ResetRiderFlags() {
    // A rider can be in either list, so both are covered. This happens before anything is drawn,
    // since the flags record what has been drawn.
    for (auto* list : {&m_AlwaysDrawn, &m_Visible})
        for (SceneGraphEntity* e : *list)
            if (SceneKindOf(*e) == kSceneKindRider) e->ResetSceneDrawnFlags();
}

void SceneGraphClass::Render() {
    const SceneGraphHooks& hooks = Hooks();
    SkillServices& skills = Services().Skills();
    TargetingServices& mouse = Services().Targeting();
    // Opens the mouse frame, which has to be closed with false on both ways out of this method.
    mouse.MouseFrame(true);
    ResetRiderFlags();
    if (!m_AlwaysDrawn.empty()) {
        for (SceneGraphEntity* e : m_AlwaysDrawn) e->SceneRender(1, 0, 0, 0);
        FlushSceneObjects(false);
    }
    if (!m_bDrawWorldEntities) {
        mouse.MouseFrame(false);
        return;
    }
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    // With LOCALMODE set, visible monsters are also updated from here.
    if (variables != nullptr && variables->GetFloat("LOCALMODE") != 0.0f) {
        for (SceneGraphEntity* e : m_Visible)
            if (SceneKindOf(*e) == kSceneKindMonster) e->SceneUpdate();
    }
    SceneGraphEntity* player = GetLocalPlayer();
    if (player != nullptr) {
        D3DXVECTOR3 from = player->GetScenePosition();
        // Near to far, so that the draw cap below goes to the nearest players. The sort is stable,
        // which keeps entities at equal distance in the same relative order.
        std::stable_sort(m_Visible.begin(), m_Visible.end(), [&](SceneGraphEntity* a, SceneGraphEntity* b) {
            return SceneGraphDistance(from, a->GetScenePosition()) <
                   SceneGraphDistance(from, b->GetScenePosition());
        });
    }
    if (hooks.drawStaticShadows) hooks.drawStaticShadows();
    // With no hook the cap is practically unlimited.
    int cap = INT32_MAX;
    bool hide = false;
    if (hooks.playerDrawCap) hooks.playerDrawCap(&cap, &hide);
    int drawnPlayers = 0;
    for (SceneGraphEntity* e : m_Visible) {
        // Entities marked as drawn last wait for the pass near the end. Those without collision
        // are drawn in neither pass.
        if (e->IsSceneDrawnLast() || e->GetSceneCollision() == nullptr || Outside(*e)) continue;
        if (SceneKindOf(*e) == kSceneKindPlayer && e != player) {
            // With a cap of 2 and five other players in view, the two nearest are rendered and the
            // other three get only an info sprite, or nothing when hide is set. The local player
            // is outside the count.
            if (drawnPlayers < cap) {
                ++drawnPlayers;
                e->SceneRender(1, 0, 0, 0);
            } else if (!hide && hooks.drawInfoSprite) {
                hooks.drawInfoSprite(e);
            }
            continue;
        }
        UpdateGroupMarker(e->GetSceneKey());
        e->SceneRender(1, 0, 0, 0);
    }
    FlushSceneObjects(true);
    if (HalixClientShadowClass* blobs = HalixClientShadowClass::GetInstance()) blobs->Render({});
    if (hooks.renderMode && hooks.renderMode() == 2 && m_pCamera != nullptr) {
        // Only these kinds take part in the shadow pass.
        static constexpr uint32_t kShadowKinds[] = {3, 4, 5, 11, 27, 49, 51, 62, 71, 76};
        const D3DXVECTOR3& eye = *m_pCamera->GetEyePosition();
        int shadowPlayers = 0;
        for (SceneGraphEntity* e : m_Visible) {
            uint32_t kind = SceneKindOf(*e);
            if (std::find(std::begin(kShadowKinds), std::end(kShadowKinds), kind) == std::end(kShadowKinds))
                continue;
            // The cap applies to shadows with a counter of its own, raised only after the
            // remaining tests have passed, so a hidden or distant player does not use up a place.
            if (kind == kSceneKindPlayer && e != player && shadowPlayers >= cap) continue;
            if (SceneGraphDistance(eye, e->GetScenePosition()) >= 3000.0f) continue;
            if (skills.ShouldHideEntity(e)) continue;
            if (e->GetSceneCollision() == nullptr || Outside(*e)) continue;
            if (kind == kSceneKindPlayer && e != player) ++shadowPlayers;
            // The mode must go back to 0 after the hook, or later passes would draw the entity in
            // shadow mode. The tests that skip an entity all come before this line.
            e->SetSceneRenderMode(2);
            if (hooks.renderShadow) hooks.renderShadow(e);
            e->SetSceneRenderMode(0);
        }
    }
    skills.RenderProjectiles();
    if (hooks.renderArrows) hooks.renderArrows();
    // With decorations off, entities marked as drawn last are not rendered at all.
    if (m_bDecorationsOn) {
        for (SceneGraphEntity* e : m_Visible)
            if (e->IsSceneDrawnLast() && e->GetSceneCollision() != nullptr && !Outside(*e))
                e->SceneRender(0, 0, 0, 0);
    }
    // Draws what the entities have queued before the effects are rendered.
    FlushSceneObjects(false);
    Services().Effects().RenderEffects();
    mouse.MouseFrame(false);
}

void SceneGraphClass::RenderReflections() {
    HCamera* camera = HCamera::GetInstance();
    if (camera == nullptr) return;
    // Distances are measured from this camera, while Outside tests against the frustum of
    // m_pCamera.
    const D3DXVECTOR3 eye = camera->GetScenePosition();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    for (SceneGraphEntity* e : m_Visible) {
        uint32_t kind = SceneKindOf(*e);
        const D3DXVECTOR3& p = e->GetScenePosition();
        float distance = SceneGraphDistance(eye, p);
        if (kind == kSceneKindPlayer) {
            if (distance >= 3000.0f || Outside(*e)) continue;
            e->SetSceneRenderMode(3);
            e->SceneRender(1, 0, 18, 0);
            e->SetSceneRenderMode(0);
        } else if (kind == 6 || kind == 7) {
            const EntityCollisionBase* collision = e->GetSceneCollision();
            float radius = collision != nullptr ? collision->GetBoundingRadius() : 0.0f;
            if (terrain == nullptr || !terrain->TestAttribute(2, p.x, p.y, p.z)) continue;
            // Large objects are reflected from farther away: radius 1000 keeps the minimum of
            // 10000, while radius 2000 gives 16000. Only objects at a place where the terrain has
            // attribute 2 get this far.
            if (distance >= std::max(10000.0f, 8.0f * radius)) continue;
            e->SetSceneRenderMode(3);
            e->SceneRender(1, 0, 9, 0);
            e->SetSceneRenderMode(0);
        }
    }
    FlushSceneObjects(false);
}

// Looks among visible entities only, so an item behind the camera is not found even when it is the
// closest.
SceneGraphEntity* SceneGraphClass::FindNearestGroundItem() {
    SceneGraphEntity* player = GetLocalPlayer();
    if (player == nullptr) return nullptr;
    float limit = CFeatureSwitch::Instance().IsEnabled(151) ? 4000.0f : 1000.0f;
    SceneGraphEntity* nearest = nullptr;
    SceneGraphEntity* money = nullptr;
    // Both searches start at the limit and compare strictly, so an item exactly 1000 units away is
    // not taken.
    float nearestDistance = limit, moneyDistance = limit;
    for (SceneGraphEntity* e : m_Visible) {
        if (SceneKindOf(*e) != kSceneKindGroundItem) continue;
        float d = SceneGraphDistance(player->GetScenePosition(), e->GetScenePosition());
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = e;
        }
        if (e->GetSceneKey().m_Type == kSceneMoneyType && d < moneyDistance) {
            moneyDistance = d;
            money = e;
        }
    }
    bool blocked = Services().ItemWindows().CheckCanObtainItem() != 0;
    // When items cannot be obtained, money is preferred: with an item at 200 and money at 600, the
    // money is returned. With no money in range the nearest item is still returned.
    if (blocked && nearest != nullptr && money != nullptr && nearest != money) return money;
    return nearest;
}

// Marks monsters that share a group with the local player's pending target, but not the target
// itself. Render calls this for the entities it draws, so markers follow a change of target. If
// the pending target is in group 7, other monsters of group 7 get the marker; after a switch to
// group 9 they lose it when next drawn.
void SceneGraphClass::UpdateGroupMarker(const HalixID2& key) {
    SceneGraphEntity* e = FindEntity(key);
    SceneGraphEntity* player = GetLocalPlayer();
    if (e == nullptr || SceneKindOf(*e) != kSceneKindMonster || m_nGroupMarkerEffect == -1 ||
        player == nullptr || !player->HasSceneTargetObject())
        return;
    HalixID2 pending = player->GetScenePendingTargetKey();
    if (pending.IsNull()) {
        ClearGroupMarker(key);
        return;
    }
    SceneGraphEntity* target = FindEntity(pending);
    // If the pending target cannot be found, or is neither monster nor player, a marker already
    // shown is left as it is.
    if (target == nullptr) return;
    uint32_t targetKind = SceneKindOf(*target);
    if (targetKind != kSceneKindMonster && targetKind != kSceneKindPlayer) return;
    int32_t group = target->GetSceneGroupNumber();
    if (group <= 0 || target == e || group != e->GetSceneGroupNumber() || !e->HasSceneEffectHolder()) {
        ClearGroupMarker(key);
        return;
    }
    // The flag keeps the effect from being started again on each frame.
    if (!e->IsGroupMarkerShown()) {
        Services().Skills().StartEntityEffect(e, 0, 58);
        e->SetGroupMarkerShown(true);
    }
}

void SceneGraphClass::ClearGroupMarker(const HalixID2& key) {
    SceneGraphEntity* e = FindEntity(key);
    if (e == nullptr || !e->IsGroupMarkerShown()) return;
    // The effect number goes into the upper 16 bits, so 5 becomes 0x50000. The flag is cleared
    // even without an effect holder, so the marker can be started again later.
    if (e->HasSceneEffectHolder())
        Services().Skills().StopEntityGameEffect(e, static_cast<uint32_t>(m_nGroupMarkerEffect) << 16);
    e->SetGroupMarkerShown(false);
}

// Makes the local player forget the entity with this key. Target and pending target are tested
// separately because they may differ; the player's own key is ignored.
void SceneGraphClass::ReleaseTargetReference(const HalixID2& key) {
    SceneGraphEntity* player = GetLocalPlayer();
    if (player == nullptr || key == player->GetSceneKey()) return;
    if (player->GetSceneTargetKey() == key) player->ClearSceneTargets();
    if (player->GetScenePendingTargetKey() == key) player->ClearScenePendingTarget();
}

void SceneGraphClass::SendBattleMode(uint8_t inRange, const SceneGraphEntity& other,
                                     const SceneGraphEntity& local) {
    CDisposer* disposer = CDisposer::GetInstance();
    if (disposer == nullptr) return;
    // Byte 0 is the range flag, bytes 1 to 8 are the other entity's type and serial, and bytes 9
    // to 16 the local player's.
    uint8_t payload[17];
    payload[0] = inRange;
    const HalixID2 keys[2] = {other.GetSceneKey(), local.GetSceneKey()};
    for (int k = 0; k < 2; ++k) {
        // Words are split with shifts, lowest byte first, so the layout does not depend on the
        // machine's byte order. The value 0xB0000 is sent as 00 00 0B 00.
        const uint32_t words[2] = {keys[k].m_Type, keys[k].m_ID};
        for (int w = 0; w < 2; ++w)
            for (int b = 0; b < 4; ++b)
                payload[1 + k * 8 + w * 4 + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    }
    disposer->SendProtocol(kSceneBattleModeMessage, payload);
}

// Sends flag 0 for a player leaving the list, provided that player or the local one has the battle
// mode effect. NPCs share the list but cause no message.
void SceneGraphClass::SendBattleModeNotice(SceneGraphEntity* entity) {
    SceneGraphEntity* player = GetLocalPlayer();
    if (entity == nullptr || player == nullptr || SceneKindOf(*entity) != kSceneKindPlayer) return;
    SkillServices& skills = Services().Skills();
    if (skills.HasBattleModeEffect(entity) || skills.HasBattleModeEffect(player))
        SendBattleMode(0, *entity, *player);
}

bool SceneGraphClass::CheckBattleModeRange() {
    SceneGraphEntity* player = GetLocalPlayer();
    if (player == nullptr) return false;
    SkillServices& skills = Services().Skills();
    bool found = false;
    std::vector<HalixID2> keys = m_PlayerNpcKeys;  // sending may not change the list, but stay safe
    // Starts after entry 0, the place a distance sort gives the local player's own key, whose
    // distance is 0.
    for (size_t i = 1; i < keys.size(); ++i) {
        SceneGraphEntity* p = FindEntity(keys[i]);
        if (p == nullptr || SceneKindOf(*p) != kSceneKindPlayer) continue;
        bool pBattle = skills.HasBattleModeEffect(p);
        bool meBattle = skills.HasBattleModeEffect(player);
        // Flag 1 needs both players alive, both with the effect and at most 6000 units apart. Flag
        // 0 goes out only while no such pair has been found: with battle mode players at 3000 and
        // then 7000, the first gets flag 1 and the second no message.
        if (SceneGraphDistance(p->GetScenePosition(), player->GetScenePosition()) <= 6000.0f &&
            !p->IsSceneDead() && !player->IsSceneDead() && pBattle && meBattle) {
            SendBattleMode(1, *p, *player);
            found = true;
        } else if (!found && (pBattle || meBattle)) {
            SendBattleMode(0, *p, *player);
        }
    }
    return found;
}

// Mode 0 is used inside a zone. Outside, only mode 0 is changed to 1, so another nonzero mode is
// kept. The setter is called only when the mode really changes.
void SceneGraphClass::ApplySafeZoneLook(SceneGraphEntity* entity, bool inside) {
    if (inside && entity->GetSceneLookMode() != 0)
        entity->SetSceneLookMode(0);
    else if (!inside && entity->GetSceneLookMode() == 0)
        entity->SetSceneLookMode(1);
}

bool SceneGraphClass::UpdateBattleModeSafeZones() {
    SceneGraphEntity* player = GetLocalPlayer();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (player == nullptr || terrain == nullptr) return false;
    SkillServices& skills = Services().Skills();
    auto battle = [&](const SceneGraphEntity* e) { return skills.HasBattleModeEffect(e); };
    auto inside = [&](const SceneGraphEntity* e) {
        const D3DXVECTOR3& p = e->GetScenePosition();
        return terrain->TestAttribute(1, p.x, p.y, p.z);
    };
    for (size_t i = 1; i < m_PlayerNpcKeys.size(); ++i) {
        SceneGraphEntity* p = FindEntity(m_PlayerNpcKeys[i]);
        // Players without the effect keep whatever look they have, inside or outside.
        if (p == nullptr || SceneKindOf(*p) != kSceneKindPlayer || !battle(p)) continue;
        ApplySafeZoneLook(p, inside(p));
    }
    // False can therefore mean that the player lacks the effect, not only that it stands outside a
    // zone.
    if (!battle(player)) return false;
    bool safe = inside(player);
    ApplySafeZoneLook(player, safe);
    return safe;
}

void SceneGraphClass::UpdateNpcQuestStates() {
    // The map is walked directly, so the update must not add or remove net entities.
    for (const auto& [key, e] : m_Managers[kNetManager].Entities())
        if (SceneGraphEntity::KindOf(key) == kSceneKindNpc) e->UpdateSceneQuestState();
}

// Reaches only the statues registered at the time of the call; one added later does not get the
// value from here.
void SceneGraphClass::SetStatueValue(uint32_t value) {
    for (const auto& [key, e] : m_Managers[kNetManager].Entities())
        if (SceneGraphEntity::KindOf(key) == kSceneKindStatue) e->SetSceneStatueValue(value);
}

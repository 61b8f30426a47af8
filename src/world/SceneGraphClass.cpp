#include "world/SceneGraphClass.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "render/HalixFrustum.h"
#include "world/EntityCollisionBase.h"

namespace {

constexpr uint32_t kSceneKindPlayer = 3;
constexpr uint32_t kSceneKindMonster = 4;
constexpr uint32_t kSceneKindNpc = 5;
constexpr uint32_t kSceneKind10SerialLimit = 655759;

float SceneGraphDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

SceneGraphEntity* SceneGraphFindIn(const std::map<HalixID2, SceneGraphEntity*>& manager,
                                   const HalixID2& key) {
    auto it = manager.find(key);
    return it == manager.end() ? nullptr : it->second;
}

}  // namespace

SceneGraphClass::SceneGraphClass(Halix3DClass* system, HalixWorldClass* world, void* worldArgument,
                                 const D3DXVECTOR3& centre, float capacity, float rootSize, float leafSize,
                                 float gravy)
    : m_pSystem(system), m_pWorld(world), m_pWorldArgument(worldArgument) {
    int treeCapacity = capacity > 0.0f && capacity < 1e7f ? static_cast<int>(capacity) : 1;
    m_pSolidTree = std::make_unique<SpherePackFactory>(centre, treeCapacity, rootSize, leafSize, gravy);
    m_pPlainTree = std::make_unique<SpherePackFactory>(centre, treeCapacity, rootSize, leafSize, gravy);
    m_pNetTree = std::make_unique<SpherePackFactory>(centre, 2000, rootSize, leafSize, gravy);
}

SceneGraphClass::~SceneGraphClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
    for (auto& manager : m_Managers) {
        for (auto& [key, entity] : manager) {
            entity->SetSceneNode(nullptr);
            if (m_Releaser) m_Releaser(entity);
        }
        manager.clear();
    }
}

SceneGraphEntity* SceneGraphClass::GetLocalPlayer() const {
    return m_LocalPlayerKey.IsNull() ? nullptr : FindEntity(m_LocalPlayerKey);
}

SceneGraphEntity* SceneGraphClass::FindEntity(const HalixID2& key) const {
    switch (SceneGraphEntity::KindOf(key)) {
        case kSceneKindPlayer:
            return SceneGraphFindIn(m_Managers[kPlayerManager], key);
        case 50:
            return SceneGraphFindIn(m_Managers[kKind50], key);
        case 62:
            return SceneGraphFindIn(m_Managers[kKind62], key);
        default:
            // Only server-driven kinds ever enter the net-entity manager.
            return SceneGraphFindIn(m_Managers[kNetManager], key);
    }
}

SceneGraphEntity* SceneGraphClass::FindNetEntityByType(uint32_t typeWord) const {
    for (const auto& [key, entity] : m_Managers[kNetManager])
        if (key.m_Type == typeWord) return entity;
    return nullptr;
}

SceneGraphEntity* SceneGraphClass::FindNetEntityById(uint32_t id) const {
    for (const auto& [key, entity] : m_Managers[kNetManager])
        if (key.m_ID == id) return entity;
    return nullptr;
}

SceneGraphEntity* SceneGraphClass::FindPlayerById(uint32_t id) const {
    for (const auto& [key, entity] : m_Managers[kPlayerManager])
        if (key.m_ID == id) return entity;
    return nullptr;
}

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
    D3DXVECTOR3 from = player != nullptr ? player->GetScenePosition() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // Keys whose entity is gone sort last, so the order stays a strict weak ordering.
    std::vector<std::tuple<bool, float, HalixID2>> order;
    order.reserve(keys.size());
    for (const HalixID2& key : keys) {
        SceneGraphEntity* e = FindEntity(key);
        order.emplace_back(e == nullptr,
                           e != nullptr ? SceneGraphDistance(from, e->GetScenePosition()) : 0.0f, key);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (std::get<0>(a) != std::get<0>(b)) return !std::get<0>(a);
        return std::get<1>(a) < std::get<1>(b);
    });
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = std::get<2>(order[i]);
}

void SceneGraphClass::AddEntity(SceneGraphEntity* entity) {
    if (entity == nullptr) return;
    Manager manager = GetEntityManagerFor(entity);
    if (manager != kManagerCount) m_Managers[manager].emplace(entity->GetSceneKey(), entity);
    if (entity->GetSceneNode() == nullptr) {
        SpherePackFactory* tree = GetSpherePackFor(entity);
        const EntityCollisionBase* collision = entity->GetSceneCollision();
        float radius = collision != nullptr ? collision->GetBoundingRadius() : 0.0f;
        entity->SetSceneNode(
            tree->CreateSphere(entity->GetScenePosition(), radius, entity, SphereNode::kLeafTree));
        tree->ProcessQueues();
    }
    const HalixID2& key = entity->GetSceneKey();
    uint32_t kind = SceneGraphEntity::KindOf(key);
    if (kind == kSceneKindPlayer || kind == kSceneKindNpc) {
        m_PlayerNpcKeys.push_back(key);
        if (m_PlayerNpcKeys.size() >= 2) SortByDistance(m_PlayerNpcKeys);
    } else if (kind == kSceneKindMonster && !CFeatureSwitch::Instance().IsEnabled(74)) {
        m_MonsterKeys.push_back(key);
        SortByDistance(m_MonsterKeys);
    }
}

void SceneGraphClass::RemoveFromPlayerNpcList(const HalixID2& key) {
    auto it = std::find(m_PlayerNpcKeys.begin(), m_PlayerNpcKeys.end(), key);
    if (it == m_PlayerNpcKeys.end()) return;
    m_PlayerNpcKeys.erase(it);
    if (m_PlayerNpcKeys.size() >= 2) SortByDistance(m_PlayerNpcKeys);
}

void SceneGraphClass::RemoveFromMonsterList(const HalixID2& key) {
    std::erase_if(m_MonsterKeys, [&](const HalixID2& k) { return k == key || FindEntity(k) == nullptr; });
    SortByDistance(m_MonsterKeys);
}

void SceneGraphClass::RemoveEntity(SceneGraphEntity* entity) {
    if (entity == nullptr) return;
    const HalixID2 key = entity->GetSceneKey();
    uint32_t kind = SceneGraphEntity::KindOf(key);
    if (kind == kSceneKindPlayer || kind == kSceneKindNpc)
        RemoveFromPlayerNpcList(key);
    else if (kind == kSceneKindMonster)
        RemoveFromMonsterList(key);
    if (SphereNode* node = entity->GetSceneNode()) {
        GetSpherePackFor(entity)->ReleaseSphere(node);
        entity->SetSceneNode(nullptr);
    }
    Manager manager = GetEntityManagerFor(entity);
    if (manager != kManagerCount) {
        auto it = m_Managers[manager].find(key);
        if (it != m_Managers[manager].end() && it->second == entity) m_Managers[manager].erase(it);
    }
    for (auto* list : {&m_Visible, &m_RangeResults, &m_RayResults}) {
        size_t erased = std::erase(*list, entity);
        if (list == &m_Visible && erased > 1) SendBugReport(0, "doublescenegraphresultvector", "dup");
    }
}

void SceneGraphClass::RemoveEntityByKey(const HalixID2& key) {
    if (SceneGraphEntity* e = FindEntity(key)) RemoveEntity(e);
}

void SceneGraphClass::Release(SceneGraphEntity* entity) {
    if (m_Releaser) m_Releaser(entity);
}

void SceneGraphClass::DeleteNetEntity(const HalixID2& key) {
    SceneGraphEntity* e = FindEntity(key);
    if (e == nullptr) return;
    RemoveEntity(e);
    Release(e);
}

void SceneGraphClass::PurgeExpiredEntities(const std::vector<SceneGraphEntity*>& expired) {
    for (SceneGraphEntity* e : expired) {
        if (e == nullptr) continue;
        // Every occurrence leaves every list; pooled entities go back through the factory, never delete.
        RemoveEntity(e);
        Release(e);
    }
}

void SceneGraphClass::ClearAll() {
    for (Manager manager : {kNetManager, kPlayerManager}) {
        std::vector<HalixID2> keys;
        for (const auto& [key, entity] : m_Managers[manager]) keys.push_back(key);
        for (const HalixID2& key : keys) DeleteNetEntity(key);
    }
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
    entity->SetScenePosition(p);
    SphereNode* node = entity->GetSceneNode();
    if (node != nullptr) {
        const D3DXVECTOR3& c = node->GetCentre();
        if (c.x != x || c.y != y || c.z != z) node->MoveTo(p);
    }
}

D3DXVECTOR3* SceneGraphClass::SetEntityRotation(SceneGraphEntity* entity, float x, float y, float z) {
    if (entity == nullptr) return nullptr;
    return entity->SetSceneRotation(D3DXVECTOR3(x, y, z));
}

void SceneGraphClass::FrustumTest(const HalixFrustum& frustum) {
    m_pNetTree->ProcessQueues();
    m_PreviousVisible = m_Visible;
    m_Visible.clear();
    m_pNetTree->FrustumTest(frustum, this);
    m_pSolidTree->FrustumTest(frustum, this);
    m_pPlainTree->FrustumTest(frustum, this);
    std::sort(m_Visible.begin(), m_Visible.end());
    m_PreviousVisible.clear();
}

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

void SceneGraphClass::CollectOnSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end) {
    m_RayResults.clear();
    D3DXVECTOR3 offset(end.x - start.x, end.y - start.y, end.z - start.z);
    m_pNetTree->RayTest(start, offset, this);
    m_pSolidTree->RayTest(start, offset, this);
    m_pPlainTree->RayTest(start, offset, this);
}

SceneGraphEntity* SceneGraphClass::GetNearbyCombatantAt(size_t n) {
    if (m_PlayerNpcKeys.empty() || n >= m_PlayerNpcKeys.size()) return nullptr;
    SortByDistance(m_PlayerNpcKeys);
    SceneGraphEntity* e = FindEntity(m_PlayerNpcKeys[n]);
    SceneGraphEntity* player = GetLocalPlayer();
    if (e == nullptr) return nullptr;
    D3DXVECTOR3 from = player != nullptr ? player->GetScenePosition() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    if (SceneGraphDistance(from, e->GetScenePosition()) > 2000.0f) return nullptr;
    return e;
}

SceneGraphEntity* SceneGraphClass::GetNextTabTarget() {
    SceneGraphEntity* e = GetNearbyCombatantAt(m_nTabIndex);
    if (e == nullptr) {
        m_nTabIndex = 0;
        return nullptr;
    }
    ++m_nTabIndex;
    return e;
}

SceneGraphEntity* SceneGraphClass::GetNextNearbyMonster() {
    SceneGraphEntity* player = GetLocalPlayer();
    if (player != nullptr && SceneGraphDistance(player->GetScenePosition(), m_MonsterSortOrigin) > 100.0f) {
        SortByDistance(m_MonsterKeys);
        m_MonsterSortOrigin = player->GetScenePosition();
        m_nNearbyMonsterIndex = 0;
    }
    if (m_MonsterKeys.empty()) return nullptr;
    uint32_t i = m_nNearbyMonsterIndex % static_cast<uint32_t>(m_MonsterKeys.size());
    m_nNearbyMonsterIndex = i + 1;
    return FindEntity(m_MonsterKeys[i]);
}

void SceneGraphClass::VisibilityCallback(const HalixFrustum& /*frustum*/, SphereNode* node, int state) {
    auto* e = static_cast<SceneGraphEntity*>(node->GetUserData());
    if (state == HalixFrustum::kOutside || e == nullptr) return;
    e->OnSceneEnterView();
    m_Visible.push_back(e);
}

void SceneGraphClass::RayTestCallback(const D3DXVECTOR3& /*start*/, const D3DXVECTOR3& /*offset*/,
                                      SphereNode* node) {
    auto* e = static_cast<SceneGraphEntity*>(node->GetUserData());
    if (e != nullptr && std::find(m_RayResults.begin(), m_RayResults.end(), e) == m_RayResults.end())
        m_RayResults.push_back(e);
}

void SceneGraphClass::RangeTestCallback(const D3DXVECTOR3& /*centre*/, float /*radius*/, SphereNode* node,
                                        int state) {
    auto* e = static_cast<SceneGraphEntity*>(node->GetUserData());
    if (state != HalixFrustum::kOutside && e != nullptr) m_RangeResults.push_back(e);
}

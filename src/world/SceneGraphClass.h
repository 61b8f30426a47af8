#pragma once
// The registry of world entities: lookups by key, the three sphere trees, range and segment queries and
// the distance-sorted target lists.
// Minimal for now: entities are reached through SceneGraphEntity, which the entity side implements, and
// released through a hook it installs; no server-record creation, per-frame entity update, drawing,
// shadows, group markers, minimap markers or battle-mode rules yet.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/SpherePackFactory.h"

class EntityCollisionBase;
class Halix3DClass;
class HalixFrustum;
class HalixWorldClass;

// What the scene graph reads and writes of a registered entity.
class SceneGraphEntity {
public:
    virtual ~SceneGraphEntity() = default;
    virtual const HalixID2& GetSceneKey() const = 0;
    virtual const D3DXVECTOR3& GetScenePosition() const = 0;
    virtual void SetScenePosition(const D3DXVECTOR3& position) = 0;
    virtual D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& rotation) = 0;
    // Bit 0x10: server-driven.
    virtual uint32_t GetSceneKindClass() const = 0;
    virtual const EntityCollisionBase* GetSceneCollision() const = 0;
    virtual void OnSceneEnterView() {}
    virtual uint32_t GetSceneState() const { return 0; }
    virtual D3DXVECTOR3 GetSceneRotation() const { return D3DXVECTOR3(0.0f, 0.0f, 0.0f); }
    // World position of a bone of the entity's actor; false when it has none or the bone is unknown.
    virtual bool GetSceneBonePosition(const char* /*bone*/, D3DXVECTOR3* /*out*/) const { return false; }

    SphereNode* GetSceneNode() const { return m_pSceneNode; }
    void SetSceneNode(SphereNode* node) { m_pSceneNode = node; }

    static uint32_t KindOf(const HalixID2& key) { return key.m_Type >> 16; }

private:
    SphereNode* m_pSceneNode = nullptr;
};

class SceneGraphClass : public SpherePackCallback {
public:
    static constexpr uint32_t kNetEntityBit = 0x10;

    enum Manager {
        kNetManager,
        kPlayerManager,
        kKind17,
        kKind12,
        kKind10,
        kKind30,
        kKind50,
        kKind62,
        kManagerCount
    };

    SceneGraphClass(Halix3DClass* system, HalixWorldClass* world, void* worldArgument,
                    const D3DXVECTOR3& centre, float capacity, float rootSize, float leafSize, float gravy);
    ~SceneGraphClass() override;
    SceneGraphClass(const SceneGraphClass&) = delete;
    SceneGraphClass& operator=(const SceneGraphClass&) = delete;

    static SceneGraphClass* GetInstance() { return s_pInstance; }
    static void SetInstance(SceneGraphClass* graph) { s_pInstance = graph; }

    // Entities leave through the entity factory; without a releaser they are only unregistered.
    void SetEntityReleaser(std::function<void(SceneGraphEntity*)> releaser) {
        m_Releaser = std::move(releaser);
    }
    void SetLocalPlayerKey(const HalixID2& key) { m_LocalPlayerKey = key; }
    SceneGraphEntity* GetLocalPlayer() const;

    SceneGraphEntity* FindEntity(const HalixID2& key) const;
    SceneGraphEntity* FindNetEntityByType(uint32_t typeWord) const;
    SceneGraphEntity* FindNetEntityById(uint32_t id) const;
    SceneGraphEntity* FindPlayerById(uint32_t id) const;
    // kManagerCount when the entity has none.
    Manager GetEntityManagerFor(const SceneGraphEntity* entity) const;
    SpherePackFactory* GetSpherePackFor(const SceneGraphEntity* entity);

    void AddEntity(SceneGraphEntity* entity);
    void RemoveEntity(SceneGraphEntity* entity);
    void RemoveEntityByKey(const HalixID2& key);
    void DeleteNetEntity(const HalixID2& key);
    void PurgeExpiredEntities(const std::vector<SceneGraphEntity*>& expired);
    void ClearAll();

    void SetEntityPosition(SceneGraphEntity* entity, float x, float y, float z);
    D3DXVECTOR3* SetEntityRotation(SceneGraphEntity* entity, float x, float y, float z);

    void FrustumTest(const HalixFrustum& frustum);
    void CollectInRangeNetAndPlain(D3DXVECTOR4 sphere);
    void CollectInRangeNetAndSolid(D3DXVECTOR4 sphere);
    void CollectInRangeAll(D3DXVECTOR4 sphere);
    void CollectInRangeSolid(D3DXVECTOR4 sphere);
    void CollectOnSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end);

    SceneGraphEntity* GetNearbyCombatantAt(size_t n);
    SceneGraphEntity* GetNextTabTarget();
    SceneGraphEntity* GetNextNearbyMonster();

    const std::vector<SceneGraphEntity*>& GetVisibleList() const { return m_Visible; }
    const std::vector<SceneGraphEntity*>& GetRangeResults() const { return m_RangeResults; }
    const std::vector<SceneGraphEntity*>& GetRayResults() const { return m_RayResults; }
    const std::vector<HalixID2>& GetPlayerNpcKeys() const { return m_PlayerNpcKeys; }
    const std::vector<HalixID2>& GetMonsterKeys() const { return m_MonsterKeys; }
    size_t GetManagerCount(Manager manager) const { return m_Managers[manager].size(); }
    SpherePackFactory& GetNetTree() { return *m_pNetTree; }
    SpherePackFactory& GetSolidTree() { return *m_pSolidTree; }
    SpherePackFactory& GetPlainTree() { return *m_pPlainTree; }

    void VisibilityCallback(const HalixFrustum& frustum, SphereNode* node, int state) override;
    void RayTestCallback(const D3DXVECTOR3& start, const D3DXVECTOR3& offset, SphereNode* node) override;
    void RangeTestCallback(const D3DXVECTOR3& centre, float radius, SphereNode* node, int state) override;

private:
    void SortByDistance(std::vector<HalixID2>& keys) const;
    void RemoveFromPlayerNpcList(const HalixID2& key);
    void RemoveFromMonsterList(const HalixID2& key);
    void Release(SceneGraphEntity* entity);

    inline static SceneGraphClass* s_pInstance = nullptr;

    std::map<HalixID2, SceneGraphEntity*> m_Managers[kManagerCount];
    std::vector<HalixID2> m_MonsterKeys;
    std::vector<HalixID2> m_PlayerNpcKeys;
    uint32_t m_nNearbyMonsterIndex = 0;
    uint32_t m_nTabIndex = 0;
    D3DXVECTOR3 m_MonsterSortOrigin{0.0f, 0.0f, 0.0f};
    std::vector<SceneGraphEntity*> m_Visible;
    std::vector<SceneGraphEntity*> m_PreviousVisible;
    std::vector<SceneGraphEntity*> m_RangeResults;
    std::vector<SceneGraphEntity*> m_RayResults;
    [[maybe_unused]] Halix3DClass* m_pSystem;
    [[maybe_unused]] HalixWorldClass* m_pWorld;
    [[maybe_unused]] void* m_pWorldArgument;
    std::unique_ptr<SpherePackFactory> m_pSolidTree;
    std::unique_ptr<SpherePackFactory> m_pPlainTree;
    std::unique_ptr<SpherePackFactory> m_pNetTree;
    std::function<void(SceneGraphEntity*)> m_Releaser;
    HalixID2 m_LocalPlayerKey;
};

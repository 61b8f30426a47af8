#pragma once
// The registry of world entities: lookups by key, the three sphere trees, range and segment queries and
// the distance-sorted target lists.
// Entities are reached through SceneGraphEntity, which the entity side implements, and released
// through a hook it installs; the per-frame pass, drawing, shadows, markers and battle-mode rules go
// through the same interface and the scene graph's hooks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/EntityManagerClass.h"
#include "world/SpherePackFactory.h"

class CollisionWalker;
class EntityCollisionBase;
class EntityScript;
class Halix3DClass;
class HalixCamera;
class HalixFrustum;
class HalixWorldClass;

// What the scene graph reads and writes of a registered entity.
class SceneGraphEntity {
public:
    virtual ~SceneGraphEntity() = default;
    virtual const HalixID2& GetSceneKey() const = 0;
    // The display name, for reports.
    virtual const char* GetSceneName() const { return ""; }
    virtual const D3DXVECTOR3& GetScenePosition() const = 0;
    virtual void SetScenePosition(const D3DXVECTOR3& position) = 0;
    virtual D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& rotation) = 0;
    // Bit 0x10: server-driven.
    virtual uint32_t GetSceneKindClass() const = 0;
    virtual EntityCollisionBase* GetSceneCollision() const = 0;
    virtual void OnSceneEnterView() {}
    // World position of a bone of the entity's actor; false when it has none or the bone is unknown.
    virtual bool GetSceneBonePosition(const char* /*bone*/, D3DXVECTOR3* /*out*/) const { return false; }

    // The per-frame slots: the entity's update and its drawing.
    virtual void SceneUpdate() {}
    // The scene graph's per-frame pass over its managers; entities with states run them here first.
    virtual void SceneFrameUpdate() { SceneUpdate(); }
    virtual void SceneRender(uint32_t /*first*/, uint32_t /*collisionFlag*/, uint32_t /*renderType*/,
                             uint32_t /*mountFlag*/) {}
    // 0 normal, 2 shadow pass, 3 reflection pass.
    virtual void SetSceneRenderMode(uint32_t /*mode*/) {}
    virtual bool IsSceneDrawnLast() const { return false; }
    // Riders (kind 28): clear the drawn flag of the entity and its children.
    virtual void ResetSceneDrawnFlags() {}
    // Gives back the projected-shadow surfaces of the actor (and mount); false when it has no actor.
    virtual bool ReleaseSceneShadowSurfaces() { return true; }
    // Acquires missing projected-shadow surfaces, at most `budget`; returns how many it took.
    virtual int AcquireSceneShadowSurfaces(int /*budget*/) { return 0; }
    // The built actor instance's world matrix; false without one.
    virtual bool GetSceneActorWorld(D3DXMATRIX* /*out*/) const { return false; }
    // Queues the actor instance with the given shader type (a silhouette into a shadow target).
    virtual bool RenderSceneActorAs(int /*shaderType*/) { return false; }

    // Life, targets and groups.
    virtual int32_t GetSceneHitPoints() const { return 0; }
    virtual bool IsSceneDead() const { return false; }
    virtual bool HasSceneTargetObject() const { return false; }
    virtual HalixID2 GetSceneTargetKey() const { return HalixID2(); }
    virtual HalixID2 GetScenePendingTargetKey() const { return HalixID2(); }
    virtual void ClearSceneTargets() {}
    virtual void ClearScenePendingTarget() {}
    virtual void SetSceneAttackerCount(int32_t /*count*/) {}
    virtual int32_t GetSceneGroupNumber() const { return 0; }
    virtual bool HasSceneEffectHolder() const { return false; }
    virtual uint16_t GetSceneLookMode() const { return 0; }
    virtual void SetSceneLookMode(uint16_t /*mode*/) {}
    // Players: bit 0x80 keeps them out of tab targeting.
    virtual uint32_t GetScenePlayerFlags() const { return 0; }
    // The local player's own pet keys; null for others.
    virtual std::vector<HalixID2>* GetScenePetKeys() { return nullptr; }
    // Players: detaches an attached item pet.
    virtual void DetachSceneItemPet() {}
    virtual void SetSceneStatueValue(uint32_t /*value*/) {}
    virtual void UpdateSceneQuestState() {}
    // The aura pass of the player manager: bit 1 takes an aura, bit 2 spreads one of the given radius.
    static constexpr uint32_t kAuraReceiver = 1, kAuraSource = 2;
    virtual uint32_t GetSceneAuraRoles() const { return 0; }
    virtual float GetSceneAuraRadius() const { return 0.0f; }
    virtual void SetSceneInAura() {}

    bool IsGroupMarkerShown() const { return m_bGroupMarkerShown != 0; }
    void SetGroupMarkerShown(bool shown) { m_bGroupMarkerShown = shown ? 1 : 0; }

    // What collision and movement read; the defaults describe an entity without actor or script.
    // Radians: x pitch, y yaw, z roll.
    virtual const D3DXVECTOR3& GetSceneRotation() const;
    virtual bool HasSceneActor() const { return false; }
    // All part models loaded.
    virtual bool IsSceneActorLoaded() const { return false; }
    // The bounding box of the actor's model core, in the model's own frame; false before it is known.
    virtual bool GetSceneActorBounds(D3DXVECTOR3* /*minimum*/, D3DXVECTOR3* /*maximum*/) const {
        return false;
    }
    virtual const EntityScript* GetSceneScript() const { return nullptr; }
    virtual uint32_t GetSceneState() const { return 0; }
    // The current target; the attackable one is empty when the rules forbid attacking it.
    virtual HalixID2 GetSceneTarget() const { return {}; }
    virtual HalixID2 GetSceneAttackableTarget() const { return {}; }
    // Server-driven entities: the position last confirmed by the server.
    virtual const D3DXVECTOR3* GetSceneSecondPosition() const { return nullptr; }
    // A player whose own skill state keeps it out of the local player's scene.
    virtual bool IsSceneHiddenFromLocalPlayer() const { return false; }
    // Movers: the walker, the last solver result and the movement target.
    virtual CollisionWalker* GetSceneWalker() { return nullptr; }
    virtual void SetSceneSolverResult(int /*result*/) {}
    virtual void SetSceneMoveTarget(const D3DXVECTOR3& /*position*/, uint8_t /*flag*/, int /*mode*/) {}

    // The script record's collision kind (0 without a record) and its moving flag.
    uint32_t GetSceneCollisionKind() const;
    bool IsSceneMover() const;

    SphereNode* GetSceneNode() const { return m_pSceneNode; }
    void SetSceneNode(SphereNode* node) { m_pSceneNode = node; }

    // Kept out of the shadow casters (decorations drawn by their own pass).
    virtual bool IsSceneHidden() const { return false; }
    // Set by the world's caster step each frame; a player's ground shadow takes it.
    bool IsCastShadow() const { return m_bCastShadow != 0; }
    void SetCastShadow(bool on) { m_bCastShadow = on ? 1 : 0; }
    // Something solid lies right under the feet (a deck, a bridge, a roof).
    bool IsOnObject() const { return m_bOnObject != 0; }
    void SetOnObject(bool on) { m_bOnObject = on ? 1 : 0; }

    static uint32_t KindOf(const HalixID2& key) { return key.m_Type >> 16; }

private:
    SphereNode* m_pSceneNode = nullptr;
    uint8_t m_bGroupMarkerShown = 0;
    uint8_t m_bCastShadow = 0;
    uint8_t m_bOnObject = 0;
};

struct EntityCreateInfo;
struct GR_NewEntityItem;

// Services of the layers above the world; each installs its entries. Unset entries are skipped.
// Effects, skills, projectiles, the mouse frame and item taking are services of the hub.
struct SceneGraphHooks {
    // Entity side: the record's key and position, and creation (which registers through AddEntity).
    Hook<std::function<HalixID2(const EntityCreateInfo&)>> recordKey{"SceneGraphHooks.recordKey"};
    Hook<std::function<D3DXVECTOR3*(EntityCreateInfo&)>> recordPosition{"SceneGraphHooks.recordPosition"};
    Hook<std::function<SceneGraphEntity*(EntityCreateInfo&, const GR_NewEntityItem*)>> createFromServerRecord{
        "SceneGraphHooks.createFromServerRecord"};
    Hook<std::function<SceneGraphEntity*(EntityCreateInfo&)>> createLocalPlayer{
        "SceneGraphHooks.createLocalPlayer"};
    // Owner number of a kind-76 entity's script; false without a script.
    Hook<std::function<bool(uint32_t typeWord, uint32_t* owner)>> markerOwner{"SceneGraphHooks.markerOwner"};
    // The local player's number set by the server.
    Hook<std::function<uint32_t()>> localPlayerNumber{"SceneGraphHooks.localPlayerNumber"};
    // Minimap markers of kinds 49 and 76.
    Hook<std::function<void(const SceneGraphEntity&, bool add)>> minimapMarker{
        "SceneGraphHooks.minimapMarker"};
    // Renderer: mode (2 projected shadows), actor shadows.
    Hook<std::function<int()>> renderMode{"SceneGraphHooks.renderMode"};
    Hook<std::function<void(SceneGraphEntity*)>> renderShadow{"SceneGraphHooks.renderShadow"};
    // The projectiles the controllers queued in this pass.
    Hook<std::function<void()>> renderArrows{"SceneGraphHooks.renderArrows"};
    // Static projected shadows: rebuilt from the visible list, then drawn.
    Hook<std::function<void(const std::vector<SceneGraphEntity*>&)>> registerStaticShadows{
        "SceneGraphHooks.registerStaticShadows"};
    Hook<std::function<void()>> drawStaticShadows{"SceneGraphHooks.drawStaticShadows"};
    // HUD: how many other players are drawn and whether the rest are hidden; the info sprite instead.
    Hook<std::function<void(int* cap, bool* hide)>> playerDrawCap{"SceneGraphHooks.playerDrawCap"};
    Hook<std::function<void(SceneGraphEntity*)>> drawInfoSprite{"SceneGraphHooks.drawInfoSprite"};
    // Effects: the first word of the group marker's ETC entry (id 0, subtype 58), -1 when the table has
    // none; asked once, when the scene graph is built.
    Hook<std::function<int32_t()>> groupMarkerEffect{"SceneGraphHooks.groupMarkerEffect"};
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

    static SceneGraphHooks& Hooks();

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
    const HalixID2& GetLocalPlayerKey() const { return m_LocalPlayerKey; }
    SceneGraphEntity* GetLocalPlayer() const;

    SceneGraphEntity* FindEntity(const HalixID2& key) const;
    SceneGraphEntity* FindNetEntityByType(uint32_t typeWord) const;
    SceneGraphEntity* FindNetEntityById(uint32_t id) const;
    SceneGraphEntity* FindPlayerById(uint32_t id) const;
    // kManagerCount when the entity has none.
    Manager GetEntityManagerFor(const SceneGraphEntity* entity) const;
    SpherePackFactory* GetSpherePackFor(const SceneGraphEntity* entity);

    void AddNetEntity(EntityCreateInfo& record, const GR_NewEntityItem* items);
    SceneGraphEntity* AddLocalPlayer(EntityCreateInfo& record);
    void AddEntity(SceneGraphEntity* entity);
    void RemoveEntity(SceneGraphEntity* entity);
    void RemoveEntityByKey(const HalixID2& key);
    void DeleteNetEntity(const HalixID2& key);
    void PurgeExpiredEntities(const std::vector<SceneGraphEntity*>& expired);
    void ClearAll();

    void SetEntityPosition(SceneGraphEntity* entity, float x, float y, float z);
    D3DXVECTOR3* SetEntityRotation(SceneGraphEntity* entity, float x, float y, float z);

    void Update();
    void CountAttackers();
    void FrustumTest();
    void FrustumTest(const HalixFrustum& frustum);
    void Render();
    void RenderReflections();
    void AddAlwaysDrawn(SceneGraphEntity* entity) { m_AlwaysDrawn.push_back(entity); }
    // Graphs built without a 3D system take their camera here.
    void SetCameraForTesting(HalixCamera* camera) { m_pCamera = camera; }
    uint8_t m_bDecorationsOn = 1;
    uint8_t m_bDrawWorldEntities = 1;

    void CollectInRangeNetAndPlain(D3DXVECTOR4 sphere);
    void CollectInRangeNetAndSolid(D3DXVECTOR4 sphere);
    void CollectInRangeAll(D3DXVECTOR4 sphere);
    void CollectInRangeSolid(D3DXVECTOR4 sphere);

    SceneGraphEntity* FindNearestGroundItem();
    SceneGraphEntity* GetNearbyCombatantAt(size_t n);
    SceneGraphEntity* GetNextTabTarget();
    // A change of target starts the tab and nearby-monster cycles again.
    void ResetTabCounters() {
        m_nTabIndex = 0;
        m_nNearbyMonsterIndex = 0;
    }
    SceneGraphEntity* GetNextNearbyMonster();

    void UpdateGroupMarker(const HalixID2& key);
    void ClearGroupMarker(const HalixID2& key);
    void ReleaseTargetReference(const HalixID2& key);
    void SendBattleModeNotice(SceneGraphEntity* entity);
    bool CheckBattleModeRange();
    bool UpdateBattleModeSafeZones();
    void UpdateNpcQuestStates();
    void SetStatueValue(uint32_t value);
    int32_t GetGroupMarkerEffect() const { return m_nGroupMarkerEffect; }

    const std::vector<SceneGraphEntity*>& GetVisibleList() const { return m_Visible; }
    const std::vector<SceneGraphEntity*>& GetRangeResults() const { return m_RangeResults; }
    const std::vector<SceneGraphEntity*>& GetRayResults() const { return m_RayResults; }
    const std::vector<HalixID2>& GetPlayerNpcKeys() const { return m_PlayerNpcKeys; }
    const std::vector<HalixID2>& GetMonsterKeys() const { return m_MonsterKeys; }
    size_t GetManagerCount(Manager manager) const { return m_Managers[manager].Count(); }
    const EntityManagerClass::Map& GetManagerEntities(Manager manager) const {
        return m_Managers[manager].Entities();
    }
    SpherePackFactory& GetNetTree() { return *m_pNetTree; }
    SpherePackFactory& GetSolidTree() { return *m_pSolidTree; }
    SpherePackFactory& GetPlainTree() { return *m_pPlainTree; }

    // The sphere trees' three callback slots.
    void OnVisibilityTest(const HalixFrustum& frustum, SphereNode* node, int state);
    void OnRayTest(const D3DXVECTOR3& start, const D3DXVECTOR3& offset, SphereNode* node);
    void OnRangeTest(const D3DXVECTOR3& centre, float radius, SphereNode* node, int state);
    void VisibilityCallback(const HalixFrustum& frustum, SphereNode* node, int state) override {
        OnVisibilityTest(frustum, node, state);
    }
    void RayTestCallback(const D3DXVECTOR3& start, const D3DXVECTOR3& offset, SphereNode* node) override {
        OnRayTest(start, offset, node);
    }
    void RangeTestCallback(const D3DXVECTOR3& centre, float radius, SphereNode* node, int state) override {
        OnRangeTest(centre, radius, node, state);
    }

private:
    void SortByDistance(std::vector<HalixID2>& keys) const;
    // `battleNotice`: a player in battle mode who leaves tells the server (feature 146).
    void RemoveFromPlayerNpcList(const HalixID2& key, bool battleNotice);
    void Unregister(SceneGraphEntity* entity, bool battleNotice);
    void RemoveFromMonsterList(const HalixID2& key);
    void Release(SceneGraphEntity* entity);
    void SwapVisibleLists();
    void EndFrustumTest();
    void ResetRiderFlags();
    bool Outside(const SceneGraphEntity& entity) const;
    void SendBattleMode(uint8_t inRange, const SceneGraphEntity& other, const SceneGraphEntity& local);
    void ApplySafeZoneLook(SceneGraphEntity* entity, bool inside);

    inline static SceneGraphClass* s_pInstance = nullptr;

    EntityManagerClass m_Managers[kManagerCount];
    std::vector<HalixID2> m_MonsterKeys;
    std::vector<HalixID2> m_PlayerNpcKeys;
    uint32_t m_nNearbyMonsterIndex = 0;
    uint32_t m_nTabIndex = 0;
    D3DXVECTOR3 m_MonsterSortOrigin{0.0f, 0.0f, 0.0f};
    std::vector<SceneGraphEntity*> m_Visible;
    std::vector<SceneGraphEntity*> m_PreviousVisible;
    std::vector<SceneGraphEntity*> m_RangeResults;
    std::vector<SceneGraphEntity*> m_RayResults;
    std::vector<SceneGraphEntity*> m_AlwaysDrawn;
    int32_t m_nGroupMarkerEffect = -1;
    HalixCamera* m_pCamera = nullptr;
    // The hook when installed, otherwise the 3D system's flush of its queued objects.
    void FlushSceneObjects(bool withWater);

    Halix3DClass* m_pSystem;
    HalixWorldClass* m_pWorld;
    [[maybe_unused]] void* m_pWorldArgument;
    std::unique_ptr<SpherePackFactory> m_pSolidTree;
    std::unique_ptr<SpherePackFactory> m_pPlainTree;
    std::unique_ptr<SpherePackFactory> m_pNetTree;
    Hook<std::function<void(SceneGraphEntity*)>> m_Releaser{"SceneGraphClass.m_Releaser"};
    HalixID2 m_LocalPlayerKey;
};

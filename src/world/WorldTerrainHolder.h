#pragma once
// The world's terrain: the holder owns the terrain entity (which owns the terrain system) and the
// sky object made from the map preference.
#include <memory>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/SceneGraphClass.h"

class Halix3DClass;
class HalixSkyObject;
class SkyDome;
class HalixWorldClass;
class TerrainSystemClass;
class WorldTerrainHolder;
class CMapPreference;
struct WorldPageHeader;

// The terrain seen as a world object (type word 0xE0000, serial 1), owning the terrain system.
// It is a scene-graph entity rather than an entity-layer object: the entity library sits above the
// world.
class TerrainEntityClass : public SceneGraphEntity {
public:
    static constexpr uint32_t kTypeWord = 0xE0000;

    TerrainEntityClass(Halix3DClass* system, WorldTerrainHolder* holder);
    ~TerrainEntityClass() override;
    TerrainEntityClass(const TerrainEntityClass&) = delete;
    TerrainEntityClass& operator=(const TerrainEntityClass&) = delete;

    TerrainSystemClass* GetTerrain() const { return m_pTerrain.get(); }

    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Position; }
    void SetScenePosition(const D3DXVECTOR3& position) override { m_Position = position; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& rotation) override {
        m_Rotation = rotation;
        return &m_Rotation;
    }
    uint32_t GetSceneKindClass() const override { return 0; }
    EntityCollisionBase* GetSceneCollision() const override { return nullptr; }

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Rotation{0.0f, 0.0f, 0.0f};
    std::unique_ptr<TerrainSystemClass> m_pTerrain;
};

class WorldTerrainHolder {
public:
    WorldTerrainHolder(Halix3DClass* system, HalixWorldClass* world);
    ~WorldTerrainHolder();
    WorldTerrainHolder(const WorldTerrainHolder&) = delete;
    WorldTerrainHolder& operator=(const WorldTerrainHolder&) = delete;

    void ConfigureTerrain(const CMapPreference& preference, const WorldPageHeader& header);
    void CreateSky(const CMapPreference& preference);
    void UpdateSky();

    TerrainEntityClass* GetTerrainEntity() const { return m_pEntity.get(); }
    TerrainSystemClass* GetTerrain() const { return m_pEntity ? m_pEntity->GetTerrain() : nullptr; }
    HalixSkyObject* GetSky() const { return m_pSky.get(); }
    // The sky dome and lens flare (made with the terrain; null without a 3D system).
    SkyDome* GetSkyDome() const { return m_pSkyDome.get(); }
    // The sky object the renderer's sky manager draws (null until CreateSky).
    static HalixSkyObject* GetSceneSky() { return s_pSceneSky; }

private:
    inline static HalixSkyObject* s_pSceneSky = nullptr;
    Halix3DClass* m_pSystem;
    HalixWorldClass* m_pWorld;
    std::unique_ptr<TerrainEntityClass> m_pEntity;
    std::unique_ptr<HalixSkyObject> m_pSky;
    std::unique_ptr<SkyDome> m_pSkyDome;
};

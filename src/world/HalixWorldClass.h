#pragma once
// The world: the map preference, the terrain holder and sky, the scene graph, and the streaming of
// terrain pages and pre-placed world objects (placement files) around the viewer.
// The per-frame update runs the clock, weather, lights, page-failure reports, the water reflection
// and the shadow casters' step (this renderer has no shadow-map pass: casters are only marked).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/CMapPreference.h"

class Halix3DClass;
class HalixCamera;
class CEntityScriptTable;
class HalixWorldClass;
class SceneGraphClass;
class SceneGraphEntity;
class TerrainPage;
class TerrainSystemClass;
class WorldTerrainHolder;
struct TerrainPageDesc;

struct PlacementRecord {
    SceneGraphEntity* m_pEntity = nullptr;
    HalixID2 m_Key;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    D3DXVECTOR3 m_Scale{1, 1, 1};
    // A light's range and colour (the last four words of a version-1 record).
    int32_t m_LightValues[4] = {0, 0, 0, 0};
};

class WorldCell {
public:
    // Hands over the records without an entity; the cell becomes loaded at `now`.
    void CollectPending(std::vector<PlacementRecord*>& out, double now);
    void Release(HalixWorldClass& world);

    std::vector<PlacementRecord> m_Records;
    uint8_t m_Loaded = 0;
    double m_LoadTime = 0.0;
};

struct WorldPageSlot {
    static constexpr int kCells = 16;
    uint8_t m_Loaded = 0;
    std::array<WorldCell, kCells * kCells> m_Cells;
};

// The description of a page from its page file ("%d-%d.map" in the page folder).
struct WorldPageHeader {
    std::string m_TextureFolder;
    std::string m_DevelopTextureFolder;
    std::string m_DataFolder;
    std::string m_PageFolder;
    std::string m_FileName;
    int32_t m_PageX = 0, m_PageZ = 0;
    // [0] heightmap, [1] layers, [2] colour map, [3] placements, [4] attribute map.
    std::string m_Names[5];
    // [0] water flag, [1..4] water colour alpha, red, green, blue.
    int32_t m_Ints[5] = {0, 0, 0, 0, 0};
    float m_WaterLevel = 0.0f;
    std::string m_WaterTexture[2];
    float m_WaterValues[2] = {0.0f, 0.0f};

    void SetDataFolder(const std::string& data);
    // Reads page (x, z); false when the file is missing or bad, or describes another page (logged).
    bool Load(int32_t x, int32_t z);
    void FillDesc(TerrainPageDesc& desc) const;
};

// What the world needs of the entity layer and the actor cache (installed by the game client).
struct WorldStreamingHooks {
    Hook<std::function<uint32_t(int32_t x, int32_t z)>> requestTerrainPage{
        "WorldStreamingHooks.requestTerrainPage"};
    Hook<std::function<void(uint32_t handle)>> releaseTerrainPage{"WorldStreamingHooks.releaseTerrainPage"};
    Hook<std::function<void(bool on, bool wait)>> suspendLoading{"WorldStreamingHooks.suspendLoading"};
    Hook<std::function<bool()>> isLoadingSuspended{"WorldStreamingHooks.isLoadingSuspended"};
    Hook<std::function<double()>> getResumeTime{"WorldStreamingHooks.getResumeTime"};
    // Creates and registers a placed object; null when it cannot be made.
    Hook<std::function<SceneGraphEntity*(const HalixID2& key, const D3DXVECTOR3& position,
                                         const D3DXVECTOR3& rotation, const D3DXVECTOR3& scale)>>
        createPlacedEntity{"WorldStreamingHooks.createPlacedEntity"};
    // A placed light (kind 13) takes its range and colour.
    Hook<std::function<void(SceneGraphEntity*, const int32_t (&values)[4])>> placeLight{
        "WorldStreamingHooks.placeLight"};
    Hook<std::function<void(SceneGraphEntity*)>> releaseEntity{"WorldStreamingHooks.releaseEntity"};
    // The NPC and statue placement managers reload.
    Hook<std::function<void()>> reloadPlacements{"WorldStreamingHooks.reloadPlacements"};
    Hook<std::function<bool()>> decorationsOn{"WorldStreamingHooks.decorationsOn"};
};

class HalixWorldClass {
public:
    static constexpr int kSpecialTileX = 5, kSpecialTileZ = 1;
    static constexpr int kPageSlots = 16;
    static constexpr int kScannedPages = 10;
    static constexpr int kNearCells = 7;
    static constexpr double kCellKeepSeconds = 30.0;
    static constexpr double kPageTimeoutSeconds = 120.0;
    static constexpr int kMaxCachedPages = 5;
    static constexpr float kShadowRadius = 15000.0f;
    enum PageFileFlag { kPageFile = 2, kSoundFile = 4 };

    HalixWorldClass(Halix3DClass* owner, CEntityScriptTable* templates);
    virtual ~HalixWorldClass();
    HalixWorldClass(const HalixWorldClass&) = delete;
    HalixWorldClass& operator=(const HalixWorldClass&) = delete;

    static HalixWorldClass* GetInstance() { return s_pInstance; }
    static void SetInstance(HalixWorldClass* world) { s_pInstance = world; }
    // The data root every world file is under; the 3D system's program folder when empty.
    static void SetDataFolder(const std::string& folder) { DataFolderOverride() = folder; }
    static std::string GetDataFolder();
    static WorldStreamingHooks& Hooks();
    // The loader thread's page builder: reads the page file and builds the page through the terrain.
    static TerrainPage* BuildTerrainPage(int32_t x, int32_t z);

    void Update(double elapsed);
    void LoadAreaAt(float x, float y, float z, int flag);
    // Loads the world around a position (actor loading held meanwhile).
    void ReloadAreaAt(float x, float y, float z);
    void UpdateCells(float x, float y, float z, int flag);
    void UpdatePageCells(WorldPageSlot& slot, float relX, float relZ, float blockSize);
    void UpdateRegionPreference(float x, float y, float z);
    void UncachePagesIfAllowed();
    void UncachePages();
    void ReleasePage(int32_t x, int32_t z);
    void ReleasePageCells(int32_t x, int32_t z);
    // Releases every page of one map tile.
    void UnloadTile(int32_t tileX, int32_t tileZ);
    // The terrain's water preparation before a frame's draw.
    void PrepareTerrain() {}
    // The terrain's per-frame draw: every loaded page around the camera.
    void RenderTerrain(double elapsed);
    // The sky layer around the eye (water is drawn with the scene's flush).
    // The sky dome goes first (it writes no depth); the lens flare comes with DrawSky, over the scene.
    void DrawSkyDome();
    void DrawSky();
    // The mirrored sky, terrain and nearby objects into the water's reflection target.
    void RenderWaterReflection(TerrainSystemClass& terrain, bool waterVisible);
    // The casters around the local player (the eye without one) inside the frustum, into the caster list.
    void CollectShadowCasters();
    // Marks each caster's cast-shadow byte, and whether players, pets and NPCs stand on an object.
    void UpdateShadowCasters();
    // Reads one placement file into the slot's cells; false when it cannot be read.
    bool ReadPlacementFile(const std::string& path, WorldPageSlot& slot, float originX, float originY,
                           float originZ, float cellSize);

    TerrainSystemClass* GetTerrain() const;
    WorldTerrainHolder* GetTerrainHolder() const { return m_pHolder.get(); }
    SceneGraphClass* GetSceneGraph() const { return m_pSceneGraph.get(); }
    const CMapPreference& GetPreference() const { return m_Preference; }
    // The world's own map preference made the scene's lighting and fog again.
    void ReapplyPreference() { m_Preference.ApplyLightingAndFog(true); }
    WorldPageSlot& GetPageSlot(int32_t x, int32_t z) {
        return *m_Slots[static_cast<size_t>(x * kPageSlots + z)];
    }
    const std::map<int32_t, int32_t>& GetPageFiles() const { return m_PageFiles; }
    void ScanPageFiles();
    int32_t GetCreatedCount() const { return m_CreatedCount; }
    void AdjustCreatedCount(int32_t delta) { m_CreatedCount += delta; }
    bool IsReleaseLatched() const { return m_ReleaseLatch != 0; }
    void SetReleaseLatch() { m_ReleaseLatch = 1; }
    bool IsInSpecialTile() const { return m_InSpecialTile != 0; }
    int GetFrameCounter() const { return m_FrameCounter; }

private:
    static float ReflectionWaterHeight(TerrainSystemClass& terrain, const HalixCamera& camera);
    static std::string& DataFolderOverride();
    void MapTileOf(float x, float z, int* tileX, int* tileZ) const;
    float BlockSize() const;
    int DetailLevel(float blockSize) const;
    bool IsCellNear(int cx, int cz, int cellX, int cellZ) const;

    inline static HalixWorldClass* s_pInstance = nullptr;
    std::map<int32_t, int32_t> m_PageFiles;
    int32_t m_CreatedCount = 0;
    uint8_t m_ReleaseLatch = 0;
    std::array<std::unique_ptr<WorldPageSlot>, kPageSlots * kPageSlots> m_Slots;
    uint8_t m_Created = 0;
    CMapPreference m_Preference;
    Halix3DClass* m_pOwner;
    std::unique_ptr<WorldTerrainHolder> m_pHolder;
    CEntityScriptTable* m_pTemplates;
    uint8_t m_InSpecialTile = 0;
    std::unique_ptr<SceneGraphClass> m_pSceneGraph;
    int m_FrameCounter = 0;
    D3DXVECTOR3 m_ViewPoint{0, 0, 0};
    // This frame's casters only: emptied before the frame ends, the storage kept.
    std::vector<SceneGraphEntity*> m_ShadowCasters;
};

// The page last requested by the main thread.
WorldPageHeader& GetWorldPageHeader();

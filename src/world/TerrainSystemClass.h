#pragma once
// The terrain: a grid of pages keyed by page x + page z * 16, and the ground queries the client
// asks (height, normal, attribute bits).
// Owns what every page's quad tree draws with: the vertex-buffer pool, the shared strip and
// triangle-list index buffers, the layer textures and the index-list cache; the water surface and
// the horizon of the occlusion test.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"
#include "world/TerrainLayerSet.h"

class HalixCamera;
class HalixWaterSurface;
class OcclusionHorizon;
class IDirect3DIndexBuffer9;
class TerrainPage;
class TerrainQuadNodePool;
class TerrainVertexBufferPool;
class HalixIndexBufferPool;

// What the loader thread copies in before it constructs a page.
struct TerrainPageDesc {
    uint8_t m_bHasWater = 0;
    std::string m_WaterTexture1;
    std::string m_WaterTexture2;
    float m_fWaterLevel = 0.0f;
    int32_t m_WaterValue = 0;
    uint32_t m_WaterColor = 0;
    int32_t m_PageX = 0, m_PageZ = 0;
    std::string m_HeightmapFile;
    std::string m_PageFolder;
    std::string m_LayerFile;
    std::string m_ColorMapFile;
    std::string m_AttrMapFile;
};

struct TerrainPageSlot {
    uint32_t m_LoadRequest = 0;
    int32_t m_PageX = 0;
    int32_t m_PageZ = 0;
    TerrainPage* m_pPage = nullptr;
};

class TerrainSystemClass {
public:
    // Indices of every buffer of the index-buffer pool.
    static constexpr int kIndexPoolCapacity = 1536;
    TerrainSystemClass(int pageCount = 10);
    virtual ~TerrainSystemClass();
    TerrainSystemClass(const TerrainSystemClass&) = delete;
    TerrainSystemClass& operator=(const TerrainSystemClass&) = delete;

    static TerrainSystemClass* GetInstance() { return s_pInstance; }

    void SetCellSize(float s);
    float GetCellSize() const { return m_fCellSize; }
    int GetPageSizeX() const { return m_nPageSizeX; }
    int GetPageSizeZ() const { return m_nPageSizeZ; }
    void SetViewRange(int range) { m_nViewRange = range; }
    int GetViewRange() const { return m_nViewRange; }
    void SetPageCounts(int x, int z) {
        m_nPagesX = x;
        m_nPagesZ = z;
    }
    void SetHeightRange(float minimum, float maximum) {
        m_fMinHeight = minimum;
        m_fMaxHeight = maximum;
    }
    float GetMinHeight() const { return m_fMinHeight; }
    // The data root and the two texture folders ("\world\developtexture\", "\world\texture\").
    void SetFolders(const std::string& data, const std::string& developTextures,
                    const std::string& textures) {
        m_DataFolder = data;
        m_DevelopTextureFolder = developTextures;
        m_TextureFolder = textures;
    }
    const std::string& GetDataFolder() const { return m_DataFolder; }
    const std::string& GetDevelopTextureFolder() const { return m_DevelopTextureFolder; }
    const std::string& GetTextureFolder() const { return m_TextureFolder; }
    float GetMaxHeight() const { return m_fMaxHeight; }
    int GetVerticesPerPageX() const { return 513; }
    int GetVerticesPerPageZ() const { return 513; }
    const std::shared_ptr<TerrainQuadNodePool>& GetNodePool() const { return m_pNodePool; }
    int GetMaxLayersPerPass() const { return m_nMaxLayersPerPass; }
    void SetTextureFolders(const std::string& a, const std::string& b, const std::string& c) {
        m_TextureFolders[0] = a;
        m_TextureFolders[1] = b;
        m_TextureFolders[2] = c;
    }
    const std::string& GetTextureFolder(int i) const { return m_TextureFolders[static_cast<size_t>(i)]; }

    // Index lists and one layer per pass: without shader model 2, on an NVIDIA adapter, or when the
    // console variable "TERRAIN_INDEXLIST" is not 0.
    bool UsesIndexListPath() const;
    TerrainLayerTextureManager& GetLayerTextureManager() { return m_LayerTextures; }
    TerrainIndexListCache& GetIndexListCache() { return m_IndexListCache; }
    // The resource of an alpha map file, shared by name across pages; null when not registered.
    ResHandle FindAlphaHandle(const std::string& path, const std::string& name);

    // Device resources; false (and nothing drawn) without a device.
    bool EnsureRenderResources();
    TerrainVertexBufferPool* GetVertexPool() const { return m_pVertexPool.get(); }
    // The index buffers of one patch size, made once with the render resources.
    HalixIndexBufferPool* GetIndexPool() const { return m_pIndexPool.get(); }
    const std::shared_ptr<TerrainVertexBufferPool>& GetVertexPoolShared() const { return m_pVertexPool; }
    IDirect3DIndexBuffer9* GetStripBuffer() const { return m_pStripBuffer; }
    int GetStripBase() const { return m_StripBase; }
    IDirect3DIndexBuffer9* GetTriangleListBuffer();
    int GetTriangleListBase() const { return m_ListBase; }
    // The strip of a patch of c cells per side, written 16 times (copy k offset by k patches).
    static std::vector<uint16_t> BuildPatchStrips(int cells);
    static std::vector<uint16_t> BuildPatchTriangleList();
    // Draws every page with the camera moved into its coordinates; maxLayers 0 keeps the default.
    void RenderPages(int a, int maxLayers, int b, int c);
    // Written and read by the loader thread only.
    TerrainPageDesc& GetPageDesc() { return m_PageDesc; }

    // Loader thread: builds the page of the descriptor; null when its data is bad, the reason then
    // waits for the main thread's ReportPageFailures.
    TerrainPage* LoadPage(const TerrainPageDesc& desc);
    void QueuePageFailure(const std::string& text);
    // Main thread: sends the queued page failures as bug reports; returns how many.
    int ReportPageFailures();

    void WorldToPage(float x, float z, int* px, int* pz) const;
    void WorldToPageLocal(float x, float z, float* lx, float* lz) const;
    void GetPageOrigin(int px, int pz, float* x, float* z) const;
    TerrainPageSlot* FindPage(int px, int pz);
    TerrainPage* GetPage(int px, int pz);
    // The page read under the lock without touching its last-use time (the world's streaming walk).
    TerrainPage* PeekPage(int px, int pz);
    bool GetHeight(float x, float z, float* h);
    bool GetCellHeight(int ix, int iz, float* h);
    bool GetNormal(float x, float z, D3DXVECTOR3* n);
    bool TestAttribute(uint32_t bit, float x, float y, float z);
    bool ComputePageRange(int* minPx, int* maxPx, int* minPz, int* maxPz, const D3DXVECTOR3& pos) const;
    bool IsPageInRange(float dx, float y, float dz, float blockSize, int radius) const;
    void AddPageSlot(int key, std::unique_ptr<TerrainPageSlot> slot);
    void SetPageInSlot(int key, TerrainPage* page);

    // Main thread: clears the slot of a page under the lock and returns the page, which nothing
    // reaches any more; the caller hands it to the loader to free.
    TerrainPage* UnlinkPage(int key);
    // Loader side: true when no slot links the page, so it may be freed now; otherwise the page is
    // kept and freed by the main thread's next UnlinkRetiredPages.
    bool TakePage(TerrainPage* page);
    // Main thread: unlinks and frees the pages TakePage kept.
    int UnlinkRetiredPages();

    // Water (defined in HalixWaterSurface.cpp).
    HalixWaterSurface* GetWaterSurface() const { return m_pWater.get(); }
    // Around a device reset: the reflection target lives in the default pool.
    void ReleaseDeviceObjects();
    void RestoreDeviceObjects();
    OcclusionHorizon* GetHorizon() const { return m_pHorizon.get(); }
    bool GetWaterHeight(float x, float z, float* level);
    bool GetWaterHeightAtCamera(float* level);
    // 0 no page, 1 not under water, 2 under the surface, 3 deep under it.
    int GetWaterState(const D3DXVECTOR3& position);
    bool IsWaterVisible();
    // Scissors the reflection pass to the part of the target the water can read (see
    // GetReflectionReadRect); the whole target when that cannot be told.
    bool BeginReflection(bool enable);
    void EndReflection(bool enable);
    // The rectangle of the reflection target (kReflectionSize square, top row 0) that the water's draw
    // can sample: what the camera sees of every listed patch, as the water shader projects it into the
    // mirrored view, widened by the largest ripple and the filter; empty when no patch is in front. False
    // when it cannot be told.
    bool GetReflectionReadRect(float level, RECT* rect);
    void RenderWater(float dt);

private:
    // The page under a world position (kept alive by the query) and the page-local position.
    TerrainPage* PageAt(float x, float z, float* lx, float* lz);
    // Under the page lock, each page with water in key order with the camera moved into the page's
    // coordinates, and the camera's patch there.
    void ForEachWaterPage(HalixCamera* camera, const std::function<void(TerrainPage*, int, int)>& visit);

    inline static TerrainSystemClass* s_pInstance = nullptr;
    int m_nPagesX = 16, m_nPagesZ = 16;
    float m_fCellSize = 0.0f;
    int m_nPageSizeX = 0, m_nPageSizeZ = 0;
    int m_nViewRange = 0;
    int m_nMaxLayersPerPass = 4;
    std::string m_TextureFolders[3];
    TerrainLayerTextureManager m_LayerTextures{this};
    TerrainIndexListCache m_IndexListCache;
    std::mutex m_AlphaLock;
    std::map<std::string, ResHandle> m_AlphaHandles;
    std::shared_ptr<TerrainVertexBufferPool> m_pVertexPool;
    std::unique_ptr<HalixIndexBufferPool> m_pIndexPool;
    IDirect3DIndexBuffer9* m_pStripBuffer = nullptr;
    int m_StripBase = 0;
    IDirect3DIndexBuffer9* m_pListBuffer = nullptr;
    int m_ListBase = 0;
    float m_fMinHeight = 0.0f, m_fMaxHeight = 0.0f;
    TerrainPageDesc m_PageDesc;
    std::shared_ptr<TerrainQuadNodePool> m_pNodePool;
    std::mutex m_FailureLock;
    std::vector<std::string> m_Failures;
    std::mutex m_PageLock;
    std::map<int, std::unique_ptr<TerrainPageSlot>> m_Pages;
    std::vector<TerrainPage*> m_Retired;
    std::unique_ptr<HalixWaterSurface> m_pWater;
    std::unique_ptr<OcclusionHorizon> m_pHorizon;
    std::string m_DataFolder, m_DevelopTextureFolder, m_TextureFolder;
};

#pragma once
// The water surface of one terrain page: a flat quad tree at the page's water level with the
// terrain's geometry but coarse patches (5 x 5 vertices, 4 cells a quad). Blocks are built near the
// viewer and released when far; each frame the visible, wet, not occluded patches within the view
// range are drawn over the terrain system's reflection texture.
// A block keeps its 400 vertices in its own device buffer rather than one of the terrain system's
// pooled low-detail buffers.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "world/TerrainNodePool.h"
#include "world/TerrainQuadTree.h"

class HalixCamera;
class HalixPixelTexture;
class IDirect3DVertexBuffer9;
class TerrainPage;
class TerrainSystemClass;

// 36 bytes: position, normal, diffuse, one texture coordinate set.
struct TerrainWaterVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(TerrainWaterVertex) == 36);

// The vertices of one built block and the device buffer made from them, shared by its 16 patches.
struct TerrainWaterBlockBuffer {
    TerrainWaterBlockBuffer() = default;
    ~TerrainWaterBlockBuffer();
    TerrainWaterBlockBuffer(const TerrainWaterBlockBuffer&) = delete;
    TerrainWaterBlockBuffer& operator=(const TerrainWaterBlockBuffer&) = delete;

    std::vector<TerrainWaterVertex> m_Vertices;
    IDirect3DVertexBuffer9* m_pBuffer = nullptr;
};

struct TerrainWaterNode {
    std::shared_ptr<TerrainWaterBlockBuffer> m_pBuffer;
    uint8_t m_Hidden = 0;
    uint8_t m_Dry = 0;
    TerrainWaterNode* m_pParent = nullptr;
    std::array<TerrainWaterNode*, 4> m_Children{};
    TerrainQuadPoint m_A, m_B, m_C, m_D;
    int16_t m_Depth = 0, m_PatchCol = 0, m_PatchRow = 0, m_Distance = 0;
    TerrainQuadPoint m_Centre;
    float m_Radius = 0;
    int32_t m_Frustum = 1;
    int32_t m_StartIndex = 0;
    int32_t m_BaseVertex = 0;
    int32_t m_FirstVertex = 0;

    bool HasChildren() const { return m_Children[0] != nullptr; }
};

class TerrainWaterNodePool : public TerrainNodePool<TerrainWaterNode> {
public:
    explicit TerrainWaterNodePool(int count) : TerrainNodePool(count) {}
};

class TerrainWaterMesh {
public:
    static constexpr int kVerticesPerSide = 5;
    static constexpr int kVerticesPerBlock = 400;
    static constexpr int kStripLength = 52;
    static constexpr float kNearDistance = 23000.0f;

    TerrainWaterMesh(TerrainPage* page, int32_t value1, int32_t value2, float level,
                     const std::string& texture1, const std::string& texture2, uint32_t colour);
    virtual ~TerrainWaterMesh();
    TerrainWaterMesh(const TerrainWaterMesh&) = delete;
    TerrainWaterMesh& operator=(const TerrainWaterMesh&) = delete;

    void StreamBlocks(float x, float y, float z, float size, int radius, bool oneAtATime);
    bool IsNearCamera(int cx, int cz);
    void Update(int cx, int cz, float dt);
    void Render();
    void DrawSurface();
    void DrawUnderwaterOverlay();
    bool IsPatchDry(int col, int row) const;
    // The patch node at (col, row), null outside the page or where its block is not built.
    TerrainWaterNode* GetPatch(int col, int row) const;
    void BuildBlock(TerrainWaterNode* block);

    HalixPixelTexture* GetTexture() const { return m_pTexture.get(); }
    float GetLevel() const { return m_fLevel; }
    uint32_t GetColour() const { return m_Colour; }
    float GetWaveTime() const { return m_fWaveTime; }
    bool IsUnderwater() const { return m_bUnderwater != 0; }
    int GetSurfaceDraws() const { return m_SurfaceDraws; }
    int GetOverlayDraws() const { return m_OverlayDraws; }
    TerrainWaterNode* GetRoot() const { return m_pRoot; }
    TerrainWaterNode* GetBlock(int col, int row) const {
        return m_Blocks[static_cast<size_t>(col * 8 + row)];
    }
    float GetBlockTime(int col, int row) const { return m_BlockTimes[static_cast<size_t>(col * 8 + row)]; }
    const std::vector<TerrainWaterNode*>& GetDrawList() const { return m_DrawList; }
    const TerrainWaterNodePool& GetPool() const { return *m_pPool; }

    // The camera and view range come from the 3D system and the page's terrain system; a page
    // without them (tests) is given them here.
    void SetCameraForTesting(HalixCamera* camera) { m_pCamera = camera; }
    void SetViewRange(int range) { m_nViewRange = range; }

private:
    HalixCamera* Camera() const;
    int ViewRange() const;
    TerrainSystemClass* Owner() const;
    void BuildRoot();
    void SubdivideToBlocks(TerrainWaterNode* node);
    void CreateChildren(TerrainWaterNode* node);
    void SetNodeBounds(TerrainWaterNode* node) const;
    void BuildBlockNodes(TerrainWaterNode* node);
    void BuildPatchVertices(TerrainWaterNode* patch);
    bool ComputeDry(const TerrainWaterNode* patch) const;
    void CollectVisible(TerrainWaterNode* node);
    void ReleaseBlock(int index);
    void LoadTexture(const std::string& texture1, const std::string& texture2);

    uint32_t m_Colour;
    std::unique_ptr<HalixPixelTexture> m_pTexture;
    int32_t m_Value1, m_Value2;
    float m_fLevel;
    float m_fCreationTime = 0.0f;
    std::array<TerrainWaterNode*, 64> m_Blocks{};
    std::array<float, 64> m_BlockTimes{};
    uint8_t m_bUnderwater = 0;
    std::array<TerrainWaterNode*, 32 * 32> m_Patches{};
    std::string m_Texture1, m_Texture2;
    std::vector<TerrainWaterNode*> m_DrawList;
    HalixCamera* m_pCamera = nullptr;
    int m_BlockDepth = 3;
    std::vector<TerrainWaterVertex> m_BlockVertices;
    int32_t m_NextVertex = 0;
    int32_t m_NextIndex = 0;
    TerrainPage* m_pPage;
    std::shared_ptr<TerrainWaterNodePool> m_pPool;
    TerrainWaterNode* m_pRoot = nullptr;
    int m_PatchDepth = 5;
    int m_CameraCol = 0, m_CameraRow = 0;
    int m_nViewRange = 0;
    float m_fWaveTime = 0.0f;
    int m_SurfaceDraws = 0;
    int m_OverlayDraws = 0;
};

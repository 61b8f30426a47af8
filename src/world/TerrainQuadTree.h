#pragma once
// The quad tree of one terrain page: root to 8 x 8 blocks at construction; a block's 16 patches
// (16 x 16 cells) and their 64 sub-patches are built while the viewer is near and released when far.
// Each frame the patches inside the frustum and the view range are collected front to back and
// drawn with their texture layers. Without a device the patch vertices stay in the block array.
// Where a page's ground crosses its water level, each block also carries a strip of wave quads along the
// shoreline, drawn over the water one pass per wave phase.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d9/D3DXMath.h"
#include "world/TerrainNodePool.h"

class HalixFrustum;
class OcclusionHorizon;
struct TerrainClipPoint;
struct TerrainWaterNode;
class HalixVertexBuffer;
class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;
class TerrainPage;
class TerrainVertexBufferPool;

// A pooled vertex buffer shared by the 16 patches of a block.
struct TerrainVertexBufferHolder {
    int32_t m_RefCount = 0;
    HalixVertexBuffer* m_pBuffer = nullptr;
};

// A block's index-list buffer, shared by the patch slots that draw from it.
struct TerrainIndexBufferHolder {
    int32_t m_RefCount = 0;
    IDirect3DIndexBuffer9* m_pBuffer = nullptr;
    int32_t m_Count = 0;
};

// One layer's draw on a patch: count 0 none, 1536 the whole patch, else a range of the block's lists.
struct TerrainLayerSlot {
    int32_t m_StartIndex = 0;
    int32_t m_FirstVertex = 0;
    int32_t m_Count = 0;
    TerrainIndexBufferHolder* m_pIndexHolder = nullptr;
};

class TerrainVertexBufferPool {
public:
    // A pool without a device hands out no buffers.
    TerrainVertexBufferPool(int verticesPerBuffer, int vertexSize, unsigned fvf, int initial);
    ~TerrainVertexBufferPool();
    TerrainVertexBufferPool(const TerrainVertexBufferPool&) = delete;
    TerrainVertexBufferPool& operator=(const TerrainVertexBufferPool&) = delete;

    TerrainVertexBufferHolder* Take();
    // Null when there is no device or the buffer cannot be written.
    TerrainVertexBufferHolder* Fill(int n, const void* vertices);
    void Recycle(TerrainVertexBufferHolder* holder);
    size_t FreeCount();
    size_t CreatedCount();

private:
    TerrainVertexBufferHolder* CreateLocked();

    std::mutex m_Lock;
    std::vector<std::unique_ptr<TerrainVertexBufferHolder>> m_Owned;
    std::vector<TerrainVertexBufferHolder*> m_Free;
    int m_VerticesPerBuffer, m_VertexSize;
    unsigned m_Fvf;
};

struct TerrainQuadPoint {
    float x = 0, y = 0, z = 0;
};

struct TerrainPatchDrawRange {
    int32_t m_StartIndex = 0;
    int32_t m_BaseVertex = 0;
    int32_t m_FirstVertex = 0;
};

struct TerrainQuadNode {
    float m_PlaneNx = 0, m_PlaneNy = 1, m_PlaneNz = 0, m_PlaneT = 0, m_PlaneD = 0;
    TerrainQuadNode* m_pParent = nullptr;
    std::array<TerrainQuadNode*, 4> m_Children{};
    TerrainQuadPoint m_A, m_B, m_C, m_D;
    int16_t m_Depth = 0, m_PatchCol = 0, m_PatchRow = 0, m_Distance = 0;
    TerrainQuadPoint m_Centre;
    float m_Radius = 0;
    int32_t m_Frustum = 1;
    TerrainPatchDrawRange m_Range;
    TerrainVertexBufferHolder* m_pVertexHolder = nullptr;
    int32_t m_LayerCursor = 0;
    std::array<TerrainLayerSlot, 4> m_Slots{};
    // A block's shoreline strip (static buffers, released with the block's next build or the node).
    IDirect3DVertexBuffer9* m_pShoreVertices = nullptr;
    IDirect3DIndexBuffer9* m_pShoreIndices = nullptr;
    int32_t m_ShoreVertexCount = 0;
    int32_t m_ShoreIndexCount = 0;
    // A patch's vertex bounds (min x, y, z, max x, y, z), written with its vertices, and a block's shoreline
    // bounds; without them the patch or shoreline is always drawn.
    std::array<float, 6> m_VertexBox{};
    bool m_bHasVertexBox = false;
    std::array<float, 6> m_ShoreBox{};
    bool m_bHasShoreBox = false;
    void ReleaseShoreline();

    bool HasChildren() const { return m_Children[0] != nullptr; }
    // Height of the fitted plane at (x, z).
    float PlaneHeight(float x, float z) const {
        return (m_PlaneD - m_PlaneNx * x - m_PlaneNz * z) / m_PlaneNy;
    }
};

class TerrainQuadNodePool : public TerrainNodePool<TerrainQuadNode> {
public:
    explicit TerrainQuadNodePool(int count) : TerrainNodePool(count) {}
    // Where the blocks' vertex buffers go back when their last patch is released.
    void SetVertexPool(std::shared_ptr<TerrainVertexBufferPool> pool);

private:
    void OnRelease(TerrainQuadNode* node) override;

    std::shared_ptr<TerrainVertexBufferPool> m_pVertexPool;
};

// 44 bytes: position, normal, diffuse, two texture coordinate sets.
struct TerrainPatchVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u1, v1, u2, v2;
};
static_assert(sizeof(TerrainPatchVertex) == 44);

// A point of the traced shoreline: moved inland at the water level, with its outward normal, its first
// vertex, and the one or two neighbours it is joined to.
struct ShorePoint {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    int32_t vertexIndex = 0;
    int32_t segmentCount = 0;
    int32_t firstNeighbour = 0;
    int32_t secondNeighbour = 0;
    uint8_t visited = 0;
};

// 36 bytes: position, normal, colour, u along the shore, v across it (0 inland, 1.2 out on the water).
struct TerrainShoreVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(TerrainShoreVertex) == 36);

class TerrainQuadTree {
public:
    static constexpr int kBlocksPerSide = 8;
    static constexpr int kVerticesPerBlock = 17 * 17 * 16;
    static constexpr int kPatchStripLength = 604;

    // The pool is shared so that a page freed after its terrain system can still give its nodes back.
    TerrainQuadTree(TerrainPage* page, std::shared_ptr<TerrainQuadNodePool> pool);
    virtual ~TerrainQuadTree();
    TerrainQuadTree(const TerrainQuadTree&) = delete;
    TerrainQuadTree& operator=(const TerrainQuadTree&) = delete;

    void UpdateNearBlocks(float x, float y, float z, float size, int radius, bool oneAtATime);
    void BuildBlock(TerrainQuadNode* node);
    void BuildPatchVertices(TerrainQuadNode* patch);
    void FitPlane(TerrainQuadNode* node) const;

    // One frame of the page: collect, sort and draw (cx, cz: the camera's patch).
    void Render(int cx, int cz, int a, int b);
    void CollectVisiblePatches(TerrainQuadNode* node);
    // Drops the listed patches whose vertices all lie outside the view volume; how many went.
    static int RemovePatchesOutsideView(const HalixFrustum& frustum, std::vector<TerrainQuadNode*>* list);
    // The bounds of count points whose x, y, z floats start every stride bytes; false when one is not finite.
    static bool PointBounds(const void* first, size_t count, size_t stride, std::array<float, 6>* box);
    void DrawPatches();
    void DrawPatchesSinglePass();
    int SetPatchLayerTextures(TerrainQuadNode* patch);
    void GetLayerTextureMatrix(int i, float out[16]) const;
    int CountPatchLayers(const TerrainQuadNode* patch) const;
    bool UsesIndexListLayout() const { return m_bIndexListPath; }
    const std::vector<uint16_t>& GetIndexListArea() const { return m_IndexListArea; }
    int32_t GetIndexListCount() const { return m_IndexListCount; }

    // Shoreline strips (defined in TerrainShoreline.cpp).
    void TraceShoreline(TerrainQuadNode* patch);
    bool BuildShorelineVertices();
    void RenderShoreline();
    void CollectShorelineBlocks(TerrainQuadNode* node);
    void DrawShoreline();
    // The fade of a wave phase: rising waves half their height, falling ones fading in steps.
    static float ShoreFade(float phase, float direction);
    static int32_t ShorePointKey(float x, float z);
    const std::map<int32_t, ShorePoint>& GetShorePoints() const { return m_ShorePoints; }
    const std::vector<TerrainShoreVertex>& GetShoreVertices() const { return m_ShoreVertices; }
    const std::vector<uint16_t>& GetShoreIndices() const { return m_ShoreIndices; }
    const std::vector<TerrainQuadNode*>& GetShoreDrawList() const { return m_ShoreDrawList; }
    int GetShoreDraws() const { return m_ShoreDraws; }

    TerrainQuadNode* GetRoot() const { return m_pRoot; }
    TerrainQuadNode* GetBlock(int col, int row) const { return m_Blocks[static_cast<size_t>(col * 8 + row)]; }
    float GetBlockTime(int col, int row) const { return m_BlockTimes[static_cast<size_t>(col * 8 + row)]; }
    const std::vector<TerrainPatchVertex>& GetPatchVertices() const { return m_PatchVertices; }
    const std::vector<TerrainQuadNode*>& GetDrawList() const { return m_DrawList; }
    int GetBlockDepth() const { return m_BlockDepth; }
    int GetPatchDepth() const { return m_PatchDepth; }
    const D3DXMATRIX& GetOcclusionViewProjection() const { return m_OcclusionViewProj; }

    // Horizon occlusion of the sorted draw list (defined in TerrainHorizonOcclusion.cpp).
    // BeginOcclusion stores the view state and resets the horizon to the viewport.
    void BeginOcclusion(const D3DXMATRIX& viewProj, float width, float height, OcclusionHorizon* horizon);
    // Tests the patches in list order, drops the hidden ones (keeping the order); how many went.
    int RemoveOccludedPatches(std::vector<TerrainQuadNode*>* list);
    bool OcclusionTestPatch(TerrainQuadNode* patch);
    void GetSlabFace(const TerrainQuadNode* node, bool upper, TerrainQuadPoint out[4]) const;
    bool IsBoxOccluded(const TerrainQuadNode* node) const;
    bool IsWaterPatchOccluded(const TerrainWaterNode* patch) const;
    void AddNodeOccluder(const TerrainQuadNode* node);
    bool IsEdgeHidden(const TerrainClipPoint& a, const TerrainClipPoint& b) const;
    void AddOccluderEdge(const TerrainClipPoint& a, const TerrainClipPoint& b);
    TerrainClipPoint ToClip(const TerrainQuadPoint& p) const;

private:
    void BuildRoot();
    void SubdivideToBlocks(TerrainQuadNode* node);
    void CreateChildren(TerrainQuadNode* node);
    void SetNodeGeometry(TerrainQuadNode* node) const;
    void BuildBlockNodes(TerrainQuadNode* node);
    void AssignBlockBuffers(TerrainQuadNode* node, TerrainVertexBufferHolder* vertices,
                            TerrainIndexBufferHolder* indices);
    void BuildPatchSlots(TerrainQuadNode* patch);
    void DrawSlot(const TerrainQuadNode* patch, const TerrainLayerSlot& slot, unsigned passes);
    void DrawWholePatch(const TerrainQuadNode* patch, unsigned passes);
    void SortDrawList();
    void StartShoreline();
    void FinishShoreline(TerrainQuadNode* block);
    void WriteShorePoint(const ShorePoint& point, float u);

    TerrainPage* m_pPage;
    std::shared_ptr<TerrainQuadNodePool> m_pPool;
    std::array<TerrainQuadNode*, 64> m_Blocks{};
    std::array<float, 64> m_BlockTimes{};
    std::vector<TerrainQuadNode*> m_DrawList;
    int m_BlockDepth = 3;
    int m_PatchDepth = 5;
    int m_VerticesPerSide = 17;
    std::vector<TerrainPatchVertex> m_PatchVertices;
    int32_t m_NextVertex = 0;
    int32_t m_NextIndex = 0;
    int32_t m_IndexListCount = 0;
    std::vector<uint16_t> m_IndexListArea;
    bool m_bIndexListPath = false;
    bool m_bIndexOverflow = false;
    TerrainQuadNode* m_pRoot = nullptr;
    D3DXMATRIX m_OcclusionViewProj{};
    float m_OcclusionWidth = 0.0f, m_OcclusionHeight = 0.0f;
    OcclusionHorizon* m_pHorizon = nullptr;
    int m_CameraCol = 0, m_CameraRow = 0;
    float m_EyeY = 0.0f;
    std::map<int32_t, ShorePoint> m_ShorePoints;
    std::vector<TerrainShoreVertex> m_ShoreVertices;
    std::vector<uint16_t> m_ShoreIndices;
    int32_t m_ShoreVertexCount = 0;
    std::vector<TerrainQuadNode*> m_ShoreDrawList;
    int m_ShoreDraws = 0;
};

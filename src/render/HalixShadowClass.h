#pragma once
// Terrain shadow patches: a shadow picture laid onto the terrain under each caster. Casters add a
// patch each frame (a grid following the ground with a top-down projection); Render streams every
// patch through the shared dynamic buffers in as few batches as fit and draws them with the
// projected-shadow shader, then the ready-made shadow triangles, and forgets the patches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/PoolTemplateClass.h"
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;
class HalixPixelTexture;

// Names the heights of an area of ground: equal keys, equal heights (source 0: the ground cannot tell).
struct HalixShadowHeightKey {
    uint64_t source = 0;
    int32_t a = 0, b = 0;
    bool operator==(const HalixShadowHeightKey&) const = default;
};

// What a patch needs of the ground.
class HalixShadowGround {
public:
    virtual ~HalixShadowGround() = default;
    virtual float GetCellSize() const = 0;
    virtual float GetHeight(float x, float z) const = 0;
    // GetHeight, and whether the ground knew it (false where its ground has not arrived yet).
    virtual bool TryGetHeight(float x, float z, float* height) const {
        *height = GetHeight(x, z);
        return true;
    }
    // GetHeight of each point of a row (a ground may answer a whole row more cheaply).
    virtual void GetRowHeights(const float* xs, int count, float z, float* out) const {
        for (int i = 0; i < count; ++i) out[i] = GetHeight(xs[i], z);
    }
    // The key of the heights of the points within the box; false when there is none, and the heights
    // are read each time.
    virtual bool GetHeightKey(float /*minX*/, float /*minZ*/, float /*maxX*/, float /*maxZ*/,
                              HalixShadowHeightKey* /*key*/) const {
        return false;
    }
};

// 36 bytes: position (camera-relative), normal, colour, and the shadow picture's coordinates added to
// what the projection matrix gives (0 where the matrix does it all).
struct HalixShadowVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(HalixShadowVertex) == 36);
static_assert(sizeof(HalixShadowVertex) == PoolTemplateClass::kBlockSize);

// A grid's vertices, each in a block of a block pool, row by row; every block goes back to the pool
// when the list is cleared or destroyed.
class HalixShadowVertexBlocks {
public:
    class const_iterator {
    public:
        explicit const_iterator(HalixShadowVertex* const* at) : m_At(at) {}
        const HalixShadowVertex& operator*() const { return **m_At; }
        const HalixShadowVertex* operator->() const { return *m_At; }
        const_iterator& operator++() {
            ++m_At;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        HalixShadowVertex* const* m_At;
    };

    explicit HalixShadowVertexBlocks(PoolTemplateClass& pool) : m_Pool(&pool) {}
    ~HalixShadowVertexBlocks() { Clear(); }
    HalixShadowVertexBlocks(const HalixShadowVertexBlocks&) = delete;
    HalixShadowVertexBlocks& operator=(const HalixShadowVertexBlocks&) = delete;

    // Takes a block for the vertex; false when the pool could give none.
    bool Add(const HalixShadowVertex& vertex);
    void Clear();
    void reserve(size_t n) { m_Blocks.reserve(n); }

    size_t size() const { return m_Blocks.size(); }
    bool empty() const { return m_Blocks.empty(); }
    HalixShadowVertex& operator[](size_t i) { return *m_Blocks[i]; }
    const HalixShadowVertex& operator[](size_t i) const { return *m_Blocks[i]; }
    const HalixShadowVertex& back() const { return *m_Blocks.back(); }
    const_iterator begin() const { return const_iterator(m_Blocks.data()); }
    const_iterator end() const { return const_iterator(m_Blocks.data() + m_Blocks.size()); }

private:
    PoolTemplateClass* m_Pool;
    std::vector<HalixShadowVertex*> m_Blocks;
};

struct HalixShadowPatch {
    D3DXVECTOR3 position;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    int vertexCount = 0;
    // Of the grid's indices, those of the cells Render draws.
    int shownIndices = 0;
    int indexStart = 0;
    int baseVertex = 0;
    int columns = 0;
    int rows = 0;
    // What the vertices are made of: the eye they are relative to, the grid's first cell and cell size,
    // the colour and the shadow picture's projection.
    D3DXVECTOR3 eye{0.0f, 0.0f, 0.0f};
    D3DXMATRIX pictureProjection;
    int x0 = 0, z0 = 0, cell = 0;
    uint32_t colour = 0;
    // The grid's ground heights, row by row, x fastest, and the ground's key for them: a caster that stays
    // on the same cells of unchanged ground reuses them. Kept with the patch record, which is reused from
    // frame to frame.
    std::vector<float> heights;
    HalixShadowHeightKey heightKey;
    // The columns x rows vertices, row by row, x fastest, in blocks of the shadow patches' pool from the
    // caster's AddCaster to the end of the next Render.
    HalixShadowVertexBlocks vertices{PoolTemplateClass::ShadowPatchPool()};

    // Lays the grid's vertices out of what they are made of; false when the pool gave out.
    bool MakeVertices();
    // Copies the grid's vertices to out.
    void WriteVertices(HalixShadowVertex* out) const;
};

class HalixShadowClass {
public:
    // A patch holds at most this many cells across (the square is 1200 units wide).
    static constexpr int kMaxGridSide = 256;
    // Patches wait for the next Render; without one (no scene pass) a caster beyond this gets no shadow.
    static constexpr int kMaxPatches = 4096;

    explicit HalixShadowClass(Halix3DClass* owner);
    virtual ~HalixShadowClass();
    HalixShadowClass(const HalixShadowClass&) = delete;
    HalixShadowClass& operator=(const HalixShadowClass&) = delete;

    bool CreateShadowTexture(const std::string& colourName, const std::string& alphaName,
                             const std::string& folder);
    void AddCaster(float size, const HalixShadowGround& ground, const D3DXVECTOR3& position, int alpha,
                   int red, int green, int blue, bool nightCheck);
    // Draws and forgets this frame's patches, then the ready-made triangles (three vertices each).
    // Returns the number of draws (one per batch that holds patches).
    int Render(const std::vector<const HalixShadowVertex*>& readyMade);

    // The grid of a square: columns and rows (0 when the ground's cell is below 1).
    static bool GridSpan(float cellSize, float minX, float minZ, float maxX, float maxZ, int* x0, int* z0,
                         int* columns, int* rows);

    float lightDistance = 100.0f;

    int GetPatchCount() const { return m_PatchCount; }
    const HalixShadowPatch* GetPatch(int i) const { return m_Patches[static_cast<size_t>(i)].get(); }
    HalixPixelTexture* GetShadowTexture() const { return m_ShadowTexture.get(); }
    // Batches the last Render began (including empty ones).
    int GetBatchesBegun() const { return m_BatchesBegun; }

private:
    bool Skip(bool nightCheck) const;
    void FreePatches();
    bool BeginBatch();
    void EndBatch(int* draws);
    void RenderReadyMade(const std::vector<const HalixShadowVertex*>& readyMade);
    void DrawReadyBatch(bool last);
    int MarkShownCells(const HalixShadowPatch& patch, uint8_t* shown);

    std::vector<std::unique_ptr<HalixShadowPatch>> m_Patches;  // the first m_PatchCount are this frame's
    int m_PatchCount = 0;
    int m_Alpha = 255, m_Red = 0, m_Green = 0, m_Blue = 0;
    int m_BatchVertices = 0, m_BatchIndices = 0;
    int m_MaxVertices = 0, m_MaxIndices = 0;
    int m_RemainingVertices = 0, m_RemainingIndices = 0;
    int m_CapacityVertices = 0, m_CapacityIndices = 0;
    uint16_t* m_IndexCursor = nullptr;
    HalixShadowVertex* m_VertexCursor = nullptr;
    bool m_NightCheck = false;
    std::unique_ptr<HalixPixelTexture> m_ShadowTexture;
    // Every edge texel of every level of the picture has alpha 0: the effect clamps its lookup, so a
    // cell whose picture coordinates lie wholly beyond one edge multiplies the frame by one and is not
    // drawn. The picture's size in texels gives the margin.
    bool m_PictureEdgeClear = false;
    int m_PictureWidth = 0, m_PictureHeight = 0;
    // Scratch of Render: per cell whether it is drawn, per vertex which edges it lies beyond.
    std::vector<uint8_t> m_CellShown, m_VertexOutside;
    Halix3DClass* m_Owner;
    int m_BatchesBegun = 0;
};

/*
 * Splits a page into a quad tree over its 512 x 512 cells and builds vertex and index data for the
 * blocks near the viewer. Nodes down to block level last as long as the tree; what lies below a
 * block is made by BuildBlock and given back when the block is streamed out. The patches of a
 * block share one vertex buffer and at most one index buffer, both reference counted. The counts
 * go up in AssignBlockBuffers and down in TerrainQuadNodePool::OnRelease, so the two must follow
 * the same conditions. Nodes and vertex buffers return to pools, while index buffers are
 * destroyed.
 */
#include "world/TerrainQuadTree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/FloatToInt.h"
#include "core/PerformanceTime.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixVertexBuffer.h"
#include "world/TerrainBlockStreaming.h"
#include "world/TerrainLayerSet.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

// Buffers that cannot be created are skipped, so the pool may start with fewer than asked for,
// even none; Take tries again later.
TerrainVertexBufferPool::TerrainVertexBufferPool(int verticesPerBuffer, int vertexSize, unsigned fvf,
                                                 int initial)
    : m_VerticesPerBuffer(verticesPerBuffer), m_VertexSize(vertexSize), m_Fvf(fvf) {
    m_Owned.reserve(1024);
    std::lock_guard lock(m_Lock);
    for (int i = 0; i < initial; ++i)
        if (TerrainVertexBufferHolder* h = CreateLocked()) m_Free.push_back(h);
}

// Releases the buffers of handed-out holders too, and the holders go with m_Owned. No node may use
// one after this.
TerrainVertexBufferPool::~TerrainVertexBufferPool() {
    for (auto& holder : m_Owned)
        if (holder->m_pBuffer) HalixVertexBuffer::Release(holder->m_pBuffer);
}

// The caller must hold m_Lock. The new holder belongs to m_Owned but is not on the free list; the
// caller decides whether to list it or hand it out. Null means no device or no buffer.
TerrainVertexBufferHolder* TerrainVertexBufferPool::CreateLocked() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    if (!device || !device->GetD3DDevice()) return nullptr;
    HalixVertexBufferFactory factory(m_Fvf, device, m_VertexSize);
    auto holder = std::make_unique<TerrainVertexBufferHolder>();
    holder->m_pBuffer = new HalixVertexBuffer(factory, m_VerticesPerBuffer);
    // The wrapper object exists even when the device gave no buffer, so it has to be released by
    // hand; the unique_ptr frees only the holder.
    if (!holder->m_pBuffer->GetBuffer()) {
        HalixVertexBuffer::Release(holder->m_pBuffer);
        return nullptr;
    }
    m_Owned.push_back(std::move(holder));
    return m_Owned.back().get();
}

// An empty pool makes up to ten spares and then one more that goes straight to the caller. The
// result can be null.
TerrainVertexBufferHolder* TerrainVertexBufferPool::Take() {
    std::lock_guard lock(m_Lock);
    if (m_Free.empty()) {
        for (int i = 0; i < 10; ++i)
            if (TerrainVertexBufferHolder* h = CreateLocked()) m_Free.push_back(h);
        return CreateLocked();
    }
    TerrainVertexBufferHolder* holder = m_Free.back();
    m_Free.pop_back();
    return holder;
}

// Copies n vertices into a pooled buffer. The holder comes back with a count of 0, so the caller
// must either attach it to patches or hand it to Recycle. Null is returned for n outside
// 1..m_VerticesPerBuffer and when no buffer can be had or locked. Take and Recycle lock the pool
// themselves, so this must not be called with m_Lock held.
TerrainVertexBufferHolder* TerrainVertexBufferPool::Fill(int n, const void* vertices) {
    if (n <= 0 || n > m_VerticesPerBuffer) return nullptr;
    TerrainVertexBufferHolder* holder = Take();
    if (!holder) return nullptr;
    int first = 0;
    void* bytes = holder->m_pBuffer->Lock(n, &first);
    if (!bytes) {
        Recycle(holder);
        return nullptr;
    }
    std::memcpy(bytes, vertices, static_cast<size_t>(n) * static_cast<size_t>(m_VertexSize));
    holder->m_pBuffer->Unlock();
    holder->m_RefCount = 0;
    return holder;
}

// A holder must be given back once only: there is no check for duplicates, and a second entry in
// the free list would let two blocks write to the same buffer.
void TerrainVertexBufferPool::Recycle(TerrainVertexBufferHolder* holder) {
    if (!holder) return;
    std::lock_guard lock(m_Lock);
    holder->m_RefCount = 0;
    m_Free.push_back(holder);
}

size_t TerrainVertexBufferPool::FreeCount() {
    std::lock_guard lock(m_Lock);
    return m_Free.size();
}

// Counts free and handed-out buffers alike.
size_t TerrainVertexBufferPool::CreatedCount() {
    std::lock_guard lock(m_Lock);
    return m_Owned.size();
}

// Uses the lock that Release holds while OnRelease reads m_pVertexPool, so the pool cannot change
// in the middle of a release.
void TerrainQuadNodePool::SetVertexPool(std::shared_ptr<TerrainVertexBufferPool> pool) {
    std::lock_guard lock(m_Lock);
    m_pVertexPool = std::move(pool);
}

// Runs before the node is reset, while its pointers are still there. It holds the node pool's lock
// and takes the vertex pool's lock inside Recycle, so code holding the vertex pool's lock must not
// release nodes.
void TerrainQuadNodePool::OnRelease(TerrainQuadNode* node) {
    node->ReleaseShoreline();
    // Each patch of a block holds one count, so the buffer is recycled when the last of them goes.
    if (TerrainVertexBufferHolder* v = node->m_pVertexHolder; v && --v->m_RefCount <= 0 && m_pVertexPool)
        m_pVertexPool->Recycle(v);
    for (TerrainLayerSlot& slot : node->m_Slots) {
        TerrainIndexBufferHolder* h = slot.m_pIndexHolder;
        // Whole-patch slots were never given a count on an index buffer, so they must not take one
        // away here.
        if (!h || slot.m_Count == TerrainPatchIndexLists::kWholePatch) continue;
        if (--h->m_RefCount <= 0) {
            HalixIndexBufferFactory::ReleaseStaticIndexBuffer(h->m_pBuffer);
            delete h;
        }
    }
}

// Halving 512 down to 16 takes five steps, so patches are at depth 5 and blocks at depth 3. That
// makes 8 x 8 blocks of 64 cells, each with 4 x 4 patches. The page's heights must be loaded
// before this, because the nodes sample them.
TerrainQuadTree::TerrainQuadTree(TerrainPage* page, std::shared_ptr<TerrainQuadNodePool> pool)
    : m_pPage(page), m_pPool(std::move(pool)) {
    m_PatchDepth = 0;
    for (int n = 512; n > 16; n /= 2) ++m_PatchDepth;
    m_BlockDepth = m_PatchDepth - 2;
    m_PatchVertices.resize(kVerticesPerBlock);
    // A page made directly from heights has no owner, so the global terrain system decides the
    // vertex layout for it.
    TerrainSystemClass* owner = page->GetOwner() ? page->GetOwner() : TerrainSystemClass::GetInstance();
    m_bIndexListPath = owner && owner->UsesIndexListPath();
    BuildRoot();
    SubdivideToBlocks(m_pRoot);
}

TerrainQuadTree::~TerrainQuadTree() {
    // Gives back the whole tree, and through OnRelease the buffers its patches still hold.
    m_pPool->Release(m_pRoot);
}

void TerrainQuadTree::SetNodeGeometry(TerrainQuadNode* node) const {
    const TerrainQuadNode& n = *node;
    float lo = std::min({n.m_A.y, n.m_B.y, n.m_C.y, n.m_D.y});
    float hi = std::max({n.m_A.y, n.m_B.y, n.m_C.y, n.m_D.y});
    // Half of the larger of width and corner height spread, times the square root of 2. A node
    // 3200 wide with corner heights from 0 to 1000 gets 1600 * 1.4142, about 2263. Heights between
    // the corners do not enter.
    node->m_Radius = std::max(std::fabs(n.m_A.x - n.m_B.x) / 2.0f, (hi - lo) / 2.0f) * 1.4142135623730951f;
    node->m_Centre = {(n.m_A.x + n.m_B.x + n.m_C.x + n.m_D.x) / 4.0f,
                      (n.m_A.y + n.m_B.y + n.m_C.y + n.m_D.y) / 4.0f,
                      (n.m_A.z + n.m_B.z + n.m_C.z + n.m_D.z) / 4.0f};
    FitPlane(node);
}

// Corner A is at the origin, B lies along x, C along z and D opposite A; CreateChildren,
// SetNodeGeometry and FitPlane depend on this layout.
void TerrainQuadTree::BuildRoot() {
    float c = m_pPage->GetCellSize(), e = 512.0f * c;
    m_pRoot = m_pPool->Acquire();
    auto corner = [this](float x, float z) { return TerrainQuadPoint{x, m_pPage->GetHeight(x, z), z}; };
    m_pRoot->m_A = corner(0, 0);
    m_pRoot->m_B = corner(e, 0);
    m_pRoot->m_C = corner(0, e);
    m_pRoot->m_D = corner(e, e);
    m_pRoot->m_Depth = 0;
    SetNodeGeometry(m_pRoot);
}

// The node must have no children yet: the pointers are overwritten without a release. Midpoint
// heights are sampled from the page, not averaged from the corners.
void TerrainQuadTree::CreateChildren(TerrainQuadNode* p) {
    auto mid = [this](const TerrainQuadPoint& a, const TerrainQuadPoint& b) {
        float x = (a.x + b.x) / 2.0f, z = (a.z + b.z) / 2.0f;
        return TerrainQuadPoint{x, m_pPage->GetHeight(x, z), z};
    };
    TerrainQuadPoint ab = mid(p->m_A, p->m_B), ac = mid(p->m_A, p->m_C), bd = mid(p->m_B, p->m_D),
                     cd = mid(p->m_C, p->m_D), ad = mid(p->m_A, p->m_D);
    // The children come in the order A, C, B, D, and each again lists its corners as A, B, C, D.
    // Shared midpoints are computed once, so siblings meet exactly.
    const TerrainQuadPoint corners[4][4] = {
        {p->m_A, ab, ac, ad}, {ac, ad, p->m_C, cd}, {ab, p->m_B, ad, bd}, {ad, bd, cd, p->m_D}};
    float c = m_pPage->GetCellSize();
    for (int i = 0; i < 4; ++i) {
        TerrainQuadNode* n = m_pPool->Acquire();
        n->m_A = corners[i][0];
        n->m_B = corners[i][1];
        n->m_C = corners[i][2];
        n->m_D = corners[i][3];
        n->m_Depth = static_cast<int16_t>(p->m_Depth + 1);
        n->m_pParent = p;
        // Column and row must be set before SetNodeGeometry, because FitPlane starts from them.
        // Cell 64 gives column 4; a node smaller than a patch gets the column of the patch it lies
        // in.
        n->m_PatchCol = static_cast<int16_t>(FloatToCell(n->m_A.x / c) / 16);
        n->m_PatchRow = static_cast<int16_t>(FloatToCell(n->m_A.z / c) / 16);
        SetNodeGeometry(n);
        p->m_Children[static_cast<size_t>(i)] = n;
    }
}

void TerrainQuadTree::SubdivideToBlocks(TerrainQuadNode* node) {
    SubdivideTerrainToBlocks(node, m_BlockDepth, m_Blocks, [this](TerrainQuadNode* n) { CreateChildren(n); });
}

// Fits h = a * x + b * z + d by least squares to the samples from the start of the node's patch to
// corner D, then measures how far the samples stray from it. The sums are doubles because squared
// coordinates added over up to 513 * 513 samples exceed what a float holds precisely.
void TerrainQuadTree::FitPlane(TerrainQuadNode* node) const {
    float c = m_pPage->GetCellSize();
    int x0 = 16 * node->m_PatchCol, z0 = 16 * node->m_PatchRow;
    int x1 = FloatToCell(node->m_D.x / c), z1 = FloatToCell(node->m_D.z / c);
    double n = 0, sx = 0, sz = 0, sh = 0, sxx = 0, sxz = 0, sxh = 0, szz = 0, szh = 0;
    for (int i = x0; i <= x1; ++i)
        for (int j = z0; j <= z1; ++j) {
            double x = i * static_cast<double>(c), z = j * static_cast<double>(c),
                   h = m_pPage->GetCellHeight(i, j);
            n += 1;
            sx += x;
            sz += z;
            sh += h;
            sxx += x * x;
            sxz += x * z;
            sxh += x * h;
            szz += z * z;
            szh += z * h;
        }
    if (n == 0) return;
    double mx = sx / n, mz = sz / n, mh = sh / n;
    double cxx = sxx / n - mx * mx, cxz = sxz / n - mx * mz, czz = szz / n - mz * mz;
    double cxh = sxh / n - mx * mh, czh = szh / n - mz * mh;
    double det = cxx * czz - cxz * cxz, a = 0, b = 0;
    // The determinant is near 0 when the samples do not spread in both directions. The slopes then
    // stay 0 and the plane is level at the mean height.
    if (std::fabs(det) > 1e-12) {
        a = (cxh * czz - czh * cxz) / det;
        b = (czh * cxx - cxh * cxz) / det;
    }
    double d = -a * mx - b * mz + mh, above = 0, below = 0;
    for (int i = x0; i <= x1; ++i)
        for (int j = z0; j <= z1; ++j) {
            double r = m_pPage->GetCellHeight(i, j) - a * i * c - b * j * c - d;
            above = std::max(above, r);
            below = std::max(below, -r);
        }
    // The normal is scaled to y = 1, not to unit length: ground rising 50 per 100 along x gives
    // (-0.5, 1, 0). m_PlaneT is the largest vertical distance of a sample from the plane on either
    // side.
    node->m_PlaneNx = static_cast<float>(-a);
    node->m_PlaneNy = 1.0f;
    node->m_PlaneNz = static_cast<float>(-b);
    node->m_PlaneD = static_cast<float>(d);
    node->m_PlaneT = static_cast<float>(std::max(above, below));
}

// Fills the scratch arrays for all patches of the block, then uploads them in one go. The counters
// restart at 0 because every block has its own buffers. The block must have no children when this
// is called.
void TerrainQuadTree::BuildBlock(TerrainQuadNode* node) {
    m_NextVertex = 0;
    m_NextIndex = 0;
    m_IndexListCount = 0;
    m_IndexListArea.clear();
    m_bIndexOverflow = false;
    StartShoreline();
    BuildBlockNodes(node);
    FinishShoreline(node);
    TerrainSystemClass* owner = m_pPage->GetOwner() ? m_pPage->GetOwner() : TerrainSystemClass::GetInstance();
    // Without render resources the nodes stay in the tree but their patches have no buffers.
    if (!owner || !owner->EnsureRenderResources()) return;
    TerrainVertexBufferHolder* vertices = owner->GetVertexPool()->Fill(m_NextVertex, m_PatchVertices.data());
    TerrainIndexBufferHolder* indices = nullptr;
    if (m_IndexListCount > 0) {
        Halix3DClass* system = Halix3DClass::Get();
        HalixIndexBufferFactory factory(system->GetDevice());
        indices = new TerrainIndexBufferHolder();
        indices->m_Count = m_IndexListCount;
        factory.CreateStaticIndexBuffer(m_IndexListCount, m_IndexListArea.data(), &indices->m_pBuffer);
    }
    for (TerrainQuadNode* child : node->m_Children) AssignBlockBuffers(child, vertices, indices);
    // A count of 0 after the assignment means that nothing refers to the buffer, so no later node
    // release would free it.
    if (indices && indices->m_RefCount == 0) {
        HalixIndexBufferFactory::ReleaseStaticIndexBuffer(indices->m_pBuffer);
        delete indices;
    }
    if (vertices && vertices->m_RefCount == 0) owner->GetVertexPool()->Recycle(vertices);
}

// Adds one vertex count per patch and one index count per slot with its own list. The base vertex
// stays 0 because BuildPatchSlots has already added the patch's first vertex to its indices.
void TerrainQuadTree::AssignBlockBuffers(TerrainQuadNode* node, TerrainVertexBufferHolder* vertices,
                                         TerrainIndexBufferHolder* indices) {
    for (TerrainQuadNode* patch : node->m_Children) {
        if (!patch) continue;
        if (vertices) {
            patch->m_pVertexHolder = vertices;
            ++vertices->m_RefCount;
        }
        patch->m_Range.m_BaseVertex = 0;
        for (TerrainLayerSlot& slot : patch->m_Slots)
            if (slot.m_Count > 0 && slot.m_Count < TerrainPatchIndexLists::kWholePatch && indices) {
                slot.m_pIndexHolder = indices;
                ++indices->m_RefCount;
            }
    }
}

// Starting from a block at depth 3 this makes 4 nodes, then 16 patches, then 64 nodes of 8 cells
// at depth 6, where it stops. Only the patches get vertices.
void TerrainQuadTree::BuildBlockNodes(TerrainQuadNode* node) {
    if (node->m_Depth >= m_PatchDepth + 1) return;
    CreateChildren(node);
    for (TerrainQuadNode* child : node->m_Children)
        if (child->m_Depth == m_PatchDepth) {
            BuildPatchVertices(child);
            TraceShoreline(child);
        }
    for (TerrainQuadNode* child : node->m_Children) BuildBlockNodes(child);
}

// Writes 17 x 17 = 289 vertices; 16 patches make 4624. Neighbouring patches each store their own
// copy of the shared edge. The box flag is cleared first, so a patch that is turned away has no
// box.
void TerrainQuadTree::BuildPatchVertices(TerrainQuadNode* patch) {
    patch->m_bHasVertexBox = false;
    // A block holds 16 patches; a 17th would run past its vertex array.
    if (m_NextVertex + 289 > kVerticesPerBlock) return;
    int col = patch->m_PatchCol, row = patch->m_PatchRow;
    auto cell = FloatToInt(m_pPage->GetCellSize());
    const std::vector<float>& heights = m_pPage->GetHeights();
    TerrainPatchVertex rows[17][17];
    for (int r = 0; r < 17; ++r)
        for (int k = 0; k < 17; ++k) {
            int gx = 16 * col + k, gz = 16 * row + r;
            TerrainPatchVertex& v = rows[r][k];
            v.x = static_cast<float>(static_cast<unsigned>(cell * gx));
            size_t at = static_cast<size_t>(gz) * 513 + static_cast<size_t>(gx);
            v.y = at < heights.size() ? heights[at] : 0.0f;
            v.z = static_cast<float>(cell * gz);
            D3DXVECTOR3 n;
            m_pPage->GetVertexNormal(gx, gz, &n);
            v.nx = n.x;
            v.ny = n.y;
            v.nz = n.z;
            v.diffuse = 0xFFFFFFFFu;
            // The first texture coordinates count cells within the patch, 0 to 16. The second run
            // across the whole page and are clamped to 1/512..510/512, which keeps them off the
            // ends of the range.
            v.u1 = static_cast<float>(k);
            v.v1 = static_cast<float>(r);
            v.u2 = static_cast<float>(std::clamp(gx, 1, 510)) / 512.0f;
            v.v2 = static_cast<float>(std::clamp(gz, 1, 510)) / 512.0f;
        }
    patch->m_bHasVertexBox =
        PointBounds(&rows[0][0], 17 * 17, sizeof(TerrainPatchVertex), &patch->m_VertexBox);
    patch->m_Range.m_StartIndex = m_NextIndex;
    patch->m_Range.m_BaseVertex = 0;
    patch->m_Range.m_FirstVertex = m_NextVertex;
    TerrainPatchVertex* out = &m_PatchVertices[static_cast<size_t>(m_NextVertex)];
    // This path stores each row in order and lets slots pick triangles by index. m_Range must be
    // filled before BuildPatchSlots, which reads its first vertex.
    if (m_bIndexListPath) {
        m_NextIndex += TerrainPatchIndexLists::kWholePatch;
        for (int r = 0; r < 17; ++r)
            for (int k = 0; k < 17; ++k) *out++ = rows[r][k];
        BuildPatchSlots(patch);
    } else {
        // Eight row pairs of 34 vertices and a last row of 17 make 289 again, so both layouts
        // advance m_NextVertex alike. Vertex k of an even row r below 16 lands at 17 * r + 2 * k,
        // and the one in the next row directly after it.
        m_NextIndex += kPatchStripLength;
        // Strip order: row pairs for the even rows, then the last row.
        for (int r = 0; r < 16; r += 2)
            for (int k = 0; k < 17; ++k) {
                *out++ = rows[r][k];
                *out++ = rows[r + 1][k];
            }
        for (int k = 0; k < 17; ++k) *out++ = rows[16][k];
    }
    m_NextVertex += 289;
}

void TerrainQuadTree::UpdateNearBlocks(float x, float, float z, float size, int radius, bool oneAtATime) {
    // The list points at nodes that the streaming below may release and the pool may reuse, so it
    // is emptied first. The swap also frees its memory.
    std::vector<TerrainQuadNode*>().swap(m_DrawList);
    StreamTerrainBlocks(
        m_Blocks, m_BlockTimes, x, z, size, radius, oneAtATime,
        [this](TerrainQuadNode* block) { BuildBlock(block); },
        [this](int index) {
            for (TerrainQuadNode*& child : m_Blocks[static_cast<size_t>(index)]->m_Children) {
                // Only what lies below the block is released; the block node itself stays in
                // m_Blocks so that it can be built again. Release gets a copy of the pointer, so
                // the child has to be cleared here.
                m_pPool->Release(child);
                child = nullptr;
            }
        });
}

// Fills the patch's four layer slots from its index lists. A slot left at count 0 has nothing to
// draw.
void TerrainQuadTree::BuildPatchSlots(TerrainQuadNode* patch) {
    TerrainLayerSet* layers = m_pPage->GetLayerSet();
    if (!layers) return;
    const TerrainPatchIndexLists* lists = layers->GetPatchIndexLists(patch->m_PatchCol, patch->m_PatchRow);
    for (size_t i = 0; i < 4; ++i) {
        const TerrainPatchIndexLists::List& list = lists->m_Lists[i];
        TerrainLayerSlot& slot = patch->m_Slots[i];
        slot = TerrainLayerSlot();
        if (list.count == 0) continue;
        // A layer covering the whole patch stores no indices of its own, so it adds nothing to the
        // block's list and takes no count on its index buffer.
        if (list.count == TerrainPatchIndexLists::kWholePatch) {
            slot.m_Count = list.count;
            slot.m_FirstVertex = patch->m_Range.m_FirstVertex;
            continue;
        }
        // A list claiming more indices than it holds is left out. A negative count turns into a
        // huge size_t here and is left out too.
        if (static_cast<size_t>(list.count) > list.indices.size()) continue;
        // 16-bit indices address one block buffer: a block needing more is broken data.
        if (m_IndexListCount + list.count >= 65536) {
            // The flag limits the box to one per block, since later slots can run into the same
            // limit.
            if (!m_bIndexOverflow) {
                m_bIndexOverflow = true;
                win32::MessageBox(nullptr, "index overflow", "ERR", MB_OK);
                win32::ExitProcess(1);
            }
            continue;
        }
        // List entries count from the patch's own first vertex. In the third patch of a block,
        // which starts at 578, entry 288 becomes 866.
        for (int32_t k = 0; k < list.count; ++k)
            m_IndexListArea.push_back(
                static_cast<uint16_t>(list.indices[static_cast<size_t>(k)] + patch->m_Range.m_FirstVertex));
        // Taken before m_IndexListCount grows, so it marks where this slot's indices begin in the
        // block's buffer.
        slot.m_StartIndex = m_IndexListCount;
        slot.m_FirstVertex = patch->m_Range.m_FirstVertex;
        slot.m_Count = list.count;
        m_IndexListCount += list.count;
    }
}

/*
 * Drops terrain patches hidden behind nearer ground, using a horizon that holds one height per
 * screen column, measured upward from the bottom edge. BeginOcclusion stores the transform and
 * empties the horizon; RemoveOccludedPatches then tests the list patch by patch, projecting edges
 * to the screen and comparing them with the columns. A patch that survives may raise the horizon
 * for those after it, so the list needs to run from near to far for good results. Water patches
 * are tested against the same horizon, but only get a flag and never raise it.
 */
#include "world/TerrainHorizonOcclusion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/WaterSurfaceMesh.h"

namespace {
bool HorizonAllFinite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The edge clipped at the near plane and mapped to screen units; false when it lies wholly behind.
bool HorizonEdgeToScreen(TerrainClipPoint a, TerrainClipPoint b, float width, float height, float out[4]) {
    if (a.z <= 0.0f && b.z <= 0.0f) return false;
    auto clip = [](TerrainClipPoint& p, const TerrainClipPoint& q) {
        // Exactly one end has z <= 0 here, so the divisor is above zero. With p.z = -1 and q.z =
        // 3, t is 0.25 and the new z is 0.
        float t = -p.z / (q.z - p.z);
        p = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, p.w + (q.w - p.w) * t};
    };
    if (a.z <= 0.0f)
        clip(a, b);
    else if (b.z <= 0.0f)
        clip(b, a);
    auto screen = [width, height](const TerrainClipPoint& p, float* x, float* y) {
        // A zero w can't be divided by, so such a point lands in the middle of the screen.
        if (p.w != 0.0f) {
            *x = (p.x / p.w + 1.0f) * width * 0.5f;
            *y = (p.y / p.w + 1.0f) * height * 0.5f;
        } else {
            *x = width / 2.0f;
            *y = height / 2.0f;
        }
    };
    screen(a, &out[0], &out[1]);
    screen(b, &out[2], &out[3]);
    return true;
}
}  // namespace

OcclusionHorizon::OcclusionHorizon(int32_t width, int32_t height)
    : m_Width(std::max(width, 0)), m_Height(height), m_Columns(static_cast<size_t>(m_Width), 0.0f) {}

void OcclusionHorizon::Reset(int32_t width, int32_t height) {
    width = std::max(width, 0);
    if (width != m_Width || height != m_Height) {
        m_Width = width;
        m_Height = height;
        m_Columns.assign(static_cast<size_t>(width), 0.0f);
    }
    // Runs even when the size is unchanged, since heights left from the previous pass would hide
    // patches wrongly.
    std::fill(m_Columns.begin(), m_Columns.end(), 0.0f);
}

void OcclusionHorizon::RaiseSegment(float x0, float y0, float x1, float y1) {
    // A non-finite point (a degenerate transform) raises nothing rather than guess a column.
    if (!HorizonAllFinite(x0, y0, x1, y1) || m_Width < 2) return;
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    auto last = static_cast<float>(m_Width - 1);
    // Together with the clamps below, this keeps each index inside m_Columns; the vertical case
    // relies on it too, as it indexes with x0 directly.
    if (x1 < 0.0f || x0 >= last) return;
    if (x0 == x1) {
        float& column = m_Columns[static_cast<size_t>(x0)];
        column = std::max(column, y0);
        return;
    }
    float m = (y1 - y0) / (x1 - x0);
    float sx = x0, y = y0;
    // Moves the start to the left border along the slope: x0 = -4, y0 = 10 and m = 0.5 give y = 12
    // at column 0.
    if (x0 < 0.0f) {
        sx = 0.0f;
        y = y0 - x0 * m;
    }
    float ex = std::min(x1, last);
    // Takes the columns whose centres (i + 0.5) lie between sx and ex: 2.3 to 5.6 gives columns 2
    // to 5. A piece such as 3.6 to 4.2 crosses no centre and raises nothing.
    auto first = static_cast<int32_t>(std::ceil(sx - 0.5f)),
         end = static_cast<int32_t>(std::floor(ex - 0.5f));
    for (int32_t i = first; i <= end; ++i, y += m) {
        float& column = m_Columns[static_cast<size_t>(i)];
        column = std::max(column, y);
    }
}

// Walks the same columns as RaiseSegment and stops at the first one where the edge is strictly
// higher; an edge level with the horizon is hidden.
bool OcclusionHorizon::IsSegmentVisible(float x0, float y0, float x1, float y1) const {
    // Unknown geometry is never hidden.
    if (!HorizonAllFinite(x0, y0, x1, y1)) return true;
    if (m_Width < 1) return false;
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    auto last = static_cast<float>(m_Width - 1);
    if (x1 < 0.0f || x0 > last) return false;
    // Both ends count: a vertical edge whose top alone rises above the horizon is seen.
    if (x0 == x1) return std::max(y0, y1) > m_Columns[static_cast<size_t>(x0)];
    float m = (y1 - y0) / (x1 - x0);
    float sx = x0, y = y0;
    if (x0 < 0.0f) {
        sx = 0.0f;
        y = y0 - x0 * m;
    }
    float ex = std::min(x1, last);
    auto first = static_cast<int32_t>(std::ceil(sx - 0.5f)),
         end = static_cast<int32_t>(std::floor(ex - 0.5f));
    // The edge is too short to cross a column centre, so it counts as hidden.
    if (end < first) return false;
    for (int32_t i = first; i <= end; ++i, y += m)
        if (y > m_Columns[static_cast<size_t>(i)]) return true;
    return false;
}

// The horizon is borrowed, not owned, and must outlive the tests that follow.
void TerrainQuadTree::BeginOcclusion(const D3DXMATRIX& viewProj, float width, float height,
                                     OcclusionHorizon* horizon) {
    m_OcclusionViewProj = viewProj;
    m_OcclusionWidth = width;
    m_OcclusionHeight = height;
    m_pHorizon = horizon;
    if (horizon) horizon->Reset(static_cast<int32_t>(width), static_cast<int32_t>(height));
}

// The predicate has side effects: it sets water flags and raises the horizon as it goes, so a
// patch can be hidden only by those tested before it. Returns how many were removed.
int TerrainQuadTree::RemoveOccludedPatches(std::vector<TerrainQuadNode*>* list) {
    size_t before = list->size();
    std::erase_if(*list, [this](TerrainQuadNode* patch) { return OcclusionTestPatch(patch); });
    return static_cast<int>(before - list->size());
}

// Multiplies the point as a row vector with w = 1; the result is not yet divided by w.
TerrainClipPoint TerrainQuadTree::ToClip(const TerrainQuadPoint& p) const {
    const D3DXMATRIX& m = m_OcclusionViewProj;
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43, p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44};
}

// Solves the node's plane for y at the four corners, with the plane shifted by m_PlaneT. For a
// level plane with m_PlaneNy = 1, m_PlaneD = 10 and m_PlaneT = 2, the upper face is at y = 12 and
// the lower at y = 8. m_PlaneNy must not be zero. The corners run around the rim, so neighbouring
// indices form an edge.
void TerrainQuadTree::GetSlabFace(const TerrainQuadNode* node, bool upper, TerrainQuadPoint out[4]) const {
    float d = upper ? node->m_PlaneD + node->m_PlaneT : node->m_PlaneD - node->m_PlaneT;
    float x0 = node->m_A.x, z0 = node->m_A.z, x1 = node->m_D.x, z1 = node->m_D.z;
    auto at = [node, d](float x, float z) {
        return TerrainQuadPoint{x, (d - node->m_PlaneNx * x - node->m_PlaneNz * z) / node->m_PlaneNy, z};
    };
    out[0] = at(x0, z0);
    out[1] = at(x1, z0);
    out[2] = at(x1, z1);
    out[3] = at(x0, z1);
}

// An edge wholly behind the near plane can't be seen, so it counts as hidden.
bool TerrainQuadTree::IsEdgeHidden(const TerrainClipPoint& a, const TerrainClipPoint& b) const {
    float s[4];
    if (!HorizonEdgeToScreen(a, b, m_OcclusionWidth, m_OcclusionHeight, s)) return true;
    return !m_pHorizon || !m_pHorizon->IsSegmentVisible(s[0], s[1], s[2], s[3]);
}

void TerrainQuadTree::AddOccluderEdge(const TerrainClipPoint& a, const TerrainClipPoint& b) {
    float s[4];
    if (m_pHorizon && HorizonEdgeToScreen(a, b, m_OcclusionWidth, m_OcclusionHeight, s))
        m_pHorizon->RaiseSegment(s[0], s[1], s[2], s[3]);
}

// Hidden only if the four upper rim edges and the four uprights all are; one visible edge keeps
// the box.
bool TerrainQuadTree::IsBoxOccluded(const TerrainQuadNode* node) const {
    TerrainQuadPoint lower[4], upper[4];
    GetSlabFace(node, false, lower);
    GetSlabFace(node, true, upper);
    TerrainClipPoint p[4], q[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = ToClip(lower[i]);
        q[i] = ToClip(upper[i]);
    }
    bool hidden = true;
    for (int i = 0; i < 4; ++i) hidden = IsEdgeHidden(q[i], q[(i + 1) % 4]) && hidden;
    for (int i = 0; i < 4; ++i) hidden = IsEdgeHidden(q[i], p[i]) && hidden;
    return hidden;
}

bool TerrainQuadTree::IsWaterPatchOccluded(const TerrainWaterNode* patch) const {
    TerrainClipPoint a = ToClip(patch->m_A), b = ToClip(patch->m_B), c = ToClip(patch->m_C),
                     d = ToClip(patch->m_D);
    // The rim runs A, B, D, C; taking the corners in letter order would test diagonals instead of
    // sides.
    bool hidden = IsEdgeHidden(a, b);
    hidden = IsEdgeHidden(b, d) && hidden;
    hidden = IsEdgeHidden(d, c) && hidden;
    return IsEdgeHidden(c, a) && hidden;
}

// Raises the horizon by the lower face, while IsBoxOccluded tests the upper one. Ground within the
// slab is thus never credited with more cover than its lowest level gives.
void TerrainQuadTree::AddNodeOccluder(const TerrainQuadNode* node) {
    TerrainQuadPoint lower[4];
    GetSlabFace(node, false, lower);
    TerrainClipPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = ToClip(lower[i]);
    for (int i = 0; i < 4; ++i) AddOccluderEdge(p[i], p[(i + 1) % 4]);
}

// Returns true when the patch is to be dropped from the list.
bool TerrainQuadTree::OcclusionTestPatch(TerrainQuadNode* patch) {
    TerrainWaterMesh* water = m_pPage->GetWaterMesh();
    TerrainWaterNode* wet = water ? water->GetPatch(patch->m_PatchCol, patch->m_PatchRow) : nullptr;
    // Cleared before the early returns, so a flag from an earlier pass can't linger.
    if (wet) wet->m_Hidden = 0;
    // The two nearest distance levels are always kept, and add nothing to the horizon.
    if (patch->m_Distance == 0 || patch->m_Distance == 1) return false;
    // Tested before this patch raises the horizon, so its own ground can't hide its water. The
    // flag is set independently of whether the ground is dropped.
    if (wet && !wet->m_Dry && IsWaterPatchOccluded(wet)) wet->m_Hidden = 1;
    if (!patch->HasChildren()) return false;
    bool hidden = true;
    // All four children are tested before any of them raises the horizon, so siblings don't hide
    // one another.
    for (int i : {0, 2, 1, 3}) hidden = IsBoxOccluded(patch->m_Children[static_cast<size_t>(i)]) && hidden;
    if (hidden) return true;
    // Sorts a copy, because the position of a child in m_Children has meaning to code that indexes
    // it.
    std::array<TerrainQuadNode*, 4> order = patch->m_Children;
    std::stable_sort(order.begin(), order.end(), [](const TerrainQuadNode* a, const TerrainQuadNode* b) {
        return a->m_Distance < b->m_Distance;
    });
    for (TerrainQuadNode* child : order) AddNodeOccluder(child);
    return false;
}

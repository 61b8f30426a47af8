/*
 * Builds and queries a loose quadtree of collision triangles. File bytes become vertices,
 * AddTriangles places them in the world and Insert files a pooled copy of each triangle in the
 * deepest node whose enlarged square holds it. Segment and sphere queries walk the nodes with an
 * explicit stack and skip those whose enlarged square is missed, so Insert and the queries must
 * agree on LooseHalf. The first AddTriangles call fixes the centre and size of the root until
 * Destroy removes it.
 */
#include "world/CollisionQuadTree.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "render/Halix3DClass.h"
#include "render/HalixMultiRender.h"
#include "world/CollisionTriangle.h"
#include "world/EntityCollisionBase.h"

namespace {

// Starting value for the nearest distance in Cast; a hit at this distance or beyond is not
// reported.
constexpr float kQuadNoHit = 1000000.0f;

float QuadDot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float QuadLength(const D3DXVECTOR3& a) {
    return std::sqrt(QuadDot(a, a));
}

// Signs compared after truncation: a determinant between -1 and 1 counts as non-negative.
bool QuadSegmentsCross(float ax, float az, float bx, float bz, float cx, float cz, float dx, float dz) {
    // The sign tells on which side of the line p-q the point r lies; the products are taken in
    // double to keep precision at large coordinates.
    auto det = [](float px, float pz, float qx, float qz, float rx, float rz) {
        return std::trunc(static_cast<double>(qx - px) * (rz - pz) -
                          static_cast<double>(qz - pz) * (rx - px));
    };
    // Zero is never on the same side, so a segment that merely touches the other one counts as
    // crossing it.
    auto sameSide = [](double d1, double d2) { return d1 != 0.0 && d2 != 0.0 && ((d1 > 0.0) == (d2 > 0.0)); };
    if (sameSide(det(ax, az, bx, bz, cx, cz), det(ax, az, bx, bz, dx, dz))) return false;
    if (sameSide(det(cx, cz, dx, dz, ax, az), det(cx, cz, dx, dz, bx, bz))) return false;
    return true;
}

bool QuadSegmentTouchesSquare(const D3DXVECTOR3& s, const D3DXVECTOR3& e, float cx, float cz, float h) {
    float minX = std::min(s.x, e.x), maxX = std::max(s.x, e.x);
    float minZ = std::min(s.z, e.z), maxZ = std::max(s.z, e.z);
    // A segment wholly inside crosses none of the four sides, so it needs its own test.
    if (cx - h < minX && maxX < cx + h && cz - h < minZ && maxZ < cz + h) return true;
    float l = cx - h, r = cx + h, b = cz - h, t = cz + h;
    return QuadSegmentsCross(s.x, s.z, e.x, e.z, l, b, l, t) ||
           QuadSegmentsCross(s.x, s.z, e.x, e.z, l, t, r, t) ||
           QuadSegmentsCross(s.x, s.z, e.x, e.z, r, t, r, b) ||
           QuadSegmentsCross(s.x, s.z, e.x, e.z, r, b, l, b);
}

bool QuadCircleTouchesSquare(float px, float pz, float radius, float cx, float cz, float h) {
    // Offsets from the circle's centre to the sides; dx and dz become the gap to the square on
    // each axis, 0 within its span. With px 0, cx 5 and h 2, dx is 3: a radius of 4 touches, a
    // radius of exactly 3 does not.
    float left = cx - h - px, right = cx + h - px, bottom = cz - h - pz, top = cz + h - pz;
    float dx = left > 0.0f ? left : (right < 0.0f ? right : 0.0f);
    float dz = bottom > 0.0f ? bottom : (top < 0.0f ? top : 0.0f);
    if (dx != 0.0f && dz != 0.0f) return dx * dx + dz * dz < radius * radius;
    if (dx != 0.0f) return std::fabs(dx) < radius;
    if (dz != 0.0f) return std::fabs(dz) < radius;
    return true;
}

void QuadDestroyNode(CollisionQuadNode* node) {
    if (node == nullptr) return;
    for (CollisionQuadNode*& child : node->children) {
        QuadDestroyNode(child);
        child = nullptr;
    }
    for (CollisionTriangle* t : node->triangles) {
        // Links are cut before the triangle returns to the pool, so its next user does not inherit
        // them.
        t->ClearNeighbours();
        GetMeshTrianglePool().Give(t);
    }
    node->triangles.clear();
    node->triangles.shrink_to_fit();
    delete node;
}

size_t QuadCountNode(const CollisionQuadNode* node) {
    if (node == nullptr) return 0;
    size_t n = node->triangles.size();
    for (const CollisionQuadNode* child : node->children) n += QuadCountNode(child);
    return n;
}

void QuadRenderNode(const CollisionQuadNode* node, HalixMultiRender* render) {
    if (node == nullptr) return;
    for (const CollisionQuadNode* child : node->children) QuadRenderNode(child, render);
    for (const CollisionTriangle* t : node->triangles)
        render->DrawTriangle(t->v0, t->v1, t->v2, 123, 255, 255, 255, true);
}

}  // namespace

bool ReadCollisionFileVertices(const uint8_t* data, size_t size, std::vector<D3DXVECTOR3>* vertices) {
    ByteReader reader(data, size);
    int32_t count = reader.I32();
    // A record takes 36 bytes: three vertices of three 4-byte floats. With 72 bytes left, a count
    // of 2 passes and 3 fails. Testing before the reserve keeps a corrupt count from asking for a
    // huge allocation, and dividing avoids an overflowing product.
    if (!reader.Ok() || count < 0 || static_cast<size_t>(count) > reader.Remaining() / 36) {
        ClientLogOnce("collision-file-count", "collision file: triangle count %d does not fit %zu bytes",
                      count, size);
        return false;
    }
    vertices->reserve(vertices->size() + static_cast<size_t>(count) * 3);
    for (int32_t i = 0; i < count * 3; ++i) {
        float x = reader.F32();
        float y = reader.F32();
        float z = reader.F32();
        vertices->emplace_back(x, y, z);
    }
    return reader.Ok();
}

CollisionQuadTree::~CollisionQuadTree() {
    Destroy();
}

void CollisionQuadTree::Load(const std::string& fileName, const D3DXVECTOR3& position,
                             const D3DXVECTOR3& rotation, const D3DXVECTOR3& /*scale*/) {
    EngineMemoryFile file;
    if (!file.Load(fileName)) {
        char text[1024];
        std::snprintf(text, sizeof(text), "Collsion NULL : %s", fileName.c_str());
        SendBugReport(0, "Model Collision NULL", text);
        return;
    }
    LoadFromMemory(file.GetData(), static_cast<size_t>(file.GetSize()), position, rotation);
}

bool CollisionQuadTree::LoadFromMemory(const uint8_t* data, size_t size, const D3DXVECTOR3& position,
                                       const D3DXVECTOR3& rotation) {
    std::vector<D3DXVECTOR3> vertices;
    // Parsed into a local list first, so a malformed file adds nothing to the tree.
    if (!ReadCollisionFileVertices(data, size, &vertices)) return false;
    AddTriangles(vertices, position, rotation);
    return true;
}

void CollisionQuadTree::AddTriangles(const std::vector<D3DXVECTOR3>& vertices, const D3DXVECTOR3& position,
                                     const D3DXVECTOR3& rotation) {
    if (vertices.size() < 3) return;
    // The files are z-up; the world is y-up.
    D3DXQUATERNION q;
    // A quarter turn about x that takes (x, y, z) to (x, z, -y), so file height becomes world y.
    D3DXQuaternionRotationYawPitchRoll(&q, 0.0f, -1.5707964f, 0.0f);
    D3DXMATRIX fix;
    D3DXMatrixAffineTransformation(&fix, 1.0f, nullptr, &q, nullptr);
    D3DXMATRIX world = MakeCollisionWorldMatrix(position, rotation);
    D3DXMATRIX m;
    // D3DX transforms row vectors, so the left matrix acts first: the axis change must precede the
    // placement.
    D3DXMatrixMultiply(&m, &fix, &world);

    CollisionTrianglePool& pool = GetMeshTrianglePool();
    // The root's square needs the bounds of the whole batch, so every triangle is transformed
    // before the first one is filed.
    std::vector<CollisionTriangle*> temporary;
    temporary.reserve(vertices.size() / 3);
    // One or two vertices left over at the end form no triangle and are dropped.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        D3DXVECTOR3 a, b, c;
        D3DXVec3TransformCoord(&a, &vertices[i], &m);
        D3DXVec3TransformCoord(&b, &vertices[i + 1], &m);
        D3DXVec3TransformCoord(&c, &vertices[i + 2], &m);
        CollisionTriangle* t = pool.Take();
        t->Set(a, b, c);
        t->Update(CollisionTriangle::kModel);
        temporary.push_back(t);
    }
    if (m_pRoot == nullptr) {
        float maxX = 1e-9f, maxZ = 1e-9f, minX = 1e9f, minZ = 1e9f;
        for (const CollisionTriangle* t : temporary) {
            for (const D3DXVECTOR3* v : {&t->v0, &t->v1, &t->v2}) {
                maxX = std::max(maxX, v->x);
                maxZ = std::max(maxZ, v->z);
                minX = std::min(minX, v->x);
                minZ = std::min(minZ, v->z);
            }
        }
        float size = std::max(maxX - minX, maxZ - minZ);
        // The larger extent is cut down to an even whole number: 101.7 gives 100.
        m_fRootSize = 2.0f * std::trunc(size * 0.5f);
        m_pRoot = new CollisionQuadNode();
        m_pRoot->centreX = (minX + maxX) * 0.5f;
        m_pRoot->centreZ = (minZ + maxZ) * 0.5f;
    }
    for (CollisionTriangle* t : temporary) {
        Insert(m_pRoot, t);
        // Insert has stored its own copy, so the temporary goes back to the pool.
        pool.Give(t);
    }
}

// Half the side of a node's enlarged square. With looseness 2 it is twice the node's plain half:
// for a root size of 100 it is 100 at level 0, 50 at level 1 and 25 at level 2.
float CollisionQuadTree::LooseHalf(int level) const {
    return m_fLooseness * m_fRootSize / std::ldexp(1.0f, level + 1);
}

// Descends towards the triangle's centroid while its x/z bounds fit the chosen child's enlarged
// square, and files it where that stops. A triangle is stored in one node only, so queries need no
// duplicate check. The caller keeps the triangle passed in.
void CollisionQuadTree::Insert(CollisionQuadNode* node, CollisionTriangle* triangle) {
    for (;;) {
        int level = node->level;
        // With a depth of 5 the levels run from 0 to 4.
        if (level + 1 >= m_nMaxDepth) break;
        float offset = m_fRootSize / std::ldexp(1.0f, level + 2);
        int index =
            (triangle->centroid.x > node->centreX ? 1 : 0) + (triangle->centroid.z > node->centreZ ? 2 : 0);
        // Bit 0 of the index selects the +x half and bit 1 the +z half. For a root of size 100
        // centred on 0 the offset is 25, so child 3 is centred on (25, 25) and accepts bounds from
        // -25 to 75.
        float cx = node->centreX + ((index & 1) ? offset : -offset);
        float cz = node->centreZ + ((index & 2) ? offset : -offset);
        float h = LooseHalf(level + 1);
        float minX = std::min({triangle->v0.x, triangle->v1.x, triangle->v2.x});
        float maxX = std::max({triangle->v0.x, triangle->v1.x, triangle->v2.x});
        float minZ = std::min({triangle->v0.z, triangle->v1.z, triangle->v2.z});
        float maxZ = std::max({triangle->v0.z, triangle->v1.z, triangle->v2.z});
        if (minX < cx - h || maxX > cx + h || minZ < cz - h || maxZ > cz + h) break;
        // Children are made only when a triangle goes into them, so queries have to expect null
        // entries.
        if (node->children[index] == nullptr) {
            auto* child = new CollisionQuadNode();
            child->parent = node;
            child->centreX = cx;
            child->centreZ = cz;
            child->level = level + 1;
            node->children[index] = child;
        }
        node = node->children[index];
    }
    CollisionTriangle* copy = GetMeshTrianglePool().Take();
    copy->Set(triangle->v0, triangle->v1, triangle->v2);
    copy->Update(CollisionTriangle::kModel);
    float e0 = QuadLength(copy->edge0), e1 = QuadLength(copy->edge1), e2 = QuadLength(copy->edge2);
    // Slivers are not stored: with a longest edge of 100, a shortest edge below 0.01 drops the
    // triangle. The copy must go back to the pool here because no node owns it.
    if (std::min({e0, e1, e2}) < 0.0001f * std::max({e0, e1, e2})) {
        GetMeshTrianglePool().Give(copy);
        return;
    }
    node->triangles.push_back(copy);
}

// Finds the hit nearest to start. hit and normal must not be null; they are written on each nearer
// hit and stay untouched when the result is false. On equal distances the triangle visited first
// wins.
bool CollisionQuadTree::Cast(const D3DXVECTOR3& start, const D3DXVECTOR3& end, bool wallsOnly,
                             D3DXVECTOR3* hit, D3DXVECTOR3* normal) {
    float best = kQuadNoHit;
    std::vector<CollisionQuadNode*> stack;
    if (m_pRoot != nullptr) stack.push_back(m_pRoot);
    // Depth first, the node's own triangles before its children in index order.
    while (!stack.empty()) {
        CollisionQuadNode* node = stack.back();
        stack.pop_back();
        if (!QuadSegmentTouchesSquare(start, end, node->centreX, node->centreZ, LooseHalf(node->level)))
            continue;
        for (CollisionTriangle* t : node->triangles) {
            if (wallsOnly) {
                // This refreshes unitDirection, which the next line reads. It writes to the
                // triangle, so even a query changes the mesh's cached data.
                t->plane.GetNormalized();
                const D3DXVECTOR3& n = t->plane.unitDirection;
                if (!IsSteepOrDownFacing(n.x, n.y, n.z)) continue;
            }
            D3DXVECTOR3 h;
            float d = 0.0f;
            if (t->IntersectSegment(start, end, &h, &d) && d < best) {
                best = d;
                *hit = h;
                *normal = t->plane.GetNormalized();
            }
        }
        // Pushed in reverse, so child 0 is popped first.
        for (int i = 3; i >= 0; --i)
            if (node->children[i] != nullptr) stack.push_back(node->children[i]);
    }
    return best < kQuadNoHit;
}

bool CollisionQuadTree::RayCast(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit,
                                D3DXVECTOR3* normal) {
    return Cast(start, end, false, hit, normal);
}

bool CollisionQuadTree::RayCastWalls(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit,
                                     D3DXVECTOR3* normal) {
    return Cast(start, end, true, hit, normal);
}

// Appends a copy of each triangle within radius of centre; the list is not cleared first. The
// copies come from the query pool and are not given back here. The square test looks at x and z
// only, the closest-point test then decides in all three dimensions.
void CollisionQuadTree::CollectTriangles(std::vector<CollisionTriangle*>* list, const D3DXVECTOR3& centre,
                                         float radius, bool mark) {
    std::vector<CollisionQuadNode*> stack;
    if (m_pRoot != nullptr) stack.push_back(m_pRoot);
    const uint32_t kind =
        mark ? (CollisionTriangle::kModel | CollisionTriangle::kOwnBox) : CollisionTriangle::kModel;
    while (!stack.empty()) {
        CollisionQuadNode* node = stack.back();
        stack.pop_back();
        if (!QuadCircleTouchesSquare(centre.x, centre.z, radius, node->centreX, node->centreZ,
                                     LooseHalf(node->level)))
            continue;
        for (CollisionTriangle* t : node->triangles) {
            D3DXVECTOR3 p;
            t->ClosestPoint(&p, centre);
            D3DXVECTOR3 d = p - centre;
            if (QuadLength(d) > radius) continue;
            CollisionTriangle* copy = GetQueryTrianglePool().Take();
            copy->CopyFrom(*t);
            // CopyFrom leaves neighbours and kind alone, so a reused triangle would keep old ones
            // without these two assignments.
            copy->ClearNeighbours();
            copy->kind = kind;
            list->push_back(copy);
        }
        for (int i = 3; i >= 0; --i)
            if (node->children[i] != nullptr) stack.push_back(node->children[i]);
    }
}

void CollisionQuadTree::Render() {
    Halix3DClass* system = Halix3DClass::Get();
    HalixMultiRender* render = system ? system->GetMultiRender() : nullptr;
    if (render != nullptr) QuadRenderNode(m_pRoot, render);
}

void CollisionQuadTree::Destroy() {
    QuadDestroyNode(m_pRoot);
    // A null root makes the next AddTriangles measure a new square.
    m_pRoot = nullptr;
}

size_t CollisionQuadTree::CountTriangles() const {
    return QuadCountNode(m_pRoot);
}

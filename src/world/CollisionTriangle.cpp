/*
 * Holds the geometry of one collision triangle and the tests run against it: segment hits, closest
 * point, slope and the edge a walk leaves through. Set stores the corners and edges, and Update
 * must follow it to derive the centroid and the plane that SlopeAngle and CrossEdge depend on. The
 * plane caches its unit normal, which is computed on demand and dropped by Update. The pools at
 * the end are shared by the whole program and keep mesh triangles apart from query copies.
 */
#include "world/CollisionTriangle.h"

#include <cmath>
#include <type_traits>

namespace {

D3DXVECTOR3 CollisionSub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3DXVECTOR3 CollisionAdd(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3DXVECTOR3 CollisionScale(const D3DXVECTOR3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float CollisionDot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3DXVECTOR3 CollisionCross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float CollisionLength(const D3DXVECTOR3& a) {
    return std::sqrt(CollisionDot(a, a));
}
D3DXVECTOR3 CollisionUnit(const D3DXVECTOR3& a) {
    float len = CollisionLength(a);
    // A zero vector stays zero instead of dividing by zero, so a collapsed triangle gets a zero
    // normal.
    if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
    return CollisionScale(a, 1.0f / len);
}

}  // namespace

// Computes the unit vector once and reuses it; code that changes direction must reset cacheValid,
// as Update does.
const D3DXVECTOR3& ray<3, float>::GetUnitDirection() {
    if (!cacheValid) {
        unitDirection = CollisionUnit(direction);
        cacheValid = 1;
    }
    return unitDirection;
}

// Recomputes whatever the cache says, and marks it valid for later GetUnitDirection calls. The
// returned reference points into this object and changes with it.
const D3DXVECTOR3& ray<3, float>::GetNormalized() {
    unitDirection = CollisionUnit(direction);
    unitDirectionCopy = unitDirection;
    cacheValid = 1;
    return unitDirectionCopy;
}

CollisionTriangle::CollisionTriangle() = default;

// Leaves centroid, plane and kind as they were; on a pooled triangle they still describe the
// previous use until Update runs.
void CollisionTriangle::Set(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
    v0 = a;
    v1 = b;
    v2 = c;
    edge0 = CollisionSub(v1, v0);
    edge1 = CollisionSub(v2, v1);
    edge2 = CollisionSub(v0, v2);
    edge3 = CollisionSub(v2, v0);
}

void CollisionTriangle::Update(uint32_t newKind) {
    kind = newKind;
    edge0 = CollisionSub(v1, v0);
    edge1 = CollisionSub(v2, v1);
    edge2 = CollisionSub(v0, v2);
    edge3 = CollisionSub(v2, v0);
    centroid = CollisionScale(CollisionAdd(CollisionAdd(v0, v1), v2), 0.33333334f);
    plane.origin = v0;
    plane.point = v0;
    // The winding decides the facing: corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0), facing up.
    // The length is twice the triangle's area, not 1.
    plane.direction = CollisionCross(edge0, edge3);
    plane.cacheValid = 0;
}

// Copies the geometry, including the plane's cached normal, but not kind or the neighbours; the
// caller sets those.
void CollisionTriangle::CopyFrom(const CollisionTriangle& other) {
    v0 = other.v0;
    v1 = other.v1;
    v2 = other.v2;
    edge0 = other.edge0;
    edge1 = other.edge1;
    edge2 = other.edge2;
    edge3 = other.edge3;
    centroid = other.centroid;
    plane = other.plane;
}

void CollisionTriangle::ClearNeighbours() {
    for (Neighbour& n : neighbour) n = Neighbour{};
}

// Solves for the hit in barycentric form, with u and v weighting the edges from v0 to v1 and v2.
// Both faces can be hit. The outputs may be null and are written only on success.
bool CollisionTriangle::IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit,
                                         float* distance) const {
    D3DXVECTOR3 d = CollisionSub(end, start);
    float len = CollisionLength(d);
    // A zero-length segment has no direction to hit with.
    if (!(len > 0.0f)) return false;
    d = CollisionScale(d, 1.0f / len);
    D3DXVECTOR3 e1 = CollisionSub(v1, v0);
    D3DXVECTOR3 e2 = CollisionSub(v2, v0);
    D3DXVECTOR3 p = CollisionCross(d, e2);
    float det = CollisionDot(e1, p);
    D3DXVECTOR3 t;
    if (det > 0.0f) {
        t = CollisionSub(start, v0);
    } else {
        // Seen from the other face, det is negative; flipping both t and det lets the same range
        // checks serve both faces.
        t = CollisionSub(v0, start);
        det = -det;
    }
    // Scales the parallel test to the size of the triangle: det has to reach a ten-thousandth of
    // p's largest component.
    float m = std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z)));
    // det 0 (degenerate triangle or p zero) would divide by zero below.
    if (m * 0.0001f > det || !(det > 0.0f)) return false;
    // u and v are still multiplied by det here, so they are compared with det and the division
    // waits until a hit is certain.
    float u = CollisionDot(t, p);
    if (u < 0.0f || u > det) return false;
    D3DXVECTOR3 q = CollisionCross(t, e1);
    float v = CollisionDot(d, q);
    if (v < 0.0f || u + v > det) return false;
    u /= det;
    v /= det;
    D3DXVECTOR3 h = CollisionAdd(v0, CollisionAdd(CollisionScale(e1, u), CollisionScale(e2, v)));
    D3DXVECTOR3 toHit = CollisionSub(h, start);
    float dist = CollisionLength(toHit);
    // The plane hit may lie behind start or past end; one exactly at the end still counts.
    if (dist > len || CollisionDot(toHit, d) < 0.0f) return false;
    if (hit != nullptr) *hit = h;
    if (distance != nullptr) *distance = dist;
    return true;
}

// Checks the corners, then the edges, then the interior, and writes the first region that matches.
// The corners are taken relative to query, so each result has query added back.
void CollisionTriangle::ClosestPoint(D3DXVECTOR3* out, const D3DXVECTOR3& query) const {
    const D3DXVECTOR3 a = CollisionSub(v0, query);
    const D3DXVECTOR3 b = CollisionSub(v1, query);
    const D3DXVECTOR3 c = CollisionSub(v2, query);
    // d1 and d2 measure how far query reaches from v0 along the edges to v1 and v2. Neither
    // positive means v0 itself is nearest; the pairs below do the same for v1 and v2.
    float d1 = CollisionDot(a, CollisionSub(a, b));
    float d2 = CollisionDot(a, CollisionSub(a, c));
    if (d1 <= 0.0f && d2 <= 0.0f) {
        *out = v0;
        return;
    }
    float d3 = CollisionDot(b, CollisionSub(b, c));
    float d4 = CollisionDot(b, CollisionSub(b, a));
    if (d3 <= 0.0f && d4 <= 0.0f) {
        *out = v1;
        return;
    }
    float d5 = CollisionDot(c, CollisionSub(c, a));
    float d6 = CollisionDot(c, CollisionSub(c, b));
    if (d5 <= 0.0f && d6 <= 0.0f) {
        *out = v2;
        return;
    }
    // va, vb and vc are unscaled weights of the three corners. One that is not positive puts query
    // beyond the opposite edge, so the point is sought there.
    float va = d6 * d4 + CollisionDot(CollisionSub(b, a), c) * d3;
    if (va <= 0.0f) {
        float s = d6 / (d3 + d6);
        float t = d3 / (d3 + d6);
        // A zero-length edge gives 0/0 above; the NaN fails both comparisons and the search goes
        // on.
        if (s >= 0.0f && t >= 0.0f) {
            *out = CollisionAdd(query, CollisionAdd(CollisionScale(b, s), CollisionScale(c, t)));
            return;
        }
    }
    float vb = d5 * d1 - CollisionDot(CollisionSub(b, a), c) * d2;
    if (vb <= 0.0f) {
        float s = d5 / (d2 + d5);
        float t = d2 / (d2 + d5);
        if (s >= 0.0f && t >= 0.0f) {
            *out = CollisionAdd(query, CollisionAdd(CollisionScale(a, s), CollisionScale(c, t)));
            return;
        }
    }
    float vc = d4 * d2 - CollisionDot(CollisionSub(c, a), b) * d1;
    if (vc <= 0.0f) {
        float s = d4 / (d1 + d4);
        float t = d1 / (d1 + d4);
        if (s >= 0.0f && t >= 0.0f) {
            *out = CollisionAdd(query, CollisionAdd(CollisionScale(a, s), CollisionScale(b, t)));
            return;
        }
    }
    // The small negative margin absorbs rounding. Weights of 1, 1 and 2 are divided by 4, so v2
    // counts half.
    if (va >= -0.0001f && vb >= -0.0001f && vc >= -0.0001f && va + vb + vc != 0.0f) {
        D3DXVECTOR3 sum =
            CollisionAdd(CollisionScale(a, va), CollisionAdd(CollisionScale(b, vb), CollisionScale(c, vc)));
        *out = CollisionAdd(query, CollisionScale(sum, 1.0f / (va + vb + vc)));
        return;
    }
    // When rounding or a degenerate shape fits no region, the nearest corner is the answer.
    D3DXVECTOR3 best = v0;
    float bestLen = CollisionLength(a);
    if (CollisionLength(b) < bestLen) {
        best = v1;
        bestLen = CollisionLength(b);
    }
    if (CollisionLength(c) < bestLen) best = v2;
    *out = best;
}

float CollisionTriangle::SlopeAngle() {
    const D3DXVECTOR3& n = plane.GetUnitDirection();
    float k = n.y;
    // Rounding can push a unit component just past 1, where acos would return NaN. The result is
    // in degrees: 0 for a level floor, 90 for a wall, 180 for a ceiling.
    if (k > 1.0f) return 0.0f;
    if (k < -1.0f) return 180.0f;
    return static_cast<float>(std::acos(k) * 57.29577951308232);
}

// Returns the index of the first edge that a walk from pos along dir leaves through, or -1.
// skipEdge leaves one edge out; a value outside 0 to 2 skips none.
int CollisionTriangle::CrossEdge(const D3DXVECTOR3& pos, const D3DXVECTOR3& dir, D3DXVECTOR3* point,
                                 float* parameter, float* distance, int skipEdge) {
    const D3DXVECTOR3 n = plane.GetUnitDirection();
    const float largest = std::fmax(std::fabs(pos.x), std::fmax(std::fabs(pos.y), std::fabs(pos.z)));
    for (int i = 0; i < 3; ++i) {
        if (i == skipEdge) continue;
        const D3DXVECTOR3& edge = EdgeVector(i);
        const float edgeLength = CollisionLength(edge);
        if (!(edgeLength > 0.0f)) continue;
        const D3DXVECTOR3 unitEdge = CollisionScale(edge, 1.0f / edgeLength);
        const D3DXVECTOR3 m = CollisionCross(n, unitEdge);
        const float k = CollisionDot(dir, m);
        // Only edges the walk points out through; one it runs along never gives a finite crossing.
        if (!(k < 0.0001f) || k == 0.0f) continue;
        // Steps of dir until the edge line is reached: 2 units inside with k at -0.5 gives 4. It
        // equals a length only if dir is a unit vector.
        const float f = CollisionDot(CollisionSub(pos, Vertex(i)), m) * (-1.0f / k);
        // A start slightly past the edge is still accepted, with a margin that grows with the
        // coordinates: 0.5 at 5000.
        if (!(f >= -largest * 0.0001f)) continue;
        const D3DXVECTOR3 x = CollisionAdd(pos, CollisionScale(dir, f));
        float a = CollisionDot(CollisionSub(x, Vertex(i)), unitEdge) / edgeLength;
        if (!(a >= -0.0001f && a <= 1.0001f)) continue;
        // Keeps the parameter off the corners; the point itself is not moved.
        a = std::fmin(std::fmax(a, 0.0001f), 0.9999f);
        if (point != nullptr) *point = x;
        if (parameter != nullptr) *parameter = a;
        if (distance != nullptr) *distance = f;
        return i;
    }
    return -1;
}

// True when the normal leans more than 60 degrees from straight up. Only the ratio of the
// components counts, so it need not be unit length; a zero normal gives true.
bool IsSteepOrDownFacing(float nx, float ny, float nz) {
    if (ny <= 0.0f) return true;
    float horizontal = std::sqrt(nx * nx + nz * nz);
    if (horizontal == 0.0f) return false;
    float angle = static_cast<float>(M_PI / 2.0) - std::atan(ny / horizontal);
    return angle > 1.0471975f;
}

float PointSegmentDistanceSq(const D3DXVECTOR3& point, const D3DXVECTOR3& start, const D3DXVECTOR3& offset,
                             float* tOut) {
    D3DXVECTOR3 w = CollisionSub(point, start);
    float g = CollisionDot(w, offset);
    float t = 0.0f;
    // A zero-length segment gives g 0 and keeps t at 0, so the division is never reached. For
    // offset (10,0,0) and a point (4,3,0) from start, t is 0.4 and the result 9.
    if (g > 0.0f) {
        float len = CollisionDot(offset, offset);
        t = g >= len ? 1.0f : g / len;
    }
    if (tOut != nullptr) *tOut = t;
    D3DXVECTOR3 r = CollisionSub(w, CollisionScale(offset, t));
    return CollisionDot(r, r);
}

CollisionTrianglePool& GetQueryTrianglePool() {
    static CollisionTrianglePool pool(false, true);
    return pool;
}

// Supplies the triangles stored in quadtree nodes and the temporaries of AddTriangles; they must
// be given back to this pool, not to the query pool.
CollisionTrianglePool& GetMeshTrianglePool() {
    static CollisionTrianglePool pool(true, true);
    return pool;
}

CollisionBoxPool& GetBoxTrianglePool() {
    static CollisionBoxPool pool(true, false);
    return pool;
}

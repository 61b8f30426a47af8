/*
 * Moves a point over linked triangles towards a goal for a given distance: along the ground,
 * sliding along walls, climbing low steps and falling off drops. Solve wraps SolveSteps, which
 * links the triangles, finds last call's wall and ground again by centroid, then loops until the
 * distance or the round budget is spent. Each walking round FindObstacle tests one straight piece,
 * and its answer switches the ground, sets or drops the wall, or starts a fall. Wall, ground,
 * flags and skip list carry over between rounds, so the order of updates matters; FinishStep
 * stores what the next call starts from.
 */
#include "world/CollisionWalker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "world/CollisionTriangle.h"

namespace {

const D3DXVECTOR3 kWalkerUp(0.0f, 1.0f, 0.0f);
const D3DXVECTOR3 kWalkerGravity(0.0f, -1000.0f, 0.0f);
// Time covered by one fall step. With the gravity above, the first step of a fall from rest drops
// 1000 * 0.004 * 0.004 / 2 = 0.008.
constexpr float kWalkerFallStep = 0.004f;
// The most height StepOver lets the walker gain; a higher climb has to find a lower place along
// the same piece of wall.
constexpr float kWalkerStepHeight = 50.0f;
// Exactly 60 counts as too steep: IsWall tests with >= and IsWalkable with <, so no slope
// satisfies both limits.
constexpr float kWalkerSlopeLimit = 60.0f;

float WalkerDot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3DXVECTOR3 WalkerCross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float WalkerLength(const D3DXVECTOR3& a) {
    return std::sqrt(WalkerDot(a, a));
}
D3DXVECTOR3 WalkerUnit(const D3DXVECTOR3& a) {
    float len = WalkerLength(a);
    return len > 0.0f ? a * (1.0f / len) : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}
// The plane's accessor is not const, which is why the queries here take non-const triangles.
const D3DXVECTOR3& WalkerNormal(CollisionTriangle* t) {
    return t->plane.GetUnitDirection();
}
// "None" is all three words set to -1 (a NaN pattern no real centroid has).
D3DXVECTOR3 WalkerNoCentroid() {
    const uint32_t word = 0xFFFFFFFFu;
    float f;
    std::memcpy(&f, &word, sizeof(f));
    return D3DXVECTOR3(f, f, f);
}
// Compares the bits, because a NaN is unequal to itself and a float comparison could not recognise
// the marker.
bool WalkerIsNoCentroid(const D3DXVECTOR3& v) {
    uint32_t words[3];
    std::memcpy(&words[0], &v.x, 4);
    std::memcpy(&words[1], &v.y, 4);
    std::memcpy(&words[2], &v.z, 4);
    return words[0] == 0xFFFFFFFFu && words[1] == 0xFFFFFFFFu && words[2] == 0xFFFFFFFFu;
}
// Exact equality, so a stored centroid finds its triangle again only if the new list holds one
// with the very same coordinates. With the "none" marker on either side the answer is false.
bool WalkerSameCentroid(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool WalkerNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f;
}
float WalkerHorizontalLength(const D3DXVECTOR3& a) {
    return std::sqrt(a.x * a.x + a.z * a.z);
}

// An edge without a neighbour, filed by the x of its second vertex: the x the first vertex of an edge
// running the other way along it has.
struct WalkerOpenEdge {
    float key;
    uint32_t index;
    int edge;
};

// Links every unlinked edge to the reversed unlinked edge of another triangle: the first such edge in list
// order, as a scan of the whole list would find it, but looked up among the open edges sorted by x.
void WalkerLinkEdges(std::vector<CollisionTriangle*>& list) {
    std::vector<WalkerOpenEdge> open;
    for (size_t i = 0; i < list.size(); ++i)
        for (int e = 0; e < 3; ++e) {
            if (list[i]->neighbour[e].triangle != nullptr) continue;
            const float key = list[i]->Vertex((e + 1) % 3).x;
            // A NaN vertex is near nothing.
            if (!std::isnan(key)) open.push_back({key, static_cast<uint32_t>(i), e});
        }
    // A pair needs two open edges, so with fewer there is nothing to link.
    if (open.size() < 2) return;
    // Sorting and the binary search need a strict order, which a NaN key would break; such keys
    // were left out above.
    std::sort(open.begin(), open.end(),
              [](const WalkerOpenEdge& a, const WalkerOpenEdge& b) { return a.key < b.key; });
    for (size_t i = 0; i < list.size(); ++i) {
        CollisionTriangle* t = list[i];
        for (int e = 0; e < 3; ++e) {
            if (t->neighbour[e].triangle != nullptr) continue;
            const D3DXVECTOR3& a = t->Vertex(e);
            const D3DXVECTOR3& b = t->Vertex((e + 1) % 3);
            if (std::isnan(a.x)) continue;
            // Wider than the nearness test, which decides.
            const float margin = 0.0002f + std::fabs(a.x) * 1e-6f;
            auto it = std::lower_bound(open.begin(), open.end(), a.x - margin,
                                       [](const WalkerOpenEdge& o, float x) { return o.key < x; });
            const WalkerOpenEdge* match = nullptr;
            for (; it != open.end() && it->key <= a.x + margin; ++it) {
                // A thin triangle may have edges near each other, but it must not become its own
                // neighbour.
                if (it->index == i) continue;
                // Entries close in x come in no particular list order, so the lowest index, then
                // the lowest edge, wins. With a match at index 7, a candidate at index 3 is still
                // tested and one at index 9 is passed over.
                if (match != nullptr &&
                    (it->index > match->index || (it->index == match->index && it->edge > match->edge)))
                    continue;
                CollisionTriangle* u = list[it->index];
                // The sorted list was made before this loop, so an edge linked in an earlier round
                // is still in it and has to be passed over here.
                if (u->neighbour[it->edge].triangle != nullptr) continue;
                if (WalkerNear(a, u->Vertex((it->edge + 1) % 3)) && WalkerNear(b, u->Vertex(it->edge)))
                    match = &*it;
            }
            if (match != nullptr) {
                CollisionTriangle* u = list[match->index];
                t->neighbour[e] = {u, match->edge};
                u->neighbour[match->edge] = {t, e};
            }
        }
    }
}

// A box around every point a segment test can report: a hit lies no farther from the segment's start than
// its end (with room for rounding), so a triangle wholly outside the box cannot be hit.
struct WalkerBox {
    D3DXVECTOR3 low, high;
};
// The box is centred on the start and uses the sum of the axis distances, which is at least the
// true length. From (0, 0, 0) to (3, 4, 0) the length is 5 and the reach 7, so r = 7 + 0.01 +
// 0.00007 = 7.01007. The last term grows with the coordinates, as float rounding does.
WalkerBox WalkerSegmentBox(const D3DXVECTOR3& start, const D3DXVECTOR3& end) {
    const D3DXVECTOR3 d = end - start;
    const float reach = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z);
    const float size = std::fmax(std::fabs(start.x), std::fmax(std::fabs(start.y), std::fabs(start.z)));
    const float r = reach + 0.01f + 1e-5f * (size + reach);
    return {start - D3DXVECTOR3(r, r, r), start + D3DXVECTOR3(r, r, r)};
}
// Rejects a triangle only when all three vertices lie beyond the same face of the box. One whose
// vertices lie beyond different faces is kept, though it may still miss, because it could cut
// through the box.
bool WalkerMissesBox(const WalkerBox& box, const CollisionTriangle* t) {
    const D3DXVECTOR3 &p = t->v0, &q = t->v1, &r = t->v2;
    // Written so that NaN never rejects: the exact test decides then.
    return (p.x < box.low.x && q.x < box.low.x && r.x < box.low.x) ||
           (p.x > box.high.x && q.x > box.high.x && r.x > box.high.x) ||
           (p.y < box.low.y && q.y < box.low.y && r.y < box.low.y) ||
           (p.y > box.high.y && q.y > box.high.y && r.y > box.high.y) ||
           (p.z < box.low.z && q.z < box.low.z && r.z < box.low.z) ||
           (p.z > box.high.z && q.z > box.high.z && r.z > box.high.z);
}

}  // namespace

// Both arrays start out filled with null, which marks a free slot. The centroids start as "none",
// so the first Solve looks for the ground itself.
CollisionWalker::CollisionWalker()
    : m_pCorner(new CollisionTriangle*[kListSize]()),
      m_pSkip(new CollisionTriangle*[kListSize]()),
      m_WallCentroid(WalkerNoCentroid()),
      m_GroundCentroid(WalkerNoCentroid()) {}

// Only the two arrays belong to the walker; the triangles they point to are not deleted here.
CollisionWalker::~CollisionWalker() {
    delete[] m_pCorner;
    delete[] m_pSkip;
}

// Back to no wall, no ground and no fall, where a fall counter of -1 means not falling. Only the
// low eight flag bits are cleared. The goal and the skip list keep their contents.
void CollisionWalker::Reset() {
    m_WallCentroid = WalkerNoCentroid();
    m_GroundCentroid = WalkerNoCentroid();
    m_nWallEdge = -1;
    m_nGroundEdge = -1;
    m_nFallCounter = -1;
    m_nFlags &= ~0xFFu;
    m_Position = D3DXVECTOR3(0, 0, 0);
    m_pWall = nullptr;
    m_pGround = nullptr;
}

// Asks the stored centroid, not m_pWall: the pointer is looked up anew in each call from that
// call's list. A wall set during a call shows up here once FinishStep has stored it.
bool CollisionWalker::HasWall() const {
    return !WalkerIsNoCentroid(m_WallCentroid);
}

bool CollisionWalker::HasGround() const {
    return !WalkerIsNoCentroid(m_GroundCentroid);
}

// Not the opposite of IsWalkable: a flat triangle with only a box bit is neither wall nor
// walkable. kOwnBox is outside the mask, so that bit alone makes no wall either.
bool CollisionWalker::IsWall(CollisionTriangle* t) {
    return t != nullptr && (t->kind & CollisionTriangle::kNonTerrainMask) != 0 &&
           t->SlopeAngle() >= kWalkerSlopeLimit;
}

// Terrain is walkable at any slope, model triangles only below the limit. A triangle with only box
// bits is not walkable even when flat, so it acts as an obstacle.
bool CollisionWalker::IsWalkable(CollisionTriangle* t) {
    if (t == nullptr) return false;
    if (t->kind & CollisionTriangle::kTerrain) return true;
    return (t->kind & (CollisionTriangle::kTerrain | CollisionTriangle::kModel)) != 0 &&
           t->SlopeAngle() < kWalkerSlopeLimit;
}

// Tells a drop from a rise across a shared edge. With b a floor at y = 0 facing up, a neighbour
// whose centroid is at y = -5 gives -5 and is behind; one at y = 5 is a rising wall and is not.
bool CollisionWalker::IsBehind(CollisionTriangle* a, CollisionTriangle* b) {
    return WalkerDot(a->centroid - b->v0, WalkerNormal(b)) < 0.0f;
}

// True when the goal lies on the open side of b, so that b no longer blocks the way. With floor
// normal (0, 1, 0) and wall normal (-1, 0, 0) the inner cross product is (0, 0, -1) and the outer
// one (-1, 0, 0): a goal towards +x, past the wall, gives a negative value and false.
bool CollisionWalker::GoalSide(const D3DXVECTOR3& pos, const D3DXVECTOR3& goal, CollisionTriangle* a,
                               CollisionTriangle* b, bool useSign) const {
    const D3DXVECTOR3 na = WalkerNormal(a), nb = WalkerNormal(b);
    float s = WalkerDot(goal - pos, WalkerCross(kWalkerUp, WalkerCross(nb, na)));
    // The sign of b's height over a's plane turns the answer round when b drops away from a
    // instead of rising from it.
    if (useSign) s *= WalkerDot(b->centroid - a->v0, na);
    return s > 0.0f;
}

// Compares the way the bend from a to b turns, seen from above, with the side the walker keeps.
// Parallel normals give 0, which counts as the clear side.
bool CollisionWalker::CreaseSide(CollisionTriangle* a, CollisionTriangle* b) const {
    float m = WalkerDot(WalkerCross(WalkerNormal(b), WalkerNormal(a)), kWalkerUp);
    return (m > 0.0f) == ((m_nFlags & kSide) != 0);
}

// Takes the indices of the shared edge in the wall (a) and in the ground (b), and stores in each
// the other edge that touches the vertex the walker slides towards. As the two run the shared edge
// in opposite directions, one steps back (+2) and the other forward (+4, the same as +1). With a =
// 0, b = 1 and kSide set, both become 2; with kSide clear they become 1 and 0.
void CollisionWalker::SetCornerEdges(int a, int b) {
    m_nFlags |= kCornerValid;
    if (m_nFlags & kSide) {
        m_nWallEdge = (a + 2) % 3;
        m_nGroundEdge = (b + 4) % 3;
    } else {
        m_nWallEdge = (a + 4) % 3;
        m_nGroundEdge = (b + 2) % 3;
    }
}

// Moves both edges to the other end of the crease. It has to run before kSide is changed, since it
// steps according to the old side: a shared wall edge 0 was stored as 2 with kSide set, and (2 +
// 2) % 3 = 1 is what SetCornerEdges stores with it clear.
void CollisionWalker::AdvanceCornerEdges() {
    if (!(m_nFlags & kCornerValid) || m_nWallEdge < 0 || m_nGroundEdge < 0) return;
    if (m_nFlags & kSide) {
        m_nWallEdge = (m_nWallEdge + 2) % 3;
        m_nGroundEdge = (m_nGroundEdge + 4) % 3;
    } else {
        m_nWallEdge = (m_nWallEdge + 4) % 3;
        m_nGroundEdge = (m_nGroundEdge + 2) % 3;
    }
}

// Drops the wall with every flag that describes it, so that no side, corner or turn of an old wall
// affects the next one. The ground edge goes too, since it has meaning only together with a wall.
void CollisionWalker::ClearWall() {
    m_WallCentroid = WalkerNoCentroid();
    m_nWallEdge = -1;
    m_nGroundEdge = -1;
    m_pWall = nullptr;
    m_nFlags &= ~(kSide | kCornerValid | kGoalSideFlag | kCornerTurned | kObjectWall);
}

bool CollisionWalker::InCorner(CollisionTriangle* t) const {
    return std::find(m_pCorner, m_pCorner + kListSize, t) != m_pCorner + kListSize;
}

bool CollisionWalker::InSkip(CollisionTriangle* t) const {
    return std::find(m_pSkip, m_pSkip + kListSize, t) != m_pSkip + kListSize;
}

// Writes to a fixed slot and replaces what was there: a second triangle must go to another slot if
// both are to be ignored.
void CollisionWalker::AddSkip(CollisionTriangle* t, int slot) {
    m_pSkip[slot] = t;
}

void CollisionWalker::ClearSkip() {
    std::fill(m_pSkip, m_pSkip + kListSize, nullptr);
}

// Returns false when no slot is free, which the corner walk treats as failure. Adding null
// succeeds and leaves the list as it was.
bool CollisionWalker::AddCorner(CollisionTriangle* t) {
    for (int i = 0; i < kListSize; ++i) {
        if (m_pCorner[i] == nullptr) {
            m_pCorner[i] = t;
            return true;
        }
    }
    return false;
}

// The wall's side: which side of it the walker keeps while heading for the goal.
void CollisionWalker::SetWall(CollisionTriangle* t, const D3DXVECTOR3& pos, const D3DXVECTOR3& goal) {
    m_pWall = t;
    if (t->kind & CollisionTriangle::kObjectMask)
        m_nFlags |= kObjectWall;
    else
        m_nFlags &= ~kObjectWall;
    // The side is chosen so that the slide makes headway. Heading +x, s is (0, 0, -1); a wall
    // normal of (-0.8, 0, -0.6) gives 0.6 and sets kSide, and on flat ground the slide then runs
    // along (0.6, 0, -0.8), partly towards +x. Head-on, the product is 0 and kSide is cleared.
    const D3DXVECTOR3 s = WalkerUnit(WalkerCross(kWalkerUp, WalkerUnit(goal - pos)));
    if (WalkerDot(s, WalkerNormal(t)) > 0.0f)
        m_nFlags |= kSide;
    else
        m_nFlags &= ~kSide;
}

// For a ground that is itself too steep: of it and the candidate, one must become the wall. The
// candidate does if it faces against the goal direction; otherwise it becomes the ground and the
// old ground the wall. The result tells the caller in which order to pass the shared edge to
// SetCornerEdges.
bool CollisionWalker::ChooseWall(CollisionTriangle* c, const D3DXVECTOR3& pos, const D3DXVECTOR3& goal) {
    const D3DXVECTOR3 d = WalkerUnit(goal - pos);
    bool candidateIsWall = WalkerDot(d, WalkerNormal(c)) < 0.0f;
    if (candidateIsWall) {
        SetWall(c, pos, goal);
    } else {
        CollisionTriangle* oldGround = m_pGround;
        m_pGround = c;
        SetWall(oldGround, pos, goal);
    }
    const D3DXVECTOR3 nw = WalkerNormal(m_pWall), ng = WalkerNormal(m_pGround);
    const D3DXVECTOR3 e =
        (m_nFlags & kSide) ? WalkerUnit(WalkerCross(nw, ng)) : WalkerUnit(WalkerCross(ng, nw));
    const float rise = WalkerDot(e, kWalkerUp);
    // A crease that rises gently, at less than 30 degrees (sine 0.5), is followed the other way,
    // downhill. kCornerTurned records that the one turn has been used.
    if (rise > 0.0f && rise < 0.5f) {
        m_nFlags |= kCornerTurned;
        m_nFlags ^= kSide;
    }
    return candidateIsWall;
}

// Decides what happens when a slide meets another wall c. Results 0, 1 and 4 make c the wall, 2
// drops the wall altogether, and 3 keeps the old wall but turns round. After 2 and 3, c is not the
// wall, so the callers put it in the skip list to keep the next search from hitting it at once. f
// says whether c shares an edge with the ground, and becomes kCornerValid.
int CollisionWalker::WallTransition(CollisionTriangle* c, const D3DXVECTOR3& pos, const D3DXVECTOR3& goal,
                                    bool f) {
    const bool g = GoalSide(pos, goal, m_pGround, c, f);
    auto become = [&](bool goalSide) {
        m_pWall = c;
        m_nFlags = f ? (m_nFlags | kCornerValid) : (m_nFlags & ~kCornerValid);
        m_nFlags = goalSide ? (m_nFlags | kGoalSideFlag) : (m_nFlags & ~kGoalSideFlag);
    };
    if (m_nFlags & kGoalSideFlag) {
        become(g);
        return 0;
    }
    if (!g) {
        become(false);
        return 1;
    }
    if (m_pWall != nullptr && CreaseSide(m_pWall, c)) {
        ClearWall();
        return 2;
    }
    // The walker has turned round before along this wall. Turning again would send it back and
    // forth between two walls, so c is accepted.
    if (m_nFlags & kCornerTurned) {
        become(g);
        return 4;
    }
    // The edges are moved before kSide is flipped, because AdvanceCornerEdges reads the old side.
    m_nFlags |= kCornerTurned;
    AdvanceCornerEdges();
    m_nFlags ^= kSide;
    return 3;
}

// Finds the nearest triangle facing the movement, leaving out the current ground and wall and both
// lists. Of equal distances the later one in the list wins. distance and point are written only
// when something is hit. minimum drops hits right at the start point, such as the surface the
// walker stands against.
CollisionTriangle* CollisionWalker::FindObstacle(const D3DXVECTOR3& pos, const D3DXVECTOR3& target,
                                                 const D3DXVECTOR3& dir,
                                                 std::vector<CollisionTriangle*>& list, float* distance,
                                                 D3DXVECTOR3* point, float minimum, bool clearSkip) {
    CollisionTriangle* best = nullptr;
    float bestDistance = 0.0f;
    D3DXVECTOR3 bestPoint;
    const WalkerBox box = WalkerSegmentBox(pos, target);
    for (CollisionTriangle* t : list) {
        if (WalkerMissesBox(box, t)) continue;
        if (t == m_pGround || t == m_pWall || InCorner(t) || InSkip(t)) continue;
        // Only front faces block; one seen from behind or edge-on is passed through. Written with
        // ! so that a NaN product is skipped as well.
        if (!(WalkerDot(WalkerNormal(t), dir) < 0.0f)) continue;
        D3DXVECTOR3 h;
        float d = 0.0f;
        if (!t->IntersectSegment(pos, target, &h, &d) || d < minimum) continue;
        if (best == nullptr || d <= bestDistance) {
            best = t;
            bestDistance = d;
            bestPoint = h;
        }
    }
    // Skip entries normally last for a single search. The slide passes false, since StepOver still
    // reads the list afterwards.
    if (clearSkip) ClearSkip();
    if (best != nullptr) {
        *distance = bestDistance;
        *point = bestPoint;
    }
    return best;
}

// Stores start and velocity in vertical and horizontal parts, so that a ceiling can cancel the
// vertical one alone. With speed 200, factor 0.1 and dir (1, 0, 0) the walker leaves at (20, 0,
// 0).
void CollisionWalker::StartFall(const D3DXVECTOR3& pos, const D3DXVECTOR3& dir, float factor,
                                const D3DXVECTOR3& initial) {
    m_FallStartVertical = D3DXVECTOR3(0.0f, pos.y, 0.0f);
    m_FallStartHorizontal = D3DXVECTOR3(pos.x, 0.0f, pos.z);
    const D3DXVECTOR3 v = dir * (factor * m_fSpeed) + initial;
    m_FallVelocityVertical = kWalkerUp * WalkerDot(v, kWalkerUp);
    m_FallVelocityHorizontal = v - m_FallVelocityVertical;
    m_nFallCounter = 0;
    // The surfaces just left would be hit again by the first fall step. They must be listed before
    // the pointers are cleared below.
    AddSkip(m_pGround, 0);
    if (m_pWall != nullptr) AddSkip(m_pWall, 1);
    m_pGround = nullptr;
    // Without this the next call would look for the old ground in its list and fail when it is not
    // there.
    m_GroundCentroid = WalkerNoCentroid();
    ClearWall();
}

bool CollisionWalker::FallStep(D3DXVECTOR3& pos, float& remaining, std::vector<CollisionTriangle*>& list) {
    const float t = static_cast<float>(m_nFallCounter + 1) * kWalkerFallStep;
    const D3DXVECTOR3 start = m_FallStartVertical + m_FallStartHorizontal;
    const D3DXVECTOR3 velocity = m_FallVelocityVertical + m_FallVelocityHorizontal;
    const D3DXVECTOR3 p = start + velocity * t + kWalkerGravity * (t * t * 0.5f);
    float d = 0.0f;
    D3DXVECTOR3 hit;
    CollisionTriangle* o = FindObstacle(pos, p, WalkerUnit(p - pos), list, &d, &hit, 0.0f, true);
    if (o == nullptr) {
        pos = p;
        // Falling uses up the distance that walking would have covered in the same time: at speed
        // 200, 0.8 per step.
        remaining -= m_fSpeed * kWalkerFallStep;
        ++m_nFallCounter;
        return true;
    }
    if (WalkerDot(WalkerNormal(o), kWalkerUp) < 0.0f) {
        // Under a ceiling: fall again from here, keeping only the sideways motion.
        m_nFallCounter = 0;
        // The search has just emptied the skip list, so this entry lasts for the next step and
        // lets the walker get away from the ceiling.
        AddSkip(o, 0);
        m_FallStartVertical = D3DXVECTOR3(0.0f, pos.y, 0.0f);
        m_FallStartHorizontal = D3DXVECTOR3(pos.x, 0.0f, pos.z);
        m_FallVelocityVertical = D3DXVECTOR3(0, 0, 0);
        return false;
    }
    const float span = WalkerLength(p - pos);
    // Charges only the part of the step before the hit: landing halfway costs half a step's
    // distance.
    remaining -= (span > 0.0f ? d / span : 0.0f) * m_fSpeed * kWalkerFallStep;
    m_nFallCounter = -1;
    pos = hit;
    // Anything that is not a ceiling becomes the ground, even if too steep to walk on. This is one
    // way the walk can find itself on a ground for which IsWall is true.
    m_pGround = o;
    return true;
}

// Follows the steepest way up from the current wall, over at most 10 triangles, until it reaches a
// walkable one that is not skipped. Returns null at an open edge, at a triangle that bends back
// behind the last one, or above the limit. point and lastClimbed are set only on success; height
// may be written before a failure.
CollisionTriangle* CollisionWalker::Climb(const D3DXVECTOR3& from, float limit, D3DXVECTOR3* point,
                                          float* height, CollisionTriangle** lastClimbed) {
    CollisionTriangle* t = m_pWall;
    D3DXVECTOR3 p = from;
    float gained = 0.0f;
    for (int i = 0; i < 10 && t != nullptr; ++i) {
        const D3DXVECTOR3 n = WalkerNormal(t);
        // The up vector with its part along the normal removed. For normal (-0.8, 0.6, 0) that
        // leaves (0.48, 0.64, 0), as a unit vector (0.6, 0.8, 0). On a level triangle nothing is
        // left, and the climb ends.
        const D3DXVECTOR3 ascent = WalkerUnit(kWalkerUp - n * WalkerDot(n, kWalkerUp));
        if (WalkerLength(ascent) < 0.5f) return nullptr;
        D3DXVECTOR3 x;
        float a = 0.0f, f = 0.0f;
        int e = t->CrossEdge(p, ascent, &x, &a, &f, -1);
        if (e < 0 || f < -0.0001f) return nullptr;
        // The start already lies on the edge, so the point is taken from the edge itself, which
        // keeps rounding from drifting it off the mesh.
        if (f < 0.0001f) x = t->Vertex(e) + t->EdgeVector(e) * a;
        gained += x.y - p.y;
        *height = gained;
        if (gained > limit) return nullptr;
        CollisionTriangle* next = t->neighbour[e].triangle;
        if (next == nullptr) return nullptr;
        if (IsWalkable(next) && !InSkip(next)) {
            *point = x;
            *lastClimbed = t;
            return next;
        }
        if (IsBehind(next, t)) return nullptr;
        t = next;
        p = x;
    }
    return nullptr;
}

// Tries to get over the wall instead of sliding along it, for model walls only. On success the
// reached triangle becomes the ground, the wall is dropped, and fraction tells how much of the way
// from "from" to "to" was used.
bool CollisionWalker::StepOver(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DXVECTOR3* point,
                               float* fraction) {
    if (m_pWall == nullptr || m_pGround == nullptr || !(m_pWall->kind & CollisionTriangle::kModel))
        return false;
    // The wall falls away below the ground, so there is nothing to climb.
    if ((m_nFlags & kCornerValid) && IsBehind(m_pWall, m_pGround)) return false;
    D3DXVECTOR3 firstPoint;
    float firstHeight = 0.0f;
    CollisionTriangle* firstLast = nullptr;
    // The first climb is measured past the step height so that a lower end point can still be used.
    CollisionTriangle* reached = Climb(from, 1e30f, &firstPoint, &firstHeight, &firstLast);
    if (reached == nullptr || reached == m_pGround) return false;
    D3DXVECTOR3 p = firstPoint;
    float frac = 0.0f;
    CollisionTriangle* last = firstLast;
    if (firstHeight > kWalkerStepHeight) {
        D3DXVECTOR3 endPoint;
        float endHeight = 0.0f;
        CollisionTriangle* endLast = nullptr;
        CollisionTriangle* endReached = Climb(to, kWalkerStepHeight, &endPoint, &endHeight, &endLast);
        // Both climbs must end on the same triangle; otherwise the line between their end points
        // need not lie on it.
        if (endReached != reached) return false;
        const float difference = endHeight - firstHeight;
        if (std::fabs(difference) <= 0.0001f) return false;
        // Finds where along the way the climb is exactly the step height. With heights 70 at the
        // start and 30 at the end, (50 - 70) / (30 - 70) = 0.5, so the step is made halfway.
        frac = std::clamp((kWalkerStepHeight - firstHeight) / difference, 0.0f, 1.0f);
        p = firstPoint + (endPoint - firstPoint) * frac;
        last = endLast;
    }
    // The last climbed triangle is ignored by the next search, or the walker might run into it
    // again from the top. ClearWall leaves the skip list alone.
    AddSkip(last, 0);
    ClearWall();
    m_pGround = reached;
    *point = p;
    *fraction = frac;
    return true;
}

// Keeps centroids rather than pointers, since the next call finds wall and ground again by them.
// out may be null; it is written nowhere else, so a failed Solve leaves it unchanged.
void CollisionWalker::FinishStep(const D3DXVECTOR3& pos, D3DXVECTOR3* out) {
    m_WallCentroid = m_pWall ? m_pWall->centroid : WalkerNoCentroid();
    m_GroundCentroid = m_pGround ? m_pGround->centroid : WalkerNoCentroid();
    m_Position = pos;
    if (out != nullptr) *out = pos;
}

// An exception counts as a failed step. On failure only m_Position is put back; flags, skip list
// and fall state stay as the attempt left them.
int CollisionWalker::Solve(float x, float y, float z, const D3DXVECTOR3& goal, D3DXVECTOR3* out,
                           float distance, std::vector<CollisionTriangle*>& list, CollisionTriangle* start) {
    std::fill(m_pCorner, m_pCorner + kListSize, nullptr);
    D3DXVECTOR3 pos(x, y, z);
    const D3DXVECTOR3 savedPosition = m_Position;
    int result = kFailed;
    try {
        result = SolveSteps(pos, goal, distance, list, start, out);
    } catch (...) {
        result = kFailed;
    }
    if (result == kFailed) m_Position = savedPosition;
    return result;
}

int CollisionWalker::SolveSteps(D3DXVECTOR3& pos, const D3DXVECTOR3& goal, float remaining,
                                std::vector<CollisionTriangle*>& list, CollisionTriangle* start,
                                D3DXVECTOR3* out) {
    // Ground under the position, and the adjacency of every triangle not yet linked.
    const D3DXVECTOR3 above(pos.x, pos.y * 1.01f, pos.z), below(pos.x, pos.y * 0.99f, pos.z);
    CollisionTriangle* found = nullptr;
    D3DXVECTOR3 foundPoint;
    float best = 1000000.0f;
    const WalkerBox probe = WalkerSegmentBox(above, below);
    for (CollisionTriangle* t : list) {
        // Objects never serve as starting ground, neither here nor in the nearest search below.
        if (t->kind & CollisionTriangle::kObjectMask) continue;
        if (WalkerMissesBox(probe, t)) continue;
        D3DXVECTOR3 h;
        float d = 0.0f;
        if (!t->IntersectSegment(above, below, &h, &d)) continue;
        // Terrain is taken only while nothing else has been found; a model triangle must be flat
        // enough and nearer. The distance runs from the upper end of the probe, so nearer means
        // higher up.
        bool take = false;
        if (t->kind & CollisionTriangle::kTerrain)
            take = found == nullptr && d < best;
        else if (t->kind & CollisionTriangle::kNonTerrainMask)
            take = t->SlopeAngle() < kWalkerSlopeLimit && d < best;
        if (take) {
            found = t;
            foundPoint = h;
            best = d;
        }
    }
    // Must come before the main loop, which moves from triangle to triangle through these links.
    WalkerLinkEdges(list);
    // A start passed by the caller takes precedence over the ground found by the probe.
    if (start == nullptr) start = found;
    // A falling walker keeps its place: snapping it to the nearest triangle would end the fall mid-air.
    if (start == nullptr && m_nFallCounter < 0) {
        float nearest = 1000000.0f;
        D3DXVECTOR3 nearestPoint;
        for (CollisionTriangle* t : list) {
            bool candidate = false;
            // Terrain competes by distance (not first-come) but never displaces a non-terrain pick.
            if (t->kind & CollisionTriangle::kTerrain)
                candidate = start == nullptr || (start->kind & CollisionTriangle::kTerrain);
            else if (t->kind & CollisionTriangle::kNonTerrainMask)
                candidate = t->SlopeAngle() < kWalkerSlopeLimit;
            if (!candidate) continue;
            D3DXVECTOR3 p;
            t->ClosestPoint(&p, pos);
            float d = WalkerLength(p - pos);
            if (d < nearest) {
                nearest = d;
                nearestPoint = p;
                start = t;
            }
        }
        if (start != nullptr) pos = nearestPoint;
    }
    // Lifts a walker that is below the surface onto it, but does not pull one down.
    if (found != nullptr && foundPoint.y > pos.y) pos = foundPoint;

    // Pointers from an earlier call are dropped and looked up in this list by centroid; the first
    // match counts.
    m_pWall = nullptr;
    m_pGround = nullptr;
    for (CollisionTriangle* t : list) {
        if (HasWall() && m_pWall == nullptr && WalkerSameCentroid(t->centroid, m_WallCentroid)) m_pWall = t;
        if (HasGround() && m_pGround == nullptr && WalkerSameCentroid(t->centroid, m_GroundCentroid))
            m_pGround = t;
    }
    // An object's triangle may be gone from this list, so its wall is simply dropped. Losing any
    // other wall, or the ground, fails the step.
    if (HasWall() && m_pWall == nullptr) {
        if (!(m_nFlags & kObjectWall)) return kFailed;
        ClearWall();
    }
    if (HasGround() && m_pGround == nullptr) return kFailed;
    if (m_pGround == nullptr && m_nFallCounter < 0) {
        if (start == nullptr) return kFailed;
        m_pGround = start;
    }
    // With a new goal the old wall may no longer be in the way. If it is not, it is dropped and
    // skipped once; if it is, the side is chosen afresh and a past turn forgotten.
    if (!WalkerSameCentroid(goal, m_Goal) && m_pWall != nullptr && m_pGround != nullptr) {
        if (GoalSide(pos, goal, m_pGround, m_pWall, (m_nFlags & kCornerValid) != 0)) {
            AddSkip(m_pWall, 0);
            ClearWall();
        } else {
            m_nFlags &= ~(kGoalSideFlag | kCornerTurned);
            const D3DXVECTOR3 s = WalkerUnit(WalkerCross(kWalkerUp, WalkerUnit(goal - pos)));
            const bool b = WalkerDot(s, WalkerNormal(m_pWall)) > 0.0f;
            if (b != ((m_nFlags & kSide) != 0)) {
                // Again the edges move first, while kSide still holds the old side.
                AdvanceCornerEdges();
                m_nFlags = b ? (m_nFlags | kSide) : (m_nFlags & ~kSide);
            }
        }
    }
    m_Goal = goal;

    // Which limit ended the current piece, and so what is done at its end. Goal and edge belong to
    // free walking, the last three to sliding along a wall; distance can end either.
    enum Reason {
        kReasonGoal,
        kReasonEdge,
        kReasonDistance,
        kReasonCorner,
        kReasonGroundEdge,
        kReasonWallEdge
    };
    // Budget of 10 rounds per call for walking, sliding and ceiling hits. Ordinary fall steps have
    // their own limit of 1000, which is 1000 * 0.004 = 4 units of fall time.
    int iterations = 0;
    int fallSteps = 0;
    const D3DXVECTOR3 walkStart = pos;
    while (remaining > 0.0f) {
        // The corner list holds for one round: the triangles this round's piece is about to enter
        // or go round.
        std::fill(m_pCorner, m_pCorner + kListSize, nullptr);
        if (m_nFallCounter >= 0) {
            if (!FallStep(pos, remaining, list) && ++iterations > 10) return kFailed;
            // A walker without speed spends no distance falling; the fall goes on next frame.
            if (++fallSteps >= 1000) break;
            continue;
        }
        // On fine ground a frame's walk crosses more triangles than the budget: end the step where it got
        // to instead of losing the whole walk.
        if (++iterations > 10) {
            if (m_pGround != nullptr && m_pWall == nullptr && WalkerLength(pos - walkStart) > 0.0f) break;
            return kFailed;
        }
        if (m_pGround == nullptr) return kFailed;
        const D3DXVECTOR3 ng = WalkerNormal(m_pGround);
        D3DXVECTOR3 dir;
        if (m_pWall != nullptr) {
            const D3DXVECTOR3 nw = WalkerNormal(m_pWall);
            // A slide follows the line where both planes meet; kSide picks one of its two
            // directions. If the wall drops away behind the ground plane, the direction is
            // reversed.
            dir = (m_nFlags & kSide) ? WalkerUnit(WalkerCross(nw, ng)) : WalkerUnit(WalkerCross(ng, nw));
            if ((m_nFlags & kCornerValid) && IsBehind(m_pWall, m_pGround)) dir = -dir;
        } else {
            // Keeps the heading as seen from above and tilts it into the ground plane. Heading +x
            // up a slope with normal (-0.6, 0.8, 0), (0, 0, -1) crossed with the normal gives
            // (0.8, 0.6, 0).
            dir = WalkerUnit(WalkerCross(WalkerCross(kWalkerUp, WalkerUnit(goal - pos)), ng));
        }
        // No direction is left. Without a wall this happens when the goal is straight above or
        // below, which counts as arrived; with a wall the two planes are parallel and there is no
        // crease to follow.
        if (WalkerLength(dir) < 0.5f) {
            if (m_pWall != nullptr) return kFailed;
            m_Position = pos;
            m_Goal = pos;
            FinishStep(pos, out);
            return kAtGoal;
        }

        if (m_pWall == nullptr) {
            // The cosine of the slope turns a horizontal distance into one up the slope: 8 across
            // with a normal y of 0.8 is 10 along the ground.
            const float c = WalkerDot(ng, kWalkerUp);
            // On a vertical ground the goal is never reached along the slope.
            const float toGoal =
                c != 0.0f ? WalkerHorizontalLength(goal - pos) / c : std::numeric_limits<float>::max();
            D3DXVECTOR3 cross;
            float param = 0.0f, edgeDistance = 0.0f;
            const int e = m_pGround->CrossEdge(pos, dir, &cross, &param, &edgeDistance, -1);
            if (e < 0) return kFailed;
            CollisionTriangle* n = m_pGround->neighbour[e].triangle;
            const int ne = m_pGround->neighbour[e].edge;
            // The walker stands on the edge it would leave through. It changes to the neighbour
            // without using distance, though the round still counts against the budget.
            if (edgeDistance < 0.0001f) {
                pos = m_pGround->Vertex(e) + m_pGround->EdgeVector(e) * param;
                if (IsWall(m_pGround) || n == nullptr) return kFailed;
                // The neighbour becomes the ground and is ignored as such, so its skip slot is
                // handed to the old ground.
                for (int i = 0; i < kListSize; ++i)
                    if (m_pSkip[i] == n) m_pSkip[i] = m_pGround;
                m_pGround = n;
                continue;
            }
            // The triangle entered next touches the end of this piece and must not be reported as
            // an obstacle. Null, at an open edge, adds nothing.
            AddCorner(n);
            float length = toGoal;
            Reason reason = kReasonGoal;
            // The shortest limit wins: with 8 to the goal, 5 to the edge and 6 remaining, the
            // piece is 5 long and ends at the edge. On a tie the goal goes first.
            if (edgeDistance < length) {
                length = edgeDistance;
                reason = kReasonEdge;
            }
            if (remaining < length) {
                length = remaining;
                reason = kReasonDistance;
            }
            float hitDistance = 0.0f;
            D3DXVECTOR3 hit;
            CollisionTriangle* o =
                FindObstacle(pos, pos + dir * length, dir, list, &hitDistance, &hit, 0.0001f, true);
            if (o == nullptr) {
                pos = pos + dir * length;
                remaining -= length;
                if (reason == kReasonDistance) break;
                if (reason == kReasonGoal) {
                    FinishStep(pos, out);
                    return kGoalReached;
                }
                // Across an open edge there is no ground to walk on, so the step fails.
                if (n == nullptr) return kFailed;
                const bool groundWall = IsWall(m_pGround);
                // Crossing onto a triangle that is no wall. Coming off a steep ground, that ground
                // becomes the wall if it stands between the walker and the goal.
                if (!IsWall(n)) {
                    if (IsWalkable(m_pGround)) {
                        AddSkip(m_pGround, 0);
                        m_pGround = n;
                    } else if (GoalSide(pos, goal, n, m_pGround, true)) {
                        m_pGround = n;
                    } else {
                        CollisionTriangle* old = m_pGround;
                        m_pGround = n;
                        SetWall(old, pos, goal);
                        SetCornerEdges(e, ne);
                    }
                } else if (IsBehind(n, m_pGround)) {
                    StartFall(pos, dir, 0.1f, D3DXVECTOR3(0, 0, 0));
                } else if (!groundWall) {
                    SetWall(n, pos, goal);
                    SetCornerEdges(ne, e);
                } else if (ChooseWall(n, pos, goal)) {
                    // The shared edge is given as wall edge first, ground edge second; when
                    // ChooseWall made the neighbour the ground, the order is reversed.
                    SetCornerEdges(ne, e);
                } else {
                    SetCornerEdges(e, ne);
                }
                continue;
            }
            // The obstacle cuts into the ground instead of sharing an edge with it. No corner
            // edges are set, and the slide that follows measures its way with CrossEdge.
            pos = hit;
            remaining -= hitDistance;
            if (!IsWalkable(o)) {
                if (!IsWall(m_pGround))
                    SetWall(o, pos, goal);
                else
                    ChooseWall(o, pos, goal);
            } else if (!IsWall(m_pGround)) {
                AddSkip(m_pGround, 0);
                m_pGround = o;
            } else if (!GoalSide(pos, goal, o, m_pGround, false)) {
                CollisionTriangle* old = m_pGround;
                m_pGround = o;
                SetWall(old, pos, goal);
            } else {
                AddSkip(m_pGround, 0);
                m_pGround = o;
            }
            continue;
        }

        // Sliding along the crease between ground and wall.
        float length = 0.0f;
        Reason reason = kReasonDistance;
        CollisionTriangle* wallLast = m_pWall;
        CollisionTriangle* groundLast = m_pGround;
        CollisionTriangle* cornerTarget = nullptr;
        int wallFinal = m_nWallEdge, groundFinal = m_nGroundEdge;
        bool walkRanOut = false;
        int groundCross = -1, wallCross = -1;
        // Wall and ground share an edge, so the slide ends at a vertex. The two loops go round
        // that vertex, one over the wall's neighbours until a walkable triangle, one over the
        // ground's until a wall, to find the pair that meets on the far side.
        if (m_nFlags & kCornerValid) {
            if (m_nWallEdge < 0 || m_nGroundEdge < 0) return kFailed;
            const bool side = (m_nFlags & kSide) != 0;
            for (int guard = 0;; ++guard) {
                // Triangles linked in a ring would keep the loop going for ever; more rounds than
                // the list has slots means failure.
                if (guard > kListSize) return kFailed;
                CollisionTriangle* n = wallLast->neighbour[wallFinal].triangle;
                if (n == nullptr) {
                    walkRanOut = true;
                    break;
                }
                if (IsWalkable(n)) {
                    cornerTarget = n;
                    break;
                }
                const int ne = wallLast->neighbour[wallFinal].edge;
                wallLast = n;
                wallFinal = side ? (ne + 2) % 3 : (ne + 4) % 3;
                // The triangles round the vertex touch the end of the piece and would be hit by
                // the search. If they do not all fit in the list, the step fails.
                if (n != m_pWall && n != m_pGround && !AddCorner(n)) return kFailed;
            }
            for (int guard = 0;; ++guard) {
                if (guard > kListSize) return kFailed;
                CollisionTriangle* n = groundLast->neighbour[groundFinal].triangle;
                if (n == nullptr) {
                    walkRanOut = true;
                    break;
                }
                if (IsWall(n)) break;
                const int ne = groundLast->neighbour[groundFinal].edge;
                groundLast = n;
                groundFinal = side ? (ne + 4) % 3 : (ne + 2) % 3;
                if (n != m_pWall && n != m_pGround && !AddCorner(n)) return kFailed;
            }
            // The vertex is read back from the stored edge. For shared wall edge 0 with kSide set
            // the edge is 2, and (2 + 4) % 3 gives vertex 0.
            const D3DXVECTOR3& wallCorner = m_pWall->Vertex(side ? (m_nWallEdge + 4) % 3 : m_nWallEdge);
            const D3DXVECTOR3& groundCorner =
                m_pGround->Vertex(side ? m_nGroundEdge : (m_nGroundEdge + 4) % 3);
            const float dw = WalkerLength(wallCorner - pos), dg = WalkerLength(groundCorner - pos);
            length = dw <= dg ? dw : dg;
            reason = kReasonCorner;
        } else {
            D3DXVECTOR3 p;
            float a = 0.0f, dg = 0.0f, dw = 0.0f;
            // Without a shared edge, the piece ends where the crease first leaves the ground or
            // the wall triangle; on a tie the ground's edge counts.
            groundCross = m_pGround->CrossEdge(pos, dir, &p, &a, &dg, -1);
            wallCross = m_pWall->CrossEdge(pos, dir, &p, &a, &dw, -1);
            if (groundCross < 0 || wallCross < 0 || dg < -0.0001f || dw < -0.0001f) return kFailed;
            AddCorner(m_pGround->neighbour[groundCross].triangle);
            AddCorner(m_pWall->neighbour[wallCross].triangle);
            if (dg <= dw) {
                length = dg;
                reason = kReasonGroundEdge;
            } else {
                length = dw;
                reason = kReasonWallEdge;
            }
        }
        if (remaining < length) {
            length = remaining;
            reason = kReasonDistance;
        }
        float hitDistance = 0.0f;
        D3DXVECTOR3 hit;
        // The skip list is kept here because Climb, called through StepOver below, still needs it;
        // it is cleared right after.
        CollisionTriangle* o =
            FindObstacle(pos, pos + dir * length, dir, list, &hitDistance, &hit, 0.0001f, false);
        {
            const D3DXVECTOR3 segmentEnd = o ? hit : pos + dir * length;
            const float segmentLength = WalkerLength(segmentEnd - pos);
            D3DXVECTOR3 over;
            float fraction = 0.0f;
            // Stepping over comes before any sliding or hit handling. Only the part of the piece
            // walked before the climb is charged, nothing for a climb from its start.
            if (StepOver(pos, segmentEnd, &over, &fraction)) {
                pos = over;
                remaining -= fraction * segmentLength;
                continue;
            }
        }
        ClearSkip();
        if (m_pWall->kind & (CollisionTriangle::kMarkedBox | CollisionTriangle::kOwnBox)) {
            // Storing the position as the goal makes the next call treat its goal as new and judge
            // the wall again.
            m_Goal = pos;
            FinishStep(pos, out);
            return kTouchedMarked;
        }
        if (o == nullptr && reason == kReasonCorner) {
            // The two walks round the vertex must end at each other: the walkable triangle found
            // from the wall is the last one found from the ground.
            if (walkRanOut || groundLast != cornerTarget) return kFailed;
            const bool side = (m_nFlags & kSide) != 0;
            // The triangles round the vertex are skipped in the next search too. The new wall and
            // ground are ignored anyway, so their slots take the old ones, which is why this comes
            // before the pointers change.
            for (int i = 0; i < kListSize; ++i) {
                CollisionTriangle* t = m_pCorner[i];
                if (t == wallLast)
                    t = m_pWall;
                else if (t == groundLast)
                    t = m_pGround;
                m_pSkip[i] = t;
            }
            const D3DXVECTOR3 corner = side ? groundLast->Vertex(groundFinal) : wallLast->Vertex(wallFinal);
            remaining -= WalkerLength(corner - pos);
            pos = corner;
            // wallFinal and groundFinal are now the shared edge, so this picks the edges at its
            // far end by the same rule as SetCornerEdges.
            m_nWallEdge = side ? (wallFinal + 2) % 3 : (wallFinal + 4) % 3;
            m_nGroundEdge = side ? (groundFinal + 4) % 3 : (groundFinal + 2) % 3;
            m_pGround = groundLast;
            m_pWall = wallLast;
            // Once round the corner, the new wall may no longer be in the way of the goal; then
            // the walker leaves it.
            if (GoalSide(pos, goal, m_pGround, m_pWall, true)) {
                AddSkip(m_pWall, 0);
                ClearWall();
            }
            continue;
        }
        if (o == nullptr) {
            pos = pos + dir * length;
            remaining -= length;
            if (reason == kReasonDistance) break;
            if (reason == kReasonWallEdge) {
                CollisionTriangle* nw = m_pWall->neighbour[wallCross].triangle;
                const int nwEdge = m_pWall->neighbour[wallCross].edge;
                if (nw == nullptr) return kFailed;
                if (!IsWalkable(nw)) {
                    // Listed before WallTransition replaces m_pWall. On result 3 the old wall
                    // stays the wall and is ignored as such, so slot 0 can go to the new triangle.
                    AddSkip(m_pWall, 0);
                    if (!IsWall(m_pGround)) {
                        int r = WallTransition(nw, pos, goal, false);
                        if (r == 2) AddSkip(nw, 1);
                        if (r == 3) AddSkip(nw, 0);
                    } else {
                        m_pWall = nw;
                    }
                } else {
                    // The wall leads onto walkable ground, which takes over as the ground. The
                    // wall stays unless the goal is now on its open side, and since the two share
                    // an edge, the corner edges can be set.
                    AddSkip(m_pGround, 0);
                    m_pGround = nw;
                    if (GoalSide(pos, goal, nw, m_pWall, true)) {
                        AddSkip(m_pWall, 1);
                        ClearWall();
                    } else {
                        SetCornerEdges(wallCross, nwEdge);
                    }
                }
            } else {
                CollisionTriangle* ngb = m_pGround->neighbour[groundCross].triangle;
                const int ngEdge = m_pGround->neighbour[groundCross].edge;
                if (ngb == nullptr) return kFailed;
                if (IsWall(ngb)) {
                    AddSkip(m_pWall, 0);
                    if (IsWall(m_pGround)) {
                        SetWall(ngb, pos, goal);
                    } else {
                        // This wall shares an edge with the ground, hence true. For results 0, 1
                        // and 4 it is now the wall, and its object flag and edges are set here
                        // because WallTransition leaves them alone.
                        int r = WallTransition(ngb, pos, goal, true);
                        if (r == 2) {
                            AddSkip(ngb, 1);
                        } else if (r == 3) {
                            AddSkip(ngb, 0);
                        } else {
                            m_nFlags = (m_pWall->kind & CollisionTriangle::kObjectMask)
                                           ? (m_nFlags | kObjectWall)
                                           : (m_nFlags & ~kObjectWall);
                            SetCornerEdges(ngEdge, groundCross);
                        }
                    }
                } else {
                    AddSkip(m_pGround, 0);
                    m_pGround = ngb;
                }
            }
            continue;
        }
        pos = hit;
        // The new surface was hit in mid-slide, so the stored edges no longer describe where wall
        // and ground meet.
        m_nFlags &= ~kCornerValid;
        remaining -= hitDistance;
        if (IsWalkable(o)) {
            AddSkip(m_pGround, 0);
            m_pGround = o;
        } else {
            // With a steep ground, a wall and another obstacle there is no crease left to choose,
            // so the step fails.
            if (IsWall(m_pGround)) return kFailed;
            AddSkip(m_pWall, 0);
            int r = WallTransition(o, pos, goal, false);
            if (r == 2) {
                AddSkip(o, 1);
            } else if (r == 3) {
                AddSkip(o, 0);
            } else if (m_pWall != nullptr) {
                m_nFlags = (m_pWall->kind & CollisionTriangle::kObjectMask) ? (m_nFlags | kObjectWall)
                                                                            : (m_nFlags & ~kObjectWall);
            }
        }
    }
    // Reached when the distance is spent, and also when the fall limit or the round budget ends
    // the walk early; the result is the same in each case.
    FinishStep(pos, out);
    return kDistanceUsed;
}

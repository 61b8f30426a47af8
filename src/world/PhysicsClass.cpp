/*
 * Answers where the ground is, what a segment hits first, and where an entity ends up after one
 * movement step. The two segment queries gather candidates separately, terrain cells from the
 * height field and entities from the scene graph's range query, and keep the nearest hit. The
 * movement step collects object triangles and a linked terrain grid into one list and hands it to
 * the entity's walker. Terrain triangles are borrowed from a shared query pool and must go back
 * after use. Range results live in the scene graph, so the next range query replaces them.
 */
#include "world/PhysicsClass.h"

#include <cmath>

#include "core/FloatToInt.h"
#include "render/Halix3DClass.h"
#include "render/HalixMatrix.h"
#include "render/HalixMultiRender.h"
#include "world/CollisionTriangle.h"
#include "world/CollisionWalker.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr float kPhysicsNoHit = 1000000000.0f;
constexpr uint32_t kPhysicsMoneyType = 0xB0000;

float PhysicsLength(const D3DXVECTOR3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector stays zero instead of dividing by zero; CollectTerrainSegmentTriangles relies on
// this for vertical segments.
D3DXVECTOR3 PhysicsUnit(const D3DXVECTOR3& v) {
    float len = PhysicsLength(v);
    return len > 0.0f ? v * (1.0f / len) : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

bool PhysicsExcluded(const HalixID2* excluded, const SceneGraphEntity* e) {
    return excluded != nullptr && e->GetSceneKey() == *excluded;
}

// Entities with an actor and a script record; the ray test reports the hit, its normal and distance.
bool PhysicsHitObject(SceneGraphEntity* e, const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit,
                      float* distance, D3DXVECTOR3* normal) {
    EntityCollisionBase* collision = e->GetSceneCollision();
    if (collision == nullptr) return false;
    return collision->IntersectRay(start, end, D3DXVECTOR3(-1, -1, -1), D3DXVECTOR3(1, 1, 1), e, hit, normal,
                                   distance);
}

// Both conditions must hold: an entity in one of these states with no hit points left does not
// block, nor does one with hit points in another state.
bool PhysicsAliveBlocker(const SceneGraphEntity* e) {
    const uint32_t state = e->GetSceneState();
    return (state == 0x60001 || state == 0x60005 || state == 0x60008 || state == 0x60015) &&
           e->GetSceneHitPoints() > 0;
}

// Whether an entity found near a mover blocks it, by the two kinds.
bool PhysicsBlocksMover(uint32_t moverKind, const SceneGraphEntity* e) {
    // Kinds 11, 49 and 76 block no mover. Kind 71 blocks movers of kinds 3 and 4 but not the rest.
    const uint32_t kind = SceneGraphEntity::KindOf(e->GetSceneKey());
    switch (moverKind) {
        case 3:
            if (kind == 11 || kind == 49 || kind == 76) return false;
            if (kind == 3 || kind == 4 || kind == 5 || kind == 27 || kind == 65)
                return PhysicsAliveBlocker(e);
            return true;
        case 4:
            if (kind == 11 || kind == 49 || kind == 76 || kind == 4 || kind == 5 || kind == 27 || kind == 65)
                return false;
            // A mover of kind 4 passes through kinds 4, 5, 27 and 65 whatever their state, so of
            // these living kinds only a live kind 3 stops it.
            if (kind == 3) return PhysicsAliveBlocker(e);
            return true;
        default:
            // For other mover kinds the listed kinds never block, alive or not, so
            // PhysicsAliveBlocker is not asked.
            return !(kind == 3 || kind == 4 || kind == 5 || kind == 11 || kind == 49 || kind == 76 ||
                     kind == 27 || kind == 65 || kind == 71);
    }
}

void PhysicsGiveBack(std::vector<CollisionTriangle*>* list) {
    CollisionTrianglePool& pool = GetQueryTrianglePool();
    for (CollisionTriangle* t : *list) {
        // Grid triangles point at each other through their neighbour slots. The links are cut
        // before the triangle returns to the pool, so a later user does not inherit pointers into
        // an old grid.
        t->ClearNeighbours();
        pool.Give(t);
    }
    list->clear();
}

// Appends the two triangles of cell (i, j), whose corners are at world x and z of i * cell and j *
// cell. If one corner has no height, nothing is taken from the pool and the cell is skipped. The
// cell is cut along the diagonal from (x1, z0) to (x0, z1), the same cut as in
// BuildTerrainTriangleGrid, so traces and movement see the same surface.
void PhysicsAddTerrainCell(TerrainSystemClass* terrain, int i, int j, int cell,
                           std::vector<CollisionTriangle*>* list) {
    float x0 = static_cast<float>(i * cell);
    float z0 = static_cast<float>(j * cell);
    float x1 = static_cast<float>((i + 1) * cell);
    float z1 = static_cast<float>((j + 1) * cell);
    float ha = 0, hb = 0, hc = 0, hd = 0;
    if (!terrain->GetHeight(x0, z0, &ha) || !terrain->GetHeight(x1, z0, &hb) ||
        !terrain->GetHeight(x1, z1, &hc) || !terrain->GetHeight(x0, z1, &hd))
        return;
    D3DXVECTOR3 a(x0, ha, z0), b(x1, hb, z0), c(x1, hc, z1), d(x0, hd, z1);
    CollisionTrianglePool& pool = GetQueryTrianglePool();
    CollisionTriangle* t1 = pool.Take();
    t1->Set(a, d, b);
    list->push_back(t1);
    CollisionTriangle* t2 = pool.Take();
    t2->Set(c, b, d);
    list->push_back(t2);
}

}  // namespace

PhysicsClass::PhysicsClass() {
    s_pInstance = this;
}

PhysicsClass::~PhysicsClass() {
    // Only the current instance clears the pointer; if a newer object has taken it over,
    // destroying the older one leaves it alone.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Puts the position on the highest support found: the terrain, or an object surface at or above
// it. Without terrain the position stays as it was and the normal points straight up.
void PhysicsClass::GetGroundHeight(HalixID2 id, D3DXVECTOR3* position, D3DXVECTOR3* normal, int offset) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    float ground = 0.0f;
    if (terrain == nullptr || !terrain->GetHeight(position->x, position->z, &ground)) {
        if (normal != nullptr) *normal = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        return;
    }
    // The probe starts offset units above the position, so a surface slightly higher than the feet
    // is still found, and ends 1000 below it. With y 100 and offset 50 it runs from 150 down to
    // -900.
    D3DXVECTOR3 from(position->x, position->y + static_cast<float>(offset), position->z);
    D3DXVECTOR3 to(position->x, position->y - 1000.0f, position->z);
    D3DXVECTOR3 hit, hitNormal;
    float distance = 0.0f;
    // The entity's own id is excluded, or it would stand on itself. An object hit below the
    // terrain height is ignored, since the ground covers it.
    if (TraceCollisionObjects(&id, from, to, &hit, &distance, &hitNormal) != nullptr && hit.y >= ground) {
        *position = hit;
        if (normal != nullptr) *normal = hitNormal;
        return;
    }
    position->y = ground;
    // The terrain normal costs four more height samples: only for callers that want it.
    if (normal != nullptr) terrain->GetNormal(position->x, position->z, normal);
}

// Shortens end to the nearest hit. An object is returned together with its normal; for a terrain
// hit only end changes and the result is null, so the caller must compare end with its old value
// to tell terrain from a miss. The normal is not written in either null case.
SceneGraphEntity* PhysicsClass::TraceSegment(const HalixID2* excluded, const D3DXVECTOR3& start,
                                             D3DXVECTOR3* end, D3DXVECTOR3* normal) {
    D3DXVECTOR3 terrainHit;
    float terrainDistance = 0.0f;
    bool terrainHitFound = TraceTerrainSegment(start, *end, &terrainHit, &terrainDistance, false);
    D3DXVECTOR3 objectHit, objectNormal;
    float objectDistance = 0.0f;
    SceneGraphEntity* object =
        TraceSegmentObjects(excluded, start, *end, &objectHit, &objectDistance, &objectNormal);
    // On equal distances the object wins over the terrain. Both traces have already run with the
    // full segment, so end may be overwritten now.
    if (object != nullptr && (!terrainHitFound || objectDistance <= terrainDistance)) {
        *end = objectHit;
        *normal = objectNormal;
        return object;
    }
    if (terrainHitFound) *end = terrainHit;
    return nullptr;
}

// Finds the nearest solid object that is not a mover; GetGroundHeight uses it so that entities do
// not stand on one another. Hit, distance and normal are written only when something is found.
SceneGraphEntity* TraceCollisionObjects(const HalixID2* excluded, const D3DXVECTOR3& start,
                                        const D3DXVECTOR3& end, D3DXVECTOR3* hit, float* distance,
                                        D3DXVECTOR3* normal) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return nullptr;
    // A sphere round the start with the segment's length as radius contains the whole segment; the
    // exact test follows for each entity.
    graph->CollectInRangeSolid(D3DXVECTOR4(start.x, start.y, start.z, PhysicsLength(end - start)));
    SceneGraphEntity* best = nullptr;
    float bestDistance = kPhysicsNoHit;
    for (SceneGraphEntity* e : graph->GetRangeResults()) {
        if (PhysicsExcluded(excluded, e) || !e->HasSceneActor() || e->GetSceneScript() == nullptr ||
            e->IsSceneMover())
            continue;
        const uint32_t kind = e->GetSceneCollisionKind();
        if (kind != EntityCollisionBase::kBox && kind != EntityCollisionBase::kModel) continue;
        D3DXVECTOR3 h, n;
        float d = 0.0f;
        if (PhysicsHitObject(e, start, end, &h, &d, &n) && d < bestDistance) {
            bestDistance = d;
            *hit = h;
            *normal = n;
            best = e;
        }
    }
    if (best != nullptr) *distance = bestDistance;
    return best;
}

// Unlike TraceCollisionObjects this one also considers movers and does not filter by collision
// kind. It tracks the nearest hit of all and, separately, the nearest hit of the type
// kPhysicsMoneyType.
SceneGraphEntity* TraceSegmentObjects(const HalixID2* excluded, const D3DXVECTOR3& start,
                                      const D3DXVECTOR3& end, D3DXVECTOR3* hit, float* distance,
                                      D3DXVECTOR3* normal) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return nullptr;
    graph->CollectInRangeNetAndSolid(D3DXVECTOR4(start.x, start.y, start.z, PhysicsLength(end - start)));
    SceneGraphEntity* best = nullptr;
    float bestDistance = kPhysicsNoHit;
    D3DXVECTOR3 bestHit, bestNormal;
    SceneGraphEntity* money = nullptr;
    float moneyDistance = kPhysicsNoHit;
    D3DXVECTOR3 moneyHit, moneyNormal;
    SceneGraphEntity* local = graph->GetLocalPlayer();
    for (SceneGraphEntity* e : graph->GetRangeResults()) {
        if (PhysicsExcluded(excluded, e) || !e->HasSceneActor() || e->GetSceneScript() == nullptr) continue;
        const uint32_t kind = SceneGraphEntity::KindOf(e->GetSceneKey());
        // An entity of kind 3 hidden from the local player must not be found by the trace; the
        // local player itself is exempt.
        if (kind == 3 && e != local && e->IsSceneHiddenFromLocalPlayer()) continue;
        // Entities of these kinds without hit points let the trace through to whatever lies behind
        // them.
        if ((kind == 4 || kind == 27 || kind == 65) && e->GetSceneHitPoints() <= 0) continue;
        D3DXVECTOR3 h, n;
        float d = 0.0f;
        if (!PhysicsHitObject(e, start, end, &h, &d, &n)) continue;
        if (d < bestDistance) {
            bestDistance = d;
            bestHit = h;
            bestNormal = n;
            best = e;
        }
        if (e->GetSceneKey().m_Type == kPhysicsMoneyType && d < moneyDistance) {
            moneyDistance = d;
            moneyHit = h;
            moneyNormal = n;
            money = e;
        }
    }
    if (best == nullptr) return nullptr;
    // Money is preferred even when up to 200 units behind the nearest hit, so something in front
    // does not hide it. With the nearest hit at 500, money at 650 is returned because 700 > 650,
    // but money at 750 is not.
    if (money != nullptr && bestDistance + 200.0f > moneyDistance) {
        *distance = moneyDistance;
        *hit = moneyHit;
        *normal = moneyNormal;
        return money;
    }
    *distance = bestDistance;
    *hit = bestHit;
    *normal = bestNormal;
    return best;
}

// Walks along the segment in steps of one cell and adds the cells under five points at each step:
// the point itself and four offset by half a cell sideways and up or down. The same cell can be
// added more than once, which does not change a nearest-hit search.
void CollectTerrainSegmentTriangles(const D3DXVECTOR3& start, const D3DXVECTOR3& end,
                                    std::vector<CollisionTriangle*>* list) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (terrain == nullptr) return;
    int cell = FloatToInt(terrain->GetCellSize());
    if (cell <= 0) return;
    int half = static_cast<int>(static_cast<float>(cell) * 0.5f);
    D3DXVECTOR3 d = PhysicsUnit(end - start);
    // The side vector is level and at right angles to the segment; up is their cross product. For
    // a vertical segment both are zero, so the five samples fall together.
    D3DXVECTOR3 side = PhysicsUnit(D3DXVECTOR3(d.z, 0.0f, -d.x));
    D3DXVECTOR3 up(d.y * side.z - d.z * side.y, d.z * side.x - d.x * side.z, d.x * side.y - d.y * side.x);
    up = PhysicsUnit(up);
    float fh = static_cast<float>(half);
    // At most 51 steps are taken, so samples reach 50 cells from the start: 5000 units with a cell
    // of 100.
    for (int k = 0; k < 51; ++k) {
        D3DXVECTOR3 p = start + d * (static_cast<float>(cell) * static_cast<float>(k));
        D3DXVECTOR3 rest = end - p;
        // The dot product turns negative once p has passed the end. A segment of 250 with a cell
        // of 100 is sampled at 0, 100 and 200, and the step at 300 stops the loop.
        if (rest.x * d.x + rest.y * d.y + rest.z * d.z < 0.0f) break;
        const D3DXVECTOR3 samples[5] = {p, p - side * fh + up * fh, p + side * fh + up * fh,
                                        p - side * fh - up * fh, p + side * fh - up * fh};
        for (const D3DXVECTOR3& s : samples)
            PhysicsAddTerrainCell(terrain, FloatToCell(s.x / static_cast<float>(cell)),
                                  FloatToCell(s.z / static_cast<float>(cell)), cell, list);
    }
}

bool TraceTerrainSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, D3DXVECTOR3* hit, float* distance,
                         bool draw) {
    std::vector<CollisionTriangle*> triangles;
    CollectTerrainSegmentTriangles(start, end, &triangles);
    *hit = end;
    // This start value also stands for no hit: if no triangle beats it, the function returns false
    // with hit equal to end and distance untouched.
    float best = 8999999488.0f;
    D3DXVECTOR3 bestHit = end;
    for (CollisionTriangle* t : triangles) {
        D3DXVECTOR3 h;
        float d = 0.0f;
        if (t->IntersectSegment(start, end, &h, &d) && d < best) {
            best = d;
            bestHit = h;
        }
    }
    if (draw) {
        Halix3DClass* system = Halix3DClass::Get();
        if (HalixMultiRender* render = system ? system->GetMultiRender() : nullptr)
            for (const CollisionTriangle* t : triangles)
                render->DrawTriangle(t->v0, t->v1, t->v2, 128, 255, 0, 0, false);
    }
    // The triangles are drawn before they are given back, because afterwards the pool may hand
    // them out again.
    for (CollisionTriangle* t : triangles) GetQueryTrianglePool().Give(t);
    if (best >= 8999999488.0f) return false;
    *distance = best;
    *hit = bestHit;
    return true;
}

// Works in two passes: first all corner heights, then two linked triangles per cell. Only x and z
// of the box are used. The result is also null when the request's position lies outside the grid,
// and in that case the triangles have been appended.
CollisionTriangle* BuildTerrainTriangleGrid(std::vector<CollisionTriangle*>* list,
                                            const PhysicsMoveRequest& request, const D3DXVECTOR3& minimum,
                                            const D3DXVECTOR3& maximum) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (terrain == nullptr) return nullptr;
    int cell = FloatToInt(terrain->GetCellSize());
    if (cell <= 0) return nullptr;
    float fc = static_cast<float>(cell);
    int i0 = FloatToCell(minimum.x / fc);
    int i1 = FloatToCell(maximum.x / fc + 1.0f);
    int j0 = FloatToCell(minimum.z / fc);
    int j1 = FloatToCell(maximum.z / fc + 1.0f);
    int columns = i1 - i0 + 1;
    int rows = j1 - j0 + 1;
    // A huge box would mean a huge grid; the movement box is a few cells wide.
    if (columns < 2 || rows < 2 || columns > 4096 || rows > 4096) return nullptr;
    // All heights are read before the first triangle is taken, so a missing page can return null
    // without leaving a half-built grid in the list or triangles to give back.
    std::vector<D3DXVECTOR3> samples(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    auto sampleAt = [&](int i, int j) -> D3DXVECTOR3& {
        return samples[static_cast<size_t>(j - j0) * static_cast<size_t>(columns) +
                       static_cast<size_t>(i - i0)];
    };
    // The terrain's own height query per sample, with the page looked up once per page instead of once
    // per sample (pages are only unlinked on this thread, between frames).
    TerrainPage* page = nullptr;
    int pageX = 0, pageZ = 0;
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            float x = static_cast<float>(i) * fc;
            float z = static_cast<float>(j) * fc;
            int px = 0, pz = 0;
            terrain->WorldToPage(x, z, &px, &pz);
            // The null test forces the lookup for the first sample, where pageX and pageZ hold no
            // real page yet.
            if (page == nullptr || px != pageX || pz != pageZ) {
                page = terrain->GetPage(px, pz);
                pageX = px;
                pageZ = pz;
            }
            if (page == nullptr) return nullptr;
            float lx = 0.0f, lz = 0.0f;
            terrain->WorldToPageLocal(x, z, &lx, &lz);
            sampleAt(i, j) = D3DXVECTOR3(x, page->GetHeight(lx, lz), z);
        }
    }
    CollisionTrianglePool& pool = GetQueryTrianglePool();
    CollisionTriangle* start = nullptr;
    size_t first = list->size();
    size_t cellsPerRow = static_cast<size_t>(columns - 1);
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            // k holds the corner at (i, j) and l the opposite one at (i + 1, j + 1). The order of
            // the corners fixes the edge numbers: edge 0 is the left side of k and the right side
            // of l, edge 1 is the shared diagonal, and edge 2 is the low-z side of k and the
            // high-z side of l. The links below depend on this order.
            CollisionTriangle* k = pool.Take();
            k->Set(sampleAt(i, j), sampleAt(i, j + 1), sampleAt(i + 1, j));
            k->Update(CollisionTriangle::kTerrain);
            CollisionTriangle* l = pool.Take();
            l->Set(sampleAt(i + 1, j + 1), sampleAt(i + 1, j), sampleAt(i, j + 1));
            l->Update(CollisionTriangle::kTerrain);
            k->ClearNeighbours();
            l->ClearNeighbours();
            // A link names the neighbouring triangle and the number of the shared edge there.
            // Edges on the rim of the grid get no link.
            k->neighbour[1] = {l, 1};
            l->neighbour[1] = {k, 1};
            // Position of this cell's k in the list, counted from first because object triangles
            // may precede the grid. With 3 cells per row, the cell in row 1, column 1 has k at
            // first + 8; the l to its left is at first + 7 and the l of the row below at 8 - 6 +
            // 1, first + 3. This holds only while k and l are pushed in this order, cell by cell.
            size_t index =
                first + 2 * (static_cast<size_t>(j - j0) * cellsPerRow + static_cast<size_t>(i - i0));
            if (i > i0) {
                CollisionTriangle* prevL = (*list)[index - 1];
                k->neighbour[0] = {prevL, 0};
                prevL->neighbour[0] = {k, 0};
            }
            if (j > j0) {
                CollisionTriangle* belowL = (*list)[index - 2 * cellsPerRow + 1];
                k->neighbour[2] = {belowL, 2};
                belowL->neighbour[2] = {k, 2};
            }
            list->push_back(k);
            list->push_back(l);
            const D3DXVECTOR3& a = sampleAt(i, j);
            const D3DXVECTOR3& c = sampleAt(i + 1, j + 1);
            const D3DXVECTOR3& p = request.position;
            // The diagonal joins the points where x + z equals c.x + a.z, so the sum tells which
            // half holds the position. In a cell from (0, 0) to (100, 100), (30, 40) gives 70 and
            // picks k, while (80, 50) gives 130 and picks l. On a border between cells the first
            // cell visited wins.
            if (start == nullptr && p.x >= a.x && p.x <= c.x && p.z >= a.z && p.z <= c.z)
                start = (p.x + p.z <= c.x + a.z) ? k : l;
        }
    }
    return start;
}

// Asks the scene graph for entities near the box, drops those that do not block this mover and
// lets the rest append their triangles. Nothing is appended for a mover of the listed kinds that
// is unknown or has no hit points.
void CollectMoverObjectTriangles(const PhysicsMoveRequest& request, std::vector<CollisionTriangle*>* list,
                                 const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, bool /*flag*/) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return;
    const uint32_t moverKind = SceneGraphEntity::KindOf(request.entity);
    SceneGraphEntity* mover = graph->FindEntity(request.entity);
    if (moverKind == 3 || moverKind == 4 || moverKind == 27 || moverKind == 51 || moverKind == 65 ||
        moverKind == 71) {
        if (mover == nullptr || mover->GetSceneHitPoints() < 1) return;
    }
    const D3DXVECTOR3 centre = (minimum + maximum) * 0.5f;
    // The radius is taken from the x extent alone, which fits the cube that MoveEntity passes.
    graph->CollectInRangeNetAndSolid(D3DXVECTOR4(centre.x, centre.y, centre.z, centre.x - minimum.x));
    float moverMargin = 0.0f;
    if (mover != nullptr) {
        // The margin is 0.8 of the mover's own box extent along z, so 10 gives 8. A mover without
        // a box keeps a margin of 0, and a null collision simply fails the cast.
        if (auto* box = dynamic_cast<const CBoxCollisionBase*>(mover->GetSceneCollision()))
            if (box->GetBox() != nullptr) moverMargin = std::fabs(box->GetBox()->maximum.z) * 0.8f;
    }
    const HalixID2 target = mover ? mover->GetSceneTarget() : HalixID2();
    // The range results change under a nested query, so work on a copy.
    const std::vector<SceneGraphEntity*> found = graph->GetRangeResults();
    for (SceneGraphEntity* e : found) {
        if (e == mover || e->GetSceneKey() == request.entity) continue;
        if (!PhysicsBlocksMover(moverKind, e)) continue;
        if (!e->HasSceneActor() || e->GetSceneScript() == nullptr) continue;
        const uint32_t kind = e->GetSceneCollisionKind();
        if (kind != EntityCollisionBase::kBox && kind != EntityCollisionBase::kModel) continue;
        EntityCollisionBase* collision = e->GetSceneCollision();
        if (collision == nullptr) continue;
        // The null test keeps a mover without a target from matching an entity whose key is null
        // too.
        const bool isTarget = !target.IsNull() && e->GetSceneKey() == target;
        bool mark = false;
        float margin = 0.0f;
        if (!e->IsSceneMover()) {
            // Against things that do not move, kind 3 marks only its target, while other mover
            // kinds mark every blocker. Against other movers only the target is marked, and the
            // mover's margin is added.
            mark = moverKind == 3 ? isTarget : true;
        } else {
            mark = isTarget;
            margin = moverMargin;
        }
        collision->CollectTriangles(e, list, minimum, maximum, mark, margin);
    }
}

// Runs one step: checks the request, gathers triangles round the position, lets the walker solve
// the path and writes the result to the request and the entity. The returns for no speed or no
// terrain give true and leave the position as it was.
bool PhysicsClass::MoveEntity(PhysicsMoveRequest* request, void* /*unused*/, double dt, int /*unused*/,
                              bool /*unused*/) {
    if (request == nullptr) return true;
    // The step time is kept between 0.02 and 0.5 seconds, so a long frame cannot produce a huge
    // collision box, nor a very short one a vanishing step.
    if (dt > 0.5) dt = 0.5;
    if (dt < 0.02) dt = static_cast<double>(0.02f);
    HalixMatrix axes;
    D3DXVECTOR3 forward, up, right;
    axes.SetRotationAxes(request->pitch, request->yaw, 0.0f, &forward, &up, &right);
    // v serves only to detect standing still and to size the box; the walk distance passed to the
    // walker comes from speed alone.
    const D3DXVECTOR3 v = forward * (request->speed * 0.5f) + right * (request->sideSpeed * 0.5f);
    if (v.x * v.x + v.y * v.y + v.z * v.z < 0.0001f) return true;
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    float height = 0.0f;
    if (terrain == nullptr || !terrain->GetHeight(request->position.x, request->position.z, &height))
        return true;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SceneGraphEntity* entity = graph ? graph->FindEntity(request->entity) : nullptr;
    if (entity == nullptr) return false;
    CollisionWalker* walker = entity->GetSceneWalker();
    if (walker == nullptr) return false;
    const D3DXVECTOR3& held = walker->GetPosition();
    // If the position differs from the one the walker holds, something else moved the entity and
    // the walker's state no longer fits, so it starts afresh. A falling walker is left to finish
    // its fall.
    if ((held.x != request->position.x || held.y != request->position.y || held.z != request->position.z) &&
        !walker->IsFalling())
        walker->Reset();

    // v is built from half speeds, so the factor 4 makes the box reach twice the step each way.
    // With speed 1000, no side speed and dt 0.1, the step is 100 and h is 200.
    const float h = PhysicsLength(v) * 4.0f * static_cast<float>(dt);
    const D3DXVECTOR3 minimum = request->position - D3DXVECTOR3(h, h, h);
    const D3DXVECTOR3 maximum = request->position + D3DXVECTOR3(h, h, h);
    std::vector<CollisionTriangle*> working;
    CollectMoverObjectTriangles(*request, &working, minimum, maximum, false);
    // Must be counted before the terrain is appended; zero means open ground.
    const size_t objectTriangles = working.size();
    // The ground grid covers what the walk can reach, not the whole box: the walk goes no farther than its
    // distance, and over bare ground (no object near) it keeps to the line towards the goal. A falling
    // walker keeps the box.
    D3DXVECTOR3 groundMinimum = minimum, groundMaximum = maximum;
    if (!walker->IsFalling()) {
        const float step = std::fabs(request->speed) * static_cast<float>(dt);
        const float cell = terrain->GetCellSize();
        D3DXVECTOR3 end = request->position;
        float margin = step + cell;
        if (objectTriangles == 0) {
            D3DXVECTOR3 flat(request->goal.x - end.x, 0.0f, request->goal.z - end.z);
            const float length = std::sqrt(flat.x * flat.x + flat.z * flat.z);
            // Limits the reach to one step. The test also avoids a division by zero when the goal
            // is right at the position.
            if (length > step) flat = flat * (step / length);
            end = end + flat;
            margin = cell;
        }
        const D3DXVECTOR3& p = request->position;
        // For a step of 100 along x from 0, h 200 and a cell of 50, open ground needs only x from
        // -50 to 150 and z from -50 to 50. With objects near, the walker may turn aside, so the
        // margin is 150 to every side.
        groundMinimum = D3DXVECTOR3(std::fmax(minimum.x, std::fmin(p.x, end.x) - margin), minimum.y,
                                    std::fmax(minimum.z, std::fmin(p.z, end.z) - margin));
        groundMaximum = D3DXVECTOR3(std::fmin(maximum.x, std::fmax(p.x, end.x) + margin), maximum.y,
                                    std::fmin(maximum.z, std::fmax(p.z, end.z) + margin));
    }
    CollisionTriangle* start = BuildTerrainTriangleGrid(&working, *request, groundMinimum, groundMaximum);

    walker->SetSpeed(request->speed);
    D3DXVECTOR3 out = request->position;
    // The start triangle is handed over only when the list is pure terrain; with object triangles
    // in it the walker gets null.
    const int result = walker->Solve(request->position.x, request->position.y, request->position.z,
                                     request->goal, &out, request->speed * static_cast<float>(dt), working,
                                     objectTriangles == 0 ? start : nullptr);
    // A failed solve may have changed the walker and out, so both are put back and the entity
    // stays where it was.
    if (result == CollisionWalker::kFailed) {
        walker->Reset();
        out = request->position;
    }
    entity->SetSceneSolverResult(result);
    request->position = out;
    if (result >= 1 && result <= 4) entity->SetSceneMoveTarget(request->position, 0, 1);
    // The early returns all come before the first triangle is collected, so this is the one place
    // that has to give them back, and it must follow Solve, which reads them.
    PhysicsGiveBack(&working);
    return !(result >= 1 && result <= 4);
}

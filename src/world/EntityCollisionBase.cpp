/*
 * Gives entities a collision shape, either a box or a model mesh, that can hand out triangles near
 * an area and answer line hits. Build stores a box in the entity's local space; for an entity that
 * does not move it also bakes twelve world-space triangles, while a mover gets fresh ones at each
 * query from its current pose. Box hits are solved in local space through the inverse world matrix
 * and mapped back. Model shapes hold a handle, look up their quadtree on first use and pass
 * queries on to it. Until a box is built or a mesh is found, queries add nothing and report no
 * hit.
 */
#include "world/EntityCollisionBase.h"

#include <cmath>

#include "core/CBugReport.h"
#include "render/Halix3DClass.h"
#include "render/HalixMultiRender.h"
#include "tables/EntityScript.h"
#include "world/CollisionQuadTree.h"
#include "world/CollisionTriangle.h"
#include "world/SceneGraphClass.h"

namespace {

float BoxDot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float BoxLength(const D3DXVECTOR3& a) {
    return std::sqrt(BoxDot(a, a));
}

D3DXVECTOR3 BoxTransformPoint(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

// One slab of the line clip; false when the line misses it.
bool BoxClip(float denominator, float numerator, float* t0, float* t1) {
    // The slab keeps the t for which denominator * t >= numerator. With a positive denominator
    // this is a lower bound, so it can only raise t0, and the line misses if that bound lies past
    // t1. Comparing products puts off the division until a bound really changes.
    if (denominator > 0.0f) {
        if (numerator > denominator * *t1) return false;
        if (numerator > denominator * *t0) *t0 = numerator / denominator;
        return true;
    }
    // Dividing by a negative number flips the inequality, so this side is an upper bound and can
    // only lower t1.
    if (denominator < 0.0f) {
        if (numerator > denominator * *t0) return false;
        if (numerator > denominator * *t1) *t1 = numerator / denominator;
        return true;
    }
    // The line runs parallel to the slab, so t has no influence: the start is either on the inner
    // side or the whole line misses.
    return numerator <= 0.0f;
}

// Gives null when there is no Halix3DClass instance, so callers must test the result before
// drawing.
HalixMultiRender* BoxDebugRender() {
    Halix3DClass* system = Halix3DClass::Get();
    return system ? system->GetMultiRender() : nullptr;
}

bool BoxEntityMoves(const SceneGraphEntity* entity) {
    return entity != nullptr && entity->IsSceneMover();
}

}  // namespace

const D3DXVECTOR3& SceneGraphEntity::GetSceneRotation() const {
    // Static because the function returns a reference, which must outlive the call.
    static const D3DXVECTOR3 kNoRotation(0.0f, 0.0f, 0.0f);
    return kNoRotation;
}

uint32_t SceneGraphEntity::GetSceneCollisionKind() const {
    const EntityScript* script = GetSceneScript();
    return script ? static_cast<uint32_t>(script->m_Value1) : 0u;
}

// Decides how a box is handled: movers get triangles per query, others use the baked block. An
// entity without a script counts as not moving.
bool SceneGraphEntity::IsSceneMover() const {
    const EntityScript* script = GetSceneScript();
    return script != nullptr && script->m_Value10 != 0;
}

// Rotates about the local origin and then translates, with a scale of 1. Because nothing is
// scaled, lengths measured in local space equal world lengths, which the box ray test relies on.
D3DXMATRIX MakeCollisionWorldMatrix(const D3DXVECTOR3& position, const D3DXVECTOR3& rotation) {
    D3DXQUATERNION q;
    // The D3DX call takes yaw, pitch, roll, which are the turns about y, x and z, hence the
    // argument order.
    D3DXQuaternionRotationYawPitchRoll(&q, rotation.y, rotation.x, rotation.z);
    D3DXMATRIX m;
    D3DXMatrixAffineTransformation(&m, 1.0f, nullptr, &q, &position);
    return m;
}

void BuildBoxTriangleCorners(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, D3DXVECTOR3 out[12][3]) {
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    // Each row is one face split into two triangles, in the order top, bottom, low z, high z, high
    // x, low x. The corners are wound so that (b - a) x (c - a) points out of the box; for the
    // first triangle that is +z cross +x, giving +y. Swapping two corners would turn that face's
    // normal inward.
    const D3DXVECTOR3 table[12][3] = {
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z0}}, {{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
        {{x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}}, {{x0, y0, z1}, {x1, y0, z0}, {x1, y0, z1}},
        {{x0, y1, z0}, {x1, y0, z0}, {x0, y0, z0}}, {{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
        {{x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}}, {{x0, y1, z1}, {x1, y0, z1}, {x1, y1, z1}},
        {{x1, y1, z0}, {x1, y0, z1}, {x1, y0, z0}}, {{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
        {{x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}}, {{x0, y1, z0}, {x0, y0, z1}, {x0, y1, z1}},
    };
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 3; ++k) out[i][k] = table[i][k];
}

// Does nothing for box shapes. The old mesh is released before the new one is requested, so the
// object holds at most one handle.
void EntityCollisionBase::RequestModel(const std::string& fileName, const D3DXVECTOR3& position,
                                       const D3DXVECTOR3& rotation, const D3DXVECTOR3& /*scale*/) {
    if (m_nKind != kModel) return;
    CollisionMeshSource* source = CollisionMeshSource::Get();
    if (source != nullptr && !m_Handle.IsNull()) source->ReleaseCollisionMesh(m_Handle);
    m_Handle = CollisionMeshHandle{};
    // ResolveMesh looks up a mesh only while this pointer is null, so leaving it set would keep
    // the previous model in use.
    m_pMesh = nullptr;
    if (source != nullptr) m_Handle = source->RequestCollisionMesh(fileName, position, rotation);
}

// Expects lo <= hi on each axis, since otherwise the half extents turn negative. For example, lo
// (-2, 0, -1) and hi (4, 3, 1) give centre (1, 1.5, 0) and half extents (3, 1.5, 1).
void CollisionBoxData::SetCorners(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    minimum = lo;
    maximum = hi;
    centre = (lo + hi) * 0.5f;
    axis[0] = D3DXVECTOR3(1, 0, 0);
    axis[1] = D3DXVECTOR3(0, 1, 0);
    axis[2] = D3DXVECTOR3(0, 0, 1);
    halfExtents = hi - centre;
}

// Clips the line against three pairs of parallel planes. `end` only sets the direction, so t is a
// distance from `start` and a hit may lie beyond `end`. `hit` is written only on success.
bool CollisionBoxData::IntersectRay(const D3DXVECTOR3& offset, const D3DXVECTOR3& start,
                                    const D3DXVECTOR3& end, D3DXVECTOR3* hit) {
    // Recomputed from the corners at each call, so an offset from an earlier call does not add up.
    centre = (minimum + maximum) * 0.5f + offset;
    D3DXVECTOR3 direction = end - start;
    float length = BoxLength(direction);
    // Written as a negated test so that a NaN length is rejected along with a zero one, before the
    // division below.
    if (!(length > 0.0f)) return false;
    direction = direction * (1.0f / length);
    const D3DXVECTOR3 rel = start - centre;
    const float o[3] = {BoxDot(rel, axis[0]), BoxDot(rel, axis[1]), BoxDot(rel, axis[2])};
    const float d[3] = {BoxDot(direction, axis[0]), BoxDot(direction, axis[1]), BoxDot(direction, axis[2])};
    const float e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const float kFar = 8999999488.0f;
    float t0 = -kFar, t1 = kFar;
    for (int i = 0; i < 3; ++i) {
        // The first call keeps o + d * t >= -e and the second keeps o + d * t <= e. With o = -5, d
        // = 1 and e = 2, the first raises t0 to 3 and the second lowers t1 to 7: the line enters
        // at 3 and leaves at 7.
        if (!BoxClip(d[i], -o[i] - e[i], &t0, &t1)) return false;
        if (!BoxClip(-d[i], o[i] - e[i], &t0, &t1)) return false;
    }
    if (t0 == -kFar && t1 == kFar) return false;
    float t;
    // The start is inside the box, so the entry point lies behind it and the exit point is the
    // hit.
    if (t0 < 0.0f && t1 >= 0.0f) {
        t = t1;
    } else if (t0 < 0.0f && t1 < 0.0f) {
        return false;
    } else if (t0 >= 0.0f && t0 != t1) {
        // The nearer of the two points: t0 unless t1 is not farther.
        t = (std::fabs(t1) <= std::fabs(t0)) ? t1 : t0;
    } else {
        t = t0;
    }
    *hit = start + direction * t;
    return true;
}

CBoxCollisionBase::CBoxCollisionBase() : EntityCollisionBase(kBox) {
    // Identity matrices keep the transforms defined until SetWorldMatrix stores a real pose.
    D3DXMatrixIdentity(&m_World);
    D3DXMatrixIdentity(&m_InverseWorld);
}

CBoxCollisionBase::~CBoxCollisionBase() {
    delete m_pBox;
    // The box data is owned and deleted, but the triangle block is on loan from the pool and goes
    // back there.
    if (m_pPrebuilt != nullptr) GetBoxTrianglePool().Give(m_pPrebuilt);
}

// Updates both matrices together, because rays go in through the inverse and hits come back
// through the world matrix. A null entity leaves the old pair in place.
void CBoxCollisionBase::SetWorldMatrix(SceneGraphEntity* entity) {
    if (entity == nullptr) return;
    m_World = MakeCollisionWorldMatrix(entity->GetScenePosition(), entity->GetSceneRotation());
    D3DXMatrixInverse(&m_InverseWorld, nullptr, &m_World);
}

// Needs m_pBox and an up-to-date m_World, which Build prepares first. The block is taken from the
// pool once and overwritten on later builds.
void CBoxCollisionBase::BuildPrebuilt() {
    if (m_pPrebuilt == nullptr) m_pPrebuilt = GetBoxTrianglePool().Take();
    D3DXVECTOR3 corners[12][3];
    BuildBoxTriangleCorners(m_pBox->minimum, m_pBox->maximum, corners);
    for (int i = 0; i < 12; ++i) {
        CollisionTriangle& t = m_pPrebuilt->triangles[i];
        t.Set(BoxTransformPoint(corners[i][0], m_World), BoxTransformPoint(corners[i][1], m_World),
              BoxTransformPoint(corners[i][2], m_World));
        t.ClearNeighbours();
        t.Update(CollisionTriangle::kOwnBox);
    }
}

// Returns without touching an existing box if the shape kind, the entity or its kind class does
// not fit.
void CBoxCollisionBase::Build(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum,
                              SceneGraphEntity* entity) {
    if (m_nKind != kBox || entity == nullptr || !(entity->GetSceneKindClass() & 0x20)) return;
    if (m_pBox == nullptr) m_pBox = new CollisionBoxData();
    m_pBox->SetCorners(minimum, maximum);
    float dx = maximum.x - minimum.x, dz = maximum.z - minimum.z;
    // Half the horizontal diagonal times the square root of 2, with height ignored. A base of 3 by
    // 4 has a diagonal of 5 and gives about 3.54, more than the 2.5 that would just reach its
    // corners.
    m_fCollisionRadius = std::sqrt(dx * dx + dz * dz) * std::sqrt(2.0f) * 0.5f;
    // Baked triangles keep the pose they were built with, so they suit only entities that stay
    // put. Movers have their pose read again at each query.
    if (!entity->IsSceneMover()) {
        SetWorldMatrix(entity);
        BuildPrebuilt();
    }
}

void CBoxCollisionBase::Rebuild(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum,
                                SceneGraphEntity* entity) {
    // The box data and the prebuilt block are reused in place.
    Build(minimum, maximum, entity);
}

// Appends to the list without clearing it, so results from several entities can be gathered in one
// list. Triangles come from the query pool, not from the baked block.
void CBoxCollisionBase::CollectTriangles(SceneGraphEntity* entity, std::vector<CollisionTriangle*>* list,
                                         const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, bool mark,
                                         float margin) {
    if (m_pBox == nullptr || list == nullptr) return;
    CollisionTrianglePool& pool = GetQueryTrianglePool();
    if (BoxEntityMoves(entity)) {
        D3DXVECTOR3 lo = m_pBox->minimum, hi = m_pBox->maximum;
        // Shrinks the box's own z extent to 90 percent and then widens it by the margin: -10 to 10
        // with a margin of 2 becomes -11 to 11. This happens before the rotation, so the change
        // follows the entity's facing. Movers add all twelve triangles, whatever the query area.
        lo.z = lo.z * 0.9f - margin;
        hi.z = hi.z * 0.9f + margin;
        const D3DXMATRIX m = MakeCollisionWorldMatrix(entity->GetScenePosition(), entity->GetSceneRotation());
        D3DXVECTOR3 corners[12][3];
        BuildBoxTriangleCorners(lo, hi, corners);
        const uint32_t kind = mark ? CollisionTriangle::kMarkedBox : CollisionTriangle::kMovingBox;
        for (auto& corner : corners) {
            CollisionTriangle* t = pool.Take();
            t->Set(BoxTransformPoint(corner[0], m), BoxTransformPoint(corner[1], m),
                   BoxTransformPoint(corner[2], m));
            t->ClearNeighbours();
            t->Update(kind);
            list->push_back(t);
        }
        return;
    }
    if (m_pPrebuilt == nullptr) return;
    const D3DXVECTOR3 centre = (minimum + maximum) * 0.5f;
    // Half the diagonal of a square as wide as the area's x side; a width of 4 gives about 2.83.
    // The z side is not read, so the area is taken to be square.
    const float radius = std::sqrt(2.0f) * (maximum.x - minimum.x) * 0.5f;
    // A marked static triangle carries both bits, while a marked mover above carries kMarkedBox
    // alone.
    const uint32_t kind = mark ? (CollisionTriangle::kStaticBox | CollisionTriangle::kMarkedBox)
                               : CollisionTriangle::kStaticBox;
    for (const CollisionTriangle& own : m_pPrebuilt->triangles) {
        D3DXVECTOR3 p;
        // Tests the closest point instead of a corner or the middle, so a large triangle that
        // crosses the area is kept even if its corners are far away.
        own.ClosestPoint(&p, centre);
        if (BoxLength(p - centre) > radius) continue;
        CollisionTriangle* t = pool.Take();
        // Handing out a copy lets the kind and neighbours be changed for this query while the
        // baked triangle stays as it was.
        t->CopyFrom(own);
        t->ClearNeighbours();
        t->kind = kind;
        list->push_back(t);
    }
}

bool CBoxCollisionBase::IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end,
                                         const D3DXVECTOR3& low, const D3DXVECTOR3& high,
                                         SceneGraphEntity* entity, D3DXVECTOR3* hit, D3DXVECTOR3* normal,
                                         float* distance) {
    if (m_pBox == nullptr) return false;
    return CBoxCollisionBase::IntersectRay(start, end, low, high, entity, hit, normal, distance);
}

bool CBoxCollisionBase::IntersectRay(const D3DXVECTOR3& start, const D3DXVECTOR3& end,
                                     const D3DXVECTOR3& /*low*/, const D3DXVECTOR3& /*high*/,
                                     SceneGraphEntity* entity, D3DXVECTOR3* hit, D3DXVECTOR3* normal,
                                     float* distance) {
    if (m_pBox == nullptr) return false;
    // A mover's stored matrices may be from an older pose, so they are refreshed before the ray is
    // transformed. Other entities use the pair saved by Build.
    if (BoxEntityMoves(entity)) SetWorldMatrix(entity);
    const D3DXVECTOR3 localStart = BoxTransformPoint(start, m_InverseWorld);
    const D3DXVECTOR3 localEnd = BoxTransformPoint(end, m_InverseWorld);
    D3DXVECTOR3 local;
    if (!m_pBox->IntersectRay(D3DXVECTOR3(0, 0, 0), localStart, localEnd, &local)) return false;
    // Measured in local space, which equals the world distance because the matrix only rotates and
    // translates.
    if (distance != nullptr) *distance = BoxLength(local - localStart);
    if (hit != nullptr) *hit = BoxTransformPoint(local, m_World);
    const D3DXVECTOR3& lo = m_pBox->minimum;
    const D3DXVECTOR3& hi = m_pBox->maximum;
    // The hit lies on a face, so the plane with the smallest gap supplies the normal. With lo.x =
    // -2 and hi.x = 2, a hit at local.x = 2 has a gap of 0 to the +x plane and 4 to the -x plane.
    const struct {
        float gap;
        D3DXVECTOR3 n;
    } planes[6] = {
        {std::fabs(local.x - std::fabs(hi.x)), {1, 0, 0}}, {std::fabs(local.x + std::fabs(lo.x)), {-1, 0, 0}},
        {std::fabs(local.y - std::fabs(hi.y)), {0, 1, 0}}, {std::fabs(local.y + std::fabs(lo.y)), {0, -1, 0}},
        {std::fabs(local.z - std::fabs(hi.z)), {0, 0, 1}}, {std::fabs(local.z + std::fabs(lo.z)), {0, 0, -1}},
    };
    float best = 10000000.0f;
    D3DXVECTOR3 bestNormal(0, 0, 0);
    for (const auto& plane : planes) {
        // The strict comparison lets the earlier entry win a tie, so a hit exactly on an edge
        // shared by an x and a y face gets the x normal.
        if (plane.gap < best) {
            best = plane.gap;
            bestNormal = plane.n;
        }
    }
    // A direction must not pick up the translation, so this uses the normal transform where points
    // use the coordinate one. Without scaling the result stays unit length.
    if (normal != nullptr) D3DXVec3TransformNormal(normal, &bestNormal, &m_World);
    return true;
}

void CBoxCollisionBase::RenderBox(SceneGraphEntity* entity) {
    HalixMultiRender* render = BoxDebugRender();
    if (m_pBox == nullptr || entity == nullptr || render == nullptr) return;
    // Builds its own matrix from the current pose, so drawing leaves the stored pair alone.
    const D3DXMATRIX m = MakeCollisionWorldMatrix(entity->GetScenePosition(), entity->GetSceneRotation());
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr;
    if (entity == local && !entity->GetSceneAttackableTarget().IsNull())
        render->DrawBox(m_pBox->minimum, m_pBox->maximum, 223, 255, 0, 0, m);
    else
        render->DrawBox(m_pBox->minimum, m_pBox->maximum, 123, 0, 0, 122, m);
    const uint32_t kind = SceneGraphEntity::KindOf(entity->GetSceneKey());
    // For these kinds a second box is drawn at the entity's second position, if it has one. Kind 3
    // is left out when the entity is the local player. Both boxes use the same rotation, so any
    // gap between them is purely one of position.
    const bool second = (kind == 3 && entity != local) || kind == 4 || kind == 27 || kind == 65 || kind == 71;
    const D3DXVECTOR3* server = entity->GetSceneSecondPosition();
    if (second && server != nullptr) {
        const D3DXMATRIX ms = MakeCollisionWorldMatrix(*server, entity->GetSceneRotation());
        render->DrawBox(m_pBox->minimum, m_pBox->maximum, 123, 122, 0, 0, ms);
    }
}

CModelCollisionBase::~CModelCollisionBase() {
    CollisionMeshSource* source = CollisionMeshSource::Get();
    if (source != nullptr && !m_Handle.IsNull()) source->ReleaseCollisionMesh(m_Handle);
}

// Looks the mesh up by handle on demand and caches it. A failed lookup leaves the pointer null, so
// the next call tries again; callers must accept null until then.
CollisionQuadTree* CModelCollisionBase::ResolveMesh() {
    if (m_pMesh == nullptr && !m_Handle.IsNull()) {
        if (CollisionMeshSource* source = CollisionMeshSource::Get())
            m_pMesh = source->FindCollisionMesh(m_Handle.id);
    }
    return m_pMesh;
}

void CModelCollisionBase::RenderBox(SceneGraphEntity* entity) {
    CollisionQuadTree* mesh = ResolveMesh();
    if (mesh == nullptr || entity == nullptr) return;
    // An entity with no actor is reported, while one whose actor has yet to load is skipped
    // quietly. Both tests come after the mesh lookup, so nothing is reported while the mesh is
    // unresolved.
    if (!entity->HasSceneActor()) {
        SendBugReport(123, "actor null", "CModelCollisionBase::RenderBox");
        return;
    }
    if (!entity->IsSceneActorLoaded()) return;
    D3DXVECTOR3 minimum, maximum;
    HalixMultiRender* render = BoxDebugRender();
    if (render != nullptr && entity->GetSceneActorBounds(&minimum, &maximum))
        render->DrawBox(minimum, maximum, 123, 125, 0, 122,
                        MakeCollisionWorldMatrix(entity->GetScenePosition(), entity->GetSceneRotation()));
    // Runs even when the bounds or the renderer were unavailable and no box was drawn.
    mesh->Render();
}

void CModelCollisionBase::CollectTriangles(SceneGraphEntity* /*entity*/,
                                           std::vector<CollisionTriangle*>* list, const D3DXVECTOR3& minimum,
                                           const D3DXVECTOR3& maximum, bool mark, float /*margin*/) {
    CollisionQuadTree* mesh = ResolveMesh();
    if (mesh == nullptr || list == nullptr) return;
    const D3DXVECTOR3 centre = (minimum + maximum) * 0.5f;
    // Uses the same radius rule as the box version, based on the x width alone, and leaves the
    // filtering to the quadtree. No entity transform is applied here.
    mesh->CollectTriangles(list, centre, std::sqrt(2.0f) * (maximum.x - minimum.x) * 0.5f, mark);
}

bool CModelCollisionBase::IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end,
                                           const D3DXVECTOR3&, const D3DXVECTOR3&, SceneGraphEntity*,
                                           D3DXVECTOR3* hit, D3DXVECTOR3* normal, float* distance) {
    CollisionQuadTree* mesh = ResolveMesh();
    D3DXVECTOR3 h, n;
    // Calls RayCastWalls, where IntersectRay below calls RayCast; this is the only difference
    // between the two. Results go to locals first, so on a miss the caller's outputs stay
    // untouched.
    if (mesh == nullptr || !mesh->RayCastWalls(start, end, &h, &n)) return false;
    if (hit != nullptr) *hit = h;
    if (normal != nullptr) *normal = n;
    if (distance != nullptr) *distance = BoxLength(h - start);
    return true;
}

bool CModelCollisionBase::IntersectRay(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3&,
                                       const D3DXVECTOR3&, SceneGraphEntity*, D3DXVECTOR3* hit,
                                       D3DXVECTOR3* normal, float* distance) {
    CollisionQuadTree* mesh = ResolveMesh();
    D3DXVECTOR3 h, n;
    if (mesh == nullptr || !mesh->RayCast(start, end, &h, &n)) return false;
    if (hit != nullptr) *hit = h;
    if (normal != nullptr) *normal = n;
    // Taken straight from the hit and start points, as no local space is involved for a mesh.
    if (distance != nullptr) *distance = BoxLength(h - start);
    return true;
}

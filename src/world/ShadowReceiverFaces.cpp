#include "world/ShadowReceiverFaces.h"

#include <algorithm>
#include <cmath>

#include "world/CollisionTriangle.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

bool FiniteCorner(const D3DXVECTOR3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The triangle's bounds meet the box [low, high].
bool TouchesBox(const CollisionTriangle& t, const D3DXVECTOR3& low, const D3DXVECTOR3& high) {
    const float lx = std::min({t.v0.x, t.v1.x, t.v2.x}), hx = std::max({t.v0.x, t.v1.x, t.v2.x});
    const float ly = std::min({t.v0.y, t.v1.y, t.v2.y}), hy = std::max({t.v0.y, t.v1.y, t.v2.y});
    const float lz = std::min({t.v0.z, t.v1.z, t.v2.z}), hz = std::max({t.v0.z, t.v1.z, t.v2.z});
    return hx >= low.x && lx <= high.x && hy >= low.y && ly <= high.y && hz >= low.z && lz <= high.z;
}

}  // namespace

void GatherShadowReceiverFaces(SceneGraphClass& graph, const SceneGraphEntity* caster,
                               const D3DXVECTOR3& position, const D3DXVECTOR3& eye,
                               std::vector<HalixShadowVertex>* out) {
    out->clear();
    if (!FiniteCorner(position) || !FiniteCorner(eye)) return;
    const D3DXVECTOR3 reach(kShadowReceiverReach, kShadowReceiverReach, kShadowReceiverReach);
    const D3DXVECTOR3 low = position - reach, high = position + reach;
    // Main thread only, like the query pool the triangles come from.
    static std::vector<CollisionTriangle*> triangles;
    triangles.clear();
    // Model collisions belong to objects of the solid tree and to server-driven ones.
    graph.CollectInRangeNetAndSolid(D3DXVECTOR4(position.x, position.y, position.z, kShadowReceiverReach));
    for (SceneGraphEntity* e : graph.GetRangeResults()) {
        if (e == caster || !e->HasSceneActor() || !e->IsSceneActorLoaded()) continue;
        if (e->GetSceneCollisionKind() != EntityCollisionBase::kModel) continue;
        if (EntityCollisionBase* collision = e->GetSceneCollision())
            collision->CollectTriangles(e, &triangles, low, high, false, 0.0f);
    }
    for (CollisionTriangle* t : triangles) {
        const D3DXVECTOR3& n = t->plane.GetUnitDirection();
        // Facing up: a floor's underside, or a wall, would show the shadow where no light is stopped.
        const bool up = n.y > 0.0f && n.x * n.x + n.z * n.z <= n.y * n.y;
        if (up && TouchesBox(*t, low, high) && FiniteCorner(t->v0) && FiniteCorner(t->v1) &&
            FiniteCorner(t->v2))
            for (const D3DXVECTOR3* v : {&t->v0, &t->v1, &t->v2})
                out->push_back(HalixShadowVertex{v->x - eye.x, v->y + 1.0f - eye.y, v->z - eye.z, n.x, n.y,
                                                 n.z, 0xFFFFFFFFu, 0.0f, 0.0f});
        GetQueryTrianglePool().Give(t);
    }
    triangles.clear();
}

/*
 * Does the geometry of a single circle: point and circle tests, plus two movement checks that
 * project an entity a little way along its course and test where that probe lands.
 */
#include "skill/CircleFence.h"

#include <cmath>

#include "entity/NetEntityClass2.h"
#include "world/EntityCollisionBase.h"

D3DXVECTOR3 MoveDirectionOf(const NetEntityClass2& entity) {
    const D3DXVECTOR3 way = entity.GetMoveTarget() - entity.GetPosition();
    const float length = std::sqrt(way.x * way.x + way.y * way.y + way.z * way.z);
    // The negated test also catches NaN. An entity already at its target gets the zero vector, so
    // the probes below fall on its own position.
    if (!(length > 0.0f) || !std::isfinite(length)) return D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return way / length;
}

float CollisionRadiusOf(const NetEntityClass2& entity) {
    const EntityCollisionBase* collision = entity.GetCollisionBase();
    return collision ? collision->GetCollisionRadius() : 0.0f;
}

CircleFence::CircleFence(const HalixID2& owner, float radius, const D3DXVECTOR3& centre, uint32_t startTime,
                         int32_t duration)
    : m_Owner(owner), m_fRadius(radius), m_Centre(centre), m_StartTime(startTime), m_Duration(duration) {
    m_Decal.SetEnabled(true);
}

bool CircleFence::Contains(float x, float z) const {
    const float dx = x - m_Centre.x, dz = z - m_Centre.z;
    return std::sqrt(dx * dx + dz * dz) <= m_fRadius;
}

bool CircleFence::Overlaps(const CircleFence& other) const {
    const D3DXVECTOR3 d = other.m_Centre - m_Centre;
    return m_fRadius + other.m_fRadius >= std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

int CircleFence::CheckStayInside(const NetEntityClass2& entity) const {
    // For radius 300, an entity 250 from the centre and heading straight out is probed at 350 and
    // answers kLeaves.
    const D3DXVECTOR3 probe = entity.GetPosition() + MoveDirectionOf(entity) * kProbeAhead;
    return Contains(probe.x, probe.z) ? kStep : kLeaves;
}

int CircleFence::CheckStayOutside(const NetEntityClass2& entity) const {
    const D3DXVECTOR3 probe = entity.GetPosition() + MoveDirectionOf(entity) * CollisionRadiusOf(entity);
    const float dx = probe.x - m_Centre.x, dz = probe.z - m_Centre.z;
    // A probe exactly on the circle counts as entering, in line with Contains, which treats the
    // circle as inside.
    return std::sqrt(dx * dx + dz * dz) > m_fRadius ? kStep : kEnters;
}

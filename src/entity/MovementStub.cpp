// Minimal for now: straight-line movement toward the movement target at the entity's speed, with
// no collision sweep, route probing, target pursuit, catch-up or heading reports (the movement
// work brings them).
#include <cmath>

#include "core/HalixSystemClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/RotationHelpers.h"
#include "world/SceneGraphClass.h"

void NetEntityClass2::SetMoveTarget(float x, float y, float z, uint8_t flag, int32_t mode) {
    m_bMoveTargetFlag = flag;
    m_nMoveMode = mode;
    D3DXVECTOR3 p(x, y, z);
    if (m_CurState.Get() == 0x6000A && !PositionsDiffer(p, m_Position)) return;
    m_MoveTarget = p;
}

bool NetEntityClass2::UpdateRoute(float factor) {
    D3DXVECTOR3 d(m_Position.x - m_MoveTarget.x, m_Position.y - m_MoveTarget.y,
                  m_Position.z - m_MoveTarget.z);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > factor / 2.0f;
}

bool NetEntityClass2::MoveStep(float factor) {
    if (!IsLocalPlayer() && m_CurState.Get() != 0x6000A && IsFarFromServerPosition()) SnapToServerPosition();
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    float dt = system ? static_cast<float>(system->GetStep()) : 0.0f;
    float dx = m_MoveTarget.x - m_Position.x, dz = m_MoveTarget.z - m_Position.z;
    float dist = std::sqrt(dx * dx + dz * dz);
    if (dist < 0.5f) {
        SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
        return false;
    }
    float step = GetMoveSpeed() * factor * dt;
    if (step > dist) step = dist;
    D3DXVECTOR3 p(m_Position.x + dx / dist * step, m_MoveTarget.y, m_Position.z + dz / dist * step);
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(this, p.x, p.y, p.z);
    else
        m_Position = p;
    if (dist - step < 0.4f) {
        SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
        return true;
    }
    return false;
}

void NetEntityClass2::TurnTowardTarget() {
    D3DXVECTOR3 d(m_MoveTarget.x - m_Position.x, 0.0f, m_MoveTarget.z - m_Position.z);
    if (std::sqrt(d.x * d.x + d.z * d.z) < 1.0f) return;
    D3DXVECTOR3 rot = DirectionToYawRotation(d);
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityRotation(this, rot.x, rot.y, rot.z);
    else
        m_Rotation = rot;
}

void NetEntityClass2::UpdateHeading(bool) {}

bool NetEntityClass2::IsFarFromServerPosition() const {
    if (IsLocalPlayer()) return false;
    D3DXVECTOR3 d(m_Position.x - m_ServerPosition.x, m_Position.y - m_ServerPosition.y,
                  m_Position.z - m_ServerPosition.z);
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return IsPlayer() ? len > 1500.0f : len >= 1000.0f;
}

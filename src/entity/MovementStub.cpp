// Minimal for now: the route check and the step of the movement issue. An entity counts as moving
// while it is more than 0.5 x factor from its movement target; a step moves it GetMoveSpeed() x
// factor x the frame time straight toward the target, without collision, and ends on arrival.
#include <cmath>

#include "core/HalixSystemClass.h"
#include "entity/NetEntityClass2.h"

bool NetEntityClass2::UpdateRoute(float factor) {
    float dx = m_MoveTarget.x - m_Position.x, dz = m_MoveTarget.z - m_Position.z;
    return std::sqrt(dx * dx + dz * dz) > 0.5f * factor;
}

bool NetEntityClass2::MoveStep(float factor) {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    float step = GetMoveSpeed() * factor * (system ? static_cast<float>(system->GetStep()) : 0.0f);
    D3DXVECTOR3 d(m_MoveTarget.x - m_Position.x, m_MoveTarget.y - m_Position.y,
                  m_MoveTarget.z - m_Position.z);
    float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (step <= 0.0f) return false;
    if (step >= distance) {
        m_Position = m_MoveTarget;
        return true;
    }
    m_Position.x += d.x / distance * step;
    m_Position.y += d.y / distance * step;
    m_Position.z += d.z / distance * step;
    return false;
}

// Minimal for now: the route check and the step of the movement issue. An entity counts as moving
// while it is more than 0.5 x factor from its movement target; a step puts it on the target and ends.
#include <cmath>

#include "entity/NetEntityClass2.h"

bool NetEntityClass2::UpdateRoute(float factor) {
    float dx = m_MoveTarget.x - m_Position.x, dz = m_MoveTarget.z - m_Position.z;
    return std::sqrt(dx * dx + dz * dz) > 0.5f * factor;
}

bool NetEntityClass2::MoveStep(float) {
    m_Position = m_MoveTarget;
    return true;
}

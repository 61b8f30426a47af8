// Minimal for now: target pursuit and automatic actions are not built yet. The pursuit keeps the
// current movement target, approaching for a skill walks up to the target's edge, the attack reach is
// the touching of the two collision radii, and a queued skill is used through the installed hook.
#include <cmath>

#include "core/ServiceHub.h"
#include "entity/EntityMovement.h"
#include "entity/NetEntityClass2.h"
#include "world/EntityCollisionBase.h"

namespace {
float PursuitStubRadius(const EntityObjectClass& e) {
    EntityCollisionBase* c = e.GetCollisionBase();
    return c ? c->GetCollisionRadius() : 0.0f;
}
}  // namespace

void NetEntityClass2::UpdateTargetPursuit() {}

void NetEntityClass2::ApproachForSkill(NetEntityClass2* target) {
    if (target) ApproachEntity(target, PursuitStubRadius(*this) + PursuitStubRadius(*target));
}

bool NetEntityClass2::IsInAttackRange(NetEntityClass2* target, float margin) {
    if (target == nullptr) return false;
    const D3DXVECTOR3 d = target->GetPosition() - m_Position;
    const float gap =
        std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) - PursuitStubRadius(*this) - PursuitStubRadius(*target);
    return gap <= margin;
}

bool NetEntityClass2::RunQueuedSkill() {
    return Services().Skills().UseQueuedSkill(*this);
}

// Minimal for now: no hit is applied and no projectile is launched (the projectile hand-off and
// hit application work brings them).
#include "entity/NetEntityClass2.h"

void NetEntityClass2::FinishSkillEffect() {}
void NetEntityClass2::UpdateHits() {}
void NetEntityClass2::ApplyAllHits() {}
void NetEntityClass2::ApplyHitsOneByOne() {}
void NetEntityClass2::ApplyRemainingHits() {}
void NetEntityClass2::PollCommandProjectile() {}
bool NetEntityClass2::LaunchProjectileWhenDue() {
    return false;
}
void NetEntityClass2::LaunchCommandProjectile() {}

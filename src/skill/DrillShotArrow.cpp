/*
 * Drives an arrow through a line of targets, one per frame, by asking the projectile manager for
 * the next hit until it refuses.
 */
#include "skill/DrillShotArrow.h"

#include "skill/ProjectileControllerManager.h"

void DrillShotArrow::Update() {
    UFO_Entity::Update();
    ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
    if (m_State == 2 && !m_bNotified) {
        if (manager && manager->DrillNextTarget(m_Shooter, this)) {
            ++m_DrillIndex;
            return;
        }
        // Reached when no target is left or no manager exists; setting m_bNotified keeps the block
        // below from reporting again.
        m_State = 3;
        m_bNotified = 1;
        return;
    }
    if (m_bArrived && !m_bNotified) {
        m_bNotified = 1;
        // An arrow that arrives early hands over its index, so the manager knows how many targets
        // were already drilled.
        if (manager) manager->DrillHitRemaining(m_Shooter, this, m_DrillIndex);
    }
}

void DrillShotArrow::Reset() {
    MultiShotArrow::Reset();
    m_DrillIndex = 0;
}

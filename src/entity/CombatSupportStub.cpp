// Minimal for now: the push computation, kill and PvP records,
// fishing tool and timed use do nothing; the knock-back slide moves straight to its destination at
// speed x elapsed per step; the run and social-motion effects
// are only announced to the layers above.
#include <cmath>

#include "core/ServiceHub.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "world/SceneGraphClass.h"

void NetEntityClass2::ComputePushes(uint8_t, NetEntityClass2*) {}

bool NetEntityClass2::UpdateKnockbackSlide(float speed, double elapsed) {
    D3DXVECTOR3 d(m_PushDestination.x - m_Position.x, m_PushDestination.y - m_Position.y,
                  m_PushDestination.z - m_Position.z);
    float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float step = static_cast<float>(speed * elapsed);
    D3DXVECTOR3 p = m_PushDestination;
    if (dist > step && dist > 0.0f) {
        p = D3DXVECTOR3(m_Position.x + d.x / dist * step, m_Position.y + d.y / dist * step,
                        m_Position.z + d.z / dist * step);
    }
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(this, p.x, p.y, p.z);
    else
        m_Position = p;
    return !(dist > step);
}

void NetEntityClass2::CountMonsterKills(NetCommandRecord*) {}
void NetEntityClass2::RecordPvPAttack(NetCommandRecord*, NetEntityClass2*) {}
void NetEntityClass2::RecordPvPSkillAttack(NetCommandRecord*, NetEntityClass2*) {}

void NetEntityClass2::StartRunEffects(int flag) {
    if (!IsPlayer() || m_bRunEffectShown) return;
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    if (h.footprintsOn && h.footprintsOn(this)) return;
    m_bRunEffectShown = 1;
    Services().Skills().Notice(this, EntityStateNotice::kRunEffectStart, static_cast<uint32_t>(flag));
}

void NetEntityClass2::StopRunEffects(int flag) {
    if (!IsPlayer() || !m_bRunEffectShown) return;
    m_bRunEffectShown = 0;
    Services().Skills().Notice(this, EntityStateNotice::kRunEffectStop, static_cast<uint32_t>(flag));
}

void NetEntityClass2::StartSocialMotionEffect() {
    if (!IsPlayer()) return;
    Services().Skills().Notice(this, EntityStateNotice::kSocialMotionEffectStart, 0);
}

void NetEntityClass2::StopSocialMotionEffect() {
    if (!IsPlayer()) return;
    Services().Skills().Notice(this, EntityStateNotice::kSocialMotionEffectStop, 0);
}

void NetEntityClass2::UpdateFishingTool() {}
void NetEntityClass2::StartTimedUse() {}
void NetEntityClass2::SendTimedUseReport() {}
void NetEntityClass2::EndTimedUse() {}

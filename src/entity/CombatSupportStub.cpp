// Minimal for now: the kill records do nothing; the run and
// social-motion effects are only announced to the layers above.
#include "core/ServiceHub.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"

void NetEntityClass2::CountMonsterKills(NetCommandRecord*) {}

// Sets m_bRunEffectShown before the notice, so further starts send nothing until StopRunEffects
// clears it. When the footprint hook returns true the flag stays clear, and the later stop is then
// silent too.
void NetEntityClass2::StartRunEffects(int flag) {
    if (!IsPlayer() || m_bRunEffectShown) return;
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    if (h.footprintsOn && h.footprintsOn(this)) return;
    m_bRunEffectShown = 1;
    Services().Skills().Notice(this, EntityStateNotice::kRunEffectStart, static_cast<uint32_t>(flag));
}

// Sends a stop only for a start that was announced, and clears the flag first so that the next run
// can announce itself again.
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

// The support operations of the state handlers: the local player's monster-kill count, and the run,
// social-motion and class-mark effects, which the skill services put on and take off.
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/RotationHelpers.h"
#include "net/NetCommand.h"

namespace {

constexpr uint32_t kMonsterKind = 4;

}  // namespace

// The mini status panel (window 8) shows the count it reads from the stat record.
void NetEntityClass2::CountMonsterKills(NetCommandRecord* command) {
    if (!command || !IsLocalPlayer()) return;
    const int count = command->TargetCount();
    // A missed combat result counts nothing (its first entry's result word is 5).
    HitResultSet results;
    results.m_Kind = static_cast<uint32_t>(command->Kind());
    results.m_Count = static_cast<uint8_t>(count);
    results.m_Hits.assign(command->m_Targets, command->m_Targets + count);
    if (results.IsKindOneFirstStateFive()) return;
    EntityStatRecord* stats = GetStats();
    if (!stats) return;
    for (int i = 0; i < count; ++i) {
        const HitResult& hit = command->m_Targets[i];
        if (!hit.IsKilled()) continue;
        if ((hit.m_Target.m_Type >> 16) == kMonsterKind) ++stats->m_MonsterKills;
    }
}

void NetEntityClass2::StartRunEffects(int flag) {
    if (!IsPlayer()) return;
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    if (h.footprintsOn && h.footprintsOn(this)) return;
    if (!m_bRunEffectShown && GetEffectList()) {
        m_bRunEffectShown = 1;
        Services().Skills().Notice(this, EntityStateNotice::kRunEffectStart, static_cast<uint32_t>(flag));
    } else if (flag == 0) {
        // The run effect is shown once per run, but the sprint still follows every plain start.
        constexpr uint32_t kRunAlreadyShown = 0x80000000u;
        Services().Skills().Notice(this, EntityStateNotice::kRunEffectStart, kRunAlreadyShown);
    }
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

void NetEntityClass2::StartClassMarkEffect() {
    if (!IsPlayer() || !GetActor()) return;
    Services().Skills().Notice(this, EntityStateNotice::kClassMarkEffectStart, 0);
}

void NetEntityClass2::StopSocialMotionEffect() {
    if (!IsPlayer()) return;
    Services().Skills().Notice(this, EntityStateNotice::kSocialMotionEffectStop, 0);
}

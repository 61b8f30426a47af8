// Minimal for now: of what a result does to its target only life, mana, death and the flinch of a miss
// are applied (the struck and knock-back reactions of a hit, skill results, restrictions, reflections and
// the push-apart of attacker and target are not built yet).
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "net/CEntityMessageRouter.h"

namespace {
// Life and mana by sequence, and the death message when nothing is left.
void HitResultsStubApply(NetEntityClass2& attacker, const HitResult& hit, NetEntityClass2& target) {
    if (target.AcceptLifeManaSequence(hit.m_Sequence)) {
        target.SetHP(hit.m_HitPointsLeft);
        target.SetMP(hit.m_ManaLeft);
    }
    if (hit.m_HitPointsLeft <= 0) {
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendDelayedEntityMessage(0.0f, 513, target.GetID(), attacker.GetID(), StateID(0x80001));
    }
}
// A missed blow still makes a target that can show it flinch.
void HitResultsStubShowMiss(NetEntityClass2& attacker, NetEntityClass2& target) {
    if (!target.CanShowStruck()) return;
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendDelayedEntityMessage(0.0f, 513, target.GetID(), attacker.GetID(), StateID(0xA0001));
}
}  // namespace

int NetEntityClass2::ApplyTargetResult(int index, NetEntityClass2* target) {
    if (m_pCurrentCommand == nullptr || index < 0 || index >= m_pCurrentCommand->GetUsableTargetCount())
        return 4;
    if (target == nullptr || target->IsDead()) return 0;
    const HitResult& hit = m_pCurrentCommand->m_Targets[index];
    if (hit.m_State == HitResult::kSuppressed) {
        HitResultsStubShowMiss(*this, *target);
        return 2;
    }
    HitResultsStubApply(*this, hit, *target);
    return m_pCurrentCommand ? 6 : 1;
}

bool NetEntityClass2::ApplyProjectileResult(NetCommandRecord* command, int index, NetEntityClass2* target) {
    if (command == nullptr || target == nullptr || target->IsDead()) return false;
    if (index < 0 || index >= command->GetUsableTargetCount()) return false;
    const HitResult& hit = command->m_Targets[index];
    if (hit.m_State == HitResult::kSuppressed) {
        HitResultsStubShowMiss(*this, *target);
        return false;
    }
    HitResultsStubApply(*this, hit, *target);
    return true;
}

void NetEntityClass2::ApplySkillResult(uint16_t /*skillId*/) {}

void NetEntityClass2::ApplySkillRestriction(NetCommandRecord* /*command*/, int /*index*/,
                                            NetEntityClass2* /*target*/) {}

void NetEntityClass2::ApplyPushes(NetEntityClass2* /*target*/) {}

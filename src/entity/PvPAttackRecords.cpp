// What the players' PvP systems learn from the fights the server plays: who struck whom first.
#include "core/CFeatureSwitch.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "world/SceneGraphClass.h"

namespace {

// Feature switch number that decides which of the two OnAttackedBy calls NoteAttacker makes.
constexpr uint32_t kCheckedAttackFeature = 145;

// Yields null without a scene, for an unknown serial, and when the entity found is not a CPlayer.
CPlayer* FindPlayerBySerial(uint32_t serial) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<CPlayer*>(scene->FindPlayerById(serial)) : nullptr;
}

// The struck player notes its attacker.
void NoteAttacker(const HalixID2& struck, const HalixID2& attacker) {
    // Only the m_ID half of the identity is used for the lookup. A struck player who is not in the
    // scene, or has no PvP system, gets no record.
    CPlayer* player = FindPlayerBySerial(struck.m_ID);
    CClientPvPSystem* pvp = player ? player->GetPvPSystem() : nullptr;
    if (!pvp) return;
    if (CFeatureSwitch::Instance().IsEnabled(kCheckedAttackFeature))
        pvp->OnAttackedByChecked(&attacker);
    else
        pvp->OnAttackedBy(&attacker);
}

// The entity kind sits in the upper 16 bits of the type word: 0x00030100 >> 16 is 3, whatever the
// class and race bits below it are.
bool IsPlayerId(const HalixID2& id) {
    return (id.m_Type >> 16) == 3;
}

}  // namespace

// Walks the command's targets and passes over those that are not players. For a struck player up
// to two records are made: one in the attacker's own PvP system and one in the victim's.
void NetEntityClass2::RecordPvPAttack(NetCommandRecord* command, NetEntityClass2*) {
    auto* self = dynamic_cast<CPlayer*>(this);
    if (!command || !self || GetKind() != 3) return;
    for (int i = 0; i < command->TargetCount(); ++i) {
        const HalixID2& target = command->m_Targets[i].m_Target;
        if (!IsPlayerId(target)) continue;
        // A negative elapsed time is the condition for the attacker's own first-strike record. The
        // victim's note below does not depend on it.
        if (self->GetProtectionElapsed() < 0.0f)
            if (CClientPvPSystem* pvp = self->GetPvPSystem()) pvp->OnAttackedFirst(&target);
        NoteAttacker(target, m_ID);
    }
}

void NetEntityClass2::RecordPvPSkillAttack(NetCommandRecord* command, NetEntityClass2*) {
    auto* self = dynamic_cast<CPlayer*>(this);
    if (!command || !self) return;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    // The count comes from the command record, so it is capped at kMaxTargets + 1 before it bounds
    // the index into m_SkillTargets.
    const int count = command->m_SkillTargetCount < NetCommandRecord::kMaxTargets + 1
                          ? command->m_SkillTargetCount
                          : NetCommandRecord::kMaxTargets + 1;
    for (int i = 0; i < count; ++i) {
        const HalixID2& target = command->m_SkillTargets[i];
        if (!IsPlayerId(target)) continue;
        if (local && local->GetProtectionElapsed() < 0.0f)
            if (CClientPvPSystem* pvp = self->GetPvPSystem()) pvp->OnAttackedFirst(&target);
        NoteAttacker(target, m_ID);
    }
}

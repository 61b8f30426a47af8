// The phases of entities' skill actions shown as game-table effects and sounds.
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/SceneEntityLookup.h"
#include "skill/CSkillSlotManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/GameEffectUtility.h"
#include "skill/SkillIdList.h"
#include "skill/SkillUseRecord.h"
#include "world/SceneGraphClass.h"

namespace {

// Entity kinds are compared with the upper 16 bits of a type word; the transformed bit below lies
// in the lower half.
constexpr uint32_t kPresentMonsterKind = 4;
constexpr uint32_t kPresentPlayerKind = 3;
constexpr uint32_t kPresentTransformedBit = 0x8000;
constexpr int32_t kPresentFireSubtype = 12;
constexpr int32_t kPresentCastStopSubtype = 13;
constexpr int32_t kPresentAuraSubtype = 22;
constexpr int32_t kPresentImpactSubtype = 23;
// Returned in place of a name when the table has no valid entry, so the callers of the name
// getters never receive a null string.
constexpr const char* kPresentNoEffectFile = "NoEffectFile";

const GameEffectTable* PresentTable() {
    return GameEffectTable::GetInstance();
}

EntityEffectList* PresentList(EntityObjectClass* entity) {
    return entity ? entity->GetEffectList() : nullptr;
}

// A transformed player in its second form uses the skills' second entries.
bool PresentUsesSecond(const EntityObjectClass* entity) {
    // All of these must hold: kind 3, the 0x8000 bit, and skill effect 16406 or 16425 on the
    // entity. A type word of 0x00038001 passes the first two, as its upper half is 3 and the bit
    // is set.
    if (entity == nullptr) return false;
    const HalixID2 id = entity->GetID();
    if ((id.m_Type >> 16) != kPresentPlayerKind || (id.m_Type & kPresentTransformedBit) == 0) return false;
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    return skills && (skills->HasSkillEffect(16406) || skills->HasSkillEffect(16425));
}

bool PresentIsMonster(const HalixID2& id) {
    return (id.m_Type >> 16) == kPresentMonsterKind;
}

// The command's skill: the skill part's own id for an action command, else the action code.
uint32_t PresentCommandSkill(const NetCommandRecord& command) {
    return command.Kind() == NetCommandRecord::kAction ? command.m_SkillId
                                                       : static_cast<uint32_t>(command.m_ActionId);
}

// The monster entry of a command whose owner is a monster: its number is the whole id word, or (the fire)
// the low 16 bits of its type word.
void PresentMonsterEntry(const NetCommandRecord& command, bool byTypeWord, GameEffectEntry* out) {
    // Cleared first, so that a missing table leaves an invalid entry rather than whatever the
    // caller had in it.
    out->m_EffectId = GameEffectEntry::kNone;
    const GameEffectTable* table = PresentTable();
    if (!table) return;
    // With the type word 0x00040123 the fire looks up monster 0x0123, which is 291; the other
    // phases use m_ID unchanged.
    const uint32_t number = byTypeWord ? (command.m_Entity.m_Type & 0xFFFF) : command.m_Entity.m_ID;
    table->GetMonsterSkillEffect(static_cast<int32_t>(number),
                                 EffectSynthesizer::PhaseSubtype(command.m_SkillPhase),
                                 static_cast<int32_t>(command.m_SkillId), out);
}

// The second entry for a transformed player in its second form, else (given a monster number) the
// monster's entry of the skill, else the skill's own.
void PresentPlayerEntry(const EntityObjectClass* caster, uint32_t skillId, int32_t subtype,
                        GameEffectEntry* out, const int32_t* monster = nullptr, int32_t monsterSubtype = -1) {
    // Each step is tried only if the one before gave no valid entry. A transformed player whose
    // skill has no second entry therefore ends up with the ordinary one, which is why the code
    // that stops effects has to consider both.
    const auto skill = static_cast<int32_t>(skillId);
    if (PresentUsesSecond(caster)) {
        GetSkillSecondGameEffect(skill, subtype, out);
        if (out->IsValid()) return;
    }
    if (monster) {
        // A negative monsterSubtype means that the monster entry is sought under the same subtype
        // as the skill's own.
        GetMonsterSkillGameEffect(*monster, monsterSubtype < 0 ? subtype : monsterSubtype, skill, out);
        if (out->IsValid()) return;
    }
    GetSkillGameEffect(skill, subtype, out);
}

// Answers -1 when the entity, the list or a valid entry is missing, so callers can pass on the
// results of their lookups unchecked.
int32_t PresentStart(EntityObjectClass* entity, const GameEffectEntry& entry, EntityEffectList* list) {
    if (entity == nullptr || list == nullptr || !entry.IsValid()) return -1;
    return CreateEntityGameEffect(entity, 0, entry, list);
}

void PresentStop(const GameEffectEntry& entry, EntityEffectList* list) {
    // The effect id goes into the upper 16 bits of the number that names the effect in the list:
    // id 5 is stopped as 327680 (0x50000).
    if (list && entry.IsValid()) StopGameEffect(list, static_cast<int32_t>(entry.m_EffectId << 16), true);
}

// Chooses between the sounds named by the game table and the built-in ones; the callers never play
// both for one event.
bool PresentSoundsFromTable() {
    return CFeatureSwitch::Instance().IsEnabled(EffectSynthesizer::kSkillSoundFeature);
}

}  // namespace

// A phase byte maps as the low byte of an attack type does.
int32_t EffectSynthesizer::PhaseSubtype(int32_t phase) {
    // Bits above the low byte are dropped, so phase 0x104 maps like phase 4.
    return AttackTypeToEffectSubtype(phase & 0xFF);
}

// Shows the casting phase on the caster. The entry is looked up before the caster is tested, which
// works because a null caster simply counts as not transformed. Without a valid entry neither
// effect nor sound is given, unlike in PresentSkillFire.
int32_t EffectSynthesizer::PresentSkillCast(const NetCommandRecord& command, EntityEffectList* list) {
    EntityObjectClass* caster = FindSceneEntity(command.m_Entity);
    const uint32_t skill = PresentCommandSkill(command);
    GameEffectEntry entry;
    if (PresentIsMonster(command.m_Entity))
        PresentMonsterEntry(command, false, &entry);
    else
        PresentPlayerEntry(caster, skill, PhaseSubtype(command.m_SkillPhase), &entry);
    if (caster == nullptr || !entry.IsValid()) return -1;
    // Table sounds may be played for a caster of any kind, the built-in ones only for players.
    if (PresentSoundsFromTable())
        PlaySkillSound(static_cast<int32_t>(skill), 1, caster, 3);
    else if ((caster->GetID().m_Type >> 16) == kPresentPlayerKind)
        PlayBuiltInSkillSound(static_cast<int32_t>(skill), caster, 3);
    return PresentStart(caster, entry, list);
}

// Ends a transformed player's casting effect, then shows the fire on the caster or, for special
// hit skills, on the first target. The target may be null; PresentStart then answers -1.
int32_t EffectSynthesizer::PresentSkillFire(const NetCommandRecord& command, EntityEffectList* list) {
    EntityObjectClass* caster = FindSceneEntity(command.m_Entity);
    if (caster == nullptr) return -1;
    EntityObjectClass* target = FindSceneEntity(command.m_SkillTargets[0]);
    const uint32_t skill = PresentCommandSkill(command);
    // Phase 3 is the casting phase. Its effects are stopped before the fire is started, so that
    // the two do not run together.
    StopTransformedSkillEffects(skill, 3, caster);
    GameEffectEntry entry;
    if (PresentIsMonster(command.m_Entity)) {
        PresentMonsterEntry(command, true, &entry);
    } else {
        constexpr uint32_t kMeteorSkill = 319;
        // This skill gets a special effect at the target's position, kept in the caster's list, in
        // addition to the ordinary fire entry looked up below.
        if (skill == kMeteorSkill && target) {
            const D3DXVECTOR3 at = target->GetPosition();
            CreateSpecialEffect(kMeteorSkill, 4, at.x, at.y, at.z, PresentList(caster), caster, target);
        }
        PresentPlayerEntry(caster, skill, kPresentFireSubtype, &entry);
    }
    // Played before the entry is tested, so a skill with no fire effect in the table can still be
    // heard.
    if (PresentSoundsFromTable())
        PlaySkillSound(static_cast<int32_t>(skill), 0, caster, 4);
    else if ((caster->GetID().m_Type >> 16) == kPresentPlayerKind)
        PlayBuiltInSkillSound(static_cast<int32_t>(skill), caster, 4);
    if (!entry.IsValid()) return -1;
    // Only the entity that carries the effect changes for special hit skills; the list stays the
    // one given by the caller.
    return PresentStart(IsSpecialHitSkill(static_cast<int32_t>(skill)) ? target : caster, entry, list);
}

// Starts one entry on each listed target, in that target's own list. The answer is -1 even when
// effects were started, so it says nothing about success.
int32_t EffectSynthesizer::PresentSkillTargets(const NetCommandRecord& command, EntityEffectList*) {
    GameEffectEntry entry;
    if (PresentIsMonster(command.m_Entity)) {
        // A monster's entry follows the phase in the command, whereas other casters use the impact
        // subtype whatever the phase is.
        PresentMonsterEntry(command, false, &entry);
    } else if (const GameEffectTable* table = PresentTable()) {
        table->GetSkillEffect(static_cast<int32_t>(PresentCommandSkill(command)), kPresentImpactSubtype,
                              &entry);
    }
    if (!entry.IsValid() || command.m_SkillTargetCount == 0) return -1;
    // The count comes from the command, so it is capped at kMaxTargets + 1 before it is used to
    // index the targets.
    const int count = command.m_SkillTargetCount < NetCommandRecord::kMaxTargets + 1
                          ? command.m_SkillTargetCount
                          : NetCommandRecord::kMaxTargets + 1;
    for (int i = 0; i < count; ++i) {
        EntityObjectClass* target = FindSceneEntity(command.m_SkillTargets[i]);
        // The first target that is not found in the scene ends the loop; entries behind it are not
        // looked at.
        if (target == nullptr) break;
        PresentStart(target, entry, PresentList(target));
    }
    return -1;
}

// Looks up the casting entry again by number and stops it in the given list. It needs no entity,
// only the caster's type and id, so it also works when the caster is no longer in the scene. The
// result is -1 in every case.
int32_t EffectSynthesizer::StopSkillCastEffect(uint32_t skillId, uint32_t casterType, uint32_t casterId,
                                               EntityEffectList* list) {
    const GameEffectTable* table = PresentTable();
    if (!table) return -1;
    GameEffectEntry entry;
    if ((casterType >> 16) == kPresentMonsterKind)
        table->GetMonsterSkillEffect(static_cast<int32_t>(casterId), kPresentCastStopSubtype,
                                     static_cast<int32_t>(skillId), &entry);
    else
        table->GetSkillEffect(static_cast<int32_t>(skillId), kPresentCastStopSubtype, &entry);
    PresentStop(entry, list);
    return -1;
}

// For a monster the entry depends on the command's phase, so the command has to carry the phase
// whose effect is to end; for others the stop subtype is fixed. The result is -1 in every case.
int32_t EffectSynthesizer::StopActionCastEffect(const NetCommandRecord& command, EntityEffectList* list) {
    GameEffectEntry entry;
    if (PresentIsMonster(command.m_Entity)) {
        PresentMonsterEntry(command, false, &entry);
    } else if (const GameEffectTable* table = PresentTable()) {
        table->GetSkillEffect(static_cast<int32_t>(PresentCommandSkill(command)), kPresentCastStopSubtype,
                              &entry);
    }
    PresentStop(entry, list);
    return -1;
}

// Returns 1 only if an effect was started from the table on the target, else -1. The special
// effects made below also end in -1.
int32_t EffectSynthesizer::PresentSkillImpact(uint32_t skillId, EntityObjectClass* caster,
                                              EntityObjectClass* target) {
    const GameEffectTable* table = PresentTable();
    if (!table || caster == nullptr) return -1;
    GameEffectEntry entry;
    if (PresentIsMonster(caster->GetID())) {
        // The impact always uses phase 6 here, because there is no command to take a phase from.
        table->GetMonsterSkillEffect(static_cast<int32_t>(caster->GetID().m_ID), PhaseSubtype(6),
                                     static_cast<int32_t>(skillId), &entry);
    } else {
        // These two skills get a special effect at the caster's position instead of a table entry:
        // 189 passes 3 as the second argument, 1101 passes 2. This happens before the target is
        // tested, so the target may be null.
        if (skillId == 189 || skillId == 1101) {
            const D3DXVECTOR3 at = caster->GetPosition();
            CreateSpecialEffect(skillId, skillId == 189 ? 3 : 2, at.x, at.y, at.z, PresentList(caster),
                                caster, target);
            return -1;
        }
        // The special effect of 319 is made in PresentSkillFire, so there is nothing to add on
        // impact.
        if (skillId == 319) return -1;
        PresentPlayerEntry(caster, skillId, kPresentImpactSubtype, &entry);
    }
    if (!entry.IsValid() || target == nullptr) return -1;
    return PresentStart(target, entry, PresentList(target)) != -1 ? 1 : -1;
}

// Starts the aura entry in the entity's own list. StopSkillTargetEffect repeats the same lookup to
// find what it has to stop, so both must keep using the same subtype and the same list.
void EffectSynthesizer::PlaySkillTargetEffect(EntityObjectClass* entity, uint32_t skillId) {
    const GameEffectTable* table = PresentTable();
    if (!table || entity == nullptr) return;
    GameEffectEntry entry;
    table->GetSkillEffect(static_cast<int32_t>(skillId), kPresentAuraSubtype, &entry);
    PresentStart(entity, entry, PresentList(entity));
}

void EffectSynthesizer::StopSkillTargetEffect(EntityObjectClass* entity, uint32_t skillId) {
    const GameEffectTable* table = PresentTable();
    if (!table || entity == nullptr) return;
    GameEffectEntry entry;
    table->GetSkillEffect(static_cast<int32_t>(skillId), kPresentAuraSubtype, &entry);
    PresentStop(entry, PresentList(entity));
}

void EffectSynthesizer::GetSkillPhaseEffect(uint32_t skillId, int32_t phase, GameEffectEntry* out) {
    // Clearing the entry first lets a caller reuse one entry for several lookups without an old
    // result showing through when there is no table.
    out->m_EffectId = GameEffectEntry::kNone;
    if (const GameEffectTable* table = PresentTable())
        table->GetSkillEffect(static_cast<int32_t>(skillId), PhaseSubtype(phase), out);
}

void EffectSynthesizer::GetSkillSecondPhaseEffect(uint32_t skillId, int32_t phase, GameEffectEntry* out) {
    out->m_EffectId = GameEffectEntry::kNone;
    if (const GameEffectTable* table = PresentTable())
        table->GetSkillSecondEffect(static_cast<int32_t>(skillId), PhaseSubtype(phase), out);
}

// Does nothing unless the entity is in its second form. Both the second and the ordinary entry are
// stopped, because PresentPlayerEntry falls back to the ordinary one when there is no second, and
// either may be running.
void EffectSynthesizer::StopTransformedSkillEffects(uint32_t skillId, int32_t phase,
                                                    EntityObjectClass* entity) {
    if (!PresentUsesSecond(entity)) return;
    GameEffectEntry entry;
    GetSkillSecondPhaseEffect(skillId, phase, &entry);
    PresentStop(entry, PresentList(entity));
    GetSkillPhaseEffect(skillId, phase, &entry);
    PresentStop(entry, PresentList(entity));
}

std::string EffectSynthesizer::GetMonsterEffectName(int32_t monster, int32_t subtype) {
    GameEffectEntry entry;
    GetMonsterGameEffect(monster, subtype, &entry);
    return entry.IsValid() ? std::string(entry.m_EffectName) : std::string(kPresentNoEffectFile);
}

std::string EffectSynthesizer::GetSkillEffectName(uint32_t skillId, int32_t subtype) {
    GameEffectEntry entry;
    GetSkillGameEffect(static_cast<int32_t>(skillId), subtype, &entry);
    return entry.IsValid() ? std::string(entry.m_EffectName) : std::string(kPresentNoEffectFile);
}

// Draws the line from the caster to a point 100 units above the target's position.
void EffectSynthesizer::PlayManaBurnLine(EntityObjectClass* caster, EntityObjectClass* target) {
    if (caster == nullptr || target == nullptr) return;
    const D3DXVECTOR3 from = caster->GetPosition();
    const D3DXVECTOR3 to = target->GetPosition();
    // The offset is relative to the caster: from (10, 0, 10) to a target at (110, 20, 10) it is
    // (100, 120, 0).
    CreateEntityEffectWithOffset(caster, 0, D3DXVECTOR3(to.x - from.x, to.y + 100.0f - from.y, to.z - from.z),
                                 "Edit_Manaburn_B", PresentList(caster));
}

int32_t EffectSynthesizer::OnAttackBegin(const NetCommandRecord& command, EntityEffectList*) {
    FindSceneEntity(command.m_Entity);
    return -1;
}

namespace {

// The entry of a record's phase subtype; the monster entry is looked up under the first target's monster
// number, under its own subtype when one is given.
void PresentRecordEntry(const EntityObjectClass* caster, const HalixID2& target, uint32_t skillId,
                        int32_t subtype, GameEffectEntry* out, int32_t monsterSubtype = -1) {
    // The number is taken from the target's type word without a test of its kind; a lookup that
    // finds nothing falls through to the skill's own entry.
    const auto monster = static_cast<int32_t>(target.m_Type & 0xFFFF);
    PresentPlayerEntry(caster, skillId, subtype, out, &monster, monsterSubtype);
}

}  // namespace

// Turns one phase of a skill use into effects on the caster: 3, 4, 6 and 8 start an entry, 1 ends
// what phase 4 started, and 7 ends what phase 6 started. Nothing is kept between calls, so a stop
// finds its effect by looking up the starting phase's entry again. The answer is always -1.
int32_t EffectSynthesizer::PresentSkillEvent(const SkillUseRecord& record) {
    EntityObjectClass* caster = FindSceneEntity(record.owner);
    if (caster == nullptr) return -1;
    if (auto* player = dynamic_cast<NetEntityClass2*>(caster);
        player && player->IsPlayer() && !player->IsLocalPlayer())
        if (const auto& fishing = GetGameEffectUtilityHooks().inFishingZone; fishing && fishing(player))
            return -1;
    EntityObjectClass* target = FindSceneEntity(record.target);
    const uint32_t skill = record.skillId;
    // The four state skills light the weapon instead and are handled entirely by
    // ApplyStateEffectEvent. A caster of another class is passed as null, which that method
    // accepts.
    if (skill >= 19073 && skill <= 19076) {
        ApplyStateEffectEvent(dynamic_cast<NetEntityClass2*>(caster), static_cast<int32_t>(skill),
                              record.phase);
        return -1;
    }
    const int32_t phase = record.phase;
    GameEffectEntry entry;
    // The entry belongs to the current phase, and the whole switch below depends on it being
    // valid, the stopping phases included.
    PresentRecordEntry(caster, record.target, skill, PhaseSubtype(phase), &entry);
    const bool tableSounds = PresentSoundsFromTable();
    EntityEffectList* list = PresentList(caster);
    if (entry.IsValid()) {
        switch (phase) {
            case 3:
            case 8:
                PresentStart(caster, entry, list);
                break;
            case 4:
                PresentStart(caster, entry, list);
                // The line to the target comes on top of the skill's own fire effect and is left
                // out when the target is not in the scene.
                if ((skill == 1031 || skill == 1081) && target) PlayManaBurnLine(caster, target);
                if (tableSounds)
                    PlaySkillSound(static_cast<int32_t>(skill), 0, caster, 4);
                else
                    PlaySpecialSkillSound(static_cast<int32_t>(skill), caster);
                break;
            case 1: {
                // The fire effect of a special hit skill is not stopped by the ending phase.
                if (IsSpecialHitSkill(static_cast<int32_t>(skill))) break;
                // These skills have an ending effect of their own, which is started; their fire
                // effect is left alone.
                if (IsSkillIdIn(skill, {1028, 16405, 36886})) {
                    PresentStart(caster, entry, list);
                    break;
                }
                // The fire entry again; a monster's is kept under the ending phase's subtype.
                GameEffectEntry fired;
                PresentRecordEntry(caster, record.target, skill, PhaseSubtype(4), &fired, PhaseSubtype(1));
                PresentStop(fired, list);
                // Adds the second-form entry, which the lookup above may not have been the one to
                // return; for an untransformed caster it does nothing.
                StopTransformedSkillEffects(skill, 4, caster);
                break;
            }
            case 6:
                PresentStart(caster, entry, list);
                if (tableSounds)
                    PlaySkillSound(static_cast<int32_t>(skill), 0, caster, 6);
                else
                    PlayBuiltInSkillSound(static_cast<int32_t>(skill), caster, 6);
                // The target gets the aura subtype in its own list, separate from the caster's
                // phase 6 effect.
                if (target) PlaySkillTargetEffect(target, skill);
                break;
            case 7: {
                const auto* net = dynamic_cast<const NetEntityClass2*>(caster);
                // Interface sounds are for the local player only, so the end of someone else's
                // skill stays silent here.
                if (net && net->IsLocalPlayer() &&
                    IsSkillIdIn(skill, {132, 134, 267, 521, 555, 1025, 1034, 1073, 1101, 4114, 4126, 4134,
                                        32770, 32779, 32784, 32799}))
                    Services().Sound().PlayInterfaceSound("cure.wav");
                GameEffectEntry aura;
                // The variable entry holds the phase 7 effect, so the phase 6 one has to be looked
                // up again before it can be stopped.
                PresentRecordEntry(caster, record.target, skill, PhaseSubtype(6), &aura);
                PresentStop(aura, list);
                StopSkillTargetEffect(caster, skill);
                StopTransformedSkillEffects(skill, 6, caster);
                break;
            }
            default:
                break;
        }
    }
    // Placed outside the switch, so the end of either skill plays its extra effect even if the
    // table has no phase 7 entry for it: row 130 for 16406 and 131 for 16425.
    if (phase == 7 && (skill == 16406 || skill == 16425)) {
        GameEffectEntry etc;
        if (const GameEffectTable* table = PresentTable())
            table->GetEtcEffect(0, skill == 16406 ? 130 : 131, &etc);
        if (etc.IsValid()) PlayEntityGameEffect(etc, caster, list);
    }
    constexpr uint32_t kPresentPartsFeature = 146;
    // Phase 6 puts the parts into mode 1 and phase 7 restores them. Both depend on the same
    // feature switch and, like the block above, not on a valid entry.
    if ((skill == 36897 || skill == 40975) && (phase == 6 || phase == 7) &&
        CFeatureSwitch::Instance().IsEnabled(kPresentPartsFeature)) {
        if (auto* net = dynamic_cast<NetEntityClass2*>(caster)) {
            if (phase == 6)
                net->SetPartsMode(1);
            else
                net->RestoreParts();
        }
    }
    return -1;
}

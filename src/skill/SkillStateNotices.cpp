// What the entities' state handlers tell the skill side: the effects of running, sprinting, social
// motions, the fishing states, hiding, and the ends of skills and effects.
#include <cstdint>
#include <cstring>

#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "item/CEquipManager.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "net/NetCommand.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"
#include "skill/ClientSkillServices.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/GameEffectUtility.h"
#include "skill/SkillUseRecord.h"
#include "skill/SkillWindowHooks.h"
#include "tables/CTextTable.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int32_t kRunEtcType = 1;
constexpr int32_t kRunEtcId = 65;
constexpr int32_t kSocialEtcType = 3;
constexpr int32_t kClassMarkEtcId = 96;
constexpr int32_t kSprintSubtype = 12;
constexpr int32_t kEquipEffectSubtype = 107;
constexpr int kResurrectionEquipSlot = 14;
constexpr int kNoticeWeaponSlot = 5;
constexpr int32_t kSystemChatKind = 12;

// Without a table the entry stays as constructed, and the validity test in the functions that
// start and stop effects decides what happens with it.
GameEffectEntry EtcEntry(int32_t type, int32_t id) {
    GameEffectEntry entry;
    if (const GameEffectTable* table = GameEffectTable::GetInstance()) table->GetEtcEffect(type, id, &entry);
    return entry;
}

GameEffectEntry SkillEntry(int32_t skill, int32_t subtype) {
    GameEffectEntry entry;
    if (const GameEffectTable* table = GameEffectTable::GetInstance())
        table->GetSkillEffect(skill, subtype, &entry);
    return entry;
}

// True only when the effect really started: a null entity, a missing effect list, an invalid entry
// and a result of -1 all give false.
bool StartOn(NetEntityClass2* entity, const GameEffectEntry& entry) {
    EntityEffectList* list = entity ? entity->GetEffectList() : nullptr;
    return list && entry.IsValid() && PlayEntityGameEffect(entry, entity, list) != -1;
}

void StopOn(NetEntityClass2* entity, const GameEffectEntry& entry) {
    EntityEffectList* list = entity ? entity->GetEffectList() : nullptr;
    // The list is searched by a key with the effect id in its upper 16 bits and zero below, so id
    // 5 becomes 327680 (0x50000).
    if (list && entry.IsValid()) StopGameEffect(list, static_cast<int32_t>(entry.m_EffectId << 16), true);
}

CSkillSlotManager* SkillsOf(const NetEntityClass2* entity) {
    // The cast turns both a null entity and one that isn't a CBiotic into null, so callers need
    // just one test on the result.
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    return biotic ? biotic->GetSkillSlotManager() : nullptr;
}

// The sprint of the races 0x800 (skill 1032) and 0x400 (skill 516); 0 for any other player.
uint32_t SprintSkillOf(const NetEntityClass2* entity) {
    const uint32_t type = entity->GetID().m_Type;
    // The order matters if a type carries both bits: 0x800 is tested first, so 1032 wins. The
    // entity must not be null.
    if (type & 0x800) return 1032;
    if (type & 0x400) return 516;
    return 0;
}

// The ETC effect of the player's social motion: (3, 94) for 610, (3, 95) for 611.
int32_t SocialEtcId(const NetEntityClass2* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    if (!player) return -1;
    // The motion is read at the moment of the call, for stopping as well as for starting, so it
    // must still be pending when the stop notice arrives or no effect is found to stop.
    const int32_t motion = player->GetPendingSocialMotion();
    return motion == 610 ? 94 : motion == 611 ? 95 : -1;
}

// Sent by the entity with no other flag when its run effect is already shown: only the sprint follows.
constexpr uint32_t kRunAlreadyShown = 0x80000000u;

// The flag picks the parts: 0 starts the run effect and then the sprint, kRunAlreadyShown starts
// the sprint alone, and any other value starts the run effect alone.
void StartRunEffects(NetEntityClass2* entity, uint32_t flag) {
    if (flag != kRunAlreadyShown) StartOn(entity, EtcEntry(kRunEtcType, kRunEtcId));
    if (flag != 0 && flag != kRunAlreadyShown) return;
    const uint32_t sprint = SprintSkillOf(entity);
    const CSkillSlotManager* skills = SkillsOf(entity);
    // The type only says which sprint skill the player could have; its visual starts only while
    // the skill's effect is actually held.
    if (sprint && skills && skills->HasSkillEffect(sprint))
        StartOn(entity, SkillEntry(static_cast<int32_t>(sprint), kSprintSubtype));
}

// The riding run's effect, once for each of the four effect kinds 6 to 9 (kinds 7 to 9 file their
// handles under the id plus 10000, 10001 and 10002).
constexpr int32_t kRidingRunEtcType = 1;
constexpr int32_t kRidingRunEtcId = 65;

void StartRidingRunEffect(NetEntityClass2* entity) {
    // This is the same table entry (1, 65) that ordinary running uses, but it is created once per
    // kind instead of being played through StartOn.
    const GameEffectEntry entry = EtcEntry(kRidingRunEtcType, kRidingRunEtcId);
    EntityEffectList* list = entity ? entity->GetEffectList() : nullptr;
    if (!entry.IsValid() || !list) return;
    for (int32_t kind = 6; kind <= 9; ++kind) CreateEntityGameEffect(entity, kind, entry, list);
}

void StopRidingRunEffect(NetEntityClass2* entity) {
    const GameEffectEntry entry = EtcEntry(kRidingRunEtcType, kRidingRunEtcId);
    EntityEffectList* list = entity ? entity->GetEffectList() : nullptr;
    if (!entry.IsValid() || !list) return;
    // Each copy has to be stopped under its own key. With an effect id of 200 the ids are 200,
    // 10200, 10201 and 10202, each shifted left by 16. Offset 0 gives the key that StopRunEffects
    // also uses, so the offsets here and the kinds in StartRidingRunEffect must change together.
    for (int32_t offset : {0, 10000, 10001, 10002})
        StopGameEffect(list, static_cast<int32_t>((entry.m_EffectId + offset) << 16), true);
}

// Flag 0 stops both the run effect and the sprint; any other flag leaves the sprint showing.
void StopRunEffects(NetEntityClass2* entity, uint32_t flag) {
    StopOn(entity, EtcEntry(kRunEtcType, kRunEtcId));
    if (flag != 0) return;
    // Unlike the start, this doesn't ask whether the sprint's skill effect is still held, so the
    // visual is also removed when that effect has ended first.
    if (const uint32_t sprint = SprintSkillOf(entity))
        StopOn(entity, SkillEntry(static_cast<int32_t>(sprint), kSprintSubtype));
}

void MoveHandItems(NetEntityClass2* entity, bool refresh) {
    CEquipManager* equip = CEquipManager::GetInstance();
    HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
    // The actor is required on both paths, although only the reattaching one uses its instance.
    if (!equip || !actor) return;
    EntityEquipSide side(entity);
    if (refresh)
        equip->RefreshHandItems(&side, nullptr);
    else
        equip->ReattachHandItems(&side, actor->GetActorInstance());
}

// The resurrected player wears the effect of the item in its slot 14 again.
void ShowResurrectionEquipEffect(NetEntityClass2* entity) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // The player is looked up in the scene by id instead of casting the entity passed in, so
    // nothing is shown once the scene no longer finds it.
    auto* player = scene ? dynamic_cast<CPlayer*>(scene->FindPlayerById(entity->GetID().m_ID)) : nullptr;
    HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    const HalixItem* item = slots ? slots->GetItem(0, kResurrectionEquipSlot) : nullptr;
    // Only the low 16 bits of the item's type identify the effect: 0x00031234 gives 0x1234. Zero
    // doubles as the sign of an empty slot.
    const int32_t word = item ? static_cast<int32_t>(item->GetID().m_Type & 0xFFFF) : 0;
    if (word != 0) player->ShowEquipEffect(word, kEquipEffectSubtype);
}

// The local player's use of the entity it targets (a treasure or object with an entity script).
void UseTargetEntity(NetEntityClass2* entity, uint32_t serial) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // The notice carries only a serial, so the type comes from the current target. The serials
    // must agree, otherwise the player has changed target since and the use is dropped.
    const HalixID2 target = Services().Targeting().GetTarget(entity);
    if (slots && !target.IsNull() && target.m_ID == serial)
        slots->TryOpenTreasureEntity(target.m_Type, serial);
}

// The local player attacks the target of its last skill again; a bow without arrows shows why not.
void AttackAgain(NetEntityClass2* entity, uint32_t serial) {
    NetEntityClass2* target = FindSceneNetEntity(Services().Targeting().GetSelectedTarget(entity));
    // The attack is repeated only on the entity the notice named: a changed selection, a vanished
    // target or a dead one ends it quietly.
    if (!target || target->GetID().m_ID != serial || target->IsDead()) return;
    // The ammunition check is limited to players with type bit 0x400; all others go straight to
    // the attack.
    if (entity->IsPlayer() && (entity->GetID().m_Type & 0x400)) {
        const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
        const HalixItem* weapon = slots ? slots->GetItem(0, kNoticeWeaponSlot) : nullptr;
        // With no local slots or no weapon in the slot the code stays 0, which counts as no
        // objection, and the attack goes ahead.
        const int32_t code = slots && weapon ? slots->CheckAmmoForWeapon(weapon) : 0;
        if (code != 0) {
            slots->ShowAmmoError(code);
            return;
        }
    }
    CPlayerTarget(entity->GetBioticTarget()).SelectAndAttack(target);
}

// A skill use shown once more: the effect the entity holds, or the bare skill.
void ReplaySkillUse(NetEntityClass2* entity, uint32_t skill) {
    CSkillSlotManager* skills = SkillsOf(entity);
    if (!skills) return;
    SkillEffectRecord record;
    if (const SkillEffectRecord* held = skills->FindSkillEffect(skill)) {
        // The held record is copied, so the presentation works on a local record and keeps the
        // level, caster and other values of the real effect.
        record = *held;
    } else {
        // Without a held effect only the skill and the entity itself as caster are known; the
        // remaining fields keep their defaults.
        record.skillId = static_cast<uint16_t>(skill);
        record.casterId = entity->GetID().m_ID;
    }
    skills->PresentEffect(record, SkillUseRecord::kEffectStarted, false);
}

// Builds the record that HandleSkillEnd expects, from the entity's current command when that still
// belongs to the skill, otherwise from the little that is known. The entity is dereferenced before
// any test, so it must not be null.
void EndSkillOfCommand(NetEntityClass2* entity, uint32_t skill) {
    CSkillSlotManager* skills = SkillsOf(entity);
    const NetCommandRecord* command = entity->GetCurrentCommand();
    if (!skills) return;
    SkillUseRecord use;
    // The command may already be for another skill. If skill 516 ends while the command holds
    // 1032, copying it would end the wrong skill, so the fallback below is used.
    if (command && command->m_Action.m_ActionCode == skill) {
        const NetCommandAction& a = command->m_Action;
        use.owner = a.m_Actor;
        use.skillId = a.m_ActionCode;
        // The phase is taken over from the command as it stands; only the fallback sets kEnd
        // itself.
        use.phase = a.m_ActionType;
        // The size is that of the destination, so the command's m_Reserved must be at least as
        // large as carried.
        std::memcpy(use.carried, a.m_Reserved, sizeof use.carried);
        use.level = a.m_ActionValue;
        use.targetCount = a.m_TargetCount;
        use.target = a.m_FirstTarget;
    } else {
        // Level, target count and target stay at their defaults here, because no matching command
        // supplies them.
        use.owner = entity->GetID();
        use.skillId = static_cast<uint16_t>(skill);
        use.phase = SkillUseRecord::kEnd;
    }
    skills->HandleSkillEnd(use);
}

void FishingSound(NetEntityClass2* entity, uint32_t state, bool play) {
    // The hook is optional, and an unset one makes the notice do nothing.
    if (auto& hook = GetSkillWindowHooks().fishingStateSound) hook(entity, state, play);
}

}  // namespace

// Routes each notice to its effect, skill, item or window action. The meaning of arg depends on
// the notice: a skill id, an entity serial, a text id, a flag or two packed numbers. The null test
// here protects the helpers that dereference the entity unchecked, so they rely on being reached
// through it. The switch has no default, so an unlisted notice is ignored.
void ClientSkillServices::Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) {
    if (!entity) return;
    switch (notice) {
        case EntityStateNotice::kRunEffectStart:
            StartRunEffects(entity, arg);
            return;
        case EntityStateNotice::kRunEffectStop:
            StopRunEffects(entity, arg);
            return;
        case EntityStateNotice::kHandItemsRefresh:
        case EntityStateNotice::kHandItemsRestore:
            MoveHandItems(entity, notice == EntityStateNotice::kHandItemsRefresh);
            return;
        case EntityStateNotice::kSocialMotionEffectStart:
        case EntityStateNotice::kSocialMotionEffectStop: {
            const int32_t id = SocialEtcId(entity);
            // The entity isn't a player, or its pending motion has no effect of its own.
            if (id < 0) return;
            if (notice == EntityStateNotice::kSocialMotionEffectStart)
                StartOn(entity, EtcEntry(kSocialEtcType, id));
            else
                StopOn(entity, EtcEntry(kSocialEtcType, id));
            return;
        }
        case EntityStateNotice::kClassMarkEffectStart:
            StartOn(entity, EtcEntry(kSocialEtcType, kClassMarkEtcId));
            return;
        case EntityStateNotice::kFishingEffectPlay:
            StartFishingStateEffect(entity);
            return;
        case EntityStateNotice::kFishingEffectsStop:
            StopFishingStateEffects(entity);
            return;
        case EntityStateNotice::kFishingSoundPlay:
        case EntityStateNotice::kFishingSoundStop:
            FishingSound(entity, arg, notice == EntityStateNotice::kFishingSoundPlay);
            return;
        case EntityStateNotice::kFishingLineOffset:
            if (auto& hook = GetSkillWindowHooks().fishingLineOffset) hook(entity);
            return;
        case EntityStateNotice::kJukeboxStop:
            if (auto& hook = GetSkillWindowHooks().stopJukebox) hook();
            return;
        case EntityStateNotice::kUseEntity:
            UseTargetEntity(entity, arg);
            return;
        case EntityStateNotice::kPickupEffect:
            // Here arg is the id itself, looked up under ETC type 0.
            StartOn(entity, EtcEntry(0, static_cast<int32_t>(arg)));
            return;
        case EntityStateNotice::kEquipEffect:
            ShowResurrectionEquipEffect(entity);
            return;
        case EntityStateNotice::kEntityEffectsClear:
            ClearEntityEffectsById(entity->GetID());
            return;
        case EntityStateNotice::kQueuedSkillsCancel:
            if (CSkillSlotManager* skills = SkillsOf(entity)) skills->CancelQueuedSkills();
            return;
        case EntityStateNotice::kHidingEffectEnd:
            if (CSkillSlotManager* skills = SkillsOf(entity)) {
                // Skill 1028 is ended by using the skill again rather than by removing its effect
                // directly; every other hiding effect is ended by id.
                if (arg == 1028)
                    skills->UseSkill(1028);
                else
                    skills->EndSkillEffect(static_cast<uint16_t>(arg));
            }
            return;
        case EntityStateNotice::kSkillUseReplay:
            ReplaySkillUse(entity, arg);
            return;
        case EntityStateNotice::kSkillCastEffectsStart:
            // The presenter takes the command by reference, so without a current command there is
            // nothing to show. The fire and hit notices below follow the same rule.
            if (entity->GetCurrentCommand())
                EffectSynthesizer::PresentSkillCast(*entity->GetCurrentCommand(), entity->GetEffectList());
            return;
        case EntityStateNotice::kSkillCastEffectsStop:
            // Stopping needs only the skill and the entity's ids, so it still works after the
            // command that started the cast is gone.
            EffectSynthesizer::StopSkillCastEffect(arg, entity->GetID().m_Type, entity->GetID().m_ID,
                                                   entity->GetEffectList());
            return;
        case EntityStateNotice::kSkillEffectEnd:
            // Effects are ended by a 16-bit id, so the upper half of arg is dropped.
            if (CSkillSlotManager* skills = SkillsOf(entity))
                skills->EndSkillEffect(static_cast<uint16_t>(arg));
            return;
        case EntityStateNotice::kSkillEnd:
            EndSkillOfCommand(entity, arg);
            return;
        case EntityStateNotice::kSkillFireEffectsStart:
            if (entity->GetCurrentCommand())
                EffectSynthesizer::PresentSkillFire(*entity->GetCurrentCommand(), entity->GetEffectList());
            return;
        case EntityStateNotice::kSkillHitEffectsStart:
            if (entity->GetCurrentCommand())
                EffectSynthesizer::PresentSkillTargets(*entity->GetCurrentCommand(), entity->GetEffectList());
            return;
        case EntityStateNotice::kWeaponSecondBone:
            // The actor is tested before its instance is taken, and any nonzero arg counts as
            // true.
            if (CEquipManager* equip = CEquipManager::GetInstance(); equip && entity->GetActor()) {
                EntityEquipSide side(entity);
                equip->UpdateWeaponAttachment(&side, entity->GetActor()->GetActorInstance(), arg != 0);
            }
            return;
        case EntityStateNotice::kStateEffectRefresh:
            ::RefreshEntityStateEffect(entity, false);
            return;
        case EntityStateNotice::kAttackAgain:
            AttackAgain(entity, arg);
            return;
        case EntityStateNotice::kAmmoError:
            // The code arrives ready in arg, so unlike AttackAgain nothing is checked here; the
            // local player's slots only display it.
            if (const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
                slots->ShowAmmoError(static_cast<int32_t>(arg));
            return;
        case EntityStateNotice::kSystemText:
            // An id without text adds no chat line.
            if (const char* text = GameText(static_cast<int32_t>(arg)))
                Services().Chat().AddSystemMessage(text, kSystemChatKind);
            return;
        case EntityStateNotice::kPetEffectStart:
        case EntityStateNotice::kPetEffectStop: {
            GameEffectEntry entry;
            if (const GameEffectTable* table = GameEffectTable::GetInstance(); table && entity)
                table->GetPetEffect(static_cast<int32_t>(entity->GetID().m_Type & 0xFFFF),
                                    static_cast<int32_t>(arg), &entry);
            if (notice == EntityStateNotice::kPetEffectStart)
                StartOn(entity, entry);
            else
                StopOn(entity, entry);
            return;
        }
        case EntityStateNotice::kEtcEffectStart:
        case EntityStateNotice::kEtcEffectStop: {
            // Type and id travel packed in one number, type in the upper 16 bits: 65601 (0x10041)
            // unpacks to type 1 and id 65, the run effect.
            const GameEffectEntry entry =
                EtcEntry(static_cast<int32_t>(arg >> 16), static_cast<int32_t>(arg & 0xFFFF));
            if (notice == EntityStateNotice::kEtcEffectStart)
                StartOn(entity, entry);
            else
                StopOn(entity, entry);
            return;
        }
        case EntityStateNotice::kRidingRunEffectStart:
            StartRidingRunEffect(entity);
            return;
        case EntityStateNotice::kRidingRunEffectStop:
            StopRidingRunEffect(entity);
            return;
    }
}

int ClientSkillServices::GetHidingEffect(const NetEntityClass2* entity) {
    const CSkillSlotManager* skills = SkillsOf(entity);
    // An entity without a skill manager answers -1, not 0, so callers must not treat the result as
    // a plain truth value.
    return skills ? skills->GetHidingEffect() : -1;
}

bool ClientSkillServices::IsSupportSkill(const NetEntityClass2*, uint32_t skill) {
    return CSkillSlotManager::IsSupportSkill(skill);
}

// Asks the target first and the attacker second; one objection from either side is enough. A side
// without a skill manager raises none through its effects.
bool ClientSkillServices::MayPush(const NetEntityClass2* attacker, const NetEntityClass2* target) {
    const CSkillSlotManager* held = SkillsOf(target);
    // Effects from sets B, C and D protect the target from a push. Set A isn't asked, so holding
    // only one of its effects doesn't prevent it.
    if (held && (held->HasEffectFromSetB() || held->HasEffectFromSetC() || held->HasEffectFromSetD()))
        return false;
    const CSkillSlotManager* own = SkillsOf(attacker);
    // An attacker with a fence effect of its own can't push, wherever it stands.
    if (own && own->HasFenceEffect()) return false;
    const CircleFenceManager* fences = CircleFenceManager::GetInstance();
    // Standing inside any fence also stops the attacker, whoever raised it. With no attacker or no
    // fence manager this last test can't object, and the push is allowed.
    return !(attacker && fences && fences->IsEntityInAnyFence(*attacker));
}

void ClientSkillServices::ResetHidingAllowance(NetEntityClass2* entity) {
    // The allowance is touched only for the local player; other players and non-players, null
    // included, are passed over.
    if (auto* player = dynamic_cast<CPlayer*>(entity); player && player->IsLocalPlayer())
        player->ResetHidingAllowance();
}

bool ClientSkillServices::HidingAllowanceOver(const NetEntityClass2* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    // Anyone but the local player gets false, so the allowance never counts as over for them.
    return player && player->IsLocalPlayer() && player->IsHidingAllowanceOver();
}

bool ClientSkillServices::ActorMotionFlag(NetEntityClass2& entity) {
    HalixActorClass* actor = entity.GetActor();
    // An entity without an actor reports false, the same answer as an actor whose fade isn't
    // locked.
    return actor && actor->GetFade().m_bLocked != 0;
}

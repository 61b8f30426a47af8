/*
 * Answers the entity layer's skill and effect requests by passing each one to the slot manager,
 * effect table, synthesizer, fence manager or projectile manager concerned. For effects, a table
 * lookup yields an entry, and a valid entry is then started on an effect list or stopped by its
 * id. The request-queue methods go through OwnSkills, so they report nothing for entities other
 * than the local player. Singletons are fetched and tested at each call, so a request made before
 * they exist does nothing or returns false.
 */
#include "skill/MinimalSkillServices.h"

#include <cstring>
#include <string>

#include "core/ClientLog.h"
#include "effect/EffectAnchors.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "net/messages/SkillEffectRecords.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/GameEffectUtility.h"
#include "skill/ProjectileControllerManager.h"

namespace {

constexpr int32_t kWorldPositionOwner = kEffectOwnerWorldPosition;
constexpr uint32_t kStatueSubtype = 8;

// A null entity, or one that is not an EntityObjectClass, gives a null list, so callers need one
// test for all three cases.
EntityEffectList* ListOf(SceneGraphEntity* entity) {
    auto* object = dynamic_cast<EntityObjectClass*>(entity);
    return object ? object->GetEffectList() : nullptr;
}

// Common last step of the entity effects. True means an effect was really started: a missing list,
// an invalid entry and a -1 from the start all give false.
bool Start(EntityObjectClass* entity, const GameEffectEntry& entry) {
    EntityEffectList* list = entity ? entity->GetEffectList() : nullptr;
    if (!list || !entry.IsValid()) return false;
    return PlayEntityGameEffect(entry, entity, list) != -1;
}

CSkillSlotManager* LocalSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSkillSlotManager() : nullptr;
}

// Only the local player's own manager queues and sends.
CSkillSlotManager* OwnSkills(NetEntityClass2& entity) {
    return entity.IsLocalPlayer() ? entity.GetSkillSlotManager() : nullptr;
}

}  // namespace

void MinimalSkillServices::UseSkill(int32_t skillId) {
    if (CSkillSlotManager* skills = LocalSkills()) skills->UseSkill(static_cast<uint32_t>(skillId));
}

void MinimalSkillServices::UseSkillChecked(int32_t skillId) {
    if (CSkillSlotManager* skills = LocalSkills()) skills->UseSkillChecked(static_cast<uint32_t>(skillId));
}

bool MinimalSkillServices::FirstQueuedSkill(NetEntityClass2& entity, uint16_t* skillId, HalixID2* target) {
    CSkillSlotManager* skills = OwnSkills(entity);
    const SkillRequest* head = skills ? skills->GetQueuedRequest() : nullptr;
    // Both outputs are written only when there is a head request; on false they keep what the
    // caller had in them.
    if (!head) return false;
    *skillId = static_cast<uint16_t>(head->skillId);
    *target = head->target;
    return true;
}

void MinimalSkillServices::AddRemoteSkill(NetEntityClass2* entity, const MapLoginSkillSlot& slot) {
    if (CSkillSlotManager* skills = entity ? entity->GetSkillSlotManager() : nullptr)
        skills->ApplyActiveSkillEntry(slot.skillId, slot.kept1);
}

void MinimalSkillServices::AddSkillEffect(NetEntityClass2* entity, const MapLoginEffect& effect) {
    CSkillSlotManager* skills = entity ? entity->GetSkillSlotManager() : nullptr;
    if (!skills) return;
    SkillEffectRecord r;
    r.skillId = effect.skillId;
    r.level = effect.level;
    // The bits are copied as they are, without a conversion between the two field types. The size
    // comes from startTime, so elapsed must be at least as wide. The hit hook differs: it stamps
    // the current clock time into this field.
    std::memcpy(&r.startTime, &effect.elapsed, sizeof r.startTime);
    r.kind = effect.kind;
    r.durationMs = effect.durationMs;
    r.casterId = effect.causerSerial;
    skills->AddSkillEffect(r);
}

bool MinimalSkillServices::IsSkillQueueBusy(NetEntityClass2& entity) {
    CSkillSlotManager* skills = OwnSkills(entity);
    // Busy means a pending request, which is not the queued request FirstQueuedSkill reads.
    return skills && skills->GetPendingRequest() != nullptr;
}

bool MinimalSkillServices::QueuedSkillInfo(NetEntityClass2& entity, uint16_t skillId, float* reach,
                                           bool* takesTarget) {
    CSkillSlotManager* skills = OwnSkills(entity);
    // The skill must be among those the player has learned; a mere table entry is not enough,
    // because the level data comes from the learned skill.
    const LearnedSkill* skill = skills ? skills->FindSkill(skillId) : nullptr;
    const SkillInfo* info = skill ? skill->GetSkillInfo() : nullptr;
    if (!info) return false;
    float range = static_cast<float>(info->range);
    // These three skills take their reach from the data of the learned level. If that data is
    // missing, the range of the skill table stays.
    if (skillId == 174 || skillId == 192 || skillId == 1072)
        if (const SkillLevelInfo* level = skill->GetLevelInfo()) range = static_cast<float>(level->Value(4));
    // Must come last, since it overrides both sources above. A skill 174 with table range 20 and
    // level value 35 reaches 35, but with kind 3 it would reach 100000, in effect without limit.
    if (info->kind == 3 || info->kind == 5 || info->kind == 144) range = 100000.0f;
    *reach = range;
    *takesTarget = info->valueD != 0;
    return true;
}

bool MinimalSkillServices::UseQueuedSkill(NetEntityClass2& entity) {
    CSkillSlotManager* skills = OwnSkills(entity);
    return skills && skills->ProcessRequestQueue();
}

// Returns valueD and not the kind field that QueuedSkillInfo compares with 3, 5 and 144. A skill
// without a table entry gives 0.
uint32_t MinimalSkillServices::SkillKind(uint16_t skill) {
    const SkillInfo* info = FindSkillInfo(skill);
    return info ? static_cast<uint32_t>(info->valueD) : 0;
}

// The same number as SkillKind; QueuedSkillInfo reports it as takesTarget when it is not 0.
uint32_t MinimalSkillServices::SkillTargetFlag(uint16_t skill) {
    return SkillKind(skill);
}

bool MinimalSkillServices::FindEntry(uint32_t id, uint32_t subtype, GameEffectEntry* out) {
    const GameEffectTable* table = GameEffectTable::GetInstance();
    // Cleared before the table is tested, so a false result never leaves an old id behind. The
    // caller must pass a real entry, as out is not tested for null.
    out->m_EffectId = GameEffectEntry::kNone;
    if (!table) return false;
    const auto owner = static_cast<int32_t>(id);
    const auto sub = static_cast<int32_t>(subtype);
    // The subtype alone decides which type is searched: 20 asks the skill entries, 50 the pet
    // entries, and 0 or anything from 57 up, such as 69, the ETC entries. Statue and trap entries
    // cannot be reached this way.
    if (subtype >= 1 && subtype <= 11)
        table->GetMonsterEffect(owner, sub, out);
    else if (subtype >= 12 && subtype <= 23)
        table->GetSkillEffect(owner, sub, out);
    else if (subtype >= 24 && subtype <= 44)
        table->GetItemEffect(owner, sub, out);
    else if (subtype >= 45 && subtype <= 54)
        table->GetPetEffect(owner, sub, out);
    else if (subtype >= 55 && subtype <= 56)
        table->GetNpcEffect(owner, sub, out);
    else
        table->GetEtcEffect(owner, sub, out);
    return out->IsValid();
}

bool MinimalSkillServices::PlayStatueEffect(NetEntityClass2* statue, uint32_t typeWord) {
    GameEffectEntry entry;
    // Asks the statue entries directly, because FindEntry would take subtype 8 for a monster
    // effect. The owner is the low half of the type word: 0x00080003 gives owner 3.
    GetStatueGameEffect(static_cast<int32_t>(typeWord & 0xFFFF), kStatueSubtype, &entry);
    return Start(dynamic_cast<EntityObjectClass*>(statue), entry);
}

bool MinimalSkillServices::PlayNpcEffect(EntityObjectClass* npc, int32_t code, int32_t subtype) {
    GameEffectEntry entry;
    // Takes the NPC entries for whatever subtype is given, while FindEntry does so only for 55 and
    // 56.
    GetNpcGameEffect(code, subtype, &entry);
    return Start(npc, entry);
}

void MinimalSkillServices::PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) {
    const GameEffectTable* table = GameEffectTable::GetInstance();
    if (!table) return;
    GameEffectEntry entry;
    table->GetEtcEffect(id, subtype, &entry);
    Start(player, entry);
}

bool MinimalSkillServices::StartEntityEffect(SceneGraphEntity* entity, uint32_t id, uint32_t subtype) {
    GameEffectEntry entry;
    if (!FindEntry(id, subtype, &entry)) return false;
    return Start(dynamic_cast<EntityObjectClass*>(entity), entry);
}

// The leading :: is needed: without it the name would find this method and not the free function.
void MinimalSkillServices::PlayKind49EntityEffect(SceneGraphEntity* entity) {
    ::PlayKind49EntityEffect(dynamic_cast<EntityObjectClass*>(entity));
}

void MinimalSkillServices::Notice(NetEntityClass2* entity, EntityStateNotice notice, uint32_t arg) {
    switch (notice) {
        case EntityStateNotice::kFishingEffectPlay:
            StartFishingStateEffect(entity);
            return;
        case EntityStateNotice::kFishingEffectsStop:
            StopFishingStateEffects(entity);
            return;
        case EntityStateNotice::kEtcEffectStart:
        case EntityStateNotice::kEtcEffectStop: {
            const GameEffectTable* table = GameEffectTable::GetInstance();
            if (!table || !entity) return;
            GameEffectEntry entry;
            // The argument packs the owner in the upper 16 bits and the subtype in the lower 16:
            // 0x00020045 means ETC owner 2, subtype 69. Start and stop share the lookup, so the
            // same argument that started an effect also stops it.
            table->GetEtcEffect(static_cast<int32_t>(arg >> 16), static_cast<int32_t>(arg & 0xFFFF), &entry);
            if (!entry.IsValid()) return;
            if (notice == EntityStateNotice::kEtcEffectStart) {
                Start(entity, entry);
            } else if (EntityEffectList* list = ListOf(entity)) {
                StopGameEffect(list, static_cast<int32_t>(entry.m_EffectId << 16), true);
            }
            return;
        }
        case EntityStateNotice::kEntityEffectsClear:
            if (entity) ClearEntityEffectsById(entity->GetID());
            return;
        case EntityStateNotice::kSkillCastEffectsStart:
            // The cast, fire and hit effects are built from the entity's current command, so
            // without one there is nothing to show.
            if (entity && entity->GetCurrentCommand())
                EffectSynthesizer::PresentSkillCast(*entity->GetCurrentCommand(), entity->GetEffectList());
            return;
        case EntityStateNotice::kSkillCastEffectsStop:
            // The stop names the cast by the argument and the entity's id, so unlike the start it
            // also works when the command is already gone.
            if (entity)
                EffectSynthesizer::StopSkillCastEffect(arg, entity->GetID().m_Type, entity->GetID().m_ID,
                                                       entity->GetEffectList());
            return;
        case EntityStateNotice::kSkillFireEffectsStart:
            if (entity && entity->GetCurrentCommand())
                EffectSynthesizer::PresentSkillFire(*entity->GetCurrentCommand(), entity->GetEffectList());
            return;
        case EntityStateNotice::kSkillHitEffectsStart:
            if (entity && entity->GetCurrentCommand())
                EffectSynthesizer::PresentSkillTargets(*entity->GetCurrentCommand(), entity->GetEffectList());
            return;
        default:
            // Every notice without a case of its own goes to the base class.
            NeutralSkillServices::Notice(entity, notice, arg);
            return;
    }
}

bool MinimalSkillServices::StartPositionEffect(const D3DXVECTOR3& position, uint32_t id, uint32_t subtype) {
    const GameEffectTable* table = GameEffectTable::GetInstance();
    CPlayer* local = CPlayer::GetLocalPlayer();
    // An effect at a position belongs to no entity, so the local player's list holds it. Without a
    // local player nothing is shown, and the call returns false.
    EntityEffectList* list = ListOf(local);
    if (!table || !list) return false;
    GameEffectEntry entry;
    // Searches the ETC entries for every subtype, without the ranges of FindEntry: subtype 20 is
    // an ETC subtype here and a skill subtype there.
    table->GetEtcEffect(static_cast<int32_t>(id), static_cast<int32_t>(subtype), &entry);
    if (!entry.IsValid()) return false;
    return CreatePositionGameEffect(position.x, position.y, position.z, kWorldPositionOwner, entry, list) !=
           -1;
}

void MinimalSkillServices::StopEntityGameEffect(SceneGraphEntity* entity, uint32_t effectKey) {
    EntityEffectList* list = ListOf(entity);
    if (!list) return;
    // The key comes in two forms. Above 0xFFFF it already carries the effect id in its upper half
    // and is used as it is, such as 0x12C0000. A smaller value is a subtype: 69 is looked up as
    // ETC owner 0, subtype 69, and the id found is shifted into the same form.
    if (effectKey > 0xFFFF) {
        StopGameEffect(list, static_cast<int32_t>(effectKey), true);
        return;
    }
    GameEffectEntry entry;
    if (FindEntry(0, effectKey, &entry))
        StopGameEffect(list, static_cast<int32_t>(entry.m_EffectId << 16), true);
}

bool MinimalSkillServices::IsHoldingPlayer(NetEntityClass2& entity) {
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    // Without a fence manager no entity is held.
    return fences && fences->CheckEntityMove(entity);
}

void MinimalSkillServices::ClampMoveTarget(D3DXVECTOR3* goal) {
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    // The goal is replaced in place, so the caller goes on with the clamped point; without a
    // manager it stays as it was.
    if (fences && goal) *goal = fences->ClampMoveTarget(goal->x, goal->y, goal->z);
}

// The Notice line stands for the notices that reach the default branch of Notice; those with their
// own case are answered here.
std::vector<ServiceBase::UnservedMethod> MinimalSkillServices::UnservedMethods() const {
    return {{"ActorMotionFlag", "HalixActorClass::GetMotionFlag"},
            {"PlayerSpeedFirstRule", "HalixItemSlotManager::GetUseItem"},
            {"PlayerSpeedSecondRule", "HalixItemSlotManager::GetUseItem"},
            {"Notice (the other notices)", "CSkillSlotManager::EndSkillEffect"},
            {"GetHidingEffect", "CSkillSlotManager::GetHidingEffect"},
            {"IsSupportSkill", "CSkillSlotManager::IsSupportSkill"},
            {"MayPush", "CSkillSlotManager::CanPushTarget"},
            {"ResetHidingAllowance", "CPlayer::ResetHidingAllowance"},
            {"HidingAllowanceOver", "CPlayer::IsHidingAllowanceOver"},
            {"TakeDelayedRemovals", "SceneGraphClass::TakeDelayedRemovals"}};
}

bool MinimalSkillServices::CastingSkill(const NetEntityClass2* entity, uint16_t* skill,
                                        uint32_t* targetSerial) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    const uint16_t id = skills ? skills->GetCastingSkill() : 0;
    // Id 0 means that no cast is running. The skill must also be found among the learned ones,
    // because that record holds the target.
    const LearnedSkill* learned = id != 0 ? skills->FindSkill(id) : nullptr;
    if (!learned) return false;
    // Either output may be null when the caller wants only the other, or just the yes or no.
    if (skill) *skill = id;
    if (targetSerial) *targetSerial = static_cast<uint32_t>(learned->m_TargetValue);
    return true;
}

bool MinimalSkillServices::HasBattleModeEffect(const SceneGraphEntity* entity) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    // One of the two effects is enough.
    return skills && (skills->HasSkillEffect(36897) || skills->HasSkillEffect(40975));
}

bool MinimalSkillServices::ShouldHideEntity(const SceneGraphEntity* entity) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    // The local player is passed as the viewer, so the answer holds for this client's view and not
    // for the entity in general.
    return skills && skills->ShouldHideEntity(CPlayer::GetLocalPlayer());
}

void MinimalSkillServices::Unserved(const char* operation) {
    // The operation is part of the key, so each operation is logged once, and a first call of one
    // does not silence another.
    ClientLogOnce(std::string("skills.standin.") + operation,
                  "skills: %s asked; no skill system yet, nothing is used or shown", operation);
}

void MinimalSkillServices::UpdateProjectiles() {
    if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance()) manager->Update();
}

void MinimalSkillServices::RenderProjectiles() {
    if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance()) manager->Render();
}

bool MinimalSkillServices::HasProjectile(const NetCommandRecord* command) {
    ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
    // Without a manager the answer is false, so a command does not wait for a projectile that
    // cannot arrive.
    return manager && manager->IsWaitingFor(command);
}

void MinimalSkillServices::DropCommandProjectiles(const NetCommandRecord* command) {
    if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance())
        manager->CancelCommand(command);
}

void MinimalSkillServices::RefreshEntityStateEffect(NetEntityClass2* entity) {
    // The :: picks the free function; the plain name would find this method, which takes a single
    // argument.
    if (entity) ::RefreshEntityStateEffect(entity, false);
}

void MinimalSkillServices::SwingTrails(CPlayer* player, bool restart) {
    EffectSynthesizer::SwingTrails(player, restart);
}

// The fishing line comes with the fishing manager.
void MinimalSkillServices::RenderSubsystems(CPlayer* player) {
    // Extra passes leave the trails out, so they are not drawn again on top of the normal pass.
    if (player && !player->IsExtraPass()) EffectSynthesizer::RenderSwingTrails(player);
}

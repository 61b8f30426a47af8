/*
 * Answers the client's skill-service calls by passing them on to an entity's skill slot manager,
 * the game-effect table, the circle fences, the projectile controllers or the effect synthesizer.
 * Singletons and managers are looked up anew on each call, and where one is null the call reports
 * false or zero, or does nothing. An effect start turns an id and subtype into a table entry and
 * then plays that entry on the entity's effect list. Queue queries answer for the local player
 * alone, while the calls that add skills and effects accept any entity with a slot manager.
 */
#include "skill/ClientSkillServices.h"

#include <cstring>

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

// Null for a null entity as well as for one that is no EntityObjectClass, since the pointer form
// of dynamic_cast yields null in both cases.
EntityEffectList* ListOf(SceneGraphEntity* entity) {
    auto* object = dynamic_cast<EntityObjectClass*>(entity);
    return object ? object->GetEffectList() : nullptr;
}

// The common end of the entity effect starts. A null entity, an entity without an effect list and
// an invalid entry all give false, so callers may pass the result of a failed cast or lookup
// straight in. PlayEntityGameEffect's -1 is turned into false too.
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
    // For any other entity this is null, so the queue methods below report nothing queued, nothing
    // pending and no skill info for it.
    return entity.IsLocalPlayer() ? entity.GetSkillSlotManager() : nullptr;
}

}  // namespace

void ClientSkillServices::UseSkill(int32_t skillId) {
    if (CSkillSlotManager* skills = LocalSkills()) skills->UseSkill(static_cast<uint32_t>(skillId));
}

void ClientSkillServices::UseSkillChecked(int32_t skillId) {
    if (CSkillSlotManager* skills = LocalSkills()) skills->UseSkillChecked(static_cast<uint32_t>(skillId));
}

bool ClientSkillServices::FirstQueuedSkill(NetEntityClass2& entity, uint16_t* skillId, HalixID2* target) {
    CSkillSlotManager* skills = OwnSkills(entity);
    const SkillRequest* head = skills ? skills->GetQueuedRequest() : nullptr;
    // Both outputs stay untouched when nothing is queued, so the caller has to test the result
    // before reading them.
    if (!head) return false;
    *skillId = static_cast<uint16_t>(head->skillId);
    *target = head->target;
    return true;
}

// Works on the given entity's manager, whoever it is; going through OwnSkills here would drop the
// skills of everybody but the local player.
void ClientSkillServices::AddRemoteSkill(NetEntityClass2* entity, const MapLoginSkillSlot& slot) {
    if (CSkillSlotManager* skills = entity ? entity->GetSkillSlotManager() : nullptr)
        skills->ApplyActiveSkillEntry(slot.skillId, slot.kept1);
}

void ClientSkillServices::AddSkillEffect(NetEntityClass2* entity, const MapLoginEffect& effect) {
    CSkillSlotManager* skills = entity ? entity->GetSkillSlotManager() : nullptr;
    if (!skills) return;
    SkillEffectRecord r;
    r.skillId = effect.skillId;
    r.level = effect.level;
    // The record's startTime receives the message's elapsedMs unchanged; no clock reading is added
    // here.
    r.startTime = effect.elapsedMs;
    r.kind = effect.kind;
    r.durationMs = effect.durationMs;
    r.casterId = effect.causerSerial;
    skills->AddSkillEffect(r);
}

// Looks at the pending request, not at the queued one that FirstQueuedSkill reads, so a skill can
// be queued while this is still false.
bool ClientSkillServices::IsSkillQueueBusy(NetEntityClass2& entity) {
    CSkillSlotManager* skills = OwnSkills(entity);
    return skills && skills->GetPendingRequest() != nullptr;
}

bool ClientSkillServices::QueuedSkillInfo(NetEntityClass2& entity, uint16_t skillId, float* reach,
                                          bool* takesTarget) {
    CSkillSlotManager* skills = OwnSkills(entity);
    const LearnedSkill* skill = skills ? skills->FindSkill(skillId) : nullptr;
    const SkillInfo* info = skill ? skill->GetSkillInfo() : nullptr;
    // A skill the entity has not learned, or one without a skill record, ends here with both
    // outputs unwritten.
    if (!info) return false;
    float range = static_cast<float>(info->range);
    // The reach of these three skills depends on the learned level: value 4 of the level record
    // replaces the range of the skill record. Without a level record the skill record's range
    // stays.
    if (skillId == 174 || skillId == 192 || skillId == 1072)
        if (const SkillLevelInfo* level = skill->GetLevelInfo()) range = static_cast<float>(level->Value(4));
    // Tested last so that it overrides both earlier ranges. A kind 3 skill with a range of 500
    // still reports 100000.
    if (info->kind == 3 || info->kind == 5 || info->kind == 144) range = 100000.0f;
    *reach = range;
    *takesTarget = info->valueD != 0;
    return true;
}

bool ClientSkillServices::UseQueuedSkill(NetEntityClass2& entity) {
    CSkillSlotManager* skills = OwnSkills(entity);
    return skills && skills->ProcessRequestQueue();
}

// Gives the record's valueD, not the kind field that QueuedSkillInfo tests. An unknown skill gives
// 0, which a caller cannot tell from a record whose valueD is 0.
uint32_t ClientSkillServices::SkillKind(uint16_t skill) {
    const SkillInfo* info = FindSkillInfo(skill);
    return info ? static_cast<uint32_t>(info->valueD) : 0;
}

uint32_t ClientSkillServices::SkillTargetFlag(uint16_t skill) {
    return SkillKind(skill);
}

bool ClientSkillServices::FindEntry(uint32_t id, uint32_t subtype, GameEffectEntry* out) {
    const GameEffectTable* table = GameEffectTable::GetInstance();
    // Cleared before any lookup, so that the early return below cannot leave an effect id from a
    // previous use in the caller's entry.
    out->m_EffectId = GameEffectEntry::kNone;
    if (!table) return false;
    const auto owner = static_cast<int32_t>(id);
    const auto sub = static_cast<int32_t>(subtype);
    // The ranges join without gaps from 1 to 56: 23 is the last skill subtype, 24 the first item
    // one. Subtype 0 and everything from 57 up fall through to the ETC table. A new range has to
    // keep the others disjoint, as the first match wins.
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

bool ClientSkillServices::PlayStatueEffect(NetEntityClass2* statue, uint32_t typeWord) {
    GameEffectEntry entry;
    // Only the low 16 bits of the type word select the entry: 0x00050012 looks up statue 0x12,
    // which is 18.
    GetStatueGameEffect(static_cast<int32_t>(typeWord & 0xFFFF), kStatueSubtype, &entry);
    return Start(dynamic_cast<EntityObjectClass*>(statue), entry);
}

bool ClientSkillServices::PlayNpcEffect(EntityObjectClass* npc, int32_t code, int32_t subtype) {
    GameEffectEntry entry;
    GetNpcGameEffect(code, subtype, &entry);
    return Start(npc, entry);
}

void ClientSkillServices::PlayEtcEffect(CPlayer* player, int32_t id, int32_t subtype) {
    const GameEffectTable* table = GameEffectTable::GetInstance();
    if (!table) return;
    GameEffectEntry entry;
    // Reads the ETC table whatever the subtype is. Subtype 5 is an ETC entry here, whereas
    // FindEntry would take it for a monster entry.
    table->GetEtcEffect(id, subtype, &entry);
    Start(player, entry);
}

bool ClientSkillServices::StartEntityEffect(SceneGraphEntity* entity, uint32_t id, uint32_t subtype) {
    GameEffectEntry entry;
    if (!FindEntry(id, subtype, &entry)) return false;
    return Start(dynamic_cast<EntityObjectClass*>(entity), entry);
}

void ClientSkillServices::PlayKind49EntityEffect(SceneGraphEntity* entity) {
    ::PlayKind49EntityEffect(dynamic_cast<EntityObjectClass*>(entity));
}

bool ClientSkillServices::StartPositionEffect(const D3DXVECTOR3& position, uint32_t id, uint32_t subtype) {
    const GameEffectTable* table = GameEffectTable::GetInstance();
    CPlayer* local = CPlayer::GetLocalPlayer();
    // The effect belongs to the local player's list although it stands at a free position, so
    // nothing starts while there is no local player.
    EntityEffectList* list = ListOf(local);
    if (!table || !list) return false;
    GameEffectEntry entry;
    table->GetEtcEffect(static_cast<int32_t>(id), static_cast<int32_t>(subtype), &entry);
    if (!entry.IsValid()) return false;
    // kWorldPositionOwner fills the owner argument, as no entity carries this effect. A result of
    // -1 means that nothing was created.
    return CreatePositionGameEffect(position.x, position.y, position.z, kWorldPositionOwner, entry, list) !=
           -1;
}

void ClientSkillServices::StopEntityGameEffect(SceneGraphEntity* entity, uint32_t effectKey) {
    EntityEffectList* list = ListOf(entity);
    if (!list) return;
    // Subtypes fit in 16 bits, so a larger key can only be a handle. 0x042E0003 is passed on
    // whole, while 57 goes through the table lookup below.
    if (effectKey > 0xFFFF) {
        StopGameEffect(list, static_cast<int32_t>(effectKey), true);
        return;
    }
    GameEffectEntry entry;
    // FindEntry picks the table by the subtype's range, with owner 0. The effect id found is moved
    // into the high half to form a handle of its family: id 5 becomes 0x00050000.
    if (FindEntry(0, effectKey, &entry))
        StopGameEffect(list, static_cast<int32_t>(entry.m_EffectId << 16), true);
}

bool ClientSkillServices::IsHoldingPlayer(NetEntityClass2& entity) {
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    // True means that the step is refused. Without a fence manager the answer is false and moves
    // go on unhindered.
    return fences && fences->CheckEntityMove(entity);
}

void ClientSkillServices::ClampMoveTarget(D3DXVECTOR3* goal) {
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    if (fences && goal) *goal = fences->ClampMoveTarget(goal->x, goal->y, goal->z);
}

// The caster is the fence's owner and the target is the one taken in. The manager's false, given
// when the caster has no fence, is dropped here.
void ClientSkillServices::HoldInFence(NetEntityClass2& caster, NetEntityClass2& target) {
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance())
        fences->HoldInFence(caster.GetID(), target);
}

bool ClientSkillServices::CastingSkill(const NetEntityClass2* entity, uint16_t* skill,
                                       uint32_t* targetSerial) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    // Zero stands for no cast. A casting id that is missing from the learned skills also gives
    // false, because the target serial is read from the learned record.
    const uint16_t id = skills ? skills->GetCastingSkill() : 0;
    const LearnedSkill* learned = id != 0 ? skills->FindSkill(id) : nullptr;
    if (!learned) return false;
    // Either output may be null for a caller that wants only the other one, or just the yes or no.
    if (skill) *skill = id;
    if (targetSerial) *targetSerial = static_cast<uint32_t>(learned->m_TargetValue);
    return true;
}

bool ClientSkillServices::HasBattleModeEffect(const SceneGraphEntity* entity) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    return skills && (skills->HasSkillEffect(36897) || skills->HasSkillEffect(40975));
}

bool ClientSkillServices::ShouldHideEntity(const SceneGraphEntity* entity) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
    return skills && skills->ShouldHideEntity(CPlayer::GetLocalPlayer());
}

void ClientSkillServices::UpdateProjectiles() {
    if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance()) manager->Update();
}

void ClientSkillServices::RenderProjectiles() {
    if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance()) manager->Render();
}

bool ClientSkillServices::HasProjectile(const NetCommandRecord* command) {
    ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance();
    return manager && manager->IsWaitingFor(command);
}

void ClientSkillServices::DropCommandProjectiles(const NetCommandRecord* command) {
    if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance())
        manager->CancelCommand(command);
}

void ClientSkillServices::RefreshEntityStateEffect(NetEntityClass2* entity) {
    // The leading :: selects the free function. Unqualified, the name would find this member,
    // which takes no second argument.
    if (entity) ::RefreshEntityStateEffect(entity, false);
}

int ClientSkillServices::RefreshEquipStateEffect(NetEntityClass2* entity, bool weaponEquipped) {
    return EffectSynthesizer::RefreshEquipStateEffect(entity, weaponEquipped);
}

void ClientSkillServices::SwingTrails(CPlayer* player, bool restart) {
    EffectSynthesizer::SwingTrails(player, restart);
}

// The fishing line comes with the fishing manager.
void ClientSkillServices::RenderSubsystems(CPlayer* player) {
    if (player && !player->IsExtraPass()) EffectSynthesizer::RenderSwingTrails(player);
}

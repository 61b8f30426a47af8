/*
 * Answers targeting questions for the rest of the client and connects the hooks through which
 * entities, pursuit and mouse reach each other. The service methods mostly forward to an entity's
 * CBioticTarget record, to the mouse handler or to the user-control manager, and give a neutral
 * answer when the object is absent. InstallTargetingWiring supplies the input, party, guild and
 * weapon answers; InstallMouseAttackLinks ties pursuit and mouse picking to the same records. A
 * world pick is stored in the mouse handler, from where PickedEntity returns it. The hooks look up
 * their managers when called, so they can be installed before those managers exist.
 */
#include "shell/TargetingServicesImpl.h"

#include <cmath>

#include "entity/AttackRules.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/CPvPModeTimer.h"
#include "entity/EntityMovement.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/SkillAnimationTables.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "shell/CUserCtrlManager.h"
#include "shell/GameDocFrameClass.h"
#include "ui/CKeyboardInput.h"
#include "ui/CMouseHandler.h"
#include "ui/CUITextureMgr.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/skill/CBasicAction.h"
#include "world/SceneGraphClass.h"

TargetingServicesImpl& TargetingServicesImpl::Instance() {
    // Lives for the whole process: services may be asked for during the exit.
    static TargetingServicesImpl* instance = new TargetingServicesImpl;
    return *instance;
}

// Returns the id the mouse hooks last stored with SetPickedEntityId; it does not perform a new
// pick.
HalixID2 TargetingServicesImpl::PickedEntity() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    return mouse ? mouse->GetPickedEntityId() : HalixID2();
}

HalixID2 TargetingServicesImpl::SelectedEntity() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    return local ? local->GetBioticTarget().GetTarget() : HalixID2();
}

// False means no basic action is under way, and then neither output is written. Either pointer may
// be null when the caller wants only the other value.
bool TargetingServicesImpl::ActionTarget(ResHandle* picture, int* metres) {
    const CBasicAction& action = CBasicAction::Get();
    if (!action.IsActing()) return false;
    if (picture) {
        const CUITextureMgr* textures = CUITextureMgr::GetInstance();
        *picture = textures ? textures->GetTexture(action.GetIconTextureId(1)) : ResHandle{};
    }
    if (metres) {
        *metres = -1;
        // The distance stays -1 unless the local player, the scene graph, a non-null target id and
        // the target's entity are all there. Scene units are scaled by 0.01 and the fraction is
        // dropped: offsets of 750, 1000 and 0 give a length of 1250, hence 12.
        const CPlayer* local = CPlayer::GetLocalPlayer();
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        const HalixID2 id = local ? local->GetBioticTarget().GetTarget() : HalixID2();
        if (const SceneGraphEntity* target = graph && !id.IsNull() ? graph->FindEntity(id) : nullptr) {
            const D3DXVECTOR3 d = target->GetScenePosition() - local->GetPosition();
            *metres = static_cast<int>(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * 0.01f);
        }
    }
    return true;
}

HalixID2 TargetingServicesImpl::GetTarget(const NetEntityClass2* entity) {
    return entity ? entity->GetBioticTarget().GetTarget() : HalixID2();
}

HalixID2 TargetingServicesImpl::GetAttackableTarget(const NetEntityClass2* entity) {
    return entity ? entity->GetBioticTarget().GetAttackableTarget() : HalixID2();
}

HalixID2 TargetingServicesImpl::GetSelectedTarget(const NetEntityClass2* entity) {
    return entity ? entity->GetBioticTarget().GetSelectedTarget() : HalixID2();
}

// An id that resolves to a net entity in the scene goes through CPlayerTarget::ChangeTarget. A
// null id, an entity not in the scene or one of another type is written to the record as a bare
// id, so a target can be noted before its entity is found.
void TargetingServicesImpl::SetTarget(NetEntityClass2* entity, const HalixID2& id) {
    if (entity == nullptr) return;
    CBioticTarget& record = entity->GetBioticTarget();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* target = graph && !id.IsNull() ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(id)) : nullptr;
    if (target != nullptr)
        CPlayerTarget(record).ChangeTarget(target);
    else
        record.SetCurrentTarget(id);
}

void TargetingServicesImpl::ClearTargets(NetEntityClass2* entity) {
    if (entity) entity->GetBioticTarget().ClearTargets();
}

void TargetingServicesImpl::ClearSelectedTarget(NetEntityClass2* entity) {
    if (entity) entity->GetBioticTarget().ClearSelectedTarget();
}

// CPlayerTarget is a short-lived wrapper built around the entity's own record, so the change lands
// in that record. A null target is passed on as it is; only the entity is checked here.
void TargetingServicesImpl::SelectTargetChecked(NetEntityClass2* entity, NetEntityClass2* target) {
    if (entity) CPlayerTarget(entity->GetBioticTarget()).SelectTargetChecked(target);
}

void TargetingServicesImpl::ChangeTarget(NetEntityClass2* entity, NetEntityClass2* target) {
    if (entity) CPlayerTarget(entity->GetBioticTarget()).ChangeTarget(target);
}

void TargetingServicesImpl::SetSelectedTarget(NetEntityClass2* entity, const HalixID2& id) {
    if (entity) entity->GetBioticTarget().SetSelectedTarget(id);
}

void TargetingServicesImpl::SetTargetState(NetEntityClass2* entity, int32_t state) {
    if (entity) entity->GetBioticTarget().SetTargetState(state);
}

HalixID2 TargetingServicesImpl::GetMarkTarget(const NetEntityClass2* entity) {
    return entity ? entity->GetBioticTarget().GetPlayerMarkTarget() : HalixID2();
}

// With no entity the answer lies far in the past, so a caller that subtracts it from the current
// time sees a very long wait rather than a recent request.
double TargetingServicesImpl::GetAttackRequestTime(const NetEntityClass2* entity) {
    return entity ? entity->GetBioticTarget().GetAttackRequestTime() : -1.0e9;
}

// Changes the state alone; dropping the targets is a separate call, ClearTargets.
void TargetingServicesImpl::ResetInteractionMode(NetEntityClass2* entity) {
    if (entity) entity->GetBioticTarget().SetTargetState(CBioticTarget::kNothing);
}

// Only a CPlayer can be in walk mode; null and other entity types fail the cast and answer false.
bool TargetingServicesImpl::IsWalkMode(const NetEntityClass2* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    return player != nullptr && player->IsWalking();
}

void TargetingServicesImpl::ShowGroundMarker(NetEntityClass2* entity, const D3DXVECTOR3& point,
                                             bool refused) {
    if (entity == nullptr) return;
    CBioticTarget& record = entity->GetBioticTarget();
    // The flag is written on every call, so an accepted click clears an earlier refusal. The
    // refused point is replaced only on a refusal, and both are set before the marker is shown.
    record.SetNoAreaFlag(refused);
    if (refused) record.SetNoAreaPoint(point.x, point.y, point.z);
    CPlayerTarget(record).ShowGroundMarker(point.x, point.y, point.z);
}

namespace {
// The mode questions below all start from this pointer. Without a manager they answer false, so
// HasUserControl is the way to tell "mode off" from "no control yet".
const CUserCtrlManager* UserControl() {
    return CUserCtrlManager::GetInstance();
}
}  // namespace

bool TargetingServicesImpl::HasUserControl() {
    return UserControl() != nullptr;
}

bool TargetingServicesImpl::IsKeyboardControl() {
    const CUserCtrlManager* control = UserControl();
    return control && control->IsKeyControl();
}

bool TargetingServicesImpl::IsFollowing() {
    const CUserCtrlManager* control = UserControl();
    return control && control->IsFollowing();
}

bool TargetingServicesImpl::IsCameraMode() {
    const CUserCtrlManager* control = UserControl();
    return control && control->IsCameraMode();
}

bool TargetingServicesImpl::IsCameraHeld() {
    const CUserCtrlManager* control = UserControl();
    return control && control->IsCameraHeld();
}

bool TargetingServicesImpl::IsKeyboardMoving() {
    const CUserCtrlManager* control = UserControl();
    return control && control->IsKeyboardMoving();
}

// The movement controller is the key-control mode.
bool TargetingServicesImpl::MovementActive() {
    return IsKeyboardControl();
}

// Fills the shared hook tables; running it again merely assigns the same functions.
void InstallTargetingWiring() {
    TargetingHooks& hooks = GetTargetingHooks();
    hooks.forceAttack = [] {
        CKeyboardInput* keyboard = CKeyboardInput::GetInstance();
        return keyboard != nullptr && keyboard->IsForceAttack();
    };
    hooks.isPartyMember = [](uint32_t serial) { return CPartyData::Instance().IsPartyMember(serial); };
    hooks.hasGuildData = [] { return GuildDataManager::Instance().HasGuild(); };
    hooks.isMyGuild = [](int32_t guild) { return GuildDataManager::Instance().IsMyGuild(guild); };
    hooks.isAllianceGuild = [](int32_t guild) { return GuildDataManager::Instance().IsAllianceGuild(guild); };
    hooks.isAlliedWithMyGuild = [](int32_t guild) {
        return GuildDataManager::Instance().IsAlliedWithMyGuild(guild);
    };
    hooks.pvpMode = [](const CPlayer* player) { return GetEntityPvPMode(player); };
    // Each player's own slots: remote players wear their weapons in the managers they took from the pool.
    hooks.weaponType = [](const CPlayer* player) {
        // Code 0 stands for a player without slots as well as for no player at all.
        const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
        return slots ? slots->GetWeaponTypeCode() : 0;
    };
    hooks.clearCursorPick = [] {
        if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->ClearCursorPick();
    };

    // Goes through a static function, so no manager pointer is needed here.
    GetEntityMovementHooks().isAutoMode = [] { return CUserCtrlManager::IsAutoMode(); };

    // Two paths lead to the same choice of animations: the player's own hook, and the item slots'
    // hook below.
    GetPlayerHooks().selectWeaponAnimations = [](CPlayer* player) {
        if (player) SelectWeaponAnimationsFor(*player);
    };
    GetItemSlotHooks().selectWeaponAnimations = [](NetEntityClass2* owner) {
        // A slot manager's owner is handed over as a general net entity, so owners that are not
        // players are passed over.
        if (auto* player = dynamic_cast<CPlayer*>(owner)) SelectWeaponAnimationsFor(*player);
    };
}

// Use it as a pair around the entity drawing: true finds the occluding object, false forgets it,
// so that no occluder is carried over into other drawing.
void TargetingServicesImpl::MouseFrame(bool begin) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    if (begin)
        mouse->UpdateOccluder();
    else
        mouse->ClearOccluder();
}

void TargetingServicesImpl::ClickWorldUnderCursor() {
    if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->ClickWorldThroughInterface();
}

namespace {
// Null and entities that are not CBiotic give no record, which the pursuit hooks turn into a
// default answer or no action. The record is writable even when reached through a const entity, so
// getters and setters share this one lookup.
CBioticTarget* PursuitRecord(const NetEntityClass2* entity) {
    const auto* biotic = dynamic_cast<const CBiotic*>(entity);
    return biotic ? &biotic->GetBioticTarget() : nullptr;
}
}  // namespace

void InstallMouseAttackLinks() {
    // The pursuit keeps its target state in each entity's targeting record.
    NetEntityPursuitHooks& pursuit = GetNetEntityPursuitHooks();
    // State 0 is the answer for an entity without a record.
    pursuit.targetState = [](const NetEntityClass2* entity) {
        CBioticTarget* record = PursuitRecord(entity);
        return record ? record->GetTargetState() : 0;
    };
    pursuit.setTargetState = [](NetEntityClass2* entity, int32_t state) {
        if (CBioticTarget* record = PursuitRecord(entity)) record->SetTargetState(state);
    };
    // Entities other than players have no PvP flags, so they answer 0.
    pursuit.pvpFlags = [](const NetEntityClass2* entity) {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        return player ? player->GetPvpFlags() : 0u;
    };
    pursuit.setMarkTarget = [](NetEntityClass2* entity, const HalixID2& id) {
        if (CBioticTarget* record = PursuitRecord(entity)) record->SetPlayerMarkTarget(id);
    };
    // Party membership is looked up by the serial inside the entity's id, not by the entity
    // object.
    pursuit.isPartyMember = [](const NetEntityClass2* entity) {
        return entity && CPartyData::Instance().IsPartyMember(entity->GetID().m_ID);
    };
    // Writes the time that GetAttackRequestTime later returns from the same record.
    pursuit.setTargetTime = [](NetEntityClass2* entity, float seconds) {
        if (CBioticTarget* record = PursuitRecord(entity)) record->SetAttackRequestTime(seconds);
    };
    // The attack request's force byte is the keyboard's force-attack, as the targeting rules read it.
    pursuit.isForceAttack = [] {
        // The hook is looked up at the moment of the call, so this function may be installed
        // before InstallTargetingWiring; until forceAttack is filled the answer is false.
        const TargetingHooks& targeting = GetTargetingHooks();
        return targeting.forceAttack && targeting.forceAttack();
    };
    // A player's skill phases play the race tables' animations; monsters choose theirs in their states.
    pursuit.skillAnimation = [](NetEntityClass2* entity, uint16_t skill, bool fire) {
        // -1 tells the caller that no player animation applies. For players the fire flag chooses
        // between the firing and the casting table.
        if (!entity || !entity->IsPlayer()) return -1;
        return fire ? GetSkillFireAnimation(skill, entity) : GetSkillCastAnimation(skill, entity);
    };
    // Lets the targeting rules send an attack without knowing the entity's network code.
    GetTargetingHooks().sendAttackRequest = [](NetEntityClass2* entity) {
        if (entity) entity->SendAttackRequest();
    };
    // The game frame's clicks and hover ask the mouse handler's world pick; the picked entity is what
    // the targeting service answers as picked.
    GameFrameMouseHooks& mouse = GameDocFrameClass::MouseHooks();
    mouse.pickUnderCursor = [](HalixID2* entity, D3DXVECTOR3* ground) {
        CMouseHandler* handler = CMouseHandler::GetInstance();
        // Without a mouse handler neither output is written, so callers may read them only after a
        // true result or after setting them beforehand.
        if (!handler) return false;
        // The origin serves as the mark for "no ground found", so the point must start there for
        // the test at the end.
        D3DXVECTOR3 point(0.0f, 0.0f, 0.0f);
        // The pick never sets the current target itself: the click rules ask whether the picked entity
        // already is the target (a first click selects, a second one acts) and set it where they select.
        SceneGraphEntity* picked = handler->PickUnderCursor(&point, false);
        *entity = picked ? picked->GetSceneKey() : HalixID2();
        *ground = point;
        // Stored even when nothing was picked: the null id replaces the previous pick, which
        // PickedEntity would otherwise keep returning.
        handler->SetPickedEntityId(*entity);
        // A click counts when it meets an entity or any ground point other than the origin. Empty
        // ground at (120, 0, 80) gives true with a null entity id; no entity and (0, 0, 0) give
        // false.
        return picked != nullptr || point != D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    };
    // The hover version: it looks for entities only, and likewise overwrites the stored pick with
    // a null id when the cursor is over none.
    mouse.pickEntityUnderCursor = [] {
        CMouseHandler* handler = CMouseHandler::GetInstance();
        SceneGraphEntity* picked = handler ? handler->PickEntityUnderCursor() : nullptr;
        const HalixID2 id = picked ? picked->GetSceneKey() : HalixID2();
        if (handler) handler->SetPickedEntityId(id);
        return id;
    };
    // Judged from the local player's side; without a local player or a target nothing is
    // attackable.
    mouse.isAttackable = [](NetEntityClass2* target) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        return player && target && player->IsAttackable(target);
    };
}

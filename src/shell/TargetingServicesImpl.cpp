#include "shell/TargetingServicesImpl.h"

#include <string>

#include "core/ClientLog.h"
#include "entity/AttackRules.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "item/ItemSlotHooks.h"
#include "ui/CKeyboardInput.h"
#include "ui/CMouseHandler.h"
#include "windows/chat/CPartyData.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/siege/CPvPModeTimer.h"
#include "world/SceneGraphClass.h"

TargetingServicesImpl& TargetingServicesImpl::Instance() {
    // Lives for the whole process: services may be asked for during the exit.
    static TargetingServicesImpl* instance = new TargetingServicesImpl;
    return *instance;
}

void TargetingServicesImpl::Unserved(const char* operation) {
    ClientLogOnce(std::string("targeting.standin.") + operation,
                  "targeting: %s asked; no basic-action or user-control manager yet", operation);
}

HalixID2 TargetingServicesImpl::PickedEntity() {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    return mouse ? mouse->GetPickedEntityId() : HalixID2();
}

HalixID2 TargetingServicesImpl::SelectedEntity() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    return local ? local->GetBioticTarget().GetTarget() : HalixID2();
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

void TargetingServicesImpl::ResetInteractionMode(NetEntityClass2* entity) {
    if (entity) entity->GetBioticTarget().SetTargetState(CBioticTarget::kNothing);
}

bool TargetingServicesImpl::IsWalkMode(const NetEntityClass2* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    return player != nullptr && player->IsWalking();
}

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
    hooks.pvpMode = [](const CPlayer* player) { return CPvPModeTimer::GetMode(player); };

    GetPlayerHooks().selectWeaponAnimations = [](CPlayer* player) {
        if (player) SelectWeaponAnimationsFor(*player);
    };
    GetItemSlotHooks().selectWeaponAnimations = [](NetEntityClass2* owner) {
        if (auto* player = dynamic_cast<CPlayer*>(owner)) SelectWeaponAnimationsFor(*player);
    };
}

void TargetingServicesImpl::MouseFrame(bool begin) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!mouse) return;
    if (begin)
        mouse->UpdateOccluder();
    else
        mouse->ClearOccluder();
}

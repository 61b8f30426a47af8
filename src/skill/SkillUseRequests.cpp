// The local player's skill use: tested, queued, sent as 0x1602 (or 0x160A for skills that consume
// items) and held as pending until the server answers or the request times out.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"
#include "skill/SkillIdList.h"
#include "skill/SkillRequestHooks.h"
#include "skill/SkillUseSupport.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

using skilluse::InSafeZone;
using skilluse::Refuse;

constexpr uint32_t kModeNone = 0;
constexpr uint32_t kModeOther = 2;
constexpr uint32_t kModeArea = 5;
constexpr uint32_t kModeOtherEntity = 0x80000000u;
constexpr uint32_t kModeSelf = 0x80000001u;
constexpr uint32_t kModeGround = 0x80000003u;
constexpr uint32_t kModeOwnPosition = 0x80000004u;
constexpr uint32_t kModeNoTarget = 0x80000006u;

constexpr uint16_t kUseMessage = 0x1602;
constexpr uint16_t kItemUseMessage = 0x160A;
constexpr uint16_t kStopAttackMessage = 0x1308;
constexpr size_t kUseBodySize = 20;
constexpr size_t kItemUseBodySize = 52;

constexpr int32_t kChannelNotice = 6;
constexpr int32_t kChannelSkill = 10;
constexpr int32_t kChannelAction = 12;
constexpr int32_t kResultBusy = -93;
constexpr int32_t kResultInvalidTarget = -97;
constexpr int32_t kResultSetAMissing = -28;
constexpr int32_t kTargetWindow = 20;
constexpr uint32_t kMarkedTargetState = 2;
constexpr uint32_t kPortalSkill = 4115;
constexpr uint32_t kFenceSkill = 279;
constexpr uint32_t kFreeManaEffect = 292;

// Requests in these modes wait at the head of the queue for a position: ProcessRequestQueue leaves
// them there and SendGroundRequest sends them.
bool IsAreaMode(uint32_t mode) {
    return mode == kModeArea || mode == kModeGround;
}

// A missing skill or SkillInfo gives kModeNone, so any other mode tells the caller that both
// exist.
uint32_t TargetMode(const LearnedSkill* skill) {
    const SkillInfo* info = skill ? skill->GetSkillInfo() : nullptr;
    return info ? static_cast<uint32_t>(info->valueD) : kModeNone;
}

// Kind 0 covers a missing skill or SkillInfo, and SendQueuedRequest refuses it through its default
// case.
uint8_t KindOf(const LearnedSkill* skill) {
    const SkillInfo* info = skill ? skill->GetSkillInfo() : nullptr;
    return info ? info->kind : 0;
}

float Now() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<float>(system->GetElapsedTime()) : 0.0f;
}

// The 20-byte use body, field by field.
std::vector<uint8_t> UseBody(uint8_t mode, uint16_t skillId, uint32_t targetId, uint8_t forceAttack,
                             const D3DXVECTOR3& position) {
    ByteWriter w;
    w.U8(mode).U16(skillId).U32(targetId).U8(forceAttack);
    w.F32(position.x).F32(position.y).F32(position.z).U8(0);
    return w.Bytes();
}

// Accepts null, since the cast then gives null too. Both ends of the period count: with a
// protection time of 10, an elapsed 10 is still protected and 10.5 is not. A negative elapsed
// value means no protection.
bool BattleZoneProtected(const NetEntityClass2* entity) {
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    if (player == nullptr) return false;
    const float value = player->GetProtectionElapsed();
    return value >= 0.0f && player->GetZoneProtectionTime() >= value;
}

}  // namespace

// One table for the whole program, built on the first call. A hook may be unset, so callers test
// it before they call it.
SkillRequestHooks& GetSkillRequestHooks() {
    static SkillRequestHooks s_Hooks;
    return s_Hooks;
}

// Tests a use and queues it; only the toggle kinds are sent from here. A return of 1 therefore
// usually means "queued", not "sent": ProcessRequestQueue sends the request later, or
// SendGroundRequest once an area skill has its position. 0 means the use was refused, in some
// cases without any message to the player.
int CSkillSlotManager::UseSkill(uint32_t skillId) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (player == nullptr || m_pOwner == nullptr) return 0;
    if (auto& ui = GetSkillRequestHooks().mainInterfaceExists; ui && !ui()) return 0;
    if (m_pOwner == player) {
        if (BattleZoneProtected(player)) {
            Refuse(1800005, kChannelNotice);
            return 0;
        }
        const HalixID2 current = player->GetBioticTarget().GetTarget();
        // The upper 16 bits of m_Type must be 3 before the scene is searched; 0x30005 >> 16 is 3,
        // for example. A null entity counts as unprotected.
        if ((current.m_Type >> 16) == 3 && BattleZoneProtected(FindSceneNetEntity(current))) {
            Refuse(1800004, kChannelNotice);
            return 0;
        }
        if (IsInExclusiveGroup(skillId) && HasExclusiveGroupEffect()) {
            Refuse(9082, kChannelAction);
            return 0;
        }
        const HalixItemSlotManager* items = player->GetItemSlots();
        if (!Services().ItemWindows().IsUseItemIdle(player) || (items && items->IsUseRequestPending())) {
            Refuse(1400006, kChannelAction);
            return 0;
        }
        // Only one request may await its answer. Further uses are dropped silently until
        // m_pPendingRequest is null again.
        if (m_pPendingRequest != nullptr) return 0;
    }

    LearnedSkill* skill = FindSkill(skillId);
    if (skill == nullptr) return 0;
    if (m_bRequestLock || skill->m_State == LearnedSkill::kCooling) {
        ReportSkillError(kResultBusy);
        return 0;
    }
    const uint32_t mode = TargetMode(skill);
    if (player->GetState().m_Value == 0xE0001 && IsAreaMode(mode)) return 0;

    // The flag is read once and copied into the request, so a later change of the hook's answer
    // doesn't alter a use that is already queued. An unset hook counts as no forced attack.
    auto& force = GetNetEntityPursuitHooks().isForceAttack;
    m_bForceAttack = force && force() ? 1 : 0;
    SkillRequest request;
    request.skillId = static_cast<int32_t>(skillId);
    request.forceAttack = m_bForceAttack;
    const uint8_t kind = KindOf(skill);
    // These kinds bypass the queue and leave a waiting request untouched. The list must match the
    // cases that SendQueuedRequest passes to SendToggleRequest.
    if (IsSkillIdIn(kind, {1, 3, 5, 144})) {
        request.target = player->GetID();
        return SendQueuedRequest(request) ? 1 : 0;
    }

    // These modes need no chosen target, so the player's own id fills the request. For the two
    // area modes the position is still open here; SetQueuedPosition supplies it later.
    if (IsSkillIdIn(mode, {kModeNone, kModeArea, kModeGround, kModeSelf, kModeNoTarget, kModeOwnPosition})) {
        if (!CheckUseState(skill, player)) return 0;
        // Clearing first lets the newest use replace a waiting one, so the queue holds at most
        // this one request.
        m_RequestQueue.clear();
        request.target = player->GetID();
        m_RequestQueue.push_back(request);
        return 1;
    }

    CBioticTarget& targeting = player->GetBioticTarget();
    // Without a target, a beneficial skill falls back on the player through the pending target,
    // while other skills are refused.
    if (!targeting.HasTarget()) {
        if (!IsBeneficialSkill(skill->GetSkillInfo())) {
            Refuse(1626, kChannelSkill);
            Services().Sound().PlaySystemVoice("SystemVoice\\sys_voice09.wav");
            return 0;
        }
        targeting.SetPendingTarget(player->GetID());
        if (auto& open = GetSkillRequestHooks().openWindow) open(kTargetWindow);
    }
    const HalixID2 targetId = targeting.HasTarget() ? targeting.GetTarget() : targeting.GetPendingTarget();
    NetEntityClass2* target = FindSceneNetEntity(targetId);
    // The switch below uses target without a null test of its own, so it depends on CheckTarget
    // having refused a null one.
    if (!CheckTarget(skill, target) || !CheckUseState(skill, target)) return 0;
    switch (target->GetKind()) {
        case 3:
            if (!CheckPlayerTarget(skill, target)) return 0;
            break;
        case 4:
            if (!CheckMonsterTarget(skill, target)) return 0;
            break;
        case 65:
            // Kinds 16 and 48, which SendQueuedRequest sends as casts, can't be aimed at an entity
            // of kind 65; the other kinds can.
            if (kind == 16 || kind == 48) {
                ReportSkillError(kResultInvalidTarget);
                return 0;
            }
            break;
        default:
            break;
    }
    m_RequestQueue.clear();
    request.target = target->GetID();
    m_RequestQueue.push_back(request);
    return 1;
}

// The first guild test that fails ends the call with 0 before UseSkill can queue or send anything.
int CSkillSlotManager::UseSkillChecked(uint32_t skillId) {
    if (!CheckGuildEffectLimit(skillId) || !CheckGuildWarZone(skillId) || !CheckGuildSkillCost(skillId))
        return 0;
    return UseSkill(skillId);
}

// Takes at most one request per call and none while an answer is pending. True means a request was
// taken off for sending, even if SendQueuedRequest then refused it.
bool CSkillSlotManager::ProcessRequestQueue() {
    if (m_pPendingRequest != nullptr) return false;
    while (!m_RequestQueue.empty()) {
        // A copy, because the send can remove the head from the queue and a reference would then
        // dangle.
        const SkillRequest request = m_RequestQueue.front();
        LearnedSkill* skill = FindSkill(static_cast<uint32_t>(request.skillId));
        if (skill == nullptr) return false;
        // An area request stays at the head until SendGroundRequest sends it, CancelQueuedSkills
        // clears it or a new use replaces it.
        if (IsAreaMode(TargetMode(skill))) return false;
        // A skill that has left the idle state since it was queued loses its request, and the loop
        // goes on to the next one.
        if (skill->m_State != LearnedSkill::kIdle) {
            m_RequestQueue.pop_front();
            continue;
        }
        // The result is ignored on purpose of the flow below: a refused request is dropped, not
        // tried again on the next call.
        SendQueuedRequest(request);
        // The send may already have emptied the queue (a ground request drops its head itself).
        if (!m_RequestQueue.empty()) m_RequestQueue.pop_front();
        return true;
    }
    return false;
}

// Weapon and ammunition are tested for every kind before the kind picks the sender. Ground
// requests don't pass through here; SendGroundRequest runs its own checks.
bool CSkillSlotManager::SendQueuedRequest(const SkillRequest& request) {
    LearnedSkill* skill = FindSkill(static_cast<uint32_t>(request.skillId));
    if (skill == nullptr) return false;
    if (!CheckWeaponRequirement(skill->m_SkillId) || !CheckAmmunition(skill)) return false;
    switch (KindOf(skill)) {
        case 1:
        case 3:
        case 5:
        case 144:
            return SendToggleRequest(request);
        case 8:
        case 80:
            return SendTargetRequest(request);
        case 16:
        case 48:
            return SendCastRequest(request);
        default:
            return false;
    }
}

// False means only that the player or the skill is missing. A refused state or a failed send still
// returns true, so callers can't take true as proof that a message went out.
bool CSkillSlotManager::SendToggleRequest(const SkillRequest& request) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    LearnedSkill* skill = FindSkill(static_cast<uint32_t>(request.skillId));
    if (player == nullptr || skill == nullptr) return false;
    // EntitySend returns 0 for success, so 1 stands for "not sent" until a send replaces it.
    int sent = 1;
    if (CheckUseState(skill, player)) {
        // A skill already in use is asked to switch off (0), any other to switch on (1).
        const uint8_t mode = skill->m_State == LearnedSkill::kUsed ? 0 : 1;
        const std::vector<uint8_t> body =
            UseBody(mode, skill->m_SkillId, player->GetID().m_ID, request.forceAttack, D3DXVECTOR3(0, 0, 0));
        sent = EntitySend(kUseMessage, body.data());
        m_LastRequestTarget = player->GetID();
    } else {
        constexpr uint16_t kSwitchOffSkill = 1028;
        // After a refused state, skill 1028 can still be switched off, but only while it is active
        // and the busy end lies after the busy time: an end of 12 against a time of 10 sends, 10
        // against 10 doesn't.
        if (skill->m_SkillId != kSwitchOffSkill || !IsSkillActive(kSwitchOffSkill) ||
            !(player->GetBusyEndTime() > player->GetBusyTime()))
            return true;
        const std::vector<uint8_t> body =
            UseBody(0, kSwitchOffSkill, player->GetID().m_ID, request.forceAttack, D3DXVECTOR3(0, 0, 0));
        sent = EntitySend(kUseMessage, body.data());
    }
    // The times are recorded, but m_pPendingRequest is not set, so a toggle doesn't hold up the
    // next request.
    if (sent == 0) {
        const float now = Now();
        skill->m_fCoolDownStart = now;
        SetLastRequestTime(now);
    }
    return true;
}

// Tries the item message first and uses the plain 0x1602 when that doesn't apply. Only a
// successful send marks the skill as pending; after a failure the times stay as they were.
bool CSkillSlotManager::SendUseRequest(LearnedSkill* skill, const SkillRequest& request, uint32_t targetId,
                                       const D3DXVECTOR3& position) {
    int sent = 0;
    if (!SendItemSkillRequest(skill->m_SkillId, request)) {
        const std::vector<uint8_t> body =
            UseBody(1, skill->m_SkillId, targetId, request.forceAttack, position);
        sent = EntitySend(kUseMessage, body.data());
    } else {
        // SendItemSkillRequest returns true once it has tried to send, whatever came of it, so the
        // real outcome has to be fetched from this member.
        sent = m_nLastItemSendResult;
    }
    if (sent != 0) return false;
    MarkRequestSent(skill);
    return true;
}

// Must follow a successful send only: the pointer set here blocks UseSkill and ProcessRequestQueue
// until the request is settled. It points at the learned skill itself, not at a copy.
void CSkillSlotManager::MarkRequestSent(LearnedSkill* skill) {
    const float now = Now();
    m_pPendingRequest = skill;
    skill->m_fCoolDownStart = now;
    SetLastRequestTime(now);
}

// In the marked state the attack is stopped and the mark emptied before the new target is
// selected; in other states only the selection changes.
void CSkillSlotManager::LeaveMarkedTarget(CPlayer* player, const HalixID2& target) {
    CBioticTarget& targeting = player->GetBioticTarget();
    if (targeting.GetTargetState() == kMarkedTargetState) {
        EntitySend(kStopAttackMessage, nullptr);
        targeting.SetPlayerMarkTarget(HalixID2());
    }
    targeting.SetSelectedTarget(target);
}

// All checks come before the targeting is touched, so a refused request leaves the player's
// current target alone.
bool CSkillSlotManager::SendTargetRequest(const SkillRequest& request) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    LearnedSkill* skill = FindSkill(static_cast<uint32_t>(request.skillId));
    if (player == nullptr || skill == nullptr) return false;
    NetEntityClass2* target = FindSceneNetEntity(request.target);
    if (!CheckTarget(skill, target) || !CheckUseState(skill, target)) return false;
    // Effect 292 lifts the mana test: CheckMana isn't even called while it is present.
    if (!HasSkillEffect(kFreeManaEffect) && !CheckMana(skill)) return false;
    if (!CheckTargetPosition(skill, target) || !CheckPartyUse(skill) || !CheckRange(skill, target))
        return false;

    constexpr uint16_t kClearingSkill = 143;
    if (skill->m_SkillId == kClearingSkill)
        player->GetBioticTarget().ClearTargets();
    else
        LeaveMarkedTarget(player, request.target);

    return SendUseRequest(skill, request, target->GetID().m_ID, D3DXVECTOR3(0, 0, 0));
}

// The target mode decides which entity is checked, what position is sent and which target remains
// selected. As in SendTargetRequest, the targeting changes only after the last check.
bool CSkillSlotManager::SendCastRequest(const SkillRequest& request) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    LearnedSkill* skill = FindSkill(static_cast<uint32_t>(request.skillId));
    if (player == nullptr || skill == nullptr) return false;
    const uint16_t id = skill->m_SkillId;
    constexpr uint32_t kChargeFeature = 145;
    constexpr uint16_t kChargeSkill = 1077;
    if (id == kChargeSkill && CFeatureSwitch::Instance().IsEnabled(kChargeFeature)) {
        const EntityStatRecord* stats = player->GetStats();
        float second = 0.0f;
        // Copies bytes 4 to 7 of m_A as a float. Without stats the value stays 0, which passes the
        // test below; only a negative one refuses the skill.
        if (stats) std::memcpy(&second, reinterpret_cast<const uint8_t*>(stats->m_A) + 4, sizeof second);
        if (second < 0.0f) {
            ReportSkillError(11);
            return false;
        }
    }
    if ((id == 192 || id == 174) && player->GetState().m_Value == 0x120002) return false;

    const uint32_t mode = TargetMode(skill);
    NetEntityClass2* target = nullptr;
    // The player is the target in both modes, so no range test is made.
    if (mode == kModeOwnPosition || mode == kModeSelf) {
        if (!CheckOwnPosition(skill) || !CheckUseState(skill, player)) return false;
        target = player;
    } else if (mode != kModeNone) {
        target = FindSceneNetEntity(request.target);
        if (!CheckTarget(skill, target) || !CheckTargetPosition(skill, target) ||
            !CheckRange(skill, target) || !CheckUseState(skill, target))
            return false;
    }
    if (!HasSkillEffect(kFreeManaEffect) && !CheckMana(skill)) return false;
    if (!CheckPartyUse(skill)) return false;
    // Either the set's effect or effect 1086 is enough for these two skills; the error is reported
    // only when both are absent.
    if ((id == 1071 || id == 1092) && !HasEffectFromSetA() && !HasSkillEffect(1086)) {
        ReportSkillError(kResultSetAMissing);
        return false;
    }

    // With no entity, as in kModeNone, the queued id is sent; UseSkill filled it with the player's
    // own.
    const uint32_t targetId = target ? target->GetID().m_ID : request.target.m_ID;
    const D3DXVECTOR3 position = mode == kModeOwnPosition ? player->GetPosition() : D3DXVECTOR3(0, 0, 0);
    CBioticTarget& targeting = player->GetBioticTarget();
    targeting.ClearTargets();
    if (mode == kModeOther || mode == kModeOtherEntity) {
        // Exactly one of the two is set after the clearing above: the pending target for skills
        // that ask for it, the selected target for the rest.
        if (IsPendingTargetSkill(id))
            targeting.SetPendingTarget(request.target);
        else
            targeting.SetSelectedTarget(request.target);
    } else if (mode == kModeNone && !targeting.GetPlayerMarkTarget().IsNull()) {
        targeting.SetSelectedTarget(targeting.GetPlayerMarkTarget());
    }

    return SendUseRequest(skill, request, targetId, position);
}

// Sends the area request at the head, using the position SetQueuedPosition stored in it. Any
// refusal leaves the request queued, so another position can be tried; only a successful send
// removes it.
bool CSkillSlotManager::SendGroundRequest() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (player == nullptr || m_RequestQueue.empty()) return false;
    const SkillRequest request = m_RequestQueue.front();
    LearnedSkill* skill = FindSkill(static_cast<uint32_t>(request.skillId));
    if (skill == nullptr || !IsAreaMode(TargetMode(skill))) return false;
    if (!CheckMana(skill) || !CheckPartyUse(skill)) return false;
    const D3DXVECTOR3 at(request.position[0], request.position[1], request.position[2]);
    // Both the player's place and the aimed point must lie outside safe zones.
    if (InSafeZone(player->GetPosition()) || InSafeZone(at)) {
        Refuse(1633, kChannelSkill);
        return false;
    }
    // The fence skill can't be placed inside an existing fence, nor in the second guild war zone
    // unless the player's phase is 3. Each test is skipped when its manager or map doesn't exist.
    if (skill->m_SkillId == kFenceSkill) {
        CircleFenceManager* fences = CircleFenceManager::GetInstance();
        if (fences && fences->FindFenceContaining(at.x, at.y, at.z)) {
            Refuse(3606, kChannelSkill);
            return false;
        }
        CRegionAttrMap* regions = GetRegionAttrMap();
        if (regions && regions->IsInSecondGuildWarZone(at) && player->GetGuildWarPhase() != 3) {
            ReportSkillError(10);
            return false;
        }
    }
    // The message names the player as target; the aimed point travels in the position fields.
    const std::vector<uint8_t> body =
        UseBody(1, skill->m_SkillId, player->GetID().m_ID, request.forceAttack, at);
    player->GetBioticTarget().ClearTargets();
    if (skill->m_SkillId == kFenceSkill)
        SetGroundTargetPosition(kFenceSkill, SkillPosition{at.x, at.y, at.z});
    if (EntitySend(kUseMessage, body.data()) != 0) return false;
    MarkRequestSent(skill);
    if (!m_RequestQueue.empty()) m_RequestQueue.pop_front();
    return true;
}

// Handles the few skills that name carried items in their message. False means nothing was sent
// and SendUseRequest falls back on 0x1602; true means a send was tried, with its outcome in
// m_nLastItemSendResult.
bool CSkillSlotManager::SendItemSkillRequest(uint32_t skillId, const SkillRequest& request) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (player == nullptr) return false;
    std::vector<SkillRequestItem> items;
    D3DXVECTOR3 position(0, 0, 0);
    // An item that isn't carried is left out without refusing the skill, so the list may be
    // shorter than the kinds asked for.
    auto take = [&](uint32_t itemKind) {
        SkillRequestItem item;
        if (FindCarriedItem(itemKind, &item)) items.push_back(item);
    };
    switch (skillId) {
        case 2091:
            take(165);
            break;
        case 2094:
            take(164);
            break;
        case 2097:
            take(163);
            break;
        case 2099:
            take(165);
            take(164);
            take(163);
            break;
        case kPortalSkill: {
            SkillRequestItem item;
            auto& held = GetSkillRequestHooks().portalWarpItem;
            // Without a hook or a held item the function returns false before anything is sent.
            if (!held || !held(&item)) return false;
            items.push_back(item);
            position = player->GetPosition();
            break;
        }
        default:
            return false;
    }
    ByteWriter w;
    w.U8(1).U16(static_cast<uint16_t>(skillId)).U32(request.target.m_ID).U8(request.forceAttack);
    w.F32(position.x).F32(position.y).F32(position.z);
    // Three entries are written whatever was found, which keeps the length fixed: 20 bytes before
    // them, 3 times 10 here and 2 after make 52. If skill 2099 finds only kinds 165 and 163, they
    // fill the first two entries, the third is blank and the count is 2.
    for (size_t i = 0; i < 3; ++i) {
        const SkillRequestItem item = i < items.size() ? items[i] : SkillRequestItem{};
        w.U32(item.itemType).U32(item.itemId).U8(item.inventory).U8(item.slot);
    }
    w.U8(static_cast<uint8_t>(items.size())).U8(0);
    m_nLastItemSendResult = EntitySend(kItemUseMessage, w.Bytes().data());
    // The flag is raised only after a successful send; HandleUseResult lowers it when the answer
    // arrives.
    if (skillId == kPortalSkill && m_nLastItemSendResult == 0)
        if (auto& sent = GetSkillRequestHooks().setPortalWarpSent) sent(true);
    return true;
}

// Writes to out only when an item is found; on false its old contents remain.
bool CSkillSlotManager::FindCarriedItem(uint32_t itemKind, SkillRequestItem* out) const {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    const HalixItemSlotManager* items = player ? player->GetItemSlots() : nullptr;
    const HalixItem* item = items ? items->FindItemOfKind(static_cast<int32_t>(itemKind)) : nullptr;
    if (!item) return false;
    out->itemType = item->GetID().m_Type;
    out->itemId = item->GetID().m_ID;
    out->inventory = static_cast<uint8_t>(item->GetInven());
    out->slot = static_cast<uint8_t>(item->GetSlot());
    return true;
}

// A head whose skill is no longer found has kModeNone and so counts as no area skill.
bool CSkillSlotManager::IsQueuedAreaSkill() const {
    if (m_RequestQueue.empty()) return false;
    return IsAreaMode(TargetMode(FindSkill(static_cast<uint32_t>(m_RequestQueue.front().skillId))));
}

bool CSkillSlotManager::IsQueuedGroundSkill() const {
    if (m_RequestQueue.empty()) return false;
    return TargetMode(FindSkill(static_cast<uint32_t>(m_RequestQueue.front().skillId))) == kModeGround;
}

// The size comes from a different place for each mode: level value 3 for kModeArea, the skill's
// range for kModeGround. -1 stands for an empty queue, another mode or missing level data.
int32_t CSkillSlotManager::GetQueuedAreaSize() const {
    if (m_RequestQueue.empty()) return -1;
    const LearnedSkill* skill = FindSkill(static_cast<uint32_t>(m_RequestQueue.front().skillId));
    const uint32_t mode = TargetMode(skill);
    if (mode == kModeArea) {
        // No null test is needed on skill here, as TargetMode gives a mode other than kModeNone
        // only for an existing skill.
        const SkillLevelInfo* level = skill->GetLevelInfo();
        return level ? static_cast<int32_t>(level->Value(3)) : -1;
    }
    if (mode == kModeGround) return skill->GetSkillInfo()->range;
    return -1;
}

// Only kModeGround has a radius, taken from level value 4; a kModeArea head gives -1 although
// GetQueuedAreaSize may return a size for it.
float CSkillSlotManager::GetQueuedAreaRadius() const {
    if (m_RequestQueue.empty()) return -1.0f;
    const LearnedSkill* skill = FindSkill(static_cast<uint32_t>(m_RequestQueue.front().skillId));
    if (TargetMode(skill) != kModeGround) return -1.0f;
    const SkillLevelInfo* level = skill->GetLevelInfo();
    return level ? static_cast<float>(level->Value(4)) : -1.0f;
}

// Changes the queued request in place, and can be called repeatedly while the player aims. Without
// an area request at the head it does nothing.
void CSkillSlotManager::SetQueuedPosition(const D3DXVECTOR3& position) {
    if (!IsQueuedAreaSkill()) return;
    SkillRequest& head = m_RequestQueue.front();
    head.position[0] = position.x;
    head.position[1] = position.y;
    head.position[2] = position.z;
}

// Requests of other modes are kept, since they need no position and go out through
// ProcessRequestQueue.
void CSkillSlotManager::CancelQueuedSkills() {
    if (IsQueuedAreaSkill()) m_RequestQueue.clear();
}

// Compares no times itself; every call goes straight to RequestCastCancel.
void CSkillSlotManager::CheckCooldownMismatch() {
    RequestCastCancel();
}

// A nonzero result frees the pending slot here and reports the error. Zero goes to ActivateSkill,
// and this function then leaves m_pPendingRequest alone.
void CSkillSlotManager::HandleUseResult(int32_t result, uint16_t skillId) {
    if (result != 0) {
        m_pPendingRequest = nullptr;
        ReportSkillError(result);
    } else {
        ActivateSkill(skillId, 0);
    }
    // Runs for both outcomes, so a refused portal use doesn't leave the sent flag raised.
    if (skillId == kPortalSkill)
        if (auto& sent = GetSkillRequestHooks().setPortalWarpSent) sent(false);
}

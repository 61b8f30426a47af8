// Target pursuit and the automatic actions of the local player: attack range and reach, the chase,
// the client's own attack permission test, the attack request, pick-up and interaction, and what
// follows when an action has played out.
#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/HalixException.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/AttackRefusals.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityMovement.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityHitHooks.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "net/CDisposer.h"
#include "net/CNetCommandManager.h"
#include "net/CPendingProtocolList.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// Drives the local player from a chosen target to an action on it. UpdateTargetPursuit closes the
// distance according to the target state, RunPendingAction turns that state into an attack,
// pick-up, interaction or item use, and OnActionFinished picks what comes next. The state lives
// behind hooks: 1 is ready to attack, 2 means a request was sent, 3 is out of range in auto mode,
// and 4 to 6 select the other actions. SendAttackRequest relies on CheckAttackPermission, and both
// rest on the same range calculation. Most requests are refused at once for anyone but the local
// player.
constexpr float kGiveUpDistance = 3000.0f;

float PursuitRadius(const EntityObjectClass& e) {
    EntityCollisionBase* c = e.GetCollisionBase();
    return c ? c->GetCollisionRadius() : 0.0f;
}

float PursuitDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool PursuitHas(const NetEntityClass2* e, uint32_t skill) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    // An unset hook means no effect is present, so tests built on this one fail quietly.
    return h.hasSkillEffect && h.hasSkillEffect(e, skill);
}

template <class R, class... A>
R PursuitAsk(const Hook<std::function<R(A...)>>& hook, R fallback, A... args) {
    // Calls with a non-const entity pointer must spell out the argument types, because deducing
    // them from both the hook and the argument would conflict.
    return hook ? hook(args...) : fallback;
}

bool PursuitSafeZone(const D3DXVECTOR3& p) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    return terrain && terrain->TestAttribute(1, p.x, p.y, p.z);
}

bool IsGrade11To199(NetEntityClass2& e) {
    const EntityMovementHooks& h = GetEntityMovementHooks();
    const int32_t grade = h.playerGrade ? h.playerGrade(e) : 0;
    // Both bounds are included. An unset hook gives grade 0, which is outside the range.
    return grade >= 11 && grade <= 199;
}

int PursuitLevel(const NetEntityClass2& e) {
    const EntityStatRecord* stats = e.GetStats();
    // An entity without stats counts as level 0, so CheckAttackPermission treats such a player as
    // below level 30.
    return stats ? stats->m_Level : 0;
}

void PursuitSend(uint16_t id, const void* payload) {
    EntitySend(id, payload);
}

// Seconds of protection a player has on entering a battle zone.
float ZoneProtectionTime(const D3DXVECTOR3& p) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!regions) return 0.0f;
    // Tested first, so a point in both kinds of zone gets 60 seconds and not 30.
    if (regions->IsInFreeBattleZone(p)) return 60.0f;
    if (regions->IsInGuildWarZone(p)) return 30.0f;
    return 0.0f;
}

void ReportEntityNull(int line) {
    // The line comes in as a parameter because __LINE__ written here would name this helper and
    // not the caller.
    HalixException(10, "entity null!", "no function info", __FILE__, line);
}

}  // namespace

NetEntityPursuitHooks& GetNetEntityPursuitHooks() {
    static NetEntityPursuitHooks s_Hooks;
    return s_Hooks;
}

void AttackRequest::Write(uint8_t (&out)[kSize]) const {
    ByteWriter w;
    w.U32(target.m_Type);
    w.U32(target.m_ID);
    w.I32(attackKind);
    w.F32(x);
    w.F32(y);
    w.F32(z);
    w.U8(forceAttack);
    // Copies kSize bytes whatever was written, so the writer must hold at least that many. Six
    // 4-byte fields and one flag byte make 25; a change to the fields needs a matching change to
    // kSize.
    std::memcpy(out, w.Bytes().data(), kSize);
}

// ---- targeting state as this file uses it ----

int32_t NetEntityClass2::GetTargetState() const {
    // Without a hook the state reads 0 and SetTargetState does nothing, so every action that needs
    // another state stays off.
    return PursuitAsk<int32_t, const NetEntityClass2*>(GetNetEntityPursuitHooks().targetState, 0, this);
}

void NetEntityClass2::SetTargetState(int32_t state) {
    if (auto& set = GetNetEntityPursuitHooks().setTargetState) set(this, state);
}

void NetEntityClass2::ClearPursuitTargets() {
    Services().Targeting().ClearTargets(this);
    Services().Targeting().ClearSelectedTarget(this);
}

void NetEntityClass2::ReportPositionIfMoved(uint16_t id) {
    // Stays silent only when both the last server position and the move target agree with the
    // current position, so a player who stands still but has a walk pending is still reported.
    if (!PositionsDiffer(m_ServerPosition, m_Position) && !PositionsDiffer(m_MoveTarget, m_Position)) return;
    if (id == 0x1211) m_nMoveMode = 1;
    SendEntityReport(id);
}

// ---- range ----

float NetEntityClass2::GetAttackRange() {
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    const uint32_t kind = GetKind();
    if (kind == 3) {
        float range = 0.0f;
        bool ranged = false;
        // The outputs are used only when the hook returns true; a player without a weapon has
        // range 0 and reaches as far as the two radii.
        if (!h.weapon || !h.weapon(this, &range, &ranged)) return 0.0f;
        int32_t v = 0;
        // The effect value is a percentage: range 200 with a value of 25 becomes 250. It applies
        // to ranged weapons only.
        if (ranged && PursuitHas(this, 513) && h.effectValue && h.effectValue(this, 513, &v))
            range += range * static_cast<float>(v) / 100.0f;
        return range;
    }
    // A monster's or pet's script carries no attack range of its own: it reaches as far as the two
    // collision radii.
    return 0.0f;
}

bool NetEntityClass2::HasRangedWeapon() {
    if (!IsPlayer()) return false;
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    float range = 0.0f;
    bool ranged = false;
    return h.weapon && h.weapon(this, &range, &ranged) && ranged;
}

float NetEntityClass2::GetAttackReach(NetEntityClass2* target) {
    // Distances are measured between centres, hence both radii: range 100 with radii 30 and 20
    // gives 150. A null target adds nothing.
    return GetAttackRange() + PursuitRadius(*this) + (target ? PursuitRadius(*target) : 0.0f);
}

bool NetEntityClass2::IsInAttackRange(NetEntityClass2* target, float margin) {
    if (target == nullptr) return false;
    // In state 0x6000A the distance is taken to the push destination, so the result does not
    // change while the target is still on its way there.
    const D3DXVECTOR3& reference =
        target->GetState().Get() == 0x6000A ? target->m_PushDestination : target->GetPosition();
    // The limit itself is outside. With a reach of 150 and a margin of 50, a distance of 199
    // passes and 200 does not; a negative margin tightens the test.
    return PursuitDistance(m_Position, reference) - (GetAttackReach(target) + margin) < 0.0f;
}

void NetEntityClass2::ApproachForSkill(NetEntityClass2* target) {
    if (target == nullptr) return;
    SkillServices& skills = Services().Skills();
    uint16_t skillId = 0;
    HalixID2 skillTarget;
    float reach = 0.0f;
    bool takesTarget = false;
    if (!skills.FirstQueuedSkill(*this, &skillId, &skillTarget) ||
        !skills.QueuedSkillInfo(*this, skillId, &reach, &takesTarget))
        return;
    // Aims 50 inside the skill's reach, so a reach of 400 gives an approach distance of 350 and
    // leaves room for small movements of the target.
    ApproachEntity(target, reach - 50.0f);
}

// ---- chase ----

void NetEntityClass2::UpdateTargetPursuit() {
    if (!IsLocalPlayer()) return;
    const NetEntityStateHooks& sh = GetNetEntityStateHooks();
    if (sh.gatheringPhase && sh.gatheringPhase(this) != 0) return;
    TargetingServices& targeting = Services().Targeting();
    const HalixID2 id = targeting.GetTarget(this);
    // The upper 16 bits of the type hold the kind, so it can be read even when the target is no
    // longer in the scene.
    const uint32_t kind = id.m_Type >> 16;
    const int32_t state = GetTargetState();

    // These two kinds are handled before the state is looked at, so the chase logic below does not
    // apply to them.
    if (!id.IsNull() && (kind == 5 || kind == 11)) {
        if (m_bMoveTargetFlag) {
            ClearPursuitTargets();
            return;
        }
        if (NetEntityClass2* target = FindSceneNetEntity(id))
            ApproachEntity(target, kind == 5 ? 200.0f : PursuitRadius(*this) + 100.0f);
        return;
    }
    if (state == 1 || state == 2) {
        NetEntityClass2* target = FindSceneNetEntity(id);
        if (!target) return;
        const EntityMovementHooks& mh = GetEntityMovementHooks();
        if (mh.isAutoMode && mh.isAutoMode()) {
            // Auto mode does no approach here. A target out of range only moves the state to 3,
            // which is then watched on later calls.
            if (IsInAttackRange(target, 0.0f)) return;
            // State 2 means a request has gone out, so the position and 0x1308 are sent before the
            // state is given up.
            if (state == 2) {
                ReportPositionIfMoved(0x1211);
                PursuitSend(0x1308, nullptr);
            }
            SetTargetState(3);
            // Measured between centres: with a reach of 150 the target is dropped from 3150 on.
            if (PursuitDistance(m_Position, target->GetPosition()) >=
                GetAttackReach(target) + kGiveUpDistance) {
                ClearPursuitTargets();
                ReportPositionIfMoved(0x1211);
            }
            return;
        }
        // Under keyboard control the player steers, so the approach runs only if following is
        // switched on.
        if (targeting.IsKeyboardControl() && !targeting.IsFollowing()) return;
        ApproachEntity(target, GetAttackReach(target));
        return;
    }
    if (state == 3) {
        NetEntityClass2* target = FindSceneNetEntity(id);
        // Unlike states 1 and 2, which wait when the target cannot be found, state 3 drops it.
        if (!target) {
            ClearPursuitTargets();
            return;
        }
        if (IsInAttackRange(target, 0.0f)) {
            // Back to 1, the only state from which SendAttackRequest will send again.
            SetTargetState(1);
        } else if (PursuitDistance(m_Position, target->GetPosition()) >=
                   GetAttackReach(target) + kGiveUpDistance) {
            ClearPursuitTargets();
        } else {
            // Still out of range but not too far: keep waiting, without a position report.
            return;
        }
        ReportPositionIfMoved(0x1211);
        return;
    }
    if (!m_bMoveTargetFlag)
        if (NetEntityClass2* target = FindSceneNetEntity(id)) ApproachEntity(target, 100.0f);
}

// ---- permission ----

uint8_t NetEntityClass2::CheckAttackPermission() {
    // Returns 0 when the attack is allowed and a refusal code otherwise. The first failing test
    // decides the code, so reordering the tests changes which message the player sees.
    if (!IsLocalPlayer()) return 15;
    NetEntityClass2* t = FindSceneNetEntity(Services().Targeting().GetTarget(this));
    if (!t) return 17;
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    if (!Services().ItemWindows().IsUseItemIdle(this) || PursuitAsk<bool>(h.isUseRequestPending, false))
        return 25;

    CRegionAttrMap* regions = GetRegionAttrMap();
    const uint32_t kind = t->GetKind();
    if (regions && regions->IsInGuildWarZone(m_Position) && kind == 3) {
        const EntityMovementHooks& mh = GetEntityMovementHooks();
        // In a guild war zone player targets are refused unless the phase is known to be 3; an
        // unset hook also refuses.
        if (!mh.guildWarPhase || mh.guildWarPhase(*this) != 3) return 30;
        if (PursuitAsk<bool, const NetEntityClass2*>(h.isMyGuild, false, t)) return 21;
    }
    if (IsGrade11To199(*this)) return 19;
    if (GetTargetState() != 1) return 16;
    if (PursuitHas(this, 321) || PursuitHas(this, 32789) || PursuitHas(this, 2096)) return 27;

    const bool fence = PursuitHas(this, 1070) || PursuitHas(this, 1089) ||
                       PursuitAsk<bool, const NetEntityClass2*>(h.nearFence, false, this) ||
                       (kind == 3 && PursuitAsk<bool, const NetEntityClass2*>(h.nearFence, false, t));
    // The usual margin is generous at 500, but drops to 100 for the listed effects or near a
    // fence. With a reach of 150, the limit is 650 or 250.
    if (!IsInAttackRange(t, fence ? 100.0f : 500.0f)) return 13;
    if (PursuitSafeZone(t->GetPosition())) return 18;
    if (PursuitSafeZone(m_Position)) return 12;

    const CPlayer* self = dynamic_cast<const CPlayer*>(this);
    // -1 stands for no running protection time, and the guild tests further down compare against
    // exactly that value.
    const float p = self ? self->GetProtectionElapsed() : -1.0f;
    const float zoneProtection = ZoneProtectionTime(m_Position);
    if (kind == 4) {
        // In a 60-second zone, 70 elapsed allows the attack, 20 gives 13, and -1 allows it as
        // well. Outside the zones the limit is 0, so any positive time passes.
        if (zoneProtection < p) return 0;
        return p > 0.0f ? 13 : 0;
    }
    const bool force = PursuitAsk<bool>(h.isForceAttack, false);
    if (kind == 3) {
        if (PursuitLevel(*this) < 30) return 20;
        if (PursuitAsk<bool, const NetEntityClass2*>(h.isPartyMember, false, t)) return 6;
        if (IsGrade11To199(*t)) return 10;
        if (PursuitLevel(*t) < 30) return 11;
        if (p == -1.0f) {
            if (PursuitAsk<bool, const NetEntityClass2*>(h.isMyGuild, false, t)) return 21;
            if (PursuitAsk<bool, const NetEntityClass2*>(h.isAllianceGuild, false, t)) return 22;
        }
        const int mode = PursuitAsk<int, const NetEntityClass2*>(h.pvpMode, 0, t);
        const uint32_t flags = PursuitAsk<uint32_t, const NetEntityClass2*>(h.pvpFlags, 0u, this) |
                               PursuitAsk<uint32_t, const NetEntityClass2*>(h.pvpFlags, 0u, t);
        // One reason is enough: explicit selection, forced attack, PvP mode 2 or 3, an
        // allied-guild match, either of the two low flag bits on either player, or protection that
        // has run out.
        if (Services().Targeting().GetSelectedTarget(this) == t->GetID() || force || mode == 2 || mode == 3 ||
            PursuitAsk<bool, const NetEntityClass2*>(h.isAlliedWithMyGuild, false, t) || (flags & 3) != 0 ||
            zoneProtection < p)
            return 0;
        if (p > 0.0f) return 13;
    }
    // A player target that met none of the conditions above and has no protection running ends in
    // the default case and gets 14.
    switch (kind) {
        case 50:
        case 65:
            return 0;
        case 71:
            if (PursuitAsk<bool, const NetEntityClass2*>(h.isMyGuild, false, t)) return 32;
            if (PursuitAsk<bool, const NetEntityClass2*>(h.isAllianceGuild, false, t)) return 33;
            return 0;
        case 51:
            return force ? 0 : 14;
        default:
            return 14;
    }
}

// The refusal text of a code as a system message, with its system voice.
static void ShowAttackRefusal(uint8_t code) {
    const AttackRefusal* r = FindAttackRefusal(code);
    // A code without a table entry shows nothing and plays nothing.
    if (!r) return;
    std::string text = r->levelPrefix ? "30" : "";
    text += GameText(r->text);
    Services().Chat().AddSystemMessage(text.c_str(), 12);
    if (r->voice) Services().Sound().PlaySystemVoice(r->voice);
}

// ---- actions ----

bool NetEntityClass2::SendAttackRequest() {
    if (!IsLocalPlayer() || GetTargetState() != 1) return false;
    const uint8_t code = CheckAttackPermission();
    if (code != 0) {
        // Code 13 is treated as temporary: nothing is shown, and target and state are kept so that
        // a later call can try again. Other codes drop the target.
        if (code != 13) {
            ShowAttackRefusal(code);
            ClearPursuitTargets();
        }
        return false;
    }
    // Sent ahead of the request, so the position report precedes the attack that depends on it.
    ReportPositionIfMoved(0x1207);
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    const bool ranged = HasRangedWeapon();
    if (ranged) {
        const int ammo = PursuitAsk<int, const NetEntityClass2*>(h.checkAmmo, 0, this);
        // Zero means the ammunition is fine. Any other value is passed on as the error number, and
        // the target is dropped.
        if (ammo != 0) {
            Services().Skills().Notice(this, EntityStateNotice::kAmmoError, static_cast<uint32_t>(ammo));
            ClearPursuitTargets();
            return false;
        }
    }
    AttackRequest request;
    request.target = Services().Targeting().GetTarget(this);
    request.attackKind = ranged ? 2 : 1;
    request.x = m_Position.x;
    request.y = m_Position.y;
    request.z = m_Position.z;
    request.forceAttack = PursuitAsk<bool>(h.isForceAttack, false) ? 1 : 0;
    uint8_t body[AttackRequest::kSize];
    request.Write(body);
    PursuitSend(0x1307, body);
    // Leaving state 1 blocks a second request, since both this method and the permission test
    // demand state 1.
    SetTargetState(2);
    if (h.setMarkTarget) h.setMarkTarget(this, request.target);
    if (h.setTargetTime) {
        HalixSystemClass* system = HalixSystemClass::GetInstance();
        h.setTargetTime(this, system ? static_cast<float>(system->GetElapsedTime()) : 0.0f);
    }
    return true;
}

bool NetEntityClass2::PickUpTarget() {
    if (!IsLocalPlayer()) return false;
    const HalixID2 id = Services().Targeting().GetTarget(this);
    if ((id.m_Type >> 16) != 11) return false;
    // One pick-up a second for the whole program.
    static double s_LastPickUp = -1.0;
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    const double now = system ? system->GetElapsedTime() : 0.0;
    // A call within the second reports success but sends nothing and keeps the target, so it can
    // be repeated. The last term lets a pick-up through if the clock has gone back.
    if (s_LastPickUp >= 0.0 && now - s_LastPickUp < 1.0 && now >= s_LastPickUp) return true;
    s_LastPickUp = now;
    if (auto& send = GetNetEntityPursuitHooks().sendPickUp) send(id);
    SetTargetState(0);
    // Works on the copied id, so the target can be looked up and faced before the targeting data
    // is cleared.
    if (NetEntityClass2* item = FindSceneNetEntity(id)) FaceEntity(item);
    Services().Targeting().ClearTargets(this);
    return true;
}

bool NetEntityClass2::InteractWithTarget() {
    if (!IsLocalPlayer()) return false;
    const NetEntityPursuitHooks& h = GetNetEntityPursuitHooks();
    const HalixID2 id = Services().Targeting().GetTarget(this);
    NetEntityClass2* target = FindSceneNetEntity(id);
    switch (id.m_Type >> 16) {
        case 5:
            if (!target)
                ReportEntityNull(__LINE__);
            else if (h.questTarget)
                h.questTarget(id.m_Type);
            break;
        case 76:
            // Gathering returns directly and skips the shared clean-up at the end, so target and
            // state stay as they are here.
            return StartGathering(target);
        case 49: {
            if (!target) {
                ReportEntityNull(__LINE__);
            } else {
                CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
                // While an earlier 0x1407 is pending no second one goes out, though the state
                // change below still happens.
                if (!pending || !pending->IsPending(0x1407)) {
                    ByteWriter w;
                    w.U32(id.m_Type).U32(id.m_ID);
                    PursuitSend(0x1407, w.Bytes().data());
                    if (pending) pending->AddPending(0x1407);
                }
            }
            SetNextState(StateID(0x60006));
            return true;
        }
        case 50:
            if (!target)
                ReportEntityNull(__LINE__);
            else if (h.openSiegeMenu)
                h.openSiegeMenu(target);
            break;
        default:
            return false;
    }
    // Shared ending for kinds 5 and 50. It also runs when the target was not found, so a vanished
    // target does not stay selected.
    SetTargetState(0);
    Services().Targeting().ClearTargets(this);
    SetNextState(StateID(0x60006));
    return true;
}

bool NetEntityClass2::RunPendingAction() {
    if (!IsLocalPlayer()) return false;
    uint16_t skill = 0;
    HalixID2 skillTarget;
    // A queued skill goes before the target action, and its result is final: if it fails, the
    // target state is not tried in the same call.
    if (Services().Skills().FirstQueuedSkill(*this, &skill, &skillTarget)) {
        ReportPositionIfMoved(0x1207);
        return Services().Skills().UseQueuedSkill(*this);
    }
    switch (GetTargetState()) {
        case 1:
            return SendAttackRequest();
        case 4:
            return PickUpTarget();
        case 5:
            return InteractWithTarget();
        case 6: {
            // A busy item use only shows a message; state and target are kept for another attempt.
            if (!Services().ItemWindows().IsUseItemIdle(this)) {
                Services().Chat().AddSystemMessage(GameText(1400020), 6);
                return false;
            }
            const HalixID2 id = Services().Targeting().GetTarget(this);
            ByteWriter w;
            w.U32(id.m_ID);
            PursuitSend(0x1D0C, w.Bytes().data());
            if (auto& store = GetNetEntityPursuitHooks().storeUseTarget) store(id.m_ID);
            SetTargetState(0);
            Services().Targeting().ClearTargets(this);
            return true;
        }
        default:
            return false;
    }
}

bool NetEntityClass2::RunQueuedSkill() {
    if (!IsLocalPlayer()) return false;
    uint16_t skill = 0;
    HalixID2 target;
    // Unlike RunPendingAction, this sends no position report and ignores the target state.
    if (!Services().Skills().FirstQueuedSkill(*this, &skill, &target)) return false;
    return Services().Skills().UseQueuedSkill(*this);
}

bool NetEntityClass2::OnActionFinished() {
    const bool riding = IsPlayer() && Services().ItemWindows().IsUseItemCasting(this);
    // The same hold test as the struck states': a set-C effect keeps the entity out of the stance.
    if (!EntityHasEffectFromSet(this, 'C')) {
        SetNextState(StateID(riding ? 0x60014 : 0x50003));
        return true;
    }
    if (riding) return false;
    // Hits not yet shown are applied while the command still exists. The pointer is cleared right
    // after the removal so that nothing uses it later, and phase 3 keeps this block from running
    // twice.
    if (m_pCurrentCommand && GetAniSF() && GetAniSF()->GetNearHitPhase() != 3) {
        ApplyAllHits();
        if (CNetCommandManager* manager = CNetCommandManager::GetInstance())
            manager->RemoveCommand(m_pCurrentCommand);
        m_pCurrentCommand = nullptr;
        GetAniSF()->SetNearHitPhase(3);
    }
    // A waiting command takes precedence over the player's own follow-up attack.
    if (StartNextCommand()) return true;
    if (!IsLocalPlayer()) return false;
    const uint32_t state = GetState().Get();
    // In these states no automatic attack follows.
    if ((state >= 0xE0001 && state <= 0xE0004) || state == 0xE0007) return false;
    const HalixID2 id = Services().Targeting().GetTarget(this);
    NetEntityClass2* target = FindSceneNetEntity(id);
    if (!target) return false;
    const uint32_t kind = target->GetKind();
    // Kind 65 is accepted without the id test. The 200 margin only decides whether to try;
    // SendAttackRequest still runs the full permission test.
    if ((kind == 3 || kind == 4 || kind == 65) && (IsNetEntityKind(&id) || kind == 65) &&
        IsInAttackRange(target, 200.0f))
        return SendAttackRequest();
    return false;
}

double NetEntityClass2::GetCastElapsed() {
    // -1 means that there is no cast to measure; effect 293 suppresses the value even in the
    // casting state.
    if (!IsLocalPlayer() || GetState().Get() != 0xE0001 || PursuitHas(this, 293)) return -1.0;
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? system->GetElapsedTime() - m_dCastStartTime : -1.0;
}

void NetEntityClass2::UpdateAutoAction() {
    const EntityMovementHooks& mh = GetEntityMovementHooks();
    if (!Services().Targeting().HasUserControl() || !mh.isAutoMode || !mh.isAutoMode()) return;
    // A step is taken only when the route update succeeds, so a missing move target or failed
    // route leaves the entity where it is.
    if (m_bMoveTargetFlag && UpdateRoute(2.0f)) MoveStep(1.0f);
}

// Which animation a player plays in each state: weapon combo, struck variants, run and riding
// variants, directional steps and the skill tables.
#include <cmath>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/RotationHelpers.h"
#include "entity/SkillAnimationTables.h"

namespace {

// Answers no while the hook is not installed, so the choices built on it fall back to their plain
// ids.
bool PlayerHasEffect(const CPlayer* p, uint32_t skill) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    return h.hasSkillEffect && h.hasSkillEffect(p, skill);
}

bool PlayerHasEffectFromSetA(const CPlayer* p) {
    return EntityHasEffectFromSet(p, 'A');
}

// 449 while hidden by an effect of set A, 447 while sprinting, else 133.
int32_t RunAnimation(CPlayer* p, HalixActorClass* actor) {
    // The lock on the actor's fade must be set as well: an effect of set A alone does not give
    // 449.
    const bool locked = actor->GetFade().m_bLocked != 0;
    const bool setA = PlayerHasEffectFromSetA(p);
    // Types with one of these bits follow their own rule. Effect 566 cancels the 449 choice, and
    // any of three effects gives 447. With set A, the lock and effects 566 and 576 together, such
    // a type gets 447, while another type still gets 449.
    if (p->GetID().m_Type & (0x400 | 0x800 | 0x8000)) {
        if (setA && !PlayerHasEffect(p, 566) && locked) return 449;
        if (PlayerHasEffect(p, 1032) || PlayerHasEffect(p, 576) || PlayerHasEffect(p, 516)) return 447;
        return 133;
    }
    if (setA && locked) return 449;
    return PlayerHasEffect(p, 576) ? 447 : 133;
}

// The base id (510 stand, 511 idle, 512 run) moved to the tiger's or the horse's set by the vehicle
// use-item; the second form does not ask for the item to be in use.
int32_t RidingAnimation(CPlayer* p, int32_t base, bool needInUse) {
    // Without a use-item, or with one that is not in state 2 when needInUse is set, the base id
    // comes back unchanged. Each vehicle also needs its own feature switch.
    PlayerUseItem use;
    if (!Services().ItemWindows().GetUseItem(p, &use) || (needInUse && use.m_UseState != 2)) return base;
    int32_t id = base;
    if (CFeatureSwitch::Instance().IsEnabled(82) && use.m_ScriptName == "IN_ETC_RIDING_TIGER") id = base + 3;
    // Both offsets start from base, not from id, so they can never add up: 511 becomes 514 on the
    // tiger and 517 on the horse.
    if (CFeatureSwitch::Instance().IsEnabled(112) && use.m_ScriptName == "IN_ETC_RIDING_HORSE_ALL")
        id = base + 6;
    return id;
}

// Only reports a zero and hands the id back unchanged. The caller still plays it, since -1 is the
// one value that stops playback.
int32_t Missing(int32_t id, const char* body) {
    if (id == 0) SendBugReport(0, "ani missing report", body);
    return id;
}

}  // namespace

// Steps first and then returns, so each call moves the combo on by one. With first 300 and count
// 3, a current value of 300 gives 301, then 302, then 300 again.
int16_t CPlayer::NextAttackAnimation() {
    if (m_nCurrentAttackAnimation - m_nFirstAttackAnimation == m_nAttackAnimationCount - 1)
        m_nCurrentAttackAnimation = m_nFirstAttackAnimation;
    else
        ++m_nCurrentAttackAnimation;
    return m_nCurrentAttackAnimation;
}

// A fixed struck animation wins over the cycle and is also stored as the current variant. Without
// one the variants run 200, 201, 202 and back to 200.
int16_t CPlayer::NextStruckAnimation() {
    if (m_nStruckAnimation != 0) {
        m_nStruckVariant = static_cast<int16_t>(m_nStruckAnimation);
        return m_nStruckVariant;
    }
    m_nStruckVariant = m_nStruckVariant == 202 ? 200 : static_cast<int16_t>(m_nStruckVariant + 1);
    return m_nStruckVariant;
}

// Compares the direction to the move target with the facing, both flattened to the ground plane,
// and picks one of eight sectors. Returns -1 when there is no target or no usable direction.
int32_t CPlayer::GetDirectionalMoveAnimation() const {
    if (m_bMoveTargetFlag == 0) return -1;
    D3DXVECTOR3 d = m_MoveTarget - m_Position;
    d.y = 0.0f;
    D3DXVECTOR3 f = EulerToForward(m_Rotation);
    f.y = 0.0f;
    D3DXVec3Normalize(&d, &d);
    D3DXVec3Normalize(&f, &f);
    // The facing turned by a quarter in the ground plane: facing (0, 0, 1) gives (1, 0, 0). The
    // sign of s then tells the two sides apart.
    D3DXVECTOR3 r(f.z, 0.0f, -f.x);
    D3DXVec3Normalize(&r, &r);
    const float c = D3DXVec3Dot(&f, &d);
    const float s = D3DXVec3Dot(&r, &d);
    // NaN fails each comparison below and would fall through to 620, so it has to be caught here.
    if (std::isnan(c)) return -1;
    // c is the cosine of the angle between facing and movement, so 0.5 to 0.86 is about 60 to 30
    // degrees off the facing. With c = 0.7 and s = 0.7 the result is 626; with s = -0.7 it is 625.
    if (c >= 0.5f && c <= 0.86f) return s >= 0.0f ? 626 : 625;
    if (c >= -0.86f && c <= -0.5f) return s >= 0.0f ? 628 : 627;
    // The diagonals have already returned, so what arrives here is movement mostly to the side: c
    // = 0.1 with s = -0.99 gives 621. This test must stay after the two above, because its range
    // covers most of theirs.
    if (c >= -0.85f && c <= 0.85f) return s >= 0.0f ? 622 : 621;
    return c >= 0.0f ? 133 : 620;
}

// Maps the state to an animation id and a loop flag, then starts it on the actor. Choosing an
// attack or struck animation advances that counter, so a repeated call with the same state can
// play a different id.
void CPlayer::ChangeAnimation(uint32_t state, uint32_t argument) {
    (void)argument;  // the actor layer takes no start argument
    if (!m_pActor) {
        SendBugReport(123, "actor null", "CPlayer::ChangeAnimation");
        return;
    }
    // The request is dropped, not kept for later. Leaving before the switch also keeps the attack
    // and struck counters where they are.
    if (!m_pActor->CheckLoaded()) return;
    // States that the switch does not list loop 131.
    int32_t id = 131;
    bool loop = true;
    auto once = [&](int32_t chosen) {
        id = chosen;
        loop = false;
    };
    switch (state) {
        case 0x20001:
        case 0x20003:
            once(Missing(NextAttackAnimation(), "STATE_BasicAttack ret 0!"));
            break;
        case 0x20004:
            once(Missing(NextAttackAnimation(), "STATE_LongDistanceAttack ret 0!"));
            break;
        case 0x40001:
        case 0x120003:
            once(403);
            break;
        case 0x50002:
            once(132);
            break;
        case 0x50003:
        case 0x50005:
            id = 210;
            break;
        case 0x5000A:
            once(RidingAnimation(this, 511, true));
            break;
        case 0x60001:
        case 0x60008:
            id = RunAnimation(this, m_pActor);
            break;
        case 0x60002:
        case 0x60003:
        case 0x60004:
            // The offset follows the state number: 0x60002 gives 620, 0x60003 gives 621 and
            // 0x60004 gives 622. The states must stay consecutive for this to hold.
            id = 620 + static_cast<int32_t>(state - 0x60002);
            break;
        case 0x60006:
        case 0x6001C:
        case 0x120012:
            id = 131;
            break;
        case 0x60007:
            id = 600;
            break;
        case 0x6000A:
            id = 202;
            break;
        case 0x6000B:
        case 0x6000C:
        case 0x6000D:
        case 0x6000E:
        case 0x6000F:
        case 0x60010:
            // Six consecutive states map to 623 through 628, so 0x6000D gives 625.
            id = 623 + static_cast<int32_t>(state - 0x6000B);
            break;
        case 0x60014:
            id = RidingAnimation(this, 510, true);
            break;
        case 0x60015:
            id = RidingAnimation(this, 512, true);
            break;
        case 0x6001D:
        case 0x12000A:
        case 0x12000C:
        case 0x12000D:
            // These states take the vehicle's standing animation even if the item is not in use,
            // unlike 0x60014.
            id = RidingAnimation(this, 510, false);
            break;
        case 0x70001:
            once(Missing(m_nPendingSocialMotion, "STATE_SocialAni ret 0!"));
            break;
        case 0x80001:
            once(139);
            break;
        case 0x80002:
            id = 140;
            break;
        case 0x80009:
            once(143);
            break;
        case 0xA0001:
            once(Missing(NextStruckAnimation(), "STATE_Struck ret 0!"));
            break;
        case 0xD0001:
            once(136);
            break;
        case 0xD0002:
            id = 137;
            break;
        case 0xD0003:
            once(138);
            break;
        case 0xE0001:
            // The cast animation loops, while the fire animation below plays once. Without a
            // current command both yield -1.
            id = m_pCurrentCommand ? GetSkillCastAnimation(m_pCurrentCommand->m_SkillId, this) : -1;
            break;
        case 0xE0002:
        case 0xE0003:
        case 0xE0004:
        case 0xE0007: {
            const NetCommandRecord* cmd = m_pCurrentCommand;
            // A nonzero first word means that the lookup goes by the action id instead of the
            // skill id.
            once(cmd ? GetSkillFireAnimation(cmd->m_FirstWord != 0 ? cmd->m_ActionId : cmd->m_SkillId, this)
                     : -1);
            break;
        }
        case 0xE0005:
            id = 133;
            break;
        case 0xE0006:
            id = 420;
            break;
        case 0x100001:
            once(141);
            break;
        case 0x110001:
            once(135);
            break;
        case 0x110002:
        case 0x150001:
        case 0x150002:
        case 0x150003:
        case 0x150004:
        case 0x150005:
            once(450);
            break;
        case 0x120001:
        case 0x120004:
            id = 263;
            break;
        case 0x12000B:
        case 0x120016:
            id = 450;
            break;
        case 0x12000E:
            once(550);
            break;
        case 0x12000F:
        case 0x120010:
        case 0x120011:
            // 0x12000F, 0x120010 and 0x120011 give 551, 552 and 553, all looping.
            id = 551 + static_cast<int32_t>(state - 0x12000F);
            break;
        default:
            break;
    }
    // With -1 the actor is left as it is, including its upper body, so this test must come before
    // both calls.
    if (id == -1) return;
    m_pActor->PlayUpperBodyAnimation(-1, 0.0f);
    m_pActor->PlayAnimation(id, loop, m_pVehicleModel);
}

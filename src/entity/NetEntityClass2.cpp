/*
 * Drives a server-controlled entity: routes state events to one of four handler groups, takes over
 * server placement, life and mana, and changes the type word an entity is filed under. Setup seeds
 * the movement fields after the base set-up and starts the effects that suit the entity's kind.
 * Each Update runs the base step at a chosen animation rate, then the skill slots, then the
 * animation commands that OnActionAnimationChanged has filled. State checks such as IsDead read
 * the current state value, not the hit points. Render measures distance from one viewer position
 * shared by all entities, so that position has to be set before drawing.
 */
#include "entity/NetEntityClass2.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/ActorModelPort.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityMovement.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityStateHooks.h"
#include "net/CNetCommandManager.h"
#include "net/EntityRecords.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {
// Compares axis by axis, not by distance. A NaN in either vector makes the result false, so such
// positions count as different.
bool NetEntityNearlySame(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f;
}
}  // namespace

NetEntityClass2::NetEntityClass2() = default;
NetEntityClass2::~NetEntityClass2() {
    // The command being played goes back to its queue's owner; left there it would replay on the next
    // entity that gets this identity.
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    if (m_pCurrentCommand && commands) commands->RemoveCommand(m_pCurrentCommand);
    m_pCurrentCommand = nullptr;
}

// Sorts a state into the handler group HandleStateEvent switches on. An unlisted state builds the
// error object and yields -1, for which HandleStateEvent returns false; a new state therefore
// needs an entry here before any handler sees it.
int NetEntityClass2::GetStateHandlerGroup(StateID state) {
    uint32_t s = state.Get();
    switch (s) {
        case 0x10002:
        case 0x40001:
        case 0x50002:
        case 0x60001:
        case 0x60002:
        case 0x60003:
        case 0x60004:
        case 0x60005:
        case 0x60006:
        case 0x60007:
        case 0x60008:
        case 0x70001:
        case 0x80003:
        case 0xC0001:
        case 0xD0001:
        case 0xD0002:
        case 0xD0003:
        case 0xD0005:
        case 0xD0006:
        case 0x100001:
        case 0x110001:
        case 0x110002:
        case 0x12000E:
        case 0x12000F:
        case 0x120010:
        case 0x120011:
        case 0x120013:
        case 0x120014:
        case 0x120015:
        case 0x150001:
        case 0x150002:
        case 0x150003:
        case 0x150004:
        case 0x150005:
            return 0;
        case 0x20001:
        case 0x20004:
        case 0x50003:
        case 0x50005:
        case 0x50006:
        case 0x60009:
        case 0x80001:
        case 0x80002:
        case 0xA0001:
            return 1;
        case 0x6000A:
        case 0x6001C:
        case 0x6001D:
        case 0x120001:
        case 0x120002:
        case 0x120004:
        case 0x120012:
        case 0x120016:
            return 2;
        case 0x5000A:
        case 0x60014:
        case 0x60015:
        case 0x12000A:
        case 0x12000B:
        case 0x12000C:
        case 0x12000D:
            return 3;
        default:
            // The ranges are tested after the listed cases. 0x6000D lands here in group 0, while
            // its neighbour 0x6000A is listed above in group 2.
            if (s >= 0x6000B && s <= 0x60010) return 0;
            if (s >= 0xE0001 && s <= 0xE0007) return 2;
            HalixException error(10, "Invalid State!", "no function info", "NetEntity2", __LINE__);
            return -1;
    }
}

bool NetEntityClass2::HandleStateEvent(int event, EntityMessage* message, StateID* state) {
    switch (GetStateHandlerGroup(*state)) {
        case 0:
            return HandleGeneralState(event, message, state);
        case 1:
            return HandleStruckState(event, message, state);
        case 2:
            return HandleNetCommandState(event, message, state);
        case 3:
            return HandleRidingState(event, message, state);
        default:
            return false;
    }
}

// A null message changes nothing but still counts as handled.
bool NetEntityClass2::OnStateMessage(EntityMessage* message) {
    if (message) SetNextState(message->m_Data);
    return true;
}

void NetEntityClass2::Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos,
                            const D3DXVECTOR3* rot, const D3DXVECTOR3* scale, uint32_t actorArgument,
                            StateID initial) {
    EntityObjectClass::Setup(id, name, pos, rot, scale, actorArgument, initial);
    m_bMoveTargetFlag = 0;
    m_nMoveMode = 1;
    if (pos) {
        // In state 0x6000A a position that matches the current one within 0.0001 per axis keeps
        // the existing move target. In other cases the target becomes the new position, so no walk
        // toward an older target is left over. The server position is taken either way.
        if (!(m_CurState.Get() == 0x6000A && NetEntityNearlySame(*pos, m_Position))) m_MoveTarget = *pos;
        m_ServerPosition = *pos;
    }
    if (rot) m_ServerRotation = *rot;
    PlaySetupEffects();
    SetResumeState(StateID(0x60006));
}

void NetEntityClass2::PlaySetupEffects() {
    SkillServices& skills = Services().Skills();
    const uint32_t own = m_ID.m_Type & 0xFFFF;
    switch (GetKind()) {
        case 4:
            // Effect 114 under owner 0 stands in when the entity's own effect 1 does not start.
            // Effects 2 and 3 are tried regardless of that outcome.
            if (!skills.StartEntityEffect(this, own, 1)) skills.StartEntityEffect(this, 0, 114);
            skills.StartEntityEffect(this, own, 2);
            skills.StartEntityEffect(this, own, 3);
            break;
        case 11:
            skills.StartEntityEffect(this, 0, 116);
            break;
        case 3: {
            CFeatureSwitch& features = CFeatureSwitch::Instance();
            // Both switches must be on; with either one off, a kind 3 entity gets no set-up
            // effect.
            if (!features.IsEnabled(97) || !features.IsEnabled(161)) break;
            // The mask drops the low seven bits, so 128 neighbouring type numbers share one case,
            // and the OR merely adds the upper part the labels carry. A low word of 0x0185 becomes
            // 0x0180, then 0x170180, and starts effect 126.
            switch ((m_ID.m_Type & 0xFF80u) | 0x170000u) {
                case 0x170100:
                case 0x170400:
                case 0x170800:
                case 0x178000:
                    skills.StartEntityEffect(this, 0, 127);
                    break;
                case 0x170180:
                case 0x170200:
                case 0x170280:
                case 0x170480:
                case 0x170880:
                case 0x178080:
                    skills.StartEntityEffect(this, 0, 126);
                    break;
                default:
                    break;
            }
            break;
        }
        case 65:
            skills.StartEntityEffect(this, 0, 128);
            if (const auto& trap = GetEntityKindHooks().startTrapEffect)
                trap(this, static_cast<int32_t>(own), 2);
            break;
        default:
            break;
    }
}

void NetEntityClass2::Update() {
    const auto& rate = GetEntityMovementHooks().skillAnimationRate;
    // State 0xE0005 takes the fixed rate 3.0 ahead of the hook; without a hook the rate is 1.0. It
    // must be set before the base update and goes back to 1.0 right after, so code running outside
    // that call reads the neutral rate.
    m_fAnimationRate = m_CurState.Get() == 0xE0005 ? 3.0f : rate ? rate(*this) : 1.0f;
    EntityObjectClass::Update();
    m_fAnimationRate = 1.0f;
    UpdateSkillSlots();
    AdvanceActionCommands();
}

// The command list is made on the first animation change. If there is no factory, or it returns
// null, the change is dropped and creation is tried again at the next one.
void NetEntityClass2::OnActionAnimationChanged(const std::string& animation) {
    if (!m_pActionCommands) {
        const auto& create = GetEntityActionHooks().create;
        if (!create) return;
        m_pActionCommands = create();
        if (!m_pActionCommands) return;
    }
    m_pActionCommands->OnAnimationChanged(*this, animation);
    m_bActionCommandsFresh = 1;
}

void NetEntityClass2::AdvanceActionCommands() {
    // Cleared ahead of the early returns, so the mark ends with this step even while the actor is
    // missing or still loading.
    m_bActionCommandsFresh = 0;
    if (!m_pActionCommands || !m_pActor || !m_pActor->CheckLoaded()) return;
    ActorModelPort* port = ActorModelPort::Get();
    HalixActorInst* inst = m_pActor->GetActorInstance();
    if (!port || !inst) return;
    m_pActionCommands->OnProgress(
        *this, port->GetAnimationProgress(inst, GetAnimationName(m_pActor->GetCurrentAnimation())));
}

void NetEntityClass2::SetViewerPosition(const D3DXVECTOR3& p) {
    s_Viewer = p;
}

void NetEntityClass2::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType,
                             uint32_t mountFlag) {
    D3DXVECTOR3 d(m_Position.x - s_Viewer.x, m_Position.y - s_Viewer.y, m_Position.z - s_Viewer.z);
    float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    uint32_t kind = GetKind();
    // These entities skip the distance limit: kind 4 with type number 20003, and kind 71. Others
    // must be nearer than 9000 to the viewer, height included.
    bool always = (kind == 4 && (m_ID.m_Type & 0xFFFF) == 20003) || kind == 71;
    if (distance < 9000.0f || always) EntityObjectClass::Render(first, collisionFlag, renderType, mountFlag);
    // A ground item is named however far away it lies.
    if (kind == 11) {
        const EntityKindHooks& hooks = GetEntityKindHooks();
        if (hooks.drawInfoSprite) hooks.drawInfoSprite(this);
    }
}

void NetEntityClass2::FillStatsFromCreateRecord(const EntityCreateInfo* r) {
    if (r == nullptr) return;
    EntityStatRecord* stats = GetStats();
    if (stats != nullptr) stats->m_Level = r->m_Level;
    // As the record says, not brought under the maxima.
    SetMaxHP(r->m_nMaxHP);
    SetHP(r->m_nHP);
    SetMaxMP(r->m_nMaxMP);
    SetMP(r->m_nMP);
    // Without a stat record the life and mana values above are still stored; just the level and
    // the attributes are skipped.
    if (stats == nullptr) return;
    stats->m_X1 = r->m_StatX1;
    stats->m_X2 = r->m_StatX2;
    stats->m_A[6] = r->m_StatA7;
    stats->m_A[7] = r->m_StatA8;
    // The length of the record's array decides how much is copied, so m_A must hold at least that
    // many values.
    std::copy(std::begin(r->m_StatA), std::end(r->m_StatA), stats->m_A);
}

// A missing stat record counts as level 0, yet the skill bonus is still added: level 50 with a
// bonus of 3 gives 53, no record gives 3.
int32_t NetEntityClass2::GetEffectiveLevel() const {
    const EntityStatRecord* stats = GetStats();
    const int32_t level = stats != nullptr ? stats->m_Level : 0;
    return level + GetSkillLevelBonus();
}

// Refuses numbers older than the last one taken; an equal number passes. After 10, a 9 is refused,
// a second 10 is accepted and 12 becomes the new mark.
bool NetEntityClass2::AcceptLifeManaSequence(uint32_t sequence) {
    if (sequence < m_LifeManaSequence) return false;
    m_LifeManaSequence = sequence;
    return true;
}

void NetEntityClass2::ApplyLifeMana(uint32_t kind, uint32_t sequence, int32_t hp, int32_t mp) {
    if (kind > 4) return;
    // The sequence is tested for kind 4 too, so a newer number moves the mark. Kind 4 then applies
    // its values even when stale: with 10 stored, sequence 9 still sets life and mana and the mark
    // stays 10. Kinds 0 to 3 are ignored in that case.
    bool accepted = AcceptLifeManaSequence(sequence);
    if (!accepted && kind != 4) return;
    SetHP(hp);
    SetMP(mp);
}

void NetEntityClass2::ExecuteNetCommand(int32_t actionCode) {
    // The code is narrowed to 16 bits below. Without this bound 0x10005 would run as skill 5.
    if (actionCode <= 0 || actionCode > 0xFFFF) return;
    ApplySkillResult(static_cast<uint16_t>(actionCode));
}

void NetEntityClass2::SetDisplayFlags(uint8_t v) {
    m_DisplayFlags = v;
    if (auto* player = dynamic_cast<CPlayer*>(this)) player->SetPlayerFlags(v);
}

// An entity without a collision base counts as a point with radius 0. The comparison is strict:
// radii 30 and 20 with an extra of 10 accept a distance of 59 but not 60.
bool NetEntityClass2::IsWithinReach(const NetEntityClass2& other, float extra) const {
    auto radius = [](const EntityObjectClass& e) {
        const EntityCollisionBase* c = e.GetCollisionBase();
        return c ? c->GetCollisionRadius() : 0.0f;
    };
    const D3DXVECTOR3 d = m_Position - other.GetPosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < radius(*this) + radius(other) + extra;
}

void NetEntityClass2::SetServerTarget(const HalixID2& target) {
    GetBioticTarget().SetCurrentTarget(target);
}

HalixID2 NetEntityClass2::GetServerTarget() const {
    return GetBioticTarget().GetCurrentTarget();
}

// State 0x80003 does not count as dead, and neither does an entity whose hit points are zero while
// its state is another one.
bool NetEntityClass2::IsDead() const {
    return m_CurState.Get() == 0x80001 || m_CurState.Get() == 0x80002;
}

// Close to handler group 2 but not the same set: 0x6001D and 0x120016 belong to that group and do
// not block. Keep the two lists in step on purpose, not by copying.
bool NetEntityClass2::IsInBlockingState() const {
    uint32_t s = m_CurState.Get();
    return s == 0x6000A || s == 0x6001C || (s >= 0xE0001 && s <= 0xE0007) || s == 0x120001 || s == 0x120002 ||
           s == 0x120004 || s == 0x120012;
}

bool NetEntityClass2::HasAnimation(int32_t id) const {
    std::string name = GetAnimationName(id);
    ActorModelPort* port = ActorModelPort::Get();
    // False can also mean the actor has not loaded yet, so a caller should not remember it as a
    // lasting answer.
    if (!m_pActor || name.empty() || !port || !m_pActor->CheckLoaded()) return false;
    return port->HasAnimation(m_pActor->GetActorInstance(), name);
}

bool NetEntityClass2::ReRegisterType(uint32_t typeWord) {
    if (m_ID.m_Type == typeWord) return false;
    // A class change keeps the entity's kind: the pools and the scene graph file entities by it.
    if ((typeWord >> 16) != (m_ID.m_Type >> 16)) {
        ClientLogOnce("entity.type-word-kind", "type word %#x would change the kind of entity %#x; kept",
                      typeWord, m_ID.m_Type);
        return false;
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const bool local = graph && graph->GetLocalPlayer() == this;
    // Compares the object, not just the key: if the graph holds another entity under this
    // identity, that one is neither removed nor replaced.
    const bool registered = graph && graph->FindEntity(m_ID) == this;
    // Removal has to come before the type word changes, because the graph looks entities up by
    // m_ID and the old key is gone afterwards.
    if (registered) graph->RemoveEntity(this);
    m_ID.m_Type = typeWord;
    if (registered) graph->AddEntity(this);
    // The graph keeps the local player by key as well, so that key must follow the new type word.
    if (local) graph->SetLocalPlayerKey(m_ID);
    return true;
}

void NetEntityClass2::ChangeType(uint32_t typeWord) {
    // Copied first, since ReRegisterType overwrites m_ID and the hook needs both the old and the
    // new identity.
    const HalixID2 old = m_ID;
    // An unchanged or refused type word ends here, with no hook call and no effect notice.
    if (!ReRegisterType(typeWord)) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph && graph->GetLocalPlayer() == this)
        if (const NetEntityStateHooks& h = GetNetEntityStateHooks(); h.localClassChanged)
            h.localClassChanged(old, m_ID);
    // The shift binds tighter than the OR, so the argument is 0x30040: 3 in the upper half and 64
    // in the lower. It is sent for any entity whose type changed, not just the local player.
    Services().Skills().Notice(this, EntityStateNotice::kEtcEffectStart, 3u << 16 | 64u);
}

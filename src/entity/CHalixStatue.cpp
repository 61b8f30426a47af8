/*
 * A guild statue shows its owner's name and changes part mesh and animation as its hit points
 * fall. State events arrive in HandleStateEvent, whose update branch calls UpdateStatueDamage;
 * that picks a damage stage and asks for the matching state by a message the statue sends to
 * itself. The owner's name comes from a hook or, failing that, from a request to the server.
 * Hooks, text table, router and disposer may each be absent, and the code then skips that step.
 */
#include "core/CBugReport.h"
#include "entity/EntityKinds.h"
#include "entity/HalixActorClass.h"
#include "entity/HalixMonsterClass.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "tables/CTextTable.h"

namespace {

constexpr int32_t kNoOwnerText = 400030;
constexpr int32_t kAskingText = 400029;
constexpr int32_t kUnnamedText = 1905268;
constexpr uint16_t kGuildNameRequest = 0x212A;

constexpr uint32_t kStand = 0x60006;
constexpr uint32_t kStance = 0x50003;
constexpr uint32_t kStage0 = 0x120013;
constexpr uint32_t kStage1 = 0x120014;
constexpr uint32_t kStage2 = 0x120015;
constexpr uint32_t kCollapse = 0x80001;
constexpr uint32_t kCollapseOther = 0x8000A;
constexpr uint32_t kRuin = 0x80002;
constexpr uint32_t kRestored = 0xC0001;

std::string Text(int32_t id) {
    return g_pTextTable ? std::string(g_pTextTable->GetText(id)) : std::string();
}

bool Collapsing(uint32_t s) {
    return s == kCollapse || s == kCollapseOther || s == kRuin;
}

}  // namespace

// One shared set, built on first use, so the hooks may be filled in before any statue exists.
StatueHooks& GetStatueHooks() {
    static StatueHooks hooks;
    return hooks;
}

CHalixStatue::CHalixStatue() : m_OwnerText(Text(kUnnamedText)) {}

void CHalixStatue::Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
                         const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) {
    // Pooled statues are set up again for each new one: nothing of the last owner stays.
    m_nOwnerGuildId = 0;
    m_nOwnerStatus = 0;
    m_nDamageStage = 0;
    m_bNameKnown = 0;
    NetEntityClass2::Setup(id, name, pos, rot, scale, actorArgument, initial);
    const StatueHooks& hooks = GetStatueHooks();
    if (GetKind() == kKind && hooks.effect) {
        hooks.effect(this, 2, true);
        hooks.effect(this, 3, true);
    }
    // Tested after the base set-up and the effect hooks, so the text of a guild assigned during
    // them is not overwritten.
    if (m_nOwnerGuildId <= 0) m_OwnerText = Text(kNoOwnerText);
}

// No guild (0 or below) shows the no-owner text and stops. Otherwise the asking text is set first
// and stays until a name is found; a name the hook already knows saves the request to the server.
void SetStatueGuild(CHalixStatue* statue, int32_t guildId) {
    if (!statue) return;
    statue->SetOwnerGuildId(guildId);
    if (guildId <= 0) {
        statue->SetOwnerText(Text(kNoOwnerText));
        return;
    }
    statue->SetOwnerText(Text(kAskingText));
    const StatueHooks& hooks = GetStatueHooks();
    const std::string name = hooks.guildName ? hooks.guildName(guildId) : std::string();
    if (!name.empty()) {
        statue->SetOwnerText(name);
        statue->SetNameKnown(true);
        return;
    }
    RequestStatueGuildName(statue);
}

void RequestStatueGuildName(CHalixStatue* statue) {
    if (!statue) return;
    const int32_t guild = statue->GetOwnerGuildId();
    if (guild < 1) {
        // With no guild there is nothing to look up. Marking the name as known keeps
        // UpdateStatueDamage from starting the lookup again.
        statue->SetNameKnown(true);
        return;
    }
    statue->SetNameKnown(false);
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer || disposer->SendProtocol(kGuildNameRequest, &guild) != 0)
        statue->SetOwnerText(Text(kAskingText));
}

// Writes loop in each case, so the pointer must not be null. Only the two collapse states play
// once; states without a case, such as kStance, get animation 0 looped.
int32_t CHalixStatue::AnimationFor(uint32_t state, bool* loop) {
    *loop = true;
    switch (state) {
        case kCollapse:
        case kCollapseOther:
            *loop = false;
            return 19;
        case kRuin:
            return 20;
        case kStage1:
            return 11;
        case kStage2:
            return 12;
        default:
            return 0;
    }
}

void CHalixStatue::ChangeAnimation(uint32_t state, uint32_t) {
    if (!m_pActor) {
        SendBugReport(123, "actor null", "CHalixStatue::ChangeAnimation");
        return;
    }
    // While the actor is still loading the call returns without playing anything.
    if (!m_pActor->CheckLoaded()) return;
    bool loop = true;
    const int32_t id = AnimationFor(state, &loop);
    m_pActor->PlayAnimation(id, loop, nullptr);
}

// The change goes through the router with zero delay instead of being made in place.
// HandleStateEvent passes such a message on to OnStateMessage.
void CHalixStatue::RequestState(uint32_t state) {
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendDelayedEntityMessage(0.0f, kMsgStateChange, m_ID, m_ID, StateID(state));
}

void CHalixStatue::SwitchStage(int32_t stage) {
    const StatueHooks& hooks = GetStatueHooks();
    // The hook needs both the old and the new stage, so it must run before the stored stage is
    // overwritten.
    if (hooks.changePartMesh) hooks.changePartMesh(this, m_nDamageStage, stage);
    m_nDamageStage = stage;
}

void CHalixStatue::UpdateStatueDamage() {
    // Stands ahead of the checks below, so the name is looked up even when no damage stage may
    // change.
    if (!m_bNameKnown && m_nOwnerStatus == kNameLookupStatus) SetStatueGuild(this, m_nOwnerGuildId);
    const float hp = static_cast<float>(GetHP());
    // Maximum over current, so it grows with damage: of 1000 points, 800 left gives 1.25 (stage
    // 0), 500 gives 2.0 (stage 1) and 400 gives 2.5 (stage 2). Zero hit points give no usable
    // ratio, but the check on GetHP below returns before it is read.
    const float ratio = static_cast<float>(GetMaxHP()) / hp;
    const StatueHooks& hooks = GetStatueHooks();
    if (!hooks.changePartMesh || !m_pActor || !m_pActor->GetActorInstance() || !m_pActor->CheckLoaded())
        return;
    const CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local || local->GetGuildWarPhase() != 3 || GetHP() <= 1) return;
    const uint32_t s = m_CurState.Get();
    if (ratio >= 1.0f && ratio < 1.5f) {
        // Already standing at stage 0: asking again would restart the state every frame.
        if (s == kStand || s == kStage0) return;
        RequestState(kStage0);
        SwitchStage(0);
    } else if (ratio >= 1.5f && ratio < 2.5f) {
        if (s == kStage1) return;
        RequestState(kStage1);
        SwitchStage(1);
    } else if (ratio >= 2.5f) {
        // A collapsing or ruined statue also has a high ratio; without the second test it would be
        // sent back to stage 2.
        if (s == kStage2 || Collapsing(s)) return;
        RequestState(kStage2);
        SwitchStage(2);
    } else if (ratio < 1.0f) {
        if (GetHP() <= 10 && !Collapsing(s)) RequestState(kCollapse);
    }
}

void CHalixStatue::EnterCommon(uint32_t state) {
    ChangeAnimation(state, 0);
    LoadSoundActions();
    OnAnimationChanged();
}

// Pairs with EnterCommon: sound actions loaded on entry are cleared here, so they do not run on
// into the next state.
void CHalixStatue::ExitCommon() {
    ClearSoundActions();
    StopEffects();
}

// Reads state at once, so it must not be null; message may be. The return value is true for
// handled enter, update and exit events. For messages it is the result of OnStateMessage, or
// false, even when an animation end has set a next state.
bool CHalixStatue::HandleStateEvent(int event, EntityMessage* message, StateID* state) {
    const uint32_t s = state->Get();
    if (event == kStateEventMessage) {
        if (message && message->m_nMessage == kMsgStateChange) return OnStateMessage(message);
        if (message && message->m_nMessage == kMsgAnimationEnd) {
            // The end of the animation moves a collapse on to the ruin and a restored statue on to
            // standing.
            if (s == kCollapse || s == kCollapseOther) SetNextState(StateID(kRuin));
            if (s == kRestored) SetNextState(StateID(kStand));
        }
        return false;
    }
    const bool enter = event == kStateEventEnter, update = event == kStateEventUpdate,
               exit = event == kStateEventExit;
    auto commonUpdate = [this] {
        UpdateSoundActions();
        UpdateStatueDamage();
    };
    switch (s) {
        case kStance:
            // Unlike the other states, this one loads no sound actions on entry, and its update
            // leaves them alone too.
            if (enter) {
                ChangeAnimation(s, 0);
                OnAnimationChanged();
            }
            if (update) UpdateStatueDamage();
            if (exit) ExitCommon();
            return true;
        case kCollapse:
        case kCollapseOther:
            if (enter) {
                if (s == kCollapse) {
                    EnterCommon(s);
                    m_OwnerText = Text(kNoOwnerText);
                } else {
                    // Enters with kCollapse so that both collapse states share one animation; only
                    // kCollapse itself changes the owner text.
                    EnterCommon(kCollapse);
                }
            }
            if (update) UpdateSoundActions();
            if (exit) {
                ExitCommon();
                // Leaving a collapse sets the ruin as next state too, not just the end of its
                // animation.
                SetNextState(StateID(kRuin));
            }
            return true;
        case kRuin:
            if (enter) {
                EnterCommon(s);
                const StatueHooks& hooks = GetStatueHooks();
                if (GetEffectList() && hooks.effect) {
                    hooks.effect(this, 7, true);
                    hooks.effect(this, 8, false);
                    // Setup passes effect 2 to the hook with true; the ruin passes it with false.
                    hooks.effect(this, 2, false);
                }
            }
            if (update) UpdateSoundActions();
            if (exit) ExitCommon();
            return true;
        case kRestored:
            if (enter) EnterCommon(kStand);
            if (update) commonUpdate();
            if (exit) ExitCommon();
            return true;
        case kStand:
        case kStage0:
        case kStage1:
        case kStage2:
            if (enter) EnterCommon(s);
            if (update) commonUpdate();
            if (exit) ExitCommon();
            return true;
        default:
            // A state without a case keeps the animation it has; only the sounds are loaded anew.
            if (enter) {
                OnAnimationChanged();
                LoadSoundActions();
            }
            if (update) commonUpdate();
            if (exit) ExitCommon();
            return true;
    }
}

void CHalixStatue::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) {
    // Statues share the monsters' drawing code, so a change there shows on them as well.
    HalixMonsterClass::RenderAsMonster(*this, first, collisionFlag, renderType, mountFlag);
}

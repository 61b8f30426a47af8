/*
 * Runs a player character: its per-frame update, drawing, route movement, vehicle, equipment,
 * looks and visibility. Work on items, models and windows goes through the function table of
 * GetPlayerHooks, whose entries are tested before use, so a missing one skips its step. Many paths
 * split on IsLocalPlayer, because the local player reports its movement and stays visible to
 * itself, while others get queued equipment changes and can be hidden. Work that needs a loaded
 * model is put off: SetupInstance and AttachVehicleModel raise m_bVehicleRefreshPending,
 * QueueOrApplyEquipChange fills a list, and Update handles both once the actor is ready.
 */
#include "entity/CPlayer.h"

#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "effect/EffectShapes.h"
#include "entity/ActorCacheManager.h"
#include "entity/ActorModelPort.h"
#include "entity/CClientPvPSystem.h"
#include "entity/EntityKindHooks.h"
#include "entity/HalixActorClass.h"
#include "entity/ZeravAniMixingControlValueManager.h"
#include "net/CDisposer.h"
#include "world/CRegionAttrMap.h"
#include "world/HalixWorldClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

namespace {

void PlayerEngineError(const char* text) {
    // The exception object is only constructed, not thrown, so callers carry on and must return by
    // themselves.
    HalixException error(10, text, "no function info");
}

// Compares axis by axis, so positions that differ only by rounding below 0.0001 count as equal.
bool PlayerVectorsDifferent(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::fabs(a.x - b.x) >= 0.0001f || std::fabs(a.y - b.y) >= 0.0001f ||
           std::fabs(a.z - b.z) >= 0.0001f;
}

float PlayerDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

PlayerHooks& GetPlayerHooks() {
    // One table for the whole program, created on first use; callers get a reference and can
    // install hooks through it.
    static PlayerHooks s_Hooks;
    return s_Hooks;
}

// For kind 3, bit 0x80 takes the odd number of a pair and its absence the even one: 0x30180 gives
// 1, 0x30100 gives 2. Any other kind or an unlisted race returns the type word itself, so callers
// cannot assume a small index.
int32_t GetTypeRaceSexIndex(uint32_t typeWord) {
    if ((typeWord >> 16) != 3) return static_cast<int32_t>(typeWord);
    bool female = (typeWord & 0x80) != 0;
    int32_t pair = 0;
    switch (typeWord & 0xFF00) {
        case 0x100:
            pair = 1;
            break;
        case 0x200:
            pair = 3;
            break;
        case 0x400:
            pair = 5;
            break;
        case 0x800:
            pair = 7;
            break;
        case 0x1000:
            pair = 9;
            break;
        case 0x2000:
            pair = 11;
            break;
        case 0x8000:
            pair = 15;
            break;
        default:
            return static_cast<int32_t>(typeWord);
    }
    return female ? pair : pair + 1;
}

CPlayer::CPlayer()
    : m_pSwingTrails(std::make_unique<PlayerSwingTrails>()),
      m_pPvP(std::make_unique<CClientPvPSystem>(this)) {
    const PlayerHooks& hooks = GetPlayerHooks();
    // Asked once, at construction, so the hook has to be installed before players are created.
    if (hooks.allocItemSlots) m_pItemSlots = hooks.allocItemSlots(this);
}

void CPlayer::UpdatePvPSystem() {
    if (!m_pPvP) return;
    m_pPvP->ExpireAggressors();
    CPvPModeTimer& timer = m_pPvP->GetModeTimer();
    // Only the aggressor mode runs out here; the opponent is kept while the mode goes back to
    // normal with a time of 0.
    if (timer.GetMode() == CPvPModeTimer::kAggressor && timer.GetRemainingSeconds() <= 0)
        m_pPvP->SetOpponentAndMode(m_pPvP->GetOpponent(), CPvPModeTimer::kNormal, 0);
}

CPlayer::~CPlayer() {
    const PlayerHooks& hooks = GetPlayerHooks();
    if (m_pVehicleModel && hooks.destroyVehicleModel) hooks.destroyVehicleModel(m_pVehicleModel);
    m_pVehicleModel = nullptr;
    // Subsystems go while the player and its item slots still exist; the slots are freed after
    // them. The PvP system and the swing trails are members and outlive this body.
    if (hooks.destroySubsystems) hooks.destroySubsystems(this);
    if (m_pItemSlots && hooks.freeItemSlots) hooks.freeItemSlots(m_pItemSlots);
    m_pItemSlots = nullptr;
}

HalixItemSlotManager* CPlayer::GetItemSlots() const {
    const PlayerHooks& hooks = GetPlayerHooks();
    // The local player's slots come from the hook when it supplies any; otherwise the player's own
    // are used.
    if (hooks.localItemSlots && IsLocalPlayer())
        if (HalixItemSlotManager* local = hooks.localItemSlots()) return local;
    return m_pItemSlots;
}

CPlayer* CPlayer::GetLocalPlayer() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    return scene ? dynamic_cast<CPlayer*>(scene->GetLocalPlayer()) : nullptr;
}

uint32_t CPlayer::GetLocalPlayerId() {
    const CPlayer* local = GetLocalPlayer();
    return local ? local->GetID().m_ID : 0;
}

bool CPlayer::IsLocalPlayer() const {
    // Compares with the scene's current local player, so the answer is false for every player
    // until the scene has one.
    return GetLocalPlayer() == this;
}

bool CPlayer::HasSecondSwingTrail() const {
    switch (m_ID.m_Type & 0xFF00) {
        case 0x100:
        case 0x800:
        case 0x1000:
        case 0x8000:
            return true;
        default:
            return false;
    }
}

void CPlayer::Setup(const HalixID2* id, const char* name, const D3DXVECTOR3* pos, const D3DXVECTOR3* rot,
                    const D3DXVECTOR3* scale, uint32_t actorArgument, StateID initial) {
    if (id) {
        uint32_t race = id->m_Type & 0xFF00;
        // These two races start with PvP on, all others with every flag clear. A null id leaves
        // the flags as they were.
        m_PvpFlags = race == 0x800 || race == 0x8000 ? kPvpOn : 0;
    }
    NetEntityClass2::Setup(id, name, pos, rot, scale, IsLocalPlayer() ? 1 : actorArgument, initial);
}

void CPlayer::Update() {
    // Equipment comes first, so the rest of the frame works with the changed items.
    ApplyPendingEquipChanges();
    const PlayerHooks& hooks = GetPlayerHooks();
    if (m_bVehicleRefreshPending && IsActorReady()) {
        // Lowered before the work, because AttachVehicleModel may raise it again.
        m_bVehicleRefreshPending = 0;
        PlayerUseItem use;
        if (Services().ItemWindows().GetUseItem(this, &use)) {
            // Use state 2 brings the vehicle back onto the new model; state 1 only refreshes the
            // hand items.
            if (use.m_UseState == 2)
                AttachVehicleModel();
            else if (use.m_UseState == 1 && hooks.refreshHandItems)
                hooks.refreshHandItems(this, m_pActor->GetActorInstance());
        }
    }
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    // In local mode the NetEntityClass2 step is bypassed and its EntityObjectClass base is updated
    // directly.
    if (!vars || vars->GetFloat("LOCALMODE") == 0.0f)
        NetEntityClass2::Update();
    else
        EntityObjectClass::Update();
    CheckDeathWait();
    UpdatePvPSystem();
    if (hooks.updateSubsystems) hooks.updateSubsystems(this);
    CRegionAttrMap* regions = GetRegionAttrMap();
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (!regions || (!features.IsEnabled(42) && !features.IsEnabled(102))) {
        // The negative pairs are markers, not times: -2000 and -2 when the feature or the region
        // map is absent, -1000 and -1 outside the two zones.
        m_fProtectionStart = -2000.0f;
        m_fProtectionElapsed = -2.0f;
    } else if (regions->IsInFreeBattleZone(m_Position) || regions->IsInGuildWarZone(m_Position)) {
        UpdateProtectionTime(0.0f);
    } else {
        m_fProtectionStart = -1000.0f;
        m_fProtectionElapsed = -1.0f;
    }
}

void CPlayer::UpdateProtectionTime(float) {
    // A start of 0 or less means no protection is running. Entering a zone does not begin one by
    // itself: the start stays at -1000 until a positive time is set. With a start of 120, a clock
    // of 123.5 gives 3.5 seconds.
    if (m_fProtectionStart <= 0.0f) {
        m_fProtectionStart = -1000.0f;
        m_fProtectionElapsed = -1.0f;
        return;
    }
    float elapsed = Now() - m_fProtectionStart;
    m_fProtectionElapsed = elapsed < 0.0f ? 0.0f : elapsed;
}

void CPlayer::CheckDeathWait() {
    // -1 means that no wait is running; the exact comparison works because it is a marker, not a
    // computed time.
    if (m_fDeathWaitStart == -1.0f || !IsLocalPlayer()) return;
    if (Now() - m_fDeathWaitStart <= 10.0f) return;
    // Asked again every frame until the death state, entered, ends the wait.
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(kMsgStateChange, m_ID, m_ID, StateID(0x80001));
}

void CPlayer::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) {
    bool local = IsLocalPlayer();
    // Grade 2 is tested apart from m_bVisible, so ApplyVisibility setting that flag does not
    // reveal such a player to others.
    if (!m_bVisible || (!local && m_Grade == 2) || !IsActorReady()) return;
    // A hidden player's swing trails and fishing line still show; only its body and name go.
    Services().Skills().RenderSubsystems(this);
    DrawFishingLine();
    CPlayer* localPlayer = GetLocalPlayer();
    // Another player is left out only when the local player does not show hidden ones, the fade is
    // locked and the skill service agrees. The scene then also drops its target reference to that
    // player.
    if (!local && localPlayer && !localPlayer->m_bShowHiddenPlayers && m_pActor->GetFade().m_bLocked &&
        Services().Skills().ShouldHideEntity(this)) {
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->ReleaseTargetReference(m_ID);
        return;
    }
    if (!IsExtraPass() && first) {
        const EntityKindHooks& kinds = GetEntityKindHooks();
        if (kinds.drawInfoSprite) kinds.drawInfoSprite(this);
        // The main pass hands on 0 in place of mountFlag, and footprints advance only here, so
        // extra passes do not add to them.
        NetEntityClass2::Render(0, collisionFlag, renderType, 0);
        UpdateFootprints();
        ApplyFootprintTextures();
    } else {
        NetEntityClass2::Render(0, collisionFlag, renderType, mountFlag);
    }
}

// Needs a ready actor, as Render has checked, because m_pActor is used without a test.
void CPlayer::DrawFishingLine() {
    const PlayerHooks& hooks = GetPlayerHooks();
    D3DXVECTOR3 offset(0, 0, 0), floatPosition(0, 0, 0);
    if (!hooks.fishingLine || !hooks.fishingLine(this, &offset, &floatPosition)) return;
    CPlayer* local = GetLocalPlayer();
    // One's own line is always drawn; another player's only within 1500 units of the local player.
    if (local != this && (!local || PlayerDistance(local->GetPosition(), m_Position) > 1500.0f)) return;
    ActorModelPort* port = ActorModelPort::Get();
    D3DXVECTOR3 hand;
    if (!port || !port->GetBonePosition(m_pActor->GetActorInstance(), "W_handarm_bon02", &hand)) return;
    EffectShapes::DrawLine(hand + offset, floatPosition, 0xFFFFFFFFu);
}

void CPlayer::StopEffects() {
    uint32_t state = m_CurState.Get();
    // Ends the trails that OnAnimationChanged starts in the same state, so the state must be read
    // before it changes.
    if (state == 0x20001) Services().Skills().SwingTrails(this, false);
    NetEntityClass2::StopEffects();
}

void CPlayer::OnAnimationChanged() {
    if (IsActorReady() && m_CurState.Get() == 0x20001) Services().Skills().SwingTrails(this, true);
}

// Splits a twist in degrees into a part for the upper body and a rest, which always add up to the
// input. 120 gives 80 and 40, -100 gives -80 and -20, while 85 is within the limit of 90 and
// passes whole.
void CPlayer::SplitTwist(float twist, float* yaw, float* excess) {
    *yaw = twist;
    *excess = 0.0f;
    if (twist > 90.0f) *yaw = 80.0f;
    if (twist < -90.0f) *yaw = -80.0f;
    if (*yaw != twist) *excess = twist - *yaw;
}

void CPlayer::SendMovementReport() {
    // The move mode is set even when there is no disposer to send the report.
    m_nMoveMode = 1;
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(0x1211, this, HalixID2());
}

// Advances the route and bends the upper body to suit the current animation. Every early exit
// after the movement test switches the upper body overlay off, so that no old twist remains.
void CPlayer::UpdateAutoAction() {
    const PlayerHooks& hooks = GetPlayerHooks();
    if (!Services().Targeting().MovementActive()) return;
    auto stopOverlay = [&] {
        if (hooks.upperBody) hooks.upperBody(this, false, 0.0f);
    };
    if (!UpdateRoute(1.0f)) {
        stopOverlay();
        return;
    }
    bool local = IsLocalPlayer();
    // While moving, the local player reports only after drifting more than 100 units from the
    // position last known to the server.
    if (local && PlayerDistance(m_ServerPosition, m_Position) > 100.0f) SendMovementReport();
    if (MoveStep(local ? 1.0f : 2.0f)) {
        stopOverlay();
        // At the end of a step sequence a last report goes out if the server position is out of
        // date or the player stands off its target.
        if (local && (PlayerVectorsDifferent(m_ServerPosition, m_Position) ||
                      PlayerVectorsDifferent(m_Position, m_MoveTarget)))
            SendMovementReport();
        return;
    }
    float twist = 0.0f;
    int32_t animation = m_pActor ? m_pActor->GetCurrentAnimation() : 0;
    const uint32_t key = ZeravAniMixingControlValueManager::KeyOf(animation, -1);
    // Twists are stored per race and sex index and animation key; without an entry the body stays
    // straight.
    if (!hooks.findTwist || !hooks.findTwist(GetTypeRaceSexIndex(m_ID.m_Type), key, &twist)) {
        stopOverlay();
        return;
    }
    float yaw = 0.0f, excess = 0.0f;
    SplitTwist(twist, &yaw, &excess);
    if (hooks.upperBody) hooks.upperBody(this, true, yaw);
    // What the upper body cannot take turns the whole player, converted from degrees to radians:
    // 40 becomes about 0.698.
    if (excess != 0.0f) m_Rotation.y += excess * 3.14159265f / 180.0f;
}

// Succeeds only if the item in use has the given identity word and is in use state 2. The model
// argument is the character's own instance, passed on for its hand items, not the vehicle.
bool CPlayer::MountVehicle(uint32_t identityWord, HalixActorInst* model) {
    if (!m_pActor) return false;
    const PlayerHooks& hooks = GetPlayerHooks();
    PlayerUseItem use;
    if (!Services().ItemWindows().GetUseItem(this, &use)) {
        PlayerEngineError("Vehicle Item is Deactivated!");
        return false;
    }
    if (identityWord != use.m_IdentityWord) {
        PlayerEngineError("Invalide Vehicle Item Type!");
        return false;
    }
    if (use.m_UseState != 2) {
        PlayerEngineError("Vehicle Item is Deactivated!");
        return false;
    }
    // The old vehicle goes before the new one is chosen, so a failure further down leaves the
    // player without any.
    if (m_pVehicleModel) DismountVehicle();
    int32_t modelId = 0;
    switch (m_ID.m_Type & 0xFF00) {
        case 0x100:
            modelId = 57;
            break;
        case 0x200:
            modelId = 58;
            break;
        case 0x400:
            modelId = 59;
            break;
        case 0x800:
            modelId = 60;
            break;
        case 0x1000:
            modelId = 77;
            break;
        case 0x2000:
            modelId = 69;
            break;
        case 0x8000:
            modelId = 68;
            break;
        default:
            return false;
    }
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // The race picks the default model; these two items replace it for every race listed above.
    if (features.IsEnabled(82) && use.m_ScriptName == "IN_ETC_RIDING_TIGER") modelId = 70;
    if (features.IsEnabled(112) && use.m_ScriptName == "IN_ETC_RIDING_HORSE_ALL") modelId = 74;
    HalixActorInst* vehicle = hooks.createVehicleModel ? hooks.createVehicleModel(modelId) : nullptr;
    if (!vehicle) {
        PlayerEngineError("Player Vehicle Error!");
        return false;
    }
    m_pVehicleModel = vehicle;
    if (ActorModelPort* port = ActorModelPort::Get()) port->PlayAnimation(vehicle, "ani_stand", true, 0.25f);
    if (hooks.refreshHandItems) hooks.refreshHandItems(this, model);
    return true;
}

bool CPlayer::AttachVehicleModel() {
    PlayerUseItem use;
    if (!Services().ItemWindows().GetUseItem(this, &use)) return false;
    // A model still loading gets its vehicle on the first update after it is ready.
    if (!IsActorReady()) {
        m_bVehicleRefreshPending = 1;
        return false;
    }
    if (!MountVehicle(use.m_IdentityWord, m_pActor->GetActorInstance())) return false;
    const PlayerHooks& hooks = GetPlayerHooks();
    // The vehicle is equipped only after MountVehicle has stored it in m_pVehicleModel.
    if (hooks.equipVehicle) hooks.equipVehicle(this, m_pVehicleModel);
    return true;
}

bool CPlayer::DismountVehicle() {
    // Having no vehicle counts as success, and neither effect nor hand item hook is run.
    if (!m_pVehicleModel) return true;
    const PlayerHooks& hooks = GetPlayerHooks();
    Services().Skills().PlayEtcEffect(this, 8, 75);
    if (hooks.destroyVehicleModel) hooks.destroyVehicleModel(m_pVehicleModel);
    // Cleared before the hand items are restored, so that hook already finds the player
    // dismounted.
    m_pVehicleModel = nullptr;
    if (hooks.restoreHandItems) hooks.restoreHandItems(this);
    return true;
}

void CPlayer::TeleportTo(const D3DXVECTOR3& position) {
    if (!IsLocalPlayer()) return;
    D3DXVECTOR3 p = position;
    // A jump of more than 200 units loads the area at the target first, with actor loading
    // suspended meanwhile. This has to come before the ground height query, which needs the
    // terrain there.
    if (PlayerDistance(p, m_Position) > 200.0f) {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        if (cache) cache->SuspendLoading(true, true);
        if (HalixWorldClass* world = HalixWorldClass::GetInstance()) world->LoadAreaAt(p.x, p.y, p.z, 0);
        if (cache) cache->SuspendLoading(false, true);
    }
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        D3DXVECTOR3 normal;
        physics->GetGroundHeight(m_ID, &p, &normal, 100);
    }
    SetMoveTarget(p, 0, 1);
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance())
        scene->SetEntityPosition(this, p.x, p.y, p.z);
    else
        m_Position = p;
    // Taken after the move, so UpdateAutoAction sees no drift and sends no report because of the
    // teleport.
    m_ServerPosition = m_Position;
}

// Brings the visible state in line with the flags. Hidden or observing players vanish for others,
// but the local player only turns translucent to itself.
void CPlayer::ApplyVisibility() {
    bool local = IsLocalPlayer();
    if (m_PvpFlags & (kHidden | kObserver)) {
        if (local) {
            if (m_pActor) m_pActor->GetFade().SetTranslucent(true);
        } else {
            m_bVisible = 0;
        }
        return;
    }
    m_bVisible = 1;
    if (!local) return;
    if (m_pActor) m_pActor->GetFade().SetTranslucent(false);
    uint32_t race = m_ID.m_Type & 0xFF00;
    // Only the two races that Setup starts with PvP on get the message, effect and window. The old
    // flags are not compared, so each call with a visible local player repeats them.
    if (race != 0x800 && race != 0x8000) return;
    const PlayerHooks& hooks = GetPlayerHooks();
    bool on = (m_PvpFlags & kPvpOn) != 0;
    if (hooks.chatText) hooks.chatText(on ? 400020 : 400019, 6);
    Services().Skills().PlayEtcEffect(this, 0, on ? 120 : 121);
    // Closing the window needs no feature, opening it needs feature 194.
    if (hooks.showWindow && (!on || CFeatureSwitch::Instance().IsEnabled(194))) hooks.showWindow(349, on);
}

void CPlayer::SetPlayerFlags(uint32_t flags) {
    m_PvpFlags = flags;
    ApplyVisibility();
}

void CPlayer::QueueOrApplyEquipChange(EquipChange change) {
    // The local player's equipment does not pass through here, and a change for a player without
    // an actor is dropped, not queued.
    if (IsLocalPlayer() || !m_pActor) return;
    if (!m_pActor->CheckLoaded()) {
        m_PendingEquipChanges.push_back(change);
        return;
    }
    ApplyEquipChange(change);
    SelectWeaponAnimations();
}

void CPlayer::ApplyEquipChange(const EquipChange& change) {
    const PlayerHooks& hooks = GetPlayerHooks();
    switch (change.m_Mode) {
        case 0:
            if (hooks.createAndEquip) hooks.createAndEquip(this, change.m_Item);
            break;
        case 1:
            if (hooks.removeEquip) hooks.removeEquip(this, change.m_Slot);
            break;
        case 2:
            // A replacement empties the slot before the new item is put on.
            if (hooks.removeEquip) hooks.removeEquip(this, change.m_Slot);
            if (hooks.createAndEquip) hooks.createAndEquip(this, change.m_Item);
            break;
        default:
            PlayerEngineError("Equip Error!");
            break;
    }
}

void CPlayer::ApplyPendingEquipChanges() {
    if (m_PendingEquipChanges.empty() || IsLocalPlayer() || !IsActorReady()) return;
    // Taken out first: applying a change may queue another.
    std::vector<EquipChange> changes;
    changes.swap(m_PendingEquipChanges);
    for (const EquipChange& change : changes) ApplyEquipChange(change);
    // Chosen once after the whole batch, as the animations depend on the final equipment.
    SelectWeaponAnimations();
}

void CPlayer::SelectWeaponAnimations() {
    const PlayerHooks& hooks = GetPlayerHooks();
    if (hooks.selectWeaponAnimations) hooks.selectWeaponAnimations(this);
}

void CPlayer::SetupInstance(HalixActorInst* model) {
    const PlayerHooks& hooks = GetPlayerHooks();
    if (hooks.dressInstance) hooks.dressInstance(this, model);
    SelectWeaponAnimations();
    // A new model carries no vehicle or hand items yet; the next Update with a ready actor
    // restores them.
    m_bVehicleRefreshPending = 1;
}

void CPlayer::SetCharacterOptions(int32_t word) {
    // Bit 4 of the word is kept as a flag of its own: 0x10 gives 1, 0x0F gives 0.
    m_bOptionFlagB = (word >> 4) & 1;
    m_nOptionWord = word;
    const PlayerHooks& hooks = GetPlayerHooks();
    if (IsLocalPlayer() && hooks.storeCharacterOptions) hooks.storeCharacterOptions(m_bOptionFlagA, word);
}

void CPlayer::ResetPvPSystem() {
    // The new system is built before the old one is destroyed, and mode, timer and opponent start
    // afresh.
    m_pPvP = std::make_unique<CClientPvPSystem>(this);
}

void CPlayer::SetLookValueA(int32_t value) {
    // The old value is kept because restyling needs both. Only one step is remembered, so two
    // calls in a row lose the first value.
    m_nLookValueAPrevious = m_nLookValueA;
    m_nLookValueA = value;
}

void CPlayer::SetLookValueB(int32_t value) {
    m_nLookValueBPrevious = m_nLookValueB;
    m_nLookValueB = value;
}

void CPlayer::SetStyleColour(int32_t a, int32_t b) {
    m_StyleColourPrevious[0] = m_StyleColour[0];
    m_StyleColourPrevious[1] = m_StyleColour[1];
    m_StyleColour[0] = a;
    m_StyleColour[1] = b;
}

void CPlayer::ApplyLookValueB(HalixActorInst* model) {
    // A null model means the actor's current instance; passing one allows restyling a model that
    // is not yet the actor's.
    if (!model && m_pActor) model = m_pActor->GetActorInstance();
    if (!model) {
        // Skipped: there is no model to restyle.
        PlayerEngineError("ActorInst is Null!");
        return;
    }
    const PlayerHooks& hooks = GetPlayerHooks();
    if (hooks.changeSecondStyle) hooks.changeSecondStyle(this, model, m_nLookValueBPrevious, m_nLookValueB);
}

void CPlayer::ApplyStyleColour(HalixActorInst* model) {
    if (!model && m_pActor) model = m_pActor->GetActorInstance();
    if (!model) {
        PlayerEngineError("ActorInst is Null!");
        return;
    }
    const PlayerHooks& hooks = GetPlayerHooks();
    // The hook gets the previous and the current pair, but only while feature 43 is on.
    if (CFeatureSwitch::Instance().IsEnabled(43) && hooks.changeStyleColour)
        hooks.changeStyleColour(this, model, m_StyleColourPrevious[0], m_StyleColourPrevious[1],
                                m_StyleColour[0], m_StyleColour[1]);
}

void CPlayer::SetGuildRank(int32_t rank) {
    // Ranks outside 1 to 255 are ignored; without the test, 256 would become 0 in the cast to a
    // byte.
    if (rank > 0 && rank <= 0xFF) NetEntityClass2::SetGuildRank(static_cast<uint8_t>(rank));
}

void CPlayer::SetGrade(uint8_t grade) {
    m_Grade = grade;
    // Other grades are only stored. The visible state is set back by ApplyVisibility, not here.
    if (grade != 2) return;
    if (IsLocalPlayer()) {
        if (m_pActor) m_pActor->GetFade().SetTranslucent(true);
    } else {
        m_bVisible = 0;
    }
}

void CPlayer::TruncateShortText(int32_t length) {
    // Only ever shortens: length 4 turns "abcdef" into "abcd", while 6, 10 or a negative length
    // change nothing.
    if (length >= 0 && length < 10 && static_cast<size_t>(length) < m_ShortText.size())
        m_ShortText.resize(static_cast<size_t>(length));
}

void CPlayer::SetTitleText(const char* text) {
    // Null keeps the present title; an empty string clears it.
    if (text) m_TitleText = text;
}

// The game frame's mouse: every slot offers the event to the interface first; what it leaves reaches the
// world (targets, pursuit, walking, drops) and the camera.
#include <cmath>
#include <cstdint>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "entity/RotationHelpers.h"
#include "entity/SceneEntityLookup.h"
#include "entity/SiegeBuildings.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "net/NetMessageBoxes.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "shell/CUserCtrlManager.h"
#include "shell/GameDocFrameClass.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ZeravTerrainDecalPlane.h"
#include "tables/CTextTable.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/InputDeviceClass.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/skill/CAutoBattleMgr.h"
#include "windows/skill/CAutoControlSystem.h"
#include "windows/skill/CBasicAction.h"
#include "world/CRegionAttrMap.h"
#include "world/CameraMouseLook.h"
#include "world/HCamera.h"
#include "world/PhysicsClass.h"
#include "world/PlayerCommandHandlerClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int32_t kCursorAttack = 0;
constexpr int32_t kCursorNormal = 1;
constexpr int32_t kCursorPickUp = 3;
constexpr int32_t kCursorCameraTurn = 9;

constexpr uint32_t kKindPlayer = 3;
constexpr uint32_t kKindNpc = 5;
constexpr uint32_t kKindGroundItem = 11;
constexpr uint32_t kKindPickObject = 49;
constexpr uint32_t kKindUseObject = 76;
constexpr uint32_t kKindSiegeBuilding = 50;
constexpr uint32_t kKindWarStandard = 71;

constexpr int32_t kWindowTarget = 20;
constexpr int32_t kWindowNpcMenu = 170;
constexpr int32_t kWindowPlayerMenu = 171;
constexpr int32_t kWindowStandardRegistration = 194;
constexpr int32_t kWindowBlockingPlay = 320;
// While the card game is in play the world's presses go to these two windows.
constexpr int32_t kCardGameWindows[] = {42, 45};
constexpr uint32_t kFeatureCardGame = 149;

// Groups are the upper 16 bits of a state value and StateGroupOf extracts them; the full values
// below are compared with StateOf instead. The two overlap: 0xD0005 >> 16 is 13, so both
// kStateBlockedA and kStateBlockedB belong to the sitting group, while kStateCasting belongs to
// group 14.
constexpr uint32_t kStateGroupDead = 8;
constexpr uint32_t kStateGroupSitting = 13;
constexpr uint32_t kStateGroupLocked = 18;
constexpr uint32_t kStateCasting = 0xE0001;
constexpr uint32_t kStateBlockedA = 0xD0005;
constexpr uint32_t kStateBlockedB = 0xD0006;

constexpr int32_t kTextBoxOpen = 6549;
constexpr int32_t kTextDropSocketed = 6557;
constexpr int32_t kBoxDropItem = 66;
constexpr int32_t kTextTooSoon = 1303;
constexpr int32_t kTextObserverRefusal = 70396;
constexpr int32_t kTextPlayerMenuInPrison = 1900090;
constexpr int32_t kTextItemBusy = 1400006;
constexpr int32_t kTextItemBusyPickUp = 1400008;
constexpr int kChatColourNotice = 12;
constexpr int kChatColourCombat = 9;
constexpr uint32_t kEffectNoMove = 4132;
constexpr uint32_t kFeatureNoCastCooldownCheck = 41;
// A player whose first stat byte holds this value is never selected by a click.
constexpr uint8_t kUnselectableStatus = 2;

constexpr int kCameraKeyStep = 20;
constexpr float kNpcMenuRange = 1000.0f;
constexpr float kStandardMenuRange = 2000.0f;

bool LocalMode() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

// Gives null both when there is no local player and when the player is not a NetEntityClass2, so
// callers need one null test for the two cases.
NetEntityClass2* LocalNetPlayer() {
    return dynamic_cast<NetEntityClass2*>(GameDocFrameClass::GetLocalPlayer());
}

uint32_t StateOf(const NetEntityClass2& entity) {
    return entity.GetState().m_Value;
}

uint32_t StateGroupOf(const NetEntityClass2& entity) {
    return StateOf(entity) >> 16;
}

bool IsWindowOpen(int32_t id) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->IsWindowOpen(id);
}

// True as soon as one of the given kinds is open. The world click and the item drop both pass 62,
// 63, 57 and 66; the last is kBoxDropItem, so an unanswered drop question holds back further world
// clicks and drops.
bool IsMessageBoxOpen(std::initializer_list<int> kinds) {
    for (int kind : kinds)
        if (NetMessageBoxes::Instance().IsKindOpen(kind)) return true;
    return false;
}

void PrintGameText(int32_t id, int colour) {
    Services().Chat().AddSystemMessage(GameText(id), colour);
}

// A socketed item is dropped only after the player confirms (box 66 drops it from its own place).
bool AskBeforeDroppingSocketed(HalixItem& item) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    return items && items->AskAboutItem(kBoxDropItem, item, GameText(kTextDropSocketed));
}

bool HasEffect(const NetEntityClass2& entity, uint32_t skill) {
    CSkillSlotManager* skills = entity.GetSkillSlotManager();
    return skills && skills->HasSkillEffect(skill);
}

// An entity without a skill slot manager counts as unlocked, so input keeps working for it.
bool HasInputLock(const NetEntityClass2& entity) {
    CSkillSlotManager* skills = entity.GetSkillSlotManager();
    return skills && (skills->HasInputLockEffect() || skills->HasInputLockEffect2());
}

CMouseHandler* Mouse() {
    return CMouseHandler::GetInstance();
}

// Clears the UI flag and offers the event to the interface; true when a window took it.
template <class Offer>
bool InterfaceTakes(Offer offer) {
    // The flag must be cleared before the offer, or a value left by an earlier event would make
    // this one read as taken. Without a mouse handler the interface still receives the event, but
    // the answer is false and the world gets it too.
    CMouseHandler* mouse = Mouse();
    if (mouse) mouse->SetUITookMouse(false);
    offer();
    return mouse && mouse->IsUITookMouse();
}

void SetCameraDrag(bool on) {
    if (HCamera* camera = HCamera::GetInstance()) camera->m_bMouseLook = on ? 1 : 0;
}

bool CameraDragging() {
    HCamera* camera = HCamera::GetInstance();
    return camera && camera->m_bMouseLook != 0;
}

// The user-control options: steering (the key-control mode), and the three switches of the left and right
// presses.
bool SteeringMode() {
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    return control && control->IsKeyControl();
}

bool LeftPressActs() {
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    // Without a control object the press options count as on, whereas SteeringMode counts as off.
    // The fallback is therefore plain mouse play, where the left press acts and the right press
    // picks.
    return !control || control->m_Bytes[CUserCtrlManager::kLeftPressActs] != 0;
}

bool RightPressPicks() {
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    return !control || control->m_Bytes[CUserCtrlManager::kRightPressPicks] != 0;
}

bool LeftPressOnEmptyGroundActs() {
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    return !control || control->m_Bytes[CUserCtrlManager::kEmptyGroundActs] != 0;
}

void KillEditFocus() {
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->KillFocusAll();
}

bool WalkForbidden(const D3DXVECTOR3& point) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    return terrain && terrain->TestAttribute(0, point.x, point.y, point.z);
}

// The second guild war zone is open only to a player whose war state is 3 or 4.
bool InClosedWarZone(const D3DXVECTOR3& point) {
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (!regions || LocalMode() || !regions->IsInSecondGuildWarZone(point)) return false;
    const auto* player = dynamic_cast<const CPlayer*>(GameDocFrameClass::GetLocalPlayer());
    const int32_t phase = player ? player->GetGuildWarPhase() : 0;
    return phase != 3 && phase != 4;
}

// The feature switch is asked first, so the card game window is not even looked up while the
// feature is off.
bool CardGameInPlay() {
    if (!CFeatureSwitch::Instance().IsEnabled(kFeatureCardGame)) return false;
    CUICardGame* game = CUICardGame::Find();
    return game && game->IsGameRunning();
}

bool SeatedAtBaccarat() {
    CUIBaccaratData* baccarat = CUIBaccaratData::GetInstance();
    return baccarat && baccarat->IsInGame();
}

bool IsBusy(const NetEntityClass2& entity) {
    return entity.IsBusy();
}

// Straight-line distance in three dimensions, so a height difference counts against the menu
// ranges as much as ground distance does.
float Distance(const SceneGraphEntity& a, const SceneGraphEntity& b) {
    D3DXVECTOR3 d = a.GetScenePosition() - b.GetScenePosition();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// One shared set of hooks, created on first use and common to all frames. A hook may be unset, so
// test it before calling, as the methods below do.
GameFrameMouseHooks& GameDocFrameClass::MouseHooks() {
    static GameFrameMouseHooks hooks;
    return hooks;
}

// Both outputs are reset first, so a caller may read them even when no hook is installed. The
// return value says whether there is something to act on: an entity, a ground point or both.
bool GameDocFrameClass::PickUnderCursor(HalixID2* entity, D3DXVECTOR3* ground) {
    *entity = HalixID2();
    *ground = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    GameFrameMouseHooks& hooks = MouseHooks();
    if (!hooks.pickUnderCursor) return false;
    if (!hooks.pickUnderCursor(entity, ground)) return false;
    // A ground point with an infinite or NaN coordinate must not become a walking goal. It is
    // replaced by the origin, and the pick then counts as a hit just when an entity was found,
    // because an entity click does not need the point.
    if (!std::isfinite(ground->x) || !std::isfinite(ground->y) || !std::isfinite(ground->z)) {
        *ground = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        return *entity != HalixID2();
    }
    return true;
}

void GameDocFrameClass::SetCursorKind(int32_t kind) {
    // The frame keeps its own copy of the kind, so the value is recorded even while no cursor
    // object exists.
    m_nCursorKind = kind;
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) cursor->SetCursorKind(kind);
}

void GameDocFrameClass::StartCameraDrag() {
    SetCameraDrag(true);
    SetCursorKind(kCursorCameraTurn);
}

// A press passes through a fixed chain: network error box, leaving the world, input lock,
// interface, card game, other blocking play, tutorial, and finally the world. Each stage that
// takes or refuses the press ends it, so a new check has to go in at the right place in this
// order.
void GameDocFrameClass::OnLButtonDown() {
    if (!GetLocalPlayer() || !CUIWindowMgr::GetInstance()) return;
    KillEditFocus();
    // During a network error the press goes to the message boxes alone, so the player can still
    // answer the box while everything else is held.
    if (NetMessageBoxes::Instance().HasNetworkError()) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteMouseDown();
        return;
    }
    if (LeavingTheWorld()) return;
    // The lock is tested before the interface is offered the press, so windows do not receive it
    // either. OnLButtonUp has no such test, which lets a drag begun before the lock still end.
    if (NetEntityClass2* player = LocalNetPlayer(); player && HasInputLock(*player)) return;
    if (InterfaceTakes([this] { m_pMainInterface->OnLButtonDown(); })) return;
    if (CardGameInPlay()) {
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            for (int32_t id : kCardGameWindows)
                if (CUIBase* window = windows->FindWindowById(id); window && window->IsVisible())
                    window->OnLButtonDown();
        return;
    }
    if (SeatedAtBaccarat() || IsWindowOpen(kWindowBlockingPlay)) return;
    // The tutorial holds the world while it explains.
    if (m_pTutorial && m_pTutorial->IsPaused()) return;
    // In steering mode the left button doubles as the right one: the interface is offered the
    // press a second time as a right press, and if it declines, the camera drag starts and the
    // entity is remembered as in OnRButtonDown. The ordinary left press on the world follows in
    // either case.
    if (SteeringMode() && !InterfaceTakes([this] { m_pMainInterface->OnRButtonDown(); })) {
        StartCameraDrag();
        HalixID2 picked;
        D3DXVECTOR3 ground;
        // A miss leaves m_RightPick as it was, because the assignment needs a hit that carries an
        // entity.
        if (PickUnderCursor(&picked, &ground) && picked != HalixID2()) m_RightPick = picked;
    }
    PressWorldUnderCursor();
}

void GameDocFrameClass::PressWorldUnderCursor() {
    if (!LeftPressActs()) return;
    HalixID2 picked;
    D3DXVECTOR3 ground;
    // A pick without an entity is empty ground; with nothing under the cursor at all there is no point
    // to walk to.
    bool hit = PickUnderCursor(&picked, &ground);
    // This option matters in steering mode alone. There the left press also turns the camera, so a
    // press on empty ground can be kept from giving a walk order; a press on an entity passes
    // regardless.
    if (picked == HalixID2() && SteeringMode() && !LeftPressOnEmptyGroundActs()) return;
    if (!hit) return;
    OnWorldClick(picked, ground);
}

// Runs the world half of OnLButtonDown without offering the press to the interface. The guards are
// repeated because this path does not go through that method; a new rule that holds back world
// presses belongs in both.
void GameDocFrameClass::ClickWorldThroughInterface() {
    if (!GetLocalPlayer() || LeavingTheWorld()) return;
    if (NetEntityClass2* player = LocalNetPlayer(); player && HasInputLock(*player)) return;
    if (CardGameInPlay() || SeatedAtBaccarat() || IsWindowOpen(kWindowBlockingPlay)) return;
    if (m_pTutorial && m_pTutorial->IsPaused()) return;
    PressWorldUnderCursor();
}

void GameDocFrameClass::OnLButtonDblClk() {
    KillEditFocus();
    if (NetMessageBoxes::Instance().HasNetworkError()) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteMouseDown();
        return;
    }
    if (LeavingTheWorld()) return;
    if (!GetLocalPlayer()) return;
    if (NetEntityClass2* player = LocalNetPlayer(); player && HasInputLock(*player)) return;
    if (InterfaceTakes([this] { m_pMainInterface->OnLButtonDblClk(); })) return;
    if (CardGameInPlay() || SeatedAtBaccarat()) return;
    if (m_pTutorial && m_pTutorial->IsPaused()) return;
    HalixID2 picked;
    D3DXVECTOR3 ground;
    bool hit = PickUnderCursor(&picked, &ground);
    if (!hit) return;
    // In steering mode a double click on empty ground gives no walk order; one on an entity is
    // handled like a single click.
    if (picked == HalixID2() && SteeringMode()) return;
    OnWorldClick(picked, ground);
}

// Decides what a press means before anything moves: letting go of a held item, casting at the
// aimed ground, or clicking an entity or the ground. The order matters, since a press used by an
// earlier meaning must not also walk the player.
void GameDocFrameClass::OnWorldClick(const HalixID2& entity, const D3DXVECTOR3& ground) {
    NetEntityClass2* player = LocalNetPlayer();
    if (!player) return;
    if (CMouseHandler* mouse = Mouse()) {
        // The held item is read before ResetHeld, so the answer describes the hand as the press
        // found it. A press made with an item in hand ends here and neither selects nor walks.
        bool holdingItem = mouse->GetHeldItem() != nullptr;
        mouse->ResetHeld();
        if (holdingItem) return;
    }
    if (CMouseCursor* cursor = CMouseCursor::GetInstance()) {
        // While a ground skill is being aimed, UpdateGroundTarget has already put its verdict into
        // the cursor kind. In range, the press casts at the picked point; out of range, the press
        // is swallowed so that a failed aim does not turn into a walk.
        if (cursor->IsInRangeKind()) {
            if (GameFrameMouseHooks& hooks = MouseHooks(); hooks.castGroundSkill)
                hooks.castGroundSkill(ground);
            return;
        }
        if (cursor->IsOutOfRangeKind()) return;
    }
    // The two blocked states are compared as full values because they share group 13 with ordinary
    // sitting. A player in 0xD0005 is refused here, while one in another state of that group gets
    // through and stands up in ClickGround.
    uint32_t state = StateOf(*player);
    if (IsWindowOpen(kWindowBlockingPlay) || StateGroupOf(*player) == kStateGroupDead || IsWindowOpen(40) ||
        IsWindowOpen(28) || IsWindowOpen(288) || IsWindowOpen(31) || state == kStateBlockedB ||
        state == kStateBlockedA)
        return;
    if (IsMessageBoxOpen({62, 63, 57, 66})) {
        PrintGameText(kTextBoxOpen, kChatColourNotice);
        return;
    }
    if (HasEffect(*player, kEffectNoMove)) return;
    if (entity != HalixID2()) {
        // The entity may have left the scene between the pick and the click.
        if (NetEntityClass2* target = FindSceneNetEntity(entity)) ClickEntity(*player, *target);
        return;
    }
    ClickGround(*player, ground);
}

// Clicking works in two steps: the first click on an entity makes it the target and shows the
// target window, and a further click on the same entity acts on it. The early branches treat NPCs
// and things to pick up or use; the rest runs on to the attack path.
void GameDocFrameClass::ClickEntity(NetEntityClass2& player, NetEntityClass2& target) {
    TargetingServices& targeting = Services().Targeting();
    GameFrameMouseHooks& hooks = MouseHooks();
    const HalixID2 id = target.GetID();
    const bool current = targeting.GetTarget(&player) == id;
    const uint32_t kind = target.GetKind();
    auto selectAndShow = [&] {
        targeting.SetTarget(&player, id);
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kWindowTarget, 0);
    };
    if (kind == kKindNpc) {
        // For an NPC a busy player is refused even the selection. For the item and object kinds
        // below, selecting is allowed and the busy test applies to the second click.
        if (IsBusy(player)) return;
        if (!current) return selectAndShow();
        if (StateGroupOf(player) != kStateGroupLocked) {
            targeting.ChangeTarget(&player, &target);
            player.UpdateTargetPursuit();
        }
        return;
    }
    // A siege building takes this branch just when IsSiegeBuilding confirms its id; otherwise an
    // entity of that kind is treated like any other target further down.
    if (kind == kKindGroundItem || kind == kKindPickObject || kind == kKindUseObject ||
        (kind == kKindSiegeBuilding && IsSiegeBuilding(id))) {
        if (!current) return selectAndShow();
        if (StateGroupOf(player) == kStateGroupLocked || IsBusy(player)) return;
        // Selecting is free, but going to the object needs the item use to be idle. The test
        // stands before ChangeTarget, so a refused click leaves the current target and pursuit
        // untouched.
        if (!Services().ItemWindows().IsUseItemIdle(&player)) {
            PrintGameText(kTextItemBusyPickUp, kChatColourNotice);
            return;
        }
        targeting.ChangeTarget(&player, &target);
        player.UpdateTargetPursuit();
        return;
    }
    if (!current) {
        const EntityStatRecord* stats = target.GetStats();
        if (kind == kKindPlayer && stats && stats->m_Level == kUnselectableStatus) return;
        return selectAndShow();
    }
    if (CSkillSlotManager* skills = player.GetSkillSlotManager())
        if (skills->HasEffectFromSetB() || skills->HasSkillEffect1056() || skills->HasEffectFromSetD())
            return;
    // A player in this blocked state who may not be attacked is approached rather than marked for
    // attack. The target state is 1 if the lowest PvP flag bit of the local player is set and 6
    // otherwise. It is set after ChangeTarget and before the pursuit starts. Without the
    // isAttackable hook this branch is skipped.
    if (kind == kKindPlayer && StateOf(target) == kStateBlockedB && hooks.isAttackable &&
        !hooks.isAttackable(&target)) {
        targeting.ChangeTarget(&player, &target);
        const auto* local = dynamic_cast<const CPlayer*>(&player);
        targeting.SetTargetState(&player, local && (local->GetPvpFlags() & 1) ? 1 : 6);
        player.UpdateTargetPursuit();
        return;
    }
    // A standard of the player's own guild or of an allied one is not attacked. Guild 0 is asked
    // about when no objectGuild hook is set, and an unset membership hook counts as a no.
    if (kind == kKindWarStandard) {
        const TargetingHooks& guilds = GetTargetingHooks();
        const int32_t guild = guilds.objectGuild ? guilds.objectGuild(&target) : 0;
        if ((guilds.isMyGuild && guilds.isMyGuild(guild)) ||
            (guilds.isAllianceGuild && guilds.isAllianceGuild(guild)))
            return;
    }
    const HalixID2 mark = targeting.GetMarkTarget(&player);
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // A mark counts only while its entity is still in the scene. A mark whose entity has gone is
    // treated as no mark, so the click goes through the full selection again.
    const bool markShown = !mark.IsNull() && graph && graph->FindEntity(mark);
    if (!(markShown && mark == id)) {
        const double now =
            HalixSystemClass::GetInstance() ? HalixSystemClass::GetInstance()->GetElapsedTime() : 0.0;
        // Marking a new target must wait until kTargetChangeDelay has passed since the last attack
        // request; exactly that much is enough, because the comparison is strict. Clicking the
        // entity that is already marked skips this whole block and just renews the pursuit.
        if (now - targeting.GetAttackRequestTime(&player) < kTargetChangeDelay) {
            PrintGameText(kTextTooSoon, kChatColourCombat);
            return;
        }
        if (IsBusy(player)) return;
        // The old mark goes only after the delay and busy tests have passed, so a click refused by
        // either of them keeps it. A dead target still clears the old mark but is not marked
        // itself.
        if (markShown) targeting.ClearTargets(&player);
        if (!target.IsDead()) {
            if (!Services().ItemWindows().IsUseItemIdle(&player)) {
                PrintGameText(kTextItemBusy, kChatColourNotice);
                return;
            }
            targeting.SelectTargetChecked(&player, &target);
        }
    }
    CSkillSlotManager* skills = player.GetSkillSlotManager();
    if (!skills || !skills->HasEffectFromSetC()) player.UpdateTargetPursuit();
}

// Orders the player to walk to a point. Targets are dropped before the point is judged, so a click
// on forbidden ground also ends the current targeting although the player stays put.
void GameDocFrameClass::ClickGround(NetEntityClass2& player, const D3DXVECTOR3& ground) {
    if (StateOf(player) == kStateCasting &&
        !CFeatureSwitch::Instance().IsEnabled(kFeatureNoCastCooldownCheck))
        if (CSkillSlotManager* skills = player.GetSkillSlotManager()) skills->CheckCooldownMismatch();
    // This test must precede the clearing of targets: a locked player's click then changes neither
    // target nor goal.
    if (StateGroupOf(player) == kStateGroupLocked) return;
    TargetingServices& targeting = Services().Targeting();
    if (targeting.GetTarget(&player) != HalixID2()) targeting.ClearTargets(&player);
    targeting.ClearSelectedTarget(&player);
    // A seated player stands up first.
    if (StateGroupOf(player) == kStateGroupSitting) CBasicAction::Get().DoAction(CBasicAction::kSitStand);
    // A refused point still shows where the player clicked; the player stays.
    if (WalkForbidden(ground) || InClosedWarZone(ground)) {
        targeting.ShowGroundMarker(&player, ground, true);
        return;
    }
    // The clamp works on a copy. The walk uses the clamped goal, while the marker below is shown
    // at the point the player actually clicked.
    D3DXVECTOR3 goal = ground;
    Services().Skills().ClampMoveTarget(&goal);
    player.SetMoveTarget(goal, 0, 1);
    targeting.ShowGroundMarker(&player, ground, false);
}

void GameDocFrameClass::OnLButtonUp() {
    if (NetMessageBoxes::Instance().HasNetworkError()) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteClick();
        return;
    }
    if (LeavingTheWorld()) return;
    if (!GetLocalPlayer()) return;
    // The camera drag ends before the interface sees the release, so a window that takes it cannot
    // leave the camera turning.
    if (SteeringMode()) SetCameraDrag(false);
    CMouseHandler* mouse = Mouse();
    if (InterfaceTakes([this] { m_pMainInterface->OnLButtonUp(); })) {
        if (mouse) mouse->SetUITookMouse(false);
    } else if (LeftPressActs()) {
        HalixID2 picked;
        D3DXVECTOR3 ground;
        bool hit = PickUnderCursor(&picked, &ground);
        // In steering mode a release over empty ground normally ends a camera turn and means
        // nothing to the world. It is passed on if something is held or the mouse has a special
        // kind, since that release may be a drop.
        if ((hit && picked != HalixID2()) || !SteeringMode() ||
            (mouse && (mouse->HasAnythingHeld() || mouse->IsSpecialKind())))
            OnWorldRelease(picked, ground);
    }
    if (mouse) {
        // This runs whether the interface, the world or neither took the release, so nothing stays
        // in the hand after the button is up.
        mouse->ResetHeldWithDropMark(false);
        mouse->ResetHeld();
    }
}

// The picked entity and point are not used: what happens depends on what the mouse holds. An item
// is dropped, marked money starts the money drop, and a quick slot or auto control entry pulled
// out over the world is removed from its slot. The early returns may leave things held, because
// OnLButtonUp resets the hand afterwards.
void GameDocFrameClass::OnWorldRelease(const HalixID2& /*entity*/, const D3DXVECTOR3& /*ground*/) {
    CMouseHandler* mouse = Mouse();
    NetEntityClass2* player = LocalNetPlayer();
    if (!mouse || !player) return;
    if (HalixItem* held = mouse->GetHeldItem(); held && mouse->m_SourcePage != 0) {
        if (StateGroupOf(*player) == kStateGroupLocked) return;
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        if (catalogue && catalogue->IsCursorItemBound()) return;
        if (IsMessageBoxOpen({62, 63, 57, 66})) {
            PrintGameText(kTextBoxOpen, kChatColourNotice);
            return;
        }
        // An item with sockets goes to the confirmation box instead of the drop hook, so the
        // method must return here; falling through would drop it before the player has answered.
        if (catalogue && catalogue->GetSocketCount(held) != 0) {
            AskBeforeDroppingSocketed(*held);
            return;
        }
        if (GameFrameMouseHooks& hooks = MouseHooks(); hooks.dropHeldItem) hooks.dropHeldItem();
        return;
    }
    if (mouse->IsDropMarked() && StateGroupOf(*player) != kStateGroupLocked) {
        if (GameFrameMouseHooks& hooks = MouseHooks(); hooks.beginDropMoney) hooks.beginDropMoney();
        return;
    }
    if (mouse->GetHeldKind() == CMouseHandler::kHeldQuickSlotEntry) CUIQuickSlotMgr::RemoveHeldEntry();
    if (mouse->GetHeldKind() == CMouseHandler::kHeldAutoControlEntry)
        if (CAutoControlSystem* automation = CAutoBattleMgr::FindSettings()) {
            // Skill and potion slots share one held kind, so the settings object is asked which of
            // the two is being dragged; m_EntryIndex alone does not tell them apart.
            if (automation->IsDraggingSkillSlot())
                automation->ClearSkillSlot(mouse->m_EntryIndex);
            else
                automation->ClearPotionSlot(mouse->m_EntryIndex);
        }
    if (mouse->GetHeldKind() == CMouseHandler::kHeldQuickSlotEntry ||
        mouse->GetHeldKind() == CMouseHandler::kHeldAutoControlEntry)
        mouse->ResetHeld();
}

void GameDocFrameClass::OnRButtonDown() {
    // Cleared before the guards, so a press that is refused or taken by a window leaves no earlier
    // entity for OnRButtonUp to match.
    m_RightPick = HalixID2();
    if (NetMessageBoxes::Instance().HasNetworkError()) return;
    if (LeavingTheWorld()) return;
    if (InterfaceTakes([this] { m_pMainInterface->OnRButtonDown(); })) return;
    StartCameraDrag();
    if (!RightPressPicks()) return;
    HalixID2 picked;
    D3DXVECTOR3 ground;
    PickUnderCursor(&picked, &ground);
    m_RightPick = picked;
}

void GameDocFrameClass::OnRButtonUp() {
    if (LeavingTheWorld()) return;
    // Drag and cursor are restored before the interface is asked, so the camera stops turning
    // whoever takes the release.
    SetCameraDrag(false);
    SetCursorKind(kCursorNormal);
    if (!InterfaceTakes([this] { m_pMainInterface->OnRButtonUp(); })) {
        if (!RightPressPicks()) return;
        HalixID2 picked;
        D3DXVECTOR3 ground;
        PickUnderCursor(&picked, &ground);
        NetEntityClass2* player = LocalNetPlayer();
        // The menu opens when press and release found the same entity. Pressing on one NPC,
        // turning the camera and releasing over another opens nothing, which separates a click
        // from a camera turn.
        if (player && picked != HalixID2() && picked == m_RightPick) OpenRightButtonMenu(*player, picked);
    }
    m_RightPick = HalixID2();
}

// Chooses the menu by the kind of the entity; other kinds have none. The limits differ at the
// edge: an NPC at exactly 1000 still answers, while a war standard at exactly 2000 does not. The
// quest manager is asked only once the NPC is in range, because the distance test comes first.
void GameDocFrameClass::OpenRightButtonMenu(NetEntityClass2& player, const HalixID2& picked) {
    NetEntityClass2* target = FindSceneNetEntity(picked);
    GameFrameMouseHooks& hooks = MouseHooks();
    if (!target || !hooks.openEntityMenu) return;
    switch (target->GetKind()) {
        case kKindPlayer:
            if (player.IsObserver()) {
                PrintGameText(kTextObserverRefusal, kChatColourNotice);
            } else if (CRegionAttrMap* regions = GetRegionAttrMap();
                       regions && regions->IsInPrison(player.GetPosition())) {
                PrintGameText(kTextPlayerMenuInPrison, kChatColourNotice);
            } else {
                hooks.openEntityMenu(kWindowPlayerMenu, picked);
            }
            break;
        case kKindNpc:
            // A quest that takes the talk keeps the NPC's own menu closed.
            if (Distance(player, *target) <= kNpcMenuRange &&
                !QuestSystemManager::Instance().TalkToNpc(static_cast<int32_t>(picked.m_Type)))
                hooks.openEntityMenu(kWindowNpcMenu, picked);
            break;
        case kKindWarStandard:
            if (Distance(player, *target) < kStandardMenuRange && !player.IsObserver())
                hooks.openEntityMenu(kWindowStandardRegistration, picked);
            break;
        default:
            break;
    }
}

void GameDocFrameClass::OnRButtonDblClk() {
    if (LeavingTheWorld()) return;
    KillEditFocus();
    NetEntityClass2* player = LocalNetPlayer();
    if (player && HasInputLock(*player)) return;
    // The result is dropped on purpose: a right double click has no meaning in the world, so there
    // is nothing to do when no window takes it.
    InterfaceTakes([this] { m_pMainInterface->OnRButtonDblClk(); });
}

void GameDocFrameClass::OnMouseMove() {
    if (LeavingTheWorld()) return;
    // While the camera is being dragged the interface gets no moves, so windows do not react to a
    // cursor that is turning the view.
    if (!GetLocalPlayer() || CameraDragging()) return;
    // A press the interface took must not read as taken on the move after it, or the pressed
    // button forgets it was pressed before its release.
    if (InterfaceTakes([this] { m_pMainInterface->OnMouseMove(); }))
        if (CMouseHandler* mouse = Mouse()) mouse->SetUITookMouse(false);
}

void GameDocFrameClass::OnMouseWheel(int32_t steps) {
    if (LeavingTheWorld()) return;
    if (!GetLocalPlayer()) return;
    if (InterfaceTakes([this, steps] { m_pMainInterface->OnMouseWheel(steps); })) return;
    // The low 16 bits are read as a signed number, so the direction survives in either form: both
    // -120 and 65416 (0xFF88) reach Zoom as -120.
    if (HCamera* camera = HCamera::GetInstance()) camera->Zoom(static_cast<int16_t>(steps & 0xFFFF));
}

// Picks one activity per call, in falling priority: auto-run, a window under the mouse, ground
// aiming, camera drag, then hover cursor and camera keys. Each of the first four returns, so the
// arrow keys turn the camera only when none of them applies.
void GameDocFrameClass::UpdateCursor() {
    NetEntityClass2* player = LocalNetPlayer();
    if (!player) return;
    // The player's own id stands for nothing hovered. It is set on each call, so a hover target
    // from an earlier call does not outlive the entity leaving the cursor.
    m_HoverTarget = player->GetID();
    if (player->IsDead()) return;
    if (IsAutoRun()) {
        MoveForward();
        return;
    }
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (windows && windows->GetWindowUnderMouse()) {
        m_RightPick = HalixID2();
        return;
    }
    if (UpdateGroundTarget(*player)) return;
    if (CameraDragging()) {
        SetCursorKind(kCursorCameraTurn);
        // Auto-run has already returned above, so during a drag this moves the player only while
        // both mouse buttons are down.
        MoveForward();
        return;
    }
    if (!m_bHold) HoverCursor(*player);
    if (m_Keyboard.IsLeftHeld()) PlayerCommandHandlerClass::TurnCamera(-kCameraKeyStep);
    if (m_Keyboard.IsRightHeld()) PlayerCommandHandlerClass::TurnCamera(kCameraKeyStep);
    if (m_Keyboard.IsUpHeld()) PlayerCommandHandlerClass::TiltCamera(kCameraKeyStep);
    if (m_Keyboard.IsDownHeld()) PlayerCommandHandlerClass::TiltCamera(-kCameraKeyStep);
}

// Returns true while a ground skill waits for its point, which tells UpdateCursor to leave the
// cursor alone. The aim sets cursor kind, stored point and ground mark together, and the cursor
// kind is what OnWorldClick later acts on.
bool GameDocFrameClass::UpdateGroundTarget(NetEntityClass2& player) {
    constexpr int32_t kInRangeA = 11, kOutOfRangeA = 12, kInRangeB = 13, kOutOfRangeB = 14;
    constexpr float kMarkSize = 150.0f;
    CSkillSlotManager* skills = player.GetSkillSlotManager();
    if (!skills || !skills->IsGroundTargetPending()) {
        // The decal is kept and merely disabled when the aim ends, so the next aim can reuse it.
        if (m_pGroundTargetDecal) m_pGroundTargetDecal->SetEnabled(false);
        return false;
    }
    HalixID2 picked;
    D3DXVECTOR3 ground(0.0f, 0.0f, 0.0f);
    PickUnderCursor(&picked, &ground);
    const bool typeA = skills->IsGroundTargetTypeA();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (terrain && terrain->TestAttribute(0, ground.x, ground.y, ground.z)) {
        SetCursorKind(typeA ? kOutOfRangeA : kOutOfRangeB);
        return true;
    }
    const int32_t range = skills->GetGroundTargetRange();
    if (range == -1) return true;
    const D3DXVECTOR3 d = ground - player.GetPosition();
    // The distance is cut to a whole number and must be below the range: with a range of 500, a
    // point at 499.9 becomes 499 and is in range, while one at exactly 500 is not.
    const auto distance = static_cast<int32_t>(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    if (distance < range) {
        SetCursorKind(typeA ? kInRangeA : kInRangeB);
        // The point is stored only in range, so moving the cursor too far away keeps the last
        // valid point. The mark below is still built at the cursor, in range or not.
        skills->SetGroundTargetPoint(ground);
    } else {
        SetCursorKind(typeA ? kOutOfRangeA : kOutOfRangeB);
    }
    float size = kMarkSize;
    // The radius is doubled because the mark is sized by its full width: a radius of 200 gives a
    // mark of 400 by 400. With -1 as the radius, or for the other type, the size stays at 150.
    if (typeA && skills->GetGroundTargetRadius() != -1.0f) size = 2.0f * skills->GetGroundTargetRadius();
    if (!m_pGroundTargetDecal) m_pGroundTargetDecal = std::make_unique<ZeravTerrainDecalPlane>();
    m_pGroundTargetDecal->SetEnabled(true);
    m_pGroundTargetDecal->Build(ground, size, size, false);
    return true;
}

void GameDocFrameClass::DrawGroundTarget() {
    NetEntityClass2* player = LocalNetPlayer();
    CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    // The aim is checked again because the decal object outlives it; its existence alone does not
    // mean there is something to draw.
    if (!m_pGroundTargetDecal || !skills || !skills->IsGroundTargetPending()) return;
    const int skill = skills->GetPendingSkillId();
    const int texture = skill == 4126 ? 11 : (skill == 4127 || skill == 4145) ? 12 : 4;
    m_pGroundTargetDecal->Draw(texture);
}

void GameDocFrameClass::HoverCursor(NetEntityClass2& player) {
    CMouseHandler* mouse = Mouse();
    // While something is held or money is marked for dropping, the cursor kind is left as it is,
    // so hovering cannot replace it.
    if (mouse && (mouse->HasAnythingHeld() || mouse->IsDropMarked())) return;
    GameFrameMouseHooks& hooks = MouseHooks();
    const HalixID2 picked = hooks.pickEntityUnderCursor ? hooks.pickEntityUnderCursor() : HalixID2();
    NetEntityClass2* hovered = FindSceneNetEntity(picked);
    // Attackable entities come first, then ground items; the rest, the player included, get the
    // normal cursor and leave m_HoverTarget at the player's own id. Without the isAttackable hook
    // nothing shows the attack cursor.
    if (hovered && hovered != &player && IsNetEntityKind(&picked) && hooks.isAttackable &&
        hooks.isAttackable(hovered)) {
        SetCursorKind(kCursorAttack);
        m_HoverTarget = picked;
    } else if (hovered && hovered->GetKind() == kKindGroundItem) {
        SetCursorKind(kCursorPickUp);
        m_HoverTarget = picked;
    } else {
        SetCursorKind(kCursorNormal);
    }
}

void GameDocFrameClass::SetAutoRun(bool on) {
    // The switch lives in the main interface and the frame keeps no copy, so the state shown there
    // and the one tested here cannot drift apart.
    CMainInterface::SetAutoRunSwitch(on);
}

bool GameDocFrameClass::IsAutoRun() const {
    return CMainInterface::IsAutoRunSwitchOn();
}

// Gives one walking order ahead of the player, from both mouse buttons or from auto-run, and the
// buttons win if both apply. It returns true when an order was given, including the one that stops
// the player at forbidden ground. The guards are repeated here because the call does not come
// through the press handlers.
bool GameDocFrameClass::MoveForward() {
    NetEntityClass2* player = LocalNetPlayer();
    if (!player || IsWindowOpen(40) || IsWindowOpen(28) || IsWindowOpen(288) || HasInputLock(*player) ||
        CardGameInPlay() || SeatedAtBaccarat() || IsWindowOpen(kWindowBlockingPlay) ||
        (m_pTutorial && m_pTutorial->IsPaused()) || HasEffect(*player, kEffectNoMove))
        return false;
    HCamera* camera = HCamera::GetInstance();
    D3DXVECTOR3 view = camera ? -camera->GetOrbitDirection() : D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    float length = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
    // Written as a negated comparison so that NaN fails as well; together with the infinity test
    // this keeps the division below from producing an unusable direction.
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    view /= length;
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    const bool bothButtons = input && input->IsLeftButtonDown() && input->IsRightButtonDown();
    TargetingServices& targeting = Services().Targeting();
    const D3DXVECTOR3 position = player->GetScenePosition();
    D3DXVECTOR3 destination;
    if (bothButtons) {
        // A target other than the player is dropped first, so an old pursuit does not compete with
        // the walk.
        if (targeting.GetTarget(player) != player->GetID()) targeting.ClearTargets(player);
        destination = position + view * kMoveForwardDistance;
        if (InClosedWarZone(destination)) return false;
    } else {
        if (!IsAutoRun()) return false;
        if (targeting.GetTarget(player) != player->GetID()) targeting.ClearTargets(player);
        D3DXVECTOR3 flat(view.x, 0.0f, view.z);
        float heading = player->GetRotation().y;
        // The view vector has length 1, so 0.1736 corresponds to looking down by about 10 degrees.
        // Steeper than that, auto-run follows the camera's heading; with a flatter or upward view
        // it keeps the direction the player already faces.
        if (0.0f - view.y > 0.1736f) heading = DirectionToYaw(flat);
        // Heading 0 points along +z and a quarter turn along +x. The y part is zero, so the goal
        // lies at the player's own height until the ground lookup below.
        D3DXVECTOR3 d(std::sin(heading), 0.0f, std::cos(heading));
        destination = position + d * kMoveForwardDistance;
        if (WalkForbidden(destination) || InClosedWarZone(destination)) {
            SetAutoRun(false);
            // Switching auto-run off does not cancel the order already given, so the player is
            // sent to the place where he stands, which replaces the earlier goal.
            player->SetMoveTarget(position, 0, 1);
            return true;
        }
    }
    if (PhysicsClass* physics = PhysicsClass::GetInstance())
        physics->GetGroundHeight(player->GetID(), &destination, nullptr, 100);
    player->SetMoveTarget(destination, 0, 1);
    return true;
}

// Fills the shared camera input with defaults and creates the control. A hook that is already set
// is kept, so a caller that wants its own input must install it before this call.
std::unique_ptr<CameraMouseLook> GameDocFrameClass::MakeCameraControl() {
    CameraMouseLookInput& in = CameraMouseLook::Input();
    if (!in.getCursor.IsSet())
        in.getCursor = [](int32_t* x, int32_t* y) {
            InputDeviceClass* input = InputDeviceClass::GetInstance();
            *x = input ? input->GetMouseX() : 0;
            *y = input ? input->GetMouseY() : 0;
        };
    if (!in.setCursor.IsSet())
        in.setCursor = [](int32_t x, int32_t y) {
            if (InputDeviceClass* input = InputDeviceClass::GetInstance()) input->SetMousePosition(x, y);
        };
    // GetAsyncKeyState sets the top bit while the key is down, which makes its signed result
    // negative; comparing with zero tests exactly that bit.
    if (!in.rightHeld.IsSet()) in.rightHeld = [] { return win32::GetAsyncKeyState(VK_RBUTTON) < 0; };
    if (!in.leftHeld.IsSet()) in.leftHeld = [] { return win32::GetAsyncKeyState(VK_LBUTTON) < 0; };
    // The option is asked on each call of the hook rather than stored, so switching the control
    // mode takes effect without building a new camera control.
    if (!in.leftButtonTurns.IsSet()) in.leftButtonTurns = [] { return SteeringMode(); };
    if (!in.inputHookMode.IsSet()) in.inputHookMode = [] { return 0; };
    if (!in.warpCursor.IsSet())
        in.warpCursor = [](int32_t x, int32_t y) {
            POINT point{x, y};
            // SetCursorPos expects screen coordinates while the hook receives client ones, so the
            // point is converted first. Without a window, or if the conversion fails, the cursor
            // stays where it is.
            if (g_hWnd && win32::ClientToScreen(g_hWnd, &point)) win32::SetCursorPos(point.x, point.y);
        };
    if (!in.liveCursor.IsSet())
        in.liveCursor = [](int32_t* x, int32_t* y) {
            POINT point{};
            // On failure the outputs are left untouched, so the caller has to give x and y usable
            // values beforehand. This differs from getCursor, which writes 0 when there is no
            // input device.
            if (!win32::GetCursorPos(&point) || !g_hWnd || !win32::ScreenToClient(g_hWnd, &point)) return;
            *x = point.x;
            *y = point.y;
        };
    return std::make_unique<CameraMouseLook>();
}

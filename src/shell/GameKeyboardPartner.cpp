/*
 * Forwards the keyboard reader's questions and commands to the game's shared objects, such as the
 * local player, the window manager, the cameras and the region map. No state is kept here: a call
 * looks its object up again, so a player or window that has gone since the last key leaves no
 * stale pointer behind. Where the lookup finds nothing, a command does nothing and a question gets
 * a neutral answer such as false, 0 or null. Vectors cross this border as plain arrays of three
 * floats, which the caller provides.
 */
#include "shell/GameKeyboardPartner.h"

#include <cmath>

#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "render/Halix3DClass.h"
#include "shell/CGameOptionStore.h"
#include "shell/CUserCtrlManager.h"
#include "shell/GameDocFrameClass.h"
#include "shell/options/CUIOptionMgr.h"
#include "skill/CSkillSlotManager.h"
#include "sound/CZoneBgmPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindow.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CUIMiniPartyMemberStatus.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/maps/ZeravMapManager.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUIFishing.h"
#include "windows/minigames/CVietnamGame1Doc.h"
#include "windows/skill/CBasicAction.h"
#include "world/CRegionAttrMap.h"
#include "world/HCamera.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

bool GameKeyboardPartner::LocalPlayerExists() {
    return CPlayer::GetLocalPlayer() != nullptr;
}

// A result of 0 also stands for a missing player; LocalPlayerExists tells the two cases apart.
int32_t GameKeyboardPartner::AutoActionState() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetAutoActionState() : 0;
}

void GameKeyboardPartner::SetAutoActionState(int32_t state) {
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->SetAutoActionState(state);
}

// The game frame alone is not enough: the local player must exist as well, so the answer stays
// false while either is missing.
bool GameKeyboardPartner::WorldLoaded() {
    return GameDocFrameClass::GetInstance() != nullptr && LocalPlayerExists();
}

bool GameKeyboardPartner::WindowManagerExists() {
    return CUIWindowMgr::GetInstance() != nullptr;
}

void GameKeyboardPartner::ToggleWindow(int32_t id) {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->ToggleWindowById(id);
}

bool GameKeyboardPartner::OptionStoreExists() {
    return CGameOptionStore::GetInstance() != nullptr;
}

bool GameKeyboardPartner::OptionPageShown() {
    const CUIOptionMgr* options = CUIOptionMgr::Find();
    return options && options->IsCurrentPageVisible();
}

// The option hot key closing the window puts the opened values back, as Cancel does.
void GameKeyboardPartner::CloseOptionPages() {
    if (CUIOptionMgr* options = CUIOptionMgr::Find()) options->RevertAll();
}

// The first of the key-control mode's two flags.
bool GameKeyboardPartner::HotkeysNeedCtrl() {
    const CGameOptionStore* options = CGameOptionStore::GetInstance();
    return options && options->m_SlashFlags[0] != 0;
}

bool GameKeyboardPartner::IsWindowOpen(int32_t id) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->IsWindowOpen(id);
}

// Asks whether the manager finds a window object under this id, a separate question from the one
// IsWindowOpen puts to it.
bool GameKeyboardPartner::WindowExists(int32_t id) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->FindWindowById(id) != nullptr;
}

void GameKeyboardPartner::PlaySound(const char* fileName) {
    Services().Sound().PlayInterfaceSound(fileName);
}

// The id can only become words through the text table, so without the table the notice is dropped.
void GameKeyboardPartner::ChatNotice(int32_t textId) {
    if (g_pTextTable) Services().Chat().AddSystemMessage(g_pTextTable->GetText(textId), 12);
}

void GameKeyboardPartner::ChatSetMode(int32_t kind) {
    CChatWindow::KeySelectKind(kind);
}

void GameKeyboardPartner::ChatInsertCommandPrefix() {
    CChatWindow::KeyPrepareWhisper();
}

void GameKeyboardPartner::ChatScrollPage(int32_t direction) {
    CChatWindow::KeyScrollPage(direction);
}

namespace {

// The window list hands out a general window type, so the cast checks that the id really belongs
// to the quick-slot window. The result is null without a window manager, without that window, or
// when the window is of another type; callers must test it before use.
CUIQuickSlotMgr* QuickSlots() {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIQuickSlotMgr*>(windows->FindWindowById(CUIQuickSlotMgr::kWindowId))
                   : nullptr;
}

}  // namespace

void GameKeyboardPartner::CancelQueuedSkills() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr) {
        // The queue is emptied first, so the cooldown check that follows sees the state after the
        // cancel.
        skills->CancelQueuedSkills();
        skills->CheckCooldownMismatch();
    }
}

void GameKeyboardPartner::SelectQuickSlotBar(int32_t bar) {
    if (CUIQuickSlotMgr* slots = QuickSlots()) slots->ShowBar(bar);
}

void GameKeyboardPartner::UseQuickSlot(int32_t slot) {
    if (CUIQuickSlotMgr* slots = QuickSlots()) slots->UseSlot(slot);
}

void GameKeyboardPartner::NextQuickSlotBar() {
    if (CUIQuickSlotMgr* slots = QuickSlots()) slots->SelectNextBar();
}

void GameKeyboardPartner::PrevQuickSlotBar() {
    if (CUIQuickSlotMgr* slots = QuickSlots()) slots->SelectPreviousBar();
}

void GameKeyboardPartner::DoBasicAction(int32_t action) {
    CBasicAction::Get().DoAction(action);
}

void GameKeyboardPartner::TargetPartyMember(int32_t position) {
    if (CUIMiniPartyMemberStatus* rows = CUIMiniPartyMemberStatus::Find()) rows->SelectMemberAt(position);
}

// Asks the render system for its camera, while the yaw and view methods below use HCamera. A yes
// here does not promise that those methods find theirs.
bool GameKeyboardPartner::GameCameraExists() {
    const Halix3DClass* system = Halix3DClass::Get();
    return system && system->GetCamera();
}

// Tests the scene position, not the GetPosition value that GetPlayerPosition hands out; the region
// tests further down use the scene position too.
bool GameKeyboardPartner::InAreas191To194() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    return player && regions && regions->IsInAreas191To194(player->GetScenePosition());
}

bool GameKeyboardPartner::MapManagerExists() {
    return ZeravMapManager::GetInstance() != nullptr;
}

void GameKeyboardPartner::MapScroll(int32_t dl, int32_t dt, int32_t dr, int32_t db) {
    if (ZeravMapManager* maps = ZeravMapManager::GetInstance())
        maps->NudgeCalibration(static_cast<float>(dl), static_cast<float>(dt), static_cast<float>(dr),
                               static_cast<float>(db));
}

// Not a plain question: when the fishing window is found, Strike runs and its result becomes the
// answer. Asking twice for one key press would strike twice.
bool GameKeyboardPartner::FishingTakesSpace() {
    CUIFishing* window = CUIFishing::Find(CUIWindowMgr::GetInstance());
    return window && window->Strike();
}

// Mode 1 opens the create dialog and any other value, 0 included, the enter dialog. The result
// says that a room object was there to take the request, not which dialog opened.
bool GameKeyboardPartner::EnterBaccaratTestMode(int32_t mode) {
    CVietnamGame1Doc* room = CVietnamGame1Doc::GetInstance();
    if (!room) return false;
    if (mode == 1)
        room->OpenCreateDialog();
    else
        room->OpenEnterDialog();
    return true;
}

bool GameKeyboardPartner::InGuild() {
    return GuildDataManager::Instance().HasGuild();
}

namespace {

// The window that the three target commands open once the target is chosen.
constexpr int32_t kTargetWindow = 20;

// A null target ends here with the present target and windows untouched, so callers may pass on a
// failed search or cast directly. The target is set before the window opens, so the window does
// not come up with the previous one.
void TargetAndOpenWindow(NetEntityClass2* target) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !target) return;
    CPlayerTarget(player->GetBioticTarget()).SetTarget(target);
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kTargetWindow, 0);
}

}  // namespace

// The player is targeted by ID as a pending target, unlike the entity pointer that
// TargetAndOpenWindow sets, so this path opens the window itself.
void GameKeyboardPartner::TargetSelf() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return;
    player->GetBioticTarget().SetPendingTarget(player->GetID());
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(kTargetWindow, 0);
}

void GameKeyboardPartner::TargetNextNpc() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    // The scene graph chooses what comes next; no position in the list is kept here. If it returns
    // nothing, or something that is not a NetEntityClass2, the cast gives null and the old target
    // stays.
    if (graph) TargetAndOpenWindow(dynamic_cast<NetEntityClass2*>(graph->GetNextNearbyMonster()));
}

void GameKeyboardPartner::TargetNextTab() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph) TargetAndOpenWindow(dynamic_cast<NetEntityClass2*>(graph->GetNextTabTarget()));
}

// The second of the key-control mode's two flags.
bool GameKeyboardPartner::KeyboardMovementOn() {
    const CGameOptionStore* options = CGameOptionStore::GetInstance();
    return options && options->m_SlashFlags[1] != 0;
}

// The pointer leads into the user-control manager, which keeps ownership. The caller writes the
// live key state through it and should fetch it again rather than hold on to it. It is null while
// there is no manager.
KeyboardMovementState* GameKeyboardPartner::UserControl() {
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    return control ? &control->m_Keys : nullptr;
}

bool GameKeyboardPartner::GetViewDirection(float* direction) {
    const HCamera* camera = HCamera::GetInstance();
    if (!camera) return false;
    // The orbit direction is turned round to get the view: an orbit direction of (0, 0.6, 0.8)
    // gives a view of (0, -0.6, -0.8). On a false return the caller's array is left unwritten.
    const D3DXVECTOR3 view = -camera->GetOrbitDirection();
    direction[0] = view.x, direction[1] = view.y, direction[2] = view.z;
    return true;
}

bool GameKeyboardPartner::CameraDragging() {
    const HCamera* camera = HCamera::GetInstance();
    return camera && camera->m_bMouseLook != 0;
}

// 0.0 is a valid angle too, so the result cannot tell a missing camera from one at zero.
float GameKeyboardPartner::GetCameraYaw() {
    const HCamera* camera = HCamera::GetInstance();
    return camera ? camera->m_fAzimuth : 0.0f;
}

// The angle is stored as given, with no wrapping or limit applied here.
void GameKeyboardPartner::SetCameraYaw(float yaw) {
    if (HCamera* camera = HCamera::GetInstance()) camera->m_fAzimuth = yaw;
}

// The yaw is the y component of the player's rotation. When there is no player the output keeps
// its former value, so check the result before reading it.
bool GameKeyboardPartner::GetPlayerYaw(float* yaw) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    *yaw = player->GetRotation().y;
    return true;
}

int32_t GameKeyboardPartner::PlayerState() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? static_cast<int32_t>(player->GetState().Get()) : 0;
}

// Fills three floats, or leaves them untouched and returns false when there is no player.
bool GameKeyboardPartner::GetPlayerPosition(float* position) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    const D3DXVECTOR3& p = player->GetPosition();
    position[0] = p.x, position[1] = p.y, position[2] = p.z;
    return true;
}

float GameKeyboardPartner::PlayerMoveSpeed() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetMoveSpeed() : 0.0f;
}

// Without the system object the step is 0.0, so a distance scaled by it comes out as zero.
double GameKeyboardPartner::TimeStep() {
    const HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? system->GetStep() : 0.0;
}

// The copy in "at" starts as the given point, and the physics query works on that copy. If the
// player or physics is missing, the height stays point[1]; a result that is infinite or not a
// number falls back to it as well. With point[1] = 50 and a NaN answer, the result is 50.
float GameKeyboardPartner::GroundHeight(const float* point) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    PhysicsClass* physics = PhysicsClass::GetInstance();
    D3DXVECTOR3 at(point[0], point[1], point[2]);
    if (player && physics) physics->GetGroundHeight(player->GetID(), &at, nullptr, 100);
    return std::isfinite(at.y) ? at.y : point[1];
}

// The flag is narrowed to 8 bits on the way, so 1 stays 1 but 256 would arrive as 0.
void GameKeyboardPartner::SetMoveTarget(const float* point, int32_t flag, int32_t mode) {
    if (CPlayer* player = CPlayer::GetLocalPlayer())
        player->SetMoveTarget(point[0], point[1], point[2], static_cast<uint8_t>(flag), mode);
}

bool GameKeyboardPartner::CameraInOverviewMode() {
    const HCamera* camera = HCamera::GetInstance();
    return camera && camera->IsFixedView();
}

void GameKeyboardPartner::CloseTopWindowOnEscape() {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->CloseTopWindowOnEscape();
}

void GameKeyboardPartner::ToggleUIActive() {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->SetUIActive(!windows->IsUIActive());
}

bool GameKeyboardPartner::CardGameInPlay() {
    const CUICardGame* game = CUICardGame::Find();
    return game && game->IsGameRunning();
}

bool GameKeyboardPartner::MiniGameChannelOpen() {
    const CUIBaccaratData* baccarat = CUIBaccaratData::GetInstance();
    return baccarat && baccarat->IsInGameChannel();
}

// Either of the two effects is enough to lock input. Without a player or a skill manager nothing
// is reported as locked.
bool GameKeyboardPartner::InputLocked() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
    return skills && (skills->HasInputLockEffect() || skills->HasInputLockEffect2());
}

void GameKeyboardPartner::FlipHoldSwitch() {
    if (GameDocFrameClass* frame = GameDocFrameClass::GetInstance()) frame->FlipHoldSwitch();
}

namespace {

// Takes the region test as a member pointer, so the three zone questions below share one set of
// null checks and one choice of position. A missing player or region map counts as being outside
// the zone.
bool LocalPlayerIn(bool (CRegionAttrMap::*test)(const D3DXVECTOR3&)) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    return player && regions && (regions->*test)(player->GetScenePosition());
}

}  // namespace

bool GameKeyboardPartner::InPrison() {
    return LocalPlayerIn(&CRegionAttrMap::IsInPrison);
}

bool GameKeyboardPartner::InGuildWarZone() {
    return LocalPlayerIn(&CRegionAttrMap::IsInGuildWarZone);
}

bool GameKeyboardPartner::InFreeBattleZone() {
    return LocalPlayerIn(&CRegionAttrMap::IsInFreeBattleZone);
}

bool GameKeyboardPartner::CurrentRegionMarked() {
    const CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance();
    return zone && zone->IsCurrentRegionMarked();
}

void GameKeyboardPartner::ToggleZoneSound() {
    if (CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance()) zone->FlipToggle();
}

void GameKeyboardPartner::SendProtocol(uint16_t id) {
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(id, nullptr);
}

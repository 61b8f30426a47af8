/*
 * Runs play in the world, from the entry of a character to its leaving. Construction resets the
 * state kept per character, builds the interface and then either requests the character from the
 * server or, in local mode, places a player itself. Update handles movement, receives packets, and
 * then advances the world, camera, scene and interface around the local player, while Display
 * draws the same objects in a fixed order. Packets and scene steps can remove the player, so
 * Update fetches it again after them instead of keeping one pointer. The message token, the notice
 * display and the instance pointer are lent to other systems as raw pointers, and the destructor
 * takes them back.
 */
#include "shell/GameDocFrameClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CMessageToken.h"
#include "core/CTimer.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "core/HalixSystemClass.h"
#include "core/LoginState.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CEntityFactory.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/CLocalModeSpawner.h"
#include "entity/CPlayer.h"
#include "entity/EntityLineUp.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetEntityClass2.h"
#include "entity/RotationHelpers.h"
#include "entity/WarpPlacement.h"
#include "frontend/HalixLoadingSheet.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/KeepAliveMessage.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Time.h"
#include "platform/win32/Window.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShadowMap.h"
#include "render/HalixSpriteQueue.h"
#include "shell/CGameOptionStore.h"
#include "shell/CombatSoundWiring.h"
#include "shell/MapLoginReceivers.h"
#include "shell/SoundSystemWiring.h"
#include "shell/options/CUIOptionMgr.h"
#include "skill/CircleFenceManager.h"
#include "skill/EffectSystem.h"
#include "skill/ZeravTerrainDecalPlane.h"
#include "sound/CZoneBgmPlayer.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/BitmapFont.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIBase.h"
#include "ui/CUIIMEManager.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMsgManager.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/hud/CUIRestart.h"
#include "windows/hud/CUIWatch.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/minigames/CVietnamGame1Doc.h"
#include "windows/npc/TeleportMessages.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/siege/CSiegeCastleMgr.h"
#include "windows/skill/CAutoBattleMgr.h"
#include "windows/skill/CBasicAction.h"
#include "world/CCircumstancesHandler.h"
#include "world/CRegionAttrMap.h"
#include "world/CameraMouseLook.h"
#include "world/HCamera.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// The variable is read on each call, so the constructor and Update both see its current value.
// Without a variable manager the answer is false, which means normal play with a server.
bool GameFrameLocalMode() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

// A position the renderer cannot be left with; one that is not a number is one of them.
bool IsOutsideThePlayArea(const D3DXVECTOR3& p) {
    // This test has to come first: comparisons with NaN are false, so a NaN coordinate would pass
    // the range test below as a good position.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
    // The bounds differ at zero: y may be exactly 0 or 70000, but x and z must be above 0. So (1,
    // 0, 1) is inside, while (0, 10, 500) is outside.
    return p.y < 0.0f || p.y > GameDocFrameClass::kHighestPlayerY || p.x <= 0.0f || p.z <= 0.0f;
}

// Compares each axis on its own against the tolerance. MovePlayerToHomePortal uses it to refuse a
// destination at the origin.
bool IsZeroPosition(const D3DXVECTOR3& p) {
    constexpr float kTolerance = 0.0001f;
    return std::fabs(p.x) < kTolerance && std::fabs(p.y) < kTolerance && std::fabs(p.z) < kTolerance;
}

}  // namespace

void SetEntityViewer(Halix3DClass* system) {
    // Without an engine or a camera nothing is set here, so the entities go on measuring from the
    // last viewer position.
    if (HalixCamera* camera = system ? system->GetCamera() : nullptr)
        NetEntityClass2::SetViewerPosition(*camera->GetEyePosition());
}

// Returns a reference to a function-local static, so the installer assigns through it. It is empty
// until then, which is why the constructor tests it before the call.
std::function<void()>& GameDocFrameClass::MapLoginStepSender() {
    static std::function<void()> sender;
    return sender;
}

// The default asks the scene graph on every call and caches nothing, so a removed player shows up
// as null at once. Assigning through the reference replaces the lookup for all users of
// GetLocalPlayer.
std::function<SceneGraphEntity*()>& GameDocFrameClass::LocalPlayerSource() {
    static std::function<SceneGraphEntity*()> source = []() -> SceneGraphEntity* {
        SceneGraphClass* scene = SceneGraphClass::GetInstance();
        return scene ? scene->GetLocalPlayer() : nullptr;
    };
    return source;
}

// Null is a normal result: the source may be empty, the scene may not exist, or the player may not
// have arrived yet. Callers test it each time.
SceneGraphEntity* GameDocFrameClass::GetLocalPlayer() {
    std::function<SceneGraphEntity*()>& source = LocalPlayerSource();
    return source ? source() : nullptr;
}

// The quest definitions come from the program folder's "\data\quest.bin"; quests run with feature 12.
void GameDocFrameClass::InitializeQuests() {
    // Without an engine the folder comes from the module itself. The notice display is taken from
    // m_pMainInterface, so the interface must exist before this runs.
    Halix3DClass* engine = Halix3DClass::Get();
    const std::string folder = engine ? std::string(engine->GetModulePath()) : win32::GetModuleFolder();
    QuestSystemManager::Instance().Initialize(folder + "\\data\\quest.bin",
                                              m_pMainInterface->GetNoticeDisplayer(0),
                                              CFeatureSwitch::Instance().IsEnabled(QuestIds::kFeatureQuests));
}

GameDocFrameClass::GameDocFrameClass(int32_t frameId) : m_pMessageToken(std::make_unique<CMessageToken>()) {
    m_nFrameId = frameId;
    // Set before the rest of the construction, so code called from here on can find the frame
    // through GetInstance. The token already exists then, but members such as the main interface
    // are still null.
    s_pInstance = this;
    // The basic actions and the guild data live with the frame: the next character starts without them.
    CBasicAction::Get().Reset();
    GuildDataManager::Instance().Clear();
    m_pMessageToken->Seed(0, 0);
    // The keep-alive code gets a plain pointer while the frame keeps ownership, so the destructor
    // has to withdraw it before the token is destroyed.
    SetKeepAliveToken(m_pMessageToken.get());
    m_pMainInterface = std::make_unique<CMainInterface>();
    CMainInterface::SetAutoRunSwitch(false);
    m_pRoomGameDoc = std::make_unique<CVietnamGame1Doc>();
    // The pointer stays null while the feature is off.
    if (CFeatureSwitch::Instance().IsEnabled(CUIBaccaratData::kFeature))
        m_pBaccaratData = std::make_unique<CUIBaccaratData>();
    m_pCameraControl = MakeCameraControl();
    m_pLineUp = std::make_unique<EntityLineUp>();
    if (InputDeviceClass* input = InputDeviceClass::GetInstance()) input->ClearButtons();
    // The world may render to textures and cast shadow maps; the video options narrow this later.
    if (Halix3DClass* system = Halix3DClass::Get()) {
        if (HalixD3DDevice* device = system->GetDevice()) device->SetRenderToTextureAllowed(true);
        if (HalixRenderResources* resources = system->GetRenderResources())
            if (HalixShadowMap* shadowMap = resources->GetShadowMap()) shadowMap->SetEnabled(true);
    }
    InitializeQuests();
    // Local mode leaves the constructor here, before the login step and the chat login, so neither
    // request goes out.
    if (GameFrameLocalMode()) {
        EnterLocalMode();
        return;
    }
    // Each entry into the world fills the local player anew.
    if (MapLoginReceivers* receivers = MapLoginReceivers::GetInstance()) receivers->Reset();
    // Sent after the receivers are reset; in the other order the reset could wipe out what the
    // answers had filled in.
    if (std::function<void()>& sendStep = MapLoginStepSender()) sendStep();
    DebugTrace("RCM_MAP_GETCHARACTER\n");
    if (CDisposer* disposer = CDisposer::GetInstance())
        disposer->SendProtocol(kChatLoginMessage, &g_SelectedCharacterNumber);
}

GameDocFrameClass::~GameDocFrameClass() {
    m_pLocalModeSpawner.reset();
    // A newer frame may already have made itself the instance and registered its own token. The
    // comparison keeps the old frame's destructor from clearing that registration; the instance
    // pointer is guarded in the same way at the end.
    if (s_pInstance == this) SetKeepAliveToken(nullptr);
    m_pTutorial.reset();
    // Saves the layout while the character is still known.
    m_pMainInterface.reset();
    // Update waits for this flag before it loads the layout or sends a keep-alive, so clearing it
    // holds both back until the next entry sets it again.
    g_InWorldFlag = false;
    // The notice display went with the interface.
    QuestSystemManager::Instance().SetNoticeDisplay(nullptr);
    QuestSystemManager::Instance().StopTimer();
    // Leaving the world: the next entry starts the zone music afresh.
    if (CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance()) zone->Reset();
    ReleaseAllFadingItemPets();
    // The local player leaves the scene with the frame and goes back to the factory's pool.
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance())
        if (SceneGraphEntity* player = scene->GetLocalPlayer()) {
            // The entity has to be out of the scene, and the player key empty, before it goes back
            // to the pool. Otherwise the scene could still reach an entity that the factory hands
            // out again.
            scene->RemoveEntity(player);
            scene->SetLocalPlayerKey(HalixID2());
            CEntityFactory* factory = CEntityFactory::GetInstance();
            if (auto* entity = dynamic_cast<EntityObjectClass*>(player); entity && factory)
                factory->ReleaseEntity(entity);
        }
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
        circumstances->SetActive(false);
    CBasicAction::Get().Reset();
    GuildDataManager::Instance().Clear();
    // Messages still waiting for entities of this world are dropped, so they are not delivered to
    // entities of the next one.
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance()) router->DiscardPending();
    if (s_pInstance == this) s_pInstance = nullptr;
}

CMessageToken* GameDocFrameClass::GetMessageToken() {
    // Null while no frame is the current instance, so callers must test it.
    return s_pInstance ? s_pInstance->m_pMessageToken.get() : nullptr;
}

void GameDocFrameClass::CreateKeyboardDevices() {
    // A close request destroys the main window during the pass that may still bring the character:
    // the devices have no window to belong to, and a box would wait for an answer nobody gives.
    if (!g_hWnd || !win32::IsWindow(g_hWnd)) {
        ClientLog("game frame: the main window is gone; no keyboard devices are made");
        return;
    }
    // The two devices are made independently: a failure shows its own box and the second device is
    // still tried.
    if (FAILED(m_Keyboard.Create())) win32::MessageBox(g_hWnd, "DirectInput Creation Error", "Error", MB_OK);
    if (FAILED(m_KeyStates.Create()))
        win32::MessageBox(g_hWnd, "DirectInput(KeyStateMap) Creation Error", "Error", MB_OK);
}

// Blocks until the area around the position is loaded and the keyboard devices are made. Both
// EnterLocalMode and a normal entry need the world in place before they can ask for ground heights
// or place a player.
void GameDocFrameClass::EnterWorld(const D3DXVECTOR3& position) {
    // The loading window's thread paces its frames; they are drawn here, between the steps.
    HalixLoadingSheet loading;
    loading.Start();
    loading.DrawFirstFrame();
    if (HalixWorldClass* world = HalixWorldClass::GetInstance())
        world->ReloadAreaAt(position.x, position.y, position.z);
    // The loading frames are drawn by this thread, so none appears while a step runs. A draw
    // follows each long step to keep the window from standing still through both.
    loading.DrawPendingFrame();
    CreateKeyboardDevices();
    loading.DrawPendingFrame();
    loading.Stop();
    m_LoadingFramesDrawn = loading.FramesDrawn();
    if (HalixSystemClass* clock = HalixSystemClass::GetInstance()) clock->Init();
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    // Direct3D drops the video memory copies of managed resources here and keeps the system memory
    // ones. What the new area really uses is uploaded again when it is drawn.
    if (IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr) d3d->EvictManagedResources();
}

// Takes the place of the server's part in an entry: it loads the world, makes or reuses a player,
// registers it under a fixed id and attaches the camera. The world comes first because the height
// test and the camera need its terrain.
void GameDocFrameClass::EnterLocalMode() {
    const D3DXVECTOR3 position(kLocalModePosition[0], kLocalModePosition[1], kLocalModePosition[2]);
    EnterWorld(position);
    float height = 0.0f;
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    // Tests that there is terrain under the start point. A miss shows a box but does not stop the
    // entry.
    if (!terrain || !terrain->GetHeight(position.x, position.z, &height))
        win32::MessageBox(g_hWnd, "outofrangeheight", "", MB_OK);
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene) return;
    const HalixID2 id(kLocalModeType, kLocalModeSerial);
    auto* player = dynamic_cast<EntityObjectClass*>(scene->GetLocalPlayer());
    if (player) {
        // It is registered again under the local-mode id.
        scene->RemoveEntity(player);
    } else {
        player = EntityTemplateDb::AllocEntityObject(&id);
        // Without an entity the entry ends here: the world stays loaded, but there is no local
        // player, so Update and Display return early.
        if (!player) {
            ClientLog("local mode: no player entity of type %#x can be made", kLocalModeType);
            return;
        }
    }
    const D3DXVECTOR3 rotation(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f);
    // Setup gives the entity its new id, so it has to run before AddEntity registers it and before
    // anything looks it up by that id.
    player->Setup(&id, "LocalMode", &position, &rotation, &scale, 1, StateID(0x60006));
    scene->SetLocalPlayerKey(id);
    if (HCamera* camera = HCamera::GetInstance()) {
        camera->Attach(terrain, player);
        // Runs one camera step of a tenth of a second right after attaching, instead of leaving
        // the first one to Update.
        camera->Update(0.1f);
    }
    scene->AddEntity(player);
    if (CCircumstancesHandler* circumstances = CCircumstancesHandler::GetInstance())
        circumstances->SetActive(true);
    if (CUIOptionMgr* options = CUIOptionMgr::Find()) options->RefreshControls();
    // Marks the layout as loaded, because the interface enters the world on the next line. Without
    // it, Update would do so a second time once g_InWorldFlag is set.
    m_bLayoutLoaded = true;
    m_pMainInterface->EnterWorld(g_LoginState.serverNumber, id.m_ID);
}

void GameDocFrameClass::ProcessInput(double /*elapsed*/) {
    // Reported once per frame: without a player this stage runs every pass.
    if (!GetLocalPlayer() && !m_bNoPlayerReported) {
        m_bNoPlayerReported = 1;
        HalixException(10, "", "no function info", "Frame/GameDocFrame", kNoPlayerReportLine);
    }
    POINT cursor{};
    // The cursor comes in screen coordinates and the input device gets client ones. If either call
    // fails, for example because the window is gone, the last known position stays.
    if (win32::GetCursorPos(&cursor) && win32::ScreenToClient(g_hWnd, &cursor))
        if (InputDeviceClass* input = InputDeviceClass::GetInstance())
            input->SetMousePosition(cursor.x, cursor.y);
}

// The restart window itself holds the state. If there is no window manager or no such window, the
// answer is false.
bool GameDocFrameClass::LeavingTheWorld() {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    const auto* restart =
        windows ? dynamic_cast<const CUIRestart*>(windows->FindWindowById(CUIRestart::kWindowId)) : nullptr;
    return restart && restart->IsLeaving();
}

// One pass of the world. The order matters: messages come before the steps that use the player's
// position, the camera before the frustum test, and the interface after the scene. The early
// returns skip everything below them, so a step added at the end does not run in those passes.
void GameDocFrameClass::Update(double elapsed) {
    // Leaving for the character screens waits here without holding the frame, and nothing else runs:
    // no movement, keys, keep-alive or messages after the leave. The server's answers wait on the
    // connection meanwhile: its character list belongs to the gate frame that comes next.
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
        if (auto* restart = dynamic_cast<CUIRestart*>(windows->FindWindowById(CUIRestart::kWindowId));
            restart && restart->IsLeaving()) {
            restart->AdvanceLeaving(static_cast<float>(elapsed));
            return;
        }
    SceneGraphEntity* player = GetLocalPlayer();
    if (!player) return;
    // Each pass starts with the player itself as the hover target.
    m_HoverTarget = player->GetSceneKey();
    m_KeyStates.Poll();
    ApplyKeyboardMovement(static_cast<float>(elapsed));
    CDisposer* disposer = CDisposer::GetInstance();
    // After a network error the pass ends here, after movement but before receiving, the
    // keep-alive and the world steps. This repeats on each pass for as long as the error stands.
    if (NetMessageBoxes::Instance().HasNetworkError()) {
        if (disposer) disposer->DeleteConnections();
        return;
    }
    if (CRegionAttrMap* regions = GetRegionAttrMap()) regions->AgeTiles(static_cast<float>(elapsed));
    if (CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance()) zone->Update(static_cast<float>(elapsed));
    UpdateFarDistanceAmbience(elapsed);
    if (auto* local = dynamic_cast<CPlayer*>(player))
        local->AdvanceOutOfCombatTime(static_cast<float>(elapsed));
    // No throttle here (the network is pumped every frame); the tick is only kept in step.
    AdvanceNetTickAccumulator(elapsed);
    if (disposer) disposer->ReceivePackets(kNetworkMode);
    // A message may have removed the player.
    player = GetLocalPlayer();
    if (!player) return;
    HalixWorldClass* world = HalixWorldClass::GetInstance();
    if (world) {
        // The position is read after the packets, so if one of them moved the player, the area
        // around the new place is loaded in the same pass.
        const D3DXVECTOR3& p = player->GetScenePosition();
        world->LoadAreaAt(p.x, p.y, p.z, 1);
    }
    if (CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance())
        castles->UpdateVisibility(player->GetScenePosition());
    SendKeepAliveIfDue(elapsed);
    UpdateCursor();
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->UpdateDecals();
    if (HCamera* camera = HCamera::GetInstance()) camera->Update(static_cast<float>(elapsed));
    MarkNetTick();
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance()) router->DeliverDueMessages();
    m_Keyboard.ProcessKeys();
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // Runs after the camera's update, so visibility is judged from this pass's view and not from
    // the last one.
    if (scene) scene->FrustumTest();
    if (world) world->Update(elapsed);
    if (scene) scene->Update();
    // The scene update may have removed the player.
    player = GetLocalPlayer();
    if (!player) return;
    UpdateFadingItemPets();
    m_pLineUp->Update();
    if (BitmapFont* numbers = BitmapFont::GetInstance()) numbers->Update(elapsed);
    // The layout belongs to a character, so it waits until the server side has set the in-world
    // flag and a player with an id exists. The flag m_bLayoutLoaded makes it happen once per frame
    // object.
    if (g_InWorldFlag && !m_bLayoutLoaded) {
        m_bLayoutLoaded = true;
        m_pMainInterface->EnterWorld(g_LoginState.serverNumber, player->GetSceneKey().m_ID);
    }
    m_pMainInterface->Update(static_cast<float>(elapsed));
    UpdateSoundListener(player, static_cast<float>(elapsed));
    if (CGroundItemBufferManager* groundItems = CGroundItemBufferManager::GetInstance())
        groundItems->Update();
    EvictUnderTexturePressure();
    RepairPositionIfOutside(*player);
    // The spawner is made in one pass and gets its first update in the next. Once made, it keeps
    // running even if the local-mode variable is changed.
    if (m_pLocalModeSpawner)
        m_pLocalModeSpawner->Update(static_cast<float>(elapsed));
    else if (GameFrameLocalMode())
        m_pLocalModeSpawner = std::make_unique<CLocalModeSpawner>();
    // Asking ends a timed restriction whose time is over, with its notice.
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->GetTimedStateMinutesLeft();
    PrintGuildNoticeOnce();
    CloseWarWindowOutsideTheWarZone(*player);
    QuestSystemManager::Instance().AdvanceTimer(elapsed);
    if (m_pTutorial) m_pTutorial->Update(elapsed);
    AdvanceGameClockWatch();
    // Automatic hunting runs whether its window is open or not.
    if (CAutoBattleMgr* hunting = CAutoBattleMgr::Find()) hunting->RunFrame();
    WarnExpiringItems();
    if (world) world->UncachePagesIfAllowed();
}

void GameDocFrameClass::ShowCountdownNotice(const std::string& text) {
    CQuestItemDisplayer* notice = m_pMainInterface ? m_pMainInterface->GetNoticeDisplayer(0) : nullptr;
    if (!notice) return;
    CUIWindowMgr* windows = m_pMainInterface->GetWindowMgr();
    const CUIBase* host = windows ? windows->FindWindowById(kCountdownBesideWindow) : nullptr;
    notice->SetColour(255, 0, 0);
    // The line sits 40 pixels from the host window's left edge: a host at x 300 gives 340, and
    // without the window the result is 40.
    notice->SetPlacement(20, (host ? host->m_X : 0) + 40, 2);
    notice->ShowText(text, 6.0f, 14);
}

void GameDocFrameClass::SetCountdownNoticeFlag(uint8_t flag) {
    if (CQuestItemDisplayer* notice = m_pMainInterface ? m_pMainInterface->GetNoticeDisplayer(0) : nullptr)
        notice->SetOpaque(flag != 0);
}

void GameDocFrameClass::CreateTutorial() {
    // The old manager is destroyed before the new one is constructed. The assignment alone would
    // build the new one first, and both would exist for a moment.
    m_pTutorial.reset();
    m_pTutorial = std::make_unique<CTutorialMgr>();
    // Started after it is stored, so code reached from Start already finds it through GetTutorial.
    m_pTutorial->Start();
}

void GameDocFrameClass::DeleteTutorial() {
    m_pTutorial.reset();
}

void GameDocFrameClass::PrintGuildNoticeOnce() {
    if (m_bGuildNoticeShown) return;
    // Set before the conditions are tested, so the frame makes one attempt. If the window or the
    // guild data is absent on that pass, this frame prints nothing later.
    m_bGuildNoticeShown = 1;
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    const GuildDataManager& guilds = GuildDataManager::Instance();
    if (!CFeatureSwitch::Instance().IsEnabled(93) || !windows ||
        !windows->FindWindowById(CGuildWindowMgr3::kWindowId) || !CUIGuildMsgManager::Find() ||
        !guilds.HasGuild())
        return;
    CUIGuildMsgManager::PrintGuildNoticeToChat(guilds.GetNotice());
}

void GameDocFrameClass::CloseWarWindowOutsideTheWarZone(const SceneGraphEntity& player) {
    if (!CFeatureSwitch::Instance().IsEnabled(kFeatureWarWindowInZoneOnly)) return;
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    CRegionAttrMap* regions = GetRegionAttrMap();
    // Without a region map the player counts as outside the zone, and an open window is closed.
    if (!windows || !windows->IsWindowOpen(kWarZoneWindowId) ||
        (regions && regions->IsInGuildWarZone(player.GetScenePosition())))
        return;
    windows->CloseWindowById(kWarZoneWindowId);
}

// Measures one interval at a time. If it restarts at 100 s, the due time is 160; the first pass
// after that, say at 160.02, adds a minute and asks for a restart. The next pass, at 160.04, sets
// the due time to 220.04, so each interval starts from the pass that follows the last step.
void GameDocFrameClass::AdvanceGameClockWatch() {
    if (!CFeatureSwitch::Instance().IsEnabled(kFeatureGameClockWatch)) return;
    double now = GetPerformanceTime();
    if (m_bWatchRestart) {
        m_WatchDueTime = now + kWatchInterval;
        m_bWatchRestart = 0;
    }
    if (now <= m_WatchDueTime) return;
    if (CTimer* clock = CTimer::GetInstance())
        clock->AddServerSeconds(static_cast<uint32_t>(MakeTimeSpan(0, 0, 1, 0)));
    if (CUIWatch* watch = CUIWatch::Find()) watch->UpdateTime();
    m_bWatchRestart = 1;
}

void GameDocFrameClass::RepairPositionIfOutside(SceneGraphEntity& player) {
    if (!IsOutsideThePlayArea(player.GetScenePosition())) {
        // A good position clears both the delay and the report flag. The next bad one is then
        // tried at once and may be reported again.
        m_RepairRetryTime = 0.0;
        m_bRepairReported = false;
        return;
    }
    const double now = GetPerformanceTime();
    // Zero means no attempt is pending. After an attempt at 100 s, passes before 105 s return
    // here.
    if (m_RepairRetryTime > 0.0 && now < m_RepairRetryTime) return;
    m_RepairRetryTime = now + kRepairRetryDelay;
    if (MovePlayerToHomePortal(player)) m_bRepairReported = false;
}

// Looks up the portal for the player's type, checks that a player can stand there, and then
// changes the client's position before telling the server. Returns false without moving the player
// if the place cannot be used.
bool GameDocFrameClass::MovePlayerToHomePortal(SceneGraphEntity& player) {
    const int32_t portalId = GetHomePortalId(player.GetSceneKey().m_Type);
    const CPortalTable* portals = CPortalTable::GetInstance();
    const PortalPosition home = portals ? portals->GetPortalPositionById(portalId) : PortalPosition{};
    D3DXVECTOR3 p(home.x, home.y, home.z);
    bool placeable = false;
    CRegionAttrMap* regions = GetRegionAttrMap();
    if (regions && regions->HasTileAt(p) && !IsZeroPosition(p)) {
        // The destination's area has to be loaded before its ground height can be asked for.
        // DropWarpDestination takes the point by address and may change it, so the checks and the
        // report below use p and not the portal's own values.
        LoadWarpArea(p);
        DropWarpDestination(player.GetSceneKey(), &p);
        float ground = 0.0f;
        TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
        // The point may lie less than 10 units under the ground. With ground at 100, a y of 95
        // passes and a y of 90 does not; there is no upper limit here.
        placeable = terrain && terrain->GetHeight(p.x, p.z, &ground) && p.y - ground > -10.0f;
    }
    if (!placeable) {
        // The position stays bad after a failure, so this is reached again on each retry. The flag
        // limits it to one report until a good position or a successful move clears it.
        if (m_bRepairReported) return false;
        m_bRepairReported = true;
        char text[256];
        std::snprintf(text, sizeof(text), "Use Bind Position Teleport Error ( x : %f ,  y : %f ,  z : %f )",
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
        SendBugReport(kRepairReportCode, "Use Bind Position Teleport Error", text);
        return false;
    }
    // The move target is set along with the position; a target left from before could lead the
    // player away from the portal again.
    player.SetSceneMoveTarget(p, 0, 1);
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance())
        scene->SetEntityPosition(&player, p.x, p.y, p.z);
    // The registered writer sends the warp request's 21 bytes; the last four stay zero.
    WarpRequest report;
    report.x = p.x;
    report.y = p.y;
    report.z = p.z;
    report.portalA = static_cast<uint32_t>(portalId);
    if (CDisposer* disposer = CDisposer::GetInstance())
        disposer->SendProtocol(kPositionReportMessage, &report);
    Services().Chat().AddSystemMessage(GameText(kRepairedText), 12);
    return true;
}

void GameDocFrameClass::WarnExpiringItems() {
    if (!CFeatureSwitch::Instance().IsEnabled(kFeatureTimedItems)) return;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return;
    // Cleared on every pass with the feature on, not just when a check is due.
    items->ClearExpiryNoticeFlag();
    const double now = GetPerformanceTime();
    // After a check at 100 s the next one comes at 110 s. The stored time starts at 0, so the
    // first check runs as soon as the performance time reaches 10.
    if (now < static_cast<double>(m_ExpiryCheckTime) + kExpiryCheckInterval) return;
    items->WarnExpiringItem(300, 10);
    items->WarnExpiringItem(60, 10);
    m_ExpiryCheckTime = static_cast<float>(now);
}

void GameDocFrameClass::EvictUnderTexturePressure() {
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    if (!resources) return;
    // The limit is the mean of half of each budget's double, in other words half their sum:
    // budgets of 64 MB and 32 MB give 48 MB. Adding them as floats keeps two large budgets from
    // wrapping an integer sum.
    const float half = (static_cast<float>(resources->GetBudget(HalixResourceManager::kTexture)) +
                        static_cast<float>(resources->GetBudget(HalixResourceManager::kVertex))) *
                       0.5f;
    if (resources->GetTrimmedBytes() <= half) return;
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    if (IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr) d3d->EvictManagedResources();
    // Counting starts over even when there was no device to evict from, so the next attempt waits
    // until that much has been trimmed again.
    resources->ResetTrimmedBytes();
}

void GameDocFrameClass::SendKeepAliveIfDue(double elapsed) {
    // The comparison is strict and the sending pass adds no time. With passes of 0.5 s the timer
    // reads 1.5 after the third and 2.0 after the fourth, and the fifth sends. Outside the world
    // the timer keeps growing, so the first pass after the flag is set can send at once.
    if (m_KeepAliveTimer > kKeepAliveInterval && g_InWorldFlag) {
        if (CDisposer* disposer = CDisposer::GetInstance())
            disposer->SendProtocol(kKeepAliveMessage, nullptr);
        m_KeepAliveTimer = 0.0f;
    } else {
        m_KeepAliveTimer += static_cast<float>(elapsed);
    }
}

// Draws back to front by purpose: ground, dome, decals, scene, sky, numbers and then the interface
// on top. Without a player or a world nothing is drawn, the interface included.
void GameDocFrameClass::Display(double elapsed) {
    HalixWorldClass* world = HalixWorldClass::GetInstance();
    if (!GetLocalPlayer() || !world) return;
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    // A lost Direct3D device cannot show anything until it is reset, so the whole pass is skipped.
    if (device && device->IsLost()) return;
    world->PrepareTerrain();
    // The ground first: the dome then shades only the sky it leaves open.
    world->RenderTerrain(elapsed);
    world->DrawSkyDome();
    if (CircleFenceManager* fences = CircleFenceManager::GetInstance()) fences->RenderDecals();
    SetEntityViewer(system);
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance()) scene->Render();
    DrawGroundTarget();
    PointLightTestMode();
    // The "SHOW_COLLISION" debug view of the last picked entity.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->DrawDebugOverlay();
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    // The sky is drawn unlit. Lighting is device state that stays as set, so it has to be turned
    // on again afterwards or later draws would be unlit too.
    if (d3d) d3d->SetRenderState(D3DRS_LIGHTING, 0);
    world->DrawSky();
    if (d3d) d3d->SetRenderState(D3DRS_LIGHTING, 1);
    if (BitmapFont* numbers = BitmapFont::GetInstance()) numbers->Draw();
    DrawInterfaceTail();
}

void GameDocFrameClass::DrawRegionCacheOverlay(CRegionAttrMap& regions, FontClass& fonts) {
    constexpr int kTiles = 8, kBlocks = 8, kFont = 2, kAlign = 3, kLayer = 2;
    // The minimums start past the last tile and the maximums before the first, so the first aged
    // block found sets all four. A maximum still at -1 means that there is none, and nothing is
    // drawn.
    int minI = kTiles, minJ = kTiles, maxI = -1, maxJ = -1;
    for (int i = 0; i < kTiles; ++i)
        for (int j = 0; j < kTiles; ++j)
            for (int k = 0; k < kBlocks; ++k)
                for (int l = 0; l < kBlocks; ++l)
                    if (regions.GetBlockAge(i, j, k, l) != 0) {
                        minI = std::min(minI, i);
                        minJ = std::min(minJ, j);
                        maxI = std::max(maxI, i);
                        maxJ = std::max(maxJ, j);
                    }
    if (maxI < 0) return;
    // Draws the whole rectangle between the extremes, so tiles without aged blocks can appear in
    // it: with ages in tiles (2,3) and (4,3), tile (3,3) is drawn too, in white zeros.
    for (int i = minI; i <= maxI; ++i)
        for (int j = minJ; j <= maxJ; ++j)
            for (int k = 0; k < kBlocks; ++k)
                for (int l = 0; l < kBlocks; ++l) {
                    const int age = regions.GetBlockAge(i, j, k, l);
                    // A tile takes 8 columns of 15 pixels and 8 rows of 12, hence the steps of 120
                    // and 96. Tile i 2, j 1 with block k 4, l 3 lands at x 285, y 144.
                    const LONG x = 120 * i + 15 * l, y = 12 * k + 96 * j;
                    fonts.PutStringToRect(kFont, RECT{x, y, x + 20, y + 12}, kAlign,
                                          age != 0 ? 0xFFFF0000u : 0xFFFFFFFFu, kLayer, "%d", age);
                }
    // The range labels take the 40 pixels left of the first tile drawn: with minI 2 they span x
    // 200 to 240.
    const LONG left = 120 * minI - 40, right = 120 * minI, top = 96 * minJ;
    fonts.PutStringToRect(kFont, RECT{left, top, right, top + 12}, kAlign, 0xFFFFFF00u, kLayer, "[%d - %d]",
                          minI, minJ);
    fonts.PutStringToRect(kFont, RECT{left, top + 20, right, top + 32}, kAlign, 0xFFFFFF00u, kLayer,
                          "[%d - %d]", maxI, maxJ);
}

void GameDocFrameClass::DrawInterfaceTail() {
    m_pMainInterface->Draw(GetLocalPlayer());
    FontClass* fonts = FontClass::GetInstance();
    // Read on every draw, so the overlay can be switched while the game runs. Its texts are put in
    // before the queued strings are flushed below.
    if (CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
        fonts && variables && variables->GetFloat("SHOW_REGION_CACHE_STATUS") != 0.0f)
        if (CRegionAttrMap* regions = GetRegionAttrMap()) DrawRegionCacheOverlay(*regions, *fonts);
    RefreshImeWindow();
    if (fonts) fonts->FlushQueuedStrings();
    CGameOptionStore* options = CGameOptionStore::GetInstance();
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    if (fonts && options && options->m_ShowFrameRate && clock)
        fonts->PrintfAt(4, 100, 60, "framerate: %.2f", static_cast<double>(clock->GetFrameRate()));
    Halix3DClass* system = Halix3DClass::Get();
    // The texts above do without the engine object; the sprite layers need it and come last.
    if (!system) return;
    FlushSpriteLayers(*system);
}

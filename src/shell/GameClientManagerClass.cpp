/*
 * Builds the client's managers in a fixed order, runs the main loop over them and takes them down
 * again. Construct() does the building and leaves m_Ready at 0 if the 3D engine fails; Run() then
 * asks for the first frame and drives the loop through Stages, which hands device checks, warps
 * and display back to the manager. Device objects are released and restored as a pair around a
 * device reset or a display mode change. Run() ends in Shutdown(), which exits the process, while
 * the destructor frees the owned objects in reverse order.
 */
#include "shell/GameClientManagerClass.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "anim/HalixModelLayer.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CTimer.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLaunchSettings.h"
#include "core/ClientLog.h"
#include "core/ConsoleManagerClass.h"
#include "core/DebugTrace.h"
#include "core/DxDiagInfo.h"
#include "core/GemFileSystem.h"
#include "core/HalixID2.h"
#include "core/HalixResourceManager.h"
#include "core/HalixSystemClass.h"
#include "core/ObjectPool.h"
#include "core/PerformanceTime.h"
#include "core/PoolTemplateClass.h"
#include "effect/EffectResourceMgr.h"
#include "effect/EmitterSystemPart.h"
#include "effect/ParticleSystemManager.h"
#include "effect/ParticleSystemPart.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CEntityFactory.h"
#include "entity/CGroundItemBufferManager.h"
#include "entity/CNpcInfoManager.h"
#include "entity/CSnapShot.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorModelPort.h"
#include "entity/PlayerPredictionClass.h"
#include "entity/SceneGraphEntityHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "entity/TransformedActorInstManager.h"
#include "frontend/InitScreenSheet.h"
#include "item/AidItemCount.h"
#include "item/CEquipManager.h"
#include "item/CraftSystemMgr.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/DXUT.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixLightManager.h"
#include "render/HalixRenderResources.h"
#include "shell/CGameOptionStore.h"
#include "shell/CUserCtrlManager.h"
#include "shell/CVoicePlayer.h"
#include "shell/CombatSoundWiring.h"
#include "shell/CompositionRoot.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GateDocFrameClass2.h"
#include "shell/MainLoop.h"
#include "shell/MapLoginReceivers.h"
#include "shell/NetEntityLinkWiring.h"
#include "shell/ProductConstants.h"
#include "shell/SkillUseCheckLinks.h"
#include "shell/SoundSystemWiring.h"
#include "shell/TargetingServicesImpl.h"
#include "shell/WiringCheck.h"
#include "skill/ActionCommandList.h"
#include "skill/ActionMasterExcuter.h"
#include "skill/AttackHitHooks.h"
#include "skill/Billboard_LOD_Texture_Handler.h"
#include "skill/CircleFenceManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EffectSystem.h"
#include "skill/FarDistanceAmbientSoundGenerator.h"
#include "skill/GameEffectUtility.h"
#include "skill/HitResultHooks.h"
#include "skill/ProjectileControllerHooks.h"
#include "skill/ProjectileControllerManager.h"
#include "skill/PursuitSkillHooks.h"
#include "skill/RandomHelper.h"
#include "skill/SkillSlotHooks.h"
#include "skill/ZeravEffectExternModule.h"
#include "sound/CZoneBgmPlayer.h"
#include "sound/ESound.h"
#include "sound/HalixSoundSystem.h"
#include "sound/ZeravSoundScriptManager.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CGuildSkillInfoTable.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CStyleShopMgr.h"
#include "tables/CTextTable.h"
#include "tables/ProductReinforceMgr.h"
#include "ui/BitmapFont.h"
#include "ui/CMouseCursor.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIIMEManager.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIToolTipBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/KeyboardManagerClass.h"
#include "ui/UIScreen.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/SlashDisplayHooks.h"
#include "windows/hud/CUIAutoCheckSystemMgr.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/ZeravMapManager.h"
#include "windows/market/CConsignWebBrowser.h"
#include "windows/market/CUIConsignmentSellMgr.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/PortalWarps.h"
#include "windows/siege/SiegeCastleClient.h"
#include "windows/skill/CBasicAction.h"
#include "world/AngleHelper.h"
#include "world/CCircumstancesHandler.h"
#include "world/CClientProjectShadow.h"
#include "world/CShadowVolumeRenderer.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/EnviornmentSystemClass.h"
#include "world/HCamera.h"
#include "world/HalixClientShadowClass.h"
#include "world/HalixWorldClass.h"
#include "world/PhysicsClass.h"
#include "world/PlayerCommandHandlerClass.h"
#include "world/RegionSystem.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// This pointer does not own the manager. It is set through SetInstance(), and the destructor
// clears it only if it still points to the object being destroyed.
GameClientManagerClass* g_pGameClientManager = nullptr;

constexpr DWORD kRasterCapsWBuffer = 0x00040000;
constexpr DWORD kCaptionFrameBits = 0x00CA0000;
constexpr int kStartFailedText = 1905263;
constexpr int kStartFailedCaption = 1905264;
constexpr int kNtFeature = 15;
constexpr int kVoiceFeature = 96;
// A screen fade that never ends (a stopped clock) must not hold the display stage for good.
constexpr double kLongestFade = 2.0;
// The frame count ends the wait even if the performance clock stands still, a case in which the
// time limit would never be reached.
constexpr int kMostFadeFrames = 2000;

// The start-up picture while the managers are built: its frames are drawn here, between steps.
InitScreenSheet* g_pStartUpPicture = nullptr;

// The bug report's step text, which also goes to the start-up log.
void Step(const char* text) {
    // The text is stored before the step's successor begins, so a crash report names the last step
    // that was reached.
    CBugReport::Current().SetStepText(text);
    ClientLog("start-up: %s", *text ? text : "(all managers created)");
    // Start-up runs without the main loop, so these calls are what keeps the picture moving. A
    // long stretch of work without a Step() leaves it standing still.
    if (g_pStartUpPicture) g_pStartUpPicture->DrawPendingFrame();
}

// A missing variable manager reads as 0, so callers that test for non-zero treat it as a setting
// that is switched off.
float ClientVariable(const char* name) {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables ? variables->GetFloat(name) : 0.0f;
}

void SetClientVariable(const char* name, float value) {
    if (CVariableManagerClass* variables = CVariableManagerClass::GetInstance())
        variables->SetFloat(name, value);
}

bool ClientLocalMode() {
    return ClientVariable("LOCALMODE") != 0.0f;
}

// Without a text table the result is an empty string, so an early failure can still show its
// message box, though without words.
std::string Text(int id) {
    return g_pTextTable ? std::string(g_pTextTable->GetText(id)) : std::string();
}

win32::DEVMODE DisplayRequest(int width, int height, int depth) {
    win32::DEVMODE mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = static_cast<DWORD>(depth);
    mode.dmDisplayFrequency = static_cast<DWORD>(CGameOptionStore::GetMaxRefreshRate(width, height));
    // Windows considers only the members named in dmFields, so a value set above without its flag
    // here would be ignored.
    mode.dmFields =
        win32::DM_PELSWIDTH | win32::DM_PELSHEIGHT | win32::DM_BITSPERPEL | win32::DM_DISPLAYFREQUENCY;
    return mode;
}

// The terrain's device objects (its water) go and come back with the render resources', whichever
// terrain exists at the time.
class TerrainDeviceObjects final : public HalixDeviceObjectOwner {
public:
    void ReleaseDeviceObjects() override {
        if (TerrainSystemClass* terrain = TerrainSystemClass::GetInstance()) terrain->ReleaseDeviceObjects();
    }
    void RestoreDeviceObjects() override {
        if (TerrainSystemClass* terrain = TerrainSystemClass::GetInstance()) terrain->RestoreDeviceObjects();
    }
};
// Being a global, it outlives any manager, so the address given to the render resources in
// Construct() stays valid while they are torn down.
TerrainDeviceObjects g_TerrainDeviceObjects;

}  // namespace

// The main loop's view of the manager.
class GameClientManagerClass::Stages : public MainLoopStages {
public:
    explicit Stages(GameClientManagerClass& manager) : m_Manager(manager) {}
    bool CheckDevice() override { return m_Manager.CheckDevice(); }
    void CarryOutPendingWarp() override { m_Manager.CarryOutPendingWarp(); }
    // This only marks the device as lost; CheckDevice() does the recovery. The device pointer
    // needs no test of its own before SetLost(), because d3d is null whenever device is.
    void TestDevice() override {
        HalixD3DDevice* device = m_Manager.m_pEngine ? m_Manager.m_pEngine->GetDevice() : nullptr;
        IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
        if (d3d && d3d->TestCooperativeLevel() == D3DERR_DEVICELOST) device->SetLost(true);
    }
    void ProcessInput(double step) override {
        if (DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance()) frames->ProcessInput(step);
    }
    void Update(double step) override {
        DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
        if (!frames) return;
        frames->Update(step);
        // The report comes after the update, so an update that makes the game frame current
        // already counts towards the wait.
        ReportWiringInGameFrame(*frames);
    }
    void Display(double step) override { m_Manager.Display(step); }

private:
    // With ZERAV_WIRING_REPORT set, the wiring report goes to the log once the game frame has run a
    // second: the end-to-end run checks it against the sample.
    void ReportWiringInGameFrame(const DocFrameManagerClass& frames) {
        // The environment is read once per process, at the first update; a later change to the
        // variable has no effect.
        static const bool wanted = std::getenv("ZERAV_WIRING_REPORT") != nullptr;
        // The increment stands last so that short-circuiting counts game frame updates alone. The
        // 29th update gives 29 < 30 and returns, the 30th goes on to the report. Leaving the game
        // frame pauses the count without resetting it.
        if (!wanted || m_WiringReported || !frames.HasCurrentFrame() ||
            frames.GetFrameId() != DocFrameManagerClass::kGameFrame || ++m_GameFrameUpdates < 30)
            return;
        m_WiringReported = true;
        std::string text = FormatWiringReport(BuildWiringReport(WiringStage::GameFrame));
        size_t start = 0;
        // Each line of the report becomes a log entry of its own. For "a\nb" the entries are "a"
        // and "b"; for "a\n" there is just "a", because start then equals the size and the loop
        // ends.
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            ClientLog("wiring report: %s", text.substr(start, end - start).c_str());
            start = end + 1;
        }
    }

    GameClientManagerClass& m_Manager;
    int m_GameFrameUpdates = 0;
    bool m_WiringReported = false;
};

// The hooks live in a function static, so they can be filled before a manager exists and keep
// their values after it is gone.
GameClientManagerHooks& GameClientManagerClass::Hooks() {
    static GameClientManagerHooks hooks;
    return hooks;
}

void GameClientManagerClass::RegisterCVariable() {
    if (CVariableManagerClass* variables = CVariableManagerClass::GetInstance())
        RegisterDefaultCVariables(*variables);
}

GameClientManagerClass* GameClientManagerClass::GetInstance() {
    return g_pGameClientManager;
}

void GameClientManagerClass::SetInstance(GameClientManagerClass* manager) {
    g_pGameClientManager = manager;
}

GameClientManagerClass::GameClientManagerClass() {
    Construct();
}

GameClientManagerClass::~GameClientManagerClass() {
    // Start-up's failure paths and tests free everything, pooled objects included.
    g_ObjectPoolsLeftToExit = false;
    // The wiring goes first, while the objects its callbacks lead to are still alive.
    RemoveWiring();
    if (m_pInitScreen) m_pInitScreen->Stop();
    // The global only borrows the picture, so it has to be cleared before the reset below;
    // otherwise the next Step() would draw through a freed object.
    if (g_pStartUpPicture == m_pInitScreen.get()) g_pStartUpPicture = nullptr;
    m_pInitScreen.reset();
    ReleaseUserCtrlManager();
    m_pMouseCursor.reset();
    // The deleter's worker frees entities through the actor cache, the template database and the
    // factory, which go before the deleter itself: it stops and joins first.
    if (CD3DTextureDeleter* deleter = CD3DTextureDeleter::GetInstance()) deleter->Stop();
    // Entity lookups after the manager is gone must not reach its freed script table.
    if (EntityTemplateDb::GetScriptTable() == m_pEntityTables) EntityTemplateDb::SetScriptTable(nullptr);
    // Reverse order lets an object rely on those made before it right up to its own destruction. A
    // new Own() call in Construct() therefore also fixes when its object is freed.
    for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it) (*it)();
    m_Owned.clear();
    // The first gate frame's one-time data was made over this manager's tables: a later client makes its own.
    GateDocFrameClass2::ReleaseOneTimeData();
    if (g_pGameClientManager == this) g_pGameClientManager = nullptr;
}

std::string GameClientManagerClass::ProgramFolder() const {
    return m_ProgramFolder;
}

// The order of the steps is part of the contract: later ones use globals, tables and hooks set by
// earlier ones. Allocations use nothrow, so a manager that could not be made is null and the code
// using it mostly tests for that. Only a failed engine start sets m_Ready back to 0 and ends the
// work early.
void GameClientManagerClass::Construct() {
    Step("GameClientMgr constructor start");
    m_Ready = 1;
    // A quit signalled before this point is carried over, and Run() then skips its loop instead of
    // starting the game.
    g_bQuitGame = g_bQuitSignalled.load();
    g_pSpherePackFactory = nullptr;
    InstallServices();
    InstallSoundSystem();

    Own(new (std::nothrow) PoolTemplateClass(200));
    Step("PoolTemplateClass create");

    CD3DTextureDeleter* deleter = Own(new (std::nothrow) CD3DTextureDeleter);
    Step("CD3DTextureDeleter create");
    // The thread starts as soon as the deleter exists, and the destructor stops it before anything
    // else in m_Owned is freed.
    if (deleter) deleter->StartThread();
    Step("d3ddt deleter thread begin");

    Own(new (std::nothrow) ConsoleManagerClass(150, 350, 20, 5));
    Step("ConsoleManagerClass create");

    m_pConsignBrowser.reset(new (std::nothrow) CConsignWebBrowser);
    if (m_pConsignBrowser) {
        // config.cfg may name another host ("setvariable salesite <address>", "infosite").
        const bool sale = g_ClientLaunchSettings.m_NotInfoSite == 1;
        const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
        std::string site = variables ? variables->GetString(sale ? "salesite" : "infosite") : std::string();
        if (site.empty()) site = sale ? kSaleSiteAddress : kInfoSiteAddress;
        m_pConsignBrowser->Init(site + "/consignlist.asp");
    }
    Step("consign WB connect");

    PlayerCommandHandlerClass* commands = Own(new (std::nothrow) PlayerCommandHandlerClass);
    Step("PlayerCommandHandlerClass create");
    if (commands) commands->InitInput();
    Step("gPlayerCommandHandler->InitInput()");

    Own(new (std::nothrow) KeyboardManagerClass);
    Step("RegisterCVariable()");
    RegisterCVariable();
    Step("KeyboardManagerClass create");

    Own(new (std::nothrow) InputDeviceClass);
    Step("InputDeviceClass create");
    Own(new (std::nothrow) EditTextInputPoolClass);
    // The frame manager is made much later in this function, so the hook looks it up for each
    // wheel movement and drops the movement until then.
    EditTextInputPoolClass::GetHooks().mouseWheel = [](int steps) {
        if (DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance()) frames->OnMouseWheel(steps);
    };
    Step("EditTextInputPoolClass create");

    HalixModelLayer::Install();
    ESound::RegisterWithFactory();
    m_pEngine = new (std::nothrow) Halix3DClass;
    if (m_pEngine) {
        // These flags record what existed at this point. The clean-up deletes the file system and
        // the resource manager only if they appeared afterwards, so objects that belong to someone
        // else are left alone.
        bool hadFiles = GemFileSystem::Instance() != nullptr;
        bool hadResources = HalixResourceManager::GetInstance() != nullptr;
        Halix3DClass* engine = m_pEngine;
        // The shadow and the light manager are owned later than the engine and so are freed before
        // this runs. Their pointers are cleared first so that the engine's destructor cannot reach
        // them. The file system and resources go last, after the engine that uses them.
        m_Owned.emplace_back([this, engine, hadFiles, hadResources] {
            engine->SetClientShadow(nullptr);
            engine->SetLightManager(nullptr);
            if (Halix3DClass::Get() == engine) Halix3DClass::SetInstance(nullptr);
            delete engine;
            m_pEngine = nullptr;
            if (!hadFiles) delete GemFileSystem::Instance();
            if (!hadResources) delete HalixResourceManager::GetInstance();
        });
    }
    Step("new halix3dclass");

    Own(new (std::nothrow) CProtocolDataPool(300, 50));
    Step("CProtocolDataPool create");

    // This must follow RegisterCVariable(). The value is provisional, since ChooseWindowMode() may
    // still take the saved option instead.
    m_WindowMode = static_cast<int32_t>(ClientVariable("WINDOWMODE"));

    if (CDisposer* disposer = Own(new (std::nothrow) CDisposer(kDisposerPort, CDisposer::kUdpBufferSize)))
        disposer->SetTextLookup(Text);
    Step("CDisposer create");

    m_Budgets = MemoryBudgets{};
    // Class 3 is a starting value that holds until ChooseMemoryBudgets() has looked at the system
    // information; the second call below replaces it.
    SetMemoryClass(3);
    g_ObjectPoolsLeftToExit = true;
    const DxDiagSystemInfo* system = g_pDxDiagInfo ? g_pDxDiagInfo->GetSystemInfo() : nullptr;
    // Major version 6 sets m_NtFlag and version 4 sets m_OldSystem. Without system information
    // both stay false, so one flag must not be read as the opposite of the other.
    m_NtFlag = system && system->dwOSMajorVersion >= 5;
    m_OldSystem = system && system->dwOSMajorVersion < 5;
    Step("g_pDxDiagInfo Enter..");

    // The text is copied out, handed over to be changed and then stored again, because
    // ChooseMemoryBudgets() works on the local string and not on the report.
    std::string sysinfo = CBugReport::Current().GetSysinfo();
    ChooseMemoryBudgets(g_pDxDiagInfo, &m_Budgets, &sysinfo);
    CBugReport::Current().SetSysinfo(sysinfo);
    SetMemoryClass(m_Budgets.memoryClass);
    Step("g_pDxDiagInfo Exit..");

    std::string module = win32::GetModuleFileName();
    size_t cut = module.find_last_of("\\/");
    // "C:\Game\client.exe" gives "C:\Game". A name without a separator, or a plain ".", gives ".",
    // so the paths built from this folder below become relative to the working directory.
    m_ProgramFolder = cut == std::string::npos || module == "." ? std::string(".") : module.substr(0, cut);
    Step("GetModuleFileName()");
    Step("Gem Config Enter...");

    std::string gemConfig = m_ProgramFolder + "\\Gem.cfg";
    // Only a regular file counts: a device or pipe would hang the pack layer's reading of it.
    if (FILE* file = win32::OpenRegularFile(gemConfig)) {
        m_GemFound = true;
        std::fclose(file);
    } else {
        // A missing file does not stop start-up; the flag is passed to the engine's Create()
        // below, so it must be settled before that call.
        m_GemFound = false;
        SendBugReport(0, "No Gem.cfg", gemConfig);
        ClientLog("start-up: no Gem.cfg at %s; data files are read from loose folders",
                  win32::HostPath(gemConfig).c_str());
    }
    Step("before option");

    // The store takes m_OldSystem, so it cannot be made before the system version has been read.
    // ChooseWindowMode() in turn needs the store.
    m_pOptionStore.reset(new (std::nothrow) CGameOptionStore(m_OldSystem));
    Step("new option config");

    // The mode is settled and the desktop switched before the engine creates its device.
    // MakeBorderless() follows only after Create(), and tests the same two settings as
    // ApplyFullScreenSetting().
    ChooseWindowMode();
    ApplyFullScreenSetting();
    Step("before launch");

    // The earlier pointer is kept for comparison, so a sound system that was there already is not
    // taken into ownership and freed by this manager.
    HalixSoundSystem* soundBefore = HalixSoundSystem::GetInstance();
    bool created =
        m_pEngine && m_pEngine->Create(g_hInstance, g_hWnd, true, g_ScreenWidth, g_ScreenHeight,
                                       m_Budgets.common, m_Budgets.texture, m_Budgets.vertex, m_Budgets.sound,
                                       0.7f, 50.0f, 8000.0f, m_GemFound, true, m_NtFlag, m_OldSystem ? 1 : 0);
    // The 3D start-up made the sound system; it goes before the engine and its resources.
    if (HalixSoundSystem::GetInstance() != soundBefore) Own(HalixSoundSystem::GetInstance());
    // What was made so far stays in m_Owned for the destructor to free. Nothing below has been
    // built in this case, so the caller has to look at m_Ready before using the manager.
    if (!created) {
        win32::MessageBox(g_hWnd, Text(kStartFailedText), Text(kStartFailedCaption), MB_OK);
        ClientLog("start-up: the 3D engine could not be started");
        m_Ready = 0;
        return;
    }
    Step("end launch");
    if (HalixRenderResources* resources = m_pEngine->GetRenderResources())
        resources->SetWorldObject(&g_TerrainDeviceObjects);

    MakeBorderless();
    g_UIScreenWidth = g_ScreenWidth;
    g_UIScreenHeight = g_ScreenHeight;
    Step("uimgr set window resolution");

    if (HalixRenderResources* resources = m_pEngine->GetRenderResources())
        if (HalixHDRPostProcess* bloom = resources->GetBloom()) bloom->SetEnabled(false);

    Own(new (std::nothrow) CUITextureMgr);
    Own(new (std::nothrow) CUIMsgBoxMgr);
    // Answering a critical box ends the client through the main loop's quit countdown.
    CUIMsgBoxMgr::Hooks().requestQuit = [] {
        if (g_QuitCountdown.load() < 1) g_QuitCountdown = 1;
    };
    Own(new (std::nothrow) CUIToolTipBox);

    Own(new (std::nothrow) FontClass(0));
    Own(new (std::nothrow) BitmapFont);
    m_pMouseCursor.reset(new (std::nothrow) CMouseCursor);
    Step("after cursor manager");

    Own(new (std::nothrow) CUIIMEManager);
    Step("ui ime mgr");
    Own(new (std::nothrow) CEquipManager);
    Step("equip mgr");

    // Freed after the cache (owned objects go in reverse order), whose instances it destroys.
    ActorModelPort::Install(Own(new (std::nothrow) HalixActorModelPort(m_pEngine)));
    // The flag handed to the cache needs both the feature switch and a system of major version 5
    // or later.
    ActorCacheManager* actorCache = Own(
        new (std::nothrow) ActorCacheManager(CFeatureSwitch::Instance().IsEnabled(kNtFeature) && m_NtFlag));
    Step("actor cache mgr create thread");

    m_pInitScreen.reset(new (std::nothrow) InitScreenSheet);
    // Step() starts drawing the picture only if Start() succeeded. From here on the global must be
    // cleared before m_pInitScreen is reset, as both Run() and the destructor do.
    if (m_pInitScreen && m_pInitScreen->Start()) g_pStartUpPicture = m_pInitScreen.get();
    Step("initscreen start");

    std::string data = m_ProgramFolder + "\\data";
    m_pEntityTables = Own(new (std::nothrow) CEntityScriptTable(data.c_str()));
    Step("entity script manager");

    Own(new (std::nothrow) CircleFenceManager);
    Own(new (std::nothrow) EntityTemplateDb(m_pEngine));
    // The template database gets a borrowed pointer to a table this manager owns, which is why the
    // destructor takes it back before freeing the table.
    EntityTemplateDb::SetScriptTable(m_pEntityTables);
    EntityTemplateDb::SetProgramFolder(m_ProgramFolder);
    Step("entity templatedbclass");
    // Before the factory: its pooled players take their item slots at construction.
    InstallItemWiring();
    // Before the factory fills its pools: every living entity it makes gets its skill slot manager.
    InstallSkillSlotHooks();
    Own(new (std::nothrow) CEntityFactory);
    InstallCircleFenceHooks();
    Step("entity factory");

    const D3DCAPS9* caps = m_pEngine->GetDevice() ? m_pEngine->GetDevice()->GetDeviceCaps() : nullptr;
    HalixCamera* camera = m_pEngine->GetCamera();
    // Where the device caps lack the W-buffer bit, the projection is set again with the same field
    // of view and the current screen size. If the caps or the camera cannot be had, the engine's
    // own projection stays.
    if (caps && camera && !(caps->RasterCaps & kRasterCapsWBuffer))
        camera->SetProjection(camera->GetFov(), static_cast<float>(g_ScreenWidth),
                              static_cast<float>(g_ScreenHeight), 40.0f, 8000.0f);

    if (HalixClientShadowClass* shadow = Own(new (std::nothrow) HalixClientShadowClass(m_pEngine))) {
        m_pEngine->SetClientShadow(shadow);
        // The texture and distance are set on the new shadow object itself; if its allocation
        // failed, the engine is simply left without a client shadow.
        shadow->CreateShadowTexture("shadow.emp", "shadowalpha.emp", "effect");
        shadow->SetShadowDistance(5000.0f);
    }
    m_pEngine->SetDetailLevel(2);
    Step("halix client shadow");

    if (HalixLightManager* lights = Own(new (std::nothrow) HalixLightManager(m_pEngine)))
        m_pEngine->SetLightManager(lights);
    Own(InstallParticleSystemManager(m_pEngine));
    Own(InstallTypedParticleSystems());
    Own(InstallEmitterSystemParts());

    // The skill tables come before the icons, because the icon source set below walks the loaded
    // skills when LoadSkillIcons() asks for them.
    LoadSkillTree((data + "\\skilltree.bin").c_str());
    LoadSkillTables((m_ProgramFolder + "\\data\\skill.bin").c_str(),
                    (m_ProgramFolder + "\\data\\skilllevel.bin").c_str());
    CUITextureMgr::SetSkillIconSource([](const CUITextureMgr::SkillIconVisitor& visit) {
        ForEachSkillInfo([&visit](const SkillInfo& skill) {
            // The four names are copied into an array that lives for one visit only, so a visitor
            // that wants to keep them must copy them.
            const std::string icons[4] = {skill.iconName1, skill.iconName2, skill.iconName3, skill.iconName4};
            visit(skill.skillId, icons);
        });
    });
    InstallHitResultHooks();
    InstallGameEffectUtilityHooks();
    InstallPursuitSkillHooks();
    if (CUITextureMgr* textures = CUITextureMgr::GetInstance()) textures->LoadSkillIcons();
    if (CGuildSkillInfoTable* guildSkills = Own(new (std::nothrow) CGuildSkillInfoTable))
        guildSkills->Load(data.c_str());
    Step("skill bin load and icon");

    if (ZeravSoundScriptManager* sounds = Own(new (std::nothrow) ZeravSoundScriptManager)) {
        const double loadStart = GetPerformanceTime();
        sounds->Init(data.c_str());
        DebugTrace("sound script manager end \n");
        ClientLog("sound script manager: loaded in %.3f s", GetPerformanceTime() - loadStart);
    }
    Step("sound script manager");

    Own(new (std::nothrow) AngleHelper);
    GameDocFrameClass::SetInstance(nullptr);
    Own(new (std::nothrow) DocFrameManagerClass);

    InputDeviceClass* input = InputDeviceClass::GetInstance();
    // A failure here is reported but not fatal: the box is shown and start-up goes on without
    // DirectInput.
    if (!input || !input->CreateDirectInput())
        win32::MessageBox(g_hWnd, "create dx mouse error", "zerav", MB_OK);

    if (HCamera* eye = Own(new (std::nothrow) HCamera(HalixID2(0x100001, 1), camera)))
        eye->SetScriptTable(m_pEntityTables);
    HalixWorldClass::SetInstance(nullptr);
    // An empty key means that there is no local player yet, so a key left from an earlier session
    // cannot match an entity.
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->SetLocalPlayerKey(HalixID2());
    Own(new (std::nothrow) PlayerPredictionClass);
    Own(new (std::nothrow) PhysicsClass);

    g_pSpherePackFactory = nullptr;
    // The router holds a reference to this pool. The pool is a member and the router an owned
    // object, so the destructor's body frees the router first and the reference never outlives its
    // target. Moving the pool into m_Owned after the router would reverse that.
    m_pMessagePool.reset(new (std::nothrow) EntityMessagePool);
    if (m_pMessagePool) m_pMessageRouter = Own(new (std::nothrow) CEntityMessageRouter(*m_pMessagePool));

    g_pTerrainSystem = nullptr;
    RegisterAllProtocols();
    InstallMessageReaders();
    GateDocFrameClass2::InstallGateSheetHooks();
    Own(new (std::nothrow) CCircumstancesHandler);

    Own(new (std::nothrow) ZeravEffectExternModule);
    // The effect console opens only where the configuration asks for it (developer setups).
    const CVariableManagerClass* settings = CVariableManagerClass::GetInstance();
    const int effectConsole = settings && settings->GetFloat("EFFECT_CONSOLE") != 0.0f ? 1 : 0;
    StartEffectSystem(m_pEngine, nullptr, data.c_str(), effectConsole, 0);
    // The resource manager is made here only if StartEffectSystem() left none behind, which avoids
    // a second instance.
    if (!EffectResourceMgr::GetInstance()) Own(new (std::nothrow) EffectResourceMgr);
    {
        EffectCommandRegistrar registrar;
        RegisterEffectCommands(registrar);
    }

    // This is asked before GetInstance(), since that call may bring the object into being.
    // Destroy() is registered only when this manager caused it, so an instance made by someone
    // else survives.
    bool hadActionMaster = ActionMasterExcuter::Exists();
    ActionMasterExcuter* actions = ActionMasterExcuter::GetInstance();
    if (!hadActionMaster) m_Owned.emplace_back([] { ActionMasterExcuter::Destroy(); });
    ClientLog("action master start \n");
    actions->Load((data + "\\ZeravActionMaster.act").c_str());
    // The unique_ptr hands the module over to the action master, so it must not be entered in
    // m_Owned as well.
    actions->SetExternModule(std::make_unique<Zerav_ActionMasterExcuter_ExternModule>());
    ClientLog("action master end \n");
    InstallActionMaster();
    InstallArrowQueue();
    Step("action master ");

    Own(new (std::nothrow) CShadowVolumeRenderer(m_pEngine));
    Own(new (std::nothrow) CStaticProjectShadowManager(m_pEngine));
    Own(new (std::nothrow) RandomHelper);
    Own(new (std::nothrow) CMouseHandler(m_pEngine));
    Own(new (std::nothrow) CNetCommandManager);
    // All the link's callbacks are set before Install() puts it to work. They look up frames,
    // windows and items when called, because many of those do not exist yet and can come and go
    // while the link stays.
    if (SceneNetEntityLink* link = Own(new (std::nothrow) SceneNetEntityLink)) {
        link->m_GameFrameCurrent = [] {
            DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
            return frames && frames->HasCurrentFrame() &&
                   frames->GetFrameId() == DocFrameManagerClass::kGameFrame;
        };
        link->m_GameDocumentExists = [] { return GameDocFrameClass::GetInstance() != nullptr; };
        link->m_StrikeInfo = [](const HalixID2& entity, const std::string& text, const std::string& bonus,
                                int32_t kind, float delay, int32_t bonusCode) {
            if (BitmapFont* numbers = BitmapFont::GetInstance())
                numbers->AddStrikeInfo(entity, text, bonus, kind, delay, bonusCode);
        };
        link->m_LostExperienceOffer = &CUINpcMenu::OfferLostExperience;
        // An empty optional means that the item is not in the slots or that there are no slots.
        // That keeps "not found" apart from an item whose kind attribute happens to be 0.
        link->m_AidItemKind = [](uint32_t itemId) -> std::optional<int32_t> {
            const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
            const HalixItem* item = items ? items->FindItemByID(itemId) : nullptr;
            if (!item) return std::nullopt;
            return item->GetAttribute(kItemAttrKind);
        };
        link->m_SetAidItemCount = &SetAidItemCount;
        link->m_StandingFlag = [](uint8_t flag) { CBasicAction::Get().SetStandingFlag(flag); };
        link->m_OpenWindow = [](int32_t id, int32_t parameter) {
            if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->OpenWindowById(id, parameter);
        };
        link->m_WindowExists = [](int32_t id) {
            CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
            return windows && windows->FindWindowById(id) != nullptr;
        };
        // With no minimap window the kill is not kept for later; the record is simply dropped.
        link->m_AddKillRecord = [](const HalixID2& attacker, const HalixID2& target) {
            if (CUIMiniMap* minimap = CUIMiniMap::Find()) minimap->AddVersusEntry(attacker, target);
        };
        link->m_ReplacePartyMemberKey = [](const HalixID2& oldKey, const HalixID2& newKey) {
            CPartyData::Instance().ReplaceMemberKey(oldKey, newKey);
        };
        link->m_ReshowAutoCheckPage = [] {
            if (CUIAutoCheckSystemMgr* reports = CUIAutoCheckSystemMgr::Find()) reports->ShowIfInPrison();
        };
        link->m_ConsignMoneyChanged = [] {
            if (CUIConsignmentSellMgr* market = CUIConsignmentSellMgr::Find()) market->RequestConsignList();
        };
        InstallNetEntityLinkHooks(*link);
        link->Install();
    }
    Own(new (std::nothrow) CClientProjectShadow(m_pEngine));

    // Three zeros stand for "no warp pending", as CarryOutPendingWarp() acts only on coordinates
    // above zero.
    SetPendingWarp(0.0f, 0.0f, 0.0f);
    // Local mode skips both preloads, so models are then not fetched ahead of their use.
    if (actorCache && !ClientLocalMode()) {
        actorCache->Preload();
        actorCache->PreloadPlayerModels();
    }

    InstallWorldWiring();
    Own(new (std::nothrow) EnviornmentSystemClass);
    Own(new (std::nothrow) CGroundItemBufferManager);
    Own(new (std::nothrow) CNpcInfoManager);
    Own(new (std::nothrow) CStatueInfoManager);
    Own(new (std::nothrow) HalixWorldClass(m_pEngine, m_pEntityTables));
    // The hooks take references, so both objects have to exist; if either is missing, the scene
    // graph and the factory stay unconnected.
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
            InstallSceneGraphEntityHooks(*factory, *graph);
    InstallEntityWiring();
    InstallCombatSoundWiring();
    InstallEffectObjects();
    InstallTargetingWiring();
    InstallSkillUseCheckLinks();
    InstallMouseAttackLinks();
    // The name is looked up through manager, script table and script on each call, and a gap at
    // any of them gives an empty string, so callers must expect a nameless item.
    GetEntityAppearanceServices().itemName = [](uint32_t type) -> std::string {
        const HalixItemManager* items = HalixItemManager::GetInstance();
        const CItemScriptTable* table = items != nullptr ? items->GetScriptTable() : nullptr;
        const CItemScript* script = table != nullptr ? table->FindScript(type) : nullptr;
        return script != nullptr ? script->m_Name : std::string();
    };
    Own(new (std::nothrow) MapLoginReceivers);
    Step("client world");

    if (CSiegeCastleMgr* castles = Own(new (std::nothrow) CSiegeCastleMgr(m_pEntityTables))) {
        // The helper and the event processor are handed over before Load(), so they are in place
        // while the castles are read. The status snapshot is then laid over the loaded data, in
        // local mode only.
        castles->SetCalculateHelper(std::make_unique<ZeravClientSiegeCastleCalculateHelper>());
        castles->SetEventProcessor(std::make_unique<ZeravClientSiegeCastle_EventProcessor>());
        castles->Load((m_ProgramFolder + "\\world\\siegecastle").c_str(), data.c_str());
        if (ClientLocalMode())
            castles->LoadStatusSnapshot(
                (m_ProgramFolder + "\\SiegeBuildingCurrentStatusInfomation.sbcsi").c_str());
    }
    CreateRegionSystem(data.c_str(), (m_ProgramFolder + "\\world\\region").c_str());
    Own(new (std::nothrow) CZoneBgmPlayer);
    Step("regionchangeeventprocessor");

    if (FarDistanceAmbientSoundGenerator* ambience =
            Own(new (std::nothrow) FarDistanceAmbientSoundGenerator)) {
        // Init() sets the generator up before the first update is requested, so the two calls must
        // keep this order.
        ambience->Init(6, 5000.0f, 2000.0f);
        ambience->RequestUpdate();
    }

    CStyleShopMgr* styleShop = Own(new (std::nothrow) CStyleShopMgr(m_pEntityTables));
    Step("new StyleShop manager");
    // Both the manager and its style table are tested, as the manager may exist without a table to
    // load into.
    if (styleShop && styleShop->GetStyleTable())
        styleShop->GetStyleTable()->Load((m_ProgramFolder + "\\data\\Style.bin").c_str());

    if (CraftSystemMgr* craft = Own(new (std::nothrow) CraftSystemMgr)) craft->Load(m_ProgramFolder.c_str());
    Step("new CraftSystem Mgr");
    if (ProductReinforceMgr* reinforce = Own(new (std::nothrow) ProductReinforceMgr))
        reinforce->Load((m_ProgramFolder + "\\data\\ProductReinforce.bin").c_str());
    Step("new ProductReinforceMgr");

    if (Billboard_LOD_Texture_Handler* billboards = Own(new (std::nothrow) Billboard_LOD_Texture_Handler))
        billboards->LoadTextures(m_pEntityTables);
    Own(new (std::nothrow) CSnapShot);
    Own(new (std::nothrow) ProjectileControllerManager);
    InstallProjectileControllerHooks();
    InstallAttackHitHooks();
    if (TransformedActorInstManager* transformed = Own(new (std::nothrow) TransformedActorInstManager))
        transformed->Start();
    Own(new (std::nothrow) CTimer);

    InstallInterfaceWiring();
    InstallGameWindowWiring();
    InstallGameKeyboardPartner();
    // The empty text clears the bug report's step and shows in the log as "(all managers
    // created)". Later crashes are then not blamed on the last start-up step.
    Step("");
    if (m_pOptionStore) m_VoicesOn = m_pOptionStore->GetVoicesOn() ? 1 : 0;
    // The pointer is not kept here: ReleaseUserCtrlManager() finds the object through
    // CUserCtrlManager::GetInstance() and deletes it. It is not in m_Owned, and adding it there
    // would free it twice.
    new (std::nothrow) CUserCtrlManager;
}

// A non-zero mode from the client variable wins over the saved option. With the variable at 0 and
// the option at 1, m_WindowMode becomes 1 and WINDOWMODE is written back as 1. Without a loaded
// store both are left as they are.
void GameClientManagerClass::ChooseWindowMode() {
    if (!m_pOptionStore || !m_pOptionStore->IsLoaded()) return;
    if (m_WindowMode == 0) m_WindowMode = m_pOptionStore->ReadWindowMode();
    SetClientVariable("WINDOWMODE", m_WindowMode != 0 ? 1.0f : 0.0f);
}

void GameClientManagerClass::ApplyFullScreenSetting() {
    if (m_WindowMode != 0 || ClientVariable("WINDOWFULLSCREEN") != 1.0f) return;
    int depth = win32::GetDesktopBitsPerPixel();
    // Only 16 and 32 bits are asked for, so a desktop of 24 bits leads to a request for 16.
    if (depth != 16 && depth != 32) depth = 16;
    win32::DEVMODE mode = DisplayRequest(g_ScreenWidth, g_ScreenHeight, depth);
    // The mode is tried with CDS_TEST first, which changes nothing. If the display refuses it, the
    // desktop keeps its present mode and start-up carries on.
    if (win32::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, win32::CDS_TEST, nullptr) ==
        win32::DISP_CHANGE_SUCCESSFUL)
        win32::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, 0, nullptr);
}

void GameClientManagerClass::MakeBorderless() {
    if (m_WindowMode != 0 || ClientVariable("WINDOWFULLSCREEN") != 1.0f || !g_hWnd) return;
    LONG style = win32::GetWindowLong(g_hWnd, GWL_STYLE);
    win32::SetWindowLong(g_hWnd, GWL_STYLE,
                         static_cast<LONG>(static_cast<DWORD>(style) & ~kCaptionFrameBits));
    // SWP_FRAMECHANGED is needed because Windows caches the frame; without it the style set above
    // would not show until a later change. The window is moved to the corner to cover the whole
    // screen.
    win32::SetWindowPos(g_hWnd, nullptr, 0, 0, g_ScreenWidth, g_ScreenHeight, SWP_FRAMECHANGED);
}

void GameClientManagerClass::SetPendingWarp(float x, float y, float z) {
    m_PendingWarp[0] = x;
    m_PendingWarp[1] = y;
    m_PendingWarp[2] = z;
}

void GameClientManagerClass::GetPendingWarp(float* x, float* y, float* z) const {
    *x = m_PendingWarp[0];
    *y = m_PendingWarp[1];
    *z = m_PendingWarp[2];
}

// All three coordinates must be above zero, so (120, 0, 80) is not carried out and stays stored.
// The values are cleared after the warp, which means that a new one set from within
// RunPendingWarp() would be wiped.
void GameClientManagerClass::CarryOutPendingWarp() {
    if (m_PendingWarp[0] > 0.0f && m_PendingWarp[1] > 0.0f && m_PendingWarp[2] > 0.0f) {
        RunPendingWarp(m_PendingWarp[0], m_PendingWarp[1], m_PendingWarp[2]);
        SetPendingWarp(0.0f, 0.0f, 0.0f);
    }
}

// Deleting a null pointer does nothing, so this may be called when the manager was never made, for
// instance after a failed engine start.
void GameClientManagerClass::ReleaseUserCtrlManager() {
    delete CUserCtrlManager::GetInstance();
}

// The player is made on first use, so a client that plays no voice never builds one. The reference
// stays good as long as the manager lives.
CVoicePlayer& GameClientManagerClass::Voices() {
    if (!m_pVoices) m_pVoices = std::make_unique<CVoicePlayer>();
    return *m_pVoices;
}

// Only the system voices are given the player's voice option. The message and text voices below
// are passed on without it, so a caller who wants them silenced has to decide that itself.
int GameClientManagerClass::PlaySystemVoice(const char* name) {
    return Voices().PlaySystemVoice(name, m_VoicesOn != 0);
}

int GameClientManagerClass::PlayMessageVoice(const char* text) {
    return Voices().PlayMessageVoice(text);
}

int GameClientManagerClass::PlayTextVoice(int32_t textId) {
    return Voices().PlayTextVoice(textId);
}

void GameClientManagerClass::BuildSystemVoiceTable() {
    Voices().BuildSystemVoiceTable();
}

void GameClientManagerClass::BuildMessageVoiceTable() {
    Voices().BuildMessageVoiceTable();
}

// Takes the finished managers into the main loop and does not come back in normal use, because
// Shutdown() ends the process. Code placed after a call to Run() should not be relied on.
void GameClientManagerClass::Run() {
    if (m_pInitScreen) m_pInitScreen->SetStage(2);
    // From here the main loop draws, so Step() must let go of the picture before it is stopped and
    // reset below.
    g_pStartUpPicture = nullptr;
    // This holds a clock only if none exists globally. It is declared outside the block so that
    // the clock outlives the loop that refers to it.
    std::unique_ptr<HalixSystemClass> ownClock;
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    if (!clock) {
        ownClock = std::make_unique<HalixSystemClass>();
        clock = ownClock.get();
    }
    clock->Init();
    if (DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance()) frames->RequestStartFrame();
    if (m_pInitScreen) {
        m_pInitScreen->Stop();
        m_pInitScreen.reset();
    }

    Stages stages(*this);
    MainLoop loop(stages, *clock);
    loop.Begin();
    // Begin() still runs when a quit is already pending, but no pass is made and control goes
    // straight to Shutdown().
    if (!g_bQuitGame) {
        while (loop.RunPass()) {
        }
    }
    Shutdown();
}

// True means that the client has to end, not that the device is well. A missing device, one that
// is not lost and one that cannot be reset yet all give false, and the main loop tries again in a
// later pass.
bool GameClientManagerClass::CheckDevice() {
    HalixD3DDevice* device = m_pEngine ? m_pEngine->GetDevice() : nullptr;
    if (!device || !device->IsLost()) return false;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (!d3d) return false;
    HRESULT hr = d3d->TestCooperativeLevel();
    if (SUCCEEDED(hr)) {
        device->SetLost(false);
        return false;
    }
    // While the device is still lost, Direct3D refuses a reset; only D3DERR_DEVICENOTRESET says
    // that the time for it has come. Any other failure is left for the next call.
    if (hr != D3DERR_DEVICENOTRESET) return false;
    // Reset() fails as long as resources in the default pool exist, so they are released first.
    // The lost mark is not removed here: the next call finds the cooperative level good and
    // removes it.
    ReleaseDeviceObjects();
    D3DPRESENT_PARAMETERS parameters;
    device->GetPresentParameters(&parameters);
    if (FAILED(d3d->Reset(&parameters))) {
        ClientLog("device: the lost device could not be reset; the client ends");
        return true;
    }
    RestoreDeviceObjects();
    return false;
}

// Lets go of what a device reset would trip over. The steps can be repeated, and each owner is
// tested first, so a partly built client gets through as well. The mouse cursor is destroyed
// outright, since RestoreDeviceObjects() makes a new one.
void GameClientManagerClass::ReleaseDeviceObjects() {
    if (HalixD3DDevice* device = m_pEngine ? m_pEngine->GetDevice() : nullptr)
        if (IDirect3DDevice9* d3d = device->GetD3DDevice()) d3d->EvictManagedResources();
    if (ZeravMapManager* maps = ZeravMapManager::GetInstance()) maps->OnLostDevice();
    if (FontClass* fonts = FontClass::GetInstance()) fonts->OnLostDevice();
    if (m_pMouseCursor) m_pMouseCursor->Release();
    m_pMouseCursor.reset();
    if (m_pEngine && m_pEngine->GetRenderResources()) m_pEngine->GetRenderResources()->Release();
}

// Counterpart of ReleaseDeviceObjects(), to be called once the device works again. Maps and fonts
// get their reset notice, the render resources their objects, and the cursor is built anew at the
// end.
void GameClientManagerClass::RestoreDeviceObjects() {
    if (ZeravMapManager* maps = ZeravMapManager::GetInstance()) maps->OnResetDevice();
    if (FontClass* fonts = FontClass::GetInstance()) fonts->OnResetDevice();
    if (m_pEngine && m_pEngine->GetRenderResources()) m_pEngine->GetRenderResources()->RestoreDeviceObjects();
    m_pMouseCursor.reset(new (std::nothrow) CMouseCursor);
}

// Draws one frame, and goes on drawing within the same pass while a screen fade is active. The
// frame manager is given the same elapsed time on each round, so the two limits below have to stop
// a fade that makes no progress.
void GameClientManagerClass::Display(double elapsed) {
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    HalixD3DDevice* device = m_pEngine ? m_pEngine->GetDevice() : nullptr;
    double start = GetPerformanceTime();
    for (int frame = 0;; ++frame) {
        if (frames) frames->Display(elapsed);
        // An id of -1 means that no text is waiting for its voice. It is set back right after
        // playing, so the same text does not sound again in the next frame.
        if (CFeatureSwitch::Instance().IsEnabled(kVoiceFeature) && g_pTextTable &&
            g_pTextTable->m_LastVoiceTextId != -1) {
            PlayTextVoice(g_pTextTable->m_LastVoiceTextId);
            g_pTextTable->m_LastVoiceTextId = -1;
        }
        // A device lost during a fade ends the loop at once, so that the main loop can get back to
        // CheckDevice().
        if (!device || device->IsLost() || !device->IsFadeActive()) break;
        if (frame >= kMostFadeFrames || GetPerformanceTime() - start > kLongestFade) {
            ClientLogOnce("display.fade", "display: a screen fade did not end; it is left to later passes");
            break;
        }
    }
}

// Returns true only when the new mode is in force. The sequence is: settle the desktop mode, note
// the old settings, release device objects, change and reset the device, then restore the objects.
// The screen sizes and saved options are written last, so a failure leaves them at their old
// values.
bool GameClientManagerClass::ChangeDisplayMode(bool windowed, int width, int height, int depth,
                                               bool keepDesktopWhenRefused) {
    HalixD3DDevice* device = m_pEngine ? m_pEngine->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d || width <= 0 || height <= 0) return false;

    bool fullScreenSetting = ClientVariable("WINDOWFULLSCREEN") != 0.0f;
    bool displayChanged = false;
    // Full screen is a changed desktop mode under a borderless window: the device stays windowed.
    bool deviceWindowed = windowed;
    // There are three cases. A window gets the normal desktop back; WINDOWFULLSCREEN switches the
    // desktop and keeps the device windowed; without that setting the device itself goes full
    // screen.
    if (windowed) {
        fullScreenSetting = false;
        if (m_pOptionStore) RestoreDesktopDisplay();
    } else if (fullScreenSetting) {
        win32::DEVMODE mode = DisplayRequest(width, height, depth);
        if (win32::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, win32::CDS_TEST, nullptr) ==
            win32::DISP_CHANGE_SUCCESSFUL) {
            win32::ChangeDisplaySettingsEx(nullptr, &mode, nullptr, win32::CDS_FULLSCREEN, nullptr);
            displayChanged = true;
        } else if (!keepDesktopWhenRefused) {
            // Nothing has been released or changed yet at this point, so the refusal needs no
            // undoing.
            return false;
        } else if (m_pOptionStore) {
            RestoreDesktopDisplay();
        }
        deviceWindowed = true;
    }

    // The old parameters must be read before changeSettings() runs, as the way back depends on
    // them.
    D3DPRESENT_PARAMETERS before;
    device->GetPresentParameters(&before);
    int oldWidth = g_ScreenWidth;
    int oldHeight = g_ScreenHeight;
    bool oldFullScreen = DXUTGetWindowFullScreenFlag();

    ReleaseDeviceObjects();
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    auto changeSettings = [&](bool toWindowed, int w, int h, int bits, bool fullScreen) {
        std::unique_lock<std::recursive_mutex> lock;
        // The resource lock keeps other threads away from the resource manager while targets are
        // released and settings changed. It is held for the lambda only, so the Reset() after it
        // runs without the lock. With no resource manager the lock object stays empty.
        if (resources) lock = std::unique_lock<std::recursive_mutex>(resources->GetLock());
        if (HalixRenderResources* targets = m_pEngine->GetRenderResources()) targets->ReleaseRenderTargets();
        if (HalixCamera* camera = m_pEngine->GetCamera())
            camera->SetViewportSize(static_cast<float>(w), static_cast<float>(h));
        return device->ChangeDeviceSettings(toWindowed, w, h, bits, fullScreen);
    };
    HRESULT hr = changeSettings(deviceWindowed, width, height, depth, fullScreenSetting);
    D3DPRESENT_PARAMETERS parameters;
    device->GetPresentParameters(&parameters);
    // The parameters are read again after the change, so the reset uses the new ones. If the
    // change itself failed, the reset is skipped and hr keeps that error.
    if (SUCCEEDED(hr)) hr = device->GetD3DDevice()->Reset(&parameters);
    if (FAILED(hr)) {
        // Put the old mode back rather than leave the device without its objects.
        ClientLog("display: changing to %dx%dx%d failed; the previous mode stays", width, height, depth);
        if (displayChanged) RestoreDesktopDisplay();
        // Only the back buffer format tells the old depth: D3DFMT_R5G6B5 means 16 bits, and any
        // other format is taken as 32.
        int oldDepth = before.BackBufferFormat == D3DFMT_R5G6B5 ? 16 : 32;
        changeSettings(before.Windowed != 0, oldWidth, oldHeight, oldDepth, oldFullScreen);
        device->GetPresentParameters(&parameters);
        // The device pointer is fetched afresh, and may be null, because the settings change could
        // have replaced or lost the one taken at the start.
        if (IDirect3DDevice9* current = device->GetD3DDevice()) current->Reset(&parameters);
        RestoreDeviceObjects();
        return false;
    }
    SetClientVariable("WINDOWMODE", windowed ? 1.0f : 0.0f);
    RestoreDeviceObjects();

    // The UI size follows the screen size here, so windows laid out by the hook below already see
    // the new values.
    g_ScreenWidth = width;
    g_ScreenHeight = height;
    g_UIScreenWidth = width;
    g_UIScreenHeight = height;
    if (m_pOptionStore) {
        m_pOptionStore->SetWidth(width);
        m_pOptionStore->SetHeight(height);
        m_pOptionStore->SetDepth(depth);
        m_pOptionStore->SetBloom(m_pOptionStore->GetBloom());
    }
    // The hook is optional; without it the windows keep their old places. It comes last, when
    // sizes, options and device objects all belong to the new mode.
    if (Hooks().relayoutWindows) Hooks().relayoutWindows(width, height);
    return true;
}

// Ends the process rather than unwinding it, so only what outlasts the process or needs an orderly
// close is handled here: the display mode, the browser, the item log and the diagnostic library.
void GameClientManagerClass::Shutdown() {
    ReleaseDeviceObjects();
    if (HalixD3DDevice* device = m_pEngine ? m_pEngine->GetDevice() : nullptr)
        if (IDirect3DDevice9* d3d = device->GetD3DDevice()) d3d->EvictManagedResources();
    // The desktop mode is put back while the option store still exists; keep this ahead of the
    // reset below.
    RestoreDesktopDisplay();
    m_pOptionStore.reset();
    if (m_pConsignBrowser) {
        // The browser is told to quit before it is destroyed, and the shared instance pointer is
        // then cleared so that later lookups find none.
        m_pConsignBrowser->Quit();
        m_pConsignBrowser.reset();
    }
    CConsignWebBrowser::SetInstance(nullptr);
    ResetItemLog();
    CDiagnosticLogLibrary::Instance().Unload();
    ClientLog("shutdown: done");
    // ExitProcess() does not return, so the manager's destructor and its m_Owned list do not run
    // on this path. Anything that must be saved or logged has to come before this line.
    win32::ExitProcess(0);
}

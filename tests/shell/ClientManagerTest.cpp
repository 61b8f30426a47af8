/*
 * Runs the client's real start-up, frame loop and shutdown on a headless window system and a null
 * graphics device, and checks what they build, log, connect and release. The fixture prepares the
 * process-wide state, Machine optionally describes the computer, and Create constructs the
 * GameClientManagerClass, whose constructor performs the start-up. Tests then look at the
 * singletons, hooks and the captured log, or queue a message and call Run. Because so much of this
 * state is global, whatever has to influence the start-up must be set before Create, and TearDown
 * puts the globals back for the next test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FailingProgramFolder.h"
#include "ScratchProgramFolder.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLaunchSettings.h"
#include "core/ClientLog.h"
#include "core/DxDiagInfo.h"
#include "core/HalixSystemClass.h"
#include "core/LoginState.h"
#include "core/ObjectPool.h"
#include "core/ServiceHub.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemManager.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearanceMessages.h"
#include "entity/EntityMovementMessages.h"
#include "entity/PlayerPredictionClass.h"
#include "entity/ZeravAniMixingControlValueManager.h"
#include "fixtures/CraftTableWriter.h"
#include "fixtures/TableWriter.h"
#include "frontend/CLoadingSheet.h"
#include "frontend/GateMessages.h"
#include "frontend/WebLogin.h"
#include "item/CraftSystemMgr.h"
#include "net/CDisposer.h"
#include "net/CServerPacketManager.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "platform/d3d9/DXUT.h"
#include "platform/win32/Display.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"
#include "render/Halix3DClass.h"
#include "render/HalixCloudDome.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixHDRPostProcess.h"
#include "render/HalixRenderResources.h"
#include "shell/CGameOptionStore.h"
#include "shell/CUserCtrlManager.h"
#include "shell/CompositionRoot.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameClientManagerClass.h"
#include "shell/GateDocFrameClass2.h"
#include "shell/MainWindowProc.h"
#include "shell/MapLoginMessages.h"
#include "shell/ProductConstants.h"
#include "shell/WinMain.h"
#include "shell/WiringCheck.h"
#include "sound/CZoneBgmPlayer.h"
#include "sound/HalixSoundSystem.h"
#include "support/FakeGateServer.h"
#include "support/RecordingFsoundBackend.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CIconBase.h"
#include "ui/CMouseCursor.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditTextInputClass.h"
#include "ui/FontClass.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/chat/SlashDisplayHooks.h"
#include "windows/market/CConsignWebBrowser.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "world/HCamera.h"
#include "world/HalixWaterSurface.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// 64 bits wide, since 2048 of these already pass the range of a signed 32-bit number.
constexpr uint64_t kClientMB = 1024 * 1024;

// Shared ground for the start-up tests: it owns the variables and the manager, and collects log
// lines and exit codes instead of letting them reach the terminal or end the process.
class ClientManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::SetHeadless(true);
        win32::ResetMessageQueue();
        // The local mode of a frame test may have switched the version key.
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
        DXUTForceNullDevice(true);
        g_hWnd = nullptr;
        g_bQuitGame = false;
        // The variable manager has to be in place before Create, because the start-up registers
        // its defaults in it and a test may want to set a variable ahead of them.
        m_Variables = std::make_unique<CVariableManagerClass>();
        CVariableManagerClass::SetInstance(m_Variables.get());
        // The start-up appends the video memory text to this summary, so a known beginning makes
        // the full result predictable: "os, " becomes "os, vmem64.0 MB".
        CBugReport::Current().SetSysinfo("os, ");
        SetClientLogSink([this](std::string_view line) { m_Log.emplace_back(line); });
        SetClientLogToStderr(false);
        // With the hook in place the exit call is recorded and control comes back, so a test can
        // look at the state that Run leaves behind.
        win32::SetExitProcessHook([this](UINT code) { m_ExitCodes.push_back(code); });
        win32::ClearMessageBoxHistory();
    }
    // The manager goes first, while the variables, the window and the device its parts were built
    // on still exist. The log sink and the exit hook capture this fixture, so they must be removed
    // before it is destroyed.
    void TearDown() override {
        m_Manager.reset();
        GameClientManagerClass::Hooks() = {};
        win32::SetModuleFileNameForTesting("");
        if (g_hWnd && win32::IsWindow(g_hWnd)) win32::DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        // Frees what Machine allocated; for a null pointer the delete does nothing.
        delete g_pDxDiagInfo;
        g_pDxDiagInfo = nullptr;
        DXUTShutdown();
        DXUTForceNullDevice(false);
        CVariableManagerClass::SetInstance(nullptr);
        win32::SetExitProcessHook(nullptr);
        win32::SetDisplayModesForTesting({}, {});
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
        win32::ResetMessageQueue();
        // The display mode tests change these two globals, and later tests count on starting from
        // 1024 by 768.
        g_ScreenWidth = 1024;
        g_ScreenHeight = 768;
        g_bQuitGame = false;
    }

    // Describes a Linux computer with the given memory sizes in bytes and one display device. Call
    // it before Create, which reads the result, and no more than once in a test, because the
    // pointer it overwrites is the one TearDown frees.
    void Machine(uint64_t physical, uint64_t video) {
        sysinfo::MachineInfo machine;
        machine.kernel.sysname = "Linux";
        machine.kernel.release = "4.19.0-27-amd64";
        machine.kernel.major = 4;
        machine.kernel.minor = 19;
        machine.memory.valid = true;
        machine.memory.physicalBytes = physical;
        sysinfo::DisplayDevice device;
        device.videoMemoryBytes = video;
        machine.displays.push_back(device);
        g_pDxDiagInfo = new DxDiagInfo;
        g_pDxDiagInfo->Fill(machine);
    }

    // By the time the constructor returns, the start-up has finished or given up; IsReady tells
    // which. A test that needs a second start-up resets m_Manager first, so that two managers
    // never share the singletons.
    void Create() {
        m_Manager = std::make_unique<GameClientManagerClass>();
        GameClientManagerClass::SetInstance(m_Manager.get());
    }

    // Picks the start-up steps out of the log and cuts off their 10-character prefix, so
    // "start-up: before launch" becomes "before launch". The line saying where Gem.cfg lies is
    // left out, which keeps the expected list free of it.
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const std::string& line : m_Log)
            if (line.rfind("start-up: ", 0) == 0 && line.find("Gem.cfg at") == std::string::npos)
                steps.push_back(line.substr(10));
        return steps;
    }

    std::unique_ptr<CVariableManagerClass> m_Variables;
    // Declared after the variables and therefore destroyed before them, should it still exist when
    // the fixture goes.
    std::unique_ptr<GameClientManagerClass> m_Manager;
    std::vector<std::string> m_Log;
    std::vector<UINT> m_ExitCodes;
    // What the client writes into its program folder (ID.dat) stays out of the test binary's folder.
    shelltest::ScratchProgramFolder m_ScratchProgram;
};

// The wiring check on the real start-up: no hook or service slot is empty, no message id is on a
// placeholder, only the chat slot is on its front-end stand-in; the shell's links to the local player answer.
TEST_F(ClientManagerTest, StartUpLeavesNothingEmpty) {
    Machine(768 * kClientMB, 64 * kClientMB);
    // Clears the functions that an earlier test's start-up registered, so those found afterwards
    // were put there by this one.
    ResetMessageFunctions();
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    const WiringReport report = BuildWiringReport(WiringStage::StartUp);
    // On failure the formatted report is printed, which names what is wrong instead of just saying
    // false.
    EXPECT_TRUE(report.Passes()) << FormatWiringReport(report);
    EXPECT_GT(report.hooksInstalled, 0);
    EXPECT_EQ(report.servicesInstalled, report.servicesDeclared);
    ASSERT_NE(CDisposer::GetInstance(), nullptr);
    // The links are connected but there is no player yet, so here and in the window hook below the
    // right answer is no, given without a crash.
    EXPECT_FALSE(CDisposer::GetInstance()->HasLocalPlayer());
    EXPECT_TRUE(WindowProcHooks().localPlayerExists.IsSet());
    EXPECT_TRUE(GetSharedWriterHooks().setItemBusyState.IsSet());
    EXPECT_FALSE(WindowProcHooks().localPlayerExists());

    // What the manager installed on its own objects goes with it.
    m_Manager.reset();
    EXPECT_FALSE(SceneGraphClass::Hooks().createFromServerRecord.IsSet());
}

TEST_F(ClientManagerTest, CreatesEveryManagerInTheLoggedOrder) {
    Machine(768 * kClientMB, 64 * kClientMB);
    ResetMessageFunctions();
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    // The comparison is exact: adding, dropping or moving a logged start-up step fails this test,
    // and the list has to change with it.
    const std::vector<std::string> expected = {"GameClientMgr constructor start",
                                               "PoolTemplateClass create",
                                               "CD3DTextureDeleter create",
                                               "d3ddt deleter thread begin",
                                               "ConsoleManagerClass create",
                                               "consign WB connect",
                                               "PlayerCommandHandlerClass create",
                                               "gPlayerCommandHandler->InitInput()",
                                               "RegisterCVariable()",
                                               "KeyboardManagerClass create",
                                               "InputDeviceClass create",
                                               "EditTextInputPoolClass create",
                                               "new halix3dclass",
                                               "CProtocolDataPool create",
                                               "CDisposer create",
                                               "g_pDxDiagInfo Enter..",
                                               "g_pDxDiagInfo Exit..",
                                               "GetModuleFileName()",
                                               "Gem Config Enter...",
                                               "before option",
                                               "new option config",
                                               "before launch",
                                               "end launch",
                                               "uimgr set window resolution",
                                               "after cursor manager",
                                               "ui ime mgr",
                                               "equip mgr",
                                               "actor cache mgr create thread",
                                               "initscreen start",
                                               "entity script manager",
                                               "entity templatedbclass",
                                               "entity factory",
                                               "halix client shadow",
                                               "skill bin load and icon",
                                               "sound script manager",
                                               "action master ",
                                               "client world",
                                               "regionchangeeventprocessor",
                                               "new StyleShop manager",
                                               "new CraftSystem Mgr",
                                               "new ProductReinforceMgr",
                                               "(all managers created)"};
    EXPECT_EQ(Steps(), expected);
    // The bug report's step text has to be empty once the start-up is over, so that a later report
    // does not name a start-up step.
    EXPECT_EQ(CBugReport::Current().GetStepText(), "");
    // The action master's file is loaded and its module set between these two lines.
    const auto start = std::find(m_Log.begin(), m_Log.end(), "action master start ");
    EXPECT_NE(start, m_Log.end());
    // These two lines lack the start-up prefix, so Steps does not list them. Searching on from the
    // first one also proves their order.
    EXPECT_NE(std::find(start, m_Log.end(), "action master end "), m_Log.end());

    // 768 MB and 64 MB of video memory: the middle column, class 2, and the summary names the memory.
    const MemoryBudgets& budgets = m_Manager->GetBudgets();
    // In megabytes: 0x2800000 is 40, 0x3200000 is 50 and 0xE00000 is 14.
    EXPECT_EQ(budgets.common, 0x2800000u);
    EXPECT_EQ(budgets.texture, 0x3200000u);
    EXPECT_EQ(budgets.vertex, 0x2800000u);
    EXPECT_EQ(budgets.sound, 0xE00000u);
    // Both sizes point to class 2 here, so neither lowers what the other chose.
    EXPECT_EQ(GetMemoryClass(), 2);
    EXPECT_EQ(CBugReport::Current().GetSysinfo(), "os, vmem64.0 MB");

    EXPECT_TRUE(m_Manager->GetNtFlag());
    ASSERT_NE(CD3DTextureDeleter::GetInstance(), nullptr);
    EXPECT_TRUE(CD3DTextureDeleter::GetInstance()->IsRunning());
    ASSERT_NE(HCamera::GetInstance(), nullptr);
    EXPECT_EQ(HCamera::GetInstance()->GetIdentity(), HalixID2(0x100001, 1));
    // The camera's zoom limits come from the followed entity's script.
    EXPECT_EQ(HCamera::GetInstance()->GetScriptTable(), m_Manager->GetEntityTableSet());
    EXPECT_NE(DocFrameManagerClass::GetInstance(), nullptr);
    EXPECT_NE(CUserCtrlManager::GetInstance(), nullptr);
    ASSERT_NE(CConsignWebBrowser::GetInstance(), nullptr);
    EXPECT_NE(CConsignWebBrowser::GetInstance()->GetAddress().find("/consignlist.asp"), std::string::npos);
    EXPECT_EQ(m_Manager->GetEngine()->GetDetailLevel(), 2);
    // The particle kinds are registered before any effect template is read.
    ASSERT_NE(ParticleSystemManager::GetInstance(), nullptr);
    EXPECT_EQ(ParticleSystemManager::GetInstance()->Get3DSystem(), m_Manager->GetEngine());
    // The emitter belongs to the caller; the temporary pointer frees it as soon as it has been
    // compared.
    EXPECT_NE(std::unique_ptr<ParticleEmitter>(
                  ParticleSystemManager::GetInstance()->CreateEmitter(EffectTypeName("Point"))),
              nullptr);
    // Feature 15 is off, so the actor cache makes no extra caches even on a new system.
    EXPECT_FALSE(ActorCacheManager::GetInstance()->HasExtraCaches());
    // The defaults are registered.
    EXPECT_EQ(m_Variables->GetString("rate"), "2500");
    // Every message family kept above the network registered its functions with the start-up, and the
    // dispatcher runs them.
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        // An entry that still points at the shared unregistered function was missed by the
        // start-up; the message prints its id in hexadecimal and its name.
        EXPECT_NE(e.read, &UnregisteredMessageRead) << std::hex << e.id << " " << e.readName;
        EXPECT_NE(e.write, &UnregisteredMessageWrite) << std::hex << e.id << " " << e.writeName;
    }
    ASSERT_NE(CDisposer::GetInstance(), nullptr);
    const CProtocol* appear = CDisposer::GetInstance()->FindProtocol(0x1209);
    const CProtocol* move = CDisposer::GetInstance()->FindProtocol(0x1211);
    const CProtocol* character = CDisposer::GetInstance()->FindProtocol(0xD101);
    ASSERT_TRUE(appear && move && character);
    // Comparing addresses shows that the dispatcher holds the very functions of the message
    // families, one from each of three areas, and not merely something that is not empty.
    EXPECT_EQ(appear->m_pRead, &Unflat_1209);
    EXPECT_EQ(move->m_pWrite, &Flat_1211);
    EXPECT_EQ(character->m_pRead, &Unflat_RCM_MAP_GETCHARACTER);

    // The scene flush draws the world's water on the frame's step (its waves move), and the cloud dome
    // got its model from the model layer when the 3D system started.
    Halix3DClass* engine = m_Manager->GetEngine();
    TerrainSystemClass* terrain =
        HalixWorldClass::GetInstance() ? HalixWorldClass::GetInstance()->GetTerrain() : nullptr;
    ASSERT_NE(terrain, nullptr);
    // Taken before the flush, since the waves advance by the step passed to it. Half a second must
    // give a different phase.
    const float phase = terrain->GetWaterSurface()->GetWavePhase(1);
    engine->RenderSceneObjects(false, 0.5f, terrain);
    EXPECT_NE(terrain->GetWaterSurface()->GetWavePhase(1), phase);
    ASSERT_NE(engine->GetRenderResources(), nullptr);
    EXPECT_NE(engine->GetRenderResources()->GetCloudDome()->GetModel(), nullptr);

    // Freeing the manager has to take its singletons with it; a pointer left set would lead the
    // next start-up to a dead object.
    m_Manager.reset();
    EXPECT_EQ(CD3DTextureDeleter::GetInstance(), nullptr);
    EXPECT_EQ(DocFrameManagerClass::GetInstance(), nullptr);
    EXPECT_EQ(CUserCtrlManager::GetInstance(), nullptr);
    EXPECT_EQ(ParticleSystemManager::GetInstance(), nullptr);
}

TEST_F(ClientManagerTest, StartUpLoadsTheCraftingTablesFromTheProgramFolder) {
    using namespace testsupport::craft;
    // The files must exist before Create, as the start-up is what reads them. One row in each is
    // enough to tell a loaded table from an empty one.
    WriteCraftFile(m_ScratchProgram.Path(), CraftFile::Decomposition, {DecompositionRow(100)});
    WriteCraftFile(m_ScratchProgram.Path(), CraftFile::CollectGrade, {CollectGradeRow(3, 25)});
    Machine(768 * kClientMB, 64 * kClientMB);
    ResetMessageFunctions();
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    const CraftSystemMgr* craft = CraftSystemMgr::GetInstance();
    ASSERT_NE(craft, nullptr);
    EXPECT_NE(craft->FindDecomposition(100), nullptr);
    EXPECT_EQ(craft->GetCollectGradeLevel(3), 25);
    // A grade without a row answers -1, which cannot be mistaken for a level.
    EXPECT_EQ(craft->GetCollectGradeLevel(4), -1);
    m_Manager.reset();
    EXPECT_EQ(CraftSystemMgr::GetInstance(), nullptr);
}

TEST_F(ClientManagerTest, RunsTheSystemFrameUntilQuitThenShutsDown) {
    Create();
    // Run is called with a HalixSystemClass alive; the tests that call it make one first and keep
    // it until Run has returned.
    HalixSystemClass clock;
    // A library without the log entry points stands in for the diagnostic one a chat command loads.
    GetSlashDisplayHooks().logLibraryName = [] { return std::string("libm.so.6"); };
    // Loaded here so that there is something to unload; the check after Run shows that the
    // shutdown let go of it.
    ASSERT_TRUE(CDiagnosticLogLibrary::Instance().Load());
    GetSlashDisplayHooks().logLibraryName = nullptr;
    // The quit message is already waiting when Run starts, so the loop ends by itself. Its
    // argument 0 is the exit code that the hook records.
    win32::PostQuitMessage(0);
    m_Manager->Run();
    EXPECT_FALSE(CDiagnosticLogLibrary::Instance().IsLoaded());
    EXPECT_EQ(m_ExitCodes, std::vector<UINT>{0});
    EXPECT_EQ(m_Manager->GetInitScreen(), nullptr);
    ASSERT_NE(DocFrameManagerClass::GetInstance(), nullptr);
    // The request to quit does not keep the first frame from being made: the system frame is
    // current when the loop ends.
    EXPECT_EQ(DocFrameManagerClass::GetInstance()->GetFrameId(), DocFrameManagerClass::kSystemFrame);
    EXPECT_TRUE(DocFrameManagerClass::GetInstance()->HasCurrentFrame());
    // The shutdown's releases.
    EXPECT_EQ(CGameOptionStore::GetInstance(), nullptr);
    EXPECT_EQ(CConsignWebBrowser::GetInstance(), nullptr);
    EXPECT_EQ(CMouseCursor::GetInstance(), nullptr);
    EXPECT_FALSE(win32::IsDisplayModeChanged());
    EXPECT_EQ(m_Log.back(), "shutdown: done");
}

TEST_F(ClientManagerTest, TheThreeDStartUpMakesTheSoundSystemAndTheManagerDeletesIt) {
    // Made before Create so that the sound system starts on it. It is a local, and for that reason
    // the manager is reset inside the test, before the backend goes away.
    testsupport::RecordingFsoundBackend backend;
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    HalixSoundSystem* sound = HalixSoundSystem::GetInstance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsActive());
    EXPECT_EQ(sound->GetProgramFolder(), m_Manager->GetEngine()->GetModulePath());
    // The hub's sound slot is the running system's; the background music is the zone player's.
    EXPECT_FALSE(Services().Sound().IsStandIn());
    // Set on the system itself and read back through the hub, which shows that both are the same
    // sound and not two copies.
    sound->SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(Services().Sound().GetMusicVolume(), 0.25f);
    Services().Sound().ChangeBackgroundMusic("zone07.mp3");
    EXPECT_EQ(GetCurrentBackgroundMusic(), "zone07.mp3");
    EXPECT_EQ(Services().Sound().GetCurrentBackgroundMusic(), "zone07.mp3");
    m_Manager.reset();
    EXPECT_EQ(HalixSoundSystem::GetInstance(), nullptr);
    EXPECT_TRUE(Services().Sound().IsStandIn());
    // Each start of the backend is matched by a close, whatever their number was.
    EXPECT_EQ(backend.closes, backend.inits);
    EXPECT_FALSE(Halix3DClass::Hooks().createSoundSystem.IsSet());
}

TEST_F(ClientManagerTest, ClosingTheWindowEndsTheLoopThroughTheShutdown) {
    Create();
    HalixSystemClass clock;
    // Registering a class name is done once in the process, so the result is kept in a static and
    // a repeated run of this test does not register it again.
    static bool registered = [] {
        win32::WNDCLASS windowClass;
        windowClass.lpfnWndProc = MainWindowProc;
        windowClass.lpszClassName = "ClientManagerTestWindow";
        return win32::RegisterClass(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND window = win32::CreateWindowEx(0, "ClientManagerTestWindow", "Zerav", WS_CAPTION, 0, 0, 1024, 768,
                                        nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // No quit message is posted here. The close message must travel through MainWindowProc,
    // destroy the window and end the loop from there, with the same exit code and shutdown as a
    // direct quit.
    win32::PostMessage(window, WM_CLOSE, 0, 0);
    m_Manager->Run();
    EXPECT_FALSE(win32::IsWindow(window));
    EXPECT_EQ(m_ExitCodes, std::vector<UINT>{0});
    EXPECT_TRUE(DocFrameManagerClass::GetInstance()->HasCurrentFrame());
    EXPECT_EQ(m_Log.back(), "shutdown: done");
}

TEST_F(ClientManagerTest, LostDeviceIsResetAndItsObjectsRestored) {
    Create();
    HalixD3DDevice* device = m_Manager->GetEngine()->GetDevice();
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    // False means that the loop may go on. A healthy device gives that answer before anything is
    // lost, so the later results have a base to compare with.
    EXPECT_FALSE(m_Manager->CheckDevice());

    d3d->SimulateDeviceLost();
    // Both sides have to know: the null device must answer as lost, and the wrapper's flag is what
    // this state is tracked by.
    device->SetLost(true);
    ASSERT_NE(CMouseCursor::GetInstance(), nullptr);
    // The generation tells a cursor that was made again from the old one, which a comparison of
    // pointers could not do reliably, as a new object may get the same address.
    int before = CMouseCursor::GetInstance()->GetGeneration();
    int evictions = d3d->NullControl().evictions;
    EXPECT_FALSE(m_Manager->CheckDevice());
    EXPECT_EQ(d3d->NullControl().evictions, evictions + 1) << "managed resources go before the reset";
    // One loss call and one reset call: the fonts are released and restored as a pair, once for
    // this reset.
    EXPECT_EQ(FontClass::GetInstance()->GetLostCalls(), 1);
    EXPECT_EQ(FontClass::GetInstance()->GetResetCalls(), 1);
    ASSERT_NE(CMouseCursor::GetInstance(), nullptr);
    EXPECT_NE(CMouseCursor::GetInstance()->GetGeneration(), before) << "the cursor was made again";
    EXPECT_FALSE(CMouseCursor::GetInstance()->IsReleased());
    // The flag clears on the next test, once the device answers again.
    EXPECT_TRUE(device->IsLost());
    // Two calls are needed for a full recovery: the first resets the device and leaves the flag
    // standing, and this one finds the device well and clears it.
    EXPECT_FALSE(m_Manager->CheckDevice());
    EXPECT_FALSE(device->IsLost());
}

TEST_F(ClientManagerTest, TheTerrainsDeviceObjectsGoAndComeBackWithTheRenderResources) {
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    HalixRenderResources* resources = m_Manager->GetEngine()->GetRenderResources();
    ASSERT_NE(resources, nullptr);
    // The link from the render resources to the world is what carries release and restore on to
    // the terrain; without it the water's buffer would stay behind.
    EXPECT_NE(resources->GetWorldObject(), nullptr);
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    ASSERT_NE(terrain, nullptr);
    HalixWaterSurface* water = terrain->GetWaterSurface();
    ASSERT_NE(water->GetOverlayBuffer(), nullptr);
    // The overlay buffer is a device object and has to be gone before a reset, because Direct3D 9
    // refuses to reset while such objects in the default pool are alive.
    resources->Release();
    EXPECT_EQ(water->GetOverlayBuffer(), nullptr) << "the terrain's objects are released with the resources";
    resources->RestoreDeviceObjects();
    EXPECT_NE(water->GetOverlayBuffer(), nullptr);
    // The device reset goes through the resources alone.
    m_Manager->ReleaseDeviceObjects();
    EXPECT_EQ(water->GetOverlayBuffer(), nullptr);
    m_Manager->RestoreDeviceObjects();
    EXPECT_NE(water->GetOverlayBuffer(), nullptr);
}

// Walks through one chain of display changes: a refused mode, full screen, back to a window, and
// full screen again at a size the display does not offer. Each step starts from what the one
// before left, so their order matters.
TEST_F(ClientManagerTest, FullScreenIsABorderlessWindowOnAChangedDesktop) {
    win32::DEVMODE desktop;
    desktop.dmPelsWidth = 1920;
    desktop.dmPelsHeight = 1080;
    desktop.dmBitsPerPel = 32;
    desktop.dmDisplayFrequency = 60;
    win32::DEVMODE listed = desktop;
    listed.dmPelsWidth = 800;
    listed.dmPelsHeight = 600;
    // The listed mode differs from the desktop in its refresh rate too, which later proves that
    // the rate was taken from the list: 75, not 60.
    listed.dmDisplayFrequency = 75;
    win32::SetDisplayModesForTesting({desktop, listed}, desktop);
    // The window must exist before Create here, because the checks read its style and its
    // rectangle.
    g_hWnd = CreateMainWindow(nullptr, "Zerav", 1024, 768);
    ASSERT_NE(g_hWnd, nullptr);
    std::vector<std::pair<int, int>> relayouts;
    // Set before Create so that the client starts in a window; "0" is full screen.
    m_Variables->SetString("WINDOWMODE", "1");
    Create();
    EXPECT_TRUE(GameClientManagerClass::Hooks().relayoutWindows.IsSet());
    // Stands in for the window manager's re-centring: the game frame builds that manager later.
    GameClientManagerClass::Hooks().relayoutWindows = [&](int w, int h) { relayouts.emplace_back(w, h); };
    m_Variables->SetString("WINDOWFULLSCREEN", "1");
    IDirect3DDevice9* d3d = m_Manager->GetEngine()->GetDevice()->GetD3DDevice();
    auto captioned = [] {
        // The mask joins WS_CAPTION (0x00C00000), WS_SYSMENU (0x00080000) and WS_MINIMIZEBOX
        // (0x00020000). One bit left over counts as captioned, so a false result means that all of
        // them are gone.
        return (static_cast<DWORD>(win32::GetWindowLong(g_hWnd, GWL_STYLE)) & 0x00CA0000u) != 0;
    };
    ASSERT_TRUE(captioned());

    // A mode the desktop does not list fails its test; nothing changes.
    EXPECT_FALSE(m_Manager->ChangeDisplayMode(false, 640, 480, 32));
    // A refusal has to leave the variable, the size, the window style and the layout as they were,
    // since the client goes on running in the old mode.
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 1.0f);
    EXPECT_EQ(g_ScreenWidth, 1024);
    EXPECT_TRUE(captioned());
    EXPECT_TRUE(relayouts.empty());

    int evictions = d3d->NullControl().evictions;
    // The first argument is false for full screen and true for a window; width, height and colour
    // depth follow.
    EXPECT_TRUE(m_Manager->ChangeDisplayMode(false, 800, 600, 32));
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 0.0f);
    EXPECT_TRUE(win32::IsDisplayModeChanged());
    win32::DEVMODE current;
    ASSERT_TRUE(win32::EnumDisplaySettings(nullptr, win32::ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmDisplayFrequency, 75u);
    EXPECT_EQ(g_ScreenWidth, 800);
    EXPECT_EQ(CGameOptionStore::GetInstance()->GetWidth(), 800);
    // The device stays windowed; its window loses the caption and covers the changed desktop.
    d3d = m_Manager->GetEngine()->GetDevice()->GetD3DDevice();
    D3DPRESENT_PARAMETERS parameters;
    m_Manager->GetEngine()->GetDevice()->GetPresentParameters(&parameters);
    // Full screen is done by changing the desktop and covering it, so the device itself still
    // reports a windowed mode with a back buffer of the new size.
    EXPECT_EQ(parameters.Windowed, 1);
    EXPECT_EQ(parameters.BackBufferWidth, 800u);
    EXPECT_FALSE(captioned());
    RECT window;
    ASSERT_TRUE(win32::GetWindowRect(g_hWnd, &window));
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, 800);
    EXPECT_EQ(window.bottom, 600);
    EXPECT_GT(d3d->NullControl().evictions, evictions);
    // One change, one new layout: the refused attempt above must not have added an entry.
    EXPECT_EQ(relayouts, (std::vector<std::pair<int, int>>{{800, 600}}));
    EXPECT_NE(CMouseCursor::GetInstance(), nullptr);

    // Back to a window: the desktop gets its mode back first, the caption returns.
    EXPECT_TRUE(m_Manager->ChangeDisplayMode(true, 1024, 768, 32));
    // Leaving full screen must give the desktop its own mode back; if it did not, the 1024 by 768
    // window would sit on an 800 by 600 desktop.
    EXPECT_FALSE(win32::IsDisplayModeChanged());
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 1.0f);
    EXPECT_TRUE(captioned());
    EXPECT_EQ(relayouts.size(), 2u);

    // Going back to a full-screen size the display refuses (the one a client started with): the desktop as it
    // is, under a borderless window of that size.
    ASSERT_TRUE(m_Manager->ChangeDisplayMode(false, 800, 600, 32));
    // The same size was refused at the start of this test. The last argument, true, lets the
    // change go through without a matching display mode.
    EXPECT_TRUE(m_Manager->ChangeDisplayMode(false, 640, 480, 32, true));
    EXPECT_FALSE(win32::IsDisplayModeChanged());
    EXPECT_EQ(g_ScreenWidth, 640);
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 0.0f);
    EXPECT_FALSE(captioned());
}

// Each entry into the world commits the stored size, but the costly switch may happen only in full
// screen, with a known depth and a mode that differs from the present one. The relayout hook
// counts the switches.
TEST_F(ClientManagerTest, EnteringTheWorldSwitchesTheDisplayOnlyWhenTheModeDiffers) {
    auto listed = [](DWORD w, DWORD h) {
        win32::DEVMODE m;
        m.dmPelsWidth = w;
        m.dmPelsHeight = h;
        m.dmBitsPerPel = 32;
        m.dmDisplayFrequency = 60;
        return m;
    };
    win32::SetDisplayModesForTesting({listed(1920, 1080), listed(800, 600), listed(1024, 768)},
                                     listed(1920, 1080));
    g_hWnd = CreateMainWindow(nullptr, "Zerav", 1024, 768);
    ASSERT_NE(g_hWnd, nullptr);
    m_Variables->SetString("WINDOWMODE", "1");
    Create();
    std::vector<std::pair<int, int>> switches;
    // Replaced after Create, because the start-up installs a relayout hook of its own that would
    // overwrite one set earlier.
    GameClientManagerClass::Hooks().relayoutWindows = [&](int w, int h) { switches.emplace_back(w, h); };
    m_Variables->SetString("WINDOWFULLSCREEN", "1");
    CGameOptionStore* store = CGameOptionStore::GetInstance();
    ASSERT_NE(store, nullptr);
    // The loading sheet's display step as the gate frame installs it.
    GateDocFrameClass2::InstallLoadingSheetHooks();
    // Puts the wanted mode where the loading sheet's hook looks for it and then calls the hook,
    // just as an entry into the world would.
    auto enterWorld = [&](int32_t w, int32_t h, int32_t depth) {
        store->m_PendingWidth = w;
        store->m_PendingHeight = h;
        store->m_PendingDepth = depth;
        CLoadingSheet::Hooks().commitDisplayMode();
    };

    enterWorld(800, 600, 32);
    EXPECT_TRUE(switches.empty()) << "in a window";
    // The size is taken over into the options even though the display was left alone.
    EXPECT_EQ(store->GetWidth(), 800);

    // Changes the variable but not the device, which is still at 1024 by 768; that difference is
    // what makes the first full-screen entry with a known depth switch.
    m_Variables->SetString("WINDOWMODE", "0");
    enterWorld(800, 600, 0);
    EXPECT_TRUE(switches.empty()) << "no depth known";
    enterWorld(800, 600, 32);
    enterWorld(800, 600, 32);
    enterWorld(800, 600, 32);
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{800, 600}})) << "the same mode is not set again";
    enterWorld(1024, 768, 32);
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{800, 600}, {1024, 768}}));
    // The second switch really reached the device and did not stop at the hook.
    EXPECT_EQ(m_Manager->GetEngine()->GetDevice()->GetScreenWidth(), 1024);
}

TEST_F(ClientManagerTest, FailedResetKeepsTheOldModeAndRestoresTheDeviceObjects) {
    Create();
    // Set after Create, so the refused change to a window has something to leave untouched: the
    // variable must still be 0 afterwards.
    m_Variables->SetString("WINDOWMODE", "0");
    IDirect3DDevice9* d3d = m_Manager->GetEngine()->GetDevice()->GetD3DDevice();
    // A default-pool resource still alive makes the device refuse its reset.
    IDirect3DTexture9* pinned = nullptr;
    ASSERT_EQ(d3d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pinned, nullptr), D3D_OK);

    // Everything the attempt released has to come back although the reset failed; otherwise the
    // client would go on without a cursor or fonts.
    EXPECT_FALSE(m_Manager->ChangeDisplayMode(true, 800, 600, 32));
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 0.0f);
    EXPECT_EQ(g_ScreenWidth, 1024);
    EXPECT_NE(CMouseCursor::GetInstance(), nullptr);
    // Comparing the two counts allows for more than one attempt: however often the fonts were
    // released, they were restored as often.
    EXPECT_EQ(FontClass::GetInstance()->GetResetCalls(), FontClass::GetInstance()->GetLostCalls());
    D3DPRESENT_PARAMETERS parameters;
    m_Manager->GetEngine()->GetDevice()->GetPresentParameters(&parameters);
    EXPECT_EQ(parameters.BackBufferWidth, 1024u);
    // Let go before the second half, which begins with a device that nothing holds back and then
    // makes a pinned texture of its own.
    pinned->Release();

    // A lost device whose reset fails ends the loop.
    d3d = m_Manager->GetEngine()->GetDevice()->GetD3DDevice();
    ASSERT_EQ(d3d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pinned, nullptr), D3D_OK);
    d3d->SimulateDeviceLost();
    m_Manager->GetEngine()->GetDevice()->SetLost(true);
    // True ends the loop: the device is lost and the reset that should bring it back is refused.
    EXPECT_TRUE(m_Manager->CheckDevice());
    pinned->Release();
}

TEST_F(ClientManagerTest, WarpWaitsForThreePositiveCoordinates) {
    Create();
    HalixSystemClass clock;
    // The middle coordinate is 0 and so not positive. The request therefore stays pending and the
    // other two values are still there after the run.
    m_Manager->SetPendingWarp(10.0f, 0.0f, 5.0f);
    win32::PostQuitMessage(0);
    m_Manager->Run();
    float x, y, z;
    m_Manager->GetPendingWarp(&x, &y, &z);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(z, 5.0f);
}

TEST_F(ClientManagerTest, APositivePendingWarpIsTakenOnce) {
    Create();
    HalixSystemClass clock;
    // With all three coordinates above 0 the loop takes the request and sets it back to zero, so
    // the same warp cannot happen again in the next pass.
    m_Manager->SetPendingWarp(10.0f, 20.0f, 5.0f);
    win32::PostQuitMessage(0);
    m_Manager->Run();
    float x, y, z;
    m_Manager->GetPendingWarp(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(ClientManagerTest, AnOldKernelIsStillTheModernSystem) {
    Machine(2048 * kClientMB, 256 * kClientMB);
    // With the first version key, which SetUp selects, the actor cache makes no extra caches; with
    // this key it does, as the last check shows. It has to be set before Create, which makes the
    // cache.
    CFeatureSwitch::Instance().SetVersionKey("ZV_1.0.0.0");
    Create();
    const DxDiagSystemInfo* system = g_pDxDiagInfo->GetSystemInfo();
    // The kernel's major version is 4, but the client must see at least 5 here, or it would take
    // the computer for an old system. The real release number is still found in the long system
    // text.
    EXPECT_GE(system->dwOSMajorVersion, 5u);
    EXPECT_NE(system->szOSExLongEnglish.find("4.19.0-27-amd64"), std::string::npos);
    EXPECT_TRUE(m_Manager->GetNtFlag());
    EXPECT_FALSE(m_Manager->IsOldSystem());
    EXPECT_FALSE(CGameOptionStore::GetInstance()->IsOldSystem());
    EXPECT_EQ(m_Manager->GetEngine()->GetCreateFlag(), 0);
    EXPECT_TRUE(ActorCacheManager::GetInstance()->HasExtraCaches());
}

TEST_F(ClientManagerTest, StartUpSwitchesOffWhatLaterManagersMustNotInherit) {
    // A world that is alive before the start-up. The client has to put its own in that place and
    // not go on with this one.
    HalixWorldClass stale(nullptr, nullptr);
    // Stands in for the sound system's start (sound, not built yet), which turns bloom on here.
    Halix3DClass::Hooks().createSoundSystem = [](Halix3DClass& engine, HWND) {
        engine.GetRenderResources()->GetBloom()->SetEnabled(true);
    };
    // A scene graph left by an earlier client keeps its local player until the start-up clears it.
    SceneGraphClass staleGraph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                               10000.0f, 108140.0f, 15000.0f, 500.0f};
    staleGraph.SetLocalPlayerKey(HalixID2(7, 1));
    SceneGraphClass::SetInstance(&staleGraph);
    // All three leftovers are in place at this point: the old world, the old local player and the
    // hook that turns bloom on in the middle of the start-up.
    Create();
    Halix3DClass::Hooks() = {};
    // A default identity means that there is no local player.
    EXPECT_EQ(staleGraph.GetLocalPlayerKey(), HalixID2());
    EXPECT_NE(HalixWorldClass::GetInstance(), &stale);
    // The hook switched bloom on during the start-up, so finding it off shows that the switching
    // off comes after the sound system's start.
    EXPECT_FALSE(m_Manager->GetEngine()->GetRenderResources()->GetBloom()->IsEnabled());
    // A running client leaves pooled objects to the process exit; freeing the manager frees them.
    EXPECT_TRUE(g_ObjectPoolsLeftToExit.load());
    m_Manager.reset();
    EXPECT_FALSE(g_ObjectPoolsLeftToExit.load());
}

// Makes the 3D start-up fail and checks that the constructor stops at that point, tells the user
// in a message box, and leaves the interface and world managers that would follow unmade.
TEST_F(ClientManagerTest, FailedThreeDStartUpStopsBeforeTheInterfaceManagers) {
    shelltest::FailingProgramFolder program;
    CTextTable table(program.DataFolder().c_str());
    // The error text comes from this table, so it has to be set while Create runs. It is cleared
    // right after, as the table is a local.
    g_pTextTable = &table;
    Create();
    g_pTextTable = nullptr;

    EXPECT_FALSE(m_Manager->IsReady());
    const std::vector<std::string> steps = Steps();
    ASSERT_GE(steps.size(), 2u);
    // The last two steps fix the place of the stop: after "before launch" and ahead of "end
    // launch".
    EXPECT_EQ(steps[steps.size() - 2], "before launch");
    EXPECT_EQ(steps.back(), "the 3D engine could not be started");
    auto boxes = win32::MessageBoxHistory();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, shelltest::FailingProgramFolder::kText);
    EXPECT_EQ(boxes.back().caption, shelltest::FailingProgramFolder::kCaption);
    EXPECT_EQ(boxes.back().type, MB_OK);
    // The managers that come after the engine must not exist; one built on an engine that never
    // started would fail later and further from the cause.
    EXPECT_EQ(CUITextureMgr::GetInstance(), nullptr);
    EXPECT_EQ(FontClass::GetInstance(), nullptr);
    EXPECT_EQ(CMouseCursor::GetInstance(), nullptr);
    EXPECT_EQ(ActorCacheManager::GetInstance(), nullptr);
    EXPECT_EQ(DocFrameManagerClass::GetInstance(), nullptr);
    EXPECT_EQ(HCamera::GetInstance(), nullptr);
    EXPECT_EQ(CUserCtrlManager::GetInstance(), nullptr);
}

// A Gem.cfg that is a device counts as missing: packs stay off and start-up goes on.
TEST_F(ClientManagerTest, GemConfigThatIsNotAFileIsMissing) {
    testsupport::TempDir program;
    // Reading /dev/zero never reaches an end, so a start-up that opened this as an ordinary file
    // would hang or fill the memory instead of returning.
    ASSERT_EQ(symlink("/dev/zero", program.Join("Gem.cfg").c_str()), 0);
    // The program folder follows from the module's file name, so this leads the search for Gem.cfg
    // to the temporary folder.
    win32::SetModuleFileNameForTesting(program.Join("zerav"));
    Create();
    EXPECT_TRUE(m_Manager->IsReady());
    EXPECT_FALSE(m_Manager->IsGemConfigFound());
}

// The market's list page lies on the sale site or the information site by where the player came from;
// config.cfg's "salesite" and "infosite" replace the built-in hosts (a test points them at a local server).
TEST_F(ClientManagerTest, TheMarketSearchPageLiesOnTheConfiguredSite) {
    struct Case {
        int32_t notInfoSite;
        const char* salesite;
        const char* infosite;
        std::string address;
    };
    const Case cases[] = {
        {1, "", "", std::string(kSaleSiteAddress) + "/consignlist.asp"},
        {0, "", "", std::string(kInfoSiteAddress) + "/consignlist.asp"},
        {1, "http://127.0.0.1:8080", "http://127.0.0.2", "http://127.0.0.1:8080/consignlist.asp"},
        {0, "http://127.0.0.1:8080", "http://127.0.0.2", "http://127.0.0.2/consignlist.asp"},
    };
    // The launch settings are global and the cases change them, so a copy is put back at the end.
    const ClientLaunchSettings kept = g_ClientLaunchSettings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new set of variables for each case, so the sites configured for the previous one do
        // not carry over.
        m_Variables = std::make_unique<CVariableManagerClass>();
        CVariableManagerClass::SetInstance(m_Variables.get());
        if (*c.salesite) m_Variables->SetString("salesite", c.salesite);
        if (*c.infosite) m_Variables->SetString("infosite", c.infosite);
        // 1 selects the sale site and 0 the information site, as the first two cases show with the
        // built-in hosts.
        g_ClientLaunchSettings.m_NotInfoSite = c.notInfoSite;
        Create();
        ASSERT_NE(CConsignWebBrowser::GetInstance(), nullptr);
        EXPECT_EQ(CConsignWebBrowser::GetInstance()->GetAddress(), c.address);
        // The address is worked out during the start-up, so a case needs a client of its own, and
        // the old one has to go before its variables are replaced.
        m_Manager.reset();
    }
    g_ClientLaunchSettings = kept;
}

// What start-up connects for the interface: a failed code request shows the web-error box, a channel
// server lets names carry a server suffix in the world, and the window manager's and icons' cursor calls
// reach the cursor. Only the login server's transport is replaced.
TEST_F(ClientManagerTest, StartUpConnectsTheWebErrorBoxTheChannelCheckAndTheCursorCalls) {
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    const LoginState savedLogin = g_LoginState;
    weblogin::SetPostFunction(
        [](const std::string&, const std::string*, std::string&, size_t) { return -3; });
    // The transport's -3 reaches the caller as another number, -100001, and as a message box. The
    // real transport is put back right after the call.
    EXPECT_EQ(SendLoginCodeRequest(), -100001);
    weblogin::SetPostFunction(nullptr);
    CUIMsgBox* box = CUIMsgBoxMgr::GetInstance()->FindBoxByKind(CUIMsgBoxMgr::kWebErrorKind);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetLines().size(), 1u);
    EXPECT_EQ(box->GetLines()[0]->text, "HTTP_STATUS_SERVER_ERROR");

    g_InWorldFlag = true;
    g_LoginState.groupNumber = 3;
    g_LoginState.serverNumber = 3;
    // True means that the name is refused. Server 3 of group 3 is not a channel, so the "@" is not
    // allowed; with server number 31 the same name passes.
    EXPECT_TRUE(FontClass::HasBadSingleByteChar("Aldric@Rivermoor"));
    g_LoginState.serverNumber = 31;
    EXPECT_FALSE(FontClass::HasBadSingleByteChar("Aldric@Rivermoor")) << "a channel of group 3";
    g_InWorldFlag = false;
    g_LoginState = savedLogin;

    ASSERT_NE(CMouseCursor::GetInstance(), nullptr);
    ASSERT_TRUE(CUIWindowMgr::Hooks().getCursorKind && CIconBase::Hooks().setCursorKind &&
                CIconBase::Hooks().setCursorImage);
    // Asking through the hook and asking the cursor directly must give the same answer, which
    // shows that the hook leads to the real cursor.
    EXPECT_EQ(CUIWindowMgr::Hooks().getCursorKind(), CMouseCursor::GetInstance()->GetKind());

    // The baccarat room takes the left button only while its game channel is open.
    const auto& baccarat = CUIWindowMgr::Hooks().baccaratRunning;
    ASSERT_TRUE(baccarat);
    EXPECT_FALSE(baccarat()) << "no room data";
    {
        // The room data is found by the hook while this object lives, so the hook has three states
        // to tell apart: no data, data without an open game, and an open game. Just the last one
        // answers true.
        CUIBaccaratData room;
        EXPECT_FALSE(baccarat());
        room.SetInGame(true);
        EXPECT_TRUE(baccarat());
    }
}

// The start-up wiring makes window 84 of any window manager the info box, which lives one frame: the
// manager draws it and closes it, and closing empties it. (The manager itself is the main interface's;
// until that is built the test makes one.)
TEST_F(ClientManagerTest, StartUpMakesWindow84TheInfoBoxThatLivesOneFrame) {
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    // Made after Create, since a window manager gets its window classes from the table that the
    // start-up filled.
    CUIWindowMgr windows;
    CUIInfoBox* box = CUIInfoBox::OpenAtMouse(&windows);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box, windows.FindWindowById(CUIInfoBox::kWindowId));
    EXPECT_EQ(box->AddLine("Short Sword", 13, false), 1);
    EXPECT_EQ(box->AddLine("Requires level 10", 14, false), 1);
    EXPECT_TRUE(windows.IsWindowOpen(CUIInfoBox::kWindowId));
    // Drawing is what ends the box's life: after one frame it is closed, its lines are gone and
    // its width is back to 0. A caller has to fill it again for each frame in which it should be
    // seen.
    windows.Draw();
    EXPECT_FALSE(windows.IsWindowOpen(CUIInfoBox::kWindowId));
    EXPECT_TRUE(box->GetLines().empty());
    EXPECT_EQ(box->m_Width, 0);
    // The next frame's box starts anew.
    ASSERT_EQ(CUIInfoBox::OpenAtMouse(&windows), box);
    box->AddLine("Long Bow", 13, false);
    ASSERT_EQ(box->GetLines().size(), 1u);
    // The same box object is used again, so a line left over from the first frame would show up
    // here as a second entry.
    EXPECT_EQ(box->GetLines()[0]->text, "Long Bow");
    EXPECT_TRUE(windows.IsWindowOpen(CUIInfoBox::kWindowId));
}

// A hidden edit window measures with the font object's GDI font, at its own size while the fonts work
// at full size; a player's automatic action finds its twist in the mixing table.
TEST_F(ClientManagerTest, StartUpGivesEditWindowsTheGdiFontAndPlayersTheMixingTable) {
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    FontClass* fonts = FontClass::GetInstance();
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(fonts->GetSmallGdiFont(), 0u);
    // The hidden edit windows' parent: this start-up makes no main window.
    g_hWnd = win32::CreateWindowEx(0, "EDIT", "main", 0, 0, 0, 1024, 768, nullptr, nullptr);
    ASSERT_NE(g_hWnd, nullptr);
    {
        EditTextInputClass input(0, 0, 100, 18, 64, 0);
        ASSERT_NE(input.GetWindow(), nullptr);
        // WM_GETFONT returns the font handle that the hidden window measures text with; it must be
        // the small font of the font object.
        EXPECT_EQ(static_cast<WPARAM>(win32::SendMessage(input.GetWindow(), WM_GETFONT, 0, 0)),
                  fonts->GetSmallGdiFont());
        RECT rect{};
        ASSERT_TRUE(win32::GetWindowRect(input.GetWindow(), &rect));
        EXPECT_EQ(rect.right - rect.left, 100);
    }

    ZeravAniMixingControlValueManager& table = ZeravAniMixingControlValueManager::Instance();
    // The twist is looked up by two values, the index worked out from the player's type and a key
    // made from the action. Both have to match.
    const int32_t raceSex = GetTypeRaceSexIndex(0x30104);
    const uint32_t key = ZeravAniMixingControlValueManager::KeyOf(620, -1);
    table.Supply(raceSex, key, ZeravAniMixingRecord{100.0f});
    float twist = 0.0f;
    ASSERT_TRUE(GetPlayerHooks().findTwist);
    EXPECT_TRUE(GetPlayerHooks().findTwist(raceSex, key, &twist));
    EXPECT_EQ(twist, 100.0f);
    // A neighbouring index and a neighbouring action each miss, so the hit above did not come from
    // a default value.
    EXPECT_FALSE(GetPlayerHooks().findTwist(raceSex + 1, key, &twist));
    EXPECT_FALSE(
        GetPlayerHooks().findTwist(raceSex, ZeravAniMixingControlValueManager::KeyOf(621, -1), &twist));
    // The table is shared by the whole process, so the record supplied here is removed again.
    table.Clear();
}

TEST_F(ClientManagerTest, RegisterCVariableRegistersTheDefaultsWithTheirHandles) {
    // Defined before the defaults are registered. The defaults do not replace it: "rate" keeps
    // 3000 when looked up by name.
    m_Variables->SetString("rate", "3000");
    GameClientManagerClass::RegisterCVariable();
    EXPECT_EQ(m_Variables->GetString("timeout"), "65");
    EXPECT_EQ(m_Variables->GetString("rate"), "3000") << "a name defined first keeps its text";
    ASSERT_NE(DefaultCVariables().m_pRate, nullptr);
    // The default that lost is still an object of its own, reached through the handle and not by
    // name. Code that reads the handle gets 2500 while a lookup by name gets 3000.
    EXPECT_NE(DefaultCVariables().m_pRate, m_Variables->FindVariable("rate"));
    EXPECT_EQ(DefaultCVariables().m_pRate->GetValue(), 2500.0f) << "the handle keeps the refused default";
    EXPECT_EQ(m_Variables->GetString("WINDOWFULLSCREEN"), "1");
}

}  // namespace

TEST_F(ClientManagerTest, FirstGateFrameMakesTheOneTimeDataAndLogsInThroughTheDispatcher) {
    // The fake server knows one ticket and one character. The login state below must carry the
    // same account number and ticket, or the login would be turned down.
    testsupport::FakeGateServer gate;
    gate.AddTicket(55, "ticket-for-the-gate-frame-0123456789");
    fixtures::CharacterEntryFields hero;
    hero.id = 900;
    hero.name = "Hero";
    gate.SetCharacters({hero});
    const LoginState saved = g_LoginState;
    g_LoginState.accountNumber = 55;
    g_LoginState.sessionKey = "ticket-for-the-gate-frame-0123456789";
    g_LoginState.gateAddress = "127.0.0.1";
    g_LoginState.gatePort = gate.Port();
    // The cipher state, the message boxes, the character slots and the one-time data are shared by
    // the process. They are emptied so that what is found later was made by this login.
    CServerPacketManager::ResetMessageCipher();
    NetMessageBoxes::Recorder().Reset();
    ClearGateCharacterSlots();
    GateDocFrameClass2::ReleaseOneTimeData();

    Machine(768 * kClientMB, 64 * kClientMB);
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    ASSERT_NE(frames, nullptr);
    g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep, 5);
    // The request is just a note until the frame manager processes its input; this call makes the
    // change to frame 5.
    frames->ProcessInput(0.0);
    ASSERT_EQ(frames->GetFrameId(), 5);
    ASSERT_NE(GateDocFrameClass2::GetPortalTable(), nullptr);
    EXPECT_TRUE(GateDocFrameClass2::GetPortalTable()->IsLoaded());

    // The answers arrive over a real socket, so the test polls for up to 10 seconds. The steady
    // clock keeps a change of the system time from stretching or cutting the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!GetGateCharacterSlots()[0].present && std::chrono::steady_clock::now() < end) {
        // Received messages are handled inside the frame's update, so the loop has to keep calling
        // it; waiting alone would never fill the slot.
        frames->GetCurrentFrame()->Update(1.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(GetGateCharacterSlots()[0].id, 900u);
    EXPECT_STREQ(GetGateCharacterSlots()[0].name, "Hero");
    EXPECT_EQ(gate.Wire().Received().size(), 3u);  // 0x2001, 0xE001, 0xE002

    m_Manager.reset();
    // The one-time data outlives the single frame but not the manager.
    EXPECT_EQ(GateDocFrameClass2::GetPortalTable(), nullptr);
    CServerPacketManager::ResetMessageCipher();
    g_LoginState = saved;
}

namespace {

// A chat window built by its table row (the main chat window class is the chat windows' own; the
// recording one stands in for it here).
class TableChatWindow : public CUIChatBaseWindow {
public:
    explicit TableChatWindow(int32_t id) : CUIChatBaseWindow(id, 0, 0, 0, 0) {}
    // Keeps the lines in the order they arrive. A null text becomes an empty line, because a
    // std::string cannot be built from a null pointer.
    void AddChatLine(uint16_t, const char* text, int32_t) override { lines.emplace_back(text ? text : ""); }
    std::vector<std::string> lines;
};

// The start-up wiring gives every window manager its chat window set: made before the windows, listing
// the chat windows the table builds, holding the hub's chat slot while it lives and handing it back to
// the stand-in with the manager; the chat family's readers are the chat subsystem's.
TEST_F(ClientManagerTest, TheWindowManagerOwnsTheChatWindowSetAndItsServices) {
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    ChatServices* standIn = Services().InstalledChat();
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->IsStandIn());
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        // Keeps the ids from 0x1F00 to 0x1FFF, the chat family. An entry may lack a reader or a
        // writer, so each is tested for null before it is judged.
        if ((e.id >> 8) != 0x1F) continue;
        EXPECT_FALSE((e.read && IsPlaceholderReader(e.read)) || (e.write && IsPlaceholderWriter(e.write)))
            << std::hex << e.id;
    }

    TableChatWindow* built = nullptr;
    // The factory writes the window it makes into the local variable above. The registration
    // therefore must not outlast this test, which is why the window classes are rebuilt at its
    // end.
    RegisterChatWindowClass("CChatWindow",
                            [&built](CUIWindowMgr&, int32_t id, const CUIWindowMgr::WindowRect&, uint32_t) {
                                return built = new TableChatWindow(id);
                            });
    {
        CUIWindowMgr windows;
        CChatWindows* set = CChatWindows::GetInstance();
        ASSERT_NE(set, nullptr);
        ASSERT_NE(built, nullptr);
        // The main chat window first, then the system, party, guild, alliance and rank windows.
        ASSERT_EQ(set->size(), 6u);
        EXPECT_EQ(set->front(), built);
        EXPECT_FALSE(Services().Chat().IsStandIn());
        // Sent through the hub and found in the recording window, which follows the full path from
        // the service slot over the set to its first window.
        Services().Chat().AddSystemMessage("You found 3 gold", 12);
        EXPECT_EQ(built->lines, std::vector<std::string>{"You found 3 gold"});
    }
    EXPECT_EQ(CChatWindows::GetInstance(), nullptr);
    // With the window manager gone, a slot that still pointed at its chat set would lead into
    // freed memory.
    EXPECT_EQ(Services().InstalledChat(), standIn);
    // A set made and owned elsewhere stays its owner's: a manager's start and end free only their own.
    {
        TableChatWindow listed(2);
        auto owned = std::make_unique<CChatWindows>();
        owned->Register(&listed);
        { CUIWindowMgr windows; }
        // A window manager was made and destroyed while this set existed; its one window must
        // still be listed.
        ASSERT_EQ(owned->size(), 1u);
        EXPECT_EQ(owned->front(), &listed);
    }
    // The table's classes as the start-up left them.
    CUIWindowMgr::ClearWindowClasses();
    // After the clearing the four installers run again to fill the table anew, and the factory
    // that refers to this test's local variable is gone.
    InstallHudWiring();
    InstallChatWindowClasses();
    InstallChatWiring();
    InstallSlashWiring();
}

// The manager's voices as the client reaches them: by name, and for the voiced text the display stage
// finds remembered by the text table.
TEST_F(ClientManagerTest, VoicesPlayThroughTheManagerAndTheDisplayStage) {
    constexpr int kVersion = 15;
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // Features 52, 65 and 96 are switched on and 106 off for version 15 alone. The version key
    // selects that version later, after Create, so the start-up still runs under the first key.
    for (int f : {52, 65, 96}) features.SetFeatureForVersions(f, 1, {kVersion});
    features.SetFeatureForVersions(106, 0, {kVersion});
    testsupport::TempDir data;
    testsupport::TableWriter w(CTextTable::kTextRecordSize);
    // The last argument hands over the number 3.0 as its raw bits, 0x40400000, because the record
    // takes it as a 32-bit integer.
    w.AppendRecord(
        testsupport::tables::TextRecord(200, "Welcome.", "welcome.wav", "", std::bit_cast<uint32_t>(3.0f)));
    w.WriteTo(data.Join("Text.bin"));
    CTextTable table(data.Path().c_str());
    g_pTextTable = &table;
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[kVersion]);
    // Made after Create, since the start-up puts the real sound system into the hub and the
    // recorder has to come after it to receive the calls.
    testsupport::RecordingSound sound;
    CGameOptionStore* options = CGameOptionStore::GetInstance();
    ASSERT_NE(options, nullptr);
    options->m_VoiceSet0 = 1;
    options->SetVoicesOn(true);

    // A result of 0 or more means that the clip was started, and -1 that it was not. The clip
    // refused while voices are off is also missing from the recorded list below.
    EXPECT_GE(m_Manager->PlaySystemVoice("SystemVoice\\sys_voice10.wav"), 0);
    options->SetVoicesOn(false);
    EXPECT_EQ(m_Manager->PlaySystemVoice("SystemVoice\\sys_voice11.wav"), -1);
    options->SetVoicesOn(true);

    // Fetching a text that has a voice leaves its id, 200, in the table. The display stage picks
    // it up, plays the clip and sets the id to -1, so one fetch gives one playback.
    table.GetText(200);
    ASSERT_EQ(table.m_LastVoiceTextId, 200);
    m_Manager->Display(0.0);
    EXPECT_EQ(table.m_LastVoiceTextId, -1);
    EXPECT_EQ(sound.sounds,
              (std::vector<std::string>{"SystemVoice\\sys_voice10.wav", "SystemVoice\\welcome.wav"}));
    EXPECT_EQ(m_Manager->PlayMessageVoice("Welcome."), -1) << "the same clip, within its delay";

    // The table is a local of this test, so the manager that may use it goes first, then the
    // global pointer is cleared, and the table itself is destroyed last.
    m_Manager.reset();
    g_pTextTable = nullptr;
}

}  // namespace

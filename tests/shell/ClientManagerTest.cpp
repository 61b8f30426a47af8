#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/DxDiagInfo.h"
#include "core/HalixSystemClass.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "platform/d3d9/DXUT.h"
#include "platform/win32/Display.h"
#include "platform/win32/DisplaySettings.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "shell/CGameOptionStore.h"
#include "shell/CUserCtrlManager.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameClientManagerClass.h"
#include "shell/MainWindowProc.h"
#include "ui/CMouseCursor.h"
#include "ui/FontClass.h"
#include "windows/market/CConsignWebBrowser.h"
#include "world/HCamera.h"

namespace {

constexpr uint64_t kClientMB = 1024 * 1024;

class ClientManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::SetHeadless(true);
        win32::ResetMessageQueue();
        // The local mode of a frame test may have switched the version key.
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
        DXUTForceNullDevice(true);
        GameClientManagerClass::SetDisposerPort(0);
        g_hWnd = nullptr;
        g_bQuitGame = false;
        m_Variables = std::make_unique<CVariableManagerClass>();
        CVariableManagerClass::SetInstance(m_Variables.get());
        CBugReport::Current().SetSysinfo("os, ");
        SetClientLogSink([this](std::string_view line) { m_Log.emplace_back(line); });
        SetClientLogToStderr(false);
        win32::SetExitProcessHook([this](UINT code) { m_ExitCodes.push_back(code); });
    }
    void TearDown() override {
        m_Manager.reset();
        delete g_pDxDiagInfo;
        g_pDxDiagInfo = nullptr;
        DXUTShutdown();
        DXUTForceNullDevice(false);
        CVariableManagerClass::SetInstance(nullptr);
        win32::SetExitProcessHook(nullptr);
        win32::SetDisplayModesForTesting({}, {});
        GameClientManagerClass::SetDisposerPort(GameClientManagerClass::kDisposerPort);
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
        win32::ResetMessageQueue();
        g_ScreenWidth = 1024;
        g_ScreenHeight = 768;
        g_bQuitGame = false;
    }

    void Machine(uint64_t physical, uint64_t video) {
        sysinfo::MachineInfo machine;
        machine.kernel.major = 6;
        machine.memory.valid = true;
        machine.memory.physicalBytes = physical;
        sysinfo::DisplayDevice device;
        device.videoMemoryBytes = video;
        machine.displays.push_back(device);
        g_pDxDiagInfo = new DxDiagInfo;
        g_pDxDiagInfo->Fill(machine);
    }

    void Create() {
        m_Manager = std::make_unique<GameClientManagerClass>();
        GameClientManagerClass::SetInstance(m_Manager.get());
    }

    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const std::string& line : m_Log)
            if (line.rfind("start-up: ", 0) == 0 && line.find("Gem.cfg at") == std::string::npos)
                steps.push_back(line.substr(10));
        return steps;
    }

    std::unique_ptr<CVariableManagerClass> m_Variables;
    std::unique_ptr<GameClientManagerClass> m_Manager;
    std::vector<std::string> m_Log;
    std::vector<UINT> m_ExitCodes;
};

TEST_F(ClientManagerTest, CreatesEveryManagerInTheLoggedOrder) {
    Machine(768 * kClientMB, 64 * kClientMB);
    Create();
    ASSERT_TRUE(m_Manager->IsReady());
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
    EXPECT_EQ(CBugReport::Current().GetStepText(), "");

    // 768 MB and 64 MB of video memory: the middle column, class 2, and the summary names the memory.
    const MemoryBudgets& budgets = m_Manager->GetBudgets();
    EXPECT_EQ(budgets.common, 0x2800000u);
    EXPECT_EQ(budgets.texture, 0x3200000u);
    EXPECT_EQ(budgets.vertex, 0x2800000u);
    EXPECT_EQ(budgets.sound, 0xE00000u);
    EXPECT_EQ(GetMemoryClass(), 2);
    EXPECT_EQ(CBugReport::Current().GetSysinfo(), "os, vmem64.0 MB");

    EXPECT_TRUE(m_Manager->GetNtFlag());
    ASSERT_NE(CD3DTextureDeleter::GetInstance(), nullptr);
    EXPECT_TRUE(CD3DTextureDeleter::GetInstance()->IsRunning());
    ASSERT_NE(HCamera::GetInstance(), nullptr);
    EXPECT_EQ(HCamera::GetInstance()->GetIdentity(), HalixID2(0x100001, 1));
    EXPECT_NE(DocFrameManagerClass::GetInstance(), nullptr);
    EXPECT_NE(CUserCtrlManager::GetInstance(), nullptr);
    ASSERT_NE(CConsignWebBrowser::GetInstance(), nullptr);
    EXPECT_NE(CConsignWebBrowser::GetInstance()->GetAddress().find("/consignlist.asp"), std::string::npos);
    EXPECT_EQ(m_Manager->GetEngine()->GetDetailLevel(), 2);
    // Feature 15 is off, so the actor cache makes no extra caches even on a new system.
    EXPECT_FALSE(ActorCacheManager::GetInstance()->HasExtraCaches());
    // The defaults are registered.
    EXPECT_EQ(m_Variables->GetString("rate"), "2500");

    m_Manager.reset();
    EXPECT_EQ(CD3DTextureDeleter::GetInstance(), nullptr);
    EXPECT_EQ(DocFrameManagerClass::GetInstance(), nullptr);
    EXPECT_EQ(CUserCtrlManager::GetInstance(), nullptr);
}

TEST_F(ClientManagerTest, RunsTheSystemFrameUntilQuitThenShutsDown) {
    Create();
    HalixSystemClass clock;
    win32::PostQuitMessage(0);
    m_Manager->Run();
    EXPECT_EQ(m_ExitCodes, std::vector<UINT>{0});
    EXPECT_EQ(m_Manager->GetInitScreen(), nullptr);
    ASSERT_NE(DocFrameManagerClass::GetInstance(), nullptr);
    EXPECT_EQ(DocFrameManagerClass::GetInstance()->GetFrameId(), DocFrameManagerClass::kSystemFrame);
    EXPECT_TRUE(DocFrameManagerClass::GetInstance()->HasCurrentFrame());
    // The shutdown's releases.
    EXPECT_EQ(CGameOptionStore::GetInstance(), nullptr);
    EXPECT_EQ(CConsignWebBrowser::GetInstance(), nullptr);
    EXPECT_EQ(CMouseCursor::GetInstance(), nullptr);
    EXPECT_FALSE(win32::IsDisplayModeChanged());
    EXPECT_EQ(m_Log.back(), "shutdown: done");
}

TEST_F(ClientManagerTest, ClosingTheWindowEndsTheLoopThroughTheShutdown) {
    Create();
    HalixSystemClass clock;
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
    EXPECT_FALSE(m_Manager->CheckDevice());

    d3d->SimulateDeviceLost();
    device->SetLost(true);
    ASSERT_NE(CMouseCursor::GetInstance(), nullptr);
    int before = CMouseCursor::GetInstance()->GetGeneration();
    EXPECT_FALSE(m_Manager->CheckDevice());
    EXPECT_EQ(FontClass::GetInstance()->GetLostCalls(), 1);
    EXPECT_EQ(FontClass::GetInstance()->GetResetCalls(), 1);
    ASSERT_NE(CMouseCursor::GetInstance(), nullptr);
    EXPECT_NE(CMouseCursor::GetInstance()->GetGeneration(), before) << "the cursor was made again";
    EXPECT_FALSE(CMouseCursor::GetInstance()->IsReleased());
    // The flag clears on the next test, once the device answers again.
    EXPECT_TRUE(device->IsLost());
    EXPECT_FALSE(m_Manager->CheckDevice());
    EXPECT_FALSE(device->IsLost());
}

TEST_F(ClientManagerTest, DisplayModeChangeSetsWindowModeOnlyWhenItWorks) {
    win32::DEVMODE desktop;
    desktop.dmPelsWidth = 1920;
    desktop.dmPelsHeight = 1080;
    desktop.dmBitsPerPel = 32;
    desktop.dmDisplayFrequency = 60;
    win32::DEVMODE listed = desktop;
    listed.dmPelsWidth = 800;
    listed.dmPelsHeight = 600;
    listed.dmDisplayFrequency = 75;
    win32::SetDisplayModesForTesting({desktop, listed}, desktop);
    Create();
    m_Variables->SetString("WINDOWMODE", "1");
    m_Variables->SetString("WINDOWFULLSCREEN", "1");

    // A mode the desktop does not list fails its test; nothing changes.
    EXPECT_FALSE(m_Manager->ChangeDisplayMode(false, 640, 480, 32));
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 1.0f);
    EXPECT_EQ(g_ScreenWidth, 1024);

    EXPECT_TRUE(m_Manager->ChangeDisplayMode(false, 800, 600, 32));
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 0.0f);
    EXPECT_TRUE(win32::IsDisplayModeChanged());
    win32::DEVMODE current;
    ASSERT_TRUE(win32::EnumDisplaySettings(nullptr, win32::ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmDisplayFrequency, 75u);
    EXPECT_EQ(g_ScreenWidth, 800);
    EXPECT_EQ(CGameOptionStore::GetInstance()->GetWidth(), 800);
    D3DPRESENT_PARAMETERS parameters;
    m_Manager->GetEngine()->GetDevice()->GetPresentParameters(&parameters);
    EXPECT_EQ(parameters.BackBufferWidth, 800u);
    EXPECT_NE(CMouseCursor::GetInstance(), nullptr);

    // Back to a window: the desktop gets its mode back first.
    EXPECT_TRUE(m_Manager->ChangeDisplayMode(true, 1024, 768, 32));
    EXPECT_FALSE(win32::IsDisplayModeChanged());
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 1.0f);
}

TEST_F(ClientManagerTest, FailedResetKeepsTheOldModeAndRestoresTheDeviceObjects) {
    Create();
    m_Variables->SetString("WINDOWMODE", "0");
    IDirect3DDevice9* d3d = m_Manager->GetEngine()->GetDevice()->GetD3DDevice();
    // A default-pool resource still alive makes the device refuse its reset.
    IDirect3DTexture9* pinned = nullptr;
    ASSERT_EQ(d3d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pinned, nullptr), D3D_OK);

    EXPECT_FALSE(m_Manager->ChangeDisplayMode(true, 800, 600, 32));
    EXPECT_EQ(m_Variables->GetFloat("WINDOWMODE"), 0.0f);
    EXPECT_EQ(g_ScreenWidth, 1024);
    EXPECT_NE(CMouseCursor::GetInstance(), nullptr);
    EXPECT_EQ(FontClass::GetInstance()->GetResetCalls(), FontClass::GetInstance()->GetLostCalls());
    D3DPRESENT_PARAMETERS parameters;
    m_Manager->GetEngine()->GetDevice()->GetPresentParameters(&parameters);
    EXPECT_EQ(parameters.BackBufferWidth, 1024u);
    pinned->Release();

    // A lost device whose reset fails ends the loop.
    d3d = m_Manager->GetEngine()->GetDevice()->GetD3DDevice();
    ASSERT_EQ(d3d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pinned, nullptr), D3D_OK);
    d3d->SimulateDeviceLost();
    m_Manager->GetEngine()->GetDevice()->SetLost(true);
    EXPECT_TRUE(m_Manager->CheckDevice());
    pinned->Release();
}

TEST_F(ClientManagerTest, WarpWaitsForThreePositiveCoordinates) {
    Create();
    HalixSystemClass clock;
    m_Manager->SetPendingWarp(10.0f, 0.0f, 5.0f);
    win32::PostQuitMessage(0);
    m_Manager->Run();
    float x, y, z;
    m_Manager->GetPendingWarp(&x, &y, &z);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(z, 5.0f);
}

}  // namespace

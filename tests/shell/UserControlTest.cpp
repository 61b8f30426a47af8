// The user-control manager as the client installs it: the key-control mode switched by the slash
// command's hooks, keyboard movement of the local player from the game frame's key-state map, the
// targeting service's user-control answers, and the entities' automatic mode (the keyboard-movement flag)
// in the pursuit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityMovement.h"
#include "entity/NetEntityClass2.h"
#include "net/EntityRecords.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/win32/Window.h"
#include "shell/CUserCtrlManager.h"
#include "shell/GameClientManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "support/HeadlessClient.h"
#include "support/SdlEventInjector.h"
#include "windows/chat/SlashDisplayHooks.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kControlHeroType = 0x30104;
constexpr uint32_t kControlHeroId = 77;
constexpr uint32_t kWolfType = 0x40001;

class UserControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        m_Client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(m_Client->Manager()->IsReady());
        for (uint32_t type : {kControlHeroType, kWolfType}) m_Client->AddEntityScript(type);
        static const bool registered = [] {
            win32::WNDCLASS windowClass;
            windowClass.lpfnWndProc = win32::DefWindowProc;
            windowClass.lpszClassName = "UserControlTestWindow";
            return win32::RegisterClass(windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        input::SetForeground(true);
        g_hWnd =
            win32::CreateWindowEx(0, "UserControlTestWindow", "Zerav", 0, 0, 0, 1024, 768, nullptr, nullptr);
        ASSERT_NE(g_hWnd, nullptr);
        win32::SetFocus(g_hWnd);
        ASSERT_TRUE(m_Client->EnterGameFrame());
        m_Frame = GameDocFrameClass::GetInstance();
        ASSERT_NE(m_Frame, nullptr);
        // The world load makes the key-state device.
        ASSERT_EQ(m_Frame->GetKeyStateMap().Create(), 0);
        ASSERT_TRUE(m_Client->CreateLocalPlayer(
            testsupport::HeadlessClient::Character(kControlHeroType, kControlHeroId, "Aldric", 2000.0f, 2000.0f)));
        m_Hero = CPlayer::GetLocalPlayer();
        ASSERT_NE(m_Hero, nullptr);
        m_Control = CUserCtrlManager::GetInstance();
        ASSERT_NE(m_Control, nullptr);
    }
    void TearDown() override {
        m_Client.reset();
        SetClientLogToStderr(true);
    }

    // What "usekeymoving on" does with feature 163: both option flags and the manager's key control.
    static void KeyMoving(bool on) {
        SlashDisplayHooks& hooks = GetSlashDisplayHooks();
        ASSERT_TRUE(hooks.setOptionKeyMoving && hooks.setKeyControl);
        ASSERT_TRUE(hooks.setOptionKeyMoving(on));
        hooks.setKeyControl(on);
    }
    NetEntityClass2* AddWolf(float x, float z) {
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        EntityCreateInfo r;
        r.m_ID = HalixID2(kWolfType, 5);
        r.m_Name = "wolf";
        r.m_Position = D3DXVECTOR3(x, 0.0f, z);
        graph->AddNetEntity(r, nullptr);
        return dynamic_cast<NetEntityClass2*>(graph->FindEntity(r.m_ID));
    }
    static bool AutoMode() {
        const EntityMovementHooks& hooks = GetEntityMovementHooks();
        return hooks.isAutoMode && hooks.isAutoMode();
    }

    std::unique_ptr<testsupport::HeadlessClient> m_Client;
    test::SdlEventInjector m_Keys;
    GameDocFrameClass* m_Frame = nullptr;
    CPlayer* m_Hero = nullptr;
    CUserCtrlManager* m_Control = nullptr;
};

TEST_F(UserControlTest, HeldKeysMoveTheLocalPlayerOnlyInTheKeyControlModeAndSetTheAutomaticMode) {
    TargetingServices& targeting = Services().Targeting();
    EXPECT_TRUE(targeting.HasUserControl());
    const D3DXVECTOR3 start = m_Hero->GetPosition();

    m_Keys.KeyDown(SDL_SCANCODE_W);
    m_Frame->Update(0.05);
    EXPECT_FALSE(targeting.IsKeyboardMoving()) << "the key-control mode is off";
    EXPECT_EQ(m_Hero->GetMoveTarget(), start);
    EXPECT_FALSE(targeting.MovementActive());

    KeyMoving(true);
    EXPECT_TRUE(targeting.IsKeyboardControl());
    EXPECT_TRUE(targeting.MovementActive());
    EXPECT_TRUE(targeting.IsCameraMode()) << "the player turns with the camera";
    m_Frame->Update(0.05);
    EXPECT_TRUE(targeting.IsKeyboardMoving());
    EXPECT_TRUE(AutoMode());
    const D3DXVECTOR3 target = m_Hero->GetMoveTarget();
    EXPECT_GT(std::hypot(target.x - start.x, target.z - start.z), 1.0f) << "a step ahead of the player";
    EXPECT_GT(m_Control->m_Keys.heldTime, 0.0f);

    m_Keys.KeyUp(SDL_SCANCODE_W);
    m_Frame->Update(0.05);
    EXPECT_FALSE(targeting.IsKeyboardMoving());
    EXPECT_FALSE(AutoMode());
    EXPECT_EQ(m_Control->m_Keys.heldTime, 0.0f);

    // Holding Alt keeps the player where the keys left it.
    m_Keys.KeyDown(SDL_SCANCODE_LALT);
    m_Keys.KeyDown(SDL_SCANCODE_W);
    const D3DXVECTOR3 before = m_Hero->GetMoveTarget();
    m_Frame->Update(0.05);
    EXPECT_FALSE(targeting.IsKeyboardMoving());
    EXPECT_EQ(m_Hero->GetMoveTarget(), before);
    m_Keys.KeyUp(SDL_SCANCODE_W);
    m_Keys.KeyUp(SDL_SCANCODE_LALT);

    KeyMoving(false);
    EXPECT_FALSE(targeting.MovementActive());
    EXPECT_FALSE(targeting.ActionTarget(nullptr, nullptr)) << "the act-on-target action is not held";
}

// In the automatic mode the pursuit never walks to an attack target: the keys carry the player, and an
// attack whose target fell out of reach is stopped (state 3) until the keys bring it back into reach.
TEST_F(UserControlTest, TheAutomaticModeLeavesThePursuitToTheKeys) {
    NetEntityClass2* wolf = AddWolf(3000.0f, 2000.0f);
    ASSERT_NE(wolf, nullptr);
    CBioticTarget& record = m_Hero->GetBioticTarget();
    record.SetCurrentTarget(wolf->GetID());
    record.SetTargetState(2);
    const D3DXVECTOR3 start = m_Hero->GetPosition();

    m_Control->m_Keys.movingByKeys = true;
    ASSERT_TRUE(AutoMode());
    m_Hero->UpdateTargetPursuit();
    EXPECT_EQ(record.GetTargetState(), 3);
    EXPECT_EQ(m_Hero->GetMoveTarget(), start) << "no approach";

    // Out of the automatic mode a chosen target is walked to.
    m_Control->m_Keys.movingByKeys = false;
    record.SetTargetState(1);
    m_Hero->UpdateTargetPursuit();
    EXPECT_GT(m_Hero->GetMoveTarget().x, start.x + 100.0f);
}

}  // namespace

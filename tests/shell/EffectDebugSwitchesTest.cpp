// The effect system's developer aids: the console's two commands, and in the running client the pool
// overlay and the point-light test mode, driven by console variables and held keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CDebugConsole.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "effect/EffectIndexPool.h"
#include "entity/CPlayer.h"
#include "entity/EntityMouseOverLight.h"
#include "fixtures/EffectFileWriter.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WinDefs.h"
#include "shell/GameClientManagerClass.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EffectSystem.h"
#include "support/ConsolePty.h"
#include "support/HeadlessClient.h"
#include "support/TempDir.h"
#include "windows/hud/CMainInterface.h"
#include "world/EnviornmentSystemClass.h"

namespace {

// With its console the effect system registers both commands; they list the templates and check the
// number given to the trigger (no local player here: an accepted number starts nothing).
TEST(EffectConsoleCommands, ListTheTemplatesAndCheckTheTriggerNumber) {
    testsupport::ConsolePty pty;
    ASSERT_TRUE(pty.Ok());
    // Input and output of the console both use the pseudo terminal. The lambda holds the local by
    // reference, which is why it is taken out again at the end of the test.
    CDebugConsole::Streams() = [&pty] { return std::pair<int, int>(pty.ConsoleFd(), pty.ConsoleFd()); };
    testsupport::TempDir dir;
    fixtures::EbfFile file = fixtures::SampleEbf();
    // A renamed copy of the sample gives two templates, so 0 and 1 are the accepted numbers.
    file.templates.push_back(file.templates[0]);
    file.templates[1].name = "fx_second";
    dir.Write("ZeravEffectFile.ebf", fixtures::WriteEbf(file));
    StartEffectSystem(nullptr, nullptr, dir.Path().c_str(), 1, 0);
    EffectCommandRegistrar registrar;
    RegisterEffectCommands(registrar);
    // Reads away everything up to the first prompt, so that each later read starts with the output
    // of its own command.
    pty.ReadUntil("ES>>");

    const std::string rule(58, '=');
    pty.Type("show_all_effects\n");
    EXPECT_EQ(pty.ReadUntil("ES>>"),
              rule + "\n EffectTemplateManager Debuging Infomations :\n" + std::string(58, '-') +
                  "\n Total System Templates (2)\n (0) : fx_sample\n (1) : fx_second\n" + rule + "\nES>>");
    const std::string usage = "Operation spec : trigger_effect EffectNO\nES>>";
    const std::string range = "Check a EffectRange [ 0 , 1]!!!\nES>>";
    // The trigger wants exactly one argument. With two templates, 2 is just past the end and -1
    // just before the start. An accepted number prints nothing, so only the next prompt comes
    // back.
    const struct {
        const char* line;
        std::string out;
    } cases[] = {{"trigger_effect\n", usage},
                 {"trigger_effect 1 2\n", usage},
                 {"trigger_effect 2\n", range},
                 {"trigger_effect -1\n", range},
                 {"trigger_effect 1\n", "ES>>"}};
    for (const auto& c : cases) {
        pty.Type(c.line);
        EXPECT_EQ(pty.ReadUntil("ES>>"), c.out) << c.line;
    }
    // The effect system is stopped while the console streams and the terminal still exist.
    StopEffectSystem();
    CDebugConsole::Streams() = nullptr;
}

// Starts a headless client with a local player and catches the overlay text in a list. Tests then
// set console variables and held keys and call the drawing functions by hand, one call standing
// for one frame.
class EffectDebugSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(client->Manager()->IsReady());
        // The player's entity type needs its script first, so this comes before the player is
        // created.
        client->AddEntityScript(0x30081);
        ASSERT_TRUE(
            client->CreateLocalPlayer(testsupport::HeadlessClient::Character(0x30081, 7, "dev", 1000, 1000)));
        variables = CVariableManagerClass::GetInstance();
        ASSERT_NE(variables, nullptr);
        // The screen text goes to the font's queue; the test reads it on its way there.
        EffectSynthesizerHooks& hooks = GetEffectSynthesizerHooks();
        ASSERT_TRUE(hooks.debugText.IsSet()) << "the client installs the debug text";
        savedText = hooks.debugText;
        // Each entry reads "x,y text", so one string comparison covers position and wording. The
        // first argument is left out of it.
        hooks.debugText = [this](int, int x, int y, const std::string& text) {
            lines.push_back(std::to_string(x) + "," + std::to_string(y) + " " + text);
        };
        win32::ResetMessageQueue();
    }
    void TearDown() override {
        win32::ResetMessageQueue();
        // An ASSERT that fails in SetUp returns before the pointer is set, and TearDown still
        // runs.
        if (variables) {
            variables->SetFloat("SHOW_EFFECT_PERFOMANCE", 0.0f);
            variables->SetFloat("POINT_LIGHT_TEST_MODE", 0.0f);
            variables->SetFloat("SHOW_ZERAV_TIME", 0.0f);
            variables->SetFloat("SHOW_SOUND", 0.0f);
        }
        // The replacement hook captures this fixture, so the saved one goes back before the
        // fixture ends.
        GetEffectSynthesizerHooks().debugText = savedText;
        client.reset();
        SetClientLogToStderr(true);
    }

    // The keys held from now on, as the window system reports them.
    void Hold(std::vector<int> down, std::vector<int> up = {}) {
        for (int key : down) win32::PostMessage(nullptr, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
        for (int key : up) win32::PostMessage(nullptr, WM_KEYUP, static_cast<WPARAM>(key), 0);
        MSG msg;
        // The empty body is intended: taking the messages off the queue is what updates the key
        // state.
        while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    const EntityMouseOverLight& Light() const { return CPlayer::GetLocalPlayer()->GetMouseOverLight(); }

    std::unique_ptr<testsupport::HeadlessClient> client;
    CVariableManagerClass* variables = nullptr;
    std::function<void(int, int, int, const std::string&)> savedText;
    std::vector<std::string> lines;
};

TEST_F(EffectDebugSwitches, ThePoolOverlayPrintsOnlyWhileItsVariableIsOn) {
    ShowEffectPerformance();
    EXPECT_TRUE(lines.empty());
    variables->SetFloat("SHOW_EFFECT_PERFOMANCE", 1.0f);
    ShowEffectPerformance();
    ASSERT_EQ(lines.size(), 2u);
    // Started at -1 so that a count which was never filled in would not look like an empty pool.
    int q = -1, t = -1, p = -1;
    GetEffectPoolFreeCounts(&q, &t, &p);
    char pools[96];
    std::snprintf(pools, sizeof pools, "10,240 Effect Pool : Q[%d], T[%d], P[%d]", q, t, p);
    EXPECT_EQ(lines[0], pools);
    // A find from the back limited to position 0 is a test for the beginning of the line; the
    // sizes after it are left open.
    EXPECT_EQ(lines[1].rfind("10,255 Effect PolyDataMapSize : Cylinder[", 0), 0u) << lines[1];
}

TEST_F(EffectDebugSwitches, KeysSwitchMoveAndColourTheLocalPlayersTestLightOneAFrame) {
    // F2 is already down before the variable goes on, which shows that the variable alone holds
    // the switch back.
    Hold({VK_F2});
    PointLightTestMode();
    EXPECT_EQ(Light().m_bOn, 0) << "nothing while the variable is off";

    variables->SetFloat("POINT_LIGHT_TEST_MODE", 1.0f);
    // The first active frame sees F2, turns the light on and places it 200 above the player with
    // its starting colour, attenuation and range.
    PointLightTestMode();
    const EntityMouseOverLight& light = Light();
    ASSERT_EQ(light.m_bOn, 1);
    const D3DXVECTOR3 player = CPlayer::GetLocalPlayer()->GetPosition();
    EXPECT_FLOAT_EQ(light.m_Position.x, player.x);
    EXPECT_FLOAT_EQ(light.m_Position.y, player.y + 200.0f);
    EXPECT_FLOAT_EQ(light.m_Position.z, player.z);
    EXPECT_FLOAT_EQ(light.m_fRed, 1.0f);
    EXPECT_FLOAT_EQ(light.m_fGreen, 1.0f);
    EXPECT_FLOAT_EQ(light.m_fBlue, 1.0f);
    EXPECT_FLOAT_EQ(light.m_fAttenuation1, 0.001f);
    EXPECT_FLOAT_EQ(light.m_fFactor, 0.8f);
    EXPECT_FLOAT_EQ(light.m_fRange, 300.0f);
    EXPECT_EQ(lines, (std::vector<std::string>{"10,330 Color = (1.000000,1.000000,1.000000)",
                                               "10,360 Attenuation = (0.001000)"}));

    // F2 held with Z: only the switch, every frame.
    Hold({'Z'});
    // A held F2 flips the light on each frame, so it goes off here and on again in the next call.
    // The unmoved x shows that Z was not looked at in either of them.
    PointLightTestMode();
    EXPECT_EQ(Light().m_bOn, 0);
    PointLightTestMode();
    EXPECT_EQ(Light().m_bOn, 1);
    EXPECT_FLOAT_EQ(Light().m_Position.x, player.x) << "Z waits behind F2";

    // One key a frame, in the list's order: Z before A; red stays within 0 and 1.
    Hold({'A'}, {VK_F2});
    // Z and A are both down, but one frame handles a single key: Z moves the light by 2 in x and A
    // has to wait.
    PointLightTestMode();
    EXPECT_FLOAT_EQ(Light().m_Position.x, player.x + 2.0f);
    EXPECT_FLOAT_EQ(Light().m_fRed, 1.0f);
    Hold({}, {'Z'});
    // With Z released A gets its turn. Red is already 1, so raising it changes nothing.
    PointLightTestMode();
    EXPECT_FLOAT_EQ(Light().m_fRed, 1.0f) << "held at 1";
    Hold({'S'}, {'A'});
    // S lowers red by one step of 0.01, from 1 to 0.99.
    PointLightTestMode();
    EXPECT_NEAR(Light().m_fRed, 0.99f, 1e-6f);
    Hold({'W'}, {'S'});
    // W brings the attenuation from 0.001 down to 0.00099.
    PointLightTestMode();
    EXPECT_NEAR(Light().m_fAttenuation1, 0.00099f, 1e-7f);
    lines.clear();
    Hold({}, {'W'});
    // No key is held here, and both lines are still printed with the values reached so far.
    PointLightTestMode();
    EXPECT_EQ(lines, (std::vector<std::string>{"10,330 Color = (0.990000,1.000000,1.000000)",
                                               "10,360 Attenuation = (0.000990)"}));

    // Switched off: no text, and the player's light goes off with it.
    Hold({VK_F2});
    lines.clear();
    // The light was on after the earlier flips, so this F2 turns it off.
    PointLightTestMode();
    EXPECT_EQ(Light().m_bOn, 0);
    EXPECT_TRUE(lines.empty());
}

// The interface draws the developer overlays first, in their order, each only while its variable is on.
TEST_F(EffectDebugSwitches, TheInterfaceDrawsTheDeveloperOverlaysFirst) {
    EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    ASSERT_NE(environment, nullptr);
    // A fixed time of day that is not a whole hour, so the printed value has to include the
    // minutes.
    environment->SetTime(18, 30, 0);
    CMainInterface ui;
    ui.Draw(CPlayer::GetLocalPlayer());
    EXPECT_TRUE(lines.empty());

    for (const char* name : {"SHOW_ZERAV_TIME", "SHOW_SOUND", "SHOW_EFFECT_PERFOMANCE"})
        variables->SetFloat(name, 1.0f);
    ui.Draw(nullptr);
    EXPECT_TRUE(lines.empty()) << "nothing without a local player";
    ui.Draw(CPlayer::GetLocalPlayer());
    // Three variables give four lines, since the effect overlay prints two. They are in drawing
    // order and not sorted by height: the sound line at y 270 comes before the pool lines at 240
    // and 255.
    ASSERT_EQ(lines.size(), 4u);
    char time[64];
    std::snprintf(time, sizeof time, "10,225 ZeravTime = %f",
                  static_cast<double>(environment->GetTimeOfDay()));
    EXPECT_EQ(lines[0], time);
    EXPECT_EQ(lines[1].rfind("10,270 RollOff = 0.000000 , MasterVol = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("10,240 Effect Pool : Q[", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("10,255 Effect PolyDataMapSize : ", 0), 0u) << lines[3];

    // Taking the sound line away leaves 4 - 1 = 3, so the overlays do not depend on each other.
    variables->SetFloat("SHOW_SOUND", 0.0f);
    lines.clear();
    ui.Draw(CPlayer::GetLocalPlayer());
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace

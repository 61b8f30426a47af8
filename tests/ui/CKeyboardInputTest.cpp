#include <set>
#include <string>
#include <vector>

#include "ui/CKeyboardGamePartner.h"
#include "ui/CKeyboardInput.h"
#include "ui/EditTextInputClass.h"
#include "ui/KeyStateMap.h"
#include "ui/UiInputTestSupport.h"

namespace {

struct RecordingPartner : CKeyboardGamePartner {
    std::vector<std::string> log;
    bool player = true, world = true, options = true, needCtrl = false, movement = false, prison = false;
    std::set<int32_t> open;
    KeyboardMovementState control;
    float position[3] = {100.0f, 0.0f, 200.0f};
    float view[3] = {0.0f, 0.0f, 1.0f};
    float target[3] = {0.0f, 0.0f, 0.0f};
    float cameraYaw = 0.0f;
    int32_t moveKind = 0;

    void Log(const std::string& entry) { log.push_back(entry); }
    bool LocalPlayerExists() override { return player; }
    bool WorldLoaded() override { return world; }
    bool GameCameraExists() override { return true; }
    bool WindowManagerExists() override { return true; }
    bool IsWindowOpen(int32_t id) override { return open.count(id) != 0; }
    void ToggleWindow(int32_t id) override { Log("toggle " + std::to_string(id)); }
    void CloseTopWindowOnEscape() override { Log("escape"); }
    void ToggleUIActive() override { Log("ui"); }
    bool OptionStoreExists() override { return options; }
    bool HotkeysNeedCtrl() override { return needCtrl; }
    bool KeyboardMovementOn() override { return movement; }
    void PlaySound(const char* name) override { Log(std::string("sound ") + name); }
    void SelectQuickSlotBar(int32_t bar) override { Log("bar " + std::to_string(bar)); }
    void UseQuickSlot(int32_t slot) override { Log("slot " + std::to_string(slot)); }
    void NextQuickSlotBar() override { Log("next bar"); }
    void PrevQuickSlotBar() override { Log("prev bar"); }
    bool InPrison() override { return prison; }
    void ChatNotice(int32_t text) override { Log("notice " + std::to_string(text)); }
    void ChatSetMode(int32_t mode) override { Log("chat " + std::to_string(mode)); }
    void TargetSelf() override { Log("target self"); }
    void TargetPartyMember(int32_t n) override { Log("member " + std::to_string(n)); }
    void DoBasicAction(int32_t n) override { Log("action " + std::to_string(n)); }
    KeyboardMovementState* UserControl() override { return &control; }
    bool GetViewDirection(float* out) override {
        std::copy(view, view + 3, out);
        return true;
    }
    float GetCameraYaw() override { return cameraYaw; }
    void SetCameraYaw(float yaw) override { cameraYaw = yaw; }
    bool GetPlayerPosition(float* out) override {
        std::copy(position, position + 3, out);
        return true;
    }
    float PlayerMoveSpeed() override { return 100.0f; }
    double TimeStep() override { return 0.1; }
    float GroundHeight(const float*) override { return 7.0f; }
    void SetMoveTarget(const float* t, int32_t, int32_t kind) override {
        std::copy(t, t + 3, target);
        moveKind = kind;
    }
};

class CKeyboardInputTest : public uitest::InputFixture {
protected:
    void SetUp() override {
        uitest::InputFixture::SetUp();
        CKeyboardGamePartner::Set(&m_Game);
        ASSERT_EQ(m_Keyboard.Create(), 0);
        ASSERT_EQ(m_KeyStates.Create(), 0);
        input::FailNextAcquires(0, input::DI_OK);
    }
    void TearDown() override {
        m_Keyboard.Release();
        m_KeyStates.Release();
        CKeyboardGamePartner::Set(nullptr);
        uitest::InputFixture::TearDown();
    }
    void Tap(SDL_Scancode key) { m_Input.Tap(key); }
    std::vector<std::string> Process() {
        m_Game.log.clear();
        m_Keyboard.ProcessKeys();
        return m_Game.log;
    }

    RecordingPartner m_Game;
    CKeyboardInput m_Keyboard;
    KeyStateMap m_KeyStates;
};

using Log = std::vector<std::string>;

TEST_F(CKeyboardInputTest, HotkeysFromInjectedKeys) {
    Tap(SDL_SCANCODE_I);
    Tap(SDL_SCANCODE_3);
    m_Input.KeyDown(SDL_SCANCODE_LSHIFT);
    Tap(SDL_SCANCODE_3);
    Tap(SDL_SCANCODE_7);
    EXPECT_EQ(Process(), (Log{"toggle 1", "slot 2", "bar 2", "slot 6"}));
    EXPECT_TRUE(m_Keyboard.IsShiftHeld());
    m_Input.KeyUp(SDL_SCANCODE_LSHIFT);
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_F1);
    Tap(SDL_SCANCODE_F7);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(Process(), (Log{"sound click.wav", "escape", "target self", "chat 1", "action 2"}));
    EXPECT_FALSE(m_Keyboard.IsShiftHeld());
    m_Input.KeyDown(SDL_SCANCODE_LEFT);
    Process();
    EXPECT_TRUE(m_Keyboard.IsLeftHeld());
    m_Input.KeyUp(SDL_SCANCODE_LEFT);
    Process();
    EXPECT_FALSE(m_Keyboard.IsLeftHeld());
}

TEST_F(CKeyboardInputTest, WithTheFocusInAnEditWindowOnlyFocusFreeKeysAct) {
    EditTextInputClass chat(0, 0, 100, 18, 64, 0);
    m_Pool->SetChatInput(&chat);
    chat.SetFocus();
    // Taps of four keys at a time: the device holds eight events per frame.
    for (SDL_Scancode key : {SDL_SCANCODE_I, SDL_SCANCODE_1, SDL_SCANCODE_F1, SDL_SCANCODE_F8}) Tap(key);
    EXPECT_EQ(Process(), (Log{"target self", "chat 2"}));
    for (SDL_Scancode key : {SDL_SCANCODE_F10, SDL_SCANCODE_TAB, SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE})
        Tap(key);
    EXPECT_EQ(Process(), (Log{"chat 0", "ui", "prev bar", "next bar"}));
    Tap(SDL_SCANCODE_GRAVE);
    EXPECT_EQ(Process(), Log{}) << "the grave key needs the chat line inactive";
}

TEST_F(CKeyboardInputTest, ModalWindowsDropEveryKeyButTab) {
    m_Game.open = {28};
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_I);
    Tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(Process(), (Log{"ui"}));
}

TEST_F(CKeyboardInputTest, APrisonNoticeEndsTheBatch) {
    m_Game.prison = true;
    Tap(SDL_SCANCODE_Q);
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), (Log{"notice 1900089"}));
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), (Log{"toggle 1"}));
}

TEST_F(CKeyboardInputTest, KeyControlModeMakesWindowHotkeysNeedCtrl) {
    m_Game.needCtrl = true;
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), Log{});
    m_Input.KeyDown(SDL_SCANCODE_LCTRL);
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), (Log{"toggle 1"}));
    EXPECT_TRUE(m_Keyboard.IsForceAttack());
    m_Game.options = false;
    EXPECT_FALSE(m_Keyboard.ToggleWindowHotkey(1));
}

TEST_F(CKeyboardInputTest, LostInputIsReacquiredABoundedNumberOfTimes) {
    Tap(SDL_SCANCODE_I);
    m_Input.Focus(false);
    m_Input.Focus(true);
    win32::SetFocus(m_Main);  // as the main window procedure does on activation
    // Acquire that keeps reporting lost input would have spun for ever.
    input::FailNextAcquires(1000, input::DIERR_INPUTLOST);
    int before = input::AcquireCallCount();
    EXPECT_EQ(Process(), Log{}) << "the frame's events are lost";
    EXPECT_LE(input::AcquireCallCount() - before, 3);
    input::FailNextAcquires(0, input::DI_OK);
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), Log{}) << "still lost: this frame re-acquires";
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), (Log{"toggle 1"}));
}

TEST_F(CKeyboardInputTest, KeyStateMapAndKeyboardMovement) {
    m_Input.KeyDown(SDL_SCANCODE_W);
    ASSERT_TRUE(m_KeyStates.Poll());
    EXPECT_TRUE(m_KeyStates.IsHeld(17));
    EXPECT_GE(m_KeyStates.GetPressTime(17), 0);

    // Movement off: nothing moves.
    ApplyKeyboardMovement(0.1f);
    EXPECT_FALSE(m_Game.control.movingByKeys);

    m_Game.movement = true;
    m_Game.control.enabled = true;
    ApplyKeyboardMovement(0.1f);
    EXPECT_TRUE(m_Game.control.movingByKeys);
    EXPECT_EQ(m_Game.moveKind, 2) << "the first step of a hold";
    EXPECT_FLOAT_EQ(m_Game.target[0], 100.0f);
    EXPECT_FLOAT_EQ(m_Game.target[1], 7.0f);
    EXPECT_FLOAT_EQ(m_Game.target[2], 200.0f + 100.0f * 0.1f * 1.5f);
    ApplyKeyboardMovement(0.1f);
    EXPECT_EQ(m_Game.moveKind, 1);

    // Holding Alt stops keyboard movement.
    m_Input.KeyDown(SDL_SCANCODE_LALT);
    m_KeyStates.Poll();
    m_Game.control.movingByKeys = true;
    ApplyKeyboardMovement(0.1f);
    EXPECT_FALSE(m_Game.control.movingByKeys);
    m_Input.KeyUp(SDL_SCANCODE_LALT);
    m_Input.KeyUp(SDL_SCANCODE_W);

    // A turns the camera; with the right button held it strafes.
    m_Input.KeyDown(SDL_SCANCODE_A);
    m_KeyStates.Poll();
    EXPECT_EQ(m_KeyStates.GetPressTime(17), -1);
    ApplyKeyboardMovement(1.0f);
    EXPECT_LT(m_Game.cameraYaw, 0.0f);
    EXPECT_FALSE(m_Game.control.movingByKeys);
    m_Device->m_RightButton = 1;
    ApplyKeyboardMovement(0.1f);
    EXPECT_TRUE(m_Game.control.movingByKeys);
    EXPECT_LT(m_Game.target[0], 100.0f);

    // The main window losing the focus clears the map.
    m_KeyStates.Clear();
    EXPECT_FALSE(m_KeyStates.IsHeld(30));
}

}  // namespace

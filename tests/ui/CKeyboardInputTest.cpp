/*
 * Feeds simulated key presses to the hotkey code and the key-driven movement, and compares what
 * the game was asked to do. Input goes from m_Input to the keyboard device; Process runs one frame
 * of hotkeys, and RecordingPartner turns the resulting calls into a list of strings. Where typed
 * text matters, Pump delivers the window messages first, as in a real frame. Movement takes
 * another path: KeyStateMap polls which keys are held, and ApplyKeyboardMovement then writes to
 * the partner's control state, move target or camera. The last test runs the table of default keys
 * through both paths.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "ui/CKeyboardGamePartner.h"
#include "ui/CKeyboardInput.h"
#include "ui/DefaultKeyBindings.h"
#include "ui/EditTextInputClass.h"
#include "ui/KeyStateMap.h"
#include "ui/UiInputTestSupport.h"

namespace {

// Plays the game's side of the keyboard code. Actions are written to log in call order, so a test
// can compare a whole frame at once, and questions are answered from the plain fields. The
// defaults describe a running game: player, world and options exist, no window is open and
// keyboard movement is off.
struct RecordingPartner : CKeyboardGamePartner {
    std::vector<std::string> log;
    bool player = true, world = true, options = true, needCtrl = false, movement = false, prison = false;
    bool zoneMarked = false;
    std::set<int32_t> open;
    // UserControl hands out a pointer to this object, so tests can read what the movement code
    // wrote into it.
    KeyboardMovementState control;
    float position[3] = {100.0f, 0.0f, 200.0f};
    // Points along +z, so a step forward changes target[2] and leaves target[0] as it was.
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
    void TargetNextNpc() override { Log("next npc"); }
    void TargetNextTab() override { Log("next tab"); }
    void ChatInsertCommandPrefix() override { Log("command prefix"); }
    void ChatScrollPage(int32_t pages) override { Log("scroll " + std::to_string(pages)); }
    void SendProtocol(uint16_t id) override { Log("send " + std::to_string(id)); }
    void FlipHoldSwitch() override { Log("hold switch"); }
    bool CurrentRegionMarked() override { return zoneMarked; }
    void ToggleZoneSound() override { Log("zone sound"); }
    // All four arguments go into the entry, so a scroll along the wrong axis or in the wrong
    // direction fails the comparison.
    void MapScroll(int32_t a, int32_t b, int32_t c, int32_t d) override {
        Log("map " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
            std::to_string(d));
    }
    void DoBasicAction(int32_t n) override { Log("action " + std::to_string(n)); }
    KeyboardMovementState* UserControl() override { return &control; }
    // Copies three floats, so out must have room for them.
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
    // A height that differs from the player's own y of 0, so a target y of 7 proves the ground was
    // asked.
    float GroundHeight(const float*) override { return 7.0f; }
    // Keeps the target and the kind for the checks; the second argument is not recorded.
    void SetMoveTarget(const float* t, int32_t, int32_t kind) override {
        std::copy(t, t + 3, target);
        moveKind = kind;
    }
};

class CKeyboardInputTest : public uitest::InputFixture {
protected:
    // The base fixture comes first because it sets up the input this one builds on. The partner is
    // installed before the two key readers are created.
    void SetUp() override {
        uitest::InputFixture::SetUp();
        CKeyboardGamePartner::Set(&m_Game);
        ASSERT_EQ(m_Keyboard.Create(), 0);
        ASSERT_EQ(m_KeyStates.Create(), 0);
        // Asks for zero failing acquires, so a test begins without injected failures.
        input::FailNextAcquires(0, input::DI_OK);
    }
    // Undoes SetUp in the opposite direction: the readers are released first, then the partner
    // pointer is cleared before m_Game is destroyed, and the base goes last.
    void TearDown() override {
        m_Keyboard.Release();
        m_KeyStates.Release();
        CKeyboardGamePartner::Set(nullptr);
        uitest::InputFixture::TearDown();
    }
    void Tap(SDL_Scancode key) { m_Input.Tap(key); }
    // Runs one frame of hotkeys and returns just that frame's entries, since the log is emptied
    // first. Keys pressed since the last call are handled together, in the order they were
    // pressed.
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
    // Slots and bars count from 0, so key 3 is slot 2, and with Shift it is bar 2. Shift with 7
    // still uses slot 6: the number keys reach only as far as bar 5, so Shift changes nothing
    // there.
    EXPECT_EQ(Process(), (Log{"toggle 1", "slot 2", "bar 2", "slot 6"}));
    EXPECT_TRUE(m_Keyboard.IsShiftHeld());
    m_Input.KeyUp(SDL_SCANCODE_LSHIFT);
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_F1);
    Tap(SDL_SCANCODE_F7);
    Tap(SDL_SCANCODE_SPACE);
    // Escape makes two entries, its click sound and then the closing of a window; the other keys
    // make one each.
    EXPECT_EQ(Process(), (Log{"sound click.wav", "escape", "target self", "chat 1", "action 2"}));
    EXPECT_FALSE(m_Keyboard.IsShiftHeld());
    // Arrow keys are kept as a held state instead of being logged, so each change needs its own
    // frame before the flag is read.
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
    // F10, Tab, Insert and Delete also act with the focus in the line, in the order they were
    // tapped.
    EXPECT_EQ(Process(), (Log{"chat 0", "ui", "prev bar", "next bar"}));
    Tap(SDL_SCANCODE_GRAVE);
    EXPECT_EQ(Process(), Log{}) << "the grave key needs the chat line inactive";
}

// A frame reads the device after the window messages ran. When a chat line's last digits and its
// Enter arrive in one frame, the Enter has handed the focus back to the main window by then; the
// digits went to the line and must not use quick slots.
TEST_F(CKeyboardInputTest, DigitsTypedIntoTheChatLineStayTextWhenItsEnterReturnsTheFocusInTheSameFrame) {
    EditTextInputClass chat(0, 0, 100, 18, 64, 0);
    m_Pool->SetChatInput(&chat);
    chat.SetFocus();
    // The key is sent both as a scancode for the device and as a key code for the window, followed
    // by its text, so the two readers see the same keystroke.
    m_Input.Tap(SDL_SCANCODE_7, SDLK_7);
    m_Input.Text("7");
    m_Input.Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    // Handles the window messages before the hotkeys run. This gives the case under test: the
    // focus is already back in the main window, but the device still holds the 7.
    Pump();
    ASSERT_EQ(win32::GetFocus(), m_Main) << "the Enter ended the line";
    char text[EditTextInputClass::kTextBytes];
    chat.GetText(text);
    EXPECT_EQ(std::string(text), "7");
    // Looking only at the focus of this moment would give "slot 6" here.
    EXPECT_EQ(Process(), Log{});

    m_Input.Tap(SDL_SCANCODE_7, SDLK_7);
    Pump();
    EXPECT_EQ(Process(), (Log{"slot 6"})) << "typed to the game, the same key uses the slot";
}

// The chat line reads its channel prefix as soon as its space is typed, before the characters typed after
// it, however many of them one slow frame brings and even when the next key goes down before the space
// comes up; the frame's key stage no longer reads it late.
TEST_F(CKeyboardInputTest, TheChatLinesSpaceIsReadInTheOrderItWasTyped) {
    EditTextInputClass chat(0, 0, 100, 18, 64, 0);
    m_Pool->SetChatInput(&chat);
    chat.SetFocus();
    std::vector<std::string> seen;
    // Notes the line's text at the moment of the call. Calls with activate set are left out, so
    // seen has one entry for each time a space was read.
    EditTextInputPoolClass::GetHooks().ownerKeyHandler = [&](EditTextInputClass* input, bool activate) {
        char text[EditTextInputClass::kTextBytes] = {};
        input->GetText(text);
        if (!activate) seen.push_back(text);
        return false;
    };
    m_Input.Text("/w");
    m_Input.KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE);
    m_Input.Text(" ");
    m_Input.KeyUp(SDL_SCANCODE_SPACE, SDLK_SPACE);
    m_Input.Text("Wanderer");
    m_Input.KeyDown(SDL_SCANCODE_SPACE, SDLK_SPACE);
    m_Input.Text(" ");
    // A goes down and types its letter before the space comes up. If the space were read on
    // release, the second entry would end in "a".
    m_Input.KeyDown(SDL_SCANCODE_A, SDLK_a);
    m_Input.Text("a");
    m_Input.KeyUp(SDL_SCANCODE_SPACE, SDLK_SPACE);
    m_Input.KeyUp(SDL_SCANCODE_A, SDLK_a);
    Pump();
    // Each entry stops right after its space, which shows that the later characters had not yet
    // been added when the prefix was read.
    EXPECT_EQ(seen, (std::vector<std::string>{"/w ", "/w Wanderer "}));
    // The hotkey stage of the same frame must neither act on these keys nor read the spaces again.
    EXPECT_EQ(Process(), Log{});
    EXPECT_EQ(seen.size(), 2u) << "read once a space";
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
    // Ctrl stays down to the end of the test, so the last check fails for the missing option store
    // and not for a missing Ctrl.
    m_Input.KeyDown(SDL_SCANCODE_LCTRL);
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), (Log{"toggle 1"}));
    EXPECT_TRUE(m_Keyboard.IsForceAttack());
    m_Game.options = false;
    EXPECT_FALSE(m_Keyboard.ToggleWindowHotkey(1));
}

TEST_F(CKeyboardInputTest, LostInputIsReacquiredABoundedNumberOfTimes) {
    Tap(SDL_SCANCODE_I);
    // Losing and regaining the focus makes the device lose its input, and with it the tap made
    // above.
    m_Input.Focus(false);
    m_Input.Focus(true);
    win32::SetFocus(m_Main);  // as the main window procedure does on activation
    // Acquire that keeps reporting lost input would have spun for ever.
    input::FailNextAcquires(1000, input::DIERR_INPUTLOST);
    // Counted right before the frame, so the difference is the number of attempts in this one
    // frame. At most 3 are allowed although 1000 failures are waiting.
    int before = input::AcquireCallCount();
    EXPECT_EQ(Process(), Log{}) << "the frame's events are lost";
    EXPECT_LE(input::AcquireCallCount() - before, 3);
    // Recovery takes two frames once acquiring works again: the first gets the device back but
    // loses its tap, the second reads keys normally.
    input::FailNextAcquires(0, input::DI_OK);
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), Log{}) << "still lost: this frame re-acquires";
    Tap(SDL_SCANCODE_I);
    EXPECT_EQ(Process(), (Log{"toggle 1"}));
}

TEST_F(CKeyboardInputTest, KeyStateMapAndKeyboardMovement) {
    m_Input.KeyDown(SDL_SCANCODE_W);
    // The map changes only when it is polled, so a poll has to follow a key change before the held
    // state is read. Here 17 is the code for W, and 30 further down is A.
    ASSERT_TRUE(m_KeyStates.Poll());
    EXPECT_TRUE(m_KeyStates.IsHeld(17));
    EXPECT_GE(m_KeyStates.GetPressTime(17), 0);

    // Movement off: nothing moves.
    ApplyKeyboardMovement(0.1f);
    EXPECT_FALSE(m_Game.control.movingByKeys);

    m_Game.movement = true;
    // Both are switched on before movement is expected: the partner's movement option and the
    // enabled flag in the control state.
    m_Game.control.enabled = true;
    ApplyKeyboardMovement(0.1f);
    EXPECT_TRUE(m_Game.control.movingByKeys);
    EXPECT_EQ(m_Game.moveKind, 2) << "the first step of a hold";
    EXPECT_FLOAT_EQ(m_Game.target[0], 100.0f);
    EXPECT_FLOAT_EQ(m_Game.target[1], 7.0f);
    // The target lies speed x time x 1.5 ahead: 100 x 0.1 x 1.5 = 15, so z goes from 200 to 215. x
    // stays at 100 because the view points along z.
    EXPECT_FLOAT_EQ(m_Game.target[2], 200.0f + 100.0f * 0.1f * 1.5f);
    ApplyKeyboardMovement(0.1f);
    // The kind drops from 2 to 1 while the key stays down, so the first step of a hold can be told
    // from the ones that follow.
    EXPECT_EQ(m_Game.moveKind, 1);

    // Holding Alt stops keyboard movement.
    m_Input.KeyDown(SDL_SCANCODE_LALT);
    m_KeyStates.Poll();
    // Set by hand so that the check below shows Alt clearing the flag, not just leaving it unset.
    m_Game.control.movingByKeys = true;
    ApplyKeyboardMovement(0.1f);
    EXPECT_FALSE(m_Game.control.movingByKeys);
    m_Input.KeyUp(SDL_SCANCODE_LALT);
    m_Input.KeyUp(SDL_SCANCODE_W);

    // A turns the camera; with the right button held it strafes.
    m_Input.KeyDown(SDL_SCANCODE_A);
    m_KeyStates.Poll();
    // W was released above, and a key that is not held has a press time of -1.
    EXPECT_EQ(m_KeyStates.GetPressTime(17), -1);
    ApplyKeyboardMovement(1.0f);
    // Turning left lowers the yaw and does not count as moving, so movingByKeys stays false.
    EXPECT_LT(m_Game.cameraYaw, 0.0f);
    EXPECT_FALSE(m_Game.control.movingByKeys);
    // With the right button down the same key moves the player sideways: x falls below 100.
    m_Device->m_RightButton = 1;
    ApplyKeyboardMovement(0.1f);
    EXPECT_TRUE(m_Game.control.movingByKeys);
    EXPECT_LT(m_Game.target[0], 100.0f);

    // The main window losing the focus clears the map.
    m_KeyStates.Clear();
    // A is still physically down, yet it no longer counts as held after Clear.
    EXPECT_FALSE(m_KeyStates.IsHeld(30));
}

// Every key the option store's default layout names performs that action in the hotkeys.
TEST_F(CKeyboardInputTest, TheDefaultKeyLayoutIsWhatTheHotkeysDo) {
    // Maps each action of the layout to the complete list of entries its key must produce. The
    // "held" entries do not come from the partner; the loop below adds them from the keyboard's
    // flags. An action may need several entries, such as 0x1012, which sends a message and then
    // toggles a window.
    const std::map<int32_t, Log> expected = {
        {0x1000, {"sound click.wav", "escape"}},
        {0x1001, {"ui"}},
        {0x1002, {"toggle 1"}},
        {0x1003, {"toggle 11"}},
        {0x1004, {"toggle 13"}},
        {0x1005, {"toggle 14"}},
        {0x1006, {"toggle 15"}},
        {0x1007, {"toggle 16"}},
        {0x1008, {"toggle 17"}},
        {0x1009, {"toggle 18"}},
        {0x100A, {"toggle 25"}},
        {0x100B, {"toggle 26"}},
        {0x100C, {"toggle 28"}},
        {0x100D, {"toggle 40"}},
        {0x100E, {"toggle 46"}},
        {0x100F, {"toggle 47"}},
        {0x1010, {"toggle 287"}},
        {0x1011, {"toggle 313"}},
        {0x1012, {"send " + std::to_string(0x1A1C), "toggle 310"}},
        {0x2000, {"slot 0"}},
        {0x2001, {"slot 1"}},
        {0x2002, {"slot 2"}},
        {0x2003, {"slot 3"}},
        {0x2004, {"slot 4"}},
        {0x2005, {"slot 5"}},
        {0x2006, {"slot 6"}},
        {0x2007, {"slot 7"}},
        {0x2008, {"slot 8"}},
        {0x2009, {"slot 9"}},
        {0x200A, {"next bar"}},
        {0x200B, {"prev bar"}},
        {0x200C, {"next bar"}},
        {0x3000, {"bar 0"}},
        {0x3001, {"bar 1"}},
        {0x3002, {"bar 2"}},
        {0x3003, {"bar 3"}},
        {0x3004, {"bar 4"}},
        {0x3005, {"bar 5"}},
        {0x3006, {"next npc"}},
        {0x3007, {"next tab"}},
        {0x3008, {"sound chat_up.wav"}},
        {0x3009, {"scroll -1"}},
        {0x300A, {"scroll 1"}},
        {0x300B, {"chat 2"}},
        {0x300C, {"action 1"}},
        {0x300D, {"action 2"}},
        {0x5000, {"up held"}},
        {0x5001, {"down held"}},
        {0x5002, {"left held"}},
        {0x5003, {"right held"}},
        {0x5004, {"map 0 0 0 -1"}},
        {0x5005, {"map 0 0 0 1"}},
        {0x5006, {"map 0 0 -1 0"}},
        {0x5007, {"map 0 0 1 0"}},
        {0x5008, {"hold switch"}},
        {0x6000, {"target self"}},
        {0x6001, {"member 1"}},
        {0x6002, {"member 2"}},
        {0x6003, {"member 3"}},
        {0x6004, {"member 4"}},
        {0x6005, {"member 5"}},
        {0x6006, {"chat 1"}},
        {0x6007, {"chat 2"}},
        {0x6008, {"command prefix"}},
        {0x6009, {"chat 0"}},
        {0x600B, {"zone sound"}},
    };
    // The keys that hang on an edition's content switch, and their other partners.
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // The feature switches belong to a single shared instance, so the version key and the changed
    // features are saved here and put back after the loop.
    const std::string oldKey = features.GetVersionKey();
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[15]);
    const std::map<uint32_t, int32_t> wanted = {{1, 1}, {12, 1}, {85, 1}, {93, 0}, {115, 1}, {151, 1}};
    std::map<uint32_t, int32_t> kept;
    for (const auto& [feature, on] : wanted) {
        // Read after the version key was changed, so these are the values for version 15, the same
        // version they are restored for.
        kept[feature] = features.IsEnabled(feature) ? 1 : 0;
        features.SetFeatureForVersions(feature, on, {15});
    }
    m_Game.zoneMarked = true;
    // The layout has rows that depend on the game's state, so the region mark and the numpad
    // switch are set before the loop starts.
    m_Keyboard.SetNumpadMapSwitch(true);
    EditTextInputClass chat(0, 0, 100, 18, 64, 0);
    m_Pool->SetChatInput(&chat);
    auto scancodeOf = [](int32_t dik) {
        // Searches the conversion backwards by trying each scancode, and returns the first one
        // that gives the wanted key code. A code that no key produces ends as
        // SDL_SCANCODE_UNKNOWN, which the loop rejects for the main key.
        for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
            if (static_cast<int32_t>(input::DikFromSdlScancode(static_cast<SDL_Scancode>(s))) == dik)
                return static_cast<SDL_Scancode>(s);
        return SDL_SCANCODE_UNKNOWN;
    };

    int keyed = 0;
    for (const DefaultKeyBinding& row : kDefaultKeyBindings) {
        // The top four bits of an action are its group, for example 0x2003 & 0xF000 = 0x2000. Rows
        // without a key cannot be pressed, and the movement rows are checked through the key state
        // map further down.
        if (row.key == 0 || (row.action & 0xF000) == keylayout::kMovementGroup) continue;
        ++keyed;
        SCOPED_TRACE(row.what);
        // A row without a modifier has 0 there; the value found for it is not used, because both
        // uses test row.modifier first.
        const SDL_Scancode key = scancodeOf(row.key), modifier = scancodeOf(row.modifier);
        ASSERT_NE(key, SDL_SCANCODE_UNKNOWN);
        // The modifier goes down before the key and comes up after it, so the key is seen with the
        // modifier held both times.
        if (row.modifier) m_Input.KeyDown(modifier);
        m_Input.KeyDown(key);
        // This frame runs while the key is still down, because the held flags read next would be
        // gone after the release.
        Log seen = Process();
        if (m_Keyboard.IsUpHeld()) seen.push_back("up held");
        if (m_Keyboard.IsDownHeld()) seen.push_back("down held");
        if (m_Keyboard.IsLeftHeld()) seen.push_back("left held");
        if (m_Keyboard.IsRightHeld()) seen.push_back("right held");
        m_Input.KeyUp(key);
        if (row.modifier) m_Input.KeyUp(modifier);
        // The release gets a frame of its own and its entries are added too. An action that
        // happens on release is found this way, and so is one that wrongly happens twice.
        for (const std::string& entry : Process()) seen.push_back(entry);
        const auto want = expected.find(row.action);
        ASSERT_NE(want, expected.end()) << "no check for this key";
        EXPECT_EQ(seen, want->second);
        win32::SetFocus(m_Main);  // the chat key hands the focus to the chat line
        chat.KillFocus();
    }
    // The lookup above catches a row without an expectation; this count catches an expectation
    // whose row has gone.
    EXPECT_EQ(keyed, static_cast<int>(expected.size()));
    m_Pool->SetChatInput(nullptr);
    // The features are put back for version 15 before the old version key returns.
    for (const auto& [feature, on] : kept) features.SetFeatureForVersions(feature, on, {15});
    features.SetVersionKey(oldKey);

    // A fresh device: the movement map reads only the keys pressed from here on.
    ASSERT_EQ(m_KeyStates.Create(), 0);

    // The movement keys move or turn the player in the key-control mode.
    m_Game.movement = true;
    m_Game.control.enabled = true;
    for (const DefaultKeyBinding& row : kDefaultKeyBindings) {
        if ((row.action & 0xF000) != keylayout::kMovementGroup) continue;
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that a turn or step left by the previous key cannot make this
        // one pass.
        m_Game.cameraYaw = 0.0f;
        m_Game.control.movingByKeys = false;
        m_Input.KeyDown(scancodeOf(row.key));
        ASSERT_TRUE(m_KeyStates.Poll());
        ApplyKeyboardMovement(0.1f);
        // Either effect is enough, since some movement keys turn the camera and others move the
        // player.
        EXPECT_TRUE(m_Game.control.movingByKeys || m_Game.cameraYaw != 0.0f);
        m_Input.KeyUp(scancodeOf(row.key));
        // Polls after the release, so the next row starts with this key no longer held.
        m_KeyStates.Poll();
    }
}

}  // namespace

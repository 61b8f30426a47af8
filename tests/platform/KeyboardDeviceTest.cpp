/*
 * Drives the keyboard device with injected SDL key and focus events and reads them back in two
 * ways: as a bounded queue of buffered events and as a 256-byte table of current key states. A
 * plain table test covers the scan code conversion that both readings depend on. The fixture
 * resets the message queue and foreground flag around each test, and its Ready helper takes a
 * device through the set-up calls in the order needed before reading.
 */
#include <gtest/gtest.h>

#include "platform/input/KeyboardDevice.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "support/SdlEventInjector.h"

namespace {

// Answers each message with 0; the tests read keys from the device and not from window messages.
LRESULT KeyboardDeviceTestProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

class KeyboardDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue, the foreground flag and the count of forced Acquire failures live outside the
        // fixture, so what an earlier test left there is cleared first.
        win32::ResetMessageQueue();
        input::SetForeground(true);
        input::FailNextAcquires(0, input::DI_OK);
        win32::WNDCLASS cls;
        cls.lpfnWndProc = &KeyboardDeviceTestProc;
        cls.lpszClassName = "KeyboardDeviceTestWindow";
        win32::RegisterClass(cls);
        m_Window =
            win32::CreateWindowEx(0, "KeyboardDeviceTestWindow", "", 0, 0, 0, 64, 64, nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
    }
    void TearDown() override {
        win32::DestroyWindow(m_Window);
        win32::ResetMessageQueue();
        // Gives the foreground back even if a test stopped while the focus was away.
        input::SetForeground(true);
    }
    // The format, cooperative level and buffer size must be set before Acquire, since DirectInput
    // refuses to change them on an acquired device. An ASSERT in here leaves only this helper, so
    // the calling test goes on after a failure.
    void Ready(input::KeyboardDevice& device, DWORD buffer = 8) {
        ASSERT_EQ(device.SetDataFormat(), input::DI_OK);
        ASSERT_EQ(device.SetCooperativeLevel(m_Window, input::DISCL_FOREGROUND | input::DISCL_NONEXCLUSIVE),
                  input::DI_OK);
        ASSERT_EQ(device.SetBufferSize(buffer), input::DI_OK);
        ASSERT_EQ(device.Acquire(), input::DI_OK);
    }

    HWND m_Window = nullptr;
    test::SdlEventInjector m_Keys;
};

TEST(KeyboardDikTable, ScanCodesBecomeKeyCodes) {
    // Many right-hand and extended keys are their plain partner plus 0x80: left Ctrl 0x1D and
    // right Ctrl 0x9D, keypad 8 0x48 and Up 0xC8. The shifts break that pattern with 0x2A and
    // 0x36, and keys without a code give 0.
    struct Case {
        SDL_Scancode scancode;
        UINT dik;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},  {SDL_SCANCODE_1, 0x02},         {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_A, 0x1E},       {SDL_SCANCODE_LCTRL, 0x1D},     {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_LSHIFT, 0x2A},  {SDL_SCANCODE_RSHIFT, 0x36},    {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_RALT, 0xB8},    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_F1, 0x3B},      {SDL_SCANCODE_F12, 0x58},       {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_PAUSE, 0xC5},   {SDL_SCANCODE_KP_8, 0x48},      {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_UP, 0xC8},      {SDL_SCANCODE_LEFT, 0xCB},      {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_PAGEUP, 0xC9},  {SDL_SCANCODE_END, 0xCF},       {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},  {SDL_SCANCODE_SPACE, 0x39},     {SDL_SCANCODE_LANG1, 0x00},
        {SDL_SCANCODE_UNKNOWN, 0x00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input::DikFromSdlScancode(c.scancode), c.dik) << SDL_GetScancodeName(c.scancode);
    // Values just outside both ends of the SDL range must give 0 like an unknown key.
    EXPECT_EQ(input::DikFromSdlScancode(static_cast<SDL_Scancode>(-1)), 0u);
    EXPECT_EQ(input::DikFromSdlScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0u);
}

// W down plus five taps makes 11 events for 8 places: W, both halves of 1, 2 and 3, and the press
// of 4 are kept, and the last three are lost.
TEST_F(KeyboardDeviceTest, EightEventsAreKeptAndTheRestReportedLost) {
    input::KeyboardDevice device;
    Ready(device);
    m_Keys.KeyDown(SDL_SCANCODE_W);
    m_Keys.KeyDown(SDL_SCANCODE_W, 0, 0, true);  // auto-repeat is not an event
    for (SDL_Scancode s : {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5})
        m_Keys.Tap(s);
    input::DIDEVICEOBJECTDATA events[16];
    // The count is room on the way in and events delivered on the way out, so it has to be set
    // again before each call.
    DWORD count = 16;
    // The overflow result still delivers the kept events; reading them also clears the condition,
    // so the next call returns DI_OK with none.
    EXPECT_EQ(device.GetDeviceData(events, &count), input::DI_BUFFEROVERFLOW);
    ASSERT_EQ(count, 8u);
    EXPECT_EQ(events[0].dwOfs, 0x11u);
    EXPECT_EQ(events[0].dwData, 0x80u);
    EXPECT_EQ(events[1].dwOfs, 0x02u);
    EXPECT_EQ(events[2].dwData, 0x00u);  // the release of 1
    EXPECT_EQ(events[7].dwOfs, 0x05u);   // the press of 4: its release and 5 were lost
    for (int i = 1; i < 8; ++i) EXPECT_GT(events[i].dwSequence, events[i - 1].dwSequence);
    count = 16;
    EXPECT_EQ(device.GetDeviceData(events, &count), input::DI_OK);
    EXPECT_EQ(count, 0u);

    // The state still knows W is down and 5 is up.
    BYTE state[256];
    // Key states are tracked apart from the queue: the release of 5 never got a place there, yet
    // its byte is 0. A held key reads 0x80.
    ASSERT_EQ(device.GetDeviceState(state, sizeof state), input::DI_OK);
    EXPECT_EQ(state[0x11], 0x80);
    EXPECT_EQ(state[0x06], 0x00);
}

TEST_F(KeyboardDeviceTest, FocusLossIsReportedOnceAndAcquireWaitsForTheFocus) {
    input::KeyboardDevice device;
    Ready(device);
    m_Keys.KeyDown(SDL_SCANCODE_LCTRL);
    m_Keys.Focus(false);
    m_Keys.KeyUp(SDL_SCANCODE_LCTRL);  // never seen
    input::DIDEVICEOBJECTDATA events[8];
    DWORD count = 8;
    EXPECT_EQ(device.GetDeviceData(events, &count), input::DIERR_INPUTLOST);
    EXPECT_EQ(count, 0u);
    // A foreground device cannot be acquired while another window has the focus.
    EXPECT_EQ(device.Acquire(), input::DIERR_OTHERAPPHASPRIO);
    count = 8;
    EXPECT_EQ(device.GetDeviceData(events, &count), input::DIERR_INPUTLOST) << "still lost";
    m_Keys.Focus(true);
    EXPECT_EQ(device.Acquire(), input::DI_OK);
    // Giving the device up on purpose reads as not acquired, which callers can tell from input
    // lost with the focus.
    EXPECT_EQ(device.Unacquire(), input::DI_OK);
    count = 8;
    EXPECT_EQ(device.GetDeviceData(events, &count), input::DIERR_NOTACQUIRED);
    EXPECT_EQ(device.Acquire(), input::DI_OK);
    BYTE state[256];
    // The release came while the focus was away, so acquiring again must start from cleared keys
    // or Ctrl would stay stuck.
    ASSERT_EQ(device.GetDeviceState(state, sizeof state), input::DI_OK);
    EXPECT_EQ(state[0x1D], 0) << "Ctrl held when the focus went is not still held";
}

TEST_F(KeyboardDeviceTest, SetUpIsCheckedAndEachDeviceHasItsOwnBuffer) {
    input::KeyboardDevice unready;
    EXPECT_EQ(unready.SetCooperativeLevel(nullptr, input::DISCL_FOREGROUND | input::DISCL_NONEXCLUSIVE),
              E_INVALIDARG);
    EXPECT_EQ(unready.SetCooperativeLevel(
                  m_Window, input::DISCL_FOREGROUND | input::DISCL_BACKGROUND | input::DISCL_NONEXCLUSIVE),
              input::DIERR_INVALIDPARAM);
    // After two refused cooperative levels and no data format the device must not be acquired;
    // which error it gives is left open.
    EXPECT_NE(unready.Acquire(), input::DI_OK);

    input::KeyboardDevice a, b;
    Ready(a);
    Ready(b);
    m_Keys.Tap(SDL_SCANCODE_Z);
    input::DIDEVICEOBJECTDATA events[8];
    // The tap queues a press and a release in both devices. Room for one takes only the press from
    // a, leaving 1 there and 2 in b.
    DWORD count = 1;
    EXPECT_EQ(a.GetDeviceData(events, &count), input::DI_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(a.BufferedCount(), 1u);
    EXPECT_EQ(b.BufferedCount(), 2u);
}

}  // namespace

/*
 * Checks that SDL events become the window messages Windows would give, and that the queue, focus
 * and window calls behave to match. Most tests build SDL events by hand, post them with
 * PostSdlEvent, then either take the messages off the queue to compare them or dispatch them to a
 * window procedure that records what it gets. The fixture runs without a video driver and resets
 * the queue around each test, because the queue, focus and recorded messages are shared by the
 * whole process. The last test switches the driver on to go through SDL's own queue.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/win32/Display.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlEvents.h"
#include "platform/win32/Window.h"

namespace {

// Holds what the window procedure was called with, whether dispatched from the queue or sent
// directly. Creating a window or moving the focus can add to it, so tests clear it just before the
// step they check.
std::vector<MSG> g_Received;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Recorded before the default procedure runs, because that may send further messages that
    // re-enter this function. The list therefore shows an outer message ahead of those it causes,
    // such as WM_CLOSE before WM_DESTROY.
    g_Received.push_back(msg);
    return win32::DefWindowProc(window, message, wParam, lParam);
}

void RegisterTestClasses() {
    // A static initialiser runs once per process, so the classes are registered once however many
    // tests call this. The two differ in CS_DBLCLKS alone and share the recording procedure.
    static bool done = [] {
        win32::WNDCLASS withDoubleClicks;
        withDoubleClicks.style = CS_DBLCLKS;
        withDoubleClicks.lpfnWndProc = RecordingProc;
        withDoubleClicks.lpszClassName = "MessageTestWindow";
        win32::RegisterClass(withDoubleClicks);
        win32::WNDCLASS plain = withDoubleClicks;
        plain.style = 0;
        plain.lpszClassName = "MessageTestPlainWindow";
        win32::RegisterClass(plain);
        return true;
    }();
    (void)done;
}

// The modifiers are just what the event itself claims; pressing Alt or Shift first does not add
// them here. Tests that leave them at KMOD_NONE depend on the key state kept from earlier events.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers = KMOD_NONE,
              Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = keycode;
    e.key.keysym.mod = modifiers;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Text longer than SDL's fixed field is cut, and the result still ends in a zero.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    // SDL counts successive clicks itself: 2 marks the second press of a double click, 3 a third.
    e.button.clicks = clicks;
    return e;
}

SDL_Event Wheel(int y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Events built by the helpers above leave the SDL window number at zero, so their messages go to
// the window that has the focus. That is why SetUp gives it to m_Window.
class Win32MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless mode has to be on before the first window is created, so that no native SDL
        // window is made for it.
        win32::SetHeadless(true);
        win32::ResetMessageQueue();
        RegisterTestClasses();
        m_Window = Create("MessageTestWindow");
        ASSERT_NE(m_Window, nullptr);
        win32::SetFocus(m_Window);
        // Cleared last, so that messages sent while creating and focusing the window are not
        // counted by the test.
        g_Received.clear();
    }
    void TearDown() override {
        // Some tests destroy a window themselves, so each handle is checked first. The queue is
        // reset last, to drop whatever the destruction leaves behind.
        for (HWND w : m_Windows)
            if (win32::IsWindow(w)) win32::DestroyWindow(w);
        win32::ResetMessageQueue();
    }

    HWND Create(const char* className) {
        HWND w = win32::CreateWindowEx(0, className, "test", WS_CAPTION, 0, 0, 640, 480, nullptr, nullptr);
        m_Windows.push_back(w);
        return w;
    }

    // Takes every queued message (translating key-downs when asked).
    std::vector<MSG> Drain(bool translate = false) {
        std::vector<MSG> out;
        MSG msg;
        while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            out.push_back(msg);
            // Translating posts any WM_CHAR back to the same queue, so the next turn of the loop
            // picks it up. Nothing is dispatched here, so the window procedures do not see these
            // messages.
            if (translate) win32::TranslateMessage(&msg);
        }
        return out;
    }

    HWND m_Window = nullptr;
    std::vector<HWND> m_Windows;
};

// lParam packs the repeat count in the low 16 bits, the scan code in bits 16 to 23, and flags
// above: bit 24 extended, 29 Alt held, 30 was down before, 31 released. "A up" is thus 0xC01E0001:
// count 1, scan code 0x1E, bits 30 and 31. The virtual key follows the layout while the scan code
// follows the position, so the A position typing q gives 'Q' with 0x1E.
TEST_F(Win32MessageTest, KeysArriveAsVirtualKeysWithWindowsPacking) {
    const struct {
        const char* name;
        SDL_Event event;
        UINT message;
        WPARAM vk;
        uint32_t lParam;
    } cases[] = {
        {"A down", Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a), WM_KEYDOWN, 'A', 0x001E0001},
        {"A up", Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a), WM_KEYUP, 'A', 0xC01E0001},
        {"A held", Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 1), WM_KEYDOWN, 'A', 0x401E0001},
        {"the layout's letter", Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_q), WM_KEYDOWN, 'Q', 0x001E0001},
        {"digit", Key(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1), WM_KEYDOWN, '1', 0x00020001},
        {"left arrow is extended", Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT), WM_KEYDOWN, VK_LEFT,
         0x014B0001},
        {"right control", Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL), WM_KEYDOWN, VK_CONTROL,
         0x011D0001},
        {"left shift", Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), WM_KEYDOWN, VK_SHIFT, 0x002A0001},
        {"keypad with Num Lock", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM), WM_KEYDOWN,
         VK_NUMPAD7, 0x00470001},
        {"keypad without Num Lock", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_7, SDLK_KP_7), WM_KEYDOWN, VK_HOME,
         0x00470001},
        {"keypad Enter", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), WM_KEYDOWN, VK_RETURN,
         0x011C0001},
        {"F10 is a system key", Key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10), WM_SYSKEYDOWN, VK_F10,
         0x00440001},
        {"F12", Key(SDL_KEYUP, SDL_SCANCODE_F12, SDLK_F12), WM_KEYUP, VK_F12, 0xC0580001},
        {"Hangul", Key(SDL_KEYDOWN, SDL_SCANCODE_LANG1, SDLK_UNKNOWN), WM_KEYDOWN, VK_HANGUL, 0x00720001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty queue, so the single message counted is its own.
        win32::ResetMessageQueue();
        win32::PostSdlEvent(c.event);
        auto messages = Drain();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].hwnd, m_Window);
        EXPECT_EQ(messages[0].message, c.message);
        EXPECT_EQ(messages[0].wParam, c.vk);
        // LPARAM is signed and may be 64 bits wide. With bit 31 set it could be sign-extended, so
        // the low 32 bits are compared.
        EXPECT_EQ(static_cast<uint32_t>(messages[0].lParam), c.lParam);
    }
    // A key Windows has no code for gives nothing.
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F13, SDLK_F13));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(Win32MessageTest, AltMakesSystemKeys) {
    // Alt alone: system down and up. Alt with a key: the key is a system key, Alt's release plain.
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT));
    win32::PostSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT));
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT));
    // This event carries no Alt modifier; that Alt is held has to be remembered from the press
    // before it.
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x));
    win32::PostSdlEvent(Text("x"));  // Alt+X types nothing
    win32::PostSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x));
    win32::PostSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT));
    // Seven events give six messages, because the text is dropped. 0x20380001 is scan code 0x38
    // with the Alt bit, and 0xE02D0001 adds the two release bits for X. Both Alt releases have the
    // same lParam without the Alt bit; what differs is the message, a plain WM_KEYUP once another
    // key was used.
    const struct {
        UINT message;
        WPARAM vk;
        uint32_t lParam;
    } expected[] = {
        {WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYUP, VK_MENU, 0xC0380001},
        {WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYDOWN, 'X', 0x202D0001},
        {WM_SYSKEYUP, 'X', 0xE02D0001},       {WM_KEYUP, VK_MENU, 0xC0380001},
    };
    auto messages = Drain();
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].message, expected[i].message);
        EXPECT_EQ(messages[i].wParam, expected[i].vk);
        EXPECT_EQ(static_cast<uint32_t>(messages[i].lParam), expected[i].lParam);
    }
}

TEST_F(Win32MessageTest, AltF4ClosesTheWindowThroughTheDefaultProcedure) {
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT));
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4));
    MSG msg;
    while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) win32::DispatchMessage(&msg);
    ASSERT_GE(g_Received.size(), 2u);
    EXPECT_EQ(g_Received[1].message, WM_SYSKEYDOWN);
    // Entry 0 is the Alt press. This one is F4, scan code 0x3E with the Alt bit, which makes the
    // default procedure close the window.
    EXPECT_EQ(static_cast<uint32_t>(g_Received[1].lParam), 0x203E0001u);
    std::vector<UINT> tail;
    for (size_t i = 2; i < g_Received.size(); ++i) tail.push_back(g_Received[i].message);
    // These four are not separate key messages: the default procedure turns the key into
    // WM_SYSCOMMAND, that into WM_CLOSE, and closing destroys the window. Each step passes through
    // the recording procedure.
    EXPECT_EQ(tail, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(win32::IsWindow(m_Window));
}

TEST_F(Win32MessageTest, TypedTextAndTranslatedKeysBecomeCharacters) {
    win32::PostSdlEvent(Text("a"));
    win32::PostSdlEvent(Text("한"));  // two bytes of code page 949, lead first
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN));
    win32::PostSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN));
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c));
    win32::PostSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c));
    // Characters have two sources. Typed text arrives as WM_CHAR directly, while translation adds
    // them for control codes: Enter gives 13 and Ctrl+C gives 3. The final C without Ctrl gives
    // none, since its letter would come with a text event and would otherwise be typed twice.
    auto messages = Drain(true);
    const struct {
        UINT message;
        WPARAM wParam;
    } expected[] = {
        {WM_CHAR, 'a'}, {WM_CHAR, 0xC7},        {WM_CHAR, 0xD1},          {WM_KEYDOWN, VK_RETURN},
        {WM_CHAR, 13},  {WM_KEYUP, VK_RETURN},  {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'},
        {WM_CHAR, 3},   {WM_KEYUP, VK_CONTROL}, {WM_KEYDOWN, 'C'},
    };
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].message, expected[i].message);
        EXPECT_EQ(messages[i].wParam, expected[i].wParam);
    }
    EXPECT_EQ(static_cast<uint32_t>(messages[4].lParam), 0x001C0001u);  // the key's own lParam
}

// GetKeyState answers with a signed 16-bit value: the top bit, which makes it negative, means
// down, and the lowest bit flips with each press. It changes when a message is taken from the
// queue, not when it is posted.
TEST_F(Win32MessageTest, KeyStateFollowsTheMessagesTaken) {
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT));
    EXPECT_GE(win32::GetKeyState(VK_SHIFT), 0);  // still queued
    Drain();
    EXPECT_LT(win32::GetKeyState(VK_SHIFT), 0);
    // The message itself says just VK_SHIFT, yet the state still tells the right key from the
    // left.
    EXPECT_LT(win32::GetKeyState(VK_RSHIFT), 0);
    EXPECT_GE(win32::GetKeyState(VK_LSHIFT), 0);
    win32::PostSdlEvent(Key(SDL_KEYUP, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT));
    Drain();
    EXPECT_EQ(win32::GetKeyState(VK_SHIFT), 1);  // up, toggled once
}

TEST_F(Win32MessageTest, AsyncStateSeesButtonsBeforeTheirMessagesAreTaken) {
    win32::SetFocus(m_Window);
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    // No message has been taken yet; unlike GetKeyState, the asynchronous state changes as soon as
    // the event is posted.
    EXPECT_LT(win32::GetAsyncKeyState(VK_RBUTTON), 0);
    EXPECT_GE(win32::GetAsyncKeyState(VK_LBUTTON), 0);
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5));
    EXPECT_GE(win32::GetAsyncKeyState(VK_RBUTTON), 0);
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    Drain();
    EXPECT_LT(win32::GetAsyncKeyState(VK_CONTROL), 0);
    // On Windows the lowest bit can report a press since the previous call. The line above has
    // just asked, so it has to be clear.
    EXPECT_EQ(win32::GetAsyncKeyState(VK_CONTROL) & 1, 0);
    Drain();
}

TEST_F(Win32MessageTest, MouseMessagesUseClientPointsAndKeyFlags) {
    HWND plain = Create("MessageTestPlainWindow");
    // Set again after the second window is created, so the events go to m_Window whatever creation
    // did to the focus.
    win32::SetFocus(m_Window);
    win32::PostSdlEvent(Motion(10, 20));
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    win32::PostSdlEvent(Motion(11, 21));
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21));
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 11, 21, 2));
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11, 21, 2));
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT));
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 12, 22));
    win32::PostSdlEvent(Motion(-5, 30));
    // Wheel events from the helper have no position, so the message uses the last pointer
    // position, (-5, 30). One notch is 120, so 2 gives 240, and a flipped wheel turns 1 into -120.
    win32::PostSdlEvent(Wheel(2));
    win32::PostSdlEvent(Wheel(-1));
    win32::PostSdlEvent(Wheel(1, true));
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0, 3));
    // The button and Shift flags come from presses still held: the right button is never released,
    // so MK_RBUTTON stays on to the end. The second left press is a double click because the class
    // has CS_DBLCLKS.
    const struct {
        UINT message;
        WPARAM wParam;
        int x, y;
    } expected[] = {
        {WM_MOUSEMOVE, 0, 10, 20},
        {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
        {WM_MOUSEMOVE, MK_LBUTTON, 11, 21},
        {WM_LBUTTONUP, 0, 11, 21},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 11, 21},
        {WM_LBUTTONUP, 0, 11, 21},
        {WM_KEYDOWN, VK_SHIFT, 1, 0x2A},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, 12, 22},
        {WM_MOUSEMOVE, MK_RBUTTON | MK_SHIFT, -5, 30},
        // The wheel's point is in screen coordinates; the window is at (0, 0) here.
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON | MK_SHIFT, 240), -5, 30},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON | MK_SHIFT, -120), -5, 30},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON | MK_SHIFT, -120), -5, 30},
        {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON | MK_SHIFT, 0, 0},  // a third click is a click again
    };
    auto messages = Drain();
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].message, expected[i].message);
        EXPECT_EQ(messages[i].wParam, expected[i].wParam);
        // In the key row x and y are the two halves of lParam, 1 and 0x2A, and not a point, so
        // they are skipped.
        if (messages[i].message == WM_KEYDOWN) continue;
        // The coordinates are signed 16-bit halves. Read as unsigned, -5 would come out as 65531.
        EXPECT_EQ(GET_X_LPARAM(messages[i].lParam), expected[i].x);
        EXPECT_EQ(GET_Y_LPARAM(messages[i].lParam), expected[i].y);
    }
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(messages[9].wParam) / WHEEL_DELTA, 2);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(messages[10].wParam) / WHEEL_DELTA, -1);
    POINT cursor;
    ASSERT_TRUE(win32::GetCursorPos(&cursor));
    // The middle button press at (0, 0) came last, so a button event moves the known pointer
    // position as well as a motion does.
    EXPECT_EQ(cursor.x, 0);
    EXPECT_EQ(cursor.y, 0);

    // Without CS_DBLCLKS a second click is a plain button-down.
    win32::SetFocus(plain);
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 2));
    messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].hwnd, plain);
    EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
}

TEST_F(Win32MessageTest, FocusAndCloseEvents) {
    win32::PostSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL));
    win32::PostSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1));
    win32::PostSdlEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    win32::PostSdlEvent(Motion(2, 2));  // nothing is held any more
    win32::PostSdlEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    auto messages = Drain();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[2].message, WM_ACTIVATEAPP);
    EXPECT_EQ(messages[2].wParam, 0u);
    EXPECT_EQ(messages[3].message, WM_KILLFOCUS);
    EXPECT_EQ(messages[4].message, WM_MOUSEMOVE);
    // Losing the focus forgets the held Ctrl and left button without queuing releases for them.
    // Had they been kept, this would be MK_CONTROL | MK_LBUTTON.
    EXPECT_EQ(messages[4].wParam, 0u);
    EXPECT_EQ(messages[5].message, WM_ACTIVATEAPP);
    EXPECT_EQ(messages[5].wParam, 1u);

    // The close button: WM_CLOSE, which the default procedure turns into WM_DESTROY.
    win32::PostSdlEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    // Queued behind WM_CLOSE on purpose: it is still waiting when the window is destroyed, and has
    // to vanish with it.
    win32::PostMessage(m_Window, WM_USER, 1, 2);
    MSG msg;
    ASSERT_TRUE(win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CLOSE);
    // Emptied so that entry 0 is the WM_CLOSE about to be dispatched.
    g_Received.clear();
    win32::DispatchMessage(&msg);
    ASSERT_GE(g_Received.size(), 2u);
    EXPECT_EQ(g_Received[0].message, WM_CLOSE);
    EXPECT_EQ(g_Received[1].message, WM_DESTROY);
    EXPECT_FALSE(win32::IsWindow(m_Window));
    // What was queued for it is gone, and nothing more can be posted to it.
    EXPECT_EQ(win32::QueuedMessageCount(), 0u);
    EXPECT_FALSE(win32::PostMessage(m_Window, WM_USER, 0, 0));
}

TEST_F(Win32MessageTest, QueueFiltersQuitAndOtherThreads) {
    HWND other = Create("MessageTestPlainWindow");
    ASSERT_TRUE(win32::PostMessage(m_Window, WM_USER, 1, 0));
    ASSERT_TRUE(win32::PostMessage(other, WM_USER + 1, 2, 0));
    ASSERT_TRUE(win32::PostMessage(nullptr, WM_APP, 3, 0));
    MSG msg;
    // PM_NOREMOVE leaves the message in place, so it is still there for the second GetMessage
    // below.
    ASSERT_TRUE(win32::PeekMessage(&msg, other, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // The range filter reaches past two older messages to take the one posted to no window, which
    // leaves two in the queue.
    ASSERT_TRUE(win32::PeekMessage(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(win32::QueuedMessageCount(), 2u);
    EXPECT_FALSE(win32::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));

    // With no filter, messages come out in the order they were posted, whichever window they are
    // for.
    ASSERT_EQ(win32::GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_EQ(win32::GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 2u);

    // A message posted from another thread wakes a waiting GetMessage; WM_QUIT makes it answer 0.
    std::thread poster([] {
        // The pause gives the main thread time to be waiting inside GetMessage. Should the post
        // come first, the checks still hold.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        win32::PostQuitMessage(7);
    });
    EXPECT_EQ(win32::GetMessage(&msg, nullptr, 0, 0), 0);
    poster.join();
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    // The quit message is for no window, so dispatching it calls no procedure and answers 0.
    EXPECT_EQ(win32::DispatchMessage(&msg), 0);
}

TEST_F(Win32MessageTest, WindowsHaveRectanglesStylesAndFocus) {
    RECT rect{0, 0, 1024, 768};
    ASSERT_TRUE(win32::AdjustWindowRect(&rect, WS_CAPTION | WS_SYSMENU, false));
    // The rectangle comes back unchanged although a caption is asked for: no frame is added, so
    // client and window sizes are equal.
    EXPECT_EQ(rect.right, 1024);
    EXPECT_EQ(rect.bottom, 768);
    ASSERT_TRUE(win32::GetClientRect(m_Window, &rect));
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);

    EXPECT_FALSE(win32::IsWindowVisible(m_Window));
    win32::ShowWindow(m_Window, SW_SHOW);
    EXPECT_EQ(static_cast<DWORD>(win32::GetWindowLong(m_Window, GWL_STYLE)), WS_CAPTION | WS_VISIBLE);
    win32::SetWindowLong(m_Window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    // The new style leaves out WS_VISIBLE, yet the flag stays: replacing the style must not hide a
    // window that is shown.
    EXPECT_EQ(static_cast<DWORD>(win32::GetWindowLong(m_Window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(win32::SetWindowPos(m_Window, nullptr, 30, 40, 800, 600, SWP_FRAMECHANGED));
    ASSERT_TRUE(win32::GetWindowRect(m_Window, &rect));
    EXPECT_EQ(rect.left, 30);
    // The position and size become edges: 40 + 600 is 640. The client area starts at the same
    // corner, so the screen point (35, 50) becomes (5, 10) below.
    EXPECT_EQ(rect.bottom, 640);
    POINT p{35, 50};
    ASSERT_TRUE(win32::ScreenToClient(m_Window, &p));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 10);

    HWND other = Create("MessageTestPlainWindow");
    g_Received.clear();
    // The previous holder is returned, and both messages have already reached the procedures
    // without going through the queue: first the window losing the focus, then the one gaining it.
    EXPECT_EQ(win32::SetFocus(other), m_Window);
    ASSERT_EQ(g_Received.size(), 2u);
    EXPECT_EQ(g_Received[0].message, WM_KILLFOCUS);
    EXPECT_EQ(g_Received[0].hwnd, m_Window);
    EXPECT_EQ(g_Received[1].message, WM_SETFOCUS);
    EXPECT_EQ(g_Received[1].hwnd, other);
    EXPECT_EQ(win32::GetFocus(), other);
}

int g_Destroys = 0;

// Tries to destroy the window from inside its own destruction. The inner call has to answer false;
// if it started over, WM_DESTROY would be sent again and this would recurse.
LRESULT DestroyAgainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ++g_Destroys;
        EXPECT_FALSE(win32::DestroyWindow(window));
    }
    return win32::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(Win32MessageTest, DestroyingAgainFromWmDestroyIsRefused) {
    win32::WNDCLASS windowClass;
    windowClass.lpfnWndProc = DestroyAgainProc;
    windowClass.lpszClassName = "MessageTestDestroyAgain";
    win32::RegisterClass(windowClass);
    HWND window = Create("MessageTestDestroyAgain");
    ASSERT_NE(window, nullptr);
    // The counter is global, so it is cleared here in case the test runs more than once in a
    // process.
    g_Destroys = 0;
    EXPECT_TRUE(win32::DestroyWindow(window));
    EXPECT_EQ(g_Destroys, 1);
    EXPECT_FALSE(win32::IsWindow(window));
    // The handle is stale by now, and destroying it again is refused without calling the
    // procedure.
    EXPECT_FALSE(win32::DestroyWindow(window));
}

// With a video driver the pump reads SDL's own queue; the dummy driver needs no display.
TEST_F(Win32MessageTest, PumpReadsTheVideoDriversEvents) {
    // The hint has to be in place before SDL starts its video, and headless mode is off just while
    // this window is created. Both go back before the ASSERT, so that an early return leaves
    // nothing changed for other tests.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    win32::SetHeadless(false);
    HWND window = Create("MessageTestWindow");
    win32::SetHeadless(true);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_NE(window, nullptr);
    auto* native = static_cast<SDL_Window*>(win32::GetNativeWindow(window));
    if (!native) GTEST_SKIP() << "SDL has no dummy video driver here";
    EXPECT_EQ(win32::WindowFromNativeId(SDL_GetWindowID(native)), window);
    // Drops whatever creating the window queued, so that the loop below starts with the pushed
    // events.
    Drain();

    SDL_Event key = Key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b);
    // Here the event names its SDL window, and the message has to go to the matching handle, not
    // to the fixture's own window.
    key.key.windowID = SDL_GetWindowID(native);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    bool sawKey = false;
    MSG msg;
    // Peeking is what moves events from SDL's queue to this one; nothing in the test posts them.
    // Messages other than the key press are taken and passed over.
    while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN) {
            sawKey = true;
            EXPECT_EQ(msg.hwnd, window);
            EXPECT_EQ(msg.wParam, static_cast<WPARAM>('B'));
        }
    }
    EXPECT_TRUE(sawKey);
    EXPECT_TRUE(win32::DestroyWindow(window));
    // The lookup from handle to SDL window must be gone too, so that no caller is given a pointer
    // to a destroyed window.
    EXPECT_EQ(win32::GetNativeWindow(window), nullptr);
}

}  // namespace

/*
 * Sends window messages straight to the client's window procedure and checks what reaches the
 * current frame, the input device, the chat input and the message boxes. The fixture makes a
 * headless window and a frame that writes each call into a shared log, which the tests compare
 * with the calls they expect. Much of the state involved is global, such as the quit flag, the
 * last reported mouse point and the hooks. SetUp and TearDown put it back, and a test that changes
 * more has to undo that itself before it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocFrameTestSupport.h"
#include "core/ClientGlobals.h"
#include "net/NetMessageBoxes.h"
#include "platform/win32/Display.h"
#include "platform/win32/Window.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "shell/MainWindowProc.h"
#include "support/PlainSceneEntity.h"
#include "support/RecordingServices.h"
#include "ui/EditTextInputPoolClass.h"
#include "ui/InputDeviceClass.h"
#include "world/SceneGraphClass.h"

using frametest::CallLog;
using frametest::RecordingFrame;
using frametest::TestFrameManager;

namespace {

constexpr int32_t kTestFrame = 2;

class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::SetHeadless(true);
        // A window class name can be registered only once in a process, while SetUp runs for each
        // test. The static keeps the first result, and every later test checks that same result.
        static bool registered = [] {
            win32::WNDCLASS windowClass;
            windowClass.lpfnWndProc = MainWindowProc;
            windowClass.lpszClassName = "WindowProcTestWindow";
            return win32::RegisterClass(windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        m_Window = win32::CreateWindowEx(0, "WindowProcTestWindow", "test", WS_CAPTION, 0, 0, 640, 480,
                                         nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        g_bQuitGame = false;
        // Mouse moves are measured from the last reported point. Without this reset and the cursor
        // at (0, 0), the result would depend on the test that ran before.
        ResetLastNotifiedMousePosition();
        win32::SetCursorPos(0, 0);
        // Only frame 2 can be made. Any other id gives null, which WithoutAFrameMessagesAreSafe
        // uses to end up with no frame.
        m_Frames.m_Factory = [this](int32_t id) -> DocFrameClass* {
            return id == kTestFrame ? new RecordingFrame(id, &m_Log) : nullptr;
        };
        frametest::ChangeTo(m_Frames, kTestFrame);
        // Calls logged during the frame change are dropped, so each test starts with an empty log.
        m_Log.clear();
    }
    void TearDown() override {
        // Some tests close the window themselves. Destroying it sets the quit flag, so the flag is
        // cleared after this step and not before.
        if (win32::IsWindow(m_Window)) win32::DestroyWindow(m_Window);
        g_bQuitGame = false;
        WindowProcHooks() = MainWindowProcHooks();
        NetMessageBoxes::Recorder().Reset();
    }

    // Calls the procedure directly with no message queue in between, so the result and all effects
    // are there on return.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return MainWindowProc(m_Window, message, wParam, lParam);
    }
    // The message carries no coordinates, so the position has to come from the cursor set here.
    // Clears the log first and returns the number of frame calls the move caused.
    int MoveCursorTo(int x, int y) {
        win32::SetCursorPos(x, y);
        m_Log.clear();
        Send(WM_MOUSEMOVE);
        return static_cast<int>(m_Log.size());
    }

    HWND m_Window = nullptr;
    // Declared before m_Frames and so destroyed after it: the recording frame holds a pointer to
    // this log.
    CallLog m_Log;
    InputDeviceClass m_Input;
    TestFrameManager m_Frames;
};

TEST_F(WindowProcTest, MouseMovesReachTheFrameOnlyBeyondTwoPixels) {
    struct Move {
        int x, y;
        bool forwarded;
    };
    // A move that is not forwarded leaves the reference alone. (1, -2) is 4 away from the previous
    // point (5, 2) in both axes but only 2 from the reference (3, 0), so it is held back.
    const Move moves[] = {
        {2, 2, false},                  // exactly 2 in both axes from (0, 0)
        {3, 0, true},                   // 3 in x: forwarded, (3, 0) is the new reference
        {5, 2, false},                  // 2 and 2 from (3, 0)
        {1, -2, false},                 // 2 back in x, 2 in y
        {3, 3, true},                   // 3 in y
        {3, 3, false},  {-1, 3, true},  // 4 back in x
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.x) + "," + std::to_string(m.y));
        EXPECT_EQ(MoveCursorTo(m.x, m.y), m.forwarded ? 1 : 0);
        // The input device follows the cursor on every move.
        EXPECT_EQ(m_Input.m_CursorX, m.x);
        EXPECT_EQ(m_Input.m_CursorY, m.y);
    }
    EXPECT_EQ(GetLastNotifiedMousePosition().x, -1);
    EXPECT_EQ(GetLastNotifiedMousePosition().y, 3);
}

TEST_F(WindowProcTest, WheelDeltaBecomesWholeStepsAndTheFrameIsAlwaysCalled) {
    const struct {
        int delta;
        // One step is 120, and the division drops the remainder towards zero: -250 gives -2 and 60
        // gives 0. The frame is called even with 0 steps.
        int steps;
    } cases[] = {{240, 2}, {-120, -1}, {60, 0}, {-60, 0}, {-250, -2}};
    for (const auto& c : cases) {
        m_Log.clear();
        // The delta travels as a signed 16-bit value in the high word. Going through uint16_t
        // keeps the sign bits of a negative delta from spreading: -120 becomes 0xFF88, then
        // 0xFF880000.
        Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(c.delta)) << 16);
        ASSERT_EQ(m_Log.size(), 1u);
        EXPECT_EQ(m_Log[0], frametest::Call("OnMouseWheel", c.steps)) << c.delta;
    }
}

TEST_F(WindowProcTest, ButtonsMoveThePointsAndButtonWords) {
    m_Input.m_CursorX = 7;
    m_Input.m_CursorY = 8;
    // A button message moves the current point into the previous one and then takes its own point
    // from lParam. The values 7 and 8 were set by hand to make that visible.
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(100, 200));
    EXPECT_EQ(m_Input.m_PrevX, 7);
    EXPECT_EQ(m_Input.m_PrevY, 8);
    EXPECT_EQ(m_Input.m_CursorX, 100);
    EXPECT_EQ(m_Input.m_CursorY, 200);
    EXPECT_EQ(m_Input.m_LeftButton, 1);
    EXPECT_EQ(GetLastNotifiedMousePosition().x, 100);

    // The second press of a double click arrives as its own message in place of a normal
    // button-down, so it must set the button word too.
    Send(WM_RBUTTONDBLCLK, 0, MAKELPARAM(101, 201));
    EXPECT_EQ(m_Input.m_RightButton, 1);
    Send(WM_LBUTTONUP, 0, MAKELPARAM(102, 202));
    EXPECT_EQ(m_Input.m_LeftButton, 0);
    EXPECT_EQ(m_Input.m_RightButton, 1);
    Send(WM_RBUTTONUP, 0, MAKELPARAM(103, 203));
    EXPECT_EQ(m_Input.m_RightButton, 0);
    EXPECT_EQ(m_Input.m_PrevX, 102);
    EXPECT_EQ(m_Input.m_CursorY, 203);

    // A move within 2 pixels of the last button point is not reported.
    EXPECT_EQ(MoveCursorTo(105, 205), 0);

    // The middle button and focus loss reach no frame; focus loss clears the button words.
    m_Log.clear();
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
    Send(WM_MBUTTONDOWN);
    Send(WM_MBUTTONUP);
    Send(WM_KILLFOCUS);
    // No button-up was sent, so only the focus loss can have cleared the word.
    EXPECT_EQ(m_Input.m_LeftButton, 0);
    EXPECT_EQ(m_Log, (CallLog{"OnLButtonDown"}));
}

TEST_F(WindowProcTest, MessagesReachTheirFrameOperationsWithTheirResults) {
    const struct {
        UINT message;
        WPARAM wParam;
        LRESULT result;
        const char* call;  // null: the frame is not called
    } cases[] = {
        {WM_KEYDOWN, 65, 0, "OnKeyDown(65,5)"},
        {WM_KEYUP, 65, 0, "OnKeyUp(65,5)"},
        {WM_CHAR, 97, 0, "OnChar(97,5)"},
        {WM_SYSKEYUP, 65, 0, "OnSysKey(65,5)"},
        {WM_SYSCHAR, 97, 0, nullptr},
        {WM_IME_COMPOSITION, 0, 0, nullptr},
        {WM_IME_CHAR, 0, 0, nullptr},
        {WM_COMMAND, 0, 1, nullptr},
        {WM_CLEAR, 0, 1, nullptr},
        {WM_UNDO, 0, 1, nullptr},
        {WM_LBUTTONDBLCLK, 0, 0, "OnLButtonDblClk"},
        {WM_RBUTTONDOWN, 0, 0, "OnRButtonDown"},
    };
    for (const auto& c : cases) {
        m_Log.clear();
        // Each message is sent with lParam 5, which is the second number in the expected calls.
        EXPECT_EQ(Send(c.message, c.wParam, 5), c.result) << c.message;
        EXPECT_EQ(m_Log.size(), c.call ? 1u : 0u) << c.message;
        // The size check above does not stop the test, so an empty log must not be indexed here.
        if (c.call && !m_Log.empty()) {
            EXPECT_EQ(m_Log[0], c.call);
        }
    }
}

TEST_F(WindowProcTest, AltAloneStaysAwayFromTheDefaultHandlingButAltF4Closes) {
    // Alt reaches the frame; the default handling never sees a wParam of VK_MENU, whatever the message:
    // even a close request carrying it leaves the window up.
    EXPECT_EQ(Send(WM_SYSKEYDOWN, VK_MENU, KF_ALTDOWN_BIT), 0);
    EXPECT_EQ(m_Log, (CallLog{frametest::Call("OnSysKey", VK_MENU, KF_ALTDOWN_BIT)}));
    Send(WM_CLOSE, VK_MENU);
    EXPECT_TRUE(win32::IsWindow(m_Window));
    EXPECT_FALSE(g_bQuitGame);

    // Alt+F4 goes on to the default handling, which closes the window; its destruction sets the quit flag.
    m_Log.clear();
    Send(WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_BIT);
    EXPECT_EQ(m_Log, (CallLog{frametest::Call("OnSysKey", VK_F4, KF_ALTDOWN_BIT)}));
    EXPECT_FALSE(win32::IsWindow(m_Window));
    EXPECT_TRUE(g_bQuitGame);
}

TEST_F(WindowProcTest, ScreenSaverPowerDownAndKeyMenuAreRefused) {
    // Windows uses the low four bits of this wParam itself. The last case sets one of them, so the
    // command must be compared with those bits masked off.
    for (WPARAM command : {SC_SCREENSAVE, SC_MONITORPOWER, SC_KEYMENU, SC_SCREENSAVE | 0x2}) {
        EXPECT_EQ(Send(WM_SYSCOMMAND, command), 1) << command;
    }
    EXPECT_TRUE(win32::IsWindow(m_Window));
    Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(win32::IsWindow(m_Window));
}

TEST_F(WindowProcTest, WithoutAFrameMessagesAreSafe) {
    // The factory gives null for frame 4, so carrying out this request in ProcessInput leaves the
    // manager with no current frame.
    g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrameKeep, 4);
    m_Frames.ProcessInput(0.0);
    ASSERT_FALSE(m_Frames.HasCurrentFrame());
    for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL}) {
        Send(message, 1, MAKELPARAM(10, 10));
    }
    EXPECT_EQ(MoveCursorTo(50, 50), 0);
    // The mouse point is noted even when there is no frame to tell.
    EXPECT_EQ(GetLastNotifiedMousePosition().x, 50);
}

TEST_F(WindowProcTest, ChatKeysNeedAChatInputAndALocalPlayer) {
    HWND savedMain = g_hWnd;
    g_hWnd = m_Window;
    EditTextInputPoolClass pool;
    testsupport::RecordingSound sound;
    std::vector<std::string>& sounds = sound.sounds;
    std::vector<bool> ownerKeys;
    // The window procedure asks the scene graph for the local player, as the client wires it.
    InstallInterfaceWiring();
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    SceneGraphClass::SetInstance(&graph);
    testsupport::PlainSceneEntity player(HalixID2(0x30180, 77), D3DXVECTOR3(0, 0, 0));
    // Stands in for the chat window's key handler (the test builds no window manager to find it by).
    EditTextInputPoolClass::GetHooks().ownerKeyHandler = [&](EditTextInputClass*, bool activate) {
        ownerKeys.push_back(activate);
        return true;
    };
    {
        // The inner block destroys the box while the pool and the key handler still exist.
        EditTextInputClass box(0, 0, 100, 18, 64, 0);

        // Enter without a chat input, then without a local player: nothing happens.
        Send(WM_CHAR, 13);
        pool.SetChatInput(&box);
        Send(WM_CHAR, 13);
        EXPECT_TRUE(sounds.empty());
        EXPECT_FALSE(box.HasFocus());

        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(player.GetSceneKey());
        // An ordinary letter neither plays the sound nor gives the box the focus, even with the
        // chat input and the player in place.
        Send(WM_CHAR, 'a');
        EXPECT_TRUE(sounds.empty());
        Send(WM_CHAR, 92);
        EXPECT_EQ(ownerKeys, std::vector<bool>{true}) << "the backslash reaches the chat window's handler";
        EXPECT_FALSE(box.HasFocus());
        Send(WM_CHAR, 13);
        EXPECT_TRUE(box.HasFocus());
        // One sound belongs to the backslash and one to the last Enter. Only Enter gives the box
        // the focus; the backslash leaves that to the handler.
        EXPECT_EQ(sounds, (std::vector<std::string>{"chat_up.wav", "chat_up.wav"}));
        // The frame saw every character first.
        EXPECT_EQ(m_Log.size(), 5u);
    }
    // The handler refers to local variables of this test, so it must be gone before they are. The
    // player likewise leaves the graph before either is destroyed.
    EditTextInputPoolClass::GetHooks() = EditTextInputPoolClass::Hooks{};
    graph.RemoveEntity(&player);
    SceneGraphClass::SetInstance(nullptr);
    g_hWnd = savedMain;
}

TEST_F(WindowProcTest, FocusLossClearsTheGameFramesKeys) {
    // This frame is not the manager's current one; it is enough that it exists for the focus loss
    // to reach it.
    GameDocFrameClass game;
    Send(WM_KILLFOCUS);
    EXPECT_EQ(game.m_KeyStateClears, 1);
}

TEST_F(WindowProcTest, NetworkErrorBoxOnlyForThisWindow) {
    // wParam names the window the message is meant for. A value that is not this window's handle
    // must raise no box.
    Send(WM_NETWORK_ERROR_BOX, 12345);
    EXPECT_FALSE(NetMessageBoxes::Instance().HasNetworkError());
    Send(WM_NETWORK_ERROR_BOX, reinterpret_cast<WPARAM>(m_Window));
    ASSERT_EQ(NetMessageBoxes::Recorder().Boxes().size(), 1u);
    EXPECT_EQ(NetMessageBoxes::Recorder().Boxes()[0].key, HalixID2(0x10000, 10000));
    EXPECT_TRUE(NetMessageBoxes::Instance().HasNetworkError());
}

TEST_F(WindowProcTest, DiagnosticChatLineGoesToTheChatWindowWhenSet) {
    testsupport::RecordingChat chat;
    Send(WM_DIAGNOSTIC_CHAT_LINE);  // no callback: nothing
    EXPECT_TRUE(chat.processed.empty());
    // Stands in for the chat window's diagnostic line (chat and social, not built yet).
    WindowProcHooks().diagnosticMessage = [] { return "/who"; };
    // The text the callback returns is handed to the chat for processing. TearDown puts the empty
    // hooks back.
    Send(WM_DIAGNOSTIC_CHAT_LINE);
    EXPECT_EQ(chat.processed, std::vector<std::string>{"/who"});
}

}  // namespace

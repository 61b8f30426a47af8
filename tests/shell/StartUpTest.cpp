/*
 * Runs the client's whole start-up inside the test process and checks what it leaves behind: exit
 * code, message boxes, log lines, globals and windows. Start sets the working folder and the
 * process arguments, queues a quit message and calls WinMain, so a successful start passes through
 * the main loop and the shutdown and returns. The fixture replaces the log sink, the process exit
 * and the option folder with its own, and restores the globals afterwards because they outlive a
 * test. The last two tests go further and launch real child processes, a reporter script and the
 * built client.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FailingProgramFolder.h"
#include "ScratchProgramFolder.h"
#include "ZeravVersion.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLaunchSettings.h"
#include "core/ClientLog.h"
#include "core/DxDiagInfo.h"
#include "core/HalixException.h"
#include "core/HalixSystemClass.h"
#include "platform/d3d9/DXUT.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"
#include "shell/CGameOptionStore.h"
#include "shell/GameClientManagerClass.h"
#include "shell/ProductConstants.h"
#include "shell/WinMain.h"
#include "support/TempDir.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"

namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Together with the null device set below, this lets WinMain run on a machine without a
        // desktop or a graphics card.
        win32::SetHeadless(true);
        win32::ClearMessageBoxAnswers();
        win32::ClearMessageBoxHistory();
        win32::ResetMessageQueue();
        // Start changes the working folder and WinMain the start folder, so both are saved before
        // a test can touch them.
        m_OldDirectory = win32::GetCurrentDirectory();
        m_OldStartDirectory = g_StartDirectory;
        CFeatureSwitch::Instance().ClearValues();
        g_ClientLaunchSettings = ClientLaunchSettings{};
        g_bQuitGame = false;
        SetClientLogSink([this](std::string_view line) { m_Log.emplace_back(line); });
        SetClientLogToStderr(false);
        DXUTForceNullDevice(true);
        m_ExitCodes.clear();
        // The hook records the code where the process would otherwise end, so WinMain returns to
        // the test and an empty list means that the shutdown was not reached.
        win32::SetExitProcessHook([this](UINT code) { m_ExitCodes.push_back(code); });
        // Each start reads and writes the options of its own folder.
        m_OptionFolder = static_cast<const std::function<std::string()>&>(CGameOptionStore::Folder());
        CGameOptionStore::Folder() = [this] { return m_Dir.Path(); };
    }

    void TearDown() override {
        // A test may already have closed the window, so the handle is checked before it is
        // destroyed.
        if (g_hWnd && win32::IsWindow(g_hWnd)) win32::DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        g_bQuitGame = false;
        // Leaves the temporary folder before the m_Dir member is destroyed, since Start made it
        // the working folder.
        win32::SetCurrentDirectory(m_OldDirectory);
        // The client's start folder names where later tests' windows read their layouts.
        g_StartDirectory = m_OldStartDirectory;
        CFeatureSwitch::Instance().ClearValues();
        win32::ClearMessageBoxAnswers();
        // The sink, the exit hook and the option folder hold lambdas that capture this fixture.
        // Each has to be replaced before the fixture is gone, or a later call would reach a dead
        // object.
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
        win32::SetExitProcessHook(nullptr);
        DXUTShutdown();
        DXUTForceNullDevice(false);
        win32::SetModuleFileNameForTesting("");
        // A finished start leaves objects such as the variable manager alive, and the tests read
        // them after Start returns; they are released only here.
        ReleaseStartUpObjectsForTesting();
        CGameOptionStore::Folder() = m_OptionFolder;
    }

    // Returns WinMain's exit code. A null argument leaves only the program name in argv, which is
    // a start without the launcher. Whatever the client should find in the folder, such as
    // config.cfg, has to be written before the call.
    int Start(const char* argument, const testsupport::TempDir& folder) {
        EXPECT_TRUE(win32::SetCurrentDirectory(folder.Path()));
        std::vector<const char*> argv{"zerav"};
        if (argument) argv.push_back(argument);
        // The launcher's argument travels this way, as WinMain itself gets an empty command line.
        // The vector lives until WinMain has returned, so the pointers stay valid throughout.
        win32::SetProcessArguments(static_cast<int>(argv.size()), argv.data());
        // The main loop ends in its first pass.
        win32::PostQuitMessage(0);
        return WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr, "", SW_SHOW);
    }

    // Matches any part of a line, so a test need not know what the log puts before or after the
    // text.
    bool Logged(std::string_view part) const {
        for (const std::string& line : m_Log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::string m_OldDirectory;
    std::string m_OldStartDirectory;
    std::function<std::string()> m_OptionFolder;
    std::vector<std::string> m_Log;
    std::vector<UINT> m_ExitCodes;
    testsupport::TempDir m_Dir;
    // What the client writes into its program folder (ID.dat) stays out of the test binary's folder.
    shelltest::ScratchProgramFolder m_ScratchProgram;
};

// The refused field is the third one, JP. The null globals below show that the check comes before
// the window and the tables are made.
TEST_F(StartUpTest, ForeignNationStopsBeforeAnythingIsCreated) {
    EXPECT_EQ(Start("http://login.example&1&JP", m_Dir), kStartUpFailed);
    auto boxes = win32::MessageBoxHistory();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Invalid Nation Code!!");
    EXPECT_EQ(boxes[0].caption, "Zerav");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(g_hWnd, nullptr);
    EXPECT_EQ(g_pDxDiagInfo, nullptr);
    EXPECT_EQ(g_pTextTable, nullptr);
}

TEST_F(StartUpTest, WithoutTheLauncherTheUserIsAskedFirst) {
    const struct {
        const char* answer;
        int exitCode;
        bool windowMade;
    } cases[] = {{"no", kStartUpAborted, false}, {"yes", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // SetUp runs once for both cases, so the history is emptied here for the count below to
        // cover a single start.
        win32::ClearMessageBoxHistory();
        ASSERT_TRUE(win32::PushMessageBoxAnswers(c.answer));
        EXPECT_EQ(Start(nullptr, m_Dir), c.exitCode);
        auto boxes = win32::MessageBoxHistory();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Execution Warning!");
        EXPECT_EQ(boxes[0].type, MB_YESNO);
        // The text is kept in code page 949 and only converted to be shown.
        EXPECT_NE(win32::CodePageToUtf8(boxes[0].text).find("런처"), std::string::npos);
        EXPECT_EQ(boxes[0].text.find("런처"), std::string::npos);
        EXPECT_EQ(g_hWnd != nullptr, c.windowMade);
        // The window of one case would make the null check of the next one meaningless, so it is
        // destroyed and the handle cleared.
        if (g_hWnd) win32::DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
        EXPECT_EQ(g_ClientLaunchSettings.m_LoginAddress, "");
        EXPECT_EQ(g_ClientLaunchSettings.m_NotInfoSite, 0);
    }
}

TEST_F(StartUpTest, RunsTheClientAndShutsDown) {
    // The argument splits at each & into address, video flag, nation and test flag. The address
    // loses its trailing slash and kr is stored as KR.
    EXPECT_EQ(Start("http://login.example/&0&kr&1", m_Dir), 0);
    EXPECT_TRUE(win32::MessageBoxHistory().empty());

    const ClientLaunchSettings& settings = g_ClientLaunchSettings;
    EXPECT_EQ(settings.m_LoginAddress, "http://login.example");
    EXPECT_EQ(settings.m_ServerListMode, 1);
    EXPECT_EQ(settings.m_VideoFlag, 0);
    EXPECT_EQ(settings.m_NotInfoSite, 1);
    EXPECT_EQ(settings.m_Nation, "KR");
    EXPECT_EQ(settings.m_TestFlag, 1);
    EXPECT_EQ(settings.m_Version,
              std::to_string(ZERAV_VERSION_MAJOR) + "," + std::to_string(ZERAV_VERSION_MINOR) + "," +
                  std::to_string(ZERAV_VERSION_PATCH) + "," + std::to_string(ZERAV_VERSION_TWEAK));
    EXPECT_EQ(g_StartDirectory, win32::GetCurrentDirectory());

    ASSERT_TRUE(win32::IsWindow(g_hWnd));
    RECT client;
    ASSERT_TRUE(win32::GetClientRect(g_hWnd, &client));
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    // "WINDOWFULLSCREEN" defaults to 1 and "WINDOWMODE" to 0: a borderless window over the screen.
    EXPECT_EQ(static_cast<DWORD>(win32::GetWindowLong(g_hWnd, GWL_STYLE)) & 0x00CA0000u, 0u);
    RECT window;
    ASSERT_TRUE(win32::GetWindowRect(g_hWnd, &window));
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);

    EXPECT_NE(HalixSystemClass::GetInstance(), nullptr);
    EXPECT_NE(CVariableManagerClass::GetInstance(), nullptr);
    // Every manager was created, the loop ran and the shutdown ended the process with 0.
    EXPECT_EQ(CBugReport::Current().GetStepText(), "");
    EXPECT_TRUE(Logged("start-up: (all managers created)"));
    EXPECT_EQ(m_ExitCodes, std::vector<UINT>{0});
    const std::string summary = CBugReport::Current().GetSysinfo();
    EXPECT_NE(summary.find(", PhysicalMemory:"), std::string::npos);
    EXPECT_NE(summary.find("MB RAM"), std::string::npos);
    // A missing data folder is logged and does not stop the start. With the folder present there
    // is nothing to expect, so the check depends on where the tests run.
    if (!win32::DirectoryExists(win32::GetModuleFolder() + "/data")) {
        EXPECT_TRUE(Logged("no data folder"));
    }

    // The failure path's tear-down leaves none of these behind.
    EXPECT_EQ(GameClientManagerClass::GetInstance(), nullptr);
    EXPECT_EQ(g_pDxDiagInfo, nullptr);
    EXPECT_EQ(g_pTextTable, nullptr);
    EXPECT_EQ(g_pReservedDefTable, nullptr);

    // Closing the window reaches WM_DESTROY, which ends the game.
    ASSERT_TRUE(win32::PostMessage(g_hWnd, WM_CLOSE, 0, 0));
    // Start has returned and no loop is running any more, so the test empties the queue itself to
    // deliver the close and the messages that follow from it.
    MSG msg;
    while (win32::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) win32::DispatchMessage(&msg);
    EXPECT_TRUE(g_bQuitGame);
    EXPECT_FALSE(win32::IsWindow(g_hWnd));
}

TEST_F(StartUpTest, TranslationModeNeedsTheSwitchTheFolderAndAYes) {
    // The first three cases each fail one condition. A value of 0.5 is stored as it stands but
    // does not switch the mode on, a missing folder means no question, and a no leaves the mode
    // off. The last case shows that the folder is found whatever its letter case.
    const struct {
        const char* value;
        const char* folder;  // made under the working folder, or null
        const char* answer;
        bool asked;
        bool enabled;
    } cases[] = {
        {"0.5", "_DevZerav_/TransWork/MergeOut", "yes", false, false},
        {"1", nullptr, "yes", false, false},
        {"1", "_DevZerav_/TransWork/MergeOut", "no", true, false},
        {"1", "_devzerav_/transwork/mergeout", "yes", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + (c.folder ? c.folder : "-") + " " + c.answer);
        // A new folder for each case, because a MergeOut folder left by the case before would meet
        // the folder condition of the next.
        testsupport::TempDir dir;
        dir.Write("config.cfg", std::string("setvariable ZERAVTRANS_MODE ") + c.value + "\n");
        if (c.folder) dir.Write(std::string(c.folder) + "/keep", "");
        CFeatureSwitch::Instance().ClearValues();
        // The first two cases ask nothing and leave their yes in the queue. Without this line the
        // third case would take that old yes instead of its own no.
        win32::ClearMessageBoxAnswers();
        win32::ClearMessageBoxHistory();
        ASSERT_TRUE(win32::PushMessageBoxAnswers(c.answer));

        EXPECT_EQ(Start("http://login.example", dir), 0);
        EXPECT_FLOAT_EQ(CVariableManagerClass::GetInstance()->GetFloat("ZERAVTRANS_MODE"),
                        std::strtof(c.value, nullptr));
        auto boxes = win32::MessageBoxHistory();
        // The caption and the stored value keep this spelling with backslashes, even in the last
        // case, where the folder on disk is in lower case.
        const std::string folder = g_StartDirectory + "\\_DevZerav_\\TransWork\\MergeOut";
        if (c.asked) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "You Are Trying TransMode. Continue? (Y/N)");
            EXPECT_EQ(boxes[0].caption, folder);
            EXPECT_EQ(boxes[0].type, MB_YESNO);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(CFeatureSwitch::Instance().GetInt("TRANSMODE"), c.enabled ? 1 : 0);
        // A null result means that the value was never set, so the enabled case asserts on it
        // before building a string from the pointer.
        const char* stored = CFeatureSwitch::Instance().GetString("TRANSMODEDIR");
        if (c.enabled) {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(std::string(stored), folder);
        } else {
            EXPECT_EQ(stored, nullptr);
        }
        if (g_hWnd) win32::DestroyWindow(g_hWnd);
        g_hWnd = nullptr;
    }
}

// A config.cfg that is a device reads as no config.cfg; start-up goes on.
TEST_F(StartUpTest, ConfigFileThatIsADeviceIsNotRead) {
    // Reading /dev/zero never comes to an end, so a start-up that read the link like an ordinary
    // file would not return.
    ASSERT_EQ(symlink("/dev/zero", m_Dir.Join("config.cfg").c_str()), 0);
    EXPECT_EQ(Start("http://login.example", m_Dir), 0);
    EXPECT_EQ(CVariableManagerClass::GetInstance()->FindVariable("WINDOWMODE"), nullptr);
    EXPECT_TRUE(Logged("start-up: (all managers created)"));
}

// The manager already told the user; start-up adds no box, never runs the loop and fails.
TEST_F(StartUpTest, FailedThreeDStartUpShowsOneBoxAndEndsStartUp) {
    // Has to exist before Start runs and stay in scope until it returns, as it makes the 3D
    // start-up fail.
    shelltest::FailingProgramFolder program;
    EXPECT_EQ(Start("http://login.example", m_Dir), kStartUpFailed);
    auto boxes = win32::MessageBoxHistory();
    // An assertion and not an expectation, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, shelltest::FailingProgramFolder::kText);
    EXPECT_EQ(boxes.back().caption, shelltest::FailingProgramFolder::kCaption);
    // Before it only the 3D engine's own Gem.cfg box.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(m_ExitCodes.empty()) << "the main loop and its shutdown never ran";
    EXPECT_FALSE(Logged("shutdown: done"));
    EXPECT_EQ(GameClientManagerClass::GetInstance(), nullptr);
    EXPECT_EQ(g_pTextTable, nullptr);
}

// Throws only for WM_USER. The messages sent while the window is created and destroyed go to the
// default procedure, so the test can make and remove the window without an exception of its own.
LRESULT ThrowingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) throw HalixException(7, "device lost for good", "ThrowingProc");
    return win32::DefWindowProc(window, message, wParam, lParam);
}

// An engine error escaping the main loop starts the error reporter, tears down and fails.
TEST_F(StartUpTest, EngineErrorInTheMainLoopEndsStartUpWithAFailure) {
    win32::WNDCLASS windowClass;
    windowClass.lpfnWndProc = ThrowingProc;
    windowClass.lpszClassName = "StartUpTestThrower";
    win32::RegisterClass(windowClass);
    HWND thrower = win32::CreateWindowEx(0, "StartUpTestThrower", "", 0, 0, 0, 1, 1, nullptr, nullptr);
    ASSERT_NE(thrower, nullptr);
    // The message is posted and not sent, so the exception rises when WinMain's loop dispatches it
    // and not in this call.
    ASSERT_TRUE(win32::PostMessage(thrower, WM_USER, 0, 0));

    EXPECT_EQ(Start("http://login.example&0&KR&0", m_Dir), kStartUpFailed);
    // This window belongs to the test, so the client's tear-down does not account for it. The
    // queue is reset as well, since the loop was left by an exception and the quit message may
    // still be waiting.
    win32::DestroyWindow(thrower);
    win32::ResetMessageQueue();
    // No reporter is built beside the tests, so the attempt is logged.
    EXPECT_TRUE(Logged("cannot start the error reporter"));
    EXPECT_TRUE(Logged(kErrorReporterName));
    EXPECT_TRUE(m_ExitCodes.empty());
    EXPECT_EQ(GameClientManagerClass::GetInstance(), nullptr);
    EXPECT_EQ(g_pDxDiagInfo, nullptr);
    EXPECT_EQ(g_pTextTable, nullptr);
    EXPECT_EQ(g_pReservedDefTable, nullptr);
}

TEST_F(StartUpTest, ErrorReporterGetsTheReportAsItsOneArgument) {
    // The script writes its first argument to report.tmp and then renames it, so report.txt
    // appears only with its full contents and the loop below cannot read half a report. The printf
    // adds no newline, which allows an exact comparison.
    std::string script =
        m_Dir.Write(kErrorReporterName,
                    "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/report.tmp\"\n"
                    "mv \"$(dirname \"$0\")/report.tmp\" \"$(dirname \"$0\")/report.txt\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    // Holds quotes, an ampersand, a semicolon, a newline and a command substitution. If a shell
    // parsed the text on its way, it would be split or changed and the comparison would fail.
    const std::string report = "Resource Failed! \"a b\" & c;\n$(no)";
    ASSERT_TRUE(StartErrorReporter(m_Dir.Path(), report));
    std::string written;
    // Polls up to 500 times with 10 ms between, about 5 s, and stops as soon as the file is there.
    for (int i = 0; i < 500 && !win32::FileExists(m_Dir.Join("report.txt")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testsupport::ReadWholeFile(m_Dir.Join("report.txt")), report);

    // A folder without the reporter gives false and a log line, not an exception.
    testsupport::TempDir empty;
    EXPECT_FALSE(StartErrorReporter(empty.Path(), report));
    EXPECT_TRUE(Logged("cannot start the error reporter"));
}

// The program itself: exit codes of its failures, and answers from ZERAV_MSGBOX_ANSWERS.
TEST_F(StartUpTest, ProgramExitCodes) {
    // The client may lie in the folder above the test binary or in a src folder beside it. If
    // neither has it, the test is skipped, not failed.
    std::string program = m_ScratchProgram.BinaryFolder() + "/../zerav";
    if (!win32::FileExists(program)) program = m_ScratchProgram.BinaryFolder() + "/../src/zerav";
    if (!win32::FileExists(program)) GTEST_SKIP() << "the client is not built beside the tests";
    const struct {
        const char* environment;
        // The single quotes belong to the argument's text: the command goes through a shell, where
        // a bare & would end it and put it in the background.
        const char* argument;
        // Written as numbers because this is what a parent process sees, which is only eight bits
        // wide: 255 after a no, 1 for a refused nation and 0 for a client that ran and was ended.
        int exitCode;
    } cases[] = {
        {"ZERAV_MSGBOX_ANSWERS=no", "", 255},
        {"ZERAV_MSGBOX_ANSWERS=yes", "", 0},
        {"", "'http://login.example&1&JP'", 1},
        {"", "'http://login.example&0&KR&0'", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.argument);
        // A client that runs is ended as the desktop would end it, with a TERM. A TERM that comes before
        // start-up has finished ends it with 143: a loaded machine gets a longer wait (a client starting
        // beside the end-to-end runs on two cores has taken over thirty seconds).
        int status = 0;
        // With --preserve-status, timeout passes on the client's own exit code instead of its 124,
        // and -k 20 kills a client that is still there 20 s after the TERM. A result of 143, which
        // is 128 plus 15, leads to the next longer wait, and anything else ends the loop. If the
        // 90 s run also gives 143, the comparison below fails.
        for (int seconds : {3, 10, 30, 90}) {
            std::string command = "cd '" + m_Dir.Path() + "' && env ZERAV_HEADLESS=1 ZERAV_D3D9=null " +
                                  c.environment + " timeout --preserve-status -k 20 -s TERM " +
                                  std::to_string(seconds) + " '" + program + "' " + c.argument +
                                  " >/dev/null 2>&1";
            status = std::system(command.c_str());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 128 + SIGTERM) break;
        }
        // The exit status is meaningful only for a normal exit, so this is asserted first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    }
}

}  // namespace

/*
 * Starts the client, runs it and turns the outcome into an exit code. WinMain first records the
 * start folder and module path, because crash capture, the report file and the reporter's location
 * are derived from them. It then reads the command line, gathers system information, creates the
 * window, loads config.cfg and the tables, and only then builds and runs the client manager.
 * SetStepText marks progress for the bug report along the way. A normal end and a caught exception
 * both pass through TearDown.
 */
#include "shell/WinMain.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ClientLaunchSettings.h"
#include "core/ClientLog.h"
#include "core/DxDiagInfo.h"
#include "core/HalixException.h"
#include "core/HalixSystemClass.h"
#include "core/LoginState.h"
#include "core/PerformanceTime.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/CrashCapture.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"
#include "platform/win32/Version.h"
#include "platform/win32/Window.h"
#include "render/Halix3DClass.h"
#include "shell/GameClientManagerClass.h"
#include "shell/LaunchCommandLine.h"
#include "shell/MainWindowProc.h"
#include "shell/ProductConstants.h"
#include "shell/WiringCheck.h"
#include "tables/CReservedDefTable.h"
#include "tables/CTextTable.h"

namespace {

constexpr DWORD kMainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kMainWindowIcon = 102;

// Created once and kept to the end of the process; a second start-up (tests) replaces them.
std::unique_ptr<HalixSystemClass> s_pSystem;
std::unique_ptr<CVariableManagerClass> s_pVariables;

// Gives the bug report the latest start-up step, so a report can show how far the start came.
void SetStepText(std::string_view text) {
    CBugReport::Current().SetStepText(text);
}

// The folder part of a path, cut at its last separator of either kind.
std::string FolderOf(const std::string& path) {
    // A path without a separator comes back whole, so "." stays ".". With both kinds present the
    // later one counts: "C:\\game/bin\\client.exe" becomes "C:\\game/bin".
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return path;
    return path.substr(0, cut);
}

std::string LauncherWarningText() {
    // The literal is UTF-8, while the message box is given code page text. It asks the player to
    // start through the launcher and whether to go on regardless.
    return win32::Utf8ToCodePage(
        "런처 프로그램을 통해 게임을 실행해 주십시오.\n"
        "그래도 계속 실행하시겠습니까?");
}

// Translation mode needs three things in turn: ZERAVTRANS_MODE of at least 1, the work folder
// under the start directory, and a Yes from the user. Missing any of them leaves the feature
// switches untouched. It reads a variable, so config.cfg must be loaded first.
void AskForTranslationMode(const std::string& startDirectory) {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    if (!variables || variables->GetFloat("ZERAVTRANS_MODE") < 1.0f) return;
    std::string folder = startDirectory + "\\_DevZerav_\\TransWork\\MergeOut";
    if (!win32::DirectoryExists(folder)) return;
    if (win32::MessageBox(nullptr, "You Are Trying TransMode. Continue? (Y/N)", folder, MB_YESNO) != IDYES)
        return;
    CFeatureSwitch::Instance().SetInt("TRANSMODE", 1);
    CFeatureSwitch::Instance().SetString("TRANSMODEDIR", folder);
}

// Accepts a null manager, which is what remains when its constructor throws. The manager goes
// first, while the tables and the system information still exist.
void TearDown(GameClientManagerClass* manager, std::unique_ptr<CTextTable>& textTable) {
    if (manager) {
        manager->ReleaseUserCtrlManager();
        // Unpublished before the delete, so nothing can fetch the instance while it is being
        // destroyed. Another published manager is left in place.
        if (GameClientManagerClass::GetInstance() == manager) GameClientManagerClass::SetInstance(nullptr);
        delete manager;
    }
    delete g_pDxDiagInfo;
    g_pDxDiagInfo = nullptr;
    delete g_pReservedDefTable;
    g_pReservedDefTable = nullptr;
    // The global only borrows the table, so it is cleared before the owner frees it, and only if
    // it still points to this one.
    if (g_pTextTable == textTable.get()) g_pTextTable = nullptr;
    textTable.reset();
}

}  // namespace

// The width and height are those of the client area, which the game draws into; the outer window
// is larger.
HWND CreateMainWindow(HINSTANCE instance, const char* name, int width, int height) {
    win32::WNDCLASS windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.iconResource = kMainWindowIcon;
    windowClass.lpszClassName = name;
    win32::RegisterClass(windowClass);  // already there when start-up runs again
    // AdjustWindowRect moves the edges outward, so left and top can turn negative and the size
    // must be taken as a difference. With borders of 3 on each side, a width of 800 becomes -3 to
    // 803, which is 806.
    RECT rect{0, 0, width, height};
    win32::AdjustWindowRect(&rect, kMainWindowStyle, false);
    return win32::CreateWindowEx(0, name, name, kMainWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                 rect.right - rect.left, rect.bottom - rect.top, nullptr, instance);
}

// True means only that the reporter process was started. The report text is handed to it as its
// argument, and a failure is written to the log.
bool StartErrorReporter(std::string_view programFolder, std::string_view report) {
    std::string program = std::string(programFolder) + "\\" + kErrorReporterName;
    if (win32::CreateProcess(program, report)) return true;
    ClientLog("engine error: cannot start the error reporter %s", win32::HostPath(program).c_str());
    return false;
}

// The programs installed beside the client: beside the executable, or beside the module a test names.
static std::string ReporterFolder() {
    // Without a separate game folder the place comes from g_ModuleFileName, which must therefore
    // be set before this is called.
    return win32::GameFolder().empty() ? FolderOf(g_ModuleFileName) : win32::GetExecutableFolder();
}

// The crash dump lies beside the program; the reporter beside it sends it as a bug report to the hosts
// config.cfg names, and mails a buffer overrun's dump only where the configuration names a mail server.
static win32::CrashReportSettings CrashSettings(const CVariableManagerClass* variables) {
    win32::CrashReportSettings crash;
    const std::string folder = FolderOf(g_ModuleFileName);
    // With a game folder of its own the dump goes to the user's state folder, and the reporter stays
    // beside the executable.
    crash.dumpPath = win32::WritableHostPath(folder + "\\zvmini.dmp");
    crash.reporterPath = win32::HostPath(ReporterFolder() + "\\zerav-crash-reporter");
    crash.configPath = win32::HostPath(g_StartDirectory + "\\config.cfg");
    // On the first call there are no variables yet, so only the paths are filled in and the mail
    // fields keep their defaults.
    if (!variables) return crash;
    crash.mailServer = variables->GetString("CRASH_MAIL_SERVER");
    // The mail server is the switch for all other mail settings; without it they are not read.
    if (crash.mailServer.empty()) return crash;
    // A port outside the range is ignored and the default stays: 2525 is taken, 70000 is not.
    if (const float port = variables->GetFloat("CRASH_MAIL_PORT"); port > 0.0f && port < 65536.0f)
        crash.mailPort = static_cast<int>(port);
    if (std::string host = variables->GetString("CRASH_MAIL_HELO"); !host.empty()) crash.greetingHost = host;
    crash.sender = variables->GetString("CRASH_MAIL_SENDER");
    crash.recipients = variables->GetString("CRASH_MAIL_RECIPIENTS");
    return crash;
}

int WinMain(HINSTANCE instance, HINSTANCE, const char*, int) {
    g_StartDirectory = win32::GetCurrentDirectory();
    g_ModuleFileName = win32::GetModuleFileName();
    // Installed as early as the paths allow, so that crashes during the rest of the start-up are
    // captured. A failure is logged and the start goes on.
    if (!win32::InstallCrashCapture(CrashSettings(nullptr)))
        ClientLog("start-up: crash capture not installed");

    ClientLaunchSettings& settings = g_ClientLaunchSettings;
    // These values are set before parsing, because the parser receives the same settings object
    // and can change them.
    settings.m_TestFlag = 1;
    settings.m_Nation = "KR";

    win32::FileVersion version;
    if (win32::GetModuleFileVersion(&version)) {
        char text[64];
        // Each half of the two version words is one number: 0x00010002 and 0x00030004 give
        // "1,2,3,4". Four 16-bit numbers with commas need at most 24 characters including the
        // terminator, well within the buffer.
        std::snprintf(text, sizeof(text), "%u,%u,%u,%u", HIWORD(version.fileVersionMS),
                      LOWORD(version.fileVersionMS), HIWORD(version.fileVersionLS),
                      LOWORD(version.fileVersionLS));
        settings.m_Version = text;
        CBugReport::Current().SetVersionText(settings.m_Version);
    }

    SetReportModuleName(FolderOf(g_ModuleFileName) + "\\data\\Zerav.txt");
    SetStepText("end setlogfinename");

    settings.m_ServerListMode = 0;
    settings.m_VideoFlag = 0;
    LaunchCommandLine commandLine = ParseLaunchCommandLine(win32::ProcessArgument(1), settings);
    // An empty command line suggests a start without the launcher. The player may still go on, and
    // any answer but Yes ends the program before anything is allocated for the game.
    if (commandLine.m_TokenCount == 0) {
        int answer = win32::MessageBox(nullptr, LauncherWarningText(), "Execution Warning!", MB_YESNO);
        if (answer != IDYES) return kStartUpAborted;
    }
    if (!commandLine.m_NationValid) {
        win32::MessageBox(nullptr, "Invalid Nation Code!!", "Zerav", MB_OK);
        return kStartUpFailed;
    }
    // The web login reads the launch values from the login state.
    g_LoginState.loginAddress = settings.m_LoginAddress;
    // The empty test must come first, since back() is not allowed on an empty string. One closing
    // slash is removed, so an address ending in two keeps one.
    if (!g_LoginState.loginAddress.empty() && g_LoginState.loginAddress.back() == '/')
        g_LoginState.loginAddress.pop_back();
    g_LoginState.nationCode = settings.m_Nation;
    g_LoginState.clientVersion = settings.m_Version;
    g_LoginState.testFlag = settings.m_TestFlag;
    g_LoginState.fullListFlag = settings.m_ServerListMode;
    SetStepText("end parse command");

    SetStepText("before dxdiaginfo");
    g_pDxDiagInfo = new DxDiagInfo;
    // GatherAll runs only when Init succeeded. On failure the global is cleared after the delete,
    // so it never points to a freed object.
    if (FAILED(g_pDxDiagInfo->Init(true)) || FAILED(g_pDxDiagInfo->GatherAll())) {
        delete g_pDxDiagInfo;
        g_pDxDiagInfo = nullptr;
        win32::MessageBox(nullptr, "DX init Error", "Zerav", MB_OK);
        return kStartUpFailed;
    }
    // Puts the operating system and memory figures into the bug report as one line of text.
    if (const DxDiagSystemInfo* system = g_pDxDiagInfo->GetSystemInfo()) {
        std::string summary = system->szOSExLongEnglish +
                              ", PhysicalMemory:" + system->szPhysicalMemoryEnglish +
                              ", PageFile:" + system->szPageFileEnglish + ", ";
        CBugReport::Current().SetSysinfo(summary);
    }

    g_hInstance = instance;
    g_hWnd = CreateMainWindow(instance, "Zerav", g_ScreenWidth, g_ScreenHeight);
    if (!g_hWnd) ClientLog("start-up: the main window could not be created");

    s_pSystem = std::make_unique<HalixSystemClass>();
    SetStepText("new halixsystem");

    // On a second start-up the assignment below destroys the earlier manager, so the published
    // pointer is cleared first and set again once the new one exists.
    CVariableManagerClass::SetInstance(nullptr);
    s_pVariables = std::make_unique<CVariableManagerClass>();
    CVariableManagerClass::SetInstance(s_pVariables.get());
    SetStepText("CVariableManagerClass create");
    s_pVariables->LoadConfigFile(g_StartDirectory + "\\config.cfg");
    // The second installation adds the mail settings, which could not be known until config.cfg
    // was loaded.
    win32::InstallCrashCapture(CrashSettings(s_pVariables.get()));

    AskForTranslationMode(g_StartDirectory);

    // GetModuleFileName() gives "." when the path cannot be read: the data folder is then ".\data".
    std::string dataFolder = FolderOf(win32::GetModuleFileName()) + "\\data";
    SetStepText("GetModuleFileName()");
    if (!win32::DirectoryExists(dataFolder))
        ClientLog("start-up: no data folder at %s; texts and tables will be empty",
                  win32::HostPath(dataFolder).c_str());
    // The text table belongs to this function and the global merely borrows it. The reserved table
    // below is owned through its global and is created only when none is there.
    auto textTable = std::make_unique<CTextTable>(dataFolder.c_str());
    g_pTextTable = textTable.get();
    if (!g_pReservedDefTable) g_pReservedDefTable = new CReservedDefTable(dataFolder.c_str());

    int exitCode = 0;
    // Declared outside the try block so that TearDown can still reach the manager after an
    // exception.
    GameClientManagerClass* manager = nullptr;
    try {
        GetPerformanceTime();
        // The nothrow form returns null only when the manager's own memory cannot be had. An
        // allocation that fails inside its constructor still throws and ends in the handlers
        // below.
        manager = new (std::nothrow) GameClientManagerClass;
        if (!manager) {
            win32::MessageBox(nullptr, "Reboot your system! (Allocation Fails!-GameClientManagerClass)",
                              "Zerav Notification!!!", MB_OK);
            return kStartUpAborted;
        }
        GameClientManagerClass::SetInstance(manager);
        // In report mode the manager is built as usual, but the wiring report is printed in place
        // of the game loop, and the exit code tells whether it passed.
        if (manager->IsReady() && g_bWiringReportOnly) {
            WiringReport report = BuildWiringReport();
            std::fputs(FormatWiringReport(report).c_str(), stdout);
            // Flushed by hand so that the whole report is out before the process is ended.
            std::fflush(stdout);
            // Ends as the client's own shutdown does: the managers are left to the process's end.
            win32::ExitProcess(report.Passes() ? 0 : kStartUpFailed);
            exitCode = report.Passes() ? 0 : kStartUpFailed;
        } else if (manager->IsReady()) {
            manager->Run();
        } else {
            exitCode = kStartUpFailed;
        }
    } catch (const HalixException& exception) {
        // The exception may come before the 3D engine exists, so the engine's module path is used
        // only when there is an engine and no separate game folder.
        Halix3DClass* engine = Halix3DClass::Get();
        std::string folder =
            engine && win32::GameFolder().empty() ? std::string(engine->GetModulePath()) : ReporterFolder();
        StartErrorReporter(folder, exception.GetFullDescription());
        exitCode = kStartUpFailed;
    } catch (const std::exception& exception) {
        ClientLog("start-up: unexpected error: %s", exception.what());
        exitCode = kStartUpFailed;
    }

    TearDown(manager, textTable);
    return exitCode;
}

// Undoes what a start-up leaves in the file's static owners. The variable manager is unpublished
// before it is freed, and a manager published by someone else stays.
void ReleaseStartUpObjectsForTesting() {
    if (CVariableManagerClass::GetInstance() == s_pVariables.get())
        CVariableManagerClass::SetInstance(nullptr);
    s_pVariables.reset();
    s_pSystem.reset();
}

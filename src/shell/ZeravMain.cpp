/*
 * Wraps the start-up: parses the options, settles the folders, installs the quit signals, runs
 * WinMain and then takes down the window and SDL. The order matters: the game folder is entered
 * before WinMain runs, g_bStartUpRunning is raised before the handlers exist, and headless mode is
 * set before a window can be made. The signal handler shares nothing with the rest but global
 * flags, and g_bStartUpRunning picks between ending the process and asking the game to quit.
 */
#include "shell/ZeravMain.h"

#include <SDL.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ZeravVersion.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/Display.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Window.h"
#include "shell/MainLoop.h"
#include "shell/WinMain.h"

namespace {
// Handles only need to be distinct from null; nothing is behind this one.
HINSTANCE ProgramInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00400000));
}
// The start-up branch keeps to write and _exit because both may be called from a signal handler;
// stdio or exit() could wait for a lock that the interrupted code holds. SIGINT is 2, so Ctrl+C
// during start-up gives exit code 130, and SIGTERM (15) gives 143.
void ZeravMainOnQuitSignal(int signal) {
    if (g_bStartUpRunning.load()) {
        // Start-up may be stalled in a step that never looks at the quit flag.
        static const char kText[] = "[zerav] start-up interrupted by a signal; the client ends\n";
        ssize_t written = write(STDERR_FILENO, kText, sizeof(kText) - 1);
        (void)written;
        _exit(kStartUpInterruptedBase + signal);
    }
    // From here on the handler only leaves a request; the game ends when the code that polls these
    // flags sees them.
    g_bQuitSignalled = true;
    g_bQuitGame = true;
}
}  // namespace

void InstallQuitSignals() {
    // Zeroed, so sa_flags has no SA_RESTART: a blocking system call cut short by the signal can
    // fail with EINTR instead of resuming.
    struct sigaction action {};
    action.sa_handler = ZeravMainOnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

namespace {

// Covers a wrong command line and an unusable game folder, and stays apart from WinMain's 1 and -1
// (a shell shows the latter as 255).
constexpr int kUsageError = 2;

void PrintUsage(std::FILE* out) {
    std::fputs(
        "Usage: zerav [OPTION]... [LAUNCHER-LINE]\n"
        "Starts the Zerav client. LAUNCHER-LINE is the launcher's one argument, read as the launcher\n"
        "passes it: login address&video flag&nation&server-list mode, for example\n"
        "  zerav --data ~/Games/Zerav 'https://login.zerav.example&0&KR&0'\n"
        "Without it the client asks first whether to start without the launcher.\n"
        "\n"
        "Options (they stand before the launcher line):\n"
        "  --data DIR        read the game's files from DIR, which may be read-only; nothing is written "
        "there\n"
        "  --wiring-report   check that every service of the client is installed, print the report and end\n"
        "  -h, --help        show this help and end\n"
        "  --version         show the version and end\n"
        "  --                end of the options\n"
        "\n"
        "Environment:\n"
        "  ZERAV_DATA        the game folder when --data is not given\n"
        "  XDG_CONFIG_HOME   options (Option.cfg), the window size and a config.cfg of your own\n"
        "                    that is read instead of the game's: $XDG_CONFIG_HOME/zerav (~/.config/zerav)\n"
        "  XDG_DATA_HOME     bookmarks, the remembered login name and the other files the client writes\n"
        "                    into the game folder: $XDG_DATA_HOME/zerav (~/.local/share/zerav)\n"
        "  XDG_STATE_HOME    window layouts, crash dumps, logs and the Windows drive paths (c:\\ is\n"
        "                    <folder>/c): $XDG_STATE_HOME/zerav (~/.local/state/zerav)\n"
        "  ZERAV_DRIVE_ROOT  replaces the state folder\n"
        "Screenshots go to ZeravScreenShot in the pictures folder (XDG_PICTURES_DIR from the environment\n"
        "or user-dirs.dirs, else ~/Pictures).\n"
        "Without a game folder the client reads its files beside itself and in the working folder and\n"
        "writes options, the login name and crash dumps there too.\n",
        out);
}

void PrintVersion() {
    std::printf("zerav %d.%d.%d.%d\n", ZERAV_VERSION_MAJOR, ZERAV_VERSION_MINOR, ZERAV_VERSION_PATCH,
                ZERAV_VERSION_TWEAK);
}

// Makes the missing parents too: for "/home/u/.config" it tries "/home", "/home/u" and then the
// whole path, passing over those that exist. An existing folder leaves created alone and nothing
// here sets it to false, so one flag can gather the result of several calls.
bool MakeUserFolder(const std::string& folder, bool& created) {
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Starts at 1 because the prefix before a leading slash would be empty, and mkdir fails on
    // that.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        if (mkdir(folder.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    created = true;
    return true;
}

// The game is read from dataFolder and the user's files go to the XDG folders; the first start says
// where they are.
bool UseGameFolder(const std::string& dataFolder) {
    struct stat st {};
    if (stat(dataFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "zerav: the game folder %s is not a folder\n", dataFolder.c_str());
        return false;
    }
    win32::SetGameFolder(dataFolder);
    const std::string game = win32::GameFolder();
    // Relative file names opened later resolve against the game folder because of this step, so
    // failing here ends the start.
    if (chdir(game.c_str()) != 0) {
        std::fprintf(stderr, "zerav: cannot enter the game folder %s: %s\n", game.c_str(),
                     std::strerror(errno));
        return false;
    }
    const std::string config = win32::ConfigFolder();
    const std::string data = win32::UserDataFolder();
    const std::string state = win32::StateFolder();
    bool created = false;
    // A user folder that cannot be made is only logged and the start goes on, unlike a bad game
    // folder.
    for (const std::string* folder : {&config, &data, &state})
        if (!MakeUserFolder(*folder, created))
            ClientLog("start-up: cannot make the folder %s: %s", folder->c_str(), std::strerror(errno));
    if (created) {
        std::printf(
            "zerav: game files from %s; options in %s, your files in %s, layouts and crash dumps in %s\n",
            game.c_str(), config.c_str(), data.c_str(), state.c_str());
        // A piped stdout is buffered, and the signal handler's _exit would drop the text without
        // this flush.
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

// The program's entry: hands the arguments to the start-up as the C runtime would.
int ZeravMain(int argc, char** argv) {
    // Lives until this function returns, so the argument array handed to SetProcessArguments stays
    // valid throughout WinMain.
    win32::ClientOptions options = win32::ParseClientOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "zerav: %s\n", options.error.c_str());
        PrintUsage(stderr);
        return kUsageError;
    }
    if (options.help) {
        PrintUsage(stdout);
        return 0;
    }
    if (options.version) {
        PrintVersion();
        return 0;
    }
    std::string dataFolder = options.dataFolder;
    // --data wins over the environment, and an empty ZERAV_DATA counts as unset. With neither,
    // UseGameFolder is skipped and the working folder stays as it is.
    if (const char* env = std::getenv("ZERAV_DATA"); dataFolder.empty() && env) dataFolder = env;
    if (!dataFolder.empty() && !UseGameFolder(dataFolder)) return kUsageError;
    g_bWiringReportOnly = options.wiringReport;
    win32::SetProcessArguments(static_cast<int>(options.arguments.size()), options.arguments.data());
    // Must come before InstallQuitSignals: a signal arriving between the two would otherwise only
    // set the flags, which a stalled start-up may not read.
    g_bStartUpRunning = true;
    InstallQuitSignals();
    win32::ChooseDisplayModeFromEnvironment();
    // Comes after the environment's choice so that the wiring report overrides it.
    if (g_bWiringReportOnly) win32::SetHeadless(true);
    int exitCode = WinMain(ProgramInstance(), nullptr, win32::GetCommandLine().c_str(), SW_SHOWNORMAL);
    // A signal from here on no longer reaches _exit, so it cannot cut the clean-up short.
    g_bStartUpRunning = false;
    // The handle can outlive its window, hence the IsWindow test; the window goes first because
    // SDL_Quit shuts down the video subsystem.
    if (g_hWnd && win32::IsWindow(g_hWnd)) win32::DestroyWindow(g_hWnd);
    SDL_Quit();
    return exitCode;
}

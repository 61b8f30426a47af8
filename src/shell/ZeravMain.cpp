#include "shell/ZeravMain.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "core/ClientGlobals.h"
#include "platform/win32/CommandLine.h"
#include "platform/win32/Display.h"
#include "platform/win32/Window.h"
#include "shell/MainLoop.h"
#include "shell/WinMain.h"

namespace {
// Handles only need to be distinct from null; nothing is behind this one.
HINSTANCE ProgramInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00400000));
}
void ZeravMainOnQuitSignal(int signal) {
    if (g_bStartUpRunning.load()) {
        // Start-up may be stalled in a step that never looks at the quit flag.
        static const char kText[] = "[zerav] start-up interrupted by a signal; the client ends\n";
        ssize_t written = write(STDERR_FILENO, kText, sizeof(kText) - 1);
        (void)written;
        _exit(kStartUpInterruptedBase + signal);
    }
    g_bQuitSignalled = true;
    g_bQuitGame = true;
}
}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = ZeravMainOnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The program's entry: hands the arguments to the start-up as the C runtime would.
int ZeravMain(int argc, char** argv) {
    // "--wiring-report" is ours, not the launcher's: it is taken out before the launcher line is read.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && argv[i] && std::strcmp(argv[i], "--wiring-report") == 0)
            g_bWiringReportOnly = true;
        else
            arguments.push_back(argv[i]);
    }
    win32::SetProcessArguments(static_cast<int>(arguments.size()), arguments.data());
    g_bStartUpRunning = true;
    InstallQuitSignals();
    win32::ChooseDisplayModeFromEnvironment();
    if (g_bWiringReportOnly) win32::SetHeadless(true);
    int exitCode = WinMain(ProgramInstance(), nullptr, win32::GetCommandLine().c_str(), SW_SHOWNORMAL);
    g_bStartUpRunning = false;
    if (g_hWnd && win32::IsWindow(g_hWnd)) win32::DestroyWindow(g_hWnd);
    SDL_Quit();
    return exitCode;
}

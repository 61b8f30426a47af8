#include "shell/ZeravMain.h"

#include <SDL.h>
#include <signal.h>

#include "platform/win32/CommandLine.h"
#include "platform/win32/Display.h"
#include "platform/win32/Window.h"
#include "core/ClientGlobals.h"
#include "shell/WinMain.h"

namespace {
// Handles only need to be distinct from null; nothing is behind this one.
HINSTANCE ProgramInstance() {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00400000));
}
// Ctrl+C or a TERM from the desktop ends the client as closing its window does.
void RequestQuit(int) {
    g_bQuitSignalled = true;
    g_bQuitGame = true;
}

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = RequestQuit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}  // namespace

// The program's entry: hands the arguments to the start-up as the C runtime would.
int ZeravMain(int argc, char** argv) {
    win32::SetProcessArguments(argc, argv);
    InstallQuitSignals();
    win32::ChooseDisplayModeFromEnvironment();
    int exitCode = WinMain(ProgramInstance(), nullptr, win32::GetCommandLine().c_str(), SW_SHOWNORMAL);
    if (g_hWnd && win32::IsWindow(g_hWnd)) win32::DestroyWindow(g_hWnd);
    SDL_Quit();
    return exitCode;
}

/*
 * Starts host programs and the desktop's opener, and ends the process, behind Windows-style names.
 * Both launch paths spawn a child and hand its pid to a detached thread that waits for it, so the
 * caller returns at once. Opening an address and exiting each look for a hook first, and each hook
 * has its own mutex.
 */
#include "platform/win32/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/Paths.h"
#include "platform/win32/Thread.h"

extern char** environ;

namespace win32 {
namespace {

// The child is not kept, but it must not stay a zombie either.
void ReapProcessInBackground(pid_t pid) {
    StartThread([pid] {
        int status = 0;
        // Only an interrupted wait is retried; any other error ends the loop.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool CreateProcess(std::string_view program, std::string_view commandLine) {
    std::string path = HostPath(program);
    if (access(path.c_str(), X_OK) != 0) return false;
    std::string argument(commandLine);
    // The whole command line is one argv entry, so "-a b" arrives as a single argument, spaces
    // included.
    char* argv[] = {path.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    ReapProcessInBackground(pid);
    return true;
}

namespace {
std::mutex g_ShellOpenLock;
std::function<void(std::string_view)> g_ShellOpenHook;
}  // namespace

void SetShellOpenHook(std::function<void(std::string_view)> hook) {
    std::lock_guard<std::mutex> lock(g_ShellOpenLock);
    g_ShellOpenHook = std::move(hook);
}

bool ShellExecuteOpen(std::string_view address) {
    {
        std::lock_guard<std::mutex> lock(g_ShellOpenLock);
        if (g_ShellOpenHook) {
            g_ShellOpenHook(address);
            return true;
        }
    }
    std::string opener = "xdg-open";
    std::string argument(address);
    char* argv[] = {opener.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    ReapProcessInBackground(pid);
    return true;
}

namespace {
std::mutex g_ExitHookLock;
std::function<void(UINT)> g_ExitHook;
}  // namespace

void ExitProcess(UINT exitCode) {
    std::function<void(UINT)> hook;
    {
        std::lock_guard<std::mutex> guard(g_ExitHookLock);
        // Copied so that the hook runs with the lock released and may itself call
        // SetExitProcessHook.
        hook = g_ExitHook;
    }
    if (hook) {
        hook(exitCode);
        return;
    }
    std::fflush(nullptr);
    // The parent sees only the low eight bits: 256 is reported as 0.
    _exit(static_cast<int>(exitCode));
}

void SetExitProcessHook(std::function<void(UINT exitCode)> hook) {
    std::lock_guard<std::mutex> guard(g_ExitHookLock);
    g_ExitHook = std::move(hook);
}

}  // namespace win32

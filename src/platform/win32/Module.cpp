/*
 * Works out which path counts as the program's own and derives folders from it. The test override
 * wins, then a "zerav" inside the game folder, then the real executable.
 */
#include "platform/win32/Module.h"

#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>

#include "platform/win32/Paths.h"

namespace win32 {

namespace {
std::mutex g_ModuleOverrideLock;
std::string g_ModuleOverride;
}  // namespace

void SetModuleFileNameForTesting(const std::string& path) {
    std::lock_guard lock(g_ModuleOverrideLock);
    g_ModuleOverride = path;
}

std::string GetModuleFileName() {
    {
        std::lock_guard lock(g_ModuleOverrideLock);
        if (!g_ModuleOverride.empty()) return g_ModuleOverride;
    }
    // The root folder already ends in its slash, so appending "/zerav" to it would give "//zerav".
    if (std::string game = GameFolder(); !game.empty()) return game == "/" ? "/zerav" : game + "/zerav";
    return GetExecutableFileName();
}

std::string GetExecutableFileName() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the string is built from the returned length.
    return std::string(buf, static_cast<size_t>(n));
}

namespace {
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "/zerav" the only slash is the root itself; cutting before it would leave an empty path.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

std::string GetModuleFolder() {
    return FolderOf(GetModuleFileName());
}

std::string GetExecutableFolder() {
    return FolderOf(GetExecutableFileName());
}

std::string GetCurrentDirectory() {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof(buf))) return ".";
    return buf;
}

bool SetCurrentDirectory(const std::string& path) {
    return chdir(HostPath(path).c_str()) == 0;
}

}  // namespace win32

#include "platform/win32/Module.h"

#include <unistd.h>

#include <climits>

#include "platform/win32/Paths.h"

namespace win32 {

std::string GetModuleFileName() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    return std::string(buf, static_cast<size_t>(n));
}

std::string GetModuleFolder() {
    std::string path = GetModuleFileName();
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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

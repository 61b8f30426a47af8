#include "platform/win32/CommandLine.h"

#include <mutex>
#include <vector>

namespace win32 {
namespace {
std::mutex g_CommandLineMutex;
std::vector<std::string> g_Arguments;
}  // namespace

void SetProcessArguments(int argc, const char* const* argv) {
    std::lock_guard<std::mutex> lock(g_CommandLineMutex);
    g_Arguments.clear();
    for (int i = 0; argv && i < argc; ++i) g_Arguments.emplace_back(argv[i] ? argv[i] : "");
}

int ProcessArgumentCount() {
    std::lock_guard<std::mutex> lock(g_CommandLineMutex);
    return static_cast<int>(g_Arguments.size());
}

const char* ProcessArgument(int index) {
    std::lock_guard<std::mutex> lock(g_CommandLineMutex);
    if (index < 0 || static_cast<size_t>(index) >= g_Arguments.size()) return nullptr;
    return g_Arguments[static_cast<size_t>(index)].c_str();
}

std::string GetCommandLine() {
    std::lock_guard<std::mutex> lock(g_CommandLineMutex);
    std::string line;
    for (size_t i = 1; i < g_Arguments.size(); ++i) {
        if (i > 1) line.push_back(' ');
        line += g_Arguments[i];
    }
    return line;
}

}  // namespace win32

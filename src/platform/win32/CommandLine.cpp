/*
 * Keeps one process-wide copy of the arguments behind a mutex, read back by index or as one joined
 * line, and apart from that sorts an argument vector into the program's own options and the
 * launcher's arguments. ParseClientOptions never touches the shared copy, so the lookups show what
 * SetProcessArguments was last given, not what the parser took out.
 */
#include "platform/win32/CommandLine.h"

#include <cstring>
#include <mutex>
#include <string_view>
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

// The lock covers only the lookup. The pointer leads into the stored string and holds until
// SetProcessArguments next replaces the list.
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

// The kept arguments are argv's own pointers, so argv must outlive the result.
ClientOptions ParseClientOptions(int argc, const char* const* argv) {
    ClientOptions options;
    if (!argv || argc <= 0) return options;
    options.arguments.push_back(argv[0]);
    int i = 1;
    for (; i < argc && argv[i]; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            // The separator itself is dropped: "prog --help -- --data x" leaves prog, --data and x
            // as arguments.
            ++i;
            break;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--wiring-report") {
            options.wiringReport = true;
        } else if (argument == "--data") {
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1]) {
                options.error = "--data needs a folder";
                break;
            }
            options.dataFolder = argv[++i];
        } else if (argument.substr(0, 7) == "--data=") {
            options.dataFolder = std::string(argument.substr(7));
            if (options.dataFolder.empty()) {
                options.error = "--data needs a folder";
                break;
            }
        } else if (argument.size() > 2 && argument.substr(0, 2) == "--" &&
                   argument.find_first_of("&:/ ") == std::string_view::npos) {
            // A "--" word containing &, :, / or a blank is not an error but starts the launcher's
            // line: "--foo" fails, "--a:b" is passed on.
            options.error = "unknown option " + std::string(argument);
            break;
        } else {
            break;
        }
    }
    for (; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--wiring-report") == 0)
            options.wiringReport = true;
        else
            options.arguments.push_back(argv[i] ? argv[i] : "");
    }
    return options;
}

}  // namespace win32

// Without libFuzzer: runs every registered target on the empty input and on each of its seeds, so a
// target that stops building or a seed that crashes fails the test run. `zerav_fuzz_replay TARGET FILE...`
// runs one target on files instead (a crash file from a fuzzing run).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "FuzzTarget.h"

// The message target's client makes the interface fonts, which start fontconfig; fontconfig keeps what
// it parsed until FcFini, which a process that may still draw text never calls.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

int Run(const fuzzsupport::FuzzTarget& t, const std::string& bytes) {
    // A copy of exactly the input's size, so the sanitizer sees any read past its end.
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    return t.one(copy.empty() ? nullptr : copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
    auto& targets = fuzzsupport::FuzzTargets();
    const char* only = argc > 1 ? argv[1] : nullptr;
    int ran = 0;
    for (const fuzzsupport::FuzzTarget& t : targets) {
        if (only && std::strcmp(only, t.name) != 0) continue;
        if (argc > 2) {
            for (int i = 2; i < argc; ++i) {
                std::ifstream in(argv[i], std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                std::printf("%s: %s (%zu bytes)\n", t.name, argv[i], bytes.size());
                std::fflush(stdout);
                Run(t, bytes);
            }
            return 0;
        }
        std::vector<std::string> seeds = t.seeds();
        Run(t, {});
        for (const std::string& s : seeds) Run(t, s);
        std::printf("%s: %zu seeds\n", t.name, seeds.size());
        std::fflush(stdout);
        ++ran;
    }
    if (ran == 0) {
        std::fprintf(stderr, "no fuzz target %s\n", only ? only : "");
        return 1;
    }
    return 0;
}

// The libFuzzer side of a target: the one registered target is the test function, and its seeds are
// written into the first corpus folder when that folder is empty.
#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"

// The message target's client makes the interface fonts, which start fontconfig; fontconfig keeps what
// it parsed until FcFini, which a process that may still draw text never calls.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    auto& targets = fuzzsupport::FuzzTargets();
    if (targets.size() != 1) return 0;
    for (int i = 1; i < *argc; ++i) {
        const std::filesystem::path dir((*argv)[i]);
        std::error_code ec;
        if ((*argv)[i][0] == '-' || !std::filesystem::is_directory(dir, ec)) continue;
        if (!std::filesystem::is_empty(dir, ec)) break;
        int n = 0;
        for (const std::string& seed : targets[0].seeds()) {
            std::ofstream out(dir / ("seed-" + std::to_string(n++)), std::ios::binary);
            out.write(seed.data(), static_cast<std::streamsize>(seed.size()));
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& targets = fuzzsupport::FuzzTargets();
    return targets.size() == 1 ? targets[0].one(data, size) : 0;
}

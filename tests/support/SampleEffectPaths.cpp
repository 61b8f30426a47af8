/*
 * Builds a small emitter path in memory and writes it out as one binary file.
 */
#include "support/SampleEffectPaths.h"

#include <cstdio>

#include "fixtures/EmitterPathWriter.h"
#include "platform/win32/Paths.h"

namespace testsupport {

void WriteSampleEffectPaths(const std::string& folder) {
    const std::string effects = folder + "/bitmaps/effect";
    win32::CreateDirectories(effects);
    // Each point is x, y, z and time; the last repeats the first at time 4, which closes the ring.
    const std::string bytes = fixtures::EmitterPathFile(
        2, {{20, 10, 0, 0}, {0, 10, 20, 1}, {-20, 10, 0, 2}, {0, 10, -20, 3}, {20, 10, 0, 4}});
    if (FILE* f = std::fopen((effects + "/" + SampleEffectPaths::kOrbitFile).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

}  // namespace testsupport

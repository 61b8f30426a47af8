#pragma once
// The sample's emitter path files, under the effect bitmap folder.
#include <string>

namespace testsupport {

struct SampleEffectPaths {
    // A closed ring of radius 20 at height 10 around the emitter, once round in 4 time units.
    static constexpr const char* kOrbitFile = "sample_orbit.pth";
};

// Writes folder/bitmaps/effect/sample_orbit.pth.
void WriteSampleEffectPaths(const std::string& folder);

}  // namespace testsupport

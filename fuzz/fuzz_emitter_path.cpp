// An emitter path file through the loader, then the spline or key table it builds, sampled inside and
// outside its range, with its lengths and their inversion.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "effect/EmitterPath.h"
#include "fixtures/EmitterPathWriter.h"

namespace {

// Takes one path from raw bytes to sampled geometry: the target stores the input in a scratch
// file, loads it into an EmitterPath and passes that to SamplePath, which samples the curve and
// the table if they can be built. The seeds put the same four keys under first arguments 0 to 3,
// then add a one-key file and one given an extra 9.
std::vector<std::string> EmitterPathSeeds() {
    using fixtures::EmitterPathFile;
    const std::vector<fixtures::PathKey> keys = {{0, 0, 0, 0}, {4, 0, 1, 1}, {4, 3, 0, 2.5f}, {0, 0, 0, 4}};
    return {EmitterPathFile(0, keys), EmitterPathFile(1, keys),           EmitterPathFile(2, keys),
            EmitterPathFile(3, keys), EmitterPathFile(2, {{1, 1, 1, 0}}), EmitterPathFile(3, keys, 9)};
}

void SamplePath(const EmitterPath& path) {
    const float times[] = {-1.0f, 0.0f, 0.5f, 1.7f, 3.0f, 4.0f, 100.0f};
    if (const auto curve = path.BuildCurve()) {
        for (float t : times) {
            (void)curve->GetPosition(t);
            (void)curve->GetBinormal(t);
            (void)curve->GetThirdDerivative(t);
        }
        // The length asked for is a share of the curve's own total, so it follows the path's
        // scale: a total of 10 asks for 4.
        const float total = curve->GetTotalLength();
        (void)curve->GetTimeAtLength(total * 0.4f, 10, 1e-3f);
        (void)curve->GetChordDeviation(curve->GetMinTime(), curve->GetMaxTime(), nullptr, nullptr);
    }
    if (const auto table = path.BuildTable())
        for (float t : times) {
            (void)table->GetPosition(t);
            (void)table->GetDirection(t);
        }
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_emitter_path, EmitterPathSeeds) {
    const std::string file = fuzzsupport::WriteFile("path.bin", data, size);
    EmitterPath path;
    // No result of Load is looked at, so SamplePath also runs on whatever a refused file leaves in
    // path.
    path.Load(file);
    SamplePath(path);
    return 0;
}

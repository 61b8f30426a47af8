#pragma once
// One fuzz target per source file: ZERAV_FUZZ_TARGET(name, seeds) { body }. Under libFuzzer the body is
// the process's LLVMFuzzerTestOneInput and the seeds go into an empty corpus folder; in the replay
// executable every target of the tree runs its seeds (and any file named on the command line).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzsupport {

using FuzzOneFn = int (*)(const uint8_t*, size_t);
using FuzzSeedsFn = std::vector<std::string> (*)();

struct FuzzTarget {
    const char* name;
    FuzzOneFn one;
    FuzzSeedsFn seeds;
};

std::vector<FuzzTarget>& FuzzTargets();

struct FuzzRegistration {
    FuzzRegistration(const char* name, FuzzOneFn one, FuzzSeedsFn seeds) {
        FuzzTargets().push_back({name, one, seeds});
    }
};

inline std::vector<std::string> NoSeeds() {
    return {};
}

inline std::vector<FuzzTarget>& FuzzTargets() {
    static std::vector<FuzzTarget> targets;
    return targets;
}

}  // namespace fuzzsupport

#define ZERAV_FUZZ_TARGET(name, seedsFn)                                                                  \
    static int FuzzOne_##name(const uint8_t* data, size_t size);                                          \
    static const ::fuzzsupport::FuzzRegistration fuzzRegistration_##name(#name, FuzzOne_##name, seedsFn); \
    static int FuzzOne_##name(const uint8_t* data, size_t size)

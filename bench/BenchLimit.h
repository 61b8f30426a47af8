#pragma once
// A benchmark's figure against its limit: `make bench` fails when one is over.
#include <cstdio>

namespace bench {

// Prints "<what>: <value> (limit <limit>)" and, when over, a line saying so; false when over.
inline bool WithinLimit(const char* what, double value, double limit) {
    std::printf("%s: %.3f (limit %.2f)\n", what, value, limit);
    if (value <= limit) return true;
    std::printf("%s: over its limit\n", what);
    return false;
}

}  // namespace bench

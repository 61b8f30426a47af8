#pragma once
// A random float between two bounds from two draws of the Windows runtime's rand():
// low + |(r1 - r2) / 32767| x (high - low).
#include <cmath>

#include "platform/win32/Crt.h"

inline float RandomFloatBetween(float low, float high) {
    const int first = win32::CrtRand();
    const int second = win32::CrtRand();
    const float share =
        std::fabs(static_cast<float>(first - second) / static_cast<float>(win32::CRT_RAND_MAX));
    return low + share * (high - low);
}

#pragma once
// Float-to-integer conversions for values that come from files and messages. A plain cast of a value
// the int cannot hold (NaN, infinity, anything beyond 2^31) is undefined behaviour; these truncate
// towards zero as the cast does and give a defined answer for every other value.
#include <cstdint>

// Cells, pages and tiles: far or NaN coordinates stop at +-kCellLimit, beyond every map, where an index
// times a small factor (a row of 16 pages, a serial's 100) still fits an int. NaN lands below every map.
constexpr int32_t kCellLimit = 1 << 24;

constexpr int32_t FloatToCell(float value) {
    constexpr float kLimit = static_cast<float>(kCellLimit);
    if (!(value >= -kLimit)) return -kCellLimit;
    if (value > kLimit) return kCellLimit;
    return static_cast<int32_t>(value);
}

// Whole-range truncation for a number a file stores as a float: saturates at the int's ends, NaN gives 0.
constexpr int32_t FloatToInt(float value) {
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

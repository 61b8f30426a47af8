#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/FloatToInt.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Both truncate towards zero as a cast does, and answer for every value a cast leaves undefined.
TEST(FloatToIntTest, CellsStopBeyondEveryMapAndNumbersAtTheEndsOfTheInt) {
    const struct {
        float value;
        int32_t cell, number;
    } cases[] = {
        {0.0f, 0, 0},
        {7.9f, 7, 7},
        {-7.9f, -7, -7},
        {16777216.0f, kCellLimit, 16777216},
        {16777218.0f, kCellLimit, 16777218},
        {-16777218.0f, -kCellLimit, -16777218},
        {2147483520.0f, kCellLimit, 2147483520},
        {2147483648.0f, kCellLimit, INT32_MAX},
        {-2147483648.0f, -kCellLimit, INT32_MIN},
        {-2147483904.0f, -kCellLimit, INT32_MIN},
        {1e30f, kCellLimit, INT32_MAX},
        {-1e30f, -kCellLimit, INT32_MIN},
        {kInf, kCellLimit, INT32_MAX},
        {-kInf, -kCellLimit, INT32_MIN},
        {kNaN, -kCellLimit, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToCell(c.value), c.cell) << c.value;
        EXPECT_EQ(FloatToInt(c.value), c.number) << c.value;
    }
    // A row of 16 pages and a serial's 100 still fit an int at the limit.
    EXPECT_LT(int64_t{kCellLimit} * 100 + kCellLimit, int64_t{INT32_MAX});
}

}  // namespace

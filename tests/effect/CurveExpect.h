/*
 * Compares two vectors one component at a time, so a failure names the axis that differs.
 */
#pragma once
#include <gtest/gtest.h>

#include "render/HalixVector3.h"

inline void ExpectNear(const HalixVector3& actual, const HalixVector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

#include <gtest/gtest.h>

#include "anim/HalixCoreSkeleton.h"

TEST(CoreSkeletonTest, KindFromBaseName) {
    EXPECT_EQ(HalixCoreSkeleton::getSkeletonKind("c:\\data\\AM.gsf"), 0x616D0000);
}

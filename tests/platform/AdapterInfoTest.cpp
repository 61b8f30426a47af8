/*
 * Checks that the host's own adapter list has no all-zero address and no loopback entry, then
 * swaps in fixed lists to test the lookup of the first address.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/net/AdapterInfo.h"

namespace {

TEST(AdapterInfo, FirstAdapterOrZero) {
    for (const auto& a : platformnet::GetAdaptersInfo()) {
        bool nonZero = false;
        for (uint8_t b : a.address) nonZero = nonZero || b != 0;
        EXPECT_TRUE(nonZero) << a.name;
        EXPECT_NE(a.name, "lo");
    }
    const std::vector<platformnet::AdapterInfo> none;
    // With no adapters the lookup gives six zero bytes instead of failing.
    platformnet::SetAdaptersForTesting(&none);
    EXPECT_EQ(platformnet::FirstAdapterAddress(), (std::array<uint8_t, 6>{}));
    const std::vector<platformnet::AdapterInfo> two{{"eth1", {1, 2, 3, 4, 5, 6}},
                                                    {"eth2", {9, 9, 9, 9, 9, 9}}};
    platformnet::SetAdaptersForTesting(&two);
    EXPECT_EQ(platformnet::FirstAdapterAddress(), (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    platformnet::SetAdaptersForTesting(nullptr);
}

}  // namespace

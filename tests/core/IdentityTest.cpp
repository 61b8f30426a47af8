#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/HalixID2.h"
#include "core/StateID.h"

namespace {

TEST(Identity, HalixID2OrdersByTypeThenIdUnsigned) {
    const std::vector<HalixID2> ascending = {
        {0, 0},          {1, 0}, {0xFFFF, 0xFFFFFFFF}, {0x10000, 5}, {0x10000, 6}, {0x10000, 0x80000000},
        {0x80000000, 0},
    };
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " " << j;
            EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " " << j;
            EXPECT_EQ(ascending[i] != ascending[j], i != j) << i << " " << j;
        }
    }
    std::map<HalixID2, int> byId;
    for (size_t i = ascending.size(); i-- > 0;) byId[ascending[i]] = static_cast<int>(i);
    int expected = 0;
    for (const auto& [key, index] : byId) EXPECT_EQ(index, expected++);
}

TEST(Identity, Defaults) {
    HalixID2 id(0x10000, 9);
    EXPECT_NE(id, HalixID2());
    id.Reset();
    EXPECT_EQ(id, HalixID2(0, 0));

    StateID state;
    EXPECT_EQ(state, StateID().Set(0x00010002));
    EXPECT_EQ(state.Family(), 1);
    EXPECT_EQ(state.Index(), 2);
    EXPECT_FALSE(state == StateID().Set(0x00020001));
}

}  // namespace

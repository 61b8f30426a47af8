#include <gtest/gtest.h>

#include <vector>

#include "core/CMessageToken.h"
#include "core/InitialRequestChain.h"

namespace {

TEST(InitialRequestChain, BuildsTheEighteenRequestsOnceEvenWhenBuiltAgain) {
    const std::vector<uint32_t> expected = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102,
                                            0xD102, 0xD103, 0xD104, 0xD107, 0xD108, 0xD112,
                                            0xD10B, 0xD10C, 0xD10D, 0xD10F, 0xD111, 0xD10E};
    EXPECT_EQ(GetInitialRequestId(-1), 0u);
    for (int login = 0; login < 2; ++login) {
        BuildInitialRequestChain();
        ASSERT_EQ(GetInitialRequestCount(), 18);
        for (int i = 0; i < 18; ++i) EXPECT_EQ(GetInitialRequestId(i), expected[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(GetInitialRequestId(18), 0u);
    }
    ResetInitialRequestStep();
    AdvanceInitialRequestStep();
    AdvanceInitialRequestStep();
    EXPECT_EQ(GetInitialRequestStep(), 2);
    ResetInitialRequestStep();
    EXPECT_EQ(GetInitialRequestStep(), 0);
}

TEST(MessageToken, ShiftsByItsOwnRemainderAndNeverShiftsOutOfTheWord) {
    const CMessageToken::ShiftRule saved = CMessageToken::GetShiftRule();
    CMessageToken::SetShiftRuleForTesting({4, 1});
    CMessageToken token;
    EXPECT_EQ(token.GetValue(), 0u);
    token.Seed(0x0B, 77);
    EXPECT_EQ(token.GetOwnerId(), 77u);
    EXPECT_EQ(token.Next(), 0x0Bu << 4);         // 11 % 4 + 1 = 4
    EXPECT_EQ(token.Next(), (0x0Bu << 4) << 1);  // 176 % 4 + 1 = 1
    CMessageToken::SetShiftRuleForTesting({100, 40});
    token.Seed(3, 1);
    EXPECT_EQ(token.Next(), 0u);
    CMessageToken::SetShiftRuleForTesting(saved);
}

}  // namespace

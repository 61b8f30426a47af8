/*
 * Checks small calculations that need no world or clock, mostly through tables of inputs and
 * expected results: headings, angle wrapping, time spans, matrix rotations, and the tests made on
 * action codes and hit results. The rotation cases share one convention, in which yaw 0 looks
 * along +z and grows towards +x, so a change of sign in one helper shows up against the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "entity/RotationHelpers.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(RotationHelpersTest, DirectionToYawTable) {
    struct Case {
        D3DXVECTOR3 direction;
        float yaw;
    };
    // The height is ignored, so (3, 5, 3) has the yaw of (3, 0, 3). Straight back gives +pi rather
    // than -pi, and a vector with no x or z gives pi/2, where a plain atan2(x, z) would give 0.
    const Case cases[] = {
        {{0, 0, 1}, 0.0f},    {{1, 0, 0}, kPi / 2},        {{-1, 0, 0}, -kPi / 2}, {{0, 0, -1}, kPi},
        {{3, 5, 3}, kPi / 4}, {{-2, 0, -2}, -3 * kPi / 4}, {{0, 7, 0}, kPi / 2},  // no length in the plane
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DirectionToYaw(c.direction), c.yaw, 1e-5f)
            << c.direction.x << "," << c.direction.y << "," << c.direction.z;
        D3DXVECTOR3 r = DirectionToYawRotation(c.direction);
        // Compared exactly, because x and z are never computed from the direction and must be
        // plain zeros.
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.z, 0.0f);
        EXPECT_NEAR(r.y, c.yaw, 1e-5f);
    }
}

TEST(RotationHelpersTest, WrapAngle2PiTable) {
    constexpr float kTwoPi = 6.2831855f;
    struct Case {
        float in, out;
    };
    // Inputs more than one turn out, on either side, must come back too: -2 pi - 1 becomes 2 pi -
    // 1, and 6 pi + 0.25 becomes 0.25.
    const Case cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-0.5f, kTwoPi - 0.5f},
        {kTwoPi + 1.0f, 1.0f},
        {-kTwoPi, kTwoPi},
        {-kTwoPi - 1.0f, kTwoPi - 1.0f},
        {3 * kTwoPi + 0.25f, 0.25f},
    };
    // The tolerance covers float rounding: near 19, the size of the last input, neighbouring
    // floats are about 2e-6 apart.
    for (const Case& c : cases) EXPECT_NEAR(WrapAngle2Pi(c.in), c.out, 2e-5f) << c.in;
    // Exactly -2 pi lands on 2 pi, not 0.
    EXPECT_GT(WrapAngle2Pi(-kTwoPi), 6.0f);
}

TEST(RotationHelpersTest, MakeTimeSpanUsesSixtyFourBits) {
    EXPECT_EQ(MakeTimeSpan(0, 0, 1, 0), 60);
    // The order is days, hours, minutes, seconds: 86400 + 7200 + 180 + 4 = 93784.
    EXPECT_EQ(MakeTimeSpan(1, 2, 3, 4), 93784);
    EXPECT_EQ(MakeTimeSpan(0, 0, 0, -5), -5);
    // Beyond 32 bits: 30000 days.
    EXPECT_EQ(MakeTimeSpan(30000, 0, 0, 0), 2592000000LL);
    // A signed 32-bit count of seconds overflows from 24856 days on, so the product has to be made
    // in 64 bits, not widened afterwards.
    EXPECT_EQ(MakeTimeSpan(100000, 23, 59, 59), 8640086399LL);
}

TEST(RotationHelpersTest, RotationsTurnEveryRow) {
    // Starting from the identity, each of the first three rows is an axis, so after the turn a row
    // shows where its axis went.
    BillboardQuad q = BillboardQuad::Identity();
    BillboardQuad::RotateX(q, kPi / 2);
    // Row 1 (y axis) goes to +z, row 2 (z axis) to -y; row 0 stays.
    EXPECT_NEAR(q.m[1][2], 1.0f, 1e-6f);
    EXPECT_NEAR(q.m[2][1], -1.0f, 1e-6f);
    EXPECT_NEAR(q.m[0][0], 1.0f, 1e-6f);
    BillboardQuad p = BillboardQuad::Identity();
    BillboardQuad::RotateZ(p, kPi / 2);
    // The x axis goes to +y and the y axis to -x, while the last diagonal element must stay 1.
    EXPECT_NEAR(p.m[0][1], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[1][0], -1.0f, 1e-6f);
    EXPECT_NEAR(p.m[3][3], 1.0f, 1e-6f);
}

TEST(RotationHelpersTest, EulerToForwardTable) {
    struct Case {
        D3DXVECTOR3 angles, forward;
    };
    // The angles are pitch, yaw and roll in x, y and z. A positive pitch of pi/2 points the
    // forward vector down, to -y.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},         {{0, kPi / 2, 0}, {1, 0, 0}},   // yaw turns +z towards +x
        {{0, -kPi / 2, 0}, {-1, 0, 0}}, {{kPi / 2, 0, 0}, {0, -1, 0}},  // pitch about X first
        {{0, 0, kPi / 2}, {0, 0, 1}},                                   // roll keeps the z axis
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 f = EulerToForward(c.angles);
        EXPECT_NEAR(f.x, c.forward.x, 1e-6f);
        EXPECT_NEAR(f.y, c.forward.y, 1e-6f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-6f);
    }
    // The heading of a forward vector gives back its yaw.
    EXPECT_NEAR(DirectionToYaw(EulerToForward({0, 0.7f, 0})), 0.7f, 1e-5f);
}

TEST(CombatRecordTest, ActionCodeLists) {
    struct Case {
        uint16_t code;
        bool listed, second;
    };
    // The rows probe the edges of the lists: 0x4A81 and 0x4A84 are in while 0x4A80 and 0x4A85 are
    // out, and 0x8007, 0x8009 and 0x800A are gaps. No row is in both lists.
    const Case cases[] = {
        {0x0401, true, false},  {0x4001, true, false},  {0x4A80, false, false}, {0x4A81, true, false},
        {0x4A84, true, false},  {0x4A85, false, false}, {0x8001, true, false},  {0x8005, true, false},
        {0x8006, true, false},  {0x8007, false, false}, {0x8008, true, false},  {0x8009, false, false},
        {0x800A, false, false}, {0x800B, true, false},  {0x803F, false, true},  {0x8044, false, true},
        {0xA005, false, true},  {0x0000, false, false},
    };
    for (const Case& c : cases) {
        ActionInfo a{1, c.code};
        EXPECT_EQ(a.IsListedCode(), c.listed) << std::hex << c.code;
        EXPECT_EQ(a.IsSecondListCode(), c.second) << std::hex << c.code;
    }
    EXPECT_FALSE((ActionInfo{1, 0}).IsNotKindOne());
    // Kind 1 is the single value tested for, so both its neighbours, 0 and 2, count as other
    // kinds.
    EXPECT_TRUE((ActionInfo{0, 0}).IsNotKindOne());
    EXPECT_TRUE((ActionInfo{2, 0}).IsNotKindOne());
}

// Sets the three fields these tests look at and leaves the rest of the hit at its defaults.
HitResult MakeCombatHit(uint32_t state, HalixID2 target, int32_t left) {
    HitResult h;
    h.m_State = state;
    h.m_Target = target;
    h.m_HitPointsLeft = left;
    return h;
}

TEST(CombatRecordTest, HitResultTests) {
    // All three hits carry the same state, so the points left decide: zero or below is a kill, 1
    // is not.
    EXPECT_TRUE(MakeCombatHit(2, {}, 0).IsKilled());
    EXPECT_TRUE(MakeCombatHit(2, {}, -3).IsKilled());
    EXPECT_FALSE(MakeCombatHit(2, {}, 1).IsKilled());

    // The third key shares its id with the first but not its type, which catches a comparison by
    // id alone.
    const HalixID2 a(0x30000, 7), b(0x30000, 8), sameIdOtherType(0x40000, 7);
    struct Case {
        uint32_t kind;
        uint8_t count;
        std::vector<HitResult> hits;
        bool firstStateFive, sameTarget;
    };
    // The first flag needs kind 1, a count of at least 1 and state 5 on the first hit, whatever
    // the later hits hold. The second needs two or more hits with equal target keys.
    const Case cases[] = {
        {1, 1, {MakeCombatHit(5, a, 1)}, true, false},  // a single hit is never "all on one target"
        {1, 0, {MakeCombatHit(5, a, 1)}, false, false},
        {2, 1, {MakeCombatHit(5, a, 1)}, false, false},
        {1, 2, {MakeCombatHit(2, a, 1), MakeCombatHit(5, a, 1)}, false, true},
        {1, 3, {MakeCombatHit(5, a, 1), MakeCombatHit(2, a, 1), MakeCombatHit(2, b, 1)}, true, false},
        {0, 2, {MakeCombatHit(2, a, 1), MakeCombatHit(2, sameIdOtherType, 1)}, false, false},
        // A count beyond the hits present only looks at those present.
        {1, 9, {MakeCombatHit(2, a, 1), MakeCombatHit(2, a, 1)}, false, true},
        {1, 9, {}, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        HitResultSet set{c.kind, c.count, c.hits};
        EXPECT_EQ(set.IsKindOneFirstStateFive(), c.firstStateFive) << i;
        EXPECT_EQ(set.AllHitsOnSameTarget(), c.sameTarget) << i;
    }
}

}  // namespace

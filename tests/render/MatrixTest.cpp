/*
 * Checks the engine's own matrix and vector helpers. The 3 x 3 matrix multiplies column vectors (M
 * x v), whereas the 4 x 4 one keeps the D3DX layout with the translation in its fourth row, so the
 * two must not be mixed without a transpose. Results that come from whole numbers are mostly
 * compared exactly, and those that pass through sines, cosines or square roots with a tolerance.
 * Some cases use the same storage for input and output, because callers may do so.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/HalixMatrix.h"
#include "render/HalixMatrix3.h"
#include "render/HalixVector3.h"

namespace {

void ExpectMatrixVecNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

}  // namespace

TEST(MatrixTest, Matrix3TransformsColumnVectorsAndMayWorkInPlace) {
    HalixMatrix3 identity;
    // Only the diagonal is written, so the checks rely on a new matrix starting out as zeros.
    identity.m[0][0] = identity.m[1][1] = identity.m[2][2] = 1.0f;
    const D3DXVECTOR3 v(1.5f, -2.0f, 3.25f);
    D3DXVECTOR3 out;
    // Transform answers with its output pointer, which is why the result can be dereferenced
    // directly.
    EXPECT_EQ(v, *identity.Transform(&out, &v));

    // Rows (0,0,1), (1,0,0), (0,1,0) pick z, x, y.
    HalixMatrix3 permute;
    permute.Row(0)[2] = 1.0f;
    permute.Row(1)[0] = 1.0f;
    permute.Row(2)[1] = 1.0f;
    EXPECT_EQ(D3DXVECTOR3(3.25f, 1.5f, -2.0f), *permute.Transform(&out, &v));
    D3DXVECTOR3 inPlace = v;
    permute.Transform(&inPlace, &inPlace);
    EXPECT_EQ(out, inPlace);

    // A non-symmetric matrix tells M x v from v x M.
    HalixMatrix3 general;
    const float values[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) general.m[i][j] = values[i][j];
    const D3DXVECTOR3 ones(1, 1, 1), unitX(1, 0, 0);
    // M x v adds up the rows: 1 + 2 + 3 = 6, then 15 and 25. v x M would add up the columns and
    // give 12, 15 and 19.
    EXPECT_EQ(D3DXVECTOR3(6, 15, 25), *general.Transform(&out, &ones));
    EXPECT_EQ(D3DXVECTOR3(1, 4, 7), *general.Transform(&out, &unitX));

    HalixMatrix3 copy;
    EXPECT_EQ(&copy, &copy.Assign(general));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(values[i][j], copy.m[i][j]) << i << j;
}

TEST(MatrixTest, MatrixHelpersKeepTheD3DLayout) {
    HalixMatrix m;
    m.Set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(2.0f, m._12);
    EXPECT_EQ(13.0f, m._41);
    D3DXVECTOR3 t;
    m.GetTranslation(&t);
    EXPECT_EQ(D3DXVECTOR3(13, 14, 15), t);
    const D3DXVECTOR3 move(1, 1, 1);
    // The answer is the address of the argument, not of the matrix, so calls can't be chained on
    // the matrix.
    EXPECT_EQ(&move, &m.AddTranslation(move));
    EXPECT_EQ(D3DXVECTOR3(14, 15, 16), *m.GetTranslation(&t));

    HalixMatrix copy;
    EXPECT_EQ(&copy, m.CopyTo(&copy));
    EXPECT_EQ(m, copy);

    // Scaling replaces the whole matrix, translation included.
    m.SetScaling(D3DXVECTOR3(2, 3, 4));
    EXPECT_EQ(D3DXMATRIX(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1), m);
}

TEST(MatrixTest, SetColumnsPutsTheArgumentsInReverseColumnOrder) {
    const D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6), c(7, 8, 9);
    // a fills the third column, b the second and c the first, so the first row is (c.x, b.x, a.x)
    // = (7, 4, 1).
    const D3DXMATRIX expected(7, 4, 1, 0, 8, 5, 2, 0, 9, 6, 3, 0, 0, 0, 0, 1);
    HalixMatrix m;
    // The nines show that SetColumns also resets the fourth row and column instead of leaving old
    // values there.
    m.Set(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    m.SetColumns(a, b, c);
    EXPECT_EQ(expected, m);

    HalixMatrix same;
    same.SetFromAxes(a, b, c);
    EXPECT_EQ(expected, same);

    // Vectors read from the matrix's own rows survive the identity written first.
    HalixMatrix rows;
    rows.Set(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1);
    // The arguments refer to memory that the call overwrites, so it has to read them before it
    // changes the matrix.
    rows.SetColumns(*reinterpret_cast<D3DXVECTOR3*>(&rows._11), *reinterpret_cast<D3DXVECTOR3*>(&rows._21),
                    *reinterpret_cast<D3DXVECTOR3*>(&rows._31));
    EXPECT_EQ(expected, rows);
}

TEST(MatrixTest, NormalizeKeepsTheZeroVectorAndAnswersTheInverseLength) {
    const struct {
        D3DXVECTOR3 in, out;
        // One over the old length: (3, 0, 4) has length 5 and gives 0.2. The zero vector gives 0
        // and not infinity, so a caller can test for it.
        float result;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}, 0.2f},
        {{0, -2, 0}, {0, -1, 0}, 0.5f},
        {{0, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        D3DXVECTOR3 v = c.in;
        EXPECT_FLOAT_EQ(c.result, HalixVector::normalize(&v));
        ExpectMatrixVecNear(c.out, v);
    }
}

TEST(MatrixTest, RotationAxesAreTheColumnsOfTheNegatedYawPitchRoll) {
    HalixMatrix m;
    D3DXVECTOR3 a0, a1, a2;
    // The axes are passed last one first: a2, a1, a0.
    m.SetRotationAxes(0, 0, 0, &a2, &a1, &a0);
    EXPECT_EQ(D3DXVECTOR3(1, 0, 0), a0);
    EXPECT_EQ(D3DXVECTOR3(0, 1, 0), a1);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 1), a2);

    // y = pi/2 is a yaw of -pi/2: column 2 of RotationY(-pi/2) is (1, 0, 0).
    m.SetRotationAxes(0, D3DX_PI / 2, 0, &a2, &a1, &a0);
    ExpectMatrixVecNear({0, 0, -1}, a0);
    ExpectMatrixVecNear({0, 1, 0}, a1);
    ExpectMatrixVecNear({1, 0, 0}, a2);
}

TEST(MatrixTest, VectorNearnessAndPerpendiculars) {
    const HalixVector3 a(1, 2, 3);
    EXPECT_TRUE(a.IsNear(HalixVector3(1, 2, 3), 0.0f));
    EXPECT_FALSE(a.IsNear(HalixVector3(1, 2, 3.0001f), 0.0f));
    // x and y both differ by exactly 0.5, so the limit itself still counts as near, although the
    // straight-line distance is about 0.71.
    EXPECT_TRUE(a.IsNear(HalixVector3(1.5f, 1.5f, 3), 0.5f));

    // The expected values are the cross product with the X axis: (1, 2, 3) x (1, 0, 0) = (0, 3,
    // -2). The length is not normalised, and a zero vector stays zero.
    const struct {
        HalixVector3 in, expected;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}},   // parallel to X: falls back to Y
        {{0, 2, 0}, {0, 0, -2}},  // not normalised
        {{1, 2, 3}, {0, 3, -2}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        HalixVector3 out;
        EXPECT_EQ(c.expected, *c.in.Perpendicular(&out)) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(MatrixTest, RandomPerpendicularTiltsByTheAngleAroundTheVector) {
    const HalixVector3 up(0, 1, 0);
    const float tilt = 0.3f;
    // The draw only changes which way the result leans. For each of them the length stays 1 and
    // the cosine to up stays cos(0.3), about 0.955.
    for (int draw : {0, 8191, 16384, 32767}) {
        HalixVector3 out;
        // The reference direction is zero here, and the result must still tilt by the full angle.
        up.RandomPerpendicular(&out, tilt, HalixVector3::Zero, draw);
        EXPECT_NEAR(1.0f, D3DXVec3Length(&out), 1e-5f);
        EXPECT_NEAR(std::cos(tilt), D3DXVec3Dot(&out, &up), 1e-5f) << "draw " << draw;
    }
    // Draw 0 keeps the reference direction unturned: tilting about it moves up towards +x or -x only.
    HalixVector3 out;
    up.RandomPerpendicular(&out, tilt, HalixVector3(0, 0, 1), 0);
    EXPECT_NEAR(0.0f, out.z, 1e-6f);
    EXPECT_NEAR(std::sin(tilt), std::fabs(out.x), 1e-5f);
    // A longer vector is turned, not stretched.
    const HalixVector3 force(0, -100, 0);
    force.RandomPerpendicular(&out, tilt, HalixVector3::Zero, 12345);
    EXPECT_NEAR(100.0f, D3DXVec3Length(&out), 1e-3f);
    // The part along the old direction shrinks to 100 * cos(0.3), about 95.5, and keeps its sign.
    EXPECT_NEAR(-100.0f * std::cos(tilt), out.y, 1e-3f);
}

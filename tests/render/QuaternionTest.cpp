/*
 * Pins the rotation direction and matrix layout of HalixQuaternion with hand-worked vectors and a
 * D3DX reference, and checks that Log2Floor rounds down and gives 0 for zero and negative input.
 */
#include <gtest/gtest.h>

#include "render/HalixQuaternion.h"

TEST(QuaternionTest, AxisAngleRotatesColumnVectors) {
    const struct {
        float angle;
        D3DXVECTOR3 axis, in, expected;
    } cases[] = {
        {D3DX_PI, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}},    {D3DX_PI / 2, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {D3DX_PI / 2, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {D3DX_PI / 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {0.0f, {1, 0, 0}, {3, 4, 5}, {3, 4, 5}},
    };
    for (const auto& c : cases) {
        HalixQuaternion q;
        q.SetAxisAngle(c.angle, c.axis);
        D3DXVECTOR3 out;
        EXPECT_EQ(&out, q.RotateVector(&out, &c.in));
        EXPECT_NEAR(c.expected.x, out.x, 1e-5f);
        EXPECT_NEAR(c.expected.y, out.y, 1e-5f);
        EXPECT_NEAR(c.expected.z, out.z, 1e-5f);
    }
    HalixQuaternion half;
    // The half angle is pi/2, so the axis is scaled by sin = 1 and w is cos = 0, which float pi
    // reaches only within a tolerance.
    half.SetAxisAngle(D3DX_PI, D3DXVECTOR3(0, 0, 1));
    EXPECT_EQ(0.0f, half.x);
    EXPECT_NEAR(1.0f, half.z, 1e-6f);
    EXPECT_NEAR(0.0f, half.w, 1e-6f);
}

TEST(QuaternionTest, MatrixIsTheTransposeOfTheRowVectorForm) {
    HalixQuaternion q;
    // The axis has unit length (0.2304 + 0.36 + 0.4096 = 1) and no zero component, so a swapped or
    // negated term shows up.
    q.SetAxisAngle(0.9f, D3DXVECTOR3(0.48f, 0.6f, 0.64f));
    HalixMatrix3 m;
    q.ToMatrix(&m);
    D3DXQUATERNION dq(q.x, q.y, q.z, q.w);
    D3DXMATRIX rowForm;
    D3DXMatrixRotationQuaternion(&rowForm, &dq);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(rowForm.m[j][i], m.m[i][j], 1e-6f);
}

TEST(QuaternionTest, Log2Floor) {
    const struct {
        int n, expected;
    } cases[] = {{256, 8}, {255, 7}, {2, 1}, {1, 0}, {0, 0}, {-5, 0}, {0x7FFFFFFF, 30}};
    for (const auto& c : cases) EXPECT_EQ(c.expected, Log2Floor(c.n)) << c.n;
}

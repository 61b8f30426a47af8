/*
 * Pins down the conventions of the D3DX maths functions: row vectors, left-handed axes, depth from
 * 0 to 1, and colours packed as ARGB. Expected values are either worked out by hand or reached by
 * a second route, such as a quaternion checked against a matrix. The helpers compare with an
 * absolute tolerance, which single tests loosen where large coordinates or long chains of float
 * steps lose precision. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3d9/D3DXMath.h"

namespace {

constexpr float kEps = 1e-5f;

// Uses EXPECT rather than ASSERT, so one failure still reports the other elements, each with its
// row and column.
void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, float eps = kEps) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(expected.m[i][j], actual.m[i][j], eps) << "at " << i << "," << j;
}

void ExpectMathVecNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = kEps) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

// Treats v as a point with w = 1 and divides by the resulting w, so it serves for projections as
// well as for rotations and translations.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 r;
    D3DXVec3TransformCoord(&r, &v, &m);
    return r;
}

}  // namespace

TEST(MathTest, MatrixLayoutIsRowVectorsWithTranslationInFourthRow) {
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    EXPECT_EQ(t._41, 1.0f);
    EXPECT_EQ(t.m[3][2], 3.0f);
    // The float view runs row by row, so index 3 * 4 + 0 = 12 is the same element as _41.
    EXPECT_EQ(static_cast<const float*>(t)[12], 1.0f);
    ExpectMathVecNear({11, 22, 33}, Transform({10, 20, 30}, t));
    // Normals ignore translation.
    D3DXVECTOR3 n(0, 1, 0);
    // Input and output are the same vector, so this also covers working in place.
    D3DXVec3TransformNormal(&n, &n, &t);
    ExpectMathVecNear({0, 1, 0}, n);
}

TEST(MathTest, RotationsTurnClockwiseLookingAlongTheAxisInALeftHandedFrame) {
    const float q = D3DX_PI / 2;
    D3DXMATRIX rx, ry, rz;
    D3DXMatrixRotationX(&rx, q);
    D3DXMatrixRotationY(&ry, q);
    D3DXMatrixRotationZ(&rz, q);
    ExpectMathVecNear({0, 0, 1}, Transform({0, 1, 0}, rx));
    ExpectMathVecNear({0, 0, -1}, Transform({1, 0, 0}, ry));
    ExpectMathVecNear({0, 1, 0}, Transform({1, 0, 0}, rz));

    // The axis form matches the fixed-axis ones and ignores the axis length.
    const struct {
        D3DXVECTOR3 axis;
        // A reference, so the table reads the matrices filled in above rather than copies of them.
        const D3DXMATRIX& fixed;
    } cases[] = {{{3, 0, 0}, rx}, {{0, 0.5f, 0}, ry}, {{0, 0, 7}, rz}};
    for (const auto& c : cases) {
        D3DXMATRIX a;
        D3DXMatrixRotationAxis(&a, &c.axis, q);
        ExpectMatrixNear(c.fixed, a);
    }
}

TEST(MathTest, YawPitchRollIsRollThenPitchThenYaw) {
    const float yaw = 0.3f, pitch = -0.7f, roll = 1.1f;
    D3DXMATRIX x, y, z, ypr;
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationYawPitchRoll(&ypr, yaw, pitch, roll);
    // With row vectors the leftmost factor acts first: z is the roll, x the pitch, y the yaw.
    ExpectMatrixNear(z * x * y, ypr);

    D3DXQUATERNION q;
    D3DXMATRIX fromQ;
    D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, roll);
    D3DXMatrixRotationQuaternion(&fromQ, &q);
    ExpectMatrixNear(ypr, fromQ);
}

TEST(MathTest, MultiplyAppliesTheLeftMatrixFirstAndMayAlias) {
    D3DXMATRIX s, t, r;
    D3DXMatrixScaling(&s, 2, 3, 4);
    D3DXMatrixTranslation(&t, 1, 1, 1);
    D3DXMatrixMultiply(&r, &s, &t);
    // (1, 1, 1) is scaled to (2, 3, 4), then moved to (3, 4, 5). Moving first would give (4, 6,
    // 8).
    ExpectMathVecNear({3, 4, 5}, Transform({1, 1, 1}, r));
    // The output is also the left operand, so a multiply that wrote elements before it had
    // finished reading them would fail here.
    D3DXMatrixMultiply(&s, &s, &t);
    ExpectMatrixNear(r, s);
}

TEST(MathTest, InverseOfAGeneralMatrixAndOfASingularOne) {
    const D3DXMATRIX m(2, 0, 1, 0, 1, 3, 0, 2, 0, 1, 4, 1, 5, 2, 0, 1);
    D3DXMATRIX inv, id;
    float det = 0;
    ASSERT_NE(nullptr, D3DXMatrixInverse(&inv, &det, &m));
    // Cofactor expansion by hand.
    EXPECT_NEAR(-4.0f, det, 1e-4f);
    EXPECT_NEAR(det, D3DXMatrixDeterminant(&m), 1e-3f);
    D3DXMatrixIdentity(&id);
    // Both products are checked, as an inverse has to work from either side.
    ExpectMatrixNear(id, m * inv);
    ExpectMatrixNear(id, inv * m);

    // The second row is twice the first, so the determinant is 0 and no inverse exists.
    const D3DXMATRIX singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 0, 1);
    // Starts as the identity, so finding it unchanged shows that a failed inverse leaves its
    // output alone. The determinant is still written: it goes from about -4 to 0.
    D3DXMATRIX untouched = id;
    EXPECT_EQ(nullptr, D3DXMatrixInverse(&untouched, &det, &singular));
    EXPECT_EQ(0.0f, det);
    EXPECT_TRUE(D3DXMatrixIsIdentity(&untouched));
}

TEST(MathTest, LookAtLHMatchesHandBuiltMatrix) {
    const D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The view moves the eye to the origin, so an eye at z = -10 puts +10 in the translation row.
    ExpectMatrixNear(D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1), view);

    // Looking along +x from (5, 2, 0): world +x becomes view +z, world +z becomes view -x.
    const D3DXVECTOR3 eye2(5, 2, 0), at2(6, 2, 0);
    D3DXMatrixLookAtLH(&view, &eye2, &at2, &up);
    ExpectMathVecNear({0, 0, 1}, Transform({6, 2, 0}, view));
    ExpectMathVecNear({-1, 0, 0}, Transform({5, 2, 1}, view));
    ExpectMathVecNear({0, 1, 0}, Transform({5, 3, 0}, view));
}

TEST(MathTest, ProjectionsMapTheirVolumeToZeroToOneDepth) {
    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 2, 2.0f, 1.0f, 101.0f);
    // cot(45 deg) = 1; x scale divided by the aspect.
    EXPECT_NEAR(1.0f, p._22, kEps);
    EXPECT_NEAR(0.5f, p._11, kEps);
    // _34 = 1 and _44 = 0 make w equal to the view-space z, which gives the perspective divide.
    EXPECT_EQ(1.0f, p._34);
    EXPECT_EQ(0.0f, p._44);
    ExpectMathVecNear({0, 0, 0}, Transform({0, 0, 1}, p));
    ExpectMathVecNear({0, 0, 1}, Transform({0, 0, 101}, p), 1e-4f);
    // At the far plane, z = 101, the half height is 101 * 1 and the half width 101 * 2 = 202, so
    // this point is the far top right corner.
    ExpectMathVecNear({1, 1, 1}, Transform({202, 101, 101}, p), 1e-4f);

    D3DXMATRIX o;
    D3DXMatrixOrthoLH(&o, 800, 600, 0, 100);
    // x = 400 is half the width and gives 1, y = -300 is the lower edge and gives -1, and z = 50
    // lies halfway through 0 to 100.
    ExpectMathVecNear({1, -1, 0.5f}, Transform({400, -300, 50}, o));

    D3DXMATRIX oc;
    // Bottom is 600 and top is 0, so y grows downwards as in screen coordinates and (0, 0) lands
    // at the top left, (-1, 1).
    D3DXMatrixOrthoOffCenterLH(&oc, 0, 800, 600, 0, 0, 1);
    ExpectMathVecNear({-1, 1, 0}, Transform({0, 0, 0}, oc));
    ExpectMathVecNear({1, -1, 1}, Transform({800, 600, 1}, oc));
}

TEST(MathTest, ProjectAndUnprojectRoundTripThroughTheViewport) {
    D3DXMATRIX world, view, proj;
    D3DXMatrixRotationY(&world, 0.4f);
    const D3DXVECTOR3 eye(3, 4, -20), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 0.7f, 4.0f / 3.0f, 1.0f, 1000.0f);
    D3DVIEWPORT9 vp;
    vp.X = 10;
    vp.Y = 20;
    vp.Width = 800;
    vp.Height = 600;

    // The look-at point lands in the middle of the viewport.
    D3DXVECTOR3 centre;
    // The null world matrix counts as the identity. The middle is 10 + 800 / 2 = 410 and 20 + 600
    // / 2 = 320, so the viewport's own offset has to be added.
    D3DXVec3Project(&centre, &at, &vp, &proj, &view, nullptr);
    EXPECT_NEAR(410.0f, centre.x, 1e-3f);
    EXPECT_NEAR(320.0f, centre.y, 1e-3f);

    const D3DXVECTOR3 p(1.5f, -2.0f, 3.0f);
    D3DXVECTOR3 screen, back;
    D3DXVec3Project(&screen, &p, &vp, &proj, &view, &world);
    // The way back depends on screen.z, the projected depth; x and y alone would give only a line
    // of possible points.
    ASSERT_NE(nullptr, D3DXVec3Unproject(&back, &screen, &vp, &proj, &view, &world));
    ExpectMathVecNear(p, back, 1e-3f);
}

TEST(MathTest, DegenerateInputsGiveZeroNotNaN) {
    D3DXVECTOR3 zero, n;
    D3DXVec3Normalize(&n, &zero);
    ExpectMathVecNear({0, 0, 0}, n);
    D3DXPLANE p(0, 0, 0, 5), np;
    D3DXPlaneNormalize(&np, &p);
    // The normal has no length to divide by, so the whole plane becomes zero, including the
    // distance of 5.
    EXPECT_EQ(D3DXPLANE(), np);
    // A point on the eye plane of a perspective projection has w = 0.
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, 1.0f, 1.0f, 1.0f, 10.0f);
    // x and y are not zero here, so a plain division by w would give infinity.
    const D3DXVECTOR3 onEye = Transform({1, 1, 0}, proj);
    EXPECT_TRUE(std::isfinite(onEye.x) && std::isfinite(onEye.y) && std::isfinite(onEye.z));
}

TEST(MathTest, QuaternionMultiplyComposesLikeMatrices) {
    const D3DXVECTOR3 ax(1, 0, 0), ay(0, 1, 0);
    D3DXQUATERNION qa, qb, qab;
    D3DXQuaternionRotationAxis(&qa, &ax, 0.5f);
    D3DXQuaternionRotationAxis(&qb, &ay, 1.2f);
    // The first operand is applied first, in the same order as ma * mb below.
    D3DXQuaternionMultiply(&qab, &qa, &qb);
    D3DXMATRIX ma, mb, mab;
    D3DXMatrixRotationQuaternion(&ma, &qa);
    D3DXMatrixRotationQuaternion(&mb, &qb);
    D3DXMatrixRotationQuaternion(&mab, &qab);
    ExpectMatrixNear(ma * mb, mab);

    // Back from the matrix, including a half turn where the trace is negative.
    for (float angle : {0.3f, 2.0f, D3DX_PI}) {
        D3DXQUATERNION q, back;
        D3DXMATRIX m;
        const D3DXVECTOR3 axis(1, 2, 3);
        D3DXQuaternionRotationAxis(&q, &axis, angle);
        D3DXMatrixRotationQuaternion(&m, &q);
        D3DXQuaternionRotationMatrix(&back, &m);
        // q and -q describe the same rotation and the way back may give either, so only the size
        // of the dot product counts.
        const float dot = std::fabs(D3DXQuaternionDot(&q, &back));
        EXPECT_NEAR(1.0f, dot, 1e-5f) << "angle " << angle;
    }
}

TEST(MathTest, SlerpFollowsTheShortArcAtConstantSpeed) {
    const D3DXVECTOR3 az(0, 0, 1);
    D3DXQUATERNION a, b, mid, expected;
    D3DXQuaternionIdentity(&a);
    D3DXQuaternionRotationAxis(&b, &az, 1.6f);
    D3DXQuaternionSlerp(&mid, &a, &b, 0.25f);
    // A quarter of the 1.6 radian arc is 0.4.
    D3DXQuaternionRotationAxis(&expected, &az, 0.4f);
    EXPECT_NEAR(expected.z, mid.z, kEps);
    EXPECT_NEAR(expected.w, mid.w, kEps);
    EXPECT_NEAR(1.0f, D3DXQuaternionLength(&mid), kEps);

    // -b is the same rotation: the result must not swing the long way round.
    const D3DXQUATERNION negB = -b;
    D3DXQuaternionSlerp(&mid, &a, &negB, 0.25f);
    EXPECT_NEAR(1.0f, std::fabs(D3DXQuaternionDot(&mid, &expected)), kEps);

    // Equal ends stay put (no division by sin 0).
    D3DXQuaternionSlerp(&mid, &b, &b, 0.5f);
    EXPECT_NEAR(b.z, mid.z, kEps);
    EXPECT_NEAR(b.w, mid.w, kEps);
}

TEST(MathTest, PlanesFromPointsFaceClockwiseViewersAndIntersectLines) {
    // Points clockwise seen from -z (left-handed) give a normal towards -z.
    const D3DXVECTOR3 p1(0, 0, 5), p2(0, 1, 5), p3(1, 0, 5);
    D3DXPLANE plane;
    D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
    // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1). The plane is -z + 5 =
    // 0, so the viewer at the origin gets +5 and is in front.
    EXPECT_NEAR(-1.0f, plane.c, kEps);
    EXPECT_NEAR(5.0f, plane.d, kEps);
    const D3DXVECTOR3 viewer(0, 0, 0);
    EXPECT_GT(D3DXPlaneDotCoord(&plane, &viewer), 0.0f);

    D3DXVECTOR3 hit;
    const D3DXVECTOR3 a(1, 1, 0), b(1, 1, 10);
    ASSERT_NE(nullptr, D3DXPlaneIntersectLine(&hit, &plane, &a, &b));
    ExpectMathVecNear({1, 1, 5}, hit);
    // The line from a to d stays at z = 0, parallel to the plane, so there is no hit and the
    // answer is null.
    const D3DXVECTOR3 d(2, 1, 0);
    EXPECT_EQ(nullptr, D3DXPlaneIntersectLine(&hit, &plane, &a, &d));
}

TEST(MathTest, Transformation2DScalesAboutCentreThenRotatesThenTranslates) {
    const D3DXVECTOR2 scaling(2, 3), centre(10, 10), rotCentre(0, 0), move(5, 0);
    D3DXMATRIX m;
    D3DXMatrixTransformation2D(&m, &centre, 0.0f, &scaling, &rotCentre, D3DX_PI / 2, &move);
    D3DXVECTOR2 p(11, 11), out;
    D3DXVec2TransformCoord(&out, &p, &m);
    // (11, 11) -> scaled about (10, 10): (12, 13) -> +90 deg about z: (-13, 12) -> moved: (-8, 12).
    EXPECT_NEAR(-8.0f, out.x, 1e-4f);
    EXPECT_NEAR(12.0f, out.y, 1e-4f);

    D3DXMATRIX identity;
    // Each null pointer leaves its step out, so nothing remains but the identity.
    D3DXMatrixTransformation2D(&m, nullptr, 0.0f, nullptr, nullptr, 0.0f, nullptr);
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(identity, m);
}

TEST(MathTest, ShadowMatrixFlattensOntoThePlane) {
    const D3DXPLANE ground(0, 1, 0, 0);
    // w = 0 makes the light directional. The point (1, 2, 2) slides back along (1, 1, 0) by its
    // height of 2 and lands on (-1, 0, 2).
    const D3DXVECTOR4 sun(1, 1, 0, 0);
    D3DXMATRIX s;
    D3DXMatrixShadow(&s, &sun, &ground);
    ExpectMathVecNear({-1, 0, 2}, Transform({1, 2, 2}, s));
}

TEST(MathTest, ColourConvertsToAndFromPackedArgb) {
    const D3DXCOLOR c(0x80FF4000u);
    EXPECT_NEAR(1.0f, c.r, kEps);
    EXPECT_NEAR(64.0f / 255.0f, c.g, kEps);
    EXPECT_NEAR(128.0f / 255.0f, c.a, kEps);
    EXPECT_EQ(0x80FF4000u, static_cast<std::uint32_t>(c));
    // Components are clamped to 0..1 before packing: red -1 becomes 00 and green 2 becomes FF, so
    // neither spills into its neighbour.
    EXPECT_EQ(0xFF00FF00u, static_cast<std::uint32_t>(D3DXCOLOR(-1.0f, 2.0f, 0.0f, 1.0f)));
}

TEST(MathTest, DecomposeRecoversScaleRotationAndTranslation) {
    D3DXMATRIX s, r, t;
    D3DXMatrixScaling(&s, 2, 3, 4);
    D3DXMatrixRotationY(&r, 0.8f);
    D3DXMatrixTranslation(&t, 7, 8, 9);
    D3DXVECTOR3 scale, move;
    D3DXQUATERNION rot, expected;
    // Scale, then rotation, then translation is the order that decomposing takes apart; another
    // order would not give these three parts back.
    const D3DXMATRIX srt = s * r * t;
    ASSERT_TRUE(D3DXMatrixDecompose(&scale, &rot, &move, &srt));
    ExpectMathVecNear({2, 3, 4}, scale, 1e-4f);
    ExpectMathVecNear({7, 8, 9}, move);
    const D3DXVECTOR3 ay(0, 1, 0);
    D3DXQuaternionRotationAxis(&expected, &ay, 0.8f);
    EXPECT_NEAR(1.0f, std::fabs(D3DXQuaternionDot(&rot, &expected)), 1e-5f);
}

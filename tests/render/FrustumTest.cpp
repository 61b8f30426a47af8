/*
 * Tests the six planes a camera's frustum derives from its view and projection, and the sphere
 * culling done with them. With a 90 degree square field, the side planes lie at x = ±z and y = ±z,
 * so expected results can be worked out by hand. A sphere is culled only when it lies wholly
 * behind one of the planes tested. A frustum without planes culls nothing.
 */
#include <gtest/gtest.h>

#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"

namespace {

// Eye at the origin looking along +z, 90 degrees square field, near 1, far 100.
class FrustumTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera.SetProjection(D3DX_PI / 2, 600, 600, 1.0f, 100.0f);
        camera.SetLookAt(0, 0, 0, 0, 0, 1);
    }
    // Asks for all six planes; the tests that need another count call CullSphere directly.
    int Cull(float x, float y, float z, float r) const {
        const float c[3] = {x, y, z};
        return camera.GetFrustum()->CullSphere(6, c, r);
    }

    HalixCamera camera;
};

}  // namespace

TEST_F(FrustumTest, PlanesPointInwardInTheirFixedOrder) {
    const HalixFrustum& f = *camera.GetFrustum();
    ASSERT_EQ(6, f.GetPlaneCount());
    const D3DXVECTOR3 inside(0, 0, 50);
    // A point within the volume has a positive distance to each plane when the normals point
    // inward.
    for (int i = 0; i < 6; ++i) EXPECT_GT(D3DXPlaneDotCoord(&f.GetPlane(i), &inside), 0.0f) << "plane " << i;
    // left, right, top, bottom, near, far: check each normal's dominant direction.
    EXPECT_GT(f.GetPlane(0).a, 0.5f);
    EXPECT_LT(f.GetPlane(1).a, -0.5f);
    EXPECT_LT(f.GetPlane(2).b, -0.5f);
    EXPECT_GT(f.GetPlane(3).b, 0.5f);
    EXPECT_NEAR(1.0f, f.GetPlane(4).c, 1e-5f);
    // The near plane reads z - 1 and the far plane 100 - z, which gives the d values -1 and 100.
    EXPECT_NEAR(-1.0f, f.GetPlane(4).d, 1e-4f);
    EXPECT_NEAR(-1.0f, f.GetPlane(5).c, 1e-5f);
    EXPECT_NEAR(100.0f, f.GetPlane(5).d, 1e-3f);
}

TEST_F(FrustumTest, SpheresOutsideOnePlaneAreCulled) {
    // For x = -80 at z = 50 the distance to the left plane is (-80 + 50) * 0.707, about -21, well
    // past radius 5. At z = -5 the near distance is -6, so radius 1 is culled while 6.5 still
    // reaches the plane.
    const struct {
        float x, y, z, r;
        int expected;
        const char* what;
    } cases[] = {
        {0, 0, 50, 1, HalixFrustum::kNotOutside, "centre"},
        {0, 0, -5, 1, HalixFrustum::kOutside, "behind the eye"},
        {0, 0, -5, 6.5f, HalixFrustum::kNotOutside, "behind but reaching the near plane"},
        {0, 0, 200, 50, HalixFrustum::kOutside, "beyond far"},
        {-80, 0, 50, 5, HalixFrustum::kOutside, "left"},
        {80, 0, 50, 5, HalixFrustum::kOutside, "right"},
        {0, 80, 50, 5, HalixFrustum::kOutside, "above"},
        {0, -80, 50, 5, HalixFrustum::kOutside, "below"},
        {0, 0, 0, 1000, HalixFrustum::kNotOutside, "larger than the volume"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, Cull(c.x, c.y, c.z, c.r)) << c.what;
}

TEST_F(FrustumTest, TouchingFromOutsideIsNotOutsideAndZeroPlanesNeverCull) {
    // Near plane z = 1: a sphere at z = -1 with radius 2 touches it exactly.
    EXPECT_EQ(HalixFrustum::kNotOutside, Cull(0, 0, -1, 2));
    // The centre is 2 behind the near plane, so culling begins as soon as the radius is less than
    // 2.
    EXPECT_EQ(HalixFrustum::kOutside, Cull(0, 0, -1, 1.99f));
    const float far[3] = {0, 0, -1e6f};
    // With six planes this point would be far outside; a count of zero or less tests none of them.
    EXPECT_EQ(HalixFrustum::kNotOutside, camera.GetFrustum()->CullSphere(0, far, 0));
    EXPECT_EQ(HalixFrustum::kNotOutside, camera.GetFrustum()->CullSphere(-3, far, 0));
}

TEST_F(FrustumTest, FollowsTheCameraAndSurvivesADegenerateView) {
    camera.SetLookAt(0, 0, 0, 0, 0, -1);
    EXPECT_EQ(HalixFrustum::kNotOutside, Cull(0, 0, -50, 1));
    EXPECT_EQ(HalixFrustum::kOutside, Cull(0, 0, 50, 1));

    HalixFrustum f;
    D3DXMATRIX zero;
    f.Update(zero, camera.GetProjection());
    EXPECT_EQ(0, f.GetPlaneCount());
    const float c[3] = {1e6f, 0, 0};
    // Six planes are requested but the frustum holds none, so the count asked for must be limited
    // to what exists.
    EXPECT_EQ(HalixFrustum::kNotOutside, f.CullSphere(6, c, 0));
}

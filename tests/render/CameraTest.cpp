/*
 * Drives a HalixCamera through its public calls and compares the matrices, direction, target and
 * screen mappings it reports with values worked out by hand or by D3DX. The fixture connects the
 * camera to a recording output, so a test can check both what the camera stores and what it hands
 * on. Degenerate input gets as much attention as ordinary views: coinciding eye and target, a
 * vertical view, a zero-sized viewport and points behind the eye. Each test starts from the same
 * projection and look-at and changes only what it examines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/HalixCamera.h"

namespace {

// Takes the place of the device: it keeps the last matrix of each kind and, until hasViewport is
// set, reports no viewport, which leaves the camera with its stored size.
class RecordingOutput : public HalixCameraOutput {
public:
    void SetViewTransform(const D3DXMATRIX& view) override {
        lastView = view;
        ++viewSets;
    }
    void SetProjectionTransform(const D3DXMATRIX& projection) override {
        lastProjection = projection;
        ++projectionSets;
    }
    bool GetViewport(D3DVIEWPORT9* viewport) override {
        if (!hasViewport) return false;
        *viewport = this->viewport;
        return true;
    }

    D3DXMATRIX lastView, lastProjection;
    int viewSets = 0, projectionSets = 0;
    bool hasViewport = false;
    D3DVIEWPORT9 viewport;
};

// One NaN or infinite element is enough to fail, so this catches a division by zero anywhere in
// the matrix.
bool AllFinite(const D3DXMATRIX& m) {
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

void ExpectCameraVecNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The output is attached first, so the matrices built by the next two calls reach it. It
        // is also declared before the camera and therefore destroyed after it.
        camera.SetOutput(&output);
        camera.SetProjection(0.7f, 800.0f, 600.0f, 50.0f, 8000.0f);
        camera.SetLookAt(100, 200, -300, 150, 180, 500);
    }

    RecordingOutput output;
    HalixCamera camera;
};

}  // namespace

TEST_F(CameraTest, LookAtSetsTheDeviceMatricesAndDirection) {
    EXPECT_EQ(camera.GetView(), output.lastView);
    EXPECT_EQ(camera.GetProjection(), output.lastProjection);
    // Target minus eye: 150 - 100, 180 - 200 and 500 - (-300).
    D3DXVECTOR3 expected(50, -20, 800);
    D3DXVec3Normalize(&expected, &expected);
    ExpectCameraVecNear(expected, *camera.GetViewDirection(), 1e-6f);
    EXPECT_EQ(D3DXVECTOR3(0, 1, 0), *camera.GetUp());

    // The sky view-projection drops the eye's translation and uses the short range.
    D3DXMATRIX skyView = camera.GetView();
    // With row vectors the translation sits in the fourth row, so clearing these three elements
    // leaves only the rotation.
    skyView._41 = skyView._42 = skyView._43 = 0;
    D3DXMATRIX skyProjection;
    D3DXMatrixPerspectiveFovLH(&skyProjection, 0.7f, 800.0f / 600.0f, 0.01f, 1000.0f);
    EXPECT_EQ(skyProjection, camera.GetSkyProjection());
    EXPECT_EQ(skyView * skyProjection, camera.GetSkyViewProjection());
}

TEST_F(CameraTest, LookingStraightDownOrAtTheEyeStillGivesAValidView) {
    // The view runs straight down, parallel to the usual up vector (0, 1, 0). Their cross product
    // would be zero and give no right axis, so +z is expected as up instead.
    camera.SetLookAt(10, 500, 10, 10, 0, 10);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 1), *camera.GetUp());
    EXPECT_TRUE(AllFinite(camera.GetView()));
    ExpectCameraVecNear({0, -1, 0}, *camera.GetViewDirection());
    D3DXVECTOR3 below(10, 0, 10), inView;
    D3DXVec3TransformCoord(&inView, &below, &camera.GetView());
    // The target lies 500 units below the eye, which in view space is 500 straight ahead.
    ExpectCameraVecNear({0, 0, 500}, inView);

    // Eye on the target keeps the last direction instead of producing NaN.
    camera.SetLookAt(1, 2, 3, 1, 2, 3);
    EXPECT_TRUE(AllFinite(camera.GetView()));
    ExpectCameraVecNear({0, -1, 0}, *camera.GetViewDirection());

    // This camera has no earlier direction to keep. The sphere at z = 100 lies between the near
    // distance 50 and the far distance 8000, so a view along +z must keep it.
    HalixCamera fresh;
    fresh.SetProjection(0.7f, 800, 600, 50, 8000);
    fresh.SetLookAt(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(AllFinite(fresh.GetView()));
    EXPECT_TRUE(AllFinite(fresh.GetSkyViewProjection()));
    const float origin[3] = {0, 0, 100};
    EXPECT_EQ(HalixFrustum::kNotOutside, fresh.GetFrustum()->CullSphere(6, origin, 1.0f));
}

TEST_F(CameraTest, SaveAndRestoreGiveBackTheSameViewExactly) {
    const D3DXMATRIX before = camera.GetView();
    camera.SaveView();
    camera.SetLookAt(-5, 5, -5, 40, 0, 40);
    // Without this check the test would also pass if the second look-at had changed nothing.
    EXPECT_NE(before, camera.GetView());
    camera.RestoreView();
    EXPECT_EQ(before, camera.GetView());
    // Restoring has to send the view to the output again, not just put back the stored copy.
    EXPECT_EQ(before, output.lastView);
}

TEST_F(CameraTest, FarPlaneAndViewportChangesRebuildTheRightProjections) {
    // Both matrices are copied by value, so the calls below can't alter what they are compared
    // with.
    const D3DXMATRIX sky = camera.GetSkyProjection();
    const D3DXMATRIX projection = camera.GetProjection();
    camera.SetFarPlane(11000.0f);
    EXPECT_NE(projection, camera.GetProjection());
    EXPECT_EQ(sky, camera.GetSkyProjection());
    EXPECT_EQ(11000.0f, camera.GetFarPlane());

    camera.SetViewportSize(1024, 512);
    // The aspect ratio is 1024 / 512 = 2, and the horizontal scale is the vertical scale divided
    // by it.
    EXPECT_NEAR(camera.GetProjection()._22 / 2.0f, camera.GetProjection()._11, 1e-6f);
    EXPECT_EQ(1024.0f, camera.GetViewportWidth());
    // A minimised window must not make the projection infinite.
    camera.SetViewportSize(0, 0);
    EXPECT_TRUE(AllFinite(camera.GetProjection()));
}

TEST_F(CameraTest, TargetProjectsToTheViewportCentreAndTheCentreRayIsTheViewDirection) {
    const D3DXVECTOR3 target = *camera.GetTarget();
    int x = 0, y = 0;
    ASSERT_TRUE(camera.WorldToScreen(&target, &x, &y));
    // The target is on the view axis, so it lands at half of 800 and half of 600.
    EXPECT_EQ(400, x);
    EXPECT_EQ(300, y);

    // The device's viewport wins over the stored size.
    output.hasViewport = true;
    // The odd height puts the centre at 360.5, so the expected 360 also fixes how the fraction is
    // dropped.
    output.viewport.Width = 1280;
    output.viewport.Height = 721;
    ASSERT_TRUE(camera.WorldToScreen(&target, &x, &y));
    EXPECT_EQ(640, x);
    EXPECT_EQ(360, y);

    D3DXVECTOR3 origin, direction;
    // The output still reports 1280 x 721 here, yet the centre ray is expected at (400, 300): rays
    // are built from the stored 800 x 600 size, unlike WorldToScreen above.
    ASSERT_TRUE(camera.ScreenToWorldRayAt(400, 300, &origin, &direction));
    ExpectCameraVecNear(*camera.GetEyePosition(), origin, 1e-3f);
    ExpectCameraVecNear(*camera.GetViewDirection(), direction, 1e-5f);
}

TEST_F(CameraTest, ScreenRayAndWorldToScreenRoundTrip) {
    const struct { float x, y; } points[] = {{0, 0}, {799, 599}, {123, 456}, {650, 40}};
    for (const auto& p : points) {
        D3DXVECTOR3 origin, direction;
        ASSERT_TRUE(camera.ScreenToWorldRayAt(p.x, p.y, &origin, &direction));
        // Any distance along the ray projects to the same pixel; 1000 keeps the point between the
        // near and far planes. One pixel of tolerance covers the integer results.
        const D3DXVECTOR3 far = origin + direction * 1000.0f;
        int x = -1, y = -1;
        ASSERT_TRUE(camera.WorldToScreen(&far, &x, &y));
        EXPECT_NEAR(p.x, x, 1.0) << p.x << "," << p.y;
        EXPECT_NEAR(p.y, y, 1.0) << p.x << "," << p.y;
    }
}

TEST_F(CameraTest, PointsBehindTheEyeAreNotReportedOnScreen) {
    // In a left-handed perspective, clip w equals the view-space depth. It is -10 for the first
    // point, which would otherwise appear mirrored on screen, and 0 for the second, which can't be
    // divided by.
    const D3DXVECTOR3 behind = *camera.GetEyePosition() - *camera.GetViewDirection() * 10.0f;
    const D3DXVECTOR3 atEye = *camera.GetEyePosition();
    for (const D3DXVECTOR3& p : {behind, atEye}) {
        int x = 0, y = 0;
        EXPECT_FALSE(camera.WorldToScreen(&p, &x, &y));
        // Both start at 0, so a negative value shows that the failing call writes its outputs too.
        EXPECT_LT(x, 0);
        EXPECT_LT(y, 0);
    }

    HalixCamera noViewport;
    D3DXVECTOR3 origin, direction;
    EXPECT_FALSE(noViewport.ScreenToWorldRayAt(0, 0, &origin, &direction));
}

TEST_F(CameraTest, PositionAndRotationPlaceTheEyeAndTurnTheView) {
    const D3DXVECTOR3 position(10, 20, 30);
    const D3DXVECTOR3 noTurn(0, 0, 0);
    camera.SetPositionAndRotation(&position, &noTurn);
    ExpectCameraVecNear({0, 0, 1}, *camera.GetViewDirection(), 1e-6f);
    // The target is placed 100 units ahead of the eye: 30 + 100 = 130 along z.
    ExpectCameraVecNear({10, 20, 130}, *camera.GetTarget());
    EXPECT_EQ(camera.GetView(), output.lastView);

    // A yaw of +90 degrees turns a left-handed y-up view from +z to +x.
    const D3DXVECTOR3 yaw(0, D3DX_PI / 2, 0);
    camera.SetPositionAndRotation(&position, &yaw);
    ExpectCameraVecNear({1, 0, 0}, *camera.GetViewDirection(), 1e-6f);
    EXPECT_EQ(yaw, *camera.GetRotation());
    // Five units from the eye along +x, which after the yaw is depth 5 in view space.
    D3DXVECTOR3 ahead(15, 20, 30), inView;
    D3DXVec3TransformCoord(&inView, &ahead, &camera.GetView());
    ExpectCameraVecNear({0, 0, 5}, inView);
}

TEST_F(CameraTest, ObliqueProjectionClipsAtThePlane) {
    // Camera at the origin looking along +z; clip plane z = 100 facing the camera's far side.
    D3DXMATRIX view, projection, oblique;
    D3DXMatrixIdentity(&view);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 1000.0f);
    // The plane equation is z - 100, positive beyond the plane and negative on the eye's side.
    const D3DXPLANE plane(0, 0, 1, -100);
    HalixCamera::ObliqueClipProjection(&oblique, &view, &projection, &plane);
    // Points on the plane land on the near clip plane (depth 0); beyond it depth is positive.
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(0, 0, 100), D3DXVECTOR3(30, -20, 100)}) {
        D3DXVECTOR4 clip;
        // D3DXVec3Transform keeps w, unlike D3DXVec3TransformCoord, so the checks divide by it
        // themselves.
        D3DXVec3Transform(&clip, &p, &oblique);
        EXPECT_NEAR(0.0f, clip.z / clip.w, 1e-4f);
    }
    D3DXVECTOR4 clip;
    const D3DXVECTOR3 beyond(0, 0, 500), before(0, 0, 50);
    D3DXVec3Transform(&clip, &beyond, &oblique);
    EXPECT_GT(clip.z / clip.w, 0.0f);
    D3DXVec3Transform(&clip, &before, &oblique);
    // At z = 50 the point is before the plane, and a negative depth is what gets it clipped.
    EXPECT_LT(clip.z / clip.w, 0.0f);
    // x and y are untouched.
    EXPECT_EQ(projection._11, oblique._11);
    EXPECT_EQ(projection._22, oblique._22);
}

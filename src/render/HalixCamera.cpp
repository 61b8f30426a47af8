/*
 * Keeps the view, the projection and everything derived from them in step, and converts between
 * screen points and world space. The view setters end in ViewChanged and the projection setters in
 * RebuildProjection; both pass the new matrix to the output, if one is set, and refresh the
 * frustum and the sky matrix. The conversions change no camera state, so they give useful results
 * only after a view and a projection with a non-zero viewport have been set.
 */
#include "render/HalixCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/win32/Window.h"

namespace {

// Stands for a point that cannot be projected and for a NaN coordinate; it lies left of and above
// any real viewport.
constexpr int kOffScreen = -32768;

// Truncates toward zero, but a point meant to sit on a pixel edge (the look-at target on the viewport
// centre) must not lose a pixel to float error; huge values stay inside int range.
int ToScreenInt(float v) {
    // NaN would pass through the clamp unchanged, and converting it to int is undefined.
    if (std::isnan(v)) return kOffScreen;
    constexpr float kLimit = 1.0e8f;
    constexpr float kTolerance = 1.0e-3f;
    v = std::clamp(v, -kLimit, kLimit);
    // The tolerance pushes away from zero before the cut: 399.9996 becomes 400.0006 and gives 400
    // instead of 399, while 399.5 still gives 399.
    return static_cast<int>(v + (v >= 0.0f ? kTolerance : -kTolerance));
}

}  // namespace

HalixCamera::HalixCamera(Halix3DClass* owner) : m_Owner(owner) {}

void HalixCamera::UpdateFrustumAndSky() {
    m_Frustum.Update(*this);
    // With row vectors the translation is the fourth row. Clearing it leaves only the rotation, so
    // the sky turns with the camera but never comes nearer.
    D3DXMATRIX skyView = m_View;
    skyView._41 = skyView._42 = skyView._43 = 0.0f;
    m_SkyViewProjection = skyView * m_SkyProjection;
}

void HalixCamera::ViewChanged() {
    if (m_Output) m_Output->SetViewTransform(m_View);
    UpdateFrustumAndSky();
}

void HalixCamera::SetLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ) {
    m_Eye = D3DXVECTOR3(eyeX, eyeY, eyeZ);
    m_Target = D3DXVECTOR3(targetX, targetY, targetZ);
    const D3DXVECTOR3 toTarget = m_Target - m_Eye;
    const float length = D3DXVec3Length(&toTarget);
    // An infinite or NaN length counts as no direction too, so the earlier direction stays in use.
    const bool distinct = length > 0.0f && std::isfinite(length);
    if (distinct) {
        m_Direction = toTarget / length;
    } else if (D3DXVec3LengthSq(&m_Direction) == 0.0f) {
        // Eye on the target with no earlier direction: look along +z rather than build a NaN view.
        m_Direction = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    }
    // An up vector parallel to the view direction would make the cross product vanish. Within
    // about 8 degrees of vertical z takes over: looking straight down, direction (0, -1, 0) gets
    // up (0, 0, 1).
    m_Up = std::fabs(m_Direction.y) > 0.99f ? D3DXVECTOR3(0.0f, 0.0f, 1.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    // The real target keeps the axes exact; eye + direction would lose bits far from the origin.
    const D3DXVECTOR3 lookAt = distinct ? m_Target : m_Eye + m_Direction;
    D3DXMatrixLookAtLH(&m_View, &m_Eye, &lookAt, &m_Up);
    ViewChanged();
}

// Builds the view as the inverse of the camera's placement: move by the negated position, then
// undo the turn. The transpose serves as the inverse because the matrix is a pure rotation.
void HalixCamera::SetPositionAndRotation(const D3DXVECTOR3* position, const D3DXVECTOR3* rotation) {
    D3DXMATRIX translation, turn;
    D3DXMatrixTranslation(&translation, -position->x, -position->y, -position->z);
    D3DXMatrixRotationYawPitchRoll(&turn, rotation->y, rotation->x, rotation->z);
    D3DXMatrixTranspose(&turn, &turn);
    m_View = translation * turn;
    // The third column of a view matrix is the camera's forward axis in world space.
    const D3DXVECTOR3 column(m_View._13, m_View._23, m_View._33);
    D3DXVec3Normalize(&m_Direction, &column);
    m_Eye = *position;
    m_Rotation = *rotation;
    // Any point ahead would do; it lets code that works from eye and target, such as SaveView,
    // recover the direction.
    m_Target = m_Eye + m_Direction * 100.0f;
    ViewChanged();
}

void HalixCamera::RebuildProjection(float fov, float width, float height, float nearPlane, float farPlane) {
    // A zero-sized (minimised) viewport keeps a square aspect instead of an infinite one.
    const float aspect = width > 0.0f && height > 0.0f ? width / height : 1.0f;
    // The sky keeps its own fixed planes, so a change of the far plane never cuts into it.
    D3DXMatrixPerspectiveFovLH(&m_SkyProjection, fov, aspect, kSkyNear, kSkyFar);
    D3DXMatrixPerspectiveFovLH(&m_Projection, fov, aspect, nearPlane, farPlane);
    if (m_Output) m_Output->SetProjectionTransform(m_Projection);
    m_Fov = fov;
    m_NearPlane = nearPlane;
    m_FarPlane = farPlane;
    UpdateFrustumAndSky();
}

void HalixCamera::SetProjection(float fov, float width, float height, float nearPlane, float farPlane) {
    m_ViewportWidth = width;
    m_ViewportHeight = height;
    RebuildProjection(fov, width, height, nearPlane, farPlane);
}

void HalixCamera::SetViewportSize(float width, float height) {
    m_ViewportWidth = width;
    m_ViewportHeight = height;
    RebuildProjection(m_Fov, width, height, m_NearPlane, m_FarPlane);
}

void HalixCamera::SetFarPlane(float farPlane) {
    RebuildProjection(m_Fov, m_ViewportWidth, m_ViewportHeight, m_NearPlane, farPlane);
}

// Only eye and target are kept. RestoreView passes them through SetLookAt, which chooses the up
// vector again, and uses the projection values current at that time.
void HalixCamera::SaveView() {
    m_SavedEye = m_Eye;
    m_SavedTarget = m_Target;
}

void HalixCamera::RestoreView() {
    SetLookAt(m_SavedEye.x, m_SavedEye.y, m_SavedEye.z, m_SavedTarget.x, m_SavedTarget.y, m_SavedTarget.z);
    RebuildProjection(m_Fov, m_ViewportWidth, m_ViewportHeight, m_NearPlane, m_FarPlane);
}

bool HalixCamera::ScreenToWorldRay(HWND window, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const {
    POINT cursor;
    if (!win32::GetCursorPos(&cursor) || !win32::ScreenToClient(window, &cursor)) return false;
    return ScreenToWorldRayAt(static_cast<float>(cursor.x), static_cast<float>(cursor.y), origin, direction);
}

bool HalixCamera::ScreenToWorldRayAt(float x, float y, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const {
    // Written as a negated test so that a NaN size is refused as well; the outputs stay untouched
    // on failure.
    if (!(m_ViewportWidth > 0.0f && m_ViewportHeight > 0.0f) || m_Projection._11 == 0.0f ||
        m_Projection._22 == 0.0f)
        return false;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &m_View)) return false;
    // Undoes the projection at view depth 1. In an 800 pixel wide viewport x = 400 gives 0,
    // straight ahead, and x = 800 gives 1 / _11, the right edge. The y term is negated because
    // pixels count downwards.
    const float vx = (2.0f * x / m_ViewportWidth - 1.0f) / m_Projection._11;
    const float vy = -(2.0f * y / m_ViewportHeight - 1.0f) / m_Projection._22;
    const D3DXVECTOR3 dir(vx * inverse._11 + vy * inverse._21 + inverse._31,
                          vx * inverse._12 + vy * inverse._22 + inverse._32,
                          vx * inverse._13 + vy * inverse._23 + inverse._33);
    D3DXVec3Normalize(direction, &dir);
    *origin = D3DXVECTOR3(inverse._41, inverse._42, inverse._43);
    return true;
}

bool HalixCamera::WorldToScreen(const D3DXVECTOR3* point, int* x, int* y) const {
    // (p, 1) x view, taken as (p - eye) x rotation: far from the origin the view's translation row
    // cancels large terms and costs whole pixels in float.
    const D3DXVECTOR3 relative = *point - m_Eye;
    D3DXVECTOR3 inView;
    D3DXVec3TransformNormal(&inView, &relative, &m_View);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &inView, &m_Projection);
    // On or behind the eye plane the division would mirror the point or blow up.
    if (!(clip.w > std::numeric_limits<float>::epsilon())) {
        *x = kOffScreen;
        *y = kOffScreen;
        return false;
    }
    // Fallback for a camera without output; the output's viewport wins when it can be read. A
    // point beside the screen still returns true, with coordinates outside the viewport.
    int halfWidth = static_cast<int>(m_ViewportWidth * 0.5f);
    int halfHeight = static_cast<int>(m_ViewportHeight * 0.5f);
    D3DVIEWPORT9 viewport;
    if (m_Output && m_Output->GetViewport(&viewport)) {
        halfWidth = static_cast<int>(viewport.Width >> 1);
        halfHeight = static_cast<int>(viewport.Height >> 1);
    }
    *x = ToScreenInt((clip.x / clip.w + 1.0f) * static_cast<float>(halfWidth));
    *y = ToScreenInt((1.0f - clip.y / clip.w) * static_cast<float>(halfHeight));
    return true;
}

D3DXMATRIX* HalixCamera::ObliqueClipProjection(D3DXMATRIX* out, const D3DXMATRIX* view,
                                               const D3DXMATRIX* projection, const D3DXPLANE* plane) {
    // Copied first, so out may be the same matrix as projection.
    const D3DXMATRIX projectionCopy = *projection;
    const D3DXMATRIX viewProjection = *view * projectionCopy;
    D3DXMATRIX inverseTranspose;
    if (!D3DXMatrixInverse(&inverseTranspose, nullptr, &viewProjection)) {
        *out = projectionCopy;
        return out;
    }
    // Planes transform by the inverse transpose of the matrix that transforms points.
    D3DXMatrixTranspose(&inverseTranspose, &inverseTranspose);
    D3DXPLANE clipPlane;
    D3DXPlaneNormalize(&clipPlane, plane);
    D3DXPLANE c;
    D3DXPlaneTransform(&c, &clipPlane, &inverseTranspose);
    if (c.d == 0.0f) {
        *out = projectionCopy;
        return out;
    }
    // c.d is the plane's value at the centre of the near plane. It must be negative, so that this
    // side is cut away and the geometry beyond the plane stays.
    if (c.d > 0.0f) {
        clipPlane = -clipPlane;
        D3DXPlaneTransform(&c, &clipPlane, &inverseTranspose);
    }
    D3DXMATRIX k;
    D3DXMatrixIdentity(&k);
    // Only the third column changes: the new clip z is the distance measure to the plane, 0 on it,
    // while x, y and w keep their values.
    k._13 = c.a;
    k._23 = c.b;
    k._33 = c.c;
    k._43 = c.d;
    *out = projectionCopy * k;
    return out;
}

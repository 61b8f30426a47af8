#pragma once
// The one view of the 3D system: eye, target, view and projection, a short-range sky projection, the
// viewport size and the culling frustum. Left-handed, row vectors (p x M).
#include <cstdint>

#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"
#include "render/HalixFrustum.h"

class Halix3DClass;

// Where the camera puts its matrices and reads the current viewport: the device in the game,
// a fake in tests. Without one the camera only keeps its matrices.
class HalixCameraOutput {
public:
    virtual ~HalixCameraOutput() = default;
    virtual void SetViewTransform(const D3DXMATRIX& view) = 0;
    virtual void SetProjectionTransform(const D3DXMATRIX& projection) = 0;
    virtual bool GetViewport(D3DVIEWPORT9* viewport) = 0;
};

class HalixCamera {
public:
    static constexpr float kSkyNear = 0.01f;
    static constexpr float kSkyFar = 1000.0f;

    explicit HalixCamera(Halix3DClass* owner = nullptr);

    void SetOutput(HalixCameraOutput* output) { m_Output = output; }

    void SetLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ);
    // Placed at position, turned by rotation (x pitch, y yaw, z roll, radians).
    void SetPositionAndRotation(const D3DXVECTOR3* position, const D3DXVECTOR3* rotation);
    void SetProjection(float fov, float width, float height, float nearPlane, float farPlane);
    void SetViewportSize(float width, float height);
    void SetFarPlane(float farPlane);
    void SaveView();
    void RestoreView();

    // The ray under the mouse cursor of window; false when the view or viewport is degenerate.
    bool ScreenToWorldRay(HWND window, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const;
    // The same for a point in viewport pixels.
    bool ScreenToWorldRayAt(float x, float y, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const;
    // Viewport pixels of a world point; false (x, y far off-screen) for a point not in front of the eye.
    bool WorldToScreen(const D3DXVECTOR3* point, int* x, int* y) const;
    // The projection whose near plane is replaced by plane (for the water reflection).
    static D3DXMATRIX* ObliqueClipProjection(D3DXMATRIX* out, const D3DXMATRIX* view,
                                             const D3DXMATRIX* projection, const D3DXPLANE* plane);

    const D3DXVECTOR3* GetEyePosition() const { return &m_Eye; }
    const D3DXVECTOR3* GetViewDirection() const { return &m_Direction; }
    const D3DXVECTOR3* GetRotation() const { return &m_Rotation; }
    const D3DXVECTOR3* GetTarget() const { return &m_Target; }
    const D3DXVECTOR3* GetUp() const { return &m_Up; }
    HalixFrustum* GetFrustum() { return &m_Frustum; }
    const HalixFrustum* GetFrustum() const { return &m_Frustum; }
    float GetViewportWidth() const { return m_ViewportWidth; }
    float GetViewportHeight() const { return m_ViewportHeight; }
    float GetFov() const { return m_Fov; }
    float GetNearPlane() const { return m_NearPlane; }
    float GetFarPlane() const { return m_FarPlane; }
    const D3DXMATRIX& GetView() const { return m_View; }
    const D3DXMATRIX& GetProjection() const { return m_Projection; }
    const D3DXMATRIX& GetSkyProjection() const { return m_SkyProjection; }
    const D3DXMATRIX& GetSkyViewProjection() const { return m_SkyViewProjection; }
    Halix3DClass* GetOwner() const { return m_Owner; }

    // Values other parts of the renderer and the world keep here.
    bool IsClipPlaneEnabled() const { return m_ClipPlaneEnabled != 0; }
    void SetClipPlaneEnabled(bool enabled) { m_ClipPlaneEnabled = enabled ? 1 : 0; }
    const D3DXPLANE& GetClipPlane() const { return m_ClipPlane; }
    void SetClipPlane(const D3DXPLANE& plane) { m_ClipPlane = plane; }
    float GetReflectionHeight() const { return m_ReflectionHeight; }
    void SetReflectionHeight(float height) { m_ReflectionHeight = height; }
    const D3DXMATRIX& GetReflectionView() const { return m_ReflectionView; }
    void SetReflectionView(const D3DXMATRIX& view) { m_ReflectionView = view; }
    const D3DXCOLOR& GetShadowColour() const { return m_ShadowColour; }
    void SetShadowColour(const D3DXCOLOR& colour) { m_ShadowColour = colour; }
    float GetShadowLightDistance() const { return m_ShadowLightDistance; }
    void SetShadowLightDistance(float distance) { m_ShadowLightDistance = distance; }
    const D3DXMATRIX& GetShadowMatrix() const { return m_ShadowMatrix; }
    void SetShadowMatrix(const D3DXMATRIX& matrix) { m_ShadowMatrix = matrix; }

private:
    void RebuildProjection(float fov, float width, float height, float nearPlane, float farPlane);
    void ViewChanged();
    // The sky view-projection follows both the view and the projection.
    void UpdateFrustumAndSky();

    D3DXMATRIX m_SkyProjection;
    D3DXMATRIX m_SkyViewProjection;
    HalixFrustum m_Frustum;
    D3DXMATRIX m_Projection;
    D3DXMATRIX m_View;
    D3DXVECTOR3 m_Eye;
    D3DXVECTOR3 m_Direction;
    D3DXVECTOR3 m_Up{0.0f, 1.0f, 0.0f};
    D3DXVECTOR3 m_Target;
    D3DXVECTOR3 m_Rotation;
    Halix3DClass* m_Owner = nullptr;
    HalixCameraOutput* m_Output = nullptr;
    float m_ViewportWidth = 0.0f;
    float m_ViewportHeight = 0.0f;
    float m_Fov = 0.0f;
    float m_NearPlane = 0.0f;
    float m_FarPlane = 0.0f;
    D3DXVECTOR3 m_SavedEye;
    D3DXVECTOR3 m_SavedTarget;

    std::uint8_t m_ClipPlaneEnabled = 0;
    D3DXPLANE m_ClipPlane;
    float m_ReflectionHeight = 0.0f;
    D3DXMATRIX m_ReflectionView;
    D3DXCOLOR m_ShadowColour;
    float m_ShadowLightDistance = 0.0f;
    D3DXMATRIX m_ShadowMatrix;
};

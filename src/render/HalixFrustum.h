#pragma once

#include <array>

#include "platform/d3d9/D3DXMath.h"

class HalixCamera;

// The camera's view volume as world-space planes (a x + b y + c z + d >= 0 inside).
class HalixFrustum {
public:
    static constexpr int kMaxPlanes = 32;
    static constexpr int kOutside = 2;
    static constexpr int kNotOutside = 1;

    HalixFrustum() = default;

    void Update(const HalixCamera& camera);
    // Rebuilds from view x projection; a singular product leaves no planes, so nothing is culled.
    void Update(const D3DXMATRIX& view, const D3DXMATRIX& projection);
    // kOutside when the sphere lies completely behind one of the first `count` planes, else kNotOutside.
    int CullSphere(int count, const float* centre, float radius) const;
    // True when the box (min x, y, z, max x, y, z) lies completely behind one of the planes.
    bool IsBoxOutside(const std::array<float, 6>& box) const;

    int GetPlaneCount() const { return m_PlaneCount; }
    const D3DXPLANE& GetPlane(int i) const { return m_Planes[i]; }

private:
    D3DXPLANE m_Planes[kMaxPlanes];
    int m_PlaneCount = 0;
};

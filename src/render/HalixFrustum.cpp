/*
 * Turns a camera's matrices into six world-space planes by carrying the corners of the clip volume
 * back through the inverse of view x projection. The sphere and box tests then compare against
 * those planes, so Update must run again whenever the camera changes.
 */
#include "render/HalixFrustum.h"

#include <algorithm>
#include <iterator>

#include "render/HalixCamera.h"

void HalixFrustum::Update(const HalixCamera& camera) {
    Update(camera.GetView(), camera.GetProjection());
}

void HalixFrustum::Update(const D3DXMATRIX& view, const D3DXMATRIX& projection) {
    const D3DXMATRIX viewProjection = view * projection;
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &viewProjection)) {
        // Before the first real look-at the view is degenerate; cull nothing rather than use garbage planes.
        std::fill(std::begin(m_Planes), std::end(m_Planes), D3DXPLANE());
        m_PlaneCount = 0;
        return;
    }
    D3DXVECTOR3 corners[8];
    // The bits of i choose the sides: bit 0 right, bit 1 top, bit 2 far. Corner 6 is (-1, 1, 1),
    // the top left of the far plane; depth runs from 0 to 1.
    for (int i = 0; i < 8; ++i) {
        const D3DXVECTOR3 clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f);
        D3DXVec3TransformCoord(&corners[i], &clip, &inverse);
    }
    static constexpr int kCornerOrder[6][3] = {
        {2, 6, 4},  // left
        {7, 3, 5},  // right
        {2, 3, 6},  // top
        {1, 0, 4},  // bottom
        {0, 1, 2},  // near
        {6, 7, 5},  // far
    };
    for (int p = 0; p < 6; ++p) {
        const auto& k = kCornerOrder[p];
        D3DXPlaneFromPoints(&m_Planes[p], &corners[k[0]], &corners[k[1]], &corners[k[2]]);
    }
    m_PlaneCount = 6;
}

int HalixFrustum::CullSphere(int count, const float* centre, float radius) const {
    count = std::clamp(count, 0, kMaxPlanes);
    for (int i = 0; i < count; ++i) {
        const D3DXPLANE& p = m_Planes[i];
        // D3DXPlaneFromPoints yields unit normals, so the sum is a signed distance that can be
        // compared with the radius.
        if (p.a * centre[0] + p.b * centre[1] + p.c * centre[2] + p.d < -radius) return kOutside;
    }
    return kNotOutside;
}

bool HalixFrustum::IsBoxOutside(const std::array<float, 6>& box) const {
    for (int i = 0; i < m_PlaneCount; ++i) {
        const D3DXPLANE& p = m_Planes[i];
        // The box corner furthest along the plane's normal.
        const float x = p.a >= 0.0f ? box[3] : box[0], y = p.b >= 0.0f ? box[4] : box[1],
                    z = p.c >= 0.0f ? box[5] : box[2];
        // If even this corner is behind the plane, the whole box is.
        if (p.a * x + p.b * y + p.c * z + p.d < 0.0f) return true;
    }
    return false;
}

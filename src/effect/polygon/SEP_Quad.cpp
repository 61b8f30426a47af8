/*
 * Places a flat rectangle that either stays fixed in the world or turns towards the camera.
 * BuildBuffers gets the vertices and stores the corners that ComputeDepths later carries into view
 * space. ComputeWorldMatrix picks the placement by FacingMode and adds a spin that follows the
 * part's running time.
 */
#include "effect/polygon/SEP_Quad.h"

#include <algorithm>
#include <cmath>

#include "effect/EffectEngine.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"

SEP_Quad::SEP_Quad(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : SEP_Polygon(part, instance) {}

SEP_Quad::~SEP_Quad() = default;

void SEP_Quad::LoadGeometryData(const uint8_t* data, size_t size) {
    m_Data = ReadQuadData(data, size);
    ShapeKind = 2;
}

void SEP_Quad::BuildBuffers() {
    GetOrMakeBuffers(
        [this](PolyDataCache& c) { return c.FindQuad(m_Data); }, [this] { return BuildQuadVertices(m_Data); },
        [this](PolyDataCache& c) {
            return c.RegisterQuadBuffers(m_Data, VertexBuffer, IndexBuffer, VertexCount, TriangleCount);
        });
    const float w = m_Data.Width * 0.5f, h = m_Data.Height * 0.5f;
    const D3DXVECTOR3 corners[4] = {{-w, 0.0f, -h}, {-w, 0.0f, h}, {w, 0.0f, h}, {w, 0.0f, -h}};
    for (int i = 0; i < 8; ++i) BoundPoints[i] = corners[i & 3];
}

void SEP_Quad::ComputeWorldMatrix(const D3DXMATRIX& anchor) {
    // SpinSpeed counts whole turns per unit of time: 0.25 after 2 units is half a turn, about 3.14
    // radians.
    const float spin = m_Data.SpinSpeed * GetTotalTime() * 6.2831855f;
    if (m_Data.FacingMode == 1) {
        D3DXMATRIX half;
        WorldMatrix = *D3DXMatrixRotationZ(&half, 3.1415927f) * ComposeWorld(anchor, spin);
        return;
    }
    // Facing the camera: the quad lies in x-z, so it is stood up before the camera's turn is undone.
    Halix3DClass* system = GetEffect3DSystem();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    if (camera) view = camera->GetView();
    D3DXMATRIX turn;
    D3DXMatrixIdentity(&turn);
    if (m_Data.FacingMode == 2) {
        // The camera's turn about the vertical alone: its right axis seen from above. Those four
        // elements taken as they are would also hold the camera's pitch and stretch the quad.
        D3DXMatrixRotationY(&turn, std::atan2(view._31, view._11));
    } else {
        // Only the rotation is taken, without the view's offset, so the camera's position does not
        // shift the quad.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) turn.m[r][c] = view.m[r][c];
    }
    D3DXMATRIX unturn;
    if (!D3DXMatrixInverse(&unturn, nullptr, &turn)) D3DXMatrixTranspose(&unturn, &turn);
    D3DXVECTOR3 at;
    D3DXVec3TransformCoord(&at, &m_Translation, &anchor);
    D3DXMATRIX scale, spinY, rx, ry, rz, stand, move;
    D3DXMatrixScaling(&scale, m_Scale.x, m_Scale.y, m_Scale.z);
    D3DXMatrixRotationY(&spinY, spin);
    D3DXMatrixRotationX(&rx, m_Rotation.x);
    D3DXMatrixRotationY(&ry, m_Rotation.y);
    D3DXMatrixRotationZ(&rz, m_Rotation.z);
    D3DXMatrixRotationX(&stand, -1.5707964f);
    D3DXMatrixTranslation(&move, at.x, at.y, at.z);
    // The spin acts while the quad still lies flat, so it turns about the quad's own normal. Then
    // stand lifts the +z edge to point up, unturn undoes the camera's turn, and move comes last so
    // that nothing swings the position. The template's fixed rotation and offset are not applied
    // on this path.
    WorldMatrix = scale * spinY * rx * ry * rz * stand * unturn * move;
}

void SEP_Quad::ComputeDepths(const D3DXMATRIX& worldView) {
    // Starting from minus infinity lets corners behind the camera, at negative depth, count too.
    // Depths 12, 15, 15 and 12 give 15.
    float farthest = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 view;
        D3DXVec3TransformCoord(&view, &BoundPoints[i], &worldView);
        farthest = std::max(farthest, view.z);
    }
    SortDepth = farthest;
    NearDepth = 0.0f;
}

/*
 * Supplies the cylinder's part of the polygon pipeline: its record, its shared buffers and its
 * depth range. BuildBuffers must run before ComputeDepths, which reads the BoundPoints set there.
 */
#include "effect/polygon/SEP_Cylinder.h"

#include <algorithm>
#include <cmath>

SEP_Cylinder::SEP_Cylinder(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : SEP_Polygon(part, instance) {}

SEP_Cylinder::~SEP_Cylinder() = default;

void SEP_Cylinder::LoadGeometryData(const uint8_t* data, size_t size) {
    m_Data = ReadCylinderData(data, size);
    ShapeKind = 1;
}

void SEP_Cylinder::BuildBuffers() {
    // The same record serves as lookup key, vertex source and registration key, so a later part
    // with equal data finds these buffers.
    GetOrMakeBuffers([this](PolyDataCache& c) { return c.FindCylinder(m_Data); },
                     [this] { return BuildCylinderVertices(m_Data); },
                     [this](PolyDataCache& c) {
                         return c.RegisterCylinderBuffers(m_Data, VertexBuffer, IndexBuffer, VertexCount,
                                                          TriangleCount);
                     });
    // The centres of the bottom and top rings, at the heights BuildCylinderVertices uses.
    BoundPoints[0] = {0.0f, m_Data.AdjustFactorCreationYPos, 0.0f};
    BoundPoints[1] = {0.0f, m_Data.AdjustFactorCreationYPos + m_Data.Height, 0.0f};
}

void SEP_Cylinder::ComputeDepths(const D3DXMATRIX& worldView) {
    const float scale = LargestScale();
    // The file may give negative radii; their size is what extends the range.
    const float radii[2] = {std::fabs(m_Data.BottomRadius), std::fabs(m_Data.TopRadius)};
    float farthest = -INFINITY, nearest = INFINITY;
    for (int i = 0; i < 2; ++i) {
        D3DXVECTOR3 view;
        D3DXVec3TransformCoord(&view, &BoundPoints[i], &worldView);
        // Each ring is widened by its full scaled radius, however it is tilted. Centres at depth
        // 10 and 14 with radii 2 and 1 at scale 1 give farthest 15 and nearest 8.
        farthest = std::max(farthest, view.z + radii[i] * scale);
        nearest = std::min(nearest, view.z - radii[i] * scale);
    }
    SortDepth = farthest;
    NearDepth = nearest;
}

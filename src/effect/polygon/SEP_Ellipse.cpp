/*
 * Reads an ellipsoid's sizes from the template block, gets its vertices through the shape cache,
 * and reduces the shape to a centre and a radius for depth, so only the first bound point is
 * filled.
 */
#include "effect/polygon/SEP_Ellipse.h"

#include <algorithm>
#include <cmath>

SEP_Ellipse::SEP_Ellipse(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : SEP_Polygon(part, instance) {
    UsesQuads = 0;
}

SEP_Ellipse::~SEP_Ellipse() = default;

void SEP_Ellipse::LoadGeometryData(const uint8_t* data, size_t size) {
    m_Data = ReadEllipseData(data, size);
    ShapeKind = 3;
}

void SEP_Ellipse::BuildBuffers() {
    GetOrMakeBuffers([this](PolyDataCache& c) { return c.FindEllipse(m_Data); },
                     [this] { return BuildEllipseVertices(m_Data); },
                     [this](PolyDataCache& c) {
                         return c.RegisterEllipseBuffers(m_Data, VertexBuffer, IndexBuffer, VertexCount,
                                                         TriangleCount);
                     });
    BoundPoints[0] = {0.0f, 0.0f, 0.0f};
}

// Unequal sizes take the largest: never nearer or farther than the shell can be.
void SEP_Ellipse::ComputeDepths(const D3DXMATRIX& worldView) {
    // Absolute sizes let a negative size count too: sizes 2, -5 and 3 under a scale of 2 give 10,
    // so a centre at depth 40 spans 30 to 50.
    const float extent =
        std::max({std::fabs(m_Data.size_x), std::fabs(m_Data.size_y), std::fabs(m_Data.size_z)}) *
        LargestScale();
    D3DXVECTOR3 view;
    D3DXVec3TransformCoord(&view, &BoundPoints[0], &worldView);
    SortDepth = view.z + extent;
    NearDepth = view.z - extent;
}

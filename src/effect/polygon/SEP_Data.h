#pragma once
// The geometry records of the polygon kinds, as their data blocks lay them out in the effect file
// (little-endian, packed), and the vertex the solid shapes are drawn from.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/D3DXMath.h"

struct SEP_DATA_Cylinder {
    static constexpr size_t kSize = 32;
    float TopRadius = 0.0f;
    float BottomRadius = 0.0f;
    float Height = 0.0f;
    int32_t SubDivision = 0;
    int32_t MapingMethod = 0;
    float height_tiling_ratio = 0.0f;
    float width_tiling_ratio = 0.0f;
    float AdjustFactorCreationYPos = 0.0f;
};

struct SEP_DATA_Quad {
    static constexpr size_t kSize = 16;
    float Width = 0.0f;
    float Height = 0.0f;
    float SpinSpeed = 0.0f;
    uint32_t FacingMode = 0;
};

struct SEP_DATA_Ellipse {
    static constexpr size_t kSize = 24;
    int32_t RingNO = 0;
    int32_t DivisionNO = 0;
    float size_x = 0.0f;
    float size_y = 0.0f;
    float size_z = 0.0f;
    int32_t SEP_ELLIPSE_TYPE = 0;
};

struct SEP_DATA_Bolt {
    static constexpr size_t kSize = 52;
    D3DXVECTOR3 StartPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 EndPos{0.0f, 0.0f, 0.0f};
    float BranchRadius = 0.0f;
    float ShortLength = 0.0f;
    float BoltWidth = 0.0f;
    float JitterRadius = 0.0f;
    uint32_t BranchNO = 0;
    uint32_t MainDivisionNO = 0;
    uint32_t BranchDivisionNO = 0;
};

// Each reads at most the record's size from the block into a cleared record; a shorter block leaves
// the rest zero and a float that is not finite reads as 0.
SEP_DATA_Cylinder ReadCylinderData(const uint8_t* data, size_t size);
SEP_DATA_Quad ReadQuadData(const uint8_t* data, size_t size);
SEP_DATA_Ellipse ReadEllipseData(const uint8_t* data, size_t size);
SEP_DATA_Bolt ReadBoltData(const uint8_t* data, size_t size);

// 24 bytes: position, diffuse colour, one texture coordinate set.
struct PolyVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(PolyVertex) == 24);
constexpr uint32_t kPolyVertexFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The indices are 16-bit, one per vertex.
constexpr size_t kMaxPolyVertices = 65535;

// The shapes' triangle lists; empty for a record that makes no shape (too few or too many vertices).
std::vector<PolyVertex> BuildCylinderVertices(const SEP_DATA_Cylinder& data);
std::vector<PolyVertex> BuildQuadVertices(const SEP_DATA_Quad& data);
std::vector<PolyVertex> BuildEllipseVertices(const SEP_DATA_Ellipse& data);

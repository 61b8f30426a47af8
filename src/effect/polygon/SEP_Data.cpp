/*
 * Turns effect-file blocks into geometry records and those records into triangle lists. The Read
 * functions copy a block into a zeroed area of fixed size and take the fields from it in file
 * order, replacing floats that are not finite. The Build functions are pure functions of a record
 * and write three vertices per triangle, repeating shared corners. For cylinders and ellipses they
 * check the vertex count against the 16-bit index limit before reserving memory.
 */
#include "effect/polygon/SEP_Data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"

namespace {

// The block's first bytes over a cleared record-sized area.
template <size_t N>
ByteReader Cleared(uint8_t (&area)[N], const uint8_t* data, size_t size) {
    std::memset(area, 0, N);
    // A null or empty block skips the copy, so each field reads as zero; bytes beyond N are
    // ignored.
    if (data && size) std::memcpy(area, data, std::min(size, N));
    return ByteReader(area, N);
}

// Integers are not filtered, only floats. A NaN let through would spread into the vertices, and as
// it never equals itself the shape cache could not find the record again.
float Finite(ByteReader& r) {
    const float value = r.F32();
    if (std::isfinite(value)) return value;
    ClientLogOnce("effects.polygon.nonfinite",
                  "effects: a polygon part's data holds a value that is not a number");
    return 0.0f;
}

// Separate declarations fix the order of the three reads to x, y, z.
D3DXVECTOR3 FiniteVec3(ByteReader& r) {
    const float x = Finite(r), y = Finite(r), z = Finite(r);
    return {x, y, z};
}

// The log key contains the kind, so a refused cylinder does not silence the message for an
// ellipse. A cylinder of 10922 segments has 65532 vertices and fits; one of 10923 has 65538 and is
// refused.
bool Fits(uint64_t count, const char* kind) {
    if (count <= kMaxPolyVertices) return true;
    ClientLogOnce(
        std::string("effects.polygon.size.") + kind,
        "effects: the file's shape is refused: %s of %llu vertices is more than 16-bit indices reach", kind,
        static_cast<unsigned long long>(count));
    return false;
}

}  // namespace

SEP_DATA_Cylinder ReadCylinderData(const uint8_t* data, size_t size) {
    uint8_t area[SEP_DATA_Cylinder::kSize];
    ByteReader r = Cleared(area, data, size);
    SEP_DATA_Cylinder d;
    // The reads follow the file layout, top radius before bottom; swapping two lines would swap
    // the fields without any error.
    d.TopRadius = Finite(r);
    d.BottomRadius = Finite(r);
    d.Height = Finite(r);
    d.SubDivision = r.I32();
    d.MapingMethod = r.I32();
    d.height_tiling_ratio = Finite(r);
    d.width_tiling_ratio = Finite(r);
    d.AdjustFactorCreationYPos = Finite(r);
    return d;
}

SEP_DATA_Quad ReadQuadData(const uint8_t* data, size_t size) {
    uint8_t area[SEP_DATA_Quad::kSize];
    ByteReader r = Cleared(area, data, size);
    SEP_DATA_Quad d;
    d.Width = Finite(r);
    d.Height = Finite(r);
    d.SpinSpeed = Finite(r);
    d.FacingMode = r.U32();
    return d;
}

SEP_DATA_Ellipse ReadEllipseData(const uint8_t* data, size_t size) {
    uint8_t area[SEP_DATA_Ellipse::kSize];
    ByteReader r = Cleared(area, data, size);
    SEP_DATA_Ellipse d;
    d.RingNO = r.I32();
    d.DivisionNO = r.I32();
    d.size_x = Finite(r);
    d.size_y = Finite(r);
    d.size_z = Finite(r);
    d.SEP_ELLIPSE_TYPE = r.I32();
    return d;
}

SEP_DATA_Bolt ReadBoltData(const uint8_t* data, size_t size) {
    uint8_t area[SEP_DATA_Bolt::kSize];
    ByteReader r = Cleared(area, data, size);
    SEP_DATA_Bolt d;
    // Two points, four floats and three counts: 24 + 16 + 12 = 52 bytes, which is kSize.
    d.StartPos = FiniteVec3(r);
    d.EndPos = FiniteVec3(r);
    d.BranchRadius = Finite(r);
    d.ShortLength = Finite(r);
    d.BoltWidth = Finite(r);
    d.JitterRadius = Finite(r);
    d.BranchNO = r.U32();
    d.MainDivisionNO = r.U32();
    d.BranchDivisionNO = r.U32();
    return d;
}

std::vector<PolyVertex> BuildCylinderVertices(const SEP_DATA_Cylinder& d) {
    std::vector<PolyVertex> out;
    const int32_t n = d.SubDivision;
    // Fewer than three segments enclose nothing. This test comes first, so a negative count never
    // reaches the unsigned cast.
    if (n <= 2 || !Fits(6ull * static_cast<uint64_t>(n), "a cylinder")) return out;
    const float step = 6.283185f / static_cast<float>(n);
    const float rT = d.TopRadius, rB = d.BottomRadius, y = d.AdjustFactorCreationYPos, top = y + d.Height;
    // A tiling ratio of zero counts as one repeat; taken literally it would squeeze the texture to
    // a single line.
    const float tileU = d.width_tiling_ratio == 0.0f ? 1.0f : d.width_tiling_ratio;
    const float tileV = d.height_tiling_ratio == 0.0f ? 1.0f : d.height_tiling_ratio;
    const float larger = std::max(rT, rB), smaller = std::min(rT, rB);
    // The texture radius of the smaller ring in mapping 2. Radii 1 and 2 give k = 0.25, so the
    // small ring lies halfway between the texture's centre and its edge. The test avoids dividing
    // by zero when the larger radius is 0.
    const float k = larger != 0.0f ? 0.5f * (smaller / larger) : 0.0f;
    const bool topLarger = rT >= rB, bottomLarger = rB >= rT;

    // atEnd: the point is the segment's second angle (a1).
    auto point = [&](float a, bool onTop, bool atEnd) {
        const float c = std::cos(a), s = std::sin(a);
        const float r = onTop ? rT : rB;
        PolyVertex v{c * r, onTop ? top : y, s * r, 0xFFFFFFFFu, 0.0f, 0.0f};
        switch (d.MapingMethod) {
            // Each segment shows the full tileU range, so the picture starts anew on every face.
            case 1:
                v.u = atEnd ? tileU : 0.0f;
                v.v = onTop ? 0.0f : tileV;
                break;
            case 2:
                // Mapping 2 projects the shape along its axis: the larger ring touches the
                // texture's edges and the smaller one lies inside it. With equal radii both flags
                // are true and both rings get the outer circle.
                if (onTop ? topLarger : bottomLarger) {
                    v.u = (c + 1.0f) * 0.5f;
                    v.v = (s + 1.0f) * 0.5f;
                } else {
                    v.u = c * k + 0.5f;
                    v.v = s * k + 0.5f;
                }
                break;
            default:
                // The factor is 1 / (2 pi), so u grows from 0 to tileU once around the whole
                // cylinder.
                v.u = a * tileU * 0.15915495f;
                v.v = onTop ? 0.0f : tileV;
                break;
        }
        return v;
    };
    out.reserve(static_cast<size_t>(n) * 6);
    for (int32_t i = 0; i < n; ++i) {
        // The last segment ends at n * step, a full turn, and not at angle 0. Its u thus reaches
        // tileU; wrapping to 0 would run the whole texture backwards across that one face.
        const float a0 = static_cast<float>(i) * step, a1 = static_cast<float>(i + 1) * step;
        // Two triangles per segment make the wall; the ends stay open.
        out.push_back(point(a1, false, true));
        out.push_back(point(a0, true, false));
        out.push_back(point(a0, false, false));
        out.push_back(point(a1, true, true));
        out.push_back(point(a0, true, false));
        out.push_back(point(a1, false, true));
    }
    return out;
}

std::vector<PolyVertex> BuildQuadVertices(const SEP_DATA_Quad& d) {
    // The quad lies flat in the xz plane around the origin, with v = 1 on the -z side. Its two
    // triangles share the diagonal from (w, -h) to (-w, h).
    const float w = d.Width * 0.5f, h = d.Height * 0.5f;
    const uint32_t white = 0xFFFFFFFFu;
    return {{-w, 0.0f, -h, white, 0.0f, 1.0f}, {w, 0.0f, -h, white, 1.0f, 1.0f},
            {-w, 0.0f, h, white, 0.0f, 0.0f},  {-w, 0.0f, h, white, 0.0f, 0.0f},
            {w, 0.0f, -h, white, 1.0f, 1.0f},  {w, 0.0f, h, white, 1.0f, 0.0f}};
}

std::vector<PolyVertex> BuildEllipseVertices(const SEP_DATA_Ellipse& d) {
    std::vector<PolyVertex> out;
    const int32_t rings = d.RingNO, division = d.DivisionNO;
    // No ring leaves the caps nothing to close on; no division would divide by zero.
    if (rings < 1 || division < 1) {
        ClientLogOnce("effects.polygon.ellipse.empty",
                      "effects: the file's shape is refused: an ellipse of %d rings and %d divisions", rings,
                      division);
        return out;
    }
    if (!Fits(6ull * static_cast<uint64_t>(rings) * static_cast<uint64_t>(division), "an ellipse"))
        return out;
    float lon = 6.2831855f / static_cast<float>(division);
    // Type 1 spreads the same number of divisions over half a turn and gives a half shell; u still
    // runs from 0 to 1 across it.
    if (d.SEP_ELLIPSE_TYPE == 1) lon *= 0.5f;
    // The poles are not counted as rings, hence rings + 1 steps from pole to pole: 3 rings lie at
    // 45, 90 and 135 degrees.
    const float ring = 3.1415927f / static_cast<float>(rings + 1);
    // Angle a is measured from the pole at -size_y. The last factor is 1 / pi, so v is 0 at that
    // pole and 1 at the other.
    auto point = [&](int32_t j, int32_t i) {
        const float a = static_cast<float>(j) * ring, o = static_cast<float>(i) * lon;
        return PolyVertex{d.size_x * std::sin(a) * std::cos(o),
                          -d.size_y * std::cos(a),
                          d.size_z * std::sin(a) * std::sin(o),
                          0xFFFFFFFFu,
                          static_cast<float>(i) / static_cast<float>(division),
                          a * 0.31830987f};
    };
    out.reserve(static_cast<size_t>(rings) * static_cast<size_t>(division) * 6);
    // Bands between neighbouring rings, one fewer than there are rings; a single ring has none and
    // only the caps are made.
    for (int32_t j = 1; j < rings; ++j) {
        for (int32_t i = 0; i < division; ++i) {
            out.push_back(point(j, i));
            out.push_back(point(j + 1, i + 1));
            out.push_back(point(j + 1, i));
            out.push_back(point(j, i + 1));
            out.push_back(point(j + 1, i + 1));
            out.push_back(point(j, i));
        }
    }
    // Both caps add 6 vertices per division, as much as one more band, which makes the total 6 *
    // rings * division. For 3 rings and 8 divisions that is 96 + 48 = 144.
    for (int32_t i = 0; i < division; ++i) {
        out.push_back(point(1, i));
        out.push_back(point(1, i + 1));
        // The pole is one point for all divisions, so its u is fixed at the middle of the texture.
        out.push_back({0.0f, -d.size_y, 0.0f, 0xFFFFFFFFu, 0.5f, 0.0f});
        out.push_back(point(rings, i));
        out.push_back(point(rings, i + 1));
        out.push_back({0.0f, d.size_y, 0.0f, 0xFFFFFFFFu, 0.5f, 1.0f});
    }
    return out;
}

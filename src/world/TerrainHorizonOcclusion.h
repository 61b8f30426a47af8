#pragma once
// Screen-space horizon of the terrain occlusion test: one height per screen column, measured up
// from the bottom edge, below which nearer terrain hides what lies behind.
#include <cstddef>
#include <cstdint>
#include <vector>

class OcclusionHorizon {
public:
    OcclusionHorizon(int32_t width, int32_t height);

    void Reset(int32_t width, int32_t height);
    void RaiseSegment(float x0, float y0, float x1, float y1);
    bool IsSegmentVisible(float x0, float y0, float x1, float y1) const;

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    float GetColumn(int32_t i) const { return m_Columns[static_cast<size_t>(i)]; }

private:
    int32_t m_Width;
    int32_t m_Height;
    std::vector<float> m_Columns;
};

// A world point times the view-projection matrix (w = 1 before the transform).
struct TerrainClipPoint {
    float x = 0, y = 0, z = 0, w = 0;
};

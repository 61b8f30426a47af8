#pragma once
// A path of points at increasing values joined by straight segments.
#include <memory>

#include "render/HalixVector3.h"

class EmitterPathTable {
public:
    // values and points hold segmentCount + 1 entries each and are owned from here on.
    EmitterPathTable(std::unique_ptr<float[]> values, std::unique_ptr<HalixVector3[]> points,
                     int segmentCount);

    // Values outside the table are clamped to its first and last key.
    HalixVector3 GetPosition(float x) const;
    // Unit vector of the segment holding x; zero for a table of one point.
    HalixVector3 GetDirection(float x) const;

    int GetSegmentCount() const { return m_SegmentCount; }

private:
    // The segment whose values enclose x, after clamping; -1 when the table has no segment.
    int FindSegment(float& x) const;

    std::unique_ptr<float[]> m_Values;
    std::unique_ptr<HalixVector3[]> m_Points;
    int m_SegmentCount;
};

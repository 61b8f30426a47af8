#pragma once
// A lightning bolt: a jagged main line from its start to part of the way to its end, and branches from
// there that scatter around the end. The path takes a new random shape at most 20 times a second.
#include <vector>

#include "effect/polygon/SEP_Polygon.h"

class SEP_Bolt : public SEP_Polygon {
public:
    static constexpr float kRebuildSeconds = 0.05f;
    // Branches beyond this are not built: the count comes from the effect file.
    static constexpr uint32_t kMaxBranches = 64;

    SEP_Bolt(const ProgramaticPartTemplate* part, EffectInstance* instance);
    ~SEP_Bolt() override;

    bool Update(float dt) override;
    // Each segment of the path as a quad BoltWidth wide that turns its face to the camera, queued with
    // the particles.
    void Draw() override;
    void LoadGeometryData(const uint8_t* data, size_t size) override;
    // The end points from the template's two bones, or the record's points through the part's place.
    void BuildGeometry() override;
    void BuildPath(const D3DXVECTOR3& start, const D3DXVECTOR3& end);
    // n segments between a and b; n is clamped to 1..10 in place.
    void AppendJaggedLine(const D3DXVECTOR3& a, const D3DXVECTOR3& b, uint32_t& n);

    const std::vector<D3DXVECTOR3>& GetPathPoints() const { return PathPoints; }
    const SEP_DATA_Bolt& GetData() const { return m_Data; }
    float GetRebuildTimer() const { return RebuildTimer; }

protected:
    SEP_DATA_Bolt m_Data;
    std::vector<D3DXVECTOR3> PathPoints;
    float RebuildTimer = 0.0f;
};

#pragma once
// An ellipsoid shell, closed or spanning half a turn, of rings between its two poles on the y axis.
#include "effect/polygon/SEP_Polygon.h"

class SEP_Ellipse : public SEP_Polygon {
public:
    SEP_Ellipse(const ProgramaticPartTemplate* part, EffectInstance* instance);
    ~SEP_Ellipse() override;

    void LoadGeometryData(const uint8_t* data, size_t size) override;
    void BuildGeometry() override {}
    void BuildBuffers() override;
    const SEP_DATA_Ellipse& GetData() const { return m_Data; }

protected:
    bool UsesAxisRotations() const override { return true; }
    void ComputeDepths(const D3DXMATRIX& worldView) override;

    SEP_DATA_Ellipse m_Data;
};

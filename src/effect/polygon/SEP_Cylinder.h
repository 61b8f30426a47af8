#pragma once
// An open cylinder or cone around the y axis, its rings at the record's two radii.
#include "effect/polygon/SEP_Polygon.h"

class SEP_Cylinder : public SEP_Polygon {
public:
    SEP_Cylinder(const ProgramaticPartTemplate* part, EffectInstance* instance);
    ~SEP_Cylinder() override;

    void LoadGeometryData(const uint8_t* data, size_t size) override;
    void BuildGeometry() override {}
    void BuildBuffers() override;
    const SEP_DATA_Cylinder& GetData() const { return m_Data; }

protected:
    bool UsesAxisRotations() const override { return true; }
    void ComputeDepths(const D3DXMATRIX& worldView) override;

    SEP_DATA_Cylinder m_Data;
};

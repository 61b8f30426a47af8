#pragma once
// A flat quad in the x-z plane: fixed in the world, facing the camera, or facing it upright, and
// spinning about its facing axis.
#include "effect/polygon/SEP_Polygon.h"

class SEP_Quad : public SEP_Polygon {
public:
    SEP_Quad(const ProgramaticPartTemplate* part, EffectInstance* instance);
    ~SEP_Quad() override;

    void LoadGeometryData(const uint8_t* data, size_t size) override;
    void BuildGeometry() override {}
    void BuildBuffers() override;
    const SEP_DATA_Quad& GetData() const { return m_Data; }

protected:
    bool UsesAxisRotations() const override { return true; }
    void ComputeWorldMatrix(const D3DXMATRIX& anchor) override;
    void ComputeDepths(const D3DXMATRIX& worldView) override;

    SEP_DATA_Quad m_Data;
};

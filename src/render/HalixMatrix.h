#pragma once

#include "platform/d3d9/D3DXMath.h"

class HalixVector3;

// The engine's 4x4 matrix; same layout and conventions as D3DXMATRIX, which it is.
class HalixMatrix : public D3DXMATRIX {
public:
    using D3DXMATRIX::D3DXMATRIX;
    HalixMatrix() = default;
    HalixMatrix(const D3DXMATRIX& m) : D3DXMATRIX(m) {}

    void Set(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
             float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44);
    HalixMatrix* CopyTo(HalixMatrix* out) const;
    void SetIdentity();
    void SetScaling(const D3DXVECTOR3& s);
    // Returns v so calls can be chained on the vector.
    const D3DXVECTOR3& AddTranslation(const D3DXVECTOR3& v);
    D3DXVECTOR3* GetTranslation(D3DXVECTOR3* out) const;
    // Identity with columns 0, 1, 2 set to c, b, a.
    void SetColumns(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c);
    // The animation layer's name for SetColumns: the arguments are the third, second and first column.
    void SetFromAxes(const D3DXVECTOR3& third, const D3DXVECTOR3& second, const D3DXVECTOR3& first) {
        SetColumns(third, second, first);
    }
    // The yaw-pitch-roll rotation of (-y, -x, -z); its columns as unit vectors in out0, out1, out2.
    void SetRotationAxes(float x, float y, float z, D3DXVECTOR3* out2, D3DXVECTOR3* out1, D3DXVECTOR3* out0);
};

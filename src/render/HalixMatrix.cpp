/*
 * Fills and reads 4x4 matrices in the D3DX row-vector layout, where translation sits in the fourth
 * row and the axes handled here are columns of the upper 3x3 part.
 */
#include "render/HalixMatrix.h"

#include "render/HalixVector3.h"

void HalixMatrix::Set(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                      float f31, float f32, float f33, float f34, float f41, float f42, float f43,
                      float f44) {
    *this = D3DXMATRIX(f11, f12, f13, f14, f21, f22, f23, f24, f31, f32, f33, f34, f41, f42, f43, f44);
}

HalixMatrix* HalixMatrix::CopyTo(HalixMatrix* out) const {
    *out = *this;
    return out;
}

void HalixMatrix::SetIdentity() {
    D3DXMatrixIdentity(this);
}

void HalixMatrix::SetScaling(const D3DXVECTOR3& s) {
    D3DXMatrixScaling(this, s.x, s.y, s.z);
}

// Adds to the fourth row only, so v is not rotated or scaled by the matrix.
const D3DXVECTOR3& HalixMatrix::AddTranslation(const D3DXVECTOR3& v) {
    _41 += v.x;
    _42 += v.y;
    _43 += v.z;
    return v;
}

D3DXVECTOR3* HalixMatrix::GetTranslation(D3DXVECTOR3* out) const {
    *out = D3DXVECTOR3(_41, _42, _43);
    return out;
}

void HalixMatrix::SetColumns(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
    // Copies first: a caller may pass vectors that live in this matrix.
    const D3DXVECTOR3 ca = a, cb = b, cc = c;
    // Clears any earlier translation, since only the 3x3 part is written below.
    SetIdentity();
    _11 = cc.x, _21 = cc.y, _31 = cc.z;
    _12 = cb.x, _22 = cb.y, _32 = cb.z;
    _13 = ca.x, _23 = ca.y, _33 = ca.z;
}

void HalixMatrix::SetRotationAxes(float x, float y, float z, D3DXVECTOR3* out2, D3DXVECTOR3* out1,
                                  D3DXVECTOR3* out0) {
    // D3DX takes yaw, pitch, roll, hence y before x. Passing the three outputs to SetColumns in
    // their parameter order puts each back in its column.
    D3DXMatrixRotationYawPitchRoll(this, -y, -x, -z);
    *out0 = D3DXVECTOR3(_11, _21, _31);
    *out1 = D3DXVECTOR3(_12, _22, _32);
    *out2 = D3DXVECTOR3(_13, _23, _33);
    HalixVector::normalize(out0);
    HalixVector::normalize(out1);
    HalixVector::normalize(out2);
}

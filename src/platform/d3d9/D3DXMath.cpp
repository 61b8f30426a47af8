/*
 * Implements vector, matrix, quaternion, plane and colour arithmetic behind the D3DX function
 * names, in plain scalar code. Vectors are rows multiplied from the left of a matrix, so
 * translation sits in the fourth row and a product a times b applies a first, then b. Small
 * value-returning helpers do the core work, and the pointer-style functions and the class
 * operators wrap them. Functions that fill an out parameter work out the result before storing it
 * and then return out, so calls can be nested and out may be one of the inputs. Inverting a
 * singular matrix, unprojecting through one and intersecting a parallel line return null instead
 * and leave out unwritten.
 */
#include "platform/d3d9/D3DXMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Row i of the result is row i of a carried through b. With row vectors this means a acts first: a
// scaling times a translation scales the point and then moves it by the unscaled offset.
D3DXMATRIX Mul(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

D3DXMATRIX MathIdentity() {
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    return r;
}

// Value form of D3DXVec3Normalize, so it can sit inside expressions. A zero-length vector comes
// back as a default-constructed one instead of being divided by zero.
D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
    D3DXVECTOR3 r;
    D3DXVec3Normalize(&r, &v);
    return r;
}

D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Shared by the left- and right-handed views, which differ only in the direction they pass as
// zaxis. That direction must already have unit length, because yaxis is not normalised again. If
// up is parallel to zaxis the cross product vanishes and no usable basis results.
D3DXMATRIX LookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& zaxis, const D3DXVECTOR3& up) {
    const D3DXVECTOR3 xaxis = Normalized(Cross(up, zaxis));
    const D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
    // The camera axes form the columns, so multiplying a row vector takes its dot product with
    // each axis. The fourth row subtracts the eye's own coordinates along those axes, which sends
    // the eye to the origin.
    return D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0.0f, xaxis.y, yaxis.y, zaxis.y, 0.0f, xaxis.z, yaxis.z,
                      zaxis.z, 0.0f, -Dot(xaxis, eye), -Dot(yaxis, eye), -Dot(zaxis, eye), 1.0f);
}

// Hamilton product a b.
D3DXQUATERNION Hamilton(const D3DXQUATERNION& a, const D3DXQUATERNION& b) {
    // Applied to rotations, this product performs b first and a second, the opposite of the matrix
    // order. The public multiply functions therefore swap their operands before calling it.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Clamps before converting, so out-of-range channels saturate and cannot spill into neighbouring
// bits when packed. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint32_t ToByte(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(f * 255.0f + 0.5f);
}

}  // namespace

// ---- types ----

D3DXMATRIX::D3DXMATRIX(const float* f) {
    // Reads exactly 16 floats in row order. Index 6, for example, lands in m[1][2].
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = f[i];
}

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43,
                       float f44) {
    _11 = f11, _12 = f12, _13 = f13, _14 = f14;
    _21 = f21, _22 = f22, _23 = f23, _24 = f24;
    _31 = f31, _32 = f32, _33 = f33, _34 = f34;
    _41 = f41, _42 = f42, _43 = f43, _44 = f44;
}

// Mul returns a separate matrix, so multiplying a matrix by itself is fine. The operand is applied
// after the transform already held here.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
    return *this = Mul(*this, mat);
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& mat) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] += mat.m[i][j];
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& mat) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] -= mat.m[i][j];
    return *this;
}

// The factor is taken by value, so passing one of this matrix's own elements does not change it
// halfway through the loop.
D3DXMATRIX& D3DXMATRIX::operator*=(float f) {
    for (auto& row : m)
        for (float& v : row) v *= f;
    return *this;
}

// Multiplies by the reciprocal, so results can differ in the last bit from dividing each element.
// There is no check for zero, which yields infinities or NaNs.
D3DXMATRIX& D3DXMATRIX::operator/=(float f) {
    return *this *= 1.0f / f;
}

D3DXMATRIX D3DXMATRIX::operator-() const {
    return *this * -1.0f;
}
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const {
    return Mul(*this, mat);
}

D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& mat) const {
    D3DXMATRIX r = *this;
    return r += mat;
}

D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& mat) const {
    D3DXMATRIX r = *this;
    return r -= mat;
}

D3DXMATRIX D3DXMATRIX::operator*(float f) const {
    D3DXMATRIX r = *this;
    return r *= f;
}

D3DXMATRIX D3DXMATRIX::operator/(float f) const {
    D3DXMATRIX r = *this;
    return r /= f;
}

// Exact comparison without tolerance: matrices that differ only by rounding are unequal, and a NaN
// element makes a matrix unequal even to itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& mat) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != mat.m[i][j]) return false;
    return true;
}

// The operands are swapped so that the rotation held here happens first and q second, matching the
// order of matrix multiplication.
D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
    return *this = Hamilton(q, *this);
}
D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
    return Hamilton(q, *this);
}

// Unpacks alpha from the top byte, then red, green and blue. For example 0x80FF0000 becomes red 1,
// green and blue 0, and alpha 128/255, about 0.502.
D3DXCOLOR::D3DXCOLOR(std::uint32_t argb)
    : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
      g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
      b(static_cast<float>(argb & 0xFF) / 255.0f),
      a(static_cast<float>(argb >> 24) / 255.0f) {}

// Packs back into the layout the integer constructor reads. Channels outside 0 to 1 are clamped,
// so an overbright colour loses its excess here.
D3DXCOLOR::operator std::uint32_t() const {
    return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
}

// ---- 2D vectors ----

float D3DXVec2Length(const D3DXVECTOR2* v) {
    return std::sqrt(D3DXVec2LengthSq(v));
}
float D3DXVec2LengthSq(const D3DXVECTOR2* v) {
    return v->x * v->x + v->y * v->y;
}
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
    return a->x * b->x + a->y * b->y;
}
// The z component of the 3D cross product. It is positive when b lies counter-clockwise from a
// with y pointing up: (1,0) and (0,1) give 1. Parallel vectors give 0.
float D3DXVec2CCW(const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
    return a->x * b->y - a->y * b->x;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
    // The length is tested before dividing, so a zero vector yields a default-constructed result
    // instead of NaNs.
    const float len = D3DXVec2Length(v);
    *out = len > 0.0f ? *v / len : D3DXVECTOR2();
    return out;
}

// s is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate along the same
// line.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

// Treats the input as the point (x, y, 0, 1), which is why the third matrix row plays no part.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    const float x = v->x * m->_11 + v->y * m->_21 + m->_41;
    const float y = v->x * m->_12 + v->y * m->_22 + m->_42;
    // w is 1 for affine matrices and differs only under projection. When it is exactly 0 the
    // undivided x and y are returned, so callers get finite numbers but not a projected point.
    const float w = v->x * m->_14 + v->y * m->_24 + m->_44;
    *out = w != 0.0f ? D3DXVECTOR2(x / w, y / w) : D3DXVECTOR2(x, y);
    return out;
}

// ---- 3D vectors ----

float D3DXVec3Length(const D3DXVECTOR3* v) {
    return std::sqrt(D3DXVec3LengthSq(v));
}
float D3DXVec3LengthSq(const D3DXVECTOR3* v) {
    return Dot(*v, *v);
}
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    return Dot(*a, *b);
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = Cross(*a, *b);
    return out;
}

D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = *a + *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = *a - *b;
    return out;
}

D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
    *out = *v * s;
    return out;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    const float len = D3DXVec3Length(v);
    *out = len > 0.0f ? *v / len : D3DXVECTOR3();
    return out;
}

// Extends the point with w = 1 so the fourth row's translation applies. The result keeps its w
// undivided, which D3DXVec3TransformCoord relies on.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const D3DXVECTOR4 h(*v, 1.0f);
    return D3DXVec4Transform(out, &h, m);
}

// Transforms a position and divides by w to return to 3D. A w of exactly 0 skips the division, so
// the result is then a direction and not a position.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 h;
    D3DXVec3Transform(&h, v, m);
    *out = h.w != 0.0f ? D3DXVECTOR3(h.x / h.w, h.y / h.w, h.z / h.w) : D3DXVECTOR3(h.x, h.y, h.z);
    return out;
}

// Works as if w were 0, so translation is ignored and directions stay directions. The result is
// not renormalised, and scaling in the matrix changes its length. Surface normals under
// non-uniform scaling need the inverse transpose of the position matrix passed in.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const D3DXVECTOR3 in = *v;
    *out = D3DXVECTOR3(in.x * m->_11 + in.y * m->_21 + in.z * m->_31,
                       in.x * m->_12 + in.y * m->_22 + in.z * m->_32,
                       in.x * m->_13 + in.y * m->_23 + in.z * m->_33);
    return out;
}

namespace {

// Multiplies in the order world, view, projection, which row vectors require. A null pointer
// counts as identity, so callers can leave out stages they do not use.
D3DXMATRIX Combined(const D3DXMATRIX* proj, const D3DXMATRIX* view, const D3DXMATRIX* world) {
    D3DXMATRIX r = MathIdentity();
    if (world) r = *world;
    if (view) r = Mul(r, *view);
    if (proj) r = Mul(r, *proj);
    return r;
}

}  // namespace

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                             const D3DXMATRIX* proj, const D3DXMATRIX* view, const D3DXMATRIX* world) {
    // The three matrices are merged first, so there is one transform and one divide by w. Without
    // a viewport the result stays in normalised device coordinates.
    const D3DXMATRIX m = Combined(proj, view, world);
    D3DXVECTOR3 c;
    D3DXVec3TransformCoord(&c, v, &m);
    if (viewport) {
        // Maps -1..1 onto the viewport's width. With X = 0 and Width = 800, c.x = 0.5 gives 1.5 *
        // 800 * 0.5 = 600.
        c.x = static_cast<float>(viewport->X) + (1.0f + c.x) * static_cast<float>(viewport->Width) * 0.5f;
        // y is flipped because device coordinates point up while pixel rows count down. With Y = 0
        // and Height = 600, c.y = 0.5 gives 0.5 * 600 * 0.5 = 150.
        c.y = static_cast<float>(viewport->Y) + (1.0f - c.y) * static_cast<float>(viewport->Height) * 0.5f;
        c.z = viewport->MinZ + c.z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = c;
    return out;
}

// Reverses D3DXVec3Project: it undoes the viewport mapping, then transforms by the inverse of the
// combined matrix. Both calls must be given the same viewport and matrices. The inverse transform
// divides by w, which also undoes the perspective divide.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT9* viewport,
                               const D3DXMATRIX* proj, const D3DXMATRIX* view, const D3DXMATRIX* world) {
    D3DXMATRIX inv;
    const D3DXMATRIX m = Combined(proj, view, world);
    // A singular combined matrix has no inverse. Callers must check for null, as out has not been
    // written.
    if (!D3DXMatrixInverse(&inv, nullptr, &m)) return nullptr;
    D3DXVECTOR3 c = *v;
    if (viewport) {
        const float w = static_cast<float>(viewport->Width);
        const float h = static_cast<float>(viewport->Height);
        const float depth = viewport->MaxZ - viewport->MinZ;
        // A viewport with zero width, height or depth range would divide by zero, so that
        // coordinate falls back to 0. Otherwise pixel 600 of an 800 wide viewport returns to 2 *
        // 600 / 800 - 1 = 0.5.
        c.x = w > 0.0f ? 2.0f * (c.x - static_cast<float>(viewport->X)) / w - 1.0f : 0.0f;
        c.y = h > 0.0f ? 1.0f - 2.0f * (c.y - static_cast<float>(viewport->Y)) / h : 0.0f;
        c.z = depth != 0.0f ? (c.z - viewport->MinZ) / depth : 0.0f;
    }
    return D3DXVec3TransformCoord(out, &c, &inv);
}

// ---- 4D vectors ----

float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

float D3DXVec4Length(const D3DXVECTOR4* v) {
    return std::sqrt(D3DXVec4Dot(v, v));
}

D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
    const float len = D3DXVec4Length(v);
    *out = len > 0.0f ? *v / len : D3DXVECTOR4();
    return out;
}

D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    // A copy is taken because out may be the same vector as v, and each output component needs all
    // four original inputs.
    const D3DXVECTOR4 in = *v;
    D3DXVECTOR4 r;
    float* dst = r;
    for (int j = 0; j < 4; ++j) {
        dst[j] = in.x * m->m[0][j] + in.y * m->m[1][j] + in.z * m->m[2][j] + in.w * m->m[3][j];
    }
    *out = r;
    return out;
}

// ---- matrices ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Uses exact equality, so a product that is identity only up to rounding returns false.
bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
    return *m == MathIdentity();
}

namespace {

// Cofactor expansion over 2x2 minors of the top and bottom row pairs.
struct Minors {
    // s holds the 2x2 determinants of rows 0 and 1, c those of rows 2 and 3. Indices 0 to 5 stand
    // for the column pairs 01, 02, 03, 12, 13 and 23 in both arrays. The inverse depends on this
    // numbering, so it cannot be changed in one place alone.
    float s[6], c[6];
    explicit Minors(const D3DXMATRIX& a) {
        const auto& m = a.m;
        s[0] = m[0][0] * m[1][1] - m[1][0] * m[0][1];
        s[1] = m[0][0] * m[1][2] - m[1][0] * m[0][2];
        s[2] = m[0][0] * m[1][3] - m[1][0] * m[0][3];
        s[3] = m[0][1] * m[1][2] - m[1][1] * m[0][2];
        s[4] = m[0][1] * m[1][3] - m[1][1] * m[0][3];
        s[5] = m[0][2] * m[1][3] - m[1][2] * m[0][3];
        c[5] = m[2][2] * m[3][3] - m[3][2] * m[2][3];
        c[4] = m[2][1] * m[3][3] - m[3][1] * m[2][3];
        c[3] = m[2][1] * m[3][2] - m[3][1] * m[2][2];
        c[2] = m[2][0] * m[3][3] - m[3][0] * m[2][3];
        c[1] = m[2][0] * m[3][2] - m[3][0] * m[2][2];
        c[0] = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    }
    float Determinant() const {
        // Each top minor is paired with the bottom minor of the two remaining columns, so the
        // indices add up to 5. For a diagonal matrix 2, 3, 4, 1 only s[0] * c[5] = 6 * 4 = 24
        // remains.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
    return Minors(*m).Determinant();
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    *out = Mul(*a, *b);
    return out;
}

// Transposes the finished product, which equals transpose(b) times transpose(a), not the product
// of a with a transposed b.
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    const D3DXMATRIX r = Mul(*a, *b);
    return D3DXMatrixTranspose(out, &r);
}

// Filled in a local matrix because swapping rows and columns directly in out would overwrite
// elements still to be read when out and m are the same.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

// Builds the adjugate from the shared minors and divides it by the determinant. For a diagonal
// matrix 2, 3, 4, 1 the first element is 3 * 4 / 24 = 0.5.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* mat) {
    const Minors k(*mat);
    const float det = k.Determinant();
    // Stored before the singularity test, so the caller receives the determinant even when the
    // function returns null.
    if (determinant) *determinant = det;
    // Only an exact zero or a non-finite determinant is rejected. A nearly singular matrix still
    // passes and can give very large, inaccurate elements.
    if (det == 0.0f || !std::isfinite(det)) return nullptr;
    const auto& m = mat->m;
    const float* s = k.s;
    const float* c = k.c;
    const float inv = 1.0f / det;
    // The result is collected separately because the formulas keep reading mat to the end, and out
    // may point to it.
    D3DXMATRIX r;
    r.m[0][0] = (m[1][1] * c[5] - m[1][2] * c[4] + m[1][3] * c[3]) * inv;
    r.m[0][1] = (-m[0][1] * c[5] + m[0][2] * c[4] - m[0][3] * c[3]) * inv;
    r.m[0][2] = (m[3][1] * s[5] - m[3][2] * s[4] + m[3][3] * s[3]) * inv;
    r.m[0][3] = (-m[2][1] * s[5] + m[2][2] * s[4] - m[2][3] * s[3]) * inv;
    r.m[1][0] = (-m[1][0] * c[5] + m[1][2] * c[2] - m[1][3] * c[1]) * inv;
    r.m[1][1] = (m[0][0] * c[5] - m[0][2] * c[2] + m[0][3] * c[1]) * inv;
    r.m[1][2] = (-m[3][0] * s[5] + m[3][2] * s[2] - m[3][3] * s[1]) * inv;
    r.m[1][3] = (m[2][0] * s[5] - m[2][2] * s[2] + m[2][3] * s[1]) * inv;
    r.m[2][0] = (m[1][0] * c[4] - m[1][1] * c[2] + m[1][3] * c[0]) * inv;
    r.m[2][1] = (-m[0][0] * c[4] + m[0][1] * c[2] - m[0][3] * c[0]) * inv;
    r.m[2][2] = (m[3][0] * s[4] - m[3][1] * s[2] + m[3][3] * s[0]) * inv;
    r.m[2][3] = (-m[2][0] * s[4] + m[2][1] * s[2] - m[2][3] * s[0]) * inv;
    r.m[3][0] = (-m[1][0] * c[3] + m[1][1] * c[1] - m[1][2] * c[0]) * inv;
    r.m[3][1] = (m[0][0] * c[3] - m[0][1] * c[1] + m[0][2] * c[0]) * inv;
    r.m[3][2] = (-m[3][0] * s[3] + m[3][1] * s[1] - m[3][2] * s[0]) * inv;
    r.m[3][3] = (m[2][0] * s[3] - m[2][1] * s[1] + m[2][2] * s[0]) * inv;
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

// Angles are in radians. A positive quarter turn takes the y axis to z. The Y and Z versions
// follow the same cycle, taking z to x and x to y.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// The axis may have any non-zero length, since it is normalised first. With the axis (0, 0, 1) the
// formula reduces to the matrix from D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
    const D3DXVECTOR3 n = Normalized(*axis);
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,  //
                      t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,  //
                      t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0,  //
                      0, 0, 0, 1);
    return out;
}

// The arguments are listed as yaw, pitch, roll but applied in reverse: roll about z, then pitch
// about x, then yaw about y. D3DXQuaternionRotationYawPitchRoll uses the same order, so both give
// the same rotation.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = Mul(Mul(z, x), y);
    return out;
}

// Expects a unit quaternion and does not normalise it; any other length distorts the matrix. A
// quarter turn about z has z * w = 0.5 and z * z = 0.5, so the first row becomes (0, 1, 0), as in
// D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,  //
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,  //
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,  //
                      0, 0, 0, 1);
    return out;
}

// Looks along positive z, so the forward axis runs from eye to at. The two points must differ, or
// there is no direction to normalise.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    *out = LookAt(*eye, Normalized(*at - *eye), *up);
    return out;
}

// Looks along negative z, so the axis is reversed and runs from at to eye. Nothing else differs
// from the left-handed view.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    *out = LookAt(*eye, Normalized(*eye - *at), *up);
    return out;
}

// fovY is the full vertical angle in radians, and aspect is width over height. The 1 in the third
// row copies view-space z into w, which makes the later divide produce perspective.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zn, float zf) {
    const float ys = 1.0f / std::tan(fovY * 0.5f);
    const float xs = ys / aspect;
    // Chosen so that depth runs from 0 at zn to 1 at zf after the divide. With zn = 1 and zf =
    // 101, q is 1.01: z = 1 gives 1.01 - 1.01 = 0, and z = 101 gives (102.01 - 1.01) / 101 = 1. zn
    // and zf must differ.
    const float q = zf / (zf - zn);
    *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return out;
}

// w and h are the size of the view volume at the near plane, not at the screen or the far plane. A
// point at x = w / 2 and z = zn maps to x = 1 after the divide.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    const float q = zf / (zf - zn);
    *out = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return out;
}

// The centring terms stand in the third row, not the fourth: they are multiplied by z and then
// divided by w, which equals z, so the shift stays constant after projection.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                             float zf) {
    const float q = zf / (zf - zn);
    *out = D3DXMATRIX(2 * zn / (r - l), 0, 0, 0, 0, 2 * zn / (t - b), 0, 0, (l + r) / (l - r),
                      (t + b) / (b - t), q, 1, 0, 0, -zn * q, 0);
    return out;
}

// w stays 1, so there is no foreshortening and depth is linear: zn maps to 0 and zf to 1. The
// width, height and depth range must all be non-zero.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    *out = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return out;
}

// With w fixed at 1 the centring shift belongs in the fourth row. Using l = 0, r = 800, t = 0, b =
// 600 gives pixel-style coordinates: (0, 0) maps to (-1, 1) and (800, 600) to (1, -1).
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
    *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0, (l + r) / (l - r),
                      (t + b) / (b - t), zn / (zn - zf), 1);
    return out;
}

// Scales about one centre, then rotates about another, then translates. Null centres use a
// default-constructed vector, a null scaling skips the whole scaling stage including its centre
// and rotation, and a null translation adds nothing.
D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter,
                                       float scalingRotation, const D3DXVECTOR2* scaling,
                                       const D3DXVECTOR2* rotationCenter, float rotation,
                                       const D3DXVECTOR2* translation) {
    D3DXMATRIX r = MathIdentity(), t;
    const D3DXVECTOR2 sc = scalingCenter ? *scalingCenter : D3DXVECTOR2();
    const D3DXVECTOR2 rc = rotationCenter ? *rotationCenter : D3DXVECTOR2();
    if (scaling) {
        D3DXMATRIX sr, s;
        D3DXMatrixTranslation(&t, -sc.x, -sc.y, 0);
        r = t;
        // Turns the chosen scaling axes onto x and y, scales there, and then turns back. This
        // allows stretching along a diagonal. With equal x and y factors the two rotations cancel
        // out.
        D3DXMatrixRotationZ(&sr, -scalingRotation);
        r = Mul(r, sr);
        D3DXMatrixScaling(&s, scaling->x, scaling->y, 1);
        r = Mul(r, s);
        D3DXMatrixRotationZ(&sr, scalingRotation);
        r = Mul(r, sr);
        D3DXMatrixTranslation(&t, sc.x, sc.y, 0);
        r = Mul(r, t);
    }
    D3DXMATRIX rot;
    D3DXMatrixTranslation(&t, -rc.x, -rc.y, 0);
    r = Mul(r, t);
    D3DXMatrixRotationZ(&rot, rotation);
    r = Mul(r, rot);
    D3DXMatrixTranslation(&t, rc.x, rc.y, 0);
    r = Mul(r, t);
    if (translation) {
        // Adding to the fourth row equals multiplying by a translation matrix at the end, since
        // the matrix is affine. The offset is therefore neither scaled nor rotated.
        r._41 += translation->x;
        r._42 += translation->y;
    }
    *out = r;
    return out;
}

// Scales uniformly about the origin, then rotates about rotationCenter, then translates. The
// centre affects the rotation only and is ignored when rotation is null.
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling, const D3DXVECTOR3* rotationCenter,
                                           const D3DXQUATERNION* rotation, const D3DXVECTOR3* translation) {
    D3DXMATRIX r;
    D3DXMatrixScaling(&r, scaling, scaling, scaling);
    if (rotation) {
        const D3DXVECTOR3 c = rotationCenter ? *rotationCenter : D3DXVECTOR3();
        D3DXMATRIX t, q;
        D3DXMatrixTranslation(&t, -c.x, -c.y, -c.z);
        r = Mul(r, t);
        D3DXMatrixRotationQuaternion(&q, rotation);
        r = Mul(r, q);
        D3DXMatrixTranslation(&t, c.x, c.y, c.z);
        r = Mul(r, t);
    }
    if (translation) {
        r._41 += translation->x;
        r._42 += translation->y;
        r._43 += translation->z;
    }
    *out = r;
    return out;
}

// Flattens geometry onto the plane along rays from the light. The light's w is 1 for a position
// and 0 for a direction. The result must be divided by w: for the plane y = 0 and a light at (0,
// 10, 0), the point (1, 5, 0) becomes (-10, 0, 0, -5), which is (2, 0, 0).
D3DXMATRIX* D3DXMatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXPLANE* plane) {
    D3DXPLANE p;
    D3DXPlaneNormalize(&p, plane);
    const float d = -D3DXPlaneDot(&p, light);
    const float pv[4] = {p.a, p.b, p.c, p.d};
    const float lv[4] = {light->x, light->y, light->z, light->w};
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = pv[i] * lv[j] + (i == j ? d : 0.0f);
    *out = r;
    return out;
}

// Moves a point by minus twice its signed distance along the plane normal, which is why the plane
// is normalised first. For the plane y = 2, stored as (0, 1, 0, -2), a point at y = 5 goes to -5 +
// 4 = -1.
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane) {
    D3DXPLANE p;
    D3DXPlaneNormalize(&p, plane);
    const float pv[4] = {p.a, p.b, p.c, p.d};
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = -2.0f * pv[i] * pv[j] + (i == j ? 1.0f : 0.0f);
    r._44 = 1.0f;
    *out = r;
    return out;
}

// Splits a matrix into scale, rotation and translation, assuming it has no shear or projection;
// neither is detected. Each output pointer may be null. When a scale is zero it returns false with
// scale and translation already written but rotation untouched.
bool D3DXMatrixDecompose(D3DXVECTOR3* scale, D3DXQUATERNION* rotation, D3DXVECTOR3* translation,
                         const D3DXMATRIX* m) {
    D3DXVECTOR3 rows[3] = {{m->_11, m->_12, m->_13}, {m->_21, m->_22, m->_23}, {m->_31, m->_32, m->_33}};
    // With row vectors the first three rows are the images of the axes, so their lengths are the
    // scale factors. Lengths carry no sign, so a mirror has to be found separately.
    D3DXVECTOR3 s(D3DXVec3Length(&rows[0]), D3DXVec3Length(&rows[1]), D3DXVec3Length(&rows[2]));
    // A mirrored basis keeps its handedness in the scale.
    if (Dot(Cross(rows[0], rows[1]), rows[2]) < 0.0f) s.x = -s.x;
    if (translation) *translation = D3DXVECTOR3(m->_41, m->_42, m->_43);
    if (scale) *scale = s;
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return false;
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    const float sv[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i) {
        // Dividing by the signed scale leaves a proper rotation, which the quaternion conversion
        // needs. A diagonal 2, -3, 4 yields scale (-2, 3, 4) and rows with diagonal -1, -1, 1, a
        // half turn about z: the mirror always ends up in x, whichever axis it came from.
        r.m[i][0] = rows[i].x / sv[i];
        r.m[i][1] = rows[i].y / sv[i];
        r.m[i][2] = rows[i].z / sv[i];
    }
    if (rotation) D3DXQuaternionRotationMatrix(rotation, &r);
    return true;
}

// ---- quaternions ----

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

float D3DXQuaternionLength(const D3DXQUATERNION* q) {
    return std::sqrt(D3DXQuaternionDot(q, q));
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float len = D3DXQuaternionLength(q);
    *out = len > 0.0f ? *q / len : D3DXQUATERNION();
    return out;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
    return out;
}

// Dividing the conjugate by the squared length makes this correct for non-unit quaternions too.
// For unit ones it equals the conjugate, which is cheaper. Zero has no inverse and gives a
// default-constructed quaternion.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float lenSq = D3DXQuaternionDot(q, q);
    if (lenSq == 0.0f) {
        *out = D3DXQUATERNION();
        return out;
    }
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w) / lenSq;
    return out;
}

// Applies a first and then b, like D3DXMatrixMultiply, by swapping the operands of the Hamilton
// product.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b) {
    *out = Hamilton(*b, *a);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
    const D3DXVECTOR3 n = Normalized(*axis);
    // Quaternions store half the angle, because the rotation formula applies them twice. A half
    // turn therefore has w = cos(90 degrees) = 0.
    const float s = std::sin(angle * 0.5f);
    *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f));
    return out;
}

// The upper 3x3 part must be a pure rotation. Scaling has to be removed first, as
// D3DXMatrixDecompose does, or the square roots and quotients give wrong components.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* mat) {
    const auto& m = mat->m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    D3DXQUATERNION q;
    // Divide by the largest of the four candidates to stay accurate near 180 degrees.
    if (trace > 0.0f) {
        // Here s is four times w, and each difference of mirrored elements is four times w times
        // one component. The identity has trace 3, so s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s};
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        // Here s is four times x; the next two branches do the same for y and z. A half turn about
        // x has the diagonal 1, -1, -1 and trace -1, so s = 2 * sqrt(4) = 4, giving x = 1 and w =
        // 0, where dividing by w would fail.
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
    } else if (m[1][1] >= m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s};
    }
    *out = q;
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
    D3DXQUATERNION z, x, y;
    const D3DXVECTOR3 ax(1, 0, 0), ay(0, 1, 0), az(0, 0, 1);
    D3DXQuaternionRotationAxis(&z, &az, roll);
    D3DXQuaternionRotationAxis(&x, &ax, pitch);
    D3DXQuaternionRotationAxis(&y, &ay, yaw);
    *out = Hamilton(y, Hamilton(x, z));
    return out;
}

// Moves along the arc between two unit quaternions at constant angular speed. Inputs are not
// normalised, and t is not clamped.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
    float cosom = D3DXQuaternionDot(a, b);
    D3DXQUATERNION end = *b;
    // A quaternion and its negation describe the same rotation. Flipping the end when the dot
    // product is negative makes the blend take the shorter way round.
    if (cosom < 0.0f) {
        cosom = -cosom;
        end = -end;
    }
    float k0 = 1.0f - t, k1 = t;
    // Nearly equal: sin(omega) would vanish, and a linear blend is exact enough.
    if (cosom < 0.9999f) {
        // The weights follow the angle between the inputs. At t = 0.5 with a dot product of 0,
        // omega is 90 degrees and both weights are sin(45 degrees), about 0.707, which keeps the
        // length at 1.
        const float omega = std::acos(cosom);
        const float sinom = std::sin(omega);
        k0 = std::sin((1.0f - t) * omega) / sinom;
        k1 = std::sin(t * omega) / sinom;
    }
    *out = *a * k0 + end * k1;
    return out;
}

// The axis is the raw vector part and is not normalised: for a unit quaternion its length is the
// sine of half the angle, so it is zero for no rotation. Either output may be null.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle) {
    if (axis) *axis = D3DXVECTOR3(q->x, q->y, q->z);
    // Rounding can push w slightly beyond 1, where acos returns NaN, so it is clamped first.
    if (angle) *angle = 2.0f * std::acos(std::clamp(q->w, -1.0f, 1.0f));
}

// ---- planes ----

float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}

// Gives the signed distance of a point when the plane is normalised, positive on the side the
// normal points to. For other planes only the sign and zero are meaningful as distances.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}

// Leaves out d because a direction has no position. Zero means the direction runs parallel to the
// plane.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) {
    return p->a * v->x + p->b * v->y + p->c * v->z;
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
    // Only the normal decides the length, but d is scaled with it so the plane stays in place: (0,
    // 2, 0, -6) becomes (0, 1, 0, -3), still y = 3.
    const float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = len > 0.0f ? *p * (1.0f / len) : D3DXPLANE();
    return out;
}

// d is chosen so that the given point evaluates to 0. The normal is stored as passed, so distances
// are true only if it has unit length.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -Dot(*point, *normal));
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
    // The order of the points sets the side the normal faces: (0,0,0), (1,0,0), (0,1,0) gives +z,
    // and swapping two points reverses it. Points on one line span no plane and produce no usable
    // normal.
    const D3DXVECTOR3 n = Normalized(Cross(*p2 - *p1, *p3 - *p1));
    return D3DXPlaneFromPointNormal(out, p1, &n);
}

// Treats v1 and v2 as two points on an endless line, so the hit may lie outside the segment
// between them. For the plane y = 3 and points at y = 1 and y = 5, t = 2 / 4 = 0.5.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2) {
    const D3DXVECTOR3 dir = *v2 - *v1;
    const float denom = D3DXPlaneDotNormal(p, &dir);
    // A line parallel to the plane returns null, even when it lies within the plane.
    if (denom == 0.0f) return nullptr;
    const float t = -D3DXPlaneDotCoord(p, v1) / denom;
    *out = *v1 + dir * t;
    return out;
}

// Multiplies the four coefficients by m directly. To follow points moved by a matrix, the caller
// must pass the inverse transpose of that matrix.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m) {
    const D3DXVECTOR4 v(p->a, p->b, p->c, p->d);
    D3DXVECTOR4 r;
    D3DXVec4Transform(&r, &v, m);
    *out = D3DXPLANE(r.x, r.y, r.z, r.w);
    return out;
}

// ---- colours ----

D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

// Multiplies channel by channel, alpha included, so white with full alpha leaves the other colour
// unchanged. Results are not clamped here; that happens only on conversion to a packed integer.
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
    *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
    return out;
}

D3DXCOLOR* D3DXColorScale(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
    *out = *c * s;
    return out;
}

#pragma once
// What the model layer's loaders share: the damaged-data box, the name of the model being built,
// name lower-casing and the quaternion conventions of the model files.
#include <string>

#include "platform/d3d9/D3DXMath.h"

// The box every skeleton, mesh, material and animation loader shows for a file without its magic.
void ShowDamagedDataBox();
// Whether the user's default locale is Korean (the engine's LCID 1042), from the POSIX locale.
bool IsKoreanUserLocale();

// The name of the model whose actor core is being built, for reports. Minimal for now: the actor
// core sets it when it exists; until then it is whatever a caller set, empty by default.
std::string GetCurrentModelName();
void SetCurrentModelName(const std::string& name);

// Lower-cases ASCII letters in place (code-page 949 lead and trail bytes are never ASCII letters).
void ToLowerName(std::string& name);

// Hamilton product with a on the left.
D3DXQUATERNION AnimQuatMultiply(const D3DXQUATERNION& a, const D3DXQUATERNION& b);
// The vector part of conj(q) x (v, 0) x q.
D3DXVECTOR3 AnimQuatRotate(const D3DXQUATERNION& q, const D3DXVECTOR3& v);
// Spherical linear interpolation as the Direct3D utility library computes it.
D3DXQUATERNION AnimQuatSlerp(const D3DXQUATERNION& a, const D3DXQUATERNION& b, float t);

class ByteReader;
// A model-file string: an i32 length of 0 to 1023, then the bytes; the text ends at the first zero
// byte. False (reader failed) for a bad length or a short file.
bool ReadModelString(ByteReader& reader, std::string& out);
// Three floats in file order (never as one call's arguments: their order is unspecified).
D3DXVECTOR3 ReadModelVector3(ByteReader& reader);

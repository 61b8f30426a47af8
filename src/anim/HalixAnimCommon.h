#pragma once
// What the model layer's loaders share: the damaged-data box, the name of the model being built,
// name lower-casing and the quaternion conventions of the model files.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3DXMath.h"

// The notice every skeleton, mesh, material and animation loader gives for a file without its magic:
// logged at once; the box is shown on the main thread (at once there, else at the next
// ShowPendingDamagedDataBox, which the main thread's actor updates call).
void ShowDamagedDataBox();
void ShowPendingDamagedDataBox();
// Whether the user's default locale is Korean (the engine's LCID 1042), from the POSIX locale.
bool IsKoreanUserLocale();

// The name of the model whose actor core this thread is building, for reports (per thread, so
// loader threads never see each other's name).
std::string GetCurrentModelName();
void SetCurrentModelName(const std::string& name);

// The process-wide render id counter, the engine's instance numbering (NextInstanceId): adds 5 and
// returns the new value (the first is 6); the value 60000 is handed out and the counter goes on from
// 10000. Whole under concurrent callers.
int32_t HalixNextRenderId();
// Tests only: the counter's next value is start + 5.
void HalixResetRenderId(int32_t start = 1);

// The engine time in seconds, set by the main loop and by actor updates; read by texture scrolls.
double GetEngineTime();
void SetEngineTime(double seconds);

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
// The same, as a view into the reader's bytes (empty on failure).
bool ReadModelString(ByteReader& reader, std::string_view& out);
// Three floats in file order (never as one call's arguments: their order is unspecified).
D3DXVECTOR3 ReadModelVector3(ByteReader& reader);

// Engine error 4 "<resource name> pointer null", function "Pointer Null": the report of a resource
// that cannot be fetched.
void ReportResourcePointerNull(ResHandle handle, const char* source, int line);

// Gives a pooled model-layer object back to its resource-manager pool (deleted without a manager).
template <class T>
void GiveBackToPool(int pool, T* object) {
    if (!object) return;
    if (HalixResourceManager* manager = HalixResourceManager::GetInstance())
        manager->GiveObject(pool, object);
    else
        delete object;
}

/*
 * Gives the model loaders their shared helpers: a damage notice, name handling, quaternion math
 * and checked reads from model data. A loader on any thread may report damage; off the main thread
 * this logs and raises a flag, which ShowPendingDamagedDataBox later turns into a box on the main
 * thread. The quaternion functions share one convention, in which the left factor of a product
 * turns a vector first, and HalixBone builds its poses on that order.
 */
#include "anim/HalixAnimCommon.h"

#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"
#include "platform/win32/MessageBox.h"

namespace {
thread_local std::string g_AnimCurrentModelName;
// Taken during static initialisation, so the thread that runs this initialiser counts as the main
// one.
const std::thread::id g_AnimMainThread = std::this_thread::get_id();
std::atomic<bool> g_AnimDamagedBoxPending{false};
std::atomic<double> g_AnimEngineTime{0.0};
}  // namespace

bool IsKoreanUserLocale() {
    // The first variable that is set and not empty decides alone: with LC_ALL=C and LANG=ko_KR the
    // answer is false.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::strncmp(value, "ko", 2) == 0;
    }
    return false;
}

void ShowDamagedDataBox() {
    ClientLog("model data damaged: %s", GetCurrentModelName().c_str());
    if (std::this_thread::get_id() != g_AnimMainThread) {
        g_AnimDamagedBoxPending.store(true);
        return;
    }
    // Cleared before the box opens, so a loader that fails while it is up raises the flag again
    // and gets another box.
    g_AnimDamagedBoxPending.store(false);
    const char* text = IsKoreanUserLocale() ? "\xB5\xA5\xC0\xCC\xC5\xCD\xBF\xA1 \xBC\xD5\xBB\xF3\xC0\xCC "
                                              "\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9. \xB4\xD9\xBD\xC3 \xC0\xCE"
                                              "\xBD\xBA\xC5\xE7 \xC7\xCF\xBF\xA9 \xC1\xD6\xBD\xCA\xBD\xC3"
                                              "\xBF\xE4!"
                                            : "Data file broken!! Reinstall it!!";
    win32::MessageBox(nullptr, text, "Halix Notifications!", MB_OK);
}

void ShowPendingDamagedDataBox() {
    if (g_AnimDamagedBoxPending.load(std::memory_order_relaxed) &&
        std::this_thread::get_id() == g_AnimMainThread)
        ShowDamagedDataBox();
}

std::string GetCurrentModelName() {
    return g_AnimCurrentModelName;
}

void SetCurrentModelName(const std::string& name) {
    g_AnimCurrentModelName = name;
}

int32_t HalixNextRenderId() {
    return NextInstanceId();
}

void HalixResetRenderId(int32_t start) {
    ResetInstanceIdsForTesting(start);
}

double GetEngineTime() {
    return g_AnimEngineTime.load(std::memory_order_relaxed);
}

void SetEngineTime(double seconds) {
    g_AnimEngineTime.store(seconds, std::memory_order_relaxed);
}

void ToLowerName(std::string& name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

// Under AnimQuatRotate a turns first, then b, so a bone's own rotation goes on the left and its
// parent's on the right.
D3DXQUATERNION AnimQuatMultiply(const D3DXQUATERNION& a, const D3DXQUATERNION& b) {
    return D3DXQUATERNION(
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
        a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Expects a unit quaternion, since the conjugate stands in for the inverse. With q = (0, 0,
// 0.7071, 0.7071) the vector (1, 0, 0) becomes (0, -1, 0).
D3DXVECTOR3 AnimQuatRotate(const D3DXQUATERNION& q, const D3DXVECTOR3& v) {
    const D3DXQUATERNION conj(-q.x, -q.y, -q.z, q.w);
    const D3DXQUATERNION r = AnimQuatMultiply(AnimQuatMultiply(conj, D3DXQUATERNION(v.x, v.y, v.z, 0.0f)), q);
    return D3DXVECTOR3(r.x, r.y, r.z);
}

D3DXQUATERNION AnimQuatSlerp(const D3DXQUATERNION& a, const D3DXQUATERNION& b, float t) {
    D3DXQUATERNION out;
    D3DXQuaternionSlerp(&out, &a, &b, t);
    return out;
}

bool ReadModelString(ByteReader& reader, std::string_view& out) {
    out = {};
    const int32_t length = reader.I32();
    if (!reader.Ok() || length < 0 || length > 1023 || static_cast<size_t>(length) > reader.Remaining())
        return reader.Fail();
    const char* text = reinterpret_cast<const char*>(reader.Current());
    // A length of 8 over "Bip", a zero and four more bytes gives "Bip", yet the skip below passes
    // all 8, so the next field starts where it should.
    out = std::string_view(text, strnlen(text, static_cast<size_t>(length)));
    return reader.Skip(static_cast<size_t>(length));
}

bool ReadModelString(ByteReader& reader, std::string& out) {
    std::string_view text;
    // On failure out keeps its former text, whereas the view overload empties it.
    if (!ReadModelString(reader, text)) return false;
    out.assign(text);
    return true;
}

D3DXVECTOR3 ReadModelVector3(ByteReader& reader) {
    static_assert(std::endian::native == std::endian::little);
    float xyz[3];
    reader.ReadBytes(xyz, sizeof xyz);
    return D3DXVECTOR3(xyz[0], xyz[1], xyz[2]);
}

void ReportResourcePointerNull(ResHandle handle, const char* source, int line) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixException(4, (manager ? manager->GetResourceName(handle) : std::string()) + " pointer null",
                   "Pointer Null", source, line);
}

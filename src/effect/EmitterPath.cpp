/*
 * Reads an emitter's path keys from a file or from memory and builds a spline or a lookup table
 * from them. Load and LoadBytes share one loaded flag, so the first call of either decides the
 * content, even when it fails. Both feed ReadKeys, which checks the data and splits the keys into
 * parallel point and value arrays. After a failure these stay empty and both builders return null.
 */
#include "effect/EmitterPath.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "platform/win32/Paths.h"

namespace {

constexpr size_t kPathHeaderSize = 8;
constexpr size_t kPathKeySize = 16;

void ReportBadPath(std::string_view path, const char* what) {
    // There is no throw here; the callers return by themselves after reporting.
    HalixException(8, std::string(path) + what, "EmitterPath::Load");
}

}  // namespace

void EmitterPath::Load(std::string_view path) {
    if (m_Loaded) return;
    // One attempt per path: a missing file is not looked for again every time the emitter starts.
    m_Loaded = true;
    FILE* file = win32::OpenRegularFile(path);
    if (!file) {
        ReportBadPath(path, " path file open failed!");
        return;
    }
    std::string bytes;
    // Bounds what is read into memory from an oversized file; reading stops with the block that
    // reaches the limit.
    const size_t limit = kPathHeaderSize + kPathKeySize * kMaxKeys + 1;
    char buffer[4096];
    size_t got;
    while (bytes.size() < limit && (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, got);
    std::fclose(file);
    ReadKeys(bytes.data(), bytes.size(), path);
}

void EmitterPath::LoadBytes(const void* data, size_t size, std::string_view source) {
    if (m_Loaded) return;
    m_Loaded = true;
    ReadKeys(data, size, source);
}

void EmitterPath::ReadKeys(const void* data, size_t size, std::string_view source) {
    ByteReader reader(data, size);
    const uint32_t count = reader.U32();
    const int32_t kind = reader.I32();
    if (!reader.Ok()) {
        ReportBadPath(source, " path file is too short!");
        return;
    }
    // Dividing the remaining size avoids a product that could overflow. A file of 40 bytes has 32
    // left after its header, room for 2 keys, so a count of 3 is refused. Extra bytes at the end
    // are ignored.
    if (count > kMaxKeys || count > reader.Remaining() / kPathKeySize) {
        ReportBadPath(source, " path file holds fewer keys than it counts!");
        return;
    }
    m_Kind = kind;
    m_Keys.reserve(count);
    bool dropped = false;
    for (uint32_t i = 0; i < count; ++i) {
        Key key;
        key.x = reader.F32();
        key.y = reader.F32();
        key.z = reader.F32();
        key.value = reader.F32();
        // Tested after all four numbers are read, so the reader stands at the next key even when
        // this one is dropped.
        if (!std::isfinite(key.x) || !std::isfinite(key.y) || !std::isfinite(key.z) ||
            !std::isfinite(key.value)) {
            dropped = true;
            continue;
        }
        m_Keys.push_back(key);
    }
    if (dropped) {
        const std::string name(source);
        ClientLogOnce("EmitterPath non-finite key", "emitter path %s: keys with a non-finite number dropped",
                      name.c_str());
    }
    SplitKeys();
}

void EmitterPath::SplitKeys() {
    m_Points.clear();
    m_Values.clear();
    m_Points.reserve(m_Keys.size());
    m_Values.reserve(m_Keys.size());
    for (const Key& key : m_Keys) {
        m_Points.emplace_back(key.x, key.y, key.z);
        m_Values.push_back(key.value);
    }
}

// Equal neighbours fail too: 0, 1, 1 is refused. Zero or one value passes.
bool EmitterPath::ValuesIncrease() const {
    for (size_t i = 1; i < m_Values.size(); ++i)
        if (!(m_Values[i] > m_Values[i - 1])) return false;
    return true;
}

// Fresh arrays go to each curve or table, which takes ownership, so the path keeps its own keys
// and can build again.
void EmitterPath::CopyKeys(std::unique_ptr<float[]>* values, std::unique_ptr<HalixVector3[]>* points) const {
    const size_t n = m_Points.size();
    *values = std::make_unique<float[]>(n);
    *points = std::make_unique<HalixVector3[]>(n);
    for (size_t i = 0; i < n; ++i) {
        (*values)[i] = m_Values[i];
        (*points)[i] = m_Points[i];
    }
}

std::unique_ptr<EffectNaturalSpline> EmitterPath::BuildCurve() const {
    // The table builder has no such test: a path of another kind gets no curve but can still give
    // a table.
    if (m_Kind != kSplineFree && m_Kind != kSplineClamped && m_Kind != kSplineClosed) return nullptr;
    if (m_Points.empty()) return nullptr;
    if (!ValuesIncrease()) {
        ClientLogOnce("EmitterPath values", "emitter path: key values do not increase; no curve built");
        return nullptr;
    }
    const size_t n = m_Points.size();
    std::unique_ptr<float[]> values;
    std::unique_ptr<HalixVector3[]> points;
    CopyKeys(&values, &points);
    // The count passed is that of the last index, so 5 keys give 4; the empty check above keeps n
    // - 1 from wrapping.
    return std::make_unique<EffectNaturalSpline>(m_Kind, static_cast<int>(n - 1), std::move(values),
                                                 std::move(points));
}

std::unique_ptr<EmitterPathTable> EmitterPath::BuildTable() const {
    if (m_Points.empty()) return nullptr;
    if (!ValuesIncrease()) {
        ClientLogOnce("EmitterPath values", "emitter path: key values do not increase; no table built");
        return nullptr;
    }
    const size_t n = m_Points.size();
    std::unique_ptr<float[]> values;
    std::unique_ptr<HalixVector3[]> points;
    CopyKeys(&values, &points);
    return std::make_unique<EmitterPathTable>(std::move(values), std::move(points), static_cast<int>(n - 1));
}

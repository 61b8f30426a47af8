#pragma once
// The keys of an emitter path file, from which an emitter builds a cubic spline (kinds 0 to 2) or a
// straight-segment table (kind 3).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "effect/EffectNaturalSpline.h"
#include "effect/EmitterPathTable.h"

class EmitterPath {
public:
    struct Key {
        float x, y, z;
        float value;
    };
    enum Kind : int32_t {
        kSplineFree = 0,
        kSplineClamped = 1,
        kSplineClosed = 2,
        kTable = 3,
    };
    // Larger files are refused rather than read into memory.
    static constexpr uint32_t kMaxKeys = 1u << 16;

    // Reads the file once; later calls do nothing. A missing, short or oversized file leaves the path
    // empty (reported), and keys holding a non-finite number are dropped.
    void Load(std::string_view path);
    // The same over the file's bytes.
    void LoadBytes(const void* data, size_t size, std::string_view source);
    void SplitKeys();

    // Null for a kind other than 0 to 2, no keys or values that do not increase; one key makes a curve
    // without segments that stands at it.
    std::unique_ptr<EffectNaturalSpline> BuildCurve() const;
    // Null for an empty path or values that do not increase.
    std::unique_ptr<EmitterPathTable> BuildTable() const;

    const std::vector<Key>& GetKeys() const { return m_Keys; }
    int32_t GetKind() const { return m_Kind; }
    const std::vector<HalixVector3>& GetPoints() const { return m_Points; }
    const std::vector<float>& GetValues() const { return m_Values; }
    bool IsLoaded() const { return m_Loaded; }

private:
    void ReadKeys(const void* data, size_t size, std::string_view source);
    bool ValuesIncrease() const;
    void CopyKeys(std::unique_ptr<float[]>* values, std::unique_ptr<HalixVector3[]>* points) const;

    std::vector<Key> m_Keys;
    int32_t m_Kind = 0;
    std::vector<HalixVector3> m_Points;
    std::vector<float> m_Values;
    bool m_Loaded = false;
};

#pragma once
// Field reads from one fixed-size effect-file record (little-endian, bounds-checked). A field past the
// end reads as zero; a non-finite float gives the caller's fallback; texts stop at the first NUL or at
// the end of their 64-byte field.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ByteReader.h"
#include "platform/d3d9/D3DXMath.h"

class EffectRecordView {
public:
    static constexpr size_t kTextSize = 64;

    EffectRecordView(const uint8_t* data, size_t size) : m_Data(data), m_Size(data ? size : 0) {}

    uint8_t U8(size_t offset) const { return At(offset).U8(); }
    uint16_t U16(size_t offset) const { return At(offset).U16(); }
    uint32_t U32(size_t offset) const { return At(offset).U32(); }
    int32_t I32(size_t offset) const { return At(offset).I32(); }
    float F32(size_t offset, float fallback = 0.0f) const {
        ByteReader r = At(offset);
        const float f = r.F32();
        return r.Ok() && std::isfinite(f) ? f : fallback;
    }
    D3DXVECTOR3 Vec3(size_t offset, const D3DXVECTOR3& fallback = {0.0f, 0.0f, 0.0f}) const {
        return {F32(offset, fallback.x), F32(offset + 4, fallback.y), F32(offset + 8, fallback.z)};
    }
    std::string Text(size_t offset) const {
        if (offset >= m_Size) return {};
        const size_t room = m_Size - offset < kTextSize ? m_Size - offset : kTextSize;
        return At(offset).FixedString(room);
    }

private:
    ByteReader At(size_t offset) const {
        ByteReader r(m_Data, m_Size);
        r.Seek(offset);
        return r;
    }

    const uint8_t* m_Data;
    size_t m_Size;
};

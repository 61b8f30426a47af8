#pragma once
// Field access by offset into one fixed-size table record. Every read is bounds-checked: a field
// beyond the record reads as zero or empty and marks the view as failed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ByteReader.h"

class RecordView {
public:
    RecordView(const void* data, size_t size) : m_Reader(data, size) {}

    bool Ok() const { return m_Reader.Ok(); }
    size_t Size() const { return m_Reader.Size(); }
    const uint8_t* Data() const { return m_Reader.Data(); }

    int32_t I32(size_t offset) { return At(offset) ? m_Reader.I32() : 0; }
    uint32_t U32(size_t offset) { return At(offset) ? m_Reader.U32() : 0; }
    uint16_t U16(size_t offset) { return At(offset) ? m_Reader.U16() : 0; }
    int16_t I16(size_t offset) { return At(offset) ? m_Reader.I16() : 0; }
    uint8_t U8(size_t offset) { return At(offset) ? m_Reader.U8() : 0; }
    float F32(size_t offset) { return At(offset) ? m_Reader.F32() : 0.0f; }
    // A signed 16-bit field widened to 32 bits, or turned into a float.
    int32_t Widened(size_t offset) { return I16(offset); }
    float ToFloat(size_t offset) { return static_cast<float>(I16(offset)); }
    // N consecutive fields as wide as T: 4-byte ones signed, 2- and 1-byte ones unsigned.
    template <typename T, size_t N>
    void Array(size_t offset, std::array<T, N>& out) {
        for (size_t i = 0; i < N; ++i) {
            if constexpr (sizeof(T) == 4)
                out[i] = static_cast<T>(I32(offset + 4 * i));
            else if constexpr (sizeof(T) == 2)
                out[i] = U16(offset + 2 * i);
            else
                out[i] = U8(offset + i);
        }
    }
    // Text up to its first zero, cut at the field's width when it has none.
    std::string Text(size_t offset, size_t width) {
        return At(offset) ? m_Reader.FixedString(width) : std::string();
    }

private:
    bool At(size_t offset) { return m_Reader.Ok() && m_Reader.Seek(offset); }

    ByteReader m_Reader;
};

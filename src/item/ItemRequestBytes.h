/*
 * Appends each field to one byte vector and returns the same object, so that calls can be chained.
 */
#pragma once
// The body of one item request: packed little-endian fields in the order they are added.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"

class ItemRequestBytes {
public:
    // Keeps the low 8 bits: 256 is stored as 0 and -1 as 255.
    ItemRequestBytes& U8(int v) {
        m_Bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    ItemRequestBytes& U32(uint32_t v) {
        // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
        for (int i = 0; i < 4; ++i) m_Bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    ItemRequestBytes& Id(const HalixID2& id) { return U32(id.m_Type).U32(id.m_ID); }
    ItemRequestBytes& Bytes(const uint8_t* bytes, size_t n) {
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + n);
        return *this;
    }
    // The pointer holds until the next append, which may move the bytes.
    const uint8_t* data() const { return m_Bytes.data(); }
    size_t size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};

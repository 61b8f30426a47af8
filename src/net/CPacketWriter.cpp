/*
 * Appends little-endian integers and raw bytes at m_nLength, and reads them back at m_nReadPos,
 * which may not pass m_nLength. Each operation checks its bounds before it moves a position, so a
 * refused call leaves both positions where they were. The constructor used decides whether the
 * buffer is freed at the end.
 */
#include "net/CPacketWriter.h"

#include <cstring>

CPacketWriter::CPacketWriter(int capacity) {
    if (capacity < 0) capacity = 0;
    // Capacity 0 still gets a one-byte allocation, but m_nCapacity stays 0, so a write of any byte
    // is refused.
    m_pBuffer = new uint8_t[capacity > 0 ? capacity : 1];
    m_nCapacity = capacity;
}

// m_bBorrowed keeps the destructor from freeing the body, so the caller must keep it alive as long
// as the reader is used.
CPacketWriter::CPacketWriter(int length, const void* body)
    : m_pBuffer(static_cast<uint8_t*>(const_cast<void*>(body))), m_bBorrowed(1) {
    // A null body counts as empty: later reads fail their bounds check instead of following the
    // null pointer.
    if (length < 0 || !body) length = 0;
    m_nCapacity = length;
    m_nLength = length;
}

CPacketWriter::~CPacketWriter() {
    if (!m_bBorrowed) delete[] m_pBuffer;
}

// Only the low 16 bits are kept: 0x12345 is stored as the bytes 45 23.
int CPacketWriter::WriteU16(int value) {
    if (m_nLength > m_nCapacity - 2) return 1;
    m_pBuffer[m_nLength] = static_cast<uint8_t>(value);
    m_pBuffer[m_nLength + 1] = static_cast<uint8_t>(value >> 8);
    m_nLength += 2;
    return 0;
}

int CPacketWriter::WriteBytes(int count, const void* source) {
    // Comparing with the space left, not with m_nLength + count, keeps a huge count from
    // overflowing the sum.
    if (count < 0 || count > m_nCapacity - m_nLength) return 1;
    if (count == 0) return 0;
    if (!source) return 1;
    std::memcpy(m_pBuffer + m_nLength, source, static_cast<size_t>(count));
    m_nLength += count;
    return 0;
}

int CPacketWriter::ReadU8(uint8_t* out) {
    if (m_nReadPos > m_nLength - 1) return 1;
    *out = m_pBuffer[m_nReadPos];
    m_nReadPos += 1;
    return 0;
}

int CPacketWriter::ReadU16(uint32_t* out) {
    if (m_nReadPos > m_nLength - 2) return 1;
    *out = static_cast<uint32_t>(m_pBuffer[m_nReadPos]) |
           (static_cast<uint32_t>(m_pBuffer[m_nReadPos + 1]) << 8);
    m_nReadPos += 2;
    return 0;
}

// The value is zero-extended, so the bytes FF FF give 65535 and not -1; on a short body out is
// left untouched.
int CPacketWriter::ReadU16(int32_t* out) {
    uint32_t v = 0;
    if (ReadU16(&v)) return 1;
    *out = static_cast<int32_t>(v);
    return 0;
}

int CPacketWriter::ReadU32(uint32_t* out) {
    if (m_nReadPos > m_nLength - 4) return 1;
    const uint8_t* p = m_pBuffer + m_nReadPos;
    *out = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    m_nReadPos += 4;
    return 0;
}

int CPacketWriter::ReadU32(int32_t* out) {
    uint32_t v = 0;
    if (ReadU32(&v)) return 1;
    *out = static_cast<int32_t>(v);
    return 0;
}

int CPacketWriter::ReadBytes(int count, void* out) {
    if (count < 0) return 1;
    int remaining = m_nLength - m_nReadPos;
    if (count > remaining) {
        if (remaining > 0) std::memcpy(out, m_pBuffer + m_nReadPos, static_cast<size_t>(remaining));
        return 1;
    }
    if (count) std::memcpy(out, m_pBuffer + m_nReadPos, static_cast<size_t>(count));
    m_nReadPos += count;
    return 0;
}

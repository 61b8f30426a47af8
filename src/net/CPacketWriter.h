#pragma once
// The message stream: a writer owns its buffer and grows its length; a reader is laid over a
// received body and advances its read position. One class under two names.
// Every operation returns 0, or 1 when the writer is full or the body is short.
#include <cstdint>

class CProtocol;

class CPacketWriter {
public:
    static constexpr int kPoolCapacity = 1024;

    explicit CPacketWriter(int capacity);
    // A reader over someone else's body.
    CPacketWriter(int length, const void* body);
    virtual ~CPacketWriter();
    CPacketWriter(const CPacketWriter&) = delete;
    CPacketWriter& operator=(const CPacketWriter&) = delete;

    int WriteU16(int value);
    int WriteBytes(int count, const void* source);

    int ReadU8(uint8_t* out);
    int ReadU16(uint32_t* out);
    int ReadU16(int32_t* out);
    int ReadU32(uint32_t* out);
    int ReadU32(int32_t* out);
    // On a short body copies what remains to the front of out, leaves the position and returns 1.
    int ReadBytes(int count, void* out);

    uint8_t* Buffer() { return m_pBuffer; }
    const uint8_t* Buffer() const { return m_pBuffer; }
    int Capacity() const { return m_nCapacity; }
    int Length() const { return m_nLength; }
    int ReadPosition() const { return m_nReadPos; }
    int Remaining() const { return m_nLength - m_nReadPos; }

    uint8_t* m_pBuffer = nullptr;
    int m_nCapacity = 0;
    int m_nLength = 0;
    int m_nReadPos = 0;
    int m_bBorrowed = 0;
    float m_fStamp = -1.0f;
    CProtocol* m_pProtocol = nullptr;
    int m_nRefCount = 0;
};

using CPacketReader = CPacketWriter;

#pragma once
// One registered message id with its write and read functions.
#include <cstdint>

#include "net/CPacketWriter.h"

// A write function takes (writer, the caller's message data), a read function (reader);
// both return 1 when they refuse the message, else 0.
using ProtocolWriteFn = int (*)(CPacketWriter*, const void*);
using ProtocolReadFn = int (*)(CPacketReader*);

// The shared function that writes or reads nothing.
int ReturnZero(CPacketWriter*, const void*);
int ReturnZero(CPacketReader*);

class CProtocol {
public:
    static constexpr uint32_t kSendNow = 0x01;
    static constexpr uint32_t kSendHeap = 0x02;
    static constexpr uint32_t kSendDatagram = 0x10;
    // Dispatch flags of exactly this value: never enciphered, in either direction.
    static constexpr uint32_t kPlainFlags = 8;

    CProtocol(uint32_t id, uint8_t heapQueued, uint8_t immediate, ProtocolWriteFn write, ProtocolReadFn read,
              uint32_t flags, int8_t priority, uint8_t reserved, uint32_t limit, float lifetime);
    virtual ~CProtocol() = default;

    // Writes the body into a pooled writer handed out through out; the caller sends and releases it.
    int Serialize(CPacketWriter*& out, const void* data, int& held, uint16_t& length);
    // The same with the u16 id written first, for messages that wait in a queue.
    int SerializeWithId(CPacketWriter*& out, const void* data, int& held);
    int Deserialize(CPacketReader* reader);
    int CallRead(CPacketReader* reader) { return Deserialize(reader); }

    bool IsPlain() const { return m_nFlags == kPlainFlags; }

    ProtocolWriteFn m_pWrite = nullptr;
    ProtocolReadFn m_pRead = nullptr;
    uint32_t m_nId = 0;
    uint8_t m_bHeapQueued = 0;
    uint8_t m_bImmediate = 0;
    uint8_t m_bReserved = 0;
    int8_t m_nPriority = 0;
    uint32_t m_nCounters[2] = {0, 0};
    uint32_t m_nFlags = 0;
    float m_fLifetime = 0.0f;
    uint32_t m_nLimit = 0;
};

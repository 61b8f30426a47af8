/*
 * Turns message data into bytes through the registered write function, and gives a received body
 * to the read function. Both serializers take their writer from the pool and hand it to the
 * caller, unless the write function returns 1: then the writer is already back in the pool and out
 * is null. Serialize leaves the id out of the bytes and reports the body length instead.
 */
#include "net/CProtocol.h"

#include "net/CProtocolDataPool.h"

int ReturnZero(CPacketWriter*, const void*) {
    return 0;
}
int ReturnZero(CPacketReader*) {
    return 0;
}

// m_nLimit holds one more than the limit passed in, so 0 is stored as 1.
CProtocol::CProtocol(uint32_t id, uint8_t heapQueued, uint8_t immediate, ProtocolWriteFn write,
                     ProtocolReadFn read, uint32_t flags, int8_t priority, uint8_t reserved, uint32_t limit,
                     float lifetime)
    : m_pWrite(write),
      m_pRead(read),
      m_nId(id),
      m_bHeapQueued(heapQueued),
      m_bImmediate(immediate),
      m_bReserved(reserved),
      m_nPriority(priority),
      m_nFlags(flags),
      m_fLifetime(lifetime),
      m_nLimit(limit + 1) {}

int CProtocol::Serialize(CPacketWriter*& out, const void* data, int& held, uint16_t& length) {
    held = 0;
    out = nullptr;
    CProtocolDataPool* pool = CProtocolDataPool::GetInstance();
    if (!m_pWrite || !pool) return 1;
    CPacketWriter* w = pool->Acquire();
    out = w;
    w->m_pProtocol = this;
    int start = w->m_nLength;
    int r = m_pWrite(w, data);
    // Only 1 is a refusal; any other result is passed on and the caller then owns the writer.
    if (r == 1) {
        pool->Release(w);
        out = nullptr;
        return 1;
    }
    length = static_cast<uint16_t>(w->m_nLength - start);
    return r;
}

int CProtocol::SerializeWithId(CPacketWriter*& out, const void* data, int& held) {
    held = 0;
    out = nullptr;
    CProtocolDataPool* pool = CProtocolDataPool::GetInstance();
    if (!m_pWrite || !pool) return 1;
    CPacketWriter* w = pool->Acquire();
    out = w;
    w->m_pProtocol = this;
    held = 1;
    w->WriteU16(static_cast<int>(m_nId));
    int r = m_pWrite(w, data);
    if (r == 1) {
        pool->Release(w);
        out = nullptr;
    }
    return r;
}

int CProtocol::Deserialize(CPacketReader* reader) {
    if (!m_pRead) return 1;
    // The read function can find its own registration through the reader; a null reader is passed
    // on as it is.
    if (reader) reader->m_pProtocol = this;
    return m_pRead(reader);
}

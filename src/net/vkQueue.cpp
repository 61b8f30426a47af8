/*
 * Stores bytes in a power-of-two ring and reads or writes two framings on it: packets with a
 * 4-byte header and messages with an 8-byte one. Bytes go in at m_Write and come out at m_Read,
 * and m_Used tells a full ring from an empty one when the two are equal. A socket can work on the
 * memory directly: take spans, transfer, then commit the bytes moved. MovePacketToMessage links
 * the framings by carrying a packet from one ring into another.
 */
#include "net/vkQueue.h"

#include <cstdlib>
#include <cstring>

// An exponent outside 4 to 30 or a failed allocation leaves m_Data null and the size 0; writes
// then return -3, reads -1, and no spans are given.
vkQueue::vkQueue(uint32_t exponent, int* result) {
    int r = -1;
    if (exponent >= 4 && exponent <= 30) {
        m_Data = static_cast<uint8_t*>(std::malloc(size_t{1} << exponent));
        if (m_Data) {
            m_Exponent = exponent;
            m_Size = 1u << exponent;
            m_Mask = m_Size - 1;
            r = 0;
        }
    }
    if (result) *result = r;
}

vkQueue::~vkQueue() {
    std::free(m_Data);
}

// The caller has already checked the room. With size 16, m_Write 14 and n 5, 2 bytes go to the
// end, 3 to the start, and m_Write becomes 19 & 15 = 3.
void vkQueue::PutBytes(const uint8_t* src, uint32_t n) {
    uint32_t first = m_Size - m_Write;
    if (first > n) first = n;
    if (first) std::memcpy(m_Data + m_Write, src, first);
    if (n > first) std::memcpy(m_Data, src + first, n - first);
    m_Write = (m_Write + n) & m_Mask;
    m_Used += n;
}

void vkQueue::GetBytes(uint32_t at, uint8_t* dst, uint32_t n) const {
    at &= m_Mask;
    uint32_t first = m_Size - at;
    if (first > n) first = n;
    if (first) std::memcpy(dst, m_Data + at, first);
    if (n > first) std::memcpy(dst + first, m_Data, n - first);
}

int vkQueue::WriteMessage(const ProtocolMessage& msg) {
    if (!m_Data) return -3;
    uint32_t len = msg.length;
    if (uint64_t{m_Used} + len + kMessageHeader > m_Size) return -3;
    uint8_t header[kMessageHeader] = {
        static_cast<uint8_t>(msg.tag),       static_cast<uint8_t>(msg.tag >> 8),
        static_cast<uint8_t>(msg.tag >> 16), static_cast<uint8_t>(msg.tag >> 24),
        static_cast<uint8_t>(msg.id),        static_cast<uint8_t>(msg.id >> 8),
        static_cast<uint8_t>(msg.length),    static_cast<uint8_t>(msg.length >> 8)};
    PutBytes(header, kMessageHeader);
    if (len) PutBytes(msg.body, len);
    return 0;
}

int vkQueue::ReadMessage(ProtocolMessage& msg) {
    if (m_Used < kMessageHeader) return -1;
    uint32_t tag = At(0) | (At(1) << 8) | (At(2) << 16) | (uint32_t{At(3)} << 24);
    uint16_t id = static_cast<uint16_t>(At(4) | (At(5) << 8));
    uint16_t length = static_cast<uint16_t>(At(6) | (At(7) << 8));
    // Nothing is taken on -3, so the message can be read again with a larger buffer. Success
    // overwrites msg.length with the body length, so the capacity has to be set again before the
    // next read.
    if (length > msg.length) return -3;
    if (m_Used < uint32_t{length} + kMessageHeader) return -2;
    msg.tag = tag;
    msg.id = id;
    msg.length = length;
    if (length) GetBytes(m_Read + kMessageHeader, msg.body, length);
    CommitRead(kMessageHeader + length);
    return 0;
}

int vkQueue::WritePacket(const WirePacket& packet) {
    // The framing counts at most 12 bits of body; a longer body would desynchronise the stream.
    if (!m_Data || packet.length > kMaxPacketBody) return -3;
    uint32_t len = packet.length;
    if (uint64_t{m_Used} + len + kPacketHeader > m_Size) return -3;
    uint8_t header[kPacketHeader] = {static_cast<uint8_t>(packet.id), static_cast<uint8_t>(packet.id >> 8),
                                     static_cast<uint8_t>(packet.length),
                                     static_cast<uint8_t>(packet.length >> 8)};
    PutBytes(header, kPacketHeader);
    if (len) PutBytes(packet.body, len);
    return 0;
}

// id and length are filled in on -2 too, once the header is held.
int vkQueue::PeekPacket(uint16_t& id, uint16_t& length) const {
    if (m_Used < kPacketHeader) return -1;
    id = static_cast<uint16_t>(At(0) | (At(1) << 8));
    length = static_cast<uint16_t>(At(2) | (At(3) << 8));
    if (m_Used < uint32_t{length} + kPacketHeader) return -2;
    return 0;
}

int vkQueue::ReadPacket(WirePacket& packet) {
    if (m_Used < kPacketHeader) return -1;
    uint16_t id = static_cast<uint16_t>(At(0) | (At(1) << 8));
    uint16_t length = static_cast<uint16_t>(At(2) | (At(3) << 8));
    if (length > packet.length) return -3;
    if (m_Used < uint32_t{length} + kPacketHeader) return -2;
    packet.id = id;
    packet.length = length;
    if (length) GetBytes(m_Read + kPacketHeader, packet.body, length);
    CommitRead(kPacketHeader + length);
    return 0;
}

int vkQueue::MovePacketToMessage(vkQueue& to, uint32_t tag) {
    uint16_t id = 0, length = 0;
    if (int r = PeekPacket(id, length); r != 0) return r;
    // The message header is 4 bytes longer: a packet with 10 body bytes takes 14 here and needs 18
    // in the target.
    const bool fits = to.m_Data && uint64_t{to.m_Used} + length + kMessageHeader <= to.m_Size;
    if (fits) {
        const uint8_t header[kMessageHeader] = {
            static_cast<uint8_t>(tag),       static_cast<uint8_t>(tag >> 8),
            static_cast<uint8_t>(tag >> 16), static_cast<uint8_t>(tag >> 24),
            static_cast<uint8_t>(id),        static_cast<uint8_t>(id >> 8),
            static_cast<uint8_t>(length),    static_cast<uint8_t>(length >> 8)};
        to.PutBytes(header, kMessageHeader);
        // The body may wrap: size 16, m_Read 10 and length 6 put it at 14, so 2 bytes come from
        // the end and 4 from the start.
        const uint32_t at = (m_Read + kPacketHeader) & m_Mask;
        const uint32_t first = length < m_Size - at ? length : m_Size - at;
        if (first) to.PutBytes(m_Data + at, first);
        if (length > first) to.PutBytes(m_Data, length - first);
    }
    CommitRead(kPacketHeader + length);
    return fits ? 0 : -3;
}

int vkQueue::GetWriteSpans(vkSpan spans[2], uint32_t& total) {
    spans[0] = spans[1] = vkSpan{};
    total = 0;
    if (!m_Data || m_Used == m_Size) return 0;
    total = m_Size - m_Used;
    // Equal positions mean an empty ring here, since a full one has returned. Empty at position 5
    // of 16, the spans are 11 and 5 bytes.
    if (m_Write < m_Read) {
        spans[0] = {m_Data + m_Write, m_Read - m_Write};
        return 1;
    }
    spans[0] = {m_Data + m_Write, m_Size - m_Write};
    spans[1] = {m_Data, m_Read};
    return 2;
}

int vkQueue::GetReadSpans(vkSpan spans[2], uint32_t& total) {
    spans[0] = spans[1] = vkSpan{};
    total = 0;
    if (!m_Data || m_Used == 0) return 0;
    total = m_Used;
    // Here equal positions mean a full ring. The second span has length 0 when m_Write is 0.
    if (m_Read < m_Write) {
        spans[0] = {m_Data + m_Read, m_Write - m_Read};
        return 1;
    }
    spans[0] = {m_Data + m_Read, m_Size - m_Read};
    spans[1] = {m_Data, m_Write};
    return 2;
}

void vkQueue::CommitWrite(uint32_t k) {
    // The cut keeps m_Used from passing m_Size.
    if (k > m_Size - m_Used) k = m_Size - m_Used;
    m_Write = (m_Write + k) & m_Mask;
    m_Used += k;
}

void vkQueue::CommitRead(uint32_t k) {
    if (k > m_Used) k = m_Used;
    m_Used -= k;
    m_Read = (m_Read + k) & m_Mask;
}

#pragma once
// Power-of-two byte ring of the TCP library: the receive and send queues of a connection
// and the public queue through which received messages reach the main thread.
// No lock of its own; the owning client's critical section guards every call.
#include <cstddef>
#include <cstdint>

// Wire framing: {u16 id, u16 body length, body}. On input to ReadPacket, length is the body capacity.
struct WirePacket {
    uint16_t id = 0;
    uint16_t length = 0;
    uint8_t* body = nullptr;
};

// Public-queue framing: {u32 tag, u16 id, u16 body length, body}. The tag is the index of the
// receiving connection in its client. On input to ReadMessage, length is the body capacity.
struct ProtocolMessage {
    uint32_t tag = 0;
    uint16_t id = 0;
    uint16_t length = 0;
    uint8_t* body = nullptr;
};

struct vkSpan {
    uint8_t* data = nullptr;
    uint32_t length = 0;
};

class vkQueue {
public:
    static constexpr uint32_t kMessageHeader = 8;
    static constexpr uint32_t kPacketHeader = 4;
    // The widest body a packet write can carry: the length field is counted in 12 bits.
    static constexpr uint32_t kMaxPacketBody = 0x0FFF;

    explicit vkQueue(uint32_t exponent, int* result = nullptr);
    virtual ~vkQueue();
    vkQueue(const vkQueue&) = delete;
    vkQueue& operator=(const vkQueue&) = delete;

    // 0 done; -1 not even a header held; -2 body incomplete; -3 no room (write) or body over capacity (read).
    int WriteMessage(const ProtocolMessage& msg);
    int ReadMessage(ProtocolMessage& msg);
    int WritePacket(const WirePacket& packet);
    int ReadPacket(WirePacket& packet);
    // The header of the next packet without taking it: 0 when the whole packet is held, else as ReadPacket.
    int PeekPacket(uint16_t& id, uint16_t& length) const;
    // Takes the next whole packet and writes it into `to` as a message with this tag, copying the body
    // once: 0; -1 or -2 as PeekPacket (nothing taken); -3 when `to` has no room (the packet is still taken,
    // as a read followed by a failed write would leave it).
    int MovePacketToMessage(vkQueue& to, uint32_t tag);

    // Free space (for a receive straight into the ring) and held bytes (for a send straight from it).
    int GetWriteSpans(vkSpan spans[2], uint32_t& total);
    int GetReadSpans(vkSpan spans[2], uint32_t& total);
    void CommitWrite(uint32_t k);
    void CommitRead(uint32_t k);

    uint32_t Exponent() const { return m_Exponent; }
    uint32_t Size() const { return m_Size; }
    uint32_t Used() const { return m_Used; }
    uint32_t Free() const { return m_Size - m_Used; }
    uint32_t ReadPosition() const { return m_Read; }
    uint32_t WritePosition() const { return m_Write; }
    bool Valid() const { return m_Data != nullptr; }

private:
    void PutBytes(const uint8_t* src, uint32_t n);
    void GetBytes(uint32_t at, uint8_t* dst, uint32_t n) const;
    uint8_t At(uint32_t offset) const { return m_Data[(m_Read + offset) & m_Mask]; }

    uint32_t m_Exponent = 0;
    uint32_t m_Mask = 0;
    uint32_t m_Read = 0;
    uint32_t m_Write = 0;
    uint32_t m_Size = 0;
    uint32_t m_Used = 0;
    uint8_t* m_Data = nullptr;
};

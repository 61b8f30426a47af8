// Received bytes through the receive ring's framing into the public queue, as the connection does,
// then each message body through the packet reader. The first bytes pick the ring size, the transfer
// buffer size and the chunk sizes of the "receives".
#include <algorithm>
#include <cstring>
#include <vector>

#include "net/CPacketWriter.h"
#include "net/vkQueue.h"

namespace {

void ReadBody(const uint8_t* body, int length, const uint8_t* script, size_t scriptSize) {
    CPacketReader reader(length, body);
    uint8_t b;
    uint32_t u;
    int32_t i;
    uint8_t buf[300];
    for (size_t k = 0; k < scriptSize && k < 64; ++k) {
        switch (script[k] % 6) {
            case 0:
                reader.ReadU8(&b);
                break;
            case 1:
                reader.ReadU16(&u);
                break;
            case 2:
                reader.ReadU16(&i);
                break;
            case 3:
                reader.ReadU32(&u);
                break;
            case 4:
                reader.ReadU32(&i);
                break;
            case 5:
                reader.ReadBytes(script[k] % static_cast<int>(sizeof buf), buf);
                break;
        }
        if (reader.ReadPosition() < 0 || reader.ReadPosition() > reader.Length()) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint32_t recvExponent = 6 + data[0] % 8;
    const uint32_t transferSize = 1u + (data[1] | (data[2] & 0x1F) << 8);
    const uint8_t chunkSeed = data[3];
    data += 4;
    size -= 4;

    vkQueue recv(recvExponent);
    vkQueue publicQueue(14);
    if (!recv.Valid() || !publicQueue.Valid()) return 0;
    std::vector<uint8_t> transfer(transferSize);
    std::vector<uint8_t> body(0x10000);

    size_t fed = 0;
    unsigned round = 0;
    while (fed < size) {
        vkSpan spans[2];
        uint32_t total = 0;
        int count = recv.GetWriteSpans(spans, total);
        if (count == 0 || total == 0) break;
        uint32_t want = std::min<uint32_t>(total, 1u + (chunkSeed * 31u + round++ * 17u) % 97u);
        want = static_cast<uint32_t>(std::min<size_t>(want, size - fed));
        uint32_t n = 0;
        for (int s = 0; s < count && n < want; ++s) {
            uint32_t k = std::min(spans[s].length, want - n);
            std::memcpy(spans[s].data, data + fed + n, k);
            n += k;
        }
        fed += n;
        recv.CommitWrite(n);
        bool stop = false;
        for (;;) {
            uint16_t id = 0, length = 0;
            int peek = recv.PeekPacket(id, length);
            if (peek == -1 || (peek == -2 && length <= transferSize)) break;
            if (length > transferSize) {
                stop = true;
                break;
            }
            WirePacket packet;
            packet.length = static_cast<uint16_t>(std::min<uint32_t>(transferSize, 0xFFFF));
            packet.body = transfer.data();
            if (recv.ReadPacket(packet) != 0) __builtin_trap();
            ProtocolMessage msg{0x1234, packet.id, packet.length, packet.body};
            if (publicQueue.WriteMessage(msg) != 0) {
                stop = true;
                break;
            }
            // The main thread drains the public queue.
            ProtocolMessage out;
            out.length = static_cast<uint16_t>(body.size() - 1);
            out.body = body.data();
            if (publicQueue.ReadMessage(out) != 0) __builtin_trap();
            if (out.id != packet.id || out.length != packet.length ||
                (out.length && std::memcmp(out.body, packet.body, out.length) != 0))
                __builtin_trap();
            ReadBody(out.body, out.length, data, size);
        }
        if (stop) break;
        if (recv.Used() > recv.Size()) __builtin_trap();
    }
    return 0;
}

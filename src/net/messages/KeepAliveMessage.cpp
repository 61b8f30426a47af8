#include "net/messages/KeepAliveMessage.h"

#include <mutex>

#include "core/ByteReader.h"

namespace {

struct KeepAliveSequence {
    std::mutex lock;
    bool seeded = false;
    uint32_t serialId = 0;
    uint32_t next = 0;
};

KeepAliveSequence& KeepAlive() {
    static KeepAliveSequence s_Sequence;
    return s_Sequence;
}

}  // namespace

void SeedKeepAlive(uint32_t serialId, uint32_t start) {
    KeepAliveSequence& s = KeepAlive();
    std::lock_guard lock(s.lock);
    s.seeded = true;
    s.serialId = serialId;
    s.next = start;
}

void ResetKeepAlive() {
    KeepAliveSequence& s = KeepAlive();
    std::lock_guard lock(s.lock);
    s.seeded = false;
    s.serialId = 0;
    s.next = 0;
}

int Flat_8004(CPacketWriter* writer, const void*) {
    KeepAliveSequence& s = KeepAlive();
    std::lock_guard lock(s.lock);
    if (!writer || !s.seeded) return 1;
    ByteWriter body;
    body.U32(s.serialId).U32(s.next);
    if (writer->WriteBytes(KeepAliveSizes::kBody, body.Bytes().data()) != 0) return 1;
    ++s.next;
    return 0;
}

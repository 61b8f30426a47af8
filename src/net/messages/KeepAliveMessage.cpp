/*
 * Writes the keep-alive body from one shared token, under one lock that each public function
 * takes. A token has to be set first and seeded after that; setting another token or resetting
 * stops the sending until the next seed.
 */
#include "net/messages/KeepAliveMessage.h"

#include <mutex>

#include "core/ByteReader.h"
#include "core/CMessageToken.h"

namespace {

struct KeepAliveSequence {
    std::mutex lock;
    // Borrowed: nothing here deletes it, so its holder must set null before the token goes away.
    CMessageToken* token = nullptr;
    bool seeded = false;
};

KeepAliveSequence& KeepAlive() {
    static KeepAliveSequence s_Sequence;
    return s_Sequence;
}

}  // namespace

void SetKeepAliveToken(CMessageToken* token) {
    KeepAliveSequence& s = KeepAlive();
    std::lock_guard lock(s.lock);
    s.token = token;
    s.seeded = false;
}

void SeedKeepAlive(uint32_t serialId, uint32_t start) {
    KeepAliveSequence& s = KeepAlive();
    std::lock_guard lock(s.lock);
    if (!s.token) return;
    s.token->Seed(start, serialId);
    s.seeded = true;
}

void ResetKeepAlive() {
    KeepAliveSequence& s = KeepAlive();
    std::lock_guard lock(s.lock);
    if (s.token) s.token->Seed(0, 0);
    s.seeded = false;
}

int Flat_8004(CPacketWriter* writer, const void*) {
    KeepAliveSequence& s = KeepAlive();
    std::lock_guard lock(s.lock);
    if (!writer || !s.token || !s.seeded) return 1;
    // The value goes out only when it fits, so a refused send does not advance the sequence.
    if (writer->Capacity() - writer->Length() < KeepAliveSizes::kBody) return 1;
    const uint32_t owner = s.token->GetOwnerId();
    ByteWriter body;
    // Two 4-byte values, 8 bytes in all, which must stay equal to kBody.
    body.U32(owner).U32(s.token->Next());
    return writer->WriteBytes(KeepAliveSizes::kBody, body.Bytes().data());
}

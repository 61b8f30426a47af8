/*
 * Holds the shared hook instance and the helpers that turn message bodies into bounded blocks,
 * texts and counts. The block readers all end in ReadPreparedBlock and differ in what they do with
 * a short body: ReadSocialBlock reports the length, ReadFixedBlock logs and keeps the block,
 * ReadWholeBlock logs and drops it. BoundSocialCount then uses the received length to keep a list
 * loop inside the data that really came.
 */
#include "net/messages/SocialMessageHooks.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "net/CPacketWriter.h"
#include "net/messages/MapLoginChain.h"

SocialMessageHooks& GetSocialMessageHooks() {
    static SocialMessageHooks hooks;
    return hooks;
}

uint32_t PvPRecord::OtherPlayerId() const {
    ByteReader r(bytes.data(), bytes.size());
    r.Seek(4);
    return r.U32();
}

// A new reader starts at the front on each call, so calls do not affect each other. The offset
// must leave four bytes: the last one used is 55, and 55 + 4 = 59.
uint32_t PvPRecord::Word(size_t offset) const {
    ByteReader r(bytes.data(), bytes.size());
    r.Seek(offset);
    return r.U32();
}

// Overwrites the last byte of each field, 8 + 21 - 1 = 28 and 29 + 17 - 1 = 45, so a text that
// fills its field loses its final character.
void PvPRecord::TerminateTexts() {
    bytes[kNameOffset + kNameField - 1] = 0;
    bytes[kTextOffset + kTextField - 1] = 0;
}

std::string PvPRecord::Text(size_t offset, size_t field) const {
    const char* begin = reinterpret_cast<const char*>(&bytes[offset]);
    return std::string(begin, strnlen(begin, field));
}

size_t ReadPreparedBlock(CPacketWriter* reader, std::vector<uint8_t>& block) {
    if (!reader || block.empty()) return 0;
    // Measured before the read consumes the body; a negative remainder counts as 0, since the cast
    // would otherwise make it huge.
    const size_t got = std::min(block.size(), static_cast<size_t>(std::max(reader->Remaining(), 0)));
    reader->ReadBytes(static_cast<int>(block.size()), block.data());
    return got;
}

std::vector<uint8_t> ReadSocialBlock(CPacketWriter* reader, size_t size, size_t* received) {
    std::vector<uint8_t> block(size, 0);
    const size_t got = ReadPreparedBlock(reader, block);
    if (received) *received = got;
    return block;
}

std::vector<uint8_t> ReadFixedBlock(CPacketWriter* reader, std::vector<uint8_t> block, const char* family,
                                    const char* what) {
    const size_t received = ReadPreparedBlock(reader, block);
    if (received < block.size())
        ClientLogOnce(std::string(family) + ".short." + what,
                      "%s: %s short (%zu of %zu bytes); the rest reads as prepared", family, what, received,
                      block.size());
    return block;
}

std::vector<uint8_t> ReadFixedBlock(CPacketWriter* reader, size_t size, const char* family,
                                    const char* what) {
    return ReadFixedBlock(reader, std::vector<uint8_t>(size, 0), family, what);
}

std::vector<uint8_t> ReadWholeBlock(CPacketWriter* reader, size_t size, const char* family,
                                    const char* what) {
    size_t received = 0;
    std::vector<uint8_t> block = ReadSocialBlock(reader, size, &received);
    // An empty vector is the only sign of a short body, so callers must test for it before
    // indexing.
    if (received >= size) return block;
    ClientLogOnce(std::string(family) + ".short." + what, "%s: %s cut short (%zu of %zu bytes); dropped",
                  family, what, received, size);
    return {};
}

std::string SocialFieldText(const uint8_t* field, size_t width) {
    const void* end = std::memchr(field, 0, width);
    size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : width;
    return std::string(reinterpret_cast<const char*>(field), n);
}

int ClampSocialCount(int count, int capacity, const char* what) {
    if (count >= 0 && count <= capacity) return count;
    ClientLogOnce(what, "%s: count %d outside 0..%d; clamped", what, count, capacity);
    return std::clamp(count, 0, capacity);
}

int BoundSocialCount(int count, int capacity, size_t received, size_t header, size_t entrySize,
                     const char* what) {
    // Clamping first also rules out a negative count, which the cast to size_t below relies on.
    count = ClampSocialCount(count, capacity, what);
    // Only complete entries count: with a header of 2, entries of 34 and 100 bytes received, 98 /
    // 34 gives 2, so an announced 5 becomes 2. The comparison keeps the unsigned subtraction from
    // wrapping; entrySize must not be 0.
    size_t whole = received > header ? (received - header) / entrySize : 0;
    if (static_cast<size_t>(count) > whole) {
        ClientLogOnce(std::string(what) + ".short", "%s: %d entries announced, %zu in the body", what, count,
                      whole);
        count = static_cast<int>(whole);
    }
    return count;
}

void MarkSocialChainStepAnswered() {
    ScreenServices& screens = Services().Screens();
    // On another sheet the login step is left as it is.
    if (screens.CurrentSheetId() == kLoadingSheetId) screens.SetLoginStep(0);
}

void SendSocialMapLoginStep() {
    SendMapLoginStep();
}

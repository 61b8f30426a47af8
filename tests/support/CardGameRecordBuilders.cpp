/*
 * Builds message bodies as byte strings by appending one field after another, integers with the
 * low byte first and the name at a fixed width. Nothing is padded or framed, so the width of each
 * append fixes the offset of everything behind it, and a changed width or order shifts the rest of
 * the record.
 */
#include "support/CardGameRecordBuilders.h"

namespace testsupport {
namespace {

void CardRecordLe(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Cuts longer text and fills shorter text with zero bytes, so a name of 21 bytes or more takes the
// whole field and leaves no terminator.
void CardRecordField(std::string& out, const std::string& text, size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    out += field;
}

}  // namespace

std::string OneToOneIncoming(const OneToOneIncomingFields& f) {
    std::string out;
    CardRecordLe(out, f.code, 1);
    CardRecordLe(out, f.senderId, 4);
    CardRecordLe(out, f.senderNumber, 4);
    CardRecordField(out, f.name, 21);
    CardRecordLe(out, f.subjectId, 4);
    CardRecordLe(out, f.subjectNumber, 4);
    CardRecordLe(out, f.gm, 1);
    CardRecordLe(out, f.kind, 1);
    // A length of 0 or more goes out as given while the whole text still follows, so a body can
    // declare 5 bytes and carry 8.
    CardRecordLe(out, static_cast<uint16_t>(f.length < 0 ? f.text.size() : static_cast<size_t>(f.length)), 2);
    out += f.text;
    return out;
}

std::string OneToOneOutgoing(uint32_t senderId, uint32_t partnerId, uint32_t partnerNumber, uint8_t flag,
                             const std::string& text) {
    std::string out;
    CardRecordLe(out, senderId, 4);
    CardRecordLe(out, partnerId, 4);
    CardRecordLe(out, partnerNumber, 4);
    CardRecordLe(out, flag, 1);
    CardRecordLe(out, text.size(), 2);
    out += text;
    return out;
}

std::string MallBuyRequest(uint32_t type, uint32_t id, uint8_t tab, uint8_t slot, int32_t count) {
    std::string out;
    CardRecordLe(out, type, 4);
    CardRecordLe(out, id, 4);
    CardRecordLe(out, 1, 1);
    CardRecordLe(out, tab, 1);
    CardRecordLe(out, slot, 1);
    CardRecordLe(out, static_cast<uint32_t>(count), 4);
    return out;
}

std::string MallBuyReply(uint8_t result, uint32_t type, uint32_t id, uint8_t bag, uint8_t slot, uint8_t stack,
                         int64_t cardMoney) {
    std::string out;
    CardRecordLe(out, result, 1);
    CardRecordLe(out, type, 4);
    CardRecordLe(out, id, 4);
    // Twelve options of 1 + 2 bytes take 36, which puts the bag byte at offset 1 + 8 + 36 = 45.
    for (int i = 0; i < 12; ++i) {
        CardRecordLe(out, 0, 1);
        CardRecordLe(out, 0, 2);
    }
    CardRecordLe(out, bag, 1);
    CardRecordLe(out, slot, 1);
    CardRecordLe(out, stack, 1);
    CardRecordLe(out, 0, 1);
    CardRecordLe(out, 0, 1);
    CardRecordLe(out, 0, 6);
    CardRecordLe(out, static_cast<uint64_t>(cardMoney), 8);
    return out;
}

}  // namespace testsupport

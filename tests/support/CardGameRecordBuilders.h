#pragma once
// Card-game message bodies written field by field: the one-to-one chat record both ways (0x1F2A) and the
// mall's purchase request and reply (0x0350).
#include <cstdint>
#include <string>

namespace testsupport {

struct OneToOneIncomingFields {
    uint8_t code = 0;
    uint32_t senderId = 0, senderNumber = 0;
    std::string name;
    uint32_t subjectId = 0, subjectNumber = 0;
    uint8_t gm = 0;
    uint8_t kind = 0;
    std::string text;
    // The length field; -1 writes the text's own length.
    int length = -1;
};

// Code, sender key, 21-byte name, subject key, GM flag, kind flag, u16 length, the text.
std::string OneToOneIncoming(const OneToOneIncomingFields& f);
// The request as it must leave: sender id, partner key, flag, u16 length, exactly that many text bytes.
std::string OneToOneOutgoing(uint32_t senderId, uint32_t partnerId, uint32_t partnerNumber, uint8_t flag,
                             const std::string& text);

// 0x0350 request: item type and id, the byte 1, tab, slot, i32 count.
std::string MallBuyRequest(uint32_t type, uint32_t id, uint8_t tab, uint8_t slot, int32_t count);
// 0x0350 reply: result, the 55-byte item record (type, id, twelve empty options, bag, slot, stack, rank,
// level, three abilities), card money at 56.
std::string MallBuyReply(uint8_t result, uint32_t type, uint32_t id, uint8_t bag, uint8_t slot, uint8_t stack,
                         int64_t cardMoney);

}  // namespace testsupport

/*
 * Serialises the bank open replies by joining little-endian fields and a fixed block of item
 * records into one byte string; the remote form reuses the two plain ones.
 */
#include "support/BankReplies.h"

namespace testsupport {

std::string BankLe(uint64_t value, int width) {
    std::string out;
    // Low byte first: 0x1234 with width 2 gives 34 12. The width must not exceed 8.
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
    return out;
}

namespace {

std::string Records(const std::vector<GrItemBuilder>& records) {
    std::string out;
    for (const GrItemBuilder& r : records) out += r.Bytes();
    // Pads with zeros up to 108 records and cuts off whatever lies past them.
    out.resize(108 * GrItemBuilder::kSize, '\0');
    return out;
}

}  // namespace

std::string BankOpenReplyBuilder::Bytes() const {
    const int n = count >= 0 ? count : static_cast<int>(records.size());
    return BankLe(result, 1) + BankLe(static_cast<uint64_t>(money), 8) + BankLe(slotCount, 1) + BankLe(n, 1) +
           Records(records);
}

std::string BankOpenReplyBuilder::BytesWithExchange() const {
    const int n = count >= 0 ? count : static_cast<int>(records.size());
    return BankLe(result, 1) + BankLe(static_cast<uint64_t>(money), 8) + BankLe(slotCount, 1) +
           BankLe(static_cast<uint64_t>(exchange), 8) + BankLe(n, 1) + Records(records);
}

std::string BankOpenReplyBuilder::RemoteBytes(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot,
                                              uint8_t stack, bool withExchange) const {
    // Both forms begin with the result byte; substr(1) drops it because RemoteBytes writes the
    // result ahead of the item fields.
    const std::string contents = withExchange ? BytesWithExchange() : Bytes();
    return BankLe(result, 1) + BankLe(type, 4) + BankLe(id, 4) + BankLe(inven, 1) + BankLe(slot, 1) +
           BankLe(stack, 1) + contents.substr(1);
}

}  // namespace testsupport

#pragma once
// Bank replies written field by field: the open replies carry 108 item records, of which the first
// `count` are meaningful (the rest zero).
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/GrItemBuilder.h"

namespace testsupport {

struct BankOpenReplyBuilder {
    uint8_t result = 0;
    int64_t money = 0;
    uint8_t slotCount = 54;
    int64_t exchange = 0;
    // The count byte; -1 writes the number of records.
    int count = -1;
    std::vector<GrItemBuilder> records;

    // 0x1D2A: result, money, slot count, item count, 108 records (5951 bytes).
    std::string Bytes() const;
    // 0x1D2B: the same with the exchange balance after the slot count (5959 bytes).
    std::string BytesWithExchange() const;
    // 0x1448 (0x1449 with the exchange balance): result, the used item's type, id, inventory, slot and
    // stack left, then the contents as in 0x1D2A (5962 and 5970 bytes).
    std::string RemoteBytes(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot, uint8_t stack,
                            bool withExchange = false) const;
};

std::string BankLe(uint64_t value, int width);

}  // namespace testsupport

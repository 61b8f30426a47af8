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
};

std::string BankLe(uint64_t value, int width);

}  // namespace testsupport

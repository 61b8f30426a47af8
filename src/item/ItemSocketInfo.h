#pragma once
// What the server says an item's sockets hold: one record per item id, five entries by socket index.
#include <array>
#include <cstddef>
#include <cstdint>

struct ItemSocketEntry {
    uint8_t index = 0;
    int32_t itemType = 0;  // -1: the server reports the socket empty
    int32_t value = 0;
};

struct ItemSocketInfo {
    static constexpr int kEntryCount = 5;
    static constexpr size_t kReplySize = 59;
    static constexpr size_t kReplyEntrySize = 9;
    static constexpr size_t kReplyIdAt = 9;
    static constexpr size_t kReplyCountAt = 13;
    static constexpr size_t kReplyEntriesAt = 14;

    uint32_t itemId = 0;
    uint8_t entryCount = 0;  // as the reply carried it
    std::array<ItemSocketEntry, kEntryCount> entries{};
};

// The record the slot-booster window hands over from a successful 0x2310 reply.
struct ItemSocketResultLayout {
    static constexpr size_t kItemIdAt = 5;
    static constexpr size_t kItemTypeAt = 11;
    static constexpr size_t kIndexAt = 22;
    static constexpr size_t kValueAt = 23;
    static constexpr size_t kSize = 27;
};

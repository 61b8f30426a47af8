#pragma once
// The loot box's wire records: list entries, settlement records and the five replies that carry them.
// Counts are bounded by the slots a reply holds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "item/GR_Item.h"

struct LootEntryRecord {
    static constexpr size_t kSize = 158;
    std::array<int32_t, 4> ids{};
    std::array<std::string, 4> texts;
    int32_t time1 = 0;
    int32_t time2 = 0;
    uint8_t state = 0;
    GR_Item item = GR_Item::Empty();
};

struct LootRecord {
    static constexpr size_t kSize = 36;
    uint32_t key = 0;
    int32_t itemType = 0;
    int32_t stored = 0;
    uint32_t playerId = 0;
    int32_t time1 = 0;
    int32_t time2 = 0;
    int64_t money = 0;
};

struct LootListReply {
    static constexpr size_t kSize = 953;
    static constexpr int kEntries = 6;
    uint8_t result = 0;
    uint8_t page = 0;
    uint8_t kind = 0;
    uint8_t pageCount = 0;
    uint8_t count = 0;
    std::array<LootEntryRecord, kEntries> entries;
};

struct LootRecordReply {
    static constexpr size_t kSize = 364;
    static constexpr int kRecords = 10;
    uint8_t result = 0;
    uint8_t page = 0;
    uint8_t pageCount = 0;
    uint8_t count = 0;
    std::array<LootRecord, kRecords> records;
};

struct LootBoxItemsReply {
    static constexpr size_t kSize = 1652;
    static constexpr int kItems = 30;
    uint8_t result = 0;
    uint8_t count = 0;
    std::array<GR_Item, kItems> items{};
};

struct LootTakeReply {
    static constexpr size_t kSize = 56;
    uint8_t result = 0;
    GR_Item item = GR_Item::Empty();
};

// The 9-byte notice of an item taken from a loot box.
struct LootNotice {
    static constexpr size_t kSize = 9;
    uint8_t result = 0;
    uint32_t playerId = 0;
    uint32_t itemType = 0;
};

// Each is false for a body shorter than its layout; a count beyond the slots is cut to them (logged once).
bool ReadLootListReply(const uint8_t* body, size_t size, LootListReply& out);
bool ReadLootRecordReply(const uint8_t* body, size_t size, LootRecordReply& out);
bool ReadLootBoxItemsReply(const uint8_t* body, size_t size, LootBoxItemsReply& out);
bool ReadLootTakeReply(const uint8_t* body, size_t size, LootTakeReply& out);
bool ReadLootNotice(const uint8_t* body, size_t size, LootNotice& out);

// "month/day,hour:minute" of a time in seconds since 1970 in local time; "0/0,-1:-1" when it cannot be
// converted.
std::string FormatLootTime(int32_t seconds);

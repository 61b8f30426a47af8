#pragma once
// Item records of the server protocol.
#include <cstdint>

// GR_NewEntityItem, the item entry of an entity-creation record, is one of the shared records.
#include "net/EntityRecords.h"

#pragma pack(push, 1)
struct GR_ItemOption {
    uint8_t id;  // 0: empty slot
    int16_t value;
};

// The 55-byte item record servers and client exchange.
struct GR_Item {
    static constexpr int kOptionSlots = 12;
    static constexpr uint8_t kNoPlace = 255;

    uint32_t type;
    uint32_t id;
    GR_ItemOption options[kOptionSlots];
    uint8_t inven;
    uint8_t slot;
    uint8_t stack;
    uint8_t rank;
    uint8_t level;
    int16_t ability1;
    int16_t ability2;
    int16_t ability3;

    // All zero, with inventory and slot 255, as message writers start a record.
    static GR_Item Empty() {
        GR_Item r{};
        r.inven = kNoPlace;
        r.slot = kNoPlace;
        return r;
    }
};

#pragma pack(pop)

static_assert(sizeof(GR_ItemOption) == 3);
static_assert(sizeof(GR_Item) == 55);

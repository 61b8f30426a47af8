#pragma once
// Fixed records that item-carrying replies are read into. Each starts empty: zero, with every item
// place an empty item (inventory and slot 0xFF), so a short body leaves the places it did not reach
// empty and a reader never takes a zero inventory and slot for a real place.
#include <cstdint>

#include "net/CPacketWriter.h"

inline constexpr int kGrItemRecordSize = 55;
inline constexpr int kGrItemPlaceOffset = 44;  // inventory, then slot

// Writes the empty item (44 zero bytes, 0xFF, 0xFF, 9 zero bytes) at `at`.
void FillEmptyGrItem(uint8_t* at);
// Whether the 55 bytes at `at` are the empty item's.
bool IsEmptyGrItem(const uint8_t* at);

// Size bytes with Count item places, the first at First, one every Stride bytes, each at ItemAt
// within its entry.
template <int Size, int First, int Count, int Stride, int ItemAt = 0>
struct ItemReceiveRecord {
    static constexpr int kSize = Size;
    static constexpr int kPlaces = Count;
    static_assert(First + (Count - 1) * Stride + ItemAt + kGrItemRecordSize <= Size);

    uint8_t bytes[Size];

    ItemReceiveRecord() {
        for (uint8_t& b : bytes) b = 0;
        for (int i = 0; i < Count; ++i) FillEmptyGrItem(Item(i));
    }
    uint8_t* Item(int place) { return bytes + First + place * Stride + ItemAt; }
    const uint8_t* Item(int place) const { return bytes + First + place * Stride + ItemAt; }
    // Reads the body over the record; a short body leaves the rest as it was.
    void Read(CPacketReader* reader) {
        if (reader) reader->ReadBytes(Size, bytes);
    }
};

using BankContentsRecord = ItemReceiveRecord<5951, 11, 108, 55>;
using StoreContentsRecord = ItemReceiveRecord<1346, 2, 21, 64>;
using TradeSearchRecord = ItemReceiveRecord<1762, 2, 20, 88, 21>;
using ConsignListRecord = ItemReceiveRecord<2423, 11, 36, 67>;
using MagicBoxContentsRecord = ItemReceiveRecord<552, 2, 10, 55>;
using CompositionResult5 = ItemReceiveRecord<278, 3, 5, 55>;
using CompositionResult5Ex = ItemReceiveRecord<281, 6, 5, 55>;
using ItemList10Record = ItemReceiveRecord<570, 20, 10, 55>;

#pragma once
// The item message readers: one registration for all their families, and the body read they share.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/HalixID2.h"
#include "item/GR_Item.h"
#include "net/CPacketWriter.h"

class ByteReader;

// Puts every item message reader (moves, use, special-item results, slot results) into the message
// catalogue; returns how many ids took them.
int RegisterItemMessages();

// A reply's fixed body of `size` bytes, prepared before the read: zero, with the item records at
// `itemRecords` (offsets) empty. A short body is applied with its missing tail as prepared (logged once
// under `what`); a longer one is not read past the block.
std::vector<uint8_t> ReadItemReplyBody(CPacketReader* reader, size_t size, const char* what,
                                       std::initializer_list<size_t> itemRecords = {});
// The same over one of the receive records, whose every item place starts empty.
std::vector<uint8_t> ReadItemReplyBody(CPacketReader* reader, std::vector<uint8_t> prepared,
                                       const char* what);
template <class Record>
std::vector<uint8_t> ReadItemRecordBody(CPacketReader* reader, const char* what) {
    const Record empty;
    return ReadItemReplyBody(reader, std::vector<uint8_t>(empty.bytes, empty.bytes + Record::kSize), what);
}

// The item key (type word, id) and the 55-byte item record at a body offset; a record that does not fit
// is the empty one (no inventory, no slot).
HalixID2 ReadItemKeyAt(ByteReader& r, size_t at);
GR_Item ReadItemRecordAt(ByteReader& r, size_t at);

/*
 * Decodes the loot box replies from raw bytes into plain records and formats their times. Each
 * reader resets its output, refuses a null or short body before reading, and ends with the byte
 * reader's own verdict. All slots are decoded whatever the count byte says; the count is bounded
 * separately, so callers can use it as a loop limit.
 */
#include "windows/craft/LootRecords.h"

#include <cstdio>
#include <ctime>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "item/HalixItemBase.h"
#include "platform/win32/Crt.h"

namespace {

// With 6 slots a count of 9 comes back as 6, while 6 or less passes unchanged. The log key holds
// the reply's name, so each kind of reply is logged on its own.
uint8_t BoundLootCount(uint8_t count, int slots, const char* what) {
    if (count <= slots) return count;
    ClientLogOnce(std::string("loot.count.") + what, "loot: %s reply names %d entries, only %d fit; cut",
                  what, static_cast<int>(count), slots);
    return static_cast<uint8_t>(slots);
}

// Takes the whole field, which leaves the reader at the next one, then ends the text at the first
// zero byte. A field without a zero byte keeps its full width.
std::string LootText(ByteReader& r, size_t width) {
    std::string text(width, '\0');
    r.ReadBytes(text.data(), width);
    text.resize(text.find('\0') == std::string::npos ? width : text.find('\0'));
    return text;
}

GR_Item LootItemAt(ByteReader& r, size_t at) {
    GR_Item item = GR_Item::Empty();
    r.Seek(at);
    // A failed read may leave the record half filled, so it is emptied again.
    if (!ReadGRItem(r, item)) item = GR_Item::Empty();
    return item;
}

}  // namespace

bool ReadLootListReply(const uint8_t* body, size_t size, LootListReply& out) {
    out = LootListReply{};
    if (!body || size < LootListReply::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.page = r.U8();
    out.kind = r.U8();
    out.pageCount = r.U8();
    out.count = BoundLootCount(r.U8(), LootListReply::kEntries, "list");
    static constexpr size_t kTextWidths[] = {21, 21, 18, 18};
    for (int i = 0; i < LootListReply::kEntries; ++i) {
        LootEntryRecord& e = out.entries[static_cast<size_t>(i)];
        // Five header bytes, then 158 per entry: entry 1 starts at 163.
        const size_t at = 5 + static_cast<size_t>(i) * LootEntryRecord::kSize;
        r.Seek(at);
        for (size_t k = 0; k < 4; ++k) {
            e.ids[k] = r.I32();
            e.texts[k] = LootText(r, kTextWidths[k]);
        }
        e.time1 = r.I32();
        e.time2 = r.I32();
        e.state = r.U8();
        // The fields before the item take 16 + 21 + 21 + 18 + 18 + 4 + 4 + 1 = 103 bytes; the
        // 55-byte item completes the 158.
        e.item = LootItemAt(r, at + 103);
    }
    return r.Ok();
}

bool ReadLootRecordReply(const uint8_t* body, size_t size, LootRecordReply& out) {
    out = LootRecordReply{};
    if (!body || size < LootRecordReply::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.page = r.U8();
    out.pageCount = r.U8();
    out.count = BoundLootCount(r.U8(), LootRecordReply::kRecords, "record");
    for (LootRecord& record : out.records) {
        record.key = r.U32();
        // These four bytes are not kept, but without the skip the later fields would be read from
        // the wrong place.
        r.Skip(4);
        record.itemType = r.I32();
        record.stored = r.I32();
        record.playerId = r.U32();
        record.time1 = r.I32();
        record.time2 = r.I32();
        record.money = r.I64();
    }
    return r.Ok();
}

bool ReadLootBoxItemsReply(const uint8_t* body, size_t size, LootBoxItemsReply& out) {
    out = LootBoxItemsReply{};
    if (!body || size < LootBoxItemsReply::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.count = BoundLootCount(r.U8(), LootBoxItemsReply::kItems, "box");
    for (size_t i = 0; i < out.items.size(); ++i) out.items[i] = LootItemAt(r, 2 + i * sizeof(GR_Item));
    return r.Ok();
}

bool ReadLootTakeReply(const uint8_t* body, size_t size, LootTakeReply& out) {
    out = LootTakeReply{};
    if (!body || size < LootTakeReply::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.item = LootItemAt(r, 1);
    return r.Ok();
}

bool ReadLootNotice(const uint8_t* body, size_t size, LootNotice& out) {
    out = LootNotice{};
    if (!body || size < LootNotice::kSize) return false;
    ByteReader r(body, size);
    out.result = r.U8();
    out.playerId = r.U32();
    out.itemType = r.U32();
    return r.Ok();
}

std::string FormatLootTime(int32_t seconds) {
    int month = 0, day = 0, hour = -1, minute = -1;
    std::tm local{};
    if (win32::CrtLocalTime(seconds, &local)) {
        // tm_mon counts from 0, so January must become 1.
        month = local.tm_mon + 1;
        day = local.tm_mday;
        hour = local.tm_hour;
        minute = local.tm_min;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d,%d:%d", month, day, hour, minute);
    return text;
}

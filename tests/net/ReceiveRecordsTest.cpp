/*
 * Checks the byte layout of the receive records and the calendar helpers that split a time. A
 * freshly built record is compared with a mask of where its items should sit; a bank record is
 * then filled from a body that stops early, so the places the reader never reaches must still hold
 * the empty item from construction. The calendar test runs in UTC, because the expected hour
 * depends on the process time zone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "fixtures/GrItemBuilder.h"
#include "net/messages/MessageCalendar.h"
#include "net/messages/ReceiveRecords.h"

namespace {

// Every item place is the empty item and every other byte zero.
template <typename Record>
void ExpectEmptyRecord(const Record& record, int first, int stride, int itemAt) {
    // Marks with 1 the bytes that belong to an item, so the last loop can demand zero everywhere
    // else. Item i starts at first + i * stride + itemAt: for TradeSearchRecord, place 1 starts at
    // 2 + 88 + 21 = 111.
    std::string places(Record::kSize, '\0');
    for (int i = 0; i < Record::kPlaces; ++i) {
        const int at = first + i * stride + itemAt;
        EXPECT_TRUE(IsEmptyGrItem(record.Item(i))) << "place " << i;
        for (int b = 0; b < kGrItemRecordSize; ++b) places[static_cast<size_t>(at + b)] = 1;
    }
    for (int b = 0; b < Record::kSize; ++b)
        if (!places[static_cast<size_t>(b)]) {
            EXPECT_EQ(record.bytes[b], 0) << "byte " << b;
        }
}

TEST(ReceiveRecords, EveryRecordStartsWithEmptyItemPlaces) {
    ExpectEmptyRecord(BankContentsRecord(), 11, 55, 0);
    ExpectEmptyRecord(StoreContentsRecord(), 2, 64, 0);
    ExpectEmptyRecord(TradeSearchRecord(), 2, 88, 21);
    ExpectEmptyRecord(ConsignListRecord(), 11, 67, 0);
    ExpectEmptyRecord(MagicBoxContentsRecord(), 2, 55, 0);
    ExpectEmptyRecord(CompositionResult5(), 3, 55, 0);
    ExpectEmptyRecord(CompositionResult5Ex(), 6, 55, 0);
    ExpectEmptyRecord(ItemList10Record(), 20, 55, 0);
    // Inventory and slot sit at 44 and 45 of the item record.
    const std::string empty = testsupport::GrItemBuilder(0, 0).Bytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(BankContentsRecord().Item(0)), 55), empty);
}

TEST(ReceiveRecords, AShortBankReplyLeavesTheUnreachedPlacesEmpty) {
    // The header is 11 bytes of 7, so byte 10 is the last one before the first item at offset 11.
    std::string body(11, '\x07');
    for (uint32_t i = 0; i < 3; ++i)
        body += testsupport::GrItemBuilder(0x10001, 10 + i).Inven(1).Slot(i).Bytes();
    BankContentsRecord record;
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    record.Read(&reader);
    EXPECT_EQ(record.bytes[10], 7);
    EXPECT_EQ(record.Item(2)[44], 1);
    EXPECT_EQ(record.Item(2)[45], 2);
    for (int i = 3; i < BankContentsRecord::kPlaces; ++i) EXPECT_TRUE(IsEmptyGrItem(record.Item(i))) << i;
}

TEST(MessageCalendar, SplitsATimeAndRefusesWhatTheConversionRefuses) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the string getenv returned; afterwards old only tells
    // an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const int64_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(GetTimeYear(t), 2023);
    EXPECT_EQ(GetTimeMonth(t), 11);
    EXPECT_EQ(GetTimeDay(t), 14);
    EXPECT_EQ(GetTimeHour(t), 22);
    EXPECT_EQ(GetTimeMinute(t), 13);
    EXPECT_EQ(GetTimeSecond(t), 20);
    // Date parts fall back to 0, which no real month or day has, but clock parts to -1, because 0
    // is a valid hour, minute and second.
    for (int64_t refused : {int64_t{-1}, int64_t{-86400}}) {
        EXPECT_EQ(GetTimeYear(refused), 0);
        EXPECT_EQ(GetTimeMonth(refused), 0);
        EXPECT_EQ(GetTimeDay(refused), 0);
        EXPECT_EQ(GetTimeHour(refused), -1);
        EXPECT_EQ(GetTimeMinute(refused), -1);
        EXPECT_EQ(GetTimeSecond(refused), -1);
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace

// The server's penalty notice reaches the local player's item slot manager.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "item/HalixItemSlotManager.h"
#include "net/CPacketWriter.h"
#include "net/messages/PlayerStateMessages.h"
#include "shell/MapLoginReceivers.h"
#include "support/RecordingServices.h"

namespace {

// Builds an 11-byte body: flags in bytes 1 and 2, minutes in bytes 7 to 10 in the host's byte
// order, zero elsewhere. The four-byte copy ends exactly at the last byte, so a shorter body would
// be overrun.
std::string PenaltyNotice(uint8_t restrict, uint8_t block, uint32_t minutes) {
    std::string body(11, '\0');
    body[1] = static_cast<char>(restrict);
    body[2] = static_cast<char>(block);
    std::memcpy(&body[7], &minutes, 4);
    return body;
}

TEST(ClientPlayerStateTest, PenaltyNoticeRestrictsAndBlocksTheLocalPlayersItems) {
    testsupport::RecordingChat chat;
    MapLoginReceivers receivers;
    HalixItemSlotManager& items = receivers.GetItems();
    // The handler is given only a reader, so the test first makes sure that the local manager is
    // the one it inspects.
    ASSERT_EQ(HalixItemSlotManager::GetLocal(), &items);

    const std::string body = PenaltyNotice(1, 1, 5);
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    Unflat_1B18(&reader);
    EXPECT_EQ(items.GetTimedStateMinutesLeft(), 5);
    EXPECT_TRUE(items.IsBlocked());
    EXPECT_EQ(chat.lines.size(), 2u) << "the restriction and the block are announced";

    // Minutes differ from the earlier 5, so a notice applied despite its cleared flags would show
    // up.
    const std::string none = PenaltyNotice(0, 0, 9);
    CPacketReader quiet(static_cast<int>(none.size()), none.data());
    Unflat_1B18(&quiet);
    EXPECT_EQ(items.GetTimedStateMinutesLeft(), 5) << "flags off: nothing changes";
}

TEST(ClientPlayerStateTest, VeryLongPenaltyIsKeptAtTheLongestRestriction) {
    testsupport::RecordingChat chat;
    MapLoginReceivers receivers;
    HalixItemSlotManager& items = receivers.GetItems();
    const auto notice = [](uint32_t minutes) {
        const std::string body = PenaltyNotice(1, 0, minutes);
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        Unflat_1B18(&reader);
    };
    // 35791394 * 60 is 2147483640, the last whole minute whose seconds fit in a signed 32-bit
    // integer; one more minute gives 2147483700.
    notice(35791394u);
    // The 32-bit float length keeps a few minutes less than asked.
    const int32_t longest = items.GetTimedStateMinutesLeft();
    EXPECT_GT(longest, 35791380);
    // The last two values would be negative if read as signed 32-bit integers.
    for (uint32_t minutes : {35791395u, 40000000u, 0x80000000u, 0xFFFFFFFFu}) {
        chat.lines.clear();
        notice(minutes);
        EXPECT_EQ(items.GetTimedStateMinutesLeft(), longest) << minutes;
        // Stops before back() is called on an empty container.
        ASSERT_FALSE(chat.lines.empty());
        EXPECT_NE(chat.lines.back().find(" 35791394 "), std::string::npos) << chat.lines.back();
    }
}

}  // namespace

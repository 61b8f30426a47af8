/*
 * Walks the 0x8004 writer through the states of its token: none set, set but not seeded, seeded,
 * and reset. The steps build on one another, because each successful write changes the value that
 * the next one sends.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CMessageToken.h"
#include "net/messages/KeepAliveMessage.h"

namespace {

// Both words are little-endian, so 0x00ABCDEF becomes EF CD AB 00 and the body is eight bytes
// long.
std::string KeepAliveBody(uint32_t serial, uint32_t value) {
    std::string body;
    for (uint32_t word : {serial, value})
        for (int i = 0; i < 4; ++i) body += static_cast<char>(word >> (8 * i));
    return body;
}

std::string WrittenKeepAlive(int capacity, int* result) {
    CPacketWriter writer(capacity);
    *result = Flat_8004(&writer, nullptr);
    return std::string(reinterpret_cast<const char*>(writer.Buffer()), static_cast<size_t>(writer.Length()));
}

// The body is the owner's serial id and the token's next value: the value shifted left by its remainder
// modulo 7, plus 1. A seed of 41 gives 41 << 7, then 5248 << 6.
TEST(KeepAliveMessageTest, SerialAndTheTokenThatEverySendAdvances) {
    int result = 0;
    SetKeepAliveToken(nullptr);
    SeedKeepAlive(0x00ABCDEF, 41);
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), "");
    EXPECT_EQ(result, 1) << "no frame holds a token";

    // The seed given above, while no token was set, is not kept for this one.
    CMessageToken token;
    SetKeepAliveToken(&token);
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), "");
    EXPECT_EQ(result, 1) << "nothing to send before the map login seeded it";

    SeedKeepAlive(0x00ABCDEF, 41);
    EXPECT_EQ(token.GetOwnerId(), 0x00ABCDEFu);
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), KeepAliveBody(0x00ABCDEF, 5248));
    EXPECT_EQ(result, 0);
    // One byte less than the eight-byte body needs.
    EXPECT_EQ(WrittenKeepAlive(7, &result), "");
    EXPECT_EQ(result, 1) << "a body that does not fit is no send";
    EXPECT_EQ(token.GetValue(), 5248u) << "and does not advance the token";
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), KeepAliveBody(0x00ABCDEF, 335872));

    ResetKeepAlive();
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), "");
    // The token is a local variable, so the shared pointer to it must be cleared before the test
    // returns.
    SetKeepAliveToken(nullptr);
}

}  // namespace

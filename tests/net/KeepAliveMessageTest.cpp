#include <gtest/gtest.h>

#include <string>

#include "net/messages/KeepAliveMessage.h"

namespace {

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

TEST(KeepAliveMessageTest, SerialAndASequenceThatEverySendAdvances) {
    ResetKeepAlive();
    int result = 0;
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), "");
    EXPECT_EQ(result, 1) << "nothing to send before the map login seeded it";

    SeedKeepAlive(0x00ABCDEF, 41);
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), KeepAliveBody(0x00ABCDEF, 41));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(WrittenKeepAlive(7, &result), "");
    EXPECT_EQ(result, 1) << "a body that does not fit is no send";
    EXPECT_EQ(WrittenKeepAlive(CPacketWriter::kPoolCapacity, &result), KeepAliveBody(0x00ABCDEF, 42));
    ResetKeepAlive();
}

}  // namespace

/*
 * Pins down what the shared writers put in a packet, what they answer and which state they change
 * on the way. The first tests call the writer functions directly on a CPacketWriter; the wire
 * tests send through a CDisposer to a fake server and compare what arrives. An answer of 0 lets
 * the message go out and 1 stops it, so side effects such as pending marks, busy states and
 * teleport flags are checked against both answers. Login state and hooks are global, so the tests
 * that change them save them first and put them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/LoginState.h"
#include "net/CDisposer.h"
#include "net/CPendingProtocolList.h"
#include "net/CProtocolDataPool.h"
#include "net/LoginValues.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "support/FakeGameServer.h"

namespace {

// One table row; size is the exact number of bytes the writer must append, however long the
// payload behind the pointer is.
struct SharedWriterSize {
    const char* name;
    ProtocolWriteFn write;
    int size;
};

// Sizes as the writers' table gives them.
const SharedWriterSize kSharedWriterSizes[] = {
    {"Flat_0301", Flat_0301, 1},   {"Flat_032B", Flat_032B, 2},   {"Flat_1710", Flat_1710, 3},
    {"Flat_0310", Flat_0310, 4},   {"Flat_A002", Flat_A002, 4},   {"Flat_1004", Flat_1004, 5},
    {"Flat_1D17", Flat_1D17, 6},   {"Flat_1B12", Flat_1B12, 7},   {"Flat_0303", Flat_0303, 8},
    {"Flat_0309", Flat_0309, 9},   {"Flat_0101", Flat_0101, 10},  {"Flat_0122", Flat_0122, 11},
    {"Flat_011B", Flat_011B, 12},  {"Flat_1507", Flat_1507, 12},  {"Flat_1508", Flat_1508, 13},
    {"Flat_130E", Flat_130E, 14},  {"Flat_0116", Flat_0116, 16},  {"Flat_1827", Flat_1827, 17},
    {"Flat_011A", Flat_011A, 18},  {"Flat_1501", Flat_1501, 19},  {"Flat_011E", Flat_011E, 20},
    {"Flat_150A", Flat_150A, 20},  {"Flat_1002", Flat_1002, 21},  {"Flat_0107", Flat_0107, 22},
    {"Flat_1307", Flat_1307, 25},  {"Flat_030E", Flat_030E, 26},  {"Flat_1B01", Flat_1B01, 29},
    {"Flat_142E", Flat_142E, 30},  {"Flat_144A", Flat_144A, 31},  {"Flat_1416", Flat_1416, 33},
    {"Flat_1B13", Flat_1B13, 37},  {"Flat_1E01", Flat_1E01, 39},  {"Flat_170F", Flat_170F, 41},
    {"Flat_1B2A", Flat_1B2A, 42},  {"Flat_8006", Flat_8006, 43},  {"Flat_2406", Flat_2406, 44},
    {"Flat_160A", Flat_160A, 52},  {"Flat_1442", Flat_1442, 59},  {"Flat_032D", Flat_032D, 68},
    {"Flat_2117", Flat_2117, 103}, {"Flat_230D", Flat_230D, 111}, {"Flat_211C", Flat_211C, 121},
    {"Flat_2118", Flat_2118, 124}, {"Flat_1420", Flat_1420, 169}, {"Flat_1A1B", Flat_1A1B, 205},
    {"Flat_1D05", Flat_1D05, 417}, {"Flat_144D", Flat_144D, 563}, {"Flat_1450", Flat_1450, 1},
    {"Flat_1451", Flat_1451, 277}, {"Flat_144E", Flat_144E, 8},
};

// Byte i is i * 7 + 3 modulo 256, giving 3, 10, 17 and so on. Since 7 is odd, no value repeats
// within 256 bytes, so a copy from a slightly wrong offset shows up as a mismatch.
std::vector<uint8_t> SharedPattern(size_t n) {
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

TEST(SharedWriters, CopyExactlyTheirSizeAndAnswerZeroEvenWhenItDoesNotFit) {
    const std::vector<uint8_t> payload = SharedPattern(1024);
    for (const auto& w : kSharedWriterSizes) {
        SCOPED_TRACE(w.name);
        CPacketWriter writer(CPacketWriter::kPoolCapacity);
        ASSERT_EQ(w.write(&writer, payload.data()), 0);
        // Must stop the test on a mismatch, because the memcmp below reads w.size bytes and relies
        // on that many having been written.
        ASSERT_EQ(writer.Length(), w.size);
        EXPECT_EQ(std::memcmp(writer.Buffer(), payload.data(), static_cast<size_t>(w.size)), 0);

        // One byte short of room: the writer refuses the bytes, the function still answers 0.
        CPacketWriter tight(w.size - 1);
        EXPECT_EQ(w.write(&tight, payload.data()), 0);
        EXPECT_EQ(tight.Length(), 0);
        // No record at all: nothing to copy from, so nothing goes out as the message.
        CPacketWriter nothing(CPacketWriter::kPoolCapacity);
        EXPECT_EQ(w.write(&nothing, nullptr), 1);
        EXPECT_EQ(nothing.Length(), 0);
    }
}

// The request goes out once the function answers 0, so it waits for its answer; without a record nothing
// goes out and nothing waits.
TEST(SharedWriters, PendingRequestsWaitForTheirAnswerWhenSent) {
    // The writer is not handed this list, yet its request shows up here, so the list has to exist
    // before the first write.
    CPendingProtocolList pending;
    const std::vector<uint8_t> payload = SharedPattern(300);
    CPacketWriter writer(CPacketWriter::kPoolCapacity);
    EXPECT_EQ(Flat_1451(&writer, nullptr), 1);
    EXPECT_FALSE(pending.IsPending(0x1451));
    // Four bytes are far too few for the 277 of this record, yet the answer is 0 and the request
    // still counts as pending.
    CPacketWriter full(4);
    EXPECT_EQ(Flat_1451(&full, payload.data()), 0);
    EXPECT_TRUE(pending.IsPending(0x1451));
    // Cleared so that the next check proves the second write marked the request again.
    pending.RemovePending(0x1451);
    EXPECT_EQ(Flat_1451(&writer, payload.data()), 0);
    EXPECT_TRUE(pending.IsPending(0x1451));
}

// The busy and teleport states wait for a reply, so they are set only for a request that goes out.
TEST(SharedWriters, StateSettingWritersSetTheirStateOnlyWhenSent) {
    struct Case {
        ProtocolWriteFn write;
        int size;
        int busy;
        int teleport;
    };
    // The hooks are global and the lambdas below capture locals by reference, so the saved set has
    // to be back before this function returns. The checks in between are EXPECTs, which do not
    // leave the test early.
    const SharedWriterHooks saved = GetSharedWriterHooks();
    std::vector<int32_t> busy;
    int teleports = 0;
    // The neighbours the writers reach: the local player's item slots (the shell installs them) and the
    // NPC warp services (not built yet).
    GetSharedWriterHooks().setItemBusyState = [&](int32_t state) { busy.push_back(state); };
    GetSharedWriterHooks().setTeleportPending = [&] { ++teleports; };
    const std::vector<uint8_t> payload = SharedPattern(600);
    for (const Case& c : {Case{Flat_1D29, 445, 1, 0}, Case{Flat_1440, 48, 1, 0}, Case{Flat_1435, 14, 0, 1}}) {
        busy.clear();
        teleports = 0;
        CPacketWriter writer(CPacketWriter::kPoolCapacity);
        EXPECT_EQ(c.write(&writer, nullptr), 1);
        EXPECT_TRUE(busy.empty());
        EXPECT_EQ(teleports, 0);
        EXPECT_EQ(c.write(&writer, payload.data()), 0);
        EXPECT_EQ(std::vector<uint8_t>(writer.Buffer(), writer.Buffer() + writer.Length()),
                  std::vector<uint8_t>(payload.begin(), payload.begin() + c.size));
        // Compares the number of calls as well as the value: busy 1 expects a single
        // kItemBusyStateRequest, busy 0 an empty vector.
        EXPECT_EQ(busy, std::vector<int32_t>(static_cast<size_t>(c.busy), kItemBusyStateRequest));
        EXPECT_EQ(teleports, c.teleport);
    }
    GetSharedWriterHooks() = saved;
}

TEST(SharedWriters, ChatLoginBodyIsTheFortyFiveBytesOfTheLayout) {
    const LoginState savedLogin = g_LoginState;
    g_LoginState.accountNumber = 0x01020304;
    // One key is shorter than its field and one longer: 11 characters are padded with zeros to 37
    // bytes, while 50 are cut to 36 plus a terminator. Either way the body is 4 + 4 + 37 = 45
    // bytes.
    for (const std::string& key : {std::string("session-key"), std::string(50, 'K')}) {
        g_LoginState.sessionKey = key;
        const uint32_t character = 0xA0B0C0D0;
        CPacketWriter writer(CPacketWriter::kPoolCapacity);
        ASSERT_EQ(Flat_1F01(&writer, &character), 0);
        // Account number, character number, then the key in 37 bytes with room for its terminator.
        std::string expected = {'\x04', '\x03', '\x02', '\x01', '\xD0', '\xC0', '\xB0', '\xA0'};
        std::string field = key.substr(0, 36);
        field.resize(37, '\0');
        expected += field;
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(writer.Buffer()), static_cast<size_t>(writer.Length())),
            expected);
    }
    CPacketWriter writer(CPacketWriter::kPoolCapacity);
    EXPECT_EQ(Flat_1F01(&writer, nullptr), 1);
    // One byte short of the 45. This writer answers 1 when its body does not fit, unlike the
    // record copiers above, which answer 0.
    CPacketWriter tight(44);
    const uint32_t character = 1;
    EXPECT_EQ(Flat_1F01(&tight, &character), 1);
    g_LoginState = savedLogin;
}

// Connects a disposer with the full catalogue to a fake server. The fresh variable manager has to
// be installed before registration, since a LOCALMODE setting there would make it register
// nothing. Members are destroyed in reverse order, so the disposer goes before the pool and the
// server.
class SharedWritersWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&variables);
        ASSERT_EQ(RegisterAllProtocols(), 712);
        ASSERT_TRUE(disposer.ConnectServer(server.Address().c_str(), true, server.Port()));
        ASSERT_TRUE(server.WaitForClients(1));
    }
    void TearDown() override { CVariableManagerClass::SetInstance(previous); }

    // Gives the disposer one ReceivePackets turn, then waits on the server. Callers assert the
    // result before they read Received().
    bool WaitSent(size_t count) {
        disposer.ReceivePackets(3);
        return server.WaitForMessages(count);
    }

    CVariableManagerClass variables;
    CVariableManagerClass* previous = nullptr;
    testsupport::FakeGameServer server;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
};

TEST_F(SharedWritersWireTest, ARecordGoesOutAtItsSizeWhateverFollowsIt) {
    const std::vector<uint8_t> record = SharedPattern(64);
    EXPECT_EQ(disposer.SendProtocol(0x1502, record.data()), 0);
    ASSERT_TRUE(WaitSent(1));
    auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 0x1502);
    EXPECT_EQ(got[0].body, std::string(record.begin(), record.begin() + 11));
}

TEST_F(SharedWritersWireTest, ARefusedOrUnbuiltWriterSendsNothing) {
    EXPECT_EQ(disposer.SendProtocol(0x1502, nullptr), 1);
    uint8_t record[64] = {};
    EXPECT_EQ(disposer.SendProtocol(0x0118, record), 1);  // its family is not built yet
    // The connection still carries what comes after.
    EXPECT_EQ(disposer.SendProtocol(0x0301, record), 0);
    ASSERT_TRUE(WaitSent(1));
    auto got = server.Received();
    // A single message proves that neither refused send left bytes on the connection, as those
    // would have come ahead of this one.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 0x0301);
}

TEST_F(SharedWritersWireTest, BackToSelectionSendsAnEmptyBodyAndKeepsTheNextGateConnection) {
    // Both globals start at values the writer must change: the flag goes from 0 to 1 and the
    // character number from 12 to 0. The null record is accepted here because the body is empty.
    g_bGateRestart = 0;
    g_SelectedCharacterNumber = 12;
    EXPECT_EQ(disposer.SendProtocol(0x181D, nullptr), 0);
    ASSERT_TRUE(WaitSent(1));
    EXPECT_EQ(server.Received()[0].body, "");
    EXPECT_EQ(g_bGateRestart, 1);
    EXPECT_EQ(g_SelectedCharacterNumber, 0);
    g_bGateRestart = 0;
}

}  // namespace

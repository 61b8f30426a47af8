/*
 * Tests the byte ring that carries framed entries, first by itself and then as the receive and
 * public queues of a connection. The ring holds packets, with a 4-byte header of id and length, or
 * messages, whose 8-byte header puts a tag in front. Bytes go in and out as whole entries or
 * through spans followed by a commit, and negative results tell the refusals apart. The framing
 * tests feed raw bytes to a LocalBase, which turns complete packets into messages in its public
 * queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestUtil.h"
#include "net/vkQueue.h"

namespace {

// The body field is a plain uint8_t pointer, hence the const_cast. The length is cut to 16 bits,
// so a test body must stay below 65536 bytes.
int WriteMsg(vkQueue& q, uint32_t tag, uint16_t id, const std::string& body) {
    ProtocolMessage m;
    m.tag = tag;
    m.id = id;
    m.length = static_cast<uint16_t>(body.size());
    m.body = reinterpret_cast<uint8_t*>(const_cast<char*>(body.data()));
    return q.WriteMessage(m);
}

int WritePkt(vkQueue& q, uint16_t id, const std::string& body) {
    WirePacket p;
    p.id = id;
    p.length = static_cast<uint16_t>(body.size());
    p.body = reinterpret_cast<uint8_t*>(const_cast<char*>(body.data()));
    return q.WritePacket(p);
}

TEST(vkQueue, EntriesWrapAcrossTheEndIncludingTheHeader) {
    vkQueue q(5);  // 32 bytes
    ASSERT_TRUE(q.Valid());
    // Move the positions to 27 so the next header straddles the end.
    ASSERT_EQ(WriteMsg(q, 0, 0, std::string(19, 'x')), 0);
    uint8_t buf[64];
    ProtocolMessage r;
    r.body = buf;
    r.length = sizeof(buf);
    ASSERT_EQ(q.ReadMessage(r), 0);
    ASSERT_EQ(q.ReadPosition(), 27u);

    // The 8-byte header takes bytes 27 to 31 and 0 to 2, and the body follows at 3 to 13.
    ASSERT_EQ(WriteMsg(q, 0xA1B2C3D4, 0x1234, "hello world"), 0);
    // The length is the buffer's capacity going in and the body's size coming out, so it has to be
    // set again before the next read.
    r.length = sizeof(buf);
    ASSERT_EQ(q.ReadMessage(r), 0);
    EXPECT_EQ(r.tag, 0xA1B2C3D4u);
    EXPECT_EQ(r.id, 0x1234);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), r.length), "hello world");
    EXPECT_EQ(q.Used(), 0u);
}

TEST(vkQueue, ExactFitAndRefusalsLeaveTheQueueUnchanged) {
    vkQueue q(5);
    EXPECT_EQ(WriteMsg(q, 1, 2, std::string(24, 'a')), 0);  // 8 + 24 = 32: exactly full
    EXPECT_EQ(q.Used(), 32u);
    // A full ring and an empty one both have equal positions, so the held count is what tells them
    // apart.
    EXPECT_EQ(q.ReadPosition(), q.WritePosition());
    EXPECT_EQ(WriteMsg(q, 1, 2, ""), -3);
    EXPECT_EQ(q.Used(), 32u);

    vkQueue small(5);
    uint8_t buf[8];
    ProtocolMessage r;
    r.body = buf;
    // A capacity of 0 is enough for an entry without a body.
    r.length = 0;
    EXPECT_EQ(small.ReadMessage(r), -1);
    ASSERT_EQ(WriteMsg(small, 7, 9, ""), 0);  // empty body: an 8-byte entry
    EXPECT_EQ(small.Used(), 8u);
    EXPECT_EQ(small.ReadMessage(r), 0);
    EXPECT_EQ(r.tag, 7u);
    EXPECT_EQ(r.length, 0);
}

TEST(vkQueue, ReadResultsForShortAndOversizedEntries) {
    vkQueue q(6);
    // Seven bytes held: no header yet.
    vkSpan spans[2];
    uint32_t total;
    q.GetWriteSpans(spans, total);
    const std::string header("\x01\x00\x00\x00\x05\x00\x10\x00", 8);  // tag 1, id 5, body 16
    std::copy(header.begin(), header.begin() + 7, spans[0].data);
    q.CommitWrite(7);
    uint8_t buf[16];
    ProtocolMessage r;
    r.body = buf;
    r.length = 16;
    EXPECT_EQ(q.ReadMessage(r), -1);
    // The span still points at the start of the ring, so index 7 is the byte right after the seven
    // committed.
    spans[0].data[7] = header[7];
    q.CommitWrite(1);
    EXPECT_EQ(q.ReadMessage(r), -2);  // body not here yet
    r.length = 15;
    EXPECT_EQ(q.ReadMessage(r), -3);  // longer than the capacity, even before the body arrives
    // The failed reads took nothing: the header stays held for a later try with a larger buffer.
    EXPECT_EQ(q.Used(), 8u);

    vkQueue p(6);
    WirePacket w;
    uint8_t pb[4];
    w.body = pb;
    w.length = 4;
    EXPECT_EQ(p.ReadPacket(w), -1);
    ASSERT_EQ(WritePkt(p, 3, "abcdef"), 0);
    EXPECT_EQ(p.ReadPacket(w), -3);
    EXPECT_EQ(p.Used(), 10u);
}

TEST(vkQueue, PacketWriteRefusesBodiesTheFramingCannotCarry) {
    vkQueue q(14);
    EXPECT_EQ(WritePkt(q, 1, std::string(4095, 'z')), 0);
    EXPECT_EQ(q.Used(), 4099u);
    // The 4100 bytes would fit into the 12285 still free, so the refusal comes from the body limit
    // and not from a lack of room.
    EXPECT_EQ(WritePkt(q, 1, std::string(4096, 'z')), -3);
    EXPECT_EQ(q.Used(), 4099u);
}

TEST(vkQueue, PacketMovesIntoAMessageAcrossBothRingEnds) {
    vkQueue from(5), to(5);  // 32 bytes each
    // Move both rings' positions near their ends so header and body wrap.
    for (vkQueue* q : {&from, &to}) {
        // Committing without writing moves the positions over bytes whose content does not matter
        // here.
        q->CommitWrite(27);
        q->CommitRead(27);
    }
    // In the source the 4-byte header sits at 27 to 30 and the body wraps after one byte; in the
    // target the 8-byte header wraps and the body starts at 3.
    ASSERT_EQ(WritePkt(from, 0x4101, "0123456789"), 0);
    EXPECT_EQ(from.MovePacketToMessage(to, 7), 0);
    EXPECT_EQ(from.Used(), 0u);
    uint8_t body[16] = {};
    ProtocolMessage m;
    m.body = body;
    m.length = sizeof body;
    ASSERT_EQ(to.ReadMessage(m), 0);
    EXPECT_EQ(m.tag, 7u);
    EXPECT_EQ(m.id, 0x4101);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(body), m.length), "0123456789");

    EXPECT_EQ(from.MovePacketToMessage(to, 7), -1) << "nothing held";
    ASSERT_EQ(WritePkt(from, 1, std::string(20, 'x')), 0);
    // This leaves 22 bytes free, while the message needs 8 + 20 = 28.
    to.CommitWrite(10);
    EXPECT_EQ(from.MovePacketToMessage(to, 7), -3);
    EXPECT_EQ(from.Used(), 0u) << "a refused packet is still taken";
    EXPECT_EQ(to.Used(), 10u);
}

TEST(vkQueue, Spans) {
    struct Case {
        uint32_t advance;  // write and read this many bytes first
        uint32_t fill;     // then hold this many
        std::vector<uint32_t> write;
        std::vector<uint32_t> read;
    };
    // A region that reaches the end of the ring comes as two spans even if the second is empty,
    // one that stops earlier comes as a single span, and an empty region gives none.
    const Case cases[] = {
        {0, 0, {16, 0}, {}},   // empty at 0: second write span empty
        {5, 0, {11, 5}, {}},   // empty at 5
        {5, 4, {7, 5}, {4}},   // [9,16) and [0,5) free; [5,9) held
        {12, 8, {8}, {4, 4}},  // held wraps
        {0, 16, {}, {16, 0}},  // full
    };
    for (const Case& c : cases) {
        vkQueue q(4);
        q.CommitWrite(c.advance);
        q.CommitRead(c.advance);
        q.CommitWrite(c.fill);
        vkSpan spans[2];
        uint32_t total;
        int n = q.GetWriteSpans(spans, total);
        // The count has to match before the loop uses it to index the expected lengths.
        ASSERT_EQ(static_cast<size_t>(n), c.write.size()) << c.advance << "/" << c.fill;
        for (int i = 0; i < n; ++i) EXPECT_EQ(spans[i].length, c.write[i]);
        EXPECT_EQ(total, 16 - c.fill);
        n = q.GetReadSpans(spans, total);
        ASSERT_EQ(static_cast<size_t>(n), c.read.size()) << c.advance << "/" << c.fill;
        for (int i = 0; i < n; ++i) EXPECT_EQ(spans[i].length, c.read[i]);
        EXPECT_EQ(total, c.fill);
    }
}

using nettest::LocalBase;

TEST(Framing, MovesWholePacketsInOrderAndWaitsForSplitOnes) {
    LocalBase base(1, 20);
    // The explicit lengths keep the zero bytes, where a plain literal would end. Ids and lengths
    // are little-endian: 01 10 03 00 is id 0x1001 with three body bytes.
    std::string two = std::string("\x01\x10\x03\x00", 4) + "abc" + std::string("\x02\x10\x00\x00", 4);
    EXPECT_EQ(base.Feed(0, two), 2);
    std::string third = std::string("\x03\x10\x05\x00", 4) + "hello";
    // The nine bytes arrive as 2, 4 and 3: half the header, its other half with two body bytes,
    // then the rest.
    EXPECT_EQ(base.Feed(0, third.substr(0, 2)), 0);
    EXPECT_EQ(base.Feed(0, third.substr(2, 4)), 0);
    EXPECT_EQ(base.Feed(0, third.substr(6)), 1);
    auto got = nettest::TakeAll(base, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id, 0x1001);
    EXPECT_EQ(got[0].body, "abc");
    EXPECT_EQ(got[1].id, 0x1002);
    EXPECT_EQ(got[1].body, "");
    EXPECT_EQ(got[2].body, "hello");
    EXPECT_EQ(nettest::Take(base).code, -1);
}

TEST(Framing, OversizedHeaderIsRefusedAsSoonAsItArrives) {
    LocalBase base(1, 20);
    EXPECT_EQ(base.Feed(0, std::string("\x01\x00\x00\x20", 4)), 0);  // 8192: waits for its body
    LocalBase other(1, 20);
    EXPECT_EQ(other.Feed(0, std::string("\x01\x00\x01\x20", 4)), -1);  // 8193
}

TEST(Framing, FullPublicQueueHoldsMessagesBackAndKeepsRoomForTheNotice) {
    LocalBase base(1, 6);  // 64-byte public queue, 12 bytes kept for the notice
    std::string msg = std::string("\x07\x00\x08\x00", 4) + "12345678";  // 16 bytes in the public queue
    std::string three = msg + msg + msg + msg;
    // Messages may use 64 - 12 = 52 bytes. Three take 48, and a fourth would bring that to 64.
    EXPECT_EQ(base.Feed(0, three), 3);
    vkPseudoTCP& c = *base.Connection(0);
    EXPECT_TRUE(c.m__bWaitPublic);
    EXPECT_EQ(c.RecvQueue()->Used(), 12u);  // the fourth waits, intact

    // The notice goes into the reserved bytes, 48 + 12 = 60, so a close can be reported even while
    // messages are held back.
    EXPECT_EQ(base.mf__closeRecv(c), 0);
    auto got = nettest::TakeAll(base, 4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3].id, vkTCPBase::kDisconnectId);
    EXPECT_EQ(got[3].body, nettest::kNoticeBody);
    EXPECT_EQ(c.State(), vkPseudoTCP::kRecvClosed);
    EXPECT_EQ(base.mf__closeRecv(c), -1);

    LocalBase again(1, 6);
    again.Feed(0, three);
    // Taking one message leaves 32 bytes in use, and 32 + 16 = 48 is within the 52 again.
    nettest::Take(again);
    // Room again: the held message moves on the next pass.
    EXPECT_EQ(again.Connection(0)->mf__UpdateAllQueues(*again.PublicQueue(), 0), 1);
    EXPECT_FALSE(again.Connection(0)->m__bWaitPublic);
}

}  // namespace

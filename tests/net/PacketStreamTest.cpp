/*
 * Checks the path of a packet body: a protocol takes a writer from the pool, its write function
 * fills the buffer, and a reader takes the values out again. In the streams and in Serialize, 0
 * means success and 1 means refusal, and a refused write or read must leave the position where it
 * was. A writer handed out by a successful Serialize belongs to the caller, who gives it back with
 * Release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/CPacketWriter.h"
#include "net/CProtocol.h"
#include "net/CProtocolDataPool.h"

namespace {

TEST(CPacketWriter, WritesUpToCapacityAndNoFurther) {
    CPacketWriter w(1024);
    std::string block(1022, 'q');
    EXPECT_EQ(w.WriteBytes(1022, block.data()), 0);
    // Fills the last two bytes exactly: 1022 + 2 = 1024. The three writes after it are refused and
    // must change neither the length nor these bytes, which are stored low byte first.
    EXPECT_EQ(w.WriteU16(0xBEEF), 0);
    EXPECT_EQ(w.Length(), 1024);
    EXPECT_EQ(w.WriteBytes(1, "x"), 1);
    EXPECT_EQ(w.WriteU16(1), 1);
    EXPECT_EQ(w.WriteBytes(-5, "x"), 1);
    EXPECT_EQ(w.Length(), 1024);
    EXPECT_EQ(w.Buffer()[1022], 0xEF);
    EXPECT_EQ(w.Buffer()[1023], 0xBE);
}

TEST(CPacketReader, ReadsLittleEndianAndStopsAtTheEnd) {
    const uint8_t body[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xAB};
    CPacketReader r(sizeof(body), body);
    uint32_t v16 = 0xFFFFFFFF, v32 = 0;
    uint8_t b = 0;
    EXPECT_EQ(r.ReadU16(&v16), 0);
    EXPECT_EQ(v16, 0x1234u);  // upper half zeroed
    EXPECT_EQ(r.ReadU32(&v32), 0);
    EXPECT_EQ(v32, 0x12345678u);
    // Two bytes are wanted and one is left, so the read fails without consuming it, and the
    // single-byte read below still gets 0xAB.
    EXPECT_EQ(r.ReadU16(&v16), 1);  // one byte left
    EXPECT_EQ(r.ReadPosition(), 6);
    EXPECT_EQ(r.ReadU8(&b), 0);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(r.ReadU8(&b), 1);
    EXPECT_EQ(r.ReadPosition(), 7);
}

TEST(CPacketReader, ShortBlockFillsTheFrontAndKeepsTheRest) {
    const char body[] = "ABCDEF";
    CPacketReader r(6, body);
    char out[10];
    std::memset(out, '.', sizeof(out));
    // Ten bytes are asked for and six exist: the six are copied, yet the call reports failure and
    // the position stays at 0.
    EXPECT_EQ(r.ReadBytes(10, out), 1);
    EXPECT_EQ(std::string(out, 10), "ABCDEF....");
    EXPECT_EQ(r.ReadPosition(), 0);
    EXPECT_EQ(r.ReadBytes(-1, out), 1);
}

TEST(CProtocolDataPool, TakesFromTheEndGrowsWhenDryAndHonoursHolders) {
    CProtocolDataPool pool(0, 50);
    CPacketWriter* a = pool.Acquire();
    // The pool started empty, so the first Acquire made 51 writers: 50 to keep and the one handed
    // out.
    EXPECT_EQ(pool.FreeCount(), 50);
    EXPECT_EQ(a->Capacity(), 1024);
    a->WriteBytes(3, "abc");
    a->m_fStamp = 5.0f;
    pool.Release(a);
    CPacketWriter* again = pool.Acquire();
    EXPECT_EQ(again, a);  // most recently released first
    EXPECT_EQ(again->Length(), 0);
    EXPECT_EQ(again->m_fStamp, -1.0f);

    // With two holders the first Release only drops one of them; the second puts the writer back
    // on the free list.
    again->m_nRefCount = 2;
    pool.Release(again);
    EXPECT_EQ(pool.FreeCount(), 50);  // still held
    pool.Release(again);
    EXPECT_EQ(pool.FreeCount(), 51);
}

int WriteThree(CPacketWriter* w, const void* data) {
    return w->WriteBytes(3, data);
}
int RefuseStream(CPacketWriter*, const void*) {
    return 1;
}
// The read function is a plain function pointer with no context argument, so its result comes out
// through a global.
int g_ReadValue = 0;
int ReadOne(CPacketReader* r) {
    uint8_t b = 0;
    r->ReadU8(&b);
    g_ReadValue = b;
    return 0;
}

TEST(CProtocol, SerializeRunsTheWriteFunctionOnAPooledWriter) {
    CProtocolDataPool pool(2, 50);
    CProtocol p(0x1234, 1, 1, WriteThree, ReadOne, 1, 0, 1, 1023, 3600.0f);
    EXPECT_EQ(p.m_nLimit, 1024u);
    CPacketWriter* w = nullptr;
    int held = -1;
    uint16_t len = 0;
    ASSERT_EQ(p.Serialize(w, "xyz", held, len), 0);
    EXPECT_EQ(held, 0);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w->Buffer()), 3), "xyz");
    pool.Release(w);

    // Here the buffer begins with the protocol id, low byte first, so 0x1234 becomes 34 12 ahead
    // of the three data bytes. The held flag is 1 in this form and 0 in the plain one.
    ASSERT_EQ(p.SerializeWithId(w, "xyz", held), 0);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(w->m_pProtocol, &p);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w->Buffer()), 5), std::string("\x34\x12xyz", 5));
    pool.Release(w);

    CProtocol refusing(1, 1, 1, RefuseStream, nullptr, 1, 0, 1, 1023, 3600.0f);
    // Taken after the last Release, so an equal count afterwards proves that the refused call kept
    // no writer.
    int before = pool.FreeCount();
    EXPECT_EQ(refusing.Serialize(w, nullptr, held, len), 1);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(pool.FreeCount(), before);  // the writer went back

    const uint8_t body[] = {42};
    CPacketReader r(1, body);
    EXPECT_EQ(p.Deserialize(&r), 0);
    EXPECT_EQ(g_ReadValue, 42);
    EXPECT_EQ(refusing.Deserialize(&r), 1);  // no read function
}

}  // namespace

/*
 * Packs values with ByteWriter and reads them back with ByteReader in the same order, then gives
 * the reader lengths that the remaining bytes cannot satisfy.
 */
#include <gtest/gtest.h>

#include "core/ByteReader.h"

TEST(ByteReader, ReadsLittleEndianAndFailsPastTheEnd) {
    ByteWriter w;
    w.U16(0x1234).I32(-5).F32(1.5f).FixedString("ab", 4).CString("xyz").LengthString("hello");
    ByteReader r(w.Bytes().data(), w.Size());
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.I32(), -5);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.FixedString(4), "ab");
    std::string s;
    EXPECT_TRUE(r.CString(s));
    EXPECT_EQ(s, "xyz");
    EXPECT_TRUE(r.LengthString(s));
    EXPECT_EQ(s, "hello");
    EXPECT_TRUE(r.Ok());
    // Everything is consumed by now, so this read yields 0 and turns Ok() false.
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_FALSE(r.Ok());
}

TEST(ByteReader, HostileLengths) {
    ByteWriter w;
    w.I32(-1).I32(1000).U8('a').U8('b');
    ByteReader r(w.Bytes().data(), w.Size());
    std::string s;
    EXPECT_FALSE(r.LengthString(s));  // negative
    // Skips the -1, which leaves the length 1000 with two bytes behind it.
    ByteReader r2(w.Bytes().data() + 4, w.Size() - 4);
    EXPECT_FALSE(r2.LengthString(s));  // longer than what remains
    ByteReader r3(w.Bytes().data() + 8, 2);
    EXPECT_FALSE(r3.CString(s));  // no NUL
}

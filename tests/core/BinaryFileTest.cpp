/*
 * Pins down the byte layout and failure behaviour of CBinaryFile with real files in a temporary
 * folder. Expected contents come from ByteWriter or from bytes written out by hand, so reading and
 * writing are checked against something other than each other. Integers are little-endian, and a
 * string is a four-byte length followed by its bytes. Reads move one position through the file, so
 * within a test the order of the calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBinaryFile.h"
#include "support/TempDir.h"

using testsupport::TempDir;

TEST(BinaryFile, WritesWhatItReads) {
    TempDir dir;
    std::string path = dir.Join("sub/cache.bin");
    {
        CBinaryFile f;
        ASSERT_TRUE(f.OpenWrite(path));
        EXPECT_TRUE(f.WriteInt(-2));
        EXPECT_TRUE(f.WriteString(""));
        // A null pointer is stored like an empty text, as a length of 0.
        EXPECT_TRUE(f.WriteString(nullptr));
        EXPECT_TRUE(f.WriteString(std::string("hello")));
        f.Close();
        f.Close();  // a second close is harmless
    }
    std::string bytes = testsupport::ReadWholeFile(path);
    ByteWriter expect;
    // Three lengths or numbers of four bytes, then a length of 5 and "hello": 21 bytes, with no
    // terminator stored.
    expect.I32(-2).I32(0).I32(0).LengthString("hello");
    EXPECT_EQ(bytes, expect.Str());

    CBinaryFile f;
    ASSERT_TRUE(f.OpenRead(path));
    EXPECT_EQ(f.GetFileSize(), static_cast<long long>(bytes.size()));
    int32_t i = 0;
    // Filled beforehand, so that reading an empty string has to clear the text and not merely
    // succeed.
    std::string t1 = "x", t2 = "x", t3;
    EXPECT_TRUE(f.ReadInt(&i));
    EXPECT_TRUE(f.ReadStdString256(t1));
    EXPECT_TRUE(f.ReadString256(t2));
    char out[256];
    EXPECT_TRUE(f.ReadString256(out));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(t1, "");
    EXPECT_EQ(t2, "");
    EXPECT_STREQ(out, "hello");
    EXPECT_FALSE(f.ReadInt(&i));
}

TEST(BinaryFile, StringLimits) {
    TempDir dir;
    ByteWriter w;
    w.LengthString(std::string(10, 'a'))
        .LengthString(std::string(1023, 'b'))
        .LengthString(std::string(1024, 'c'));
    w.I32(-5).I32(8).Bytes("abc", 3);
    CBinaryFile f;
    ASSERT_TRUE(f.OpenRead(dir.Write("s.bin", w.Str())));
    char buf[10];
    int required = 0;
    // Ten characters need eleven bytes with the terminator. The failed read reports 11 and goes
    // back to the length field, so a caller can retry with a larger buffer.
    EXPECT_FALSE(f.ReadString(buf, 10, &required));
    EXPECT_EQ(required, 11);
    char big[11];
    EXPECT_TRUE(f.ReadString(big, 11, &required));  // the length field is read again
    std::vector<char> kilo(1024);
    EXPECT_TRUE(f.ReadString(kilo.data(), 1024, &required));
    EXPECT_EQ(required, 1024);
    // 1024 characters need 1025 bytes, one more than the buffer. The position is at the length
    // field again, so the two reads below step over the length and the text by hand.
    EXPECT_FALSE(f.ReadString(kilo.data(), 1024, &required));
    EXPECT_EQ(required, 1025);
    int32_t skip;
    ASSERT_TRUE(f.ReadInt(&skip));
    ASSERT_TRUE(f.Read(std::string(1024, 0).data(), 1024));
    // A negative length is reported as it stands. Unlike a buffer that is too small, it is not
    // read again: the next call already sees the length 8.
    EXPECT_FALSE(f.ReadString(buf, 10, &required));
    EXPECT_EQ(required, -5);
    EXPECT_FALSE(f.ReadString(buf, 10, &required));  // 8 promised, 3 there
    EXPECT_EQ(required, 0);

    CBinaryFile closed;
    EXPECT_FALSE(closed.ReadInt(&skip));
    EXPECT_FALSE(closed.WriteInt(1));
    EXPECT_FALSE(closed.OpenRead(dir.Join("missing")));
}

TEST(BinaryFile, StringsEndAtTheirFirstZeroByte) {
    TempDir dir;
    ByteWriter w;
    // The stored length is 4 and counts the zero byte. Three equal records let three kinds of read
    // run in turn, and each must consume all four bytes for the next one to start correctly.
    for (int i = 0; i < 3; ++i) w.I32(4).Bytes("abc\0", 4);
    CBinaryFile f;
    ASSERT_TRUE(f.OpenRead(dir.Write("z.bin", w.Str())));
    std::string b, c;
    char a[16] = {};
    int required = 0;
    EXPECT_TRUE(f.ReadString(a, 16, &required));
    EXPECT_STREQ(a, "abc");
    EXPECT_TRUE(f.ReadString256(b));
    EXPECT_TRUE(f.ReadStdString256(c));
    for (const std::string* s : {&b, &c}) {
        EXPECT_EQ(*s, "abc");
        EXPECT_EQ(s->size(), 3u);
    }
}

// A write the device cannot take shows when the file is closed.
TEST(BinaryFile, CloseReportsBytesThatCouldNotBeWritten) {
    CBinaryFile f;
    if (!f.OpenWrite("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Succeeds because the four bytes stay in the stream's buffer; the device refuses them only
    // when Close flushes.
    EXPECT_TRUE(f.WriteInt(7));
    EXPECT_FALSE(f.Close());
    EXPECT_TRUE(f.Close()) << "nothing left to close";
}

// The text read takes up to 1023 bytes; a longer one fails and leaves the text as it was.
TEST(BinaryFile, TheTextReadTakesUpTo1023Bytes) {
    TempDir dir;
    ByteWriter w;
    w.I32(1023).Bytes(std::string(1023, 'x').data(), 1023);
    w.I32(1024).Bytes(std::string(1024, 'y').data(), 1024);
    CBinaryFile f;
    ASSERT_TRUE(f.OpenRead(dir.Write("long.bin", w.Str())));
    std::string text = "kept";
    EXPECT_TRUE(f.ReadStdString(text));
    EXPECT_EQ(text, std::string(1023, 'x'));
    // Set again because the first read replaced it. Otherwise the check below could not show that
    // a failed read leaves the text alone.
    text = "kept";
    EXPECT_FALSE(f.ReadStdString(text));
    EXPECT_EQ(text, "kept");
}

// Bytes laid out by hand: byte 0x7F, int16 0x1234, int16 -2, int32 0x01020304, string "ab", then one
// byte of a short that ends early.
TEST(BinaryFile, ReadsBytesAndShortsFromAHandLaidFile) {
    TempDir dir;
    // Low byte first: 0x34, 0x12 is 0x1234, and 0xFE, 0xFF is -2. The fields take 1 + 2 + 2 + 4 +
    // 4 + 2 = 15 bytes, which leaves one for the read that ends early.
    const unsigned char laid[] = {0x7F, 0x34, 0x12, 0xFE, 0xFF, 0x04, 0x03, 0x02,
                                  0x01, 0x02, 0x00, 0x00, 0x00, 'a',  'b',  0x99};
    CBinaryFile f;
    ASSERT_TRUE(
        f.OpenRead(dir.Write("fields.bin", std::string(reinterpret_cast<const char*>(laid), sizeof laid))));
    uint8_t b = 0;
    int16_t s1 = 0, s2 = 0;
    int32_t i = 0;
    std::string text;
    ASSERT_TRUE(f.ReadByte(&b));
    ASSERT_TRUE(f.ReadShort(&s1));
    ASSERT_TRUE(f.ReadShort(&s2));
    ASSERT_TRUE(f.ReadInt(&i));
    ASSERT_TRUE(f.ReadStdString256(text));
    EXPECT_EQ(b, 0x7F);
    EXPECT_EQ(s1, 0x1234);
    EXPECT_EQ(s2, -2);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(text, "ab");

    int16_t untouched = 77;
    EXPECT_FALSE(f.ReadShort(&untouched)) << "one byte left";
    EXPECT_EQ(untouched, 77);
    uint8_t last = 5;
    // The failed short has used up the last byte, so nothing is left for this read, and the output
    // keeps its 5.
    EXPECT_FALSE(f.ReadByte(&last));
    EXPECT_EQ(last, 5);

    CBinaryFile closed;
    EXPECT_FALSE(closed.ReadByte(&last));
    EXPECT_FALSE(closed.ReadShort(&untouched));
    EXPECT_FALSE(closed.WriteByte(1));
    EXPECT_FALSE(closed.WriteShort(1));
}

TEST(BinaryFile, WritesTheLowBitsOfBytesAndShorts) {
    TempDir dir;
    const std::string path = dir.Join("out.bin");
    {
        CBinaryFile f;
        ASSERT_TRUE(f.OpenWrite(path));
        // Keeps the low 16 bits: 0x12345 becomes 0x2345 and is stored as 45 23. In the same way
        // the byte 0x1FF below becomes FF.
        EXPECT_TRUE(f.WriteShort(0x12345));
        EXPECT_TRUE(f.WriteShort(-2));
        EXPECT_TRUE(f.WriteByte(0x1FF));
        EXPECT_TRUE(f.WriteByte(0));
    }
    const unsigned char laid[] = {0x45, 0x23, 0xFE, 0xFF, 0xFF, 0x00};
    // The inner scope has ended, so the writer is gone and its buffered bytes have reached the
    // file.
    EXPECT_EQ(testsupport::ReadWholeFile(path),
              std::string(reinterpret_cast<const char*>(laid), sizeof laid));
}

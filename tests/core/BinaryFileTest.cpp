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
        EXPECT_TRUE(f.WriteString(nullptr));
        EXPECT_TRUE(f.WriteString(std::string("hello")));
        f.Close();
        f.Close();  // a second close is harmless
    }
    std::string bytes = testsupport::ReadWholeFile(path);
    ByteWriter expect;
    expect.I32(-2).I32(0).I32(0).LengthString("hello");
    EXPECT_EQ(bytes, expect.Str());

    CBinaryFile f;
    ASSERT_TRUE(f.OpenRead(path));
    EXPECT_EQ(f.GetFileSize(), static_cast<long long>(bytes.size()));
    int32_t i = 0;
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
    EXPECT_FALSE(f.ReadString(buf, 10, &required));
    EXPECT_EQ(required, 11);
    char big[11];
    EXPECT_TRUE(f.ReadString(big, 11, &required));  // the length field is read again
    std::vector<char> kilo(1024);
    EXPECT_TRUE(f.ReadString(kilo.data(), 1024, &required));
    EXPECT_EQ(required, 1024);
    EXPECT_FALSE(f.ReadString(kilo.data(), 1024, &required));
    EXPECT_EQ(required, 1025);
    int32_t skip;
    ASSERT_TRUE(f.ReadInt(&skip));
    ASSERT_TRUE(f.Read(std::string(1024, 0).data(), 1024));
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

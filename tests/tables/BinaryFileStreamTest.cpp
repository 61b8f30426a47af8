#include <gtest/gtest.h>

#include <string>

#include "core/CBinaryFile.h"
#include "support/TempDir.h"

using testsupport::TempDir;

TEST(BinaryFileStream, WritesAndReadsBack) {
    TempDir dir;
    const std::string path = dir.Join("stream.dat");
    {
        CBinaryFile f;
        ASSERT_TRUE(f.OpenWrite(path));
        EXPECT_TRUE(f.WriteStdString(""));
        EXPECT_TRUE(f.WriteStdString(std::string(255, 'a')));
        EXPECT_TRUE(f.WriteStdString(std::string(256, 'b')));
        EXPECT_TRUE(f.Write("xyz", 3));
        f.Close();
        f.Close();
        EXPECT_FALSE(f.WriteInt(1)) << "closed";
    }
    const std::string bytes = testsupport::ReadWholeFile(path);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0')) << "an empty string is a zero length";

    CBinaryFile f;
    EXPECT_FALSE(f.OpenRead(dir.Join("missing")));
    ASSERT_TRUE(f.OpenRead(path));
    std::string text = "keep";
    EXPECT_TRUE(f.ReadStdString256(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(f.ReadStdString256(text));
    EXPECT_EQ(text, std::string(255, 'a'));
    text = "keep";
    EXPECT_FALSE(f.ReadStdString256(text)) << "256 characters do not fit";
    EXPECT_EQ(text, "keep");
    char buffer[300] = "unchanged";
    EXPECT_FALSE(f.ReadString256(buffer));
    EXPECT_STREQ(buffer, "unchanged");
    int32_t length = 0;
    EXPECT_TRUE(f.ReadInt(&length)) << "the position stayed at the length word";
    EXPECT_EQ(length, 256);
}

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"
#include "fixtures/GemPackWriter.h"
#include "support/BugReportCapture.h"
#include "support/TempDir.h"

using testsupport::TempDir;

TEST(MemoryFile, TypedReadsAndEnd) {
    TempDir dir;
    ByteWriter w;
    w.I32(-7).U32(0xDEADBEEF).F32(2.5f).U8('z').F32(1).F32(2).F32(3);
    std::string path = dir.Write("Data/Typed.bin", w.Str());
    EngineMemoryFile f;
    ASSERT_TRUE(f.Load(dir.Path() + "\\data\\typed.BIN"));
    int32_t i = 0;
    uint32_t u = 0;
    float x = 0;
    char c = 0;
    float v[3] = {};
    EXPECT_TRUE(f.ReadInt(&i));
    EXPECT_TRUE(f.ReadUInt(&u));
    EXPECT_TRUE(f.ReadFloat(&x));
    EXPECT_TRUE(f.ReadChar(&c));
    EXPECT_FALSE(f.IsEnd());
    EXPECT_TRUE(f.ReadVector3(v));
    EXPECT_TRUE(f.IsEnd());
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 0xDEADBEEFu);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(v[2], 3.0f);
    EXPECT_FALSE(f.ReadChar(&c));
    EXPECT_FALSE(f.ReadInt(nullptr));
}

TEST(MemoryFile, ShortReadsLeaveThePositionAndLoadFailuresLeaveItEmpty) {
    TempDir dir;
    dir.Write("three.bin", "abc");
    dir.Write("empty.bin", "");
    EngineMemoryFile f;
    ASSERT_TRUE(f.Load(dir.Join("three.bin")));
    int32_t v = 99;
    EXPECT_FALSE(f.ReadInt(&v));
    EXPECT_EQ(f.GetPosition(), 0);
    char buf[4];
    EXPECT_FALSE(f.Read(buf, 0));
    EXPECT_FALSE(f.Read(buf, -1));
    EXPECT_TRUE(f.Read(buf, 3));
    float xyz[3] = {9, 9, 9};
    EXPECT_FALSE(f.ReadVector3(xyz));

    EXPECT_FALSE(f.Load(dir.Join("empty.bin")));
    EXPECT_EQ(f.GetSize(), 0);
    EXPECT_EQ(f.GetData(), nullptr);
    EXPECT_FALSE(f.Load(dir.Join("missing.bin")));
    EXPECT_EQ(f.GetData(), nullptr);
    EXPECT_FALSE(f.ReadInt(&v));
}

TEST(MemoryFile, AReadWithoutABlockIsReportedAndThenFailsOnItsBounds) {
    testsupport::BugReportCapture reports;
    EngineMemoryFile f;
    char buf[4];
    int32_t v = 7;
    EXPECT_FALSE(f.Read(buf, 4));
    EXPECT_EQ(reports.Count("m_Buf is null"), 1u);
    EXPECT_EQ(reports.Count("is invalid file! m_ReadPos(0) ==>m_ReadPos(4) , ByteToRead(4)"), 1u);
    // A typed read reports the missing block itself, then its read does again.
    EXPECT_FALSE(f.ReadInt(&v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(reports.Count("m_Buf is null"), 3u);
    EXPECT_EQ(reports.Count("is invalid file!"), 2u);
    // A string read stops at its checks.
    int required = -5;
    EXPECT_FALSE(f.ReadCString(buf, sizeof buf, &required));
    EXPECT_EQ(reports.Count("m_Buf is null"), 4u);
    EXPECT_EQ(reports.Count("size is invalid"), 0u);
}

TEST(MemoryFile, LengthPrefixedStrings) {
    TempDir dir;
    ByteWriter w;
    w.LengthString(std::string(16, 'x'))     // does not fit 16
        .LengthString(std::string(15, 'y'))  // fits exactly
        .LengthString("")                    // empty
        .I32(-3)                             // negative
        .I32(50)
        .Bytes("short", 5);  // longer than the file
    EngineMemoryFile f;
    ASSERT_TRUE(f.Load(dir.Write("s.bin", w.Str())));
    char buf[16];
    int required = 0;
    EXPECT_FALSE(f.ReadCString(buf, 16, &required));
    EXPECT_EQ(required, 17);
    EXPECT_EQ(f.GetPosition(), 0);
    ASSERT_TRUE(f.Skip(4 + 16));
    EXPECT_TRUE(f.ReadCString(buf, 16, &required));
    EXPECT_EQ(required, 16);
    EXPECT_EQ(std::string(buf), std::string(15, 'y'));
    EXPECT_TRUE(f.ReadCString(buf, 16, &required));
    EXPECT_EQ(required, 1);
    EXPECT_STREQ(buf, "");
    int at = f.GetPosition();
    EXPECT_FALSE(f.ReadCString(buf, 16, &required));
    EXPECT_EQ(required, -3);
    EXPECT_EQ(f.GetPosition(), at);
    ASSERT_TRUE(f.Skip(4));
    std::string s = "unchanged";
    EXPECT_FALSE(f.ReadString(s));
    EXPECT_EQ(s, "unchanged");
    EXPECT_EQ(f.GetPosition(), at + 4);
    EXPECT_FALSE(f.ReadCString(nullptr, 16, &required));
    EXPECT_FALSE(f.ReadCString(buf, 0, &required));
    EXPECT_FALSE(f.ReadCString(buf, 16, nullptr));
}

TEST(MemoryFile, LoadsFromPacks) {
    TempDir dir;
    testsupport::GemPackWriter w;
    w.Add("table.bin", std::string("\x2A\x00\x00\x00", 4));
    ASSERT_TRUE(w.Write(dir.Join("d.pak")));
    dir.Write("gem.cfg", testsupport::GemConfigLine("\\d\\", "d.pak"));
    GemFileSystemConfig cfg;
    cfg.usePacks = cfg.mapPacks = cfg.createMapping = true;
    cfg.baseFolder = dir.Path();
    GemFileSystem fs(cfg);
    EngineMemoryFile f;
    ASSERT_TRUE(f.Load(dir.Path() + "\\d\\table.bin"));
    int32_t v = 0;
    EXPECT_TRUE(f.ReadInt(&v));
    EXPECT_EQ(v, 42);
}

TEST(MemoryFile, BufferPoolPicksTheSmallestFittingBlock) {
    MemoryFileBufferPool pool;
    EXPECT_EQ(pool.FreeCapacities(), (std::vector<uint32_t>{0x40000, 0x100000, 0x100000, 0x500000}));
    MemoryFileBlock* a = pool.Acquire(300000);
    EXPECT_EQ(a->capacity, 0x100000u);
    EXPECT_EQ(pool.FreeCapacities(), (std::vector<uint32_t>{0x40000, 0x100000, 0x500000}));
    MemoryFileBlock* big = pool.Acquire(6000000);
    EXPECT_EQ(big->capacity, 6000000u);
    pool.Release(big);  // above the kept maximum: freed
    EXPECT_EQ(pool.FreeCount(), 3u);
    pool.Release(a);
    EXPECT_EQ(pool.FreeCapacities(), (std::vector<uint32_t>{0x40000, 0x100000, 0x500000, 0x100000}));
    MemoryFileBlock* small = pool.Acquire(10);
    EXPECT_EQ(small->capacity, 0x40000u);
    pool.Release(small);
}

TEST(MemoryFile, InstanceIdsStepByFiveAndRestartOnlyAtSixtyThousand) {
    // Each call adds 5 and hands out the sum; only the sum 60,000 restarts the counter at 10,000.
    struct Case {
        int start;
        std::vector<int> ids;
    } cases[] = {
        {1, {6, 11, 16}},
        {59990, {59995, 60000, 10005, 10010}},
        {59996, {60001, 60006}},  // counting from 1 passes 60,000 without landing on it
    };
    for (const Case& c : cases) {
        ResetInstanceIdsForTesting(c.start);
        for (int id : c.ids) EXPECT_EQ(NextInstanceId(), id) << "from " << c.start;
    }
    ResetInstanceIdsForTesting();
}

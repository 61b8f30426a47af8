/*
 * Checks the binary table readers against small files written to a temporary folder. The tests
 * give each competing file a different record count, so the count tells which file was read. They
 * cover file names, damaged and empty files, block and stream reading, mode and translation
 * variants, sub-records, packs and oversized files. Table mode, feature switches and the log sink
 * are shared by the whole process, so a test that changes one has to put it back before the next
 * test runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "fixtures/GemPackWriter.h"
#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CBinTableReader.h"

using testsupport::TableWriter;
using testsupport::TempDir;

namespace {

// A table of n 8-byte records whose first word is the record number.
TableWriter Numbered(int n) {
    // Record i holds 100 + i and then -i, so Numbered(3) has the first words 100, 101 and 102 and
    // is 24 bytes long.
    TableWriter w(8);
    for (int i = 0; i < n; ++i) w.Add().I32(0, 100 + i).I32(4, -i);
    return w;
}

// Joins just the two low bytes, low byte first, which is enough for the small values used here.
// The record must exist: one out of range has null data.
int32_t FirstWord(const TableRecord& r) {
    return static_cast<int32_t>(r.data()[0] | r.data()[1] << 8);
}

// The destructor sets mode 0, not the mode found before, so these guards must not be nested. It
// also runs when a failed ASSERT leaves the test early.
struct ModeGuard {
    explicit ModeGuard(int mode) { SetTableMode(mode); }
    ~ModeGuard() { SetTableMode(0); }
};

// Clears old values and names first, so switches left by other tests cannot affect the redirect,
// and clears the values again at the end.
struct TranslationGuard {
    explicit TranslationGuard(const std::string& folder) {
        CFeatureSwitch& fs = CFeatureSwitch::Instance();
        fs.ClearValues();
        fs.ResetValueNames();
        fs.SetInt("TRANSMODE", 1);
        fs.SetString("TRANSMODEDIR", folder);
    }
    ~TranslationGuard() { CFeatureSwitch::Instance().ClearValues(); }
};

}  // namespace

// Each file holds the same valid bytes, so a refusal can come from the name alone. The last
// extension decides, in any letter case: "t.bin.bak" is refused.
TEST(BinTableReader, ExtensionTest) {
    TempDir dir;
    const std::string bytes = Numbered(2).Bytes();
    struct Case {
        const char* name;
        bool loads;
    } cases[] = {
        {"t.bin", true},  {"T.BIN", true},  {"t.Bin", true},
        {"t.cph", false}, {"noext", false}, {"t.bin.bak", false},
    };
    for (const Case& c : cases) {
        dir.Write(c.name, bytes);
        // The separator is a backslash although the file was written through TempDir, so the
        // loaders have to resolve such paths too.
        const std::string path = dir.Path() + "\\" + c.name;
        for (int op = 0; op < 5; ++op) {
            CBinTableReader r(8);
            bool ok = op == 0   ? r.Load(path.c_str())
                      : op == 1 ? r.LoadDirect(path.c_str())
                      : op == 2 ? r.LoadModeVariant(path.c_str())
                      : op == 3 ? r.LoadModeVariantDirect(path.c_str())
                                : r.LoadIfExists(path.c_str());
            EXPECT_EQ(ok, c.loads) << c.name << " op " << op;
            EXPECT_EQ(r.RecordCount(), c.loads ? 2u : 0u) << c.name << " op " << op;
        }
    }
    // ReadFile has no extension test.
    CBinTableReader r(8);
    // The -1 asks for all records up to the end of the file.
    EXPECT_TRUE(r.ReadFile((dir.Path() + "\\t.cph").c_str(), -1));
    EXPECT_EQ(r.RecordCount(), 2u);
}

// A file that ends inside a record fails, yet its whole records stay readable: half.bin has 20
// bytes, giving 2 records and 4 bytes over. An empty file is a valid table of no records.
TEST(BinTableReader, WholeShortAndEmptyFiles) {
    TempDir dir;
    TableWriter half = Numbered(2);
    half.Append("\x01\x02\x03\x04");  // 2.5 records
    dir.Write("half.bin", half.Bytes());
    TableWriter plusOne = Numbered(3);
    plusOne.Append("x");
    dir.Write("plus.bin", plusOne.Bytes());
    dir.Write("empty.bin", "");
    dir.Write("whole.bin", Numbered(3).Bytes());

    struct Case {
        const char* file;
        bool ok;
        size_t records;
    } cases[] = {
        {"half.bin", false, 2}, {"plus.bin", false, 3}, {"empty.bin", true, 0}, {"whole.bin", true, 3}};
    std::vector<std::string> log;
    // The sink writes to a local vector by reference, so it has to be removed before that vector
    // goes out of scope.
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    for (const Case& c : cases) {
        const std::string path = dir.Path() + "\\" + c.file;
        CBinTableReader a(8), b(8), e(8);
        EXPECT_EQ(a.Load(path.c_str()), c.ok) << c.file;
        EXPECT_EQ(a.RecordCount(), c.records) << c.file;
        EXPECT_EQ(b.LoadDirect(path.c_str()), c.ok) << c.file;
        EXPECT_EQ(b.RecordCount(), c.records) << c.file;
        EXPECT_EQ(e.LoadIfExists(path.c_str()), c.ok) << c.file;
        // Block loading keeps nothing to count afterwards, so the callback adds up the records;
        // those ahead of a broken end must be handed over too.
        size_t taken = 0;
        EXPECT_EQ(
            CBinTableReader(8).LoadInBlocks(path.c_str(), [&](const uint8_t*, size_t n) { taken += n; }),
            c.ok)
            << c.file;
        EXPECT_EQ(taken, c.records) << c.file;
    }
    SetClientLogSink(nullptr);
    // One line per faulty file, none for whole or empty ones.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("half.bin"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("plus.bin"), std::string::npos) << log[1];
    CBinTableReader r(8);
    ASSERT_FALSE(r.Load((dir.Path() + "\\half.bin").c_str()));
    ASSERT_EQ(r.RecordCount(), 2u);
    EXPECT_EQ(FirstWord(r.Record(0)), 100);
    EXPECT_EQ(FirstWord(r.Record(1)), 101);
    // Reading past the last record gives a record with null data; the half record is not
    // reachable.
    EXPECT_EQ(r.Record(2).data(), nullptr);

    // A missing file fails in each loader tried, and so does a null path.
    CBinTableReader missing(8);
    EXPECT_FALSE(missing.Load((dir.Path() + "\\none.bin").c_str()));
    EXPECT_FALSE(missing.LoadDirect((dir.Path() + "\\none.bin").c_str()));
    EXPECT_FALSE(missing.LoadIfExists((dir.Path() + "\\none.bin").c_str()));
    EXPECT_FALSE(missing.Load(nullptr));
    EXPECT_FALSE(missing.LoadInBlocks((dir.Path() + "\\none.bin").c_str(), [](const uint8_t*, size_t) {}));
}

TEST(BinTableReader, BlocksHandOverEveryRecordInOrder) {
    TempDir dir;
    // Records of a size that does not divide a block, over several blocks.
    constexpr size_t kSize = 776;
    constexpr int kCount = 3000;
    TableWriter w(kSize);
    // Each record carries its number in the first word and the negated number in the last, so a
    // record cut at the wrong place shows up as a mismatch.
    for (int i = 0; i < kCount; ++i) w.Add().I32(0, i).I32(kSize - 4, -i);
    const std::string path = dir.Write("big.bin", w.Bytes());
    std::vector<int32_t> ids;
    size_t blocks = 0;
    ASSERT_TRUE(CBinTableReader(kSize).LoadInBlocks(path.c_str(), [&](const uint8_t* records, size_t n) {
        ++blocks;
        for (size_t i = 0; i < n; ++i) {
            // The pointer is used inside the callback alone, and memcpy reads the words without
            // asking for alignment.
            const uint8_t* r = records + i * kSize;
            int32_t first, last;
            std::memcpy(&first, r, 4);
            std::memcpy(&last, r + kSize - 4, 4);
            // A record whose ends disagree is stored as -1, which fails the order check below.
            ids.push_back(first == -last ? first : -1);
        }
    }));
    // With a single block no record could cross a block boundary, and the test would prove nothing
    // about it.
    EXPECT_GT(blocks, 1u);
    ASSERT_EQ(ids.size(), size_t{kCount});
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(ids[i], i);
}

TEST(BinTableReader, ReadFileCountAndStream) {
    TempDir dir;
    const std::string path = dir.Write("t.bin", Numbered(5).Bytes());
    CBinTableReader r(8);
    EXPECT_TRUE(r.ReadFile(path.c_str(), 3));
    EXPECT_EQ(r.RecordCount(), 3u);

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    CBinTableReader s(8);
    // Successive reads from one stream append: 2 records, then the remaining 3, make 5. Asking for
    // one more at the end of the stream fails.
    EXPECT_TRUE(s.ReadRecords(f, 2));
    EXPECT_TRUE(s.ReadRecords(f, -1));
    EXPECT_EQ(s.RecordCount(), 5u);
    EXPECT_FALSE(s.ReadRecords(f, 1)) << "a stream at its end";
    std::fclose(f);
    EXPECT_EQ(FirstWord(s.Record(4)), 104);
}

TEST(BinTableReader, ModeVariants) {
    TempDir dir;
    dir.Write("Monster.bin", Numbered(1).Bytes());
    dir.Write("Monster_Normal.bin", Numbered(2).Bytes());
    dir.Write("Portal.bin", Numbered(1).Bytes());
    dir.Write("Text.bin", Numbered(1).Bytes());
    const std::string monster = dir.Path() + "\\Monster.bin";

    // These cases test names alone; the files need not exist. Mode 2 adds _Normal and mode 4 adds
    // _Drop, each with tables it leaves out, such as Text.bin in mode 2 and Portal.bin in mode 4.
    // Mode 3 returns the path unchanged, and modes 0, 1, 5 and 6 give no variant. The extension
    // matches in any case but is written back as ".bin".
    struct Case {
        int mode;
        const char* path;
        const char* variant;  // expected name, "" for none
    } cases[] = {
        {0, "\\data\\Monster.bin", ""},
        {1, "\\data\\Monster.bin", ""},
        {2, "\\data\\Monster.bin", "\\data\\Monster_Normal.bin"},
        {2, "\\data\\MONSTER.BIN", "\\data\\MONSTER_Normal.bin"},
        {2, "\\data\\npc.bin", "\\data\\npc_Normal.bin"},
        {3, "\\data\\Monster.bin", "\\data\\Monster.bin"},
        {4, "\\data\\Monster.bin", "\\data\\Monster_Drop.bin"},
        {4, "\\data\\Portal.bin", ""},
        {4, "\\data\\ItemWeapon.bin", ""},
        {2, "\\data\\Portal.bin", "\\data\\Portal_Normal.bin"},
        {5, "\\data\\Monster.bin", ""},
        {6, "\\data\\Monster.bin", ""},
        {2, "\\data\\Text.bin", ""},
        {2, "\\data\\Monster.cph", ""},
        {2, "Monster.bin", "Monster_Normal.bin"},
    };
    for (const Case& c : cases) {
        ModeGuard mode(c.mode);
        EXPECT_EQ(MakeModeTableFileName(c.path), c.variant) << "mode " << c.mode << " " << c.path;
    }

    // A value out of range leaves the mode as it was. No guard is used here, so the mode is set
    // back to 0 by hand.
    SetTableMode(2);
    SetTableMode(7);  // out of range: ignored
    EXPECT_EQ(GetTableMode(), 2);
    SetTableMode(-1);
    EXPECT_EQ(GetTableMode(), 2);
    SetTableMode(0);

    {
        ModeGuard mode(2);
        CBinTableReader a(8), b(8);
        EXPECT_TRUE(a.LoadModeVariant(monster.c_str()));
        EXPECT_EQ(a.RecordCount(), 2u) << "the _Normal file";
        EXPECT_TRUE(b.LoadModeVariantDirect(monster.c_str()));
        EXPECT_EQ(b.RecordCount(), 2u);
        CBinTableReader plain(8);
        EXPECT_TRUE(plain.Load(monster.c_str())) << "plain loaders ignore the mode";
        EXPECT_EQ(plain.RecordCount(), 1u);
    }
    {
        // Mode 4 looks for Monster_Drop.bin, which was not written, and does not fall back to the
        // plain file.
        ModeGuard mode(4);
        CBinTableReader a(8), b(8);
        EXPECT_FALSE(a.LoadModeVariant(monster.c_str())) << "variant missing although the plain file exists";
        EXPECT_FALSE(b.LoadModeVariantDirect(monster.c_str()));
    }
    // Mode 1 has no variant name and mode 3 names the same file, so both end up loading the plain
    // table.
    for (int m : {1, 3}) {
        ModeGuard mode(m);
        CBinTableReader a(8);
        EXPECT_TRUE(a.LoadModeVariantDirect(monster.c_str()));
        EXPECT_EQ(a.RecordCount(), 1u) << "mode " << m;
    }
}

TEST(BinTableReader, TranslationFolder) {
    TempDir data, trans;
    data.Write("Text.bin", Numbered(1).Bytes());
    data.Write("EtcSound.bin", Numbered(1).Bytes());
    data.Write("Only.bin", Numbered(1).Bytes());
    // The copies lie under "data/" in the translation folder, while the originals sit directly in
    // their own folder. Three records against one show which was read.
    trans.Write("data/Text.bin", Numbered(3).Bytes());
    trans.Write("data/EtcSound.bin", Numbered(3).Bytes());
    TranslationGuard guard(trans.Path());

    CBinTableReader text(8), etc(8), only(8), ifExists(8);
    EXPECT_TRUE(text.Load((data.Path() + "\\Text.bin").c_str()));
    EXPECT_EQ(text.RecordCount(), 3u) << "the translation folder's copy";
    EXPECT_TRUE(etc.LoadDirect((data.Path() + "\\EtcSound.bin").c_str()));
    EXPECT_EQ(etc.RecordCount(), 1u) << "direct loads never redirect";
    EXPECT_TRUE(only.Load((data.Path() + "\\Only.bin").c_str()));
    EXPECT_EQ(only.RecordCount(), 1u) << "no copy: the shipped file";
    EXPECT_FALSE(ifExists.LoadIfExists((data.Path() + "\\Missing.bin").c_str()));

    // The switch is looked up at each load, so clearing it takes effect without a new setup.
    CFeatureSwitch::Instance().ClearValues();
    CBinTableReader off(8);
    EXPECT_TRUE(off.Load((data.Path() + "\\Text.bin").c_str()));
    EXPECT_EQ(off.RecordCount(), 1u) << "switched off";
}

TEST(BinTableReader, SubRecords) {
    TempDir dir;
    // Failures are expected below, so log output to stderr is silenced until the end of the test.
    SetClientLogToStderr(false);
    // Record size 8, sub-record size 4.
    TableWriter w(8);
    // Each record is followed by a count and then that many 4-byte sub-records; the first one has
    // two, 11 and 12.
    w.Add().I32(0, 1);
    w.AppendI32(2).AppendI32(11).AppendI32(12);
    w.Add().I32(0, 2);
    w.AppendI32(0);
    w.Add().I32(0, 3);
    // A negative count is read as none, so the next record starts straight after it.
    w.AppendI32(-5);
    w.Add().I32(0, 4);
    w.AppendI32(1).AppendI32(41);
    const std::string good = dir.Write("good.bin", w.Bytes());

    CBinTableSubRecordReader r(8, 4);
    ASSERT_TRUE(r.LoadWithSubRecords(good.c_str()));
    ASSERT_EQ(r.RecordCount(), 4u);
    const size_t expected[] = {2, 0, 0, 1};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.SubRecordCount(i), expected[i]) << i;
    EXPECT_EQ(FirstWord(r.SubRecord(0, 1)), 12);
    EXPECT_EQ(FirstWord(r.SubRecord(3, 0)), 41);
    EXPECT_EQ(r.SubRecord(1, 0).data(), nullptr);

    // A count far beyond the file keeps the whole sub-records there are and fails.
    TableWriter hostile(8);
    hostile.Add().I32(0, 1);
    // The count promises 0x7FFFFFFF sub-records, but 6 bytes follow: one whole sub-record and 2
    // bytes over.
    hostile.AppendI32(0x7FFFFFFF).AppendI32(7).Append("\x01\x02");
    CBinTableSubRecordReader h(8, 4);
    EXPECT_FALSE(h.LoadWithSubRecords(dir.Write("hostile.bin", hostile.Bytes()).c_str()));
    ASSERT_EQ(h.RecordCount(), 1u);
    EXPECT_EQ(h.SubRecordCount(0), 1u);

    // A record without its count is not passed on.
    TableWriter noCount(8);
    noCount.Add().I32(0, 1);
    noCount.AppendI32(0);
    // The second record is complete but the file ends before its count. It is dropped and the load
    // still succeeds, unlike the next case, where 3 stray bytes make it fail.
    noCount.Add().I32(0, 2);
    CBinTableSubRecordReader n(8, 4);
    EXPECT_TRUE(n.LoadWithSubRecords(dir.Write("nocount.bin", noCount.Bytes()).c_str()));
    EXPECT_EQ(n.RecordCount(), 1u);

    // A file that ends inside a record.
    TableWriter cut(8);
    cut.Add().I32(0, 1);
    cut.AppendI32(0).Append("abc");
    CBinTableSubRecordReader c(8, 4);
    EXPECT_FALSE(c.LoadWithSubRecords(dir.Write("cut.bin", cut.Bytes()).c_str()));
    EXPECT_EQ(c.RecordCount(), 1u);

    CBinTableSubRecordReader e(8, 4);
    EXPECT_TRUE(e.LoadWithSubRecords(dir.Write("empty.bin", "").c_str()));
    EXPECT_EQ(e.RecordCount(), 0u);
    SetClientLogToStderr(true);
}

TEST(BinTableReader, TablesAreLooseFilesEvenWithPacksOn) {
    TempDir dir;
    // The pack's key occurs in every table path below.
    testsupport::GemPackWriter pack;
    // The pack holds 5 records for Both.bin and the loose file 2, so a read from the pack would
    // show in the count.
    pack.Add("both.bin", Numbered(5).Bytes()).Add("packonly.bin", Numbered(4).Bytes());
    ASSERT_TRUE(pack.Write(dir.Join("data.pak")));
    dir.Write("gem.cfg", testsupport::GemConfigLine("\\data\\", "data.pak"));
    dir.Write("data/Both.bin", Numbered(2).Bytes());
    // The four zero bytes are the sub-record count that LoadWithSubRecords expects after the
    // record.
    dir.Write("data/Sub.bin", Numbered(1).Bytes() + std::string(4, '\0'));
    GemFileSystemConfig config;
    config.usePacks = true;
    config.mapPacks = true;
    config.createMapping = true;
    config.baseFolder = dir.Path() + "/";
    // Constructing it also makes it the current instance, which is checked below before any table
    // is loaded.
    GemFileSystem files(config);
    ASSERT_EQ(files.ConfigResult(), 0);
    ASSERT_EQ(GemFileSystem::Instance(), &files);

    // Compared with the count at the end, as the reporter is shared and may already hold reports.
    const int reportsBefore = CBugReport::Current().GetReportCount();
    const std::string base = dir.Path() + "\\data\\";
    for (int op = 0; op < 3; ++op) {
        SCOPED_TRACE(op);
        auto load = [op](CBinTableReader& r, const std::string& path) {
            return op == 0   ? r.Load(path.c_str())
                   : op == 1 ? r.LoadDirect(path.c_str())
                             : r.LoadIfExists(path.c_str());
        };
        CBinTableReader both(8), packOnly(8), missing(8);
        EXPECT_TRUE(load(both, base + "Both.bin"));
        EXPECT_EQ(both.RecordCount(), 2u) << "the loose file, not the pack's entry";
        // The table exists in the pack alone, so it counts as missing.
        EXPECT_FALSE(load(packOnly, base + "PackOnly.bin"));
        EXPECT_EQ(packOnly.RecordCount(), 0u);
        EXPECT_FALSE(load(missing, base + "Missing.bin"));
    }
    CBinTableSubRecordReader sub(8, 4);
    EXPECT_TRUE(sub.LoadWithSubRecords((base + "Sub.bin").c_str()));
    EXPECT_EQ(sub.RecordCount(), 1u);
    EXPECT_EQ(CBugReport::Current().GetReportCount(), reportsBefore) << "a missing table is no bug";
}

TEST(BinTableReader, ATableOverTwoGigabytesIsLoggedAndNotRead) {
    TempDir dir;
    const std::string path = dir.Write("Huge.bin", "");
    // The size, 2,147,483,656 bytes, is a multiple of 8, so the refusal cannot come from a partial
    // record.
    ASSERT_EQ(truncate(path.c_str(), (1LL << 31) + 8), 0);  // sparse: no disk space is taken
    std::vector<std::string> log;
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    CBinTableReader r(8);
    EXPECT_FALSE(r.Load((dir.Path() + "\\Huge.bin").c_str()));
    SetClientLogSink(nullptr);
    EXPECT_EQ(r.RecordCount(), 0u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Huge.bin"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("over 2 GB"), std::string::npos) << log[0];
}

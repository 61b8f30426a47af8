#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/GemFileSystem.h"
#include "fixtures/GemPackWriter.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "support/TempDir.h"

using testsupport::GemConfigLine;
using testsupport::GemPackWriter;
using testsupport::TempDir;

namespace {

struct Mode {
    bool map;
    bool createMapping;
};

GemFileSystemConfig Config(const TempDir& dir, Mode mode = {false, false}) {
    GemFileSystemConfig c;
    c.usePacks = true;
    c.mapPacks = mode.map;
    c.createMapping = mode.createMapping;
    c.baseFolder = dir.Path() + "/";
    return c;
}

std::string ReadAll(GemFileSystem& fs, const std::string& path) {
    GemFile* f = fs.Open(path);
    if (!f) return "<null>";
    std::string out(static_cast<size_t>(fs.GetSize(f)), '\0');
    bool ok = fs.Read(f, out.data(), out.size());
    fs.Close(f);
    return ok ? out : "<short>";
}

class LogCapture {
public:
    LogCapture() {
        SetClientLogToStderr(false);
        SetClientLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
    }
    bool Contains(std::string_view text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(GemFileSystem, ConfigGrammar) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view line;
        bool parsed;
        const char* key;
        const char* file;
        const char* folder;
    };
    const Case cases[] = {
        {"Model=Model.pak\n"sv, true, "model", "model.pak", ""},
        {" \t key \t= \t a.pak \t: \t Packs\\Sub\\\n"sv, true, "key", "a.pak", "packs\\sub\\"},
        {"k=a.pak:dir\\\r\n"sv, true, "k", "a.pak",
         "dir\\"},  // the CR of a CRLF line is not part of the folder
        {"k=a.pak:dir with blanks\\\n"sv, true, "k", "a.pak", "dir with blanks\\"},
        {"k=a.pak:dir\fjunk"sv, true, "k", "a.pak", "dir"},
        {"k=a.pak:dir\fjunk\n"sv, true, "k", "a.pak", "dir\fjunk"},  // a LF comes first
        {"k=a.pak junk"sv, true, "k", "a.pak", ""},
        {"k=a.pak"sv, true, "k", "a.pak", ""},
        {"# comment = x.pak\n"sv, false, "", "", ""},
        {"\n"sv, false, "", "", ""},
        {"   \t\r\n"sv, false, "", "", ""},
        {"key a.pak\n"sv, false, "", "", ""},
        {"key\n"sv, false, "", "", ""},
        {"=a.pak\n"sv, false, "", "", ""},  // an empty key would match every path
        {"k=\n"sv, false, "", "", ""},
        {"k=:dir\n"sv, false, "", "", ""},
        {"k\0ey=a.pak\n"sv, false, "", "", ""},  // a NUL ends the line
        {"\x01\xff\x80=\xfe.pak\n"sv, true, "\x01\xff\x80", "\xfe.pak", ""},
    };
    for (const Case& c : cases) {
        GemConfigEntry out;
        SCOPED_TRACE(std::string(c.line));
        ASSERT_EQ(GemFileSystem::ParseConfigLine(c.line, out), c.parsed);
        if (!c.parsed) continue;
        EXPECT_EQ(out.key, c.key);
        EXPECT_EQ(out.file, c.file);
        EXPECT_EQ(out.folder, c.folder);
    }
}

TEST(GemFileSystem, ConfigFileSkipsBinaryLinesAndASignature) {
    TempDir dir;
    GemPackWriter a, b;
    a.Add("x.txt", "from-a");
    b.Add("x.txt", "from-b");
    ASSERT_TRUE(a.Write(dir.Join("a.pak")));
    ASSERT_TRUE(b.Write(dir.Join("b.pak")));
    std::string cfg = "\xEF\xBB\xBF" + GemConfigLine("\\a\\", "a.pak");
    cfg += std::string("\x7f\x10=\x05\x06\n\0\0garbage\n", 16);
    cfg += GemConfigLine("\\b\x01\\", "b.pak");
    cfg += GemConfigLine("\\b\\", "b.pak", "\x02");
    dir.Write("gem.cfg", cfg);
    LogCapture log;
    GemFileSystem fs(Config(dir));
    EXPECT_EQ(fs.ConfigResult(), 0);
    EXPECT_EQ(fs.RegisteredPackCount(), 1u);
    EXPECT_EQ(ReadAll(fs, dir.Path() + "\\a\\x.txt"), "from-a");
    for (int line : {2, 4, 5})
        EXPECT_TRUE(log.Contains("gem.cfg line " + std::to_string(line) + " holds binary bytes"));
}

TEST(GemFileSystem, LookupGoesThroughTheStoredBucketAndHash) {
    TempDir dir;
    GemPackWriter w;
    w.Add("moved.txt", "M").Add("rehashed.txt", "R").Add("plain.txt", "P");
    w.Entries()[0].bucket = (w.Entries()[0].bucket + 1) & 0x7F;
    w.Entries()[1].hash ^= 0x100;  // same bucket, other hash
    ASSERT_TRUE(w.Write(dir.Join("p.pak")));
    dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
    GemFileSystem fs(Config(dir, {true, true}));
    EXPECT_EQ(fs.Open(dir.Path() + "\\p\\moved.txt"), nullptr);
    EXPECT_EQ(fs.Open(dir.Path() + "\\p\\rehashed.txt"), nullptr);
    EXPECT_EQ(ReadAll(fs, dir.Path() + "\\P\\PLAIN.TXT"), "P");
}

TEST(GemFileSystem, HashAndIndexPath) {
    EXPECT_EQ(GemPackIndex::HashName(""), 5381u);
    EXPECT_EQ(GemPackIndex::HashName("a"), 5381u * 33 + 'a');
    EXPECT_EQ(GemPackIndex::HashName("ABC"), GemPackIndex::HashName("abc"));
    // Bytes above 0x7F count as negative.
    EXPECT_EQ(GemPackIndex::HashName("\xB0"), 5381u * 33 - 0x50u);
    EXPECT_EQ(GemPackIndex::IndexPathOf("c:\\game\\data.pak"), "c:\\game\\data.gel");
    EXPECT_EQ(GemPackIndex::IndexPathOf("dir.v2\\data"), "dir.v2\\data.gel");
}

TEST(GemFileSystem, MissingConfigReadsLooseFiles) {
    TempDir dir;
    dir.Write("Loose.txt", "loose");
    GemFileSystem fs(Config(dir));
    EXPECT_EQ(fs.ConfigResult(), 2);
    EXPECT_EQ(ReadAll(fs, dir.Join("Loose.txt")), "loose");
    EXPECT_EQ(fs.Open(dir.Join("missing.txt")), nullptr);
}

class GemPackModes : public ::testing::TestWithParam<Mode> {};

TEST_P(GemPackModes, ServesEntriesByPathAndKeepsPacksApart) {
    TempDir dir;
    GemPackWriter model;
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    model.Add("hero\\body.gmf", "BODY-BYTES").Add("hero\\head.gmf", "HEAD").AddHidden("hero\\ghost.gmf");
    model.Add("hero\\big.gtx", big);
    for (int i = 0; i < 300; ++i) model.Add("filler" + std::to_string(i) + ".bin", std::string(i % 7, 'x'));
    ASSERT_TRUE(model.Write(dir.Join("packs/model.pak")));
    GemPackWriter sky;
    sky.Add("cloud.gtx", "CLOUD");
    ASSERT_TRUE(sky.Write(dir.Join("sky.pak")));
    dir.Write("gem.cfg",
              GemConfigLine("\\model\\", "model.pak", "packs\\") + GemConfigLine("\\sky\\", "SKY.PAK"));
    dir.Write("model/hero/loose.gmf", "LOOSE");
    dir.Write("other/plain.txt", "PLAIN");

    GemFileSystem fs(Config(dir, GetParam()));
    EXPECT_EQ(fs.ConfigResult(), 0);
    const std::string base = dir.Path();
    EXPECT_EQ(ReadAll(fs, base + "\\Model\\Hero\\Body.GMF"), "BODY-BYTES");
    EXPECT_EQ(ReadAll(fs, base + "/model/hero/head.gmf"), "HEAD");
    EXPECT_EQ(ReadAll(fs, base + "\\model\\hero\\big.gtx"), big);
    EXPECT_EQ(ReadAll(fs, base + "\\sky\\cloud.gtx"), "CLOUD");
    for (int i : {0, 150, 299})
        EXPECT_EQ(ReadAll(fs, base + "\\model\\filler" + std::to_string(i) + ".bin"),
                  std::string(i % 7, 'x'));
    // In a pack's key but not in the pack: no fall-back to the loose file of the same path.
    EXPECT_EQ(fs.Open(base + "\\model\\hero\\loose.gmf"), nullptr);
    EXPECT_EQ(GemFileSystem::GetLastError(), kGemFileNotFound);
    // Listed but kept out of the name table.
    EXPECT_EQ(fs.Open(base + "\\model\\hero\\ghost.gmf"), nullptr);
    EXPECT_EQ(ReadAll(fs, base + "/other/plain.txt"), "PLAIN");

    std::string mixed = base + "\\MODEL\\Hero\\Body.gmf";
    EXPECT_EQ(fs.GetFileSize(mixed), 10u);
    EXPECT_EQ(mixed.substr(base.size()), "\\model\\hero\\body.gmf");
    std::string missing = base + "\\model\\nothing";
    EXPECT_EQ(fs.GetFileSize(missing), 0u);

    GemPack* folder = fs.OpenFolder("\\MODEL\\");
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(folder->Index(), nullptr);
    const auto& entries = folder->Index()->Entries();
    ASSERT_EQ(entries.size(), 304u);
    EXPECT_EQ(entries[2].name, "hero\\ghost.gmf");
    EXPECT_TRUE(entries[2].IsHidden());
    fs.CloseFolder(folder);
    EXPECT_EQ(fs.OpenFolder("\\model"), nullptr);  // whole keys only
}

INSTANTIATE_TEST_SUITE_P(Modes, GemPackModes,
                         ::testing::Values(Mode{false, false}, Mode{true, false}, Mode{true, true}));

TEST(GemFileSystem, FirstOpenKeyWinsBeforeRegisteredPacks) {
    TempDir dir;
    GemPackWriter a, b;
    a.Add("b\\x.txt", "from-a");
    b.Add("x.txt", "from-b");
    ASSERT_TRUE(a.Write(dir.Join("a.pak")));
    ASSERT_TRUE(b.Write(dir.Join("b.pak")));
    dir.Write("gem.cfg", GemConfigLine("\\a\\", "a.pak") + GemConfigLine("\\b\\", "b.pak"));
    GemFileSystem fs(Config(dir));
    const std::string base = dir.Path();
    // Only b is open: it wins although "\a\" comes first in key order.
    EXPECT_EQ(ReadAll(fs, base + "\\b\\x.txt"), "from-b");
    EXPECT_EQ(ReadAll(fs, base + "\\a\\b\\x.txt"), "from-b");
    EXPECT_FALSE(fs.IsPackOpen("\\a\\"));
}

TEST(GemFileSystem, ReadsSeeksAndStringsAtEntryEdges) {
    TempDir dir;
    std::string body = "0123456789";
    std::string strings;
    strings += std::string(
        "\x03\x00\x00\x00"
        "abc",
        7);
    strings += std::string("\xff\xff\xff\xff", 4);
    GemPackWriter w;
    w.Add("digits.bin", body)
        .Add("strings.bin", strings)
        .Add("long.bin", std::string("\x10\x00\x00\x00"
                                     "abc",
                                     7));
    ASSERT_TRUE(w.Write(dir.Join("p.pak")));
    dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
    dir.Write("loose.bin", body);

    for (Mode mode : {Mode{false, false}, Mode{true, true}}) {
        GemFileSystem fs(Config(dir, mode));
        for (const std::string& path : {dir.Path() + "\\p\\digits.bin", dir.Join("loose.bin")}) {
            SCOPED_TRACE(path);
            GemFile* f = fs.Open(path);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(fs.GetSize(f), 10);
            EXPECT_TRUE(fs.Seek(f, -4, 2));
            char buf[10] = {};
            size_t got = 0;
            // Past the end: the bytes there are delivered, but the read does not succeed.
            EXPECT_FALSE(fs.Read(f, buf, 10, &got));
            EXPECT_EQ(got, 4u);
            EXPECT_EQ(std::string(buf, 4), "6789");
            EXPECT_TRUE(fs.Seek(f, 2, 0));
            EXPECT_TRUE(fs.Seek(f, 3, 1));
            EXPECT_EQ(fs.Tell(f), 5);
            int32_t v = 0;
            EXPECT_TRUE(fs.ReadInt(f, &v));
            EXPECT_EQ(v, 0x38373635);
            EXPECT_FALSE(fs.ReadInt(f, &v));  // one byte left
            EXPECT_TRUE(fs.Seek(f, 0, 7));    // unknown origin: offset 0 only
            EXPECT_FALSE(fs.Seek(f, 1, 7));
            fs.Close(f);
        }
        GemFile* p = fs.Open(dir.Path() + "\\p\\digits.bin");
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(fs.Seek(p, 100, 0));  // cut to the entry's size
        EXPECT_EQ(fs.Tell(p), 10);
        EXPECT_FALSE(fs.Seek(p, -11, 2));
        char c;
        size_t got = 1;
        EXPECT_FALSE(fs.Read(p, &c, 1, &got));
        EXPECT_EQ(got, 0u);
        fs.Close(p);

        GemFile* s = fs.Open(dir.Path() + "\\p\\strings.bin");
        ASSERT_NE(s, nullptr);
        char small[4];
        int required = 0;
        EXPECT_FALSE(fs.ReadCString(s, small, 3, &required));  // 3 + 1 does not fit in 3
        EXPECT_EQ(required, 4);
        EXPECT_TRUE(fs.Seek(s, 0, 0));
        EXPECT_TRUE(fs.ReadCString(s, small, 4, &required));
        EXPECT_STREQ(small, "abc");
        EXPECT_FALSE(fs.ReadCString(s, small, 4, &required));
        EXPECT_EQ(required, -1);
        EXPECT_FALSE(fs.ReadCString(s, small, 4, &required));  // nothing left for the length
        EXPECT_EQ(required, 0);
        fs.Close(s);

        // The length says 16 but the entry holds 3: no stale bytes are taken as text.
        GemFile* l = fs.Open(dir.Path() + "\\p\\long.bin");
        std::string text = "keep";
        EXPECT_FALSE(fs.ReadString(l, text));
        EXPECT_EQ(text, "keep");
        fs.Close(l);
    }
}

TEST(GemFileSystem, CorruptPacksFailToOpen) {
    GemPackWriter good;
    good.Add("a.txt", "AAAA").Add("b.txt", "BB");
    const std::string index = good.IndexBytes();
    const std::string data = good.DataBytes();

    struct Case {
        const char* what;
        std::string index;
        std::string data;
        const char* log;
    };
    std::vector<Case> cases;
    auto patched = [&](size_t at, uint32_t v) {
        std::string s = index;
        GemPackWriter::PatchU32(s, at, v);
        return s;
    };
    cases.push_back({"index magic", patched(0, 0x10101011), data, "bad header"});
    cases.push_back({"stamp mismatch", patched(4, 1), data, "bad header"});
    cases.push_back({"short index", index.substr(0, 20), data, "bad header"});
    cases.push_back({"short data", index, data.substr(0, 6), "shorter than its header"});
    std::string data2 = data;
    GemPackWriter::PatchU32(data2, 0, 0x02020202);
    cases.push_back({"data magic", index, data2, "bad magic"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Mode mode : {Mode{false, false}, Mode{true, true}}) {
            TempDir dir;
            dir.Write("p.pak", c.data);
            dir.Write("p.gel", c.index);
            dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
            dir.Write("p/a.txt", "loose");
            LogCapture log;
            GemFileSystem fs(Config(dir, mode));
            EXPECT_EQ(fs.Open(dir.Path() + "\\p\\a.txt"), nullptr);
            std::string path = dir.Path() + "\\p\\a.txt";
            EXPECT_EQ(fs.GetFileSize(path), 0u);
            // The pack stays open and is handed out, but it has no usable index.
            GemPack* folder = fs.OpenFolder("\\p\\");
            ASSERT_NE(folder, nullptr);
            EXPECT_TRUE(!folder->Index() || !folder->Index()->IsOpen());
            fs.CloseFolder(folder);
            if (mode.map) {
                EXPECT_EQ(fs.ConfigResult(), kGemBadFormat);
            }
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

TEST(GemFileSystem, AnIndexEndingBeforeItsEntriesEndsTheClient) {
    GemPackWriter good;
    good.Add("a.txt", "AAAA").Add("b.txt", "BB");
    std::string three = good.IndexBytes();
    GemPackWriter::PatchU32(three, 8, 3);  // count 3, two entries held
    std::string huge = good.IndexBytes();
    GemPackWriter::PatchU32(huge, 8, 0xFFFFFFFF);
    std::string cut = good.IndexBytes();
    cut.resize(GemPackWriter::EntryOffset(1) + 100);  // the second entry is cut short

    for (const std::string& index : {three, huge, cut}) {
        for (Mode mode : {Mode{false, false}, Mode{true, true}}) {
            TempDir dir;
            dir.Write("p.pak", good.DataBytes());
            dir.Write("p.gel", index);
            dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
            std::vector<UINT> exits;
            win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
            win32::ClearMessageBoxHistory();
            LogCapture log;
            {
                GemFileSystem fs(Config(dir, mode));
                // Mapping mode reads the index at configuration, the other mode at the first open.
                EXPECT_EQ(fs.Open(dir.Path() + "\\p\\a.txt"), nullptr);
            }
            win32::SetExitProcessHook(nullptr);
            ASSERT_FALSE(exits.empty()) << "map " << mode.map;
            EXPECT_EQ(exits[0], static_cast<UINT>(EXIT_FAILURE));
            auto boxes = win32::MessageBoxHistory();
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0].text, "open gel file failed");
            EXPECT_EQ(boxes[0].caption, "error");
            EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
        }
    }
}

TEST(GemFileSystem, ADamagedEntryIsLeftOutAndTheRestOfThePackServes) {
    GemPackWriter good;
    good.Add("a.txt", "AAAA").Add("b.txt", "BB");
    const std::string index = good.IndexBytes();
    auto entry = [](size_t i, size_t field) { return GemPackWriter::EntryOffset(i) + field; };
    auto patched = [&](size_t at, uint32_t v) {
        std::string s = index;
        GemPackWriter::PatchU32(s, at, v);
        return s;
    };
    std::string noNul = index;
    for (size_t i = 0; i < 132; ++i) noNul[entry(0, 8) + i] = 'n';

    struct Case {
        const char* what;
        std::string index;
        const char* bad;
        const char* kept;
        const char* keptBytes;
        const char* log;
    } cases[] = {
        {"bucket 128", patched(entry(1, 0), 128), "b.txt", "a.txt", "AAAA", "bucket 128"},
        {"offset past data", patched(entry(0, 140), 0xFFFFFFF0), "a.txt", "b.txt", "BB", "runs past"},
        {"size past data", patched(entry(1, 144), 3), "b.txt", "a.txt", "AAAA", "runs past"},
        {"name without NUL", noNul, "a.txt", "b.txt", "BB", "no name terminator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Mode mode : {Mode{false, false}, Mode{true, true}}) {
            TempDir dir;
            dir.Write("p.pak", good.DataBytes());
            dir.Write("p.gel", c.index);
            dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
            dir.Write(std::string("p/") + c.bad, "loose");
            LogCapture log;
            GemFileSystem fs(Config(dir, mode));
            EXPECT_EQ(fs.Open(dir.Path() + "\\p\\" + c.bad), nullptr) << "no loose fall-back either";
            EXPECT_EQ(ReadAll(fs, dir.Path() + "\\p\\" + c.kept), c.keptBytes);
            if (mode.map) {
                EXPECT_EQ(fs.ConfigResult(), 0);
            }
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

TEST(GemFileSystem, ClosesLeastRecentlyUsedIdlePacksBeyondTheLimit) {
    TempDir dir;
    std::string cfg;
    for (int i = 0; i < 27; ++i) {
        GemPackWriter w;
        w.Add("f.txt", "pack" + std::to_string(i));
        std::string name = "p" + std::to_string(100 + i);
        ASSERT_TRUE(w.Write(dir.Join(name + ".pak")));
        cfg += GemConfigLine("\\" + name + "\\", name + ".pak");
    }
    dir.Write("gem.cfg", cfg);
    GemFileSystem fs(Config(dir));
    EXPECT_EQ(fs.OpenPackLimit(), 25);
    GemFile* held = fs.Open(dir.Path() + "\\p100\\f.txt");  // the oldest, but in use
    ASSERT_NE(held, nullptr);
    for (int i = 1; i < 26; ++i)
        EXPECT_EQ(ReadAll(fs, dir.Path() + "\\p" + std::to_string(100 + i) + "\\f.txt"),
                  "pack" + std::to_string(i));
    EXPECT_EQ(fs.OpenPackCount(), 26u);
    EXPECT_EQ(ReadAll(fs, dir.Path() + "\\p126\\f.txt"), "pack26");
    EXPECT_EQ(fs.OpenPackCount(), 22u);
    EXPECT_TRUE(fs.IsPackOpen("\\p100\\"));
    for (int i = 101; i <= 105; ++i) EXPECT_FALSE(fs.IsPackOpen("\\p" + std::to_string(i) + "\\"));
    EXPECT_TRUE(fs.IsPackOpen("\\p106\\"));
    char buf[5];
    EXPECT_TRUE(fs.Read(held, buf, 5));
    fs.Close(held);
    // A closed pack opens again on demand.
    EXPECT_EQ(ReadAll(fs, dir.Path() + "\\p101\\f.txt"), "pack1");
}

TEST(GemFileSystem, ManyThreadsReadPacksAtOnce) {
    TempDir dir;
    GemPackWriter w;
    std::vector<std::string> bodies;
    for (int i = 0; i < 64; ++i) {
        bodies.push_back(std::string(100 + i * 37, static_cast<char>('a' + i % 26)));
        w.Add("e" + std::to_string(i), bodies.back());
    }
    ASSERT_TRUE(w.Write(dir.Join("m.pak")));
    ASSERT_TRUE(w.Write(dir.Join("u.pak")));
    dir.Write("gem.cfg", GemConfigLine("\\m\\", "m.pak") + GemConfigLine("\\u\\", "u.pak"));
    for (Mode mode : {Mode{false, false}, Mode{true, true}}) {
        GemFileSystem fs(Config(dir, mode));
        std::atomic<int> bad{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int n = 0; n < 200; ++n) {
                    int i = (n * 7 + t) % 64;
                    std::string path =
                        dir.Path() + ((n + t) % 2 ? "\\m\\" : "\\u\\") + "e" + std::to_string(i);
                    const std::string& want = bodies[static_cast<size_t>(i)];
                    if (n % 3) {
                        if (ReadAll(fs, path) != want) ++bad;
                        continue;
                    }
                    // Through the memory file: its buffer pool is shared by every thread.
                    EngineMemoryFile f;
                    if (!f.Load(path) || std::string(reinterpret_cast<const char*>(f.GetData()),
                                                     static_cast<size_t>(f.GetSize())) != want)
                        ++bad;
                }
            });
        }
        for (auto& th : threads) th.join();
        EXPECT_EQ(bad.load(), 0);
    }
}

TEST(GemFileSystem, PackThatFailedAtConfigurationKeepsFailing) {
    TempDir dir;
    dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
    LogCapture log;
    GemFileSystem fs(Config(dir, {true, true}));
    EXPECT_EQ(fs.ConfigResult(), ENOENT);
    EXPECT_EQ(GemFileSystem::GetLastError(), ENOENT);  // what the start-up box shows
    EXPECT_TRUE(log.Contains(dir.Join("p.pak") + " is missing"));
    // The pack appears afterwards: it is not opened on demand.
    GemPackWriter w;
    w.Add("a.txt", "A");
    ASSERT_TRUE(w.Write(dir.Join("p.pak")));
    EXPECT_EQ(fs.Open(dir.Path() + "\\p\\a.txt"), nullptr);
    EXPECT_EQ(fs.Open(dir.Path() + "\\p\\a.txt"), nullptr);
    GemPack* folder = fs.OpenFolder("\\p\\");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Index(), nullptr);
    fs.CloseFolder(folder);
}

TEST(GemFileSystem, MissingOrCorruptPacksAreCheapAndNamedInTheLog) {
    TempDir dir;
    std::string cfg;
    for (int i = 0; i < 100; ++i)
        cfg += GemConfigLine("\\m" + std::to_string(i) + "\\", "m" + std::to_string(i) + ".pak");
    cfg += GemConfigLine("\\g\\", "g.pak");
    GemPackWriter w;
    w.Add("a.txt", "A");
    std::string badIndex = w.IndexBytes();
    GemPackWriter::PatchU32(badIndex, 0, 0x10101011);
    for (int i = 0; i < 60; ++i) {
        std::string name = "c" + std::to_string(i);
        cfg += GemConfigLine("\\" + name + "\\", name + ".pak");
        dir.Write(name + ".pak", w.DataBytes());
        dir.Write(name + ".gel", badIndex);
    }
    dir.Write("gem.cfg", cfg);
    dir.Write("g.pak", w.DataBytes());  // no index beside it
    LogCapture log;
    auto start = std::chrono::steady_clock::now();
    GemFileSystem fs(Config(dir, {true, false}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_NE(fs.ConfigResult(), 0);
    EXPECT_EQ(fs.RegisteredPackCount(), 161u);
    for (int i : {0, 57, 99})
        EXPECT_TRUE(log.Contains(dir.Join("m" + std::to_string(i) + ".pak") + " is missing"));
    EXPECT_TRUE(log.Contains(dir.Join("g.gel") + " is missing"));

    // Without mapping the packs open on demand: the missing index is named there.
    TempDir lazyDir;
    lazyDir.Write("gem.cfg", GemConfigLine("\\g\\", "g.pak"));
    lazyDir.Write("g.pak", w.DataBytes());
    GemFileSystem lazy(Config(lazyDir, {false, false}));
    EXPECT_EQ(lazy.Open(lazyDir.Path() + "\\g\\a.txt"), nullptr);
    EXPECT_TRUE(log.Contains(lazyDir.Join("g.gel") + " is missing"));
}

TEST(GemFileSystem, PipesAreNotOpenedAsFiles) {
    GemPackWriter w;
    w.Add("a.txt", "A");
    struct Case {
        const char* what;
        const char* fifo;
        Mode mode;
    };
    const Case cases[] = {
        {"data file, mapped", "p.pak", {true, true}}, {"index, mapped", "p.gel", {true, false}},
        {"gem.cfg", "gem.cfg", {true, false}},        {"data file, on demand", "p.pak", {false, false}},
        {"loose file", "loose.txt", {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.Write("p.pak", w.DataBytes());
        dir.Write("p.gel", w.IndexBytes());
        dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
        const std::string fifo = dir.Join(c.fifo);
        unlink(fifo.c_str());
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        auto run = std::async(std::launch::async, [&] {
            GemFileSystem fs(Config(dir, c.mode));
            bool served = ReadAll(fs, dir.Path() + "\\p\\a.txt") == "A";
            GemFile* loose = fs.Open(dir.Join("loose.txt"));
            if (loose) fs.Close(loose);
            return served && !loose;
        });
        bool finished = run.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!finished) {
            // Let a reader blocked on the pipe go before failing.
            int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        }
        EXPECT_TRUE(finished);
        const bool servedPack = run.get();
        if (std::string(c.fifo) == "loose.txt") {
            EXPECT_TRUE(servedPack);
        }
    }
}

TEST(GemFileSystem, StringsEndAtTheirFirstZeroByte) {
    TempDir dir;
    const std::string stored(
        "\x04\x00\x00\x00"
        "abc\0",
        8);
    GemPackWriter w;
    w.Add("s.bin", stored);
    ASSERT_TRUE(w.Write(dir.Join("p.pak")));
    dir.Write("gem.cfg", GemConfigLine("\\p\\", "p.pak"));
    dir.Write("loose.bin", stored);
    GemFileSystem fs(Config(dir));
    for (const std::string& path : {dir.Path() + "\\p\\s.bin", dir.Join("loose.bin")}) {
        SCOPED_TRACE(path);
        GemFile* f = fs.Open(path);
        ASSERT_NE(f, nullptr);
        std::string text;
        EXPECT_TRUE(fs.ReadString(f, text));
        EXPECT_EQ(text, "abc");
        EXPECT_EQ(text.size(), 3u);
        fs.Close(f);
        EngineMemoryFile m;
        ASSERT_TRUE(m.Load(path));
        std::string text2;
        EXPECT_TRUE(m.ReadString(text2));
        EXPECT_EQ(text2, "abc");
        EXPECT_EQ(text2.size(), 3u);
    }
}

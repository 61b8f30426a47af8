// The display options in the running client: an Option.cfg with shadows, bloom and both screenshot
// formats on; in the world the character casts its projected shadow (which stands in for the blob one), the
// blossom tree casts its static shadow at its foot, the lake's shore carries its wave strips, and F11
// saves the picture as BMP and JPEG under the pictures folder with the time in the name.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "fixtures/OptionFileWriter.h"
#include "support/SampleModels.h"

namespace e2e {
namespace {

// Every option as the store's defaults have it, with shadows, bloom and both screenshot formats on.
testsupport::OptionFileValues DisplayOptionValues() {
    const int32_t v[52] = {0,  0, 0, 1024, 768, 0,    1,   1,   1, 1,   1,  1, 0,   1,   2,   1,   2, 1,
                           35, 7, 2, 2,    0,   1,    100, 100, 1, 100, 36, 1, 100, 100, 100, 100, 1, 0,
                           10, 2, 0, 25,   12,  -100, 100, 20,  1, 1,   1,  0, 1,   1,   1,   1};
    testsupport::OptionFileValues values;
    for (int i = 0; i < 52; ++i) values.values[static_cast<size_t>(i)] = v[i];
    return values;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const uint8_t* PixelAt(const testsupport::WindowImage& image, int x, int y) {
    return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                       4];
}

bool IsGround(const uint8_t* p) {
    return p[1] > p[0] + 10 && p[1] > p[2] + 10;
}

// The tallest object of one colour: neighbouring columns holding an unbroken run of at least 60 of its
// pixels, from the highest start to the lowest end of those runs (smaller objects of a like shade, such
// as a character standing in front of a wall of it, do not count; the widest wins between equals).
ColourBlob TallColumns(const testsupport::WindowImage& image, uint32_t argb) {
    ColourBlob best, current;
    const auto better = [](const ColourBlob& a, const ColourBlob& b) {
        const int ha = a.count ? a.bottom - a.top : -1, hb = b.count ? b.bottom - b.top : -1;
        return ha != hb ? ha > hb : a.count > b.count;
    };
    for (int x = 0; x <= image.width; ++x) {
        // The longest unbroken run of the colour in this column.
        int count = 0, run = 0, longest = 0, low = -1;
        for (int y = 0; x < image.width && y < image.height; ++y) {
            if (!IsShadeOf(PixelAt(image, x, y), argb, 0.3f)) {
                run = 0;
                continue;
            }
            ++count;
            if (++run > longest) {
                longest = run;
                low = y;
            }
        }
        if (longest < 60) {
            if (better(current, best)) best = current;
            current = ColourBlob{};
            continue;
        }
        if (current.count == 0) {
            current.left = x;
            current.top = low - longest + 1;
        }
        current.count += static_cast<size_t>(count);
        current.right = x;
        current.top = std::min(current.top, low - longest + 1);
        current.bottom = std::max(current.bottom, low);
    }
    return best;
}

// Shaded open ground at the foot of the sample's tree, beside its trunk: pixels of the ground's own hue
// at most four fifths as bright as the ground further along the same rows. Other objects standing in these
// rows do not count, nor, when their feet are level with the tree's, the 40 columns around them (their own
// shadows).
size_t TreeFootShade(const testsupport::WindowImage& screen, ColourBlob* treeSeen) {
    const uint32_t treeColour = testsupport::SamplePlacedObjects::kTree.argb;
    const ColourBlob tree = TallColumns(screen, treeColour);
    *treeSeen = tree;
    if (tree.count < 200u) return 0;
    const int rowsTop = std::max(tree.bottom - 16, 0), rowsBottom = std::min(tree.bottom + 4, screen.height);
    std::vector<int> far[3];
    for (int x : {tree.left - 260, tree.right + 160})
        for (int y = rowsTop; y < rowsBottom; ++y)
            for (int dx = 0; dx < 100; ++dx) {
                if (x + dx < 0 || x + dx >= screen.width || !IsGround(PixelAt(screen, x + dx, y))) continue;
                for (int c = 0; c < 3; ++c) far[c].push_back(PixelAt(screen, x + dx, y)[c]);
            }
    if (far[1].empty()) return 0;
    uint32_t open = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        std::sort(far[c].begin(), far[c].end());
        open |= static_cast<uint32_t>(far[c][far[c].size() / 2]) << (16 - 8 * c);
    }
    const auto groundShade = [&](const uint8_t* p) { return IsShadeOf(p, open, 0.4f); };
    std::vector<bool> occupied(static_cast<size_t>(screen.width), false);
    for (int x = 0; x < screen.width; ++x) {
        int feet = -1;
        bool body = false;
        for (int y = std::max(rowsTop - 80, 0); y < std::min(rowsBottom + 60, screen.height); ++y) {
            const uint8_t* p = PixelAt(screen, x, y);
            if (groundShade(p) || IsShadeOf(p, treeColour, 0.3f)) continue;
            feet = y;
            body = body || (y >= rowsTop && y < rowsBottom);
        }
        // An entity's own shadow lies around its feet.
        const int margin = feet >= rowsTop - 10 && feet <= rowsBottom + 10 ? 40 : body ? 2 : -1;
        for (int d = std::max(x - margin, 0); d <= std::min(x + margin, screen.width - 1); ++d)
            occupied[static_cast<size_t>(d)] = true;
    }
    const int darker = static_cast<int>((open >> 8) & 0xFF) * 4 / 5;
    size_t shaded = 0;
    for (int y = rowsTop; y < rowsBottom; ++y)
        for (int x = std::max(tree.left - 110, 0); x < std::min(tree.right + 110, screen.width); ++x) {
            if ((x >= tree.left && x <= tree.right) || occupied[static_cast<size_t>(x)]) continue;
            const uint8_t* p = PixelAt(screen, x, y);
            if (groundShade(p) && p[1] < darker) ++shaded;
        }
    return shaded;
}

class DisplayOptionsEndToEnd : public EndToEnd {
protected:
    void SetUp() override {
        m_Pictures = m_Dir.Path() + "/pictures";
        setenv("XDG_PICTURES_DIR", m_Pictures.c_str(), 1);
        m_Dir.Write("Option.cfg", testsupport::WriteOptionFile(1.95f, DisplayOptionValues()));
        EndToEnd::SetUp();
    }
    void TearDown() override {
        unsetenv("XDG_PICTURES_DIR");
        EndToEnd::TearDown();
    }

    std::string m_Pictures;
};

TEST_F(DisplayOptionsEndToEnd, ShadowsShoreAndScreenshotsInTheWorld) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The other player keeps walking its round: its scene would sit it down wherever it stands, on a slow
    // machine in front of the tree's foot for good.
    gate.World().HoldScene();
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x8004); }, 30000)) << m_Client->Log();
    const uint32_t me = testsupport::FindSampleLook(gate.Characters().front().typeWord)->argb;
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, me).count >= 40u;
        },
        30000))
        << m_Client->Log();
    WaitForFrames(67);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/20-display-options.png"));

    // The ground right under the character's feet is darker than the ground beside it.
    const ColourBlob body = FindShadedColour(screen, me);
    ASSERT_GE(body.count, 40u);
    std::vector<int> beside;
    for (int x : {body.left - 160, body.left - 120, body.right + 120, body.right + 160})
        for (int y = body.bottom; y < body.bottom + 12; y += 3)
            if (x >= 0 && x < screen.width && y < screen.height && IsGround(PixelAt(screen, x, y)))
                beside.push_back(PixelAt(screen, x, y)[1]);
    ASSERT_FALSE(beside.empty()) << "no open ground beside the character";
    std::sort(beside.begin(), beside.end());
    const int ground = beside[beside.size() / 2];
    size_t shaded = 0;
    for (int y = body.bottom - 4; y < std::min(body.bottom + 16, screen.height); ++y)
        for (int x = std::max(body.left - 30, 0); x < std::min(body.right + 30, screen.width); ++x) {
            const uint8_t* p = PixelAt(screen, x, y);
            if (IsGround(p) && p[1] < ground * 4 / 5 && p[1] > ground * 2 / 5) ++shaded;
        }
    EXPECT_GE(shaded, 30u) << "ground green beside " << ground;

    // The character's projected shadow reaches past its feet: ground beside them, 20 to 110 pixels off
    // its sides, is darker somewhere on either side.
    size_t cast = 0;
    for (int y = std::max(body.bottom - 6, 0); y < std::min(body.bottom + 4, screen.height); ++y)
        for (int d = 20; d < 110; ++d)
            for (int x : {body.left - d, body.right + d})
                if (x >= 0 && x < screen.width && IsGround(PixelAt(screen, x, y)) &&
                    PixelAt(screen, x, y)[1] < ground * 4 / 5)
                    ++cast;
    EXPECT_GE(cast, 40u) << "no projected shadow beside the character; ground green " << ground;

    // The blossom tree's static shadow: open ground at the foot of the tree is darker than the ground
    // further along the same rows. Columns near anything else standing there (a character and its blob
    // shadow) are left out. The other player walks its round in front of the tree's foot and waits at each
    // corner for the next keep-alive, so captures go on (16 at least) until it has been away for one.
    size_t treeShade = 0;
    ColourBlob tree;
    const auto treeStart = std::chrono::steady_clock::now();
    const auto treeLooking = [&](int capture) {
        return capture < 16 || std::chrono::steady_clock::now() - treeStart < std::chrono::seconds(150);
    };
    for (int capture = 0; treeLooking(capture) && treeShade < 40; ++capture) {
        if (capture > 0) WaitForFrames(17);
        const testsupport::WindowImage image = m_Display->Capture(m_Window);
        treeShade = std::max(treeShade, TreeFootShade(image, &tree));
        if (capture == 0 || treeShade >= 40) {
            EXPECT_TRUE(image.SavePng(ScreenFolder() + "/22-tree-shadow.png"));
        }
    }
    EXPECT_GE(treeShade, 40u) << "no shadow at the tree's foot; the tree's columns " << tree.left << " to "
                              << tree.right << ", foot at " << tree.bottom << " (" << tree.count
                              << " pixels)";

    // The shore: light foam on the water next to the grass, in one of a few captures as the waves roll.
    size_t foam = 0;
    for (int capture = 0; capture < 6 && foam < 20; ++capture) {
        if (capture > 0) WaitForFrames(17);
        const testsupport::WindowImage image = m_Display->Capture(m_Window);
        size_t count = 0;
        for (int y = 300; y < image.height - 200; ++y)
            for (int x = 8; x < image.width - 8; ++x) {
                const uint8_t* p = PixelAt(image, x, y);
                if (!(p[2] > 170 && p[0] > 90 && p[1] > 120 && p[2] > p[0] + 30)) continue;
                bool grass = false;
                for (int d = -8; d <= 8 && !grass; d += 2)
                    grass = IsGround(PixelAt(image, x + d, y)) ||
                            IsGround(PixelAt(image, x, std::clamp(y + d, 0, image.height - 1)));
                count += grass ? 1 : 0;
            }
        if (count > foam) {
            foam = count;
            EXPECT_TRUE(image.SavePng(ScreenFolder() + "/21-shore.png"));
        }
    }
    EXPECT_GE(foam, 20u) << "no foam beside the shore";

    // F11 held for a few frames: one BMP and one JPEG per frame, each named after the local time.
    const std::time_t before = std::time(nullptr);
    m_Display->Key("F11", true);
    WaitForFrames(20);
    m_Display->Key("F11", false);
    const std::string folder = m_Pictures + "/ZeravScreenShot";
    ASSERT_TRUE(WaitUntil([&] { return FilesIn(folder).size() >= 2u; }, 10000)) << m_Client->Log();
    WaitForFrames(17);
    const std::time_t after = std::time(nullptr);
    std::set<std::string> stems[2];
    const std::regex pattern("zerav(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{2})(\\d{3})\\.(bmp|jpg)");
    for (const std::string& name : FilesIn(folder)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, pattern)) << name;
        // The month, day, hour and minute of the moment the key was held.
        bool fits = false;
        for (std::time_t t = before; t <= after && !fits; ++t) {
            std::tm local{};
            localtime_r(&t, &local);
            fits = std::stoi(m[1]) == local.tm_mon + 1 && std::stoi(m[2]) == local.tm_mday &&
                   std::stoi(m[3]) == local.tm_hour && std::stoi(m[4]) == local.tm_min;
        }
        EXPECT_TRUE(fits) << name;
        const std::string bytes = ReadBytes(folder + "/" + name);
        const bool bmp = m[7] == "bmp";
        stems[bmp ? 0 : 1].insert(name.substr(0, name.size() - 4));
        ASSERT_GE(bytes.size(), 54u) << name;
        if (bmp) {
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            const auto le = [&](size_t at) {
                return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
                       static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
            };
            EXPECT_EQ(le(18), 1024u);
            EXPECT_EQ(le(22), 768u);
        } else {
            EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
            EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xD8);
        }
    }
    // Both formats of each frame, under one name.
    EXPECT_FALSE(stems[0].empty());
    EXPECT_EQ(stems[0], stems[1]);
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

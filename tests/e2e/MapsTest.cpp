// The real client's maps over the sample: the minimap in the top-right corner shows the ground around
// the character with the character's arrow, and the world-map key opens the world map on the
// character's own tile. A memo written there is kept by the map server and shows again after a restart.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

// Pixels of the sample's minimap tile colours inside the render box (128 x 128 at (64, 40) of the
// 256-wide window at the right edge), and pixels of anything else within 6 pixels of its centre.
struct MinimapPixels {
    int ground = 0;
    int centreOther = 0;
};

MinimapPixels CountMinimap(const testsupport::WindowImage& image) {
    MinimapPixels n;
    const int left = image.width - 256 + 64, top = 40;
    for (int y = top; y < top + 128 && y < image.height; ++y)
        for (int x = left; x < left + 128 && x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            const bool ground = (p[0] == 0x3C && p[1] == 0x8C && p[2] == 0x3C) ||
                                (p[0] == 0x28 && p[1] == 0x5A && p[2] == 0x28);
            if (ground) ++n.ground;
            if (!ground && std::abs(x - (left + 64)) <= 6 && std::abs(y - (top + 64)) <= 6) ++n.centreOther;
        }
    return n;
}

// The world map stands at (100, 0) with its 512 x 512 map at (120, 40); a memo made at this point shows
// as the overview's 10 x 10 marker (the check texture) centred there.
constexpr int kMemoX = 320, kMemoY = 240;
constexpr uint32_t kMemoMarker = 0xFFD0D0D0;
constexpr uint32_t kPanel = 0xFF304878;

size_t MemoMarkerPixels(const testsupport::WindowImage& image) {
    return CountColourIn(image, kMemoMarker, Area{kMemoX - 8, kMemoY - 8, kMemoX + 8, kMemoY + 8});
}

TEST_F(EndToEnd, TheMinimapShowsTheGroundAndTheCharacterAndTheWorldMapKeyOpensIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    MinimapPixels shown;
    const bool minimapShown = WaitUntil(
        [&] {
            shown = CountMinimap(m_Display->Capture(m_Window));
            return shown.ground > 128 * 128 / 2 && shown.centreOther > 0;
        },
        10000);
    EXPECT_TRUE(m_Display->Capture(m_Window).SavePng(ScreenFolder() + "/150-minimap.png"));
    ASSERT_TRUE(minimapShown) << shown.ground << " ground pixels, " << shown.centreOther
                              << " others at the centre\n"
                              << m_Client->Log();

    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->PressKey("m");
    testsupport::WindowImage after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = m_Display->Capture(m_Window);
            // The world map's 700 x 600 panel covers most of the screen's left part.
            size_t changed = 0;
            for (size_t i = 0; i < after.rgba.size() && i < before.rgba.size(); i += 4)
                changed += after.rgba[i] != before.rgba[i] || after.rgba[i + 1] != before.rgba[i + 1];
            return changed > 700u * 600u / 2;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(after.SavePng(ScreenFolder() + "/151-world-map.png"));

    // A double click on the map opens the memo window there; the space a new memo starts with goes, the
    // text is typed and saved (0x1E01), and the granted memo shows its marker on the map.
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1E03); }, 5000)) << m_Client->Log();
    EXPECT_EQ(MemoMarkerPixels(after), 0u);
    m_Display->MoveMouse(m_Window, kMemoX, kMemoY);
    WaitForFrames(10);
    for (int i = 0; i < 2; ++i) {
        m_Display->Button(1, true);
        m_Display->Button(1, false);
    }
    testsupport::WindowImage screen;
    const Area memoWindow{kMemoX, kMemoY, kMemoX + 200, kMemoY + 90};
    const bool memoOpen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, kPanel, memoWindow) > 5000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/152-memo-window.png"));
    ASSERT_TRUE(memoOpen) << m_Client->Log();
    // Keys typed before the box has the focus would reach the hotkeys: its caret shows when it has it.
    const testsupport::WindowImage unfocused = m_Display->Capture(m_Window);
    m_Display->Click(m_Window, kMemoX + 100, kMemoY + 34);
    const Area edit{kMemoX + 10, kMemoY + 10, kMemoX + 190, kMemoY + 58};
    WaitUntil([&] { return ChangedIn(unfocused, m_Display->Capture(m_Window), edit) > 3u; }, 3000);
    WaitForFrames(17);
    m_Display->PressKey("End");
    m_Display->PressKey("BackSpace");
    m_Display->Type("camp");
    WaitForFrames(14);
    m_Display->Click(m_Window, kMemoX + 162, kMemoY + 74);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1E01); }, 5000)) << m_Client->Log();
    const std::string memo = GateBody(gate, 0x1E01);
    ASSERT_EQ(memo.size(), testsupport::WorldScript::kMemoRecordSize);
    ByteReader r(memo.data(), memo.size());
    // The point is taken from the map window's own origin: on the map, whatever the origin.
    const uint16_t x = r.U16(), y = r.U16();
    EXPECT_TRUE(x <= 512 && y <= 512) << x << "," << y;
    const int32_t mapIndex = r.I32();
    EXPECT_TRUE(mapIndex >= 0 && mapIndex < 26) << mapIndex;
    EXPECT_EQ(memo.substr(8), std::string("camp") + std::string(27, '\0'));
    const bool marked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return MemoMarkerPixels(screen) > 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/153-memo-saved.png"));
    ASSERT_TRUE(marked) << m_Client->Log();
    ASSERT_EQ(gate.World().Memos(), std::vector<std::string>{memo});

    // A restart: the new connection's world map asks for the memos and shows the kept one where it was made.
    CloseAndExpectCleanExit();
    m_Client = std::make_unique<ClientProcess>(*m_World, ClientProgram());
    SetWatchedClient(m_Client.get());
    m_Window = m_Display->WaitForWindow("Zerav", 60000);
    ASSERT_NE(m_Window, 0u) << m_Client->Log();
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    // As in the other world runs: a key pressed in the world's first frames can be lost.
    WaitForFrames(17);
    m_Display->PressKey("m");
    const bool kept = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return GateReceived(gate, 0x1E03) && MemoMarkerPixels(screen) > 50u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/154-memo-after-restart.png"));
    EXPECT_TRUE(kept) << m_Client->Log();
    CloseAndExpectCleanExit();
}

// The world map's NPC marker (a 7 x 7 button of the overview's templates: the field colour, or the quest
// giver's red) on the tile map: the box around its pixels inside the map.
ColourBlob NpcMarker(const testsupport::WindowImage& image) {
    ColourBlob blob;
    for (uint32_t argb : {0xFF101820u, testsupport::FrontEndColours::kMenuExit}) {
        blob = ColourBlob{};
        for (int y = 40; y < 600 && y < image.height; ++y)
            for (int x = 120; x < 800 && x < image.width; ++x) {
                const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                const uint32_t seen = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
                if (seen != argb) continue;
                if (blob.count++ == 0) blob.left = blob.right = x, blob.top = blob.bottom = y;
                blob.left = std::min(blob.left, x), blob.right = std::max(blob.right, x);
                blob.top = std::min(blob.top, y), blob.bottom = std::max(blob.bottom, y);
            }
        if (blob.count >= 20 && blob.right - blob.left < 12 && blob.bottom - blob.top < 12) return blob;
    }
    return ColourBlob{};
}

TEST_F(EndToEnd, TheTileMapKeepsTheNpcNameUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    // As in the other world runs: a key pressed in the world's first frames can be lost.
    WaitForFrames(17);
    m_Display->PressKey("m");
    testsupport::WindowImage screen;
    ColourBlob marker;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            marker = NpcMarker(screen);
            return marker.count > 0;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/155-tile-map-npc.png"));
    ASSERT_TRUE(shown) << "no NPC marker on the tile map\n" << m_Client->Log();

    // The innkeeper's name goes up just over its marker and stays while the pointer rests there.
    const auto [mx, my] = marker.Middle();
    const Area label{mx - 100, my - 30, mx + 100, my - 2};
    const size_t before = TextPixelsIn(screen, label);
    m_Display->MoveMouse(m_Window, mx, my);
    const bool named = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, label) > before + 20;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/156-tile-map-npc-name.png"));
    ASSERT_TRUE(named) << "the NPC's name did not show over its marker\n" << m_Client->Log();
    int steady = 0;
    for (int i = 0; i < 10; ++i) {
        WaitForFrames(4);
        steady += TextPixelsIn(m_Display->Capture(m_Window), label) > before + 20 ? 1 : 0;
    }
    EXPECT_EQ(steady, 10) << "the name went away while the pointer stayed on the marker";
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

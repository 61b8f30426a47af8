// The real client from the character selection into the world: the scripted gate plays the whole map
// login chain, the game frame takes over, keeps the connection alive and draws the world (far from the
// world's origin, with a lake beside the start), where the gate's world script places others who walk
// about among the objects the map places, then has the other player sit down and kill the wolf.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/MapLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

std::vector<uint16_t> GateChainIds(testsupport::FakeGateServer& gate) {
    std::vector<uint16_t> ids;
    for (const auto& message : gate.Wire().Received())
        if ((message.id & 0xFF00) == 0xD100) ids.push_back(message.id);
    return ids;
}

size_t GateKeepAlives(testsupport::FakeGateServer& gate) {
    size_t count = 0;
    for (const auto& message : gate.Wire().Received()) count += message.id == 0x8004 ? 1 : 0;
    return count;
}

// Lit grass of the sample's pages (the clear colour behind them is a pale blue).
size_t GreenGroundPixels(const testsupport::WindowImage& image) {
    size_t count = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
        count += g > r + 20 && g > b + 20 ? 1 : 0;
    }
    return count;
}

// The lake of the start's page: a dark blue surface, bluer than the pale sky behind the hills.
size_t WaterPixels(const testsupport::WindowImage& image) {
    size_t count = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
        count += r < 100 && b > g + 25 && b > r + 40 ? 1 : 0;
    }
    return count;
}

TEST_F(EndToEnd, SelectionThroughTheMapLoginChainIntoTheWorld) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    std::vector<int> loadingFrames;
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter(&loadingFrames));
    EXPECT_GE(loadingFrames.size(), 2u) << "the world-load screen animates";
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The others walk until the test plays the scene, however long the checks before it take.
    gate.World().HoldScene();

    // Every step of the chain, in order, each sent once its predecessor was answered.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0xD10E); }, 30000)) << m_Client->Log();
    const std::vector<uint16_t> chain = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102,
                                         0xD102, 0xD103, 0xD104, 0xD107, 0xD108, 0xD112,
                                         0xD10B, 0xD10C, 0xD10D, 0xD10F, 0xD111, 0xD10E};
    EXPECT_EQ(GateChainIds(gate), chain);

    // In the world: the game frame's keep-alive starts.
    ASSERT_TRUE(WaitUntil([&] { return GateKeepAlives(gate) >= 1; }, 20000)) << m_Client->Log();
    // The game frame is current: the selection panel and the loading window are gone (the minimap and its
    // strip at the right edge have a panel and buttons of the same colours).
    const Area leftOfMaps{0, 0, 1024 - testsupport::MiniMapLayout().width, 768};
    testsupport::WindowImage screen;
    WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, 0xFF304878, leftOfMaps) +
                       CountColourIn(screen, 0xFF6080B0, leftOfMaps) ==
                   0u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/10-world.png"));
    EXPECT_EQ(CountColourIn(screen, 0xFF304878, leftOfMaps), 0u);
    EXPECT_EQ(CountColourIn(screen, 0xFF6080B0, leftOfMaps), 0u);

    // About one every 1.5 s; a loaded machine draws fewer frames, never more keep-alives.
    const size_t before = GateKeepAlives(gate);
    const auto start = std::chrono::steady_clock::now();
    WaitForFrames(200);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t sent = GateKeepAlives(gate) - before;
    EXPECT_GE(sent, 2u);
    EXPECT_LE(sent, static_cast<size_t>(seconds / 1.5) + 2u) << seconds << " s";

    // The world is drawn: the ground, the character and those the gate's world script placed near it.
    const uint32_t me = testsupport::FindSampleLook(gate.Characters().front().typeWord)->argb;
    const uint32_t other = testsupport::FindSampleLook(testsupport::WorldScript::kPlayerType)->argb;
    const uint32_t wolf = testsupport::SampleCreatures::kGuardWolf.argb;
    const uint32_t boar = testsupport::SampleCreatures::kWanderingBoar.argb;
    const uint32_t innkeeper = testsupport::SampleCreatures::kInnkeeper.argb;
    // The map's placed building and tree near the start, and the other player's sword and shield
    // (the character wears none: the sample's models show them only when an item puts them on).
    const uint32_t house = testsupport::SamplePlacedObjects::kHouse.argb;
    const uint32_t tree = testsupport::SamplePlacedObjects::kTree.argb;
    const uint32_t sword = testsupport::SampleItems::kSwordColour;
    const uint32_t shield = testsupport::SampleItems::kShieldColour;
    auto allDrawn = [&](const testsupport::WindowImage& image) {
        // Static meshes as well as actors: the world's map preference lights them once the game
        // starts, its ambient keeping their sides away from the sun out of the dark.
        for (uint32_t colour : {me, other, wolf, boar, innkeeper, house, tree})
            if (FindShadedColour(image, colour).count < 40u) return false;
        for (uint32_t colour : {sword, shield})
            if (FindShadedColour(image, colour).count < 10u) return false;
        return true;
    };
    const bool drawn = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return allDrawn(screen);
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/11-entities.png"));
    ASSERT_TRUE(drawn) << m_Client->Log();
    EXPECT_GT(GreenGroundPixels(screen), screen.rgba.size() / 4 / 10);

    // The wiring check of the running client in the game frame: nothing empty, no placeholder reader and
    // no service slot on a stand-in.
    ASSERT_TRUE(WaitUntil(
        [&] { return m_Client->Log().find("wiring report: wiring: ") != std::string::npos; }, 20000))
        << m_Client->Log();
    EXPECT_NE(m_Client->Log().find("wiring report: wiring: ok"), std::string::npos) << m_Client->Log();
    EXPECT_NE(m_Client->Log().find("installed (0 on stand-ins)"), std::string::npos) << m_Client->Log();
    // The character stands more than 9000 units from the world's origin and is drawn all the same (the
    // draw distance runs from the camera); the lake of its page is drawn with the scene.
    EXPECT_GT(WaterPixels(screen), screen.rgba.size() / 4 / 100);

    // The boar and the other player walk their rounds: their blobs move between captures.
    auto movesAcross = [&](uint32_t colour) {
        const ColourBlob first = FindShadedColour(screen, colour);
        return WaitUntil(
            [&] {
                // Across or in depth: a leg of the round that runs away from the camera moves the blob
                // up the screen more than sideways.
                const ColourBlob now = FindShadedColour(m_Display->Capture(m_Window), colour);
                const int dx = now.Middle().first - first.Middle().first;
                const int dy = now.Middle().second - first.Middle().second;
                return now.count > 0u && dx * dx + dy * dy > 20 * 20;
            },
            10000);
    };
    EXPECT_TRUE(movesAcross(boar)) << m_Client->Log();
    EXPECT_TRUE(movesAcross(other)) << m_Client->Log();

    // The scene: the other player sits down where it stands, and its blow kills the wolf, which sinks
    // into its death, lies there and is taken away once it has lain dead for its time.
    auto height = [](const ColourBlob& blob) { return blob.bottom - blob.top; };
    const testsupport::WindowImage beforeScene = m_Display->Capture(m_Window);
    // Above the shade of the name label's dark backdrop, which lies over the grass behind the player.
    constexpr float kBodyShade = 0.42f;
    // A body crossed by something in front of it measures short in one capture: the tallest of a few.
    ColourBlob standing = FindPlayerBody(beforeScene, other, kBodyShade);
    for (int capture = 0; capture < 6; ++capture) {
        WaitForFrames(2);
        const ColourBlob now = FindPlayerBody(m_Display->Capture(m_Window), other, kBodyShade);
        if (height(now) > height(standing)) standing = now;
    }
    const ColourBlob wolfStanding = FindShadedColour(beforeScene, wolf);
    gate.World().PlayScene();
    ASSERT_TRUE(WaitUntil([&] { return gate.World().ScenePlayed(); }, 10000)) << m_Client->Log();
    const bool seated = WaitUntil(
        [&] {
            const ColourBlob now = FindPlayerBody(m_Display->Capture(m_Window), other, kBodyShade);
            return now.count > 0u && height(now) < height(standing) * 3 / 4;
        },
        15000);
    EXPECT_TRUE(seated) << "standing " << height(standing) << " at " << standing.left << "," << standing.top
                        << "; now " << height(FindPlayerBody(m_Display->Capture(m_Window), other, kBodyShade))
                        << "\n"
                        << m_Client->Log();
    const bool lying = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            const ColourBlob now = FindShadedColour(screen, wolf);
            return now.count > 0u && height(now) < height(wolfStanding) / 2;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/12-sitting-and-dead.png"));
    EXPECT_TRUE(lying) << m_Client->Log();
    const bool taken = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, wolf).count == 0u;
        },
        40000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/13-wolf-taken-away.png"));
    EXPECT_TRUE(taken) << m_Client->Log();
    EXPECT_GE(FindPlayerBody(screen, other).count, 40u) << "the other player stays, seated";

    // The server goes away: the network-error box stands over the world.
    gate.Wire().CloseClient();
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return BoxFramePixels(screen, 0, screen.height) > 500u;
        },
        10000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/14-network-error.png"));

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

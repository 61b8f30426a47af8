// The real client's character dies by the map server's blow: it sinks to the ground and the respawn
// window shows over the scene with its countdown; its revive button sends the revive request to the
// map server byte for byte, the server places the character again and it stands up, the window gone.
#include <algorithm>
#include <string>

#include "e2e/EndToEndSupport.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

constexpr uint32_t kRespawnButtonColour = 0xFF5070A0;  // the sample's HUD buttons

// The box around the sample's button pixels in the middle of the screen (the respawn window's three
// buttons); count 0 when none show.
ColourBlob RespawnButtons(const testsupport::WindowImage& image) {
    ColourBlob blob;
    blob.left = image.width;
    blob.top = image.height;
    const Area middle{250, 180, 774, 560};
    for (int y = middle.top; y < std::min(middle.bottom, image.height); ++y)
        for (int x = middle.left; x < std::min(middle.right, image.width); ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (std::abs(p[0] - 0x50) > 6 || std::abs(p[1] - 0x70) > 6 || std::abs(p[2] - 0xA0) > 6) continue;
            ++blob.count;
            blob.left = std::min(blob.left, x);
            blob.right = std::max(blob.right, x);
            blob.top = std::min(blob.top, y);
            blob.bottom = std::max(blob.bottom, y);
        }
    return blob;
}

TEST_F(EndToEnd, TheDeadCharacterRevivesThroughTheRespawnWindow) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WorldScript& world = gate.World();
    const uint32_t me = testsupport::FindSampleLook(gate.Characters().front().typeWord)->argb;

    testsupport::WindowImage screen;
    ColourBlob standing;
    const bool seen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            standing = FindShadedColour(screen, me);
            return standing.count > 200u && world.Steps() > 1;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/50-before-death.png"));
    ASSERT_TRUE(seen) << m_Client->Log();
    EXPECT_EQ(RespawnButtons(screen).count, 0u);

    // The killing blow comes with the next keep-alive's answer: the character sinks to the ground and
    // the respawn window shows its three buttons, its title and its countdown.
    world.KillOwnCharacter();
    ColourBlob buttons;
    ColourBlob lying;
    const bool died = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            buttons = RespawnButtons(screen);
            lying = FindShadedColour(screen, me);
            return buttons.count > 1500u && lying.count < standing.count * 3 / 4;
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/51-respawn-window.png"));
    ASSERT_TRUE(died) << buttons.count << " button pixels, " << lying.count << " of " << standing.count
                      << " character pixels\n"
                      << m_Client->Log();
    // The layout's buttons span 186 x 18 pixels; above them the title and the countdown lines.
    EXPECT_NEAR(buttons.right - buttons.left + 1, 186, 4);
    EXPECT_NEAR(buttons.bottom - buttons.top + 1, 18, 3);
    const int left = buttons.left - 8, top = buttons.top - 86;
    EXPECT_GT(TextPixelsIn(screen, Area{left + 4, top + 2, left + 198, top + 16}), 20u) << "title";
    EXPECT_GT(TextPixelsIn(screen, Area{left + 4, top + 20, left + 198, top + 34}), 20u) << "countdown";
    EXPECT_TRUE(world.ReviveRequests().empty());

    // The revive button: the request carries mode 0 and the character's return portal.
    m_Display->Click(m_Window, (buttons.left + buttons.right) / 2, (buttons.top + buttons.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return !world.ReviveRequests().empty(); }, 10000)) << m_Client->Log();
    const uint32_t portal = testsupport::FakeGateServer::kReturnPoint;
    const std::string expected =
        std::string(1, '\0') + std::string(reinterpret_cast<const char*>(&portal), 4) + std::string(2, '\0');
    EXPECT_EQ(world.ReviveRequests().front(), expected);

    // Placed again by the server: the window is gone and the character stands.
    ColourBlob again;
    const bool stood = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            again = FindShadedColour(screen, me);
            return RespawnButtons(screen).count == 0u && again.count > standing.count * 9 / 10;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/52-revived.png"));
    EXPECT_TRUE(stood) << again.count << " of " << standing.count << " character pixels\n" << m_Client->Log();
    EXPECT_EQ(world.ReviveRequests().size(), 1u);

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

// The real client in the world: over the other player float its guild's tag and its name, and once it is
// clicked (selected) its bars; a click on the grass shows the destination marker where the character
// walks to.
#include <cstdint>
#include <utility>

#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleEffects.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

// The guild tag's text: pure green (the other player's body is a darker, bluer green).
size_t TagPixelsIn(const testsupport::WindowImage& image, const Area& area) {
    return PixelsIn(image, area, [&](size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[1] >= 230 && p[0] < 40 && p[2] < 40;
    });
}

// White text (the name), brighter than the grass.
size_t WhitePixelsIn(const testsupport::WindowImage& image, const Area& area) {
    return PixelsIn(image, area, [&](size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[0] > 245 && p[1] > 245 && p[2] > 245;
    });
}

TEST_F(EndToEnd, TheOtherPlayerShowsItsGuildTagNameAndOnceSelectedItsBarsAndTheGroundShowsTheMarker) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The other player walks until the scene is played: held, it keeps walking and never sits.
    gate.World().HoldScene();
    const uint32_t other = testsupport::FindSampleLook(testsupport::WorldScript::kPlayerType)->argb;
    using Colours = testsupport::FrontEndColours;
    // The bar frame (control 5 of the pictures over the entities) is a solid dark grey.
    constexpr uint32_t kBarFrame = 0xFF181818;

    // Above the other player's body: the tag "<Rovers>" in the green of a guild outside the guild war,
    // and its name in white.
    testsupport::WindowImage screen;
    Area above{};
    auto labelled = [&] {
        screen = m_Display->Capture(m_Window);
        const ColourBlob body = FindShadedColour(screen, other, 0.42f);
        if (body.count < 40u) return false;
        above = Area{body.left - 80, body.top - 90, body.right + 80, body.top + 5};
        return TagPixelsIn(screen, above) > 15u && WhitePixelsIn(screen, above) > 15u;
    };
    const bool shown = WaitUntil(labelled, 30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/15-guild-tag-and-name.png"));
    ASSERT_TRUE(shown) << TagPixelsIn(screen, above) << " tag and " << WhitePixelsIn(screen, above)
                       << " name pixels\n"
                       << m_Client->Log();
    EXPECT_EQ(CountColourIn(screen, kBarFrame, above), 0u) << "no bars over a player that is not the target";

    // Clicked while it stands at a corner of its round: selected, it shows its bars too.
    size_t framePixels = 0;
    const bool barred = WaitUntil(
        [&] {
            const std::pair<int, int> at = ClickStillCreature(other);
            if (at.first < 0) return false;
            return WaitUntil(
                [&] {
                    screen = m_Display->Capture(m_Window);
                    const Area near{at.first - 100, at.second - 160, at.first + 100, at.second + 20};
                    framePixels = CountColourIn(screen, kBarFrame, near);
                    return framePixels > 50u;
                },
                2000);
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/16-selected-player-bars.png"));
    EXPECT_TRUE(barred) << framePixels << " bar frame pixels\n" << m_Client->Log();

    // The grass in front of the character: the destination marker, a ring of its own colour, lies there.
    const int clickX = 880, clickY = 520;
    m_Display->Click(m_Window, clickX, clickY);
    size_t ringPixels = 0;
    const bool marked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            const Area near{clickX - 120, clickY - 120, clickX + 120, clickY + 120};
            ringPixels = PixelsIn(screen, near, [&](size_t at) {
                return IsShadeOf(&screen.rgba[at], testsupport::kSampleGroundColour, 0.3f);
            });
            return ringPixels > 30u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/17-ground-marker.png"));
    EXPECT_TRUE(marked) << ringPixels << " marker pixels near the click\n" << m_Client->Log();
    EXPECT_GT(CountColour(screen, Colours::kHpFill), 0u) << "the character's own bars stay";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

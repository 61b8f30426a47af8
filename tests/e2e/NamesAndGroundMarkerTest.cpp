// The real client in the world: over the other player float its guild's tag and its name, over the
// character its own bars; a click on the grass shows the destination marker where the character walks.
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

TEST_F(EndToEnd, TheOtherPlayerShowsItsGuildTagAndName) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The other player walks until the scene is played: held, it keeps walking and never sits.
    gate.World().HoldScene();
    const uint32_t other = testsupport::FindSampleLook(testsupport::WorldScript::kPlayerType)->argb;

    // Above the other player's body: the tag "<Rovers>" in the green of a guild outside the guild war,
    // and its name in white. From the first frame the body shows, the tag never stands on the lower
    // body (a label placed before the model's pose is known falls to the feet).
    testsupport::WindowImage screen, low;
    Area above{}, lowerBody{};
    size_t tagLow = 0;
    auto labelled = [&] {
        screen = m_Display->Capture(m_Window);
        const ColourBlob body = FindPlayerBody(screen, other, 0.42f);
        if (body.count < 40u) return false;
        above = Area{body.left - 80, body.top - 90, body.right + 80, body.top + 5};
        lowerBody = Area{body.left - 80, (body.top + body.bottom) / 2, body.right + 80, body.bottom + 20};
        if (const size_t n = TagPixelsIn(screen, lowerBody); n > tagLow) {
            tagLow = n;
            low = screen;
        }
        return TagPixelsIn(screen, above) > 15u && WhitePixelsIn(screen, above) > 15u;
    };
    const bool shown = WaitUntil(labelled, 30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/15-guild-tag-and-name.png"));
    if (tagLow > 0) {
        EXPECT_TRUE(low.SavePng(ScreenFolder() + "/15-guild-tag-at-the-feet.png"));
    }
    EXPECT_LE(tagLow, 5u) << "the tag stood on the lower body";
    ASSERT_TRUE(shown) << TagPixelsIn(screen, above) << " tag and " << WhitePixelsIn(screen, above)
                       << " name pixels\n"
                       << m_Client->Log();
    // Over the character (the middle of the screen) its bars: the solid dark grey frame of the life and
    // mana bars, the life's red in it.
    constexpr uint32_t kBarFrame = 0xFF181818;
    const Area overCharacter{412, 250, 612, 360};
    EXPECT_GT(CountColourIn(screen, kBarFrame, overCharacter), 20u) << "the character's bar frame";
    CloseAndExpectCleanExit();
}

TEST_F(EndToEnd, AClickOnTheGrassShowsTheDestinationMarker) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    m_World->Gate(0).World().HoldScene();
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColour(screen, testsupport::FrontEndColours::kHpFill) > 0u;
        },
        30000))
        << m_Client->Log();
    // Grass ahead of the character, right of the middle, clear of the windows. The marker lies where the
    // click met the ground while the character walks there; a click the game is not ready for yet (the
    // world still coming in) is made again.
    const int clickX = 860, clickY = 470;
    const Area nearClick{clickX - 160, clickY - 120, clickX + 160, clickY + 120};
    size_t markerPixels = 0;
    const bool marked = WaitUntil(
        [&] {
            m_Display->Click(m_Window, clickX, clickY);
            return WaitUntil(
                [&] {
                    screen = m_Display->Capture(m_Window);
                    markerPixels = FindShadedColourIn(screen, testsupport::kSampleGroundColour, nearClick);
                    return markerPixels > 30u;
                },
                1500);
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/17-ground-marker.png"));
    EXPECT_TRUE(marked) << markerPixels << " marker pixels near the click\n" << m_Client->Log();
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

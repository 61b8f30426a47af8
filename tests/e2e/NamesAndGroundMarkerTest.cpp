// The real client in the world: over the other player float its guild's tag and its name.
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
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

// The real client joins the other player's guild: the invitation's box, its OK at the gate byte for
// byte, the guild tag over both heads, and the guild window (G) with its member tree: the other player
// at the root, the character below it; a right click on the character's slot opens the member menu, and
// the link button the link view of the whole tree.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/ChatLayouts.h"
#include "support/GuildLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using World = testsupport::WorldScript;

// The guild tag's green.
size_t TagPixelsIn(const testsupport::WindowImage& image, const Area& area) {
    return PixelsIn(image, area, [&](size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[1] >= 230 && p[0] < 40 && p[2] < 40;
    });
}

// The tag's green cropped to where it stands in the area: width, height and the pixels row by row.
struct TagShape {
    int width = 0, height = 0;
    std::vector<bool> pixels;
};
TagShape TagShapeIn(const testsupport::WindowImage& image, const Area& area) {
    auto green = [&](int x, int y) {
        const uint8_t* p =
            &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                        4];
        return p[1] >= 230 && p[0] < 40 && p[2] < 40;
    };
    int left = area.right, right = area.left - 1, top = area.bottom, bottom = area.top - 1;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x)
            if (green(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    TagShape shape;
    if (right < left) return shape;
    shape.width = right - left + 1;
    shape.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) shape.pixels.push_back(green(x, y));
    return shape;
}
// The same text in the same font: equal sizes and nearly every pixel alike.
bool SameTag(const TagShape& a, const TagShape& b) {
    if (a.width < 20 || a.width != b.width || a.height != b.height) return false;
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
    return differ * 10 < a.pixels.size();
}

// The top-left corners of solid blocks of exactly this colour and at least this size, top to bottom.
std::vector<std::pair<int, int>> SolidBlocks(const testsupport::WindowImage& image, uint32_t argb, int width,
                                             int height) {
    const auto is = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
        const uint8_t* p =
            &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                        4];
        return p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF);
    };
    std::vector<std::pair<int, int>> blocks;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (is(x, y) && !is(x - 1, y) && !is(x, y - 1) && is(x + width - 1, y) && is(x, y + height - 1) &&
                is(x + width - 1, y + height - 1))
                blocks.emplace_back(x, y);
    return blocks;
}

TEST_F(EndToEnd, JoiningThePartnersGuildShowsItsTagAndMemberTree) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().ParkPartner();
    const uint32_t partnerLook = testsupport::FindSampleLook(World::kPlayerType)->argb;

    // The partner stands in view with its tag before anything else.
    testsupport::WindowImage screen;
    Area overPartner{};
    const bool partnerTagged = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            const ColourBlob body = FindPlayerBody(screen, partnerLook, 0.42f);
            if (body.count < 40u) return false;
            overPartner = Area{body.left - 80, body.top - 90, body.right + 80, body.top + 5};
            return TagPixelsIn(screen, overPartner) > 15u;
        },
        30000);
    ASSERT_TRUE(partnerTagged) << m_Client->Log();

    // The invitation: a box with OK and Cancel; OK answers the partner.
    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    gate.World().InviteToGuild();
    ColourBlob box;
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            box = NewButtonPixels(before, screen);
            return box.count > 1000u;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/190-guild-invitation.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    m_Display->Click(m_Window, box.left + 20, (box.top + box.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x210E); }, 10000)) << m_Client->Log();
    ByteWriter accept;
    accept.U8(1).U32(World::kPlayerId);
    EXPECT_EQ(GateBody(gate, 0x210E), accept.Str());

    // Joined: the character's own guild tag (the middle of the screen) gives way to the partner's, the
    // same letters as over the partner's name.
    const Area overCharacter{452, 280, 572, 325};
    int ownWidth = 0, partnerWidth = 0;
    const bool bothTagged = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            // The partner stands at the far corner of its round; its tag is looked for over it once it
            // stands clear of the character's.
            const ColourBlob body = FindPlayerBody(screen, partnerLook, 0.42f);
            if (body.count < 40u) return false;
            overPartner = Area{body.left - 80, body.top - 90, body.right + 80, body.top + 5};
            if (overPartner.left < overCharacter.right && overPartner.right > overCharacter.left)
                return false;
            ownWidth = TagShapeIn(screen, overCharacter).width;
            partnerWidth = TagShapeIn(screen, overPartner).width;
            return SameTag(TagShapeIn(screen, overCharacter), TagShapeIn(screen, overPartner));
        },
        30000);
    EXPECT_TRUE(
        screen.SavePng(ScreenFolder() + (bothTagged ? "/191-guild-tags.png" : "/191-guild-tags-failed.png")));
    EXPECT_TRUE(bothTagged) << ownWidth << " wide over the character, " << partnerWidth
                            << " over the partner\n"
                            << m_Client->Log();

    // G opens the guild window on its member page: the zoom shows the partner's rank picture at the root
    // and the character's below it (two filled slots), the parent and the right child empty.
    using G = testsupport::GuildWindowGeometry;
    const uint32_t rankColour = testsupport::ChatColours::kCheck;
    const uint32_t emptyColour = testsupport::ChatColours::kFrame;
    const Area window{0, 0, 1024, 768};
    const size_t rankPixelsBefore = CountColourIn(m_Display->Capture(m_Window), rankColour, window);
    const size_t twoSlots = 2u * G::kRankWidth * G::kRankHeight;
    m_Display->PressKey("g");
    const bool treeShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, rankColour, window) >= rankPixelsBefore + twoSlots * 9 / 10 &&
                   CountColourIn(screen, emptyColour, window) >= twoSlots * 9 / 10;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/192-guild-member-tree.png"));
    EXPECT_TRUE(treeShown) << CountColourIn(screen, rankColour, window) << " rank pixels\n"
                           << m_Client->Log();

    // A right click on the character's slot (the lowest rank picture: the left child) opens the member
    // menu there: its three buttons.
    const std::vector<std::pair<int, int>> pictures =
        SolidBlocks(screen, rankColour, G::kRankWidth, G::kRankHeight);
    ASSERT_GE(pictures.size(), 2u);
    const auto [slotX, slotY] = pictures.back();
    const testsupport::WindowImage beforeMenu = m_Display->Capture(m_Window);
    m_Display->MoveMouse(m_Window, slotX + 20, slotY + 15);
    m_Display->Button(3, true);
    m_Display->Button(3, false);
    using M = testsupport::GuildMemberMenuGeometry;
    const Area menuArea{slotX + 20, slotY + 15, slotX + 20 + M::kWidth, slotY + 15 + M::kHeight};
    size_t menuButtons = 0;
    const bool menuShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            menuButtons = CountColourIn(screen, testsupport::ChatColours::kButton, menuArea);
            return menuButtons >= 3u * (M::kWidth - 8) * 18 * 8 / 10;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/310-guild-member-menu.png"));
    EXPECT_TRUE(menuShown) << menuButtons << " button pixels in the menu\n" << m_Client->Log();

    // The member view's link button (its bottom right; the window's corner is 33, 298 from the picture)
    // closes the menu and opens the link view: the two members' boxes (their names written over them) and
    // the empty ones, seven to a row.
    using L = testsupport::GuildLinkViewGeometry;
    WaitForFrames(24);
    m_Display->Click(m_Window, slotX - 33 + G::kWidth - 40, slotY - 298 + G::kHeight - 16);
    const Area linkArea{(1024 - L::kWidth) / 2 + L::kAreaX, (768 - L::kHeight) / 2 + L::kAreaY,
                        (1024 - L::kWidth) / 2 + L::kAreaX + L::kAreaWidth,
                        (768 - L::kHeight) / 2 + L::kAreaY + L::kAreaHeight};
    const bool linksShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, rankColour, linkArea) >= twoSlots * 7 / 10 &&
                   CountColourIn(screen, emptyColour, linkArea) >= 5u * G::kRankWidth * G::kRankHeight;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/311-guild-link-view.png"));
    EXPECT_TRUE(linksShown) << CountColourIn(screen, rankColour, linkArea) << " rank pixels in the links\n"
                            << m_Client->Log();
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

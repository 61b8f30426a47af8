// The real client opens the innkeeper's conversation window on a right-click: its panel with the
// greeting and the merchant entry; choosing the entry runs its function and closes the window, and so
// does the close button.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"

namespace e2e {
namespace {

using NpcGeometry = testsupport::NpcMenuGeometry;

// The top-left corner of the conversation window's panel, or (-1, -1) when it is not shown.
std::pair<int, int> NpcMenuCorner(const testsupport::WindowImage& image) {
    if (CountColour(image, testsupport::NpcMenuColours::kPanel) < 20000u) return {-1, -1};
    const uint32_t argb = testsupport::NpcMenuColours::kPanel;
    int left = INT_MAX, top = INT_MAX;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (p[0] == ((argb >> 16) & 0xFF) && p[1] == ((argb >> 8) & 0xFF) && p[2] == (argb & 0xFF)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    return {left, top};
}

// The innkeeper's body below the horizon (the region name above it can show in a similar colour).
std::pair<int, int> InnkeeperCentre(const testsupport::WindowImage& image) {
    const uint32_t argb = testsupport::SampleCreatures::kInnkeeper.argb;
    double sx = 0, sy = 0;
    size_t n = 0;
    for (int y = 250; y < std::min(image.height, 560); ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                            static_cast<size_t>(x)) *
                                           4];
            if (!IsShadeOf(p, argb, 0.3f)) continue;
            sx += x;
            sy += y;
            ++n;
        }
    if (n < 40u) return {-1, -1};
    return {static_cast<int>(sx / static_cast<double>(n)), static_cast<int>(sy / static_cast<double>(n))};
}

TEST_F(EndToEnd, RightClickingTheInnkeeperOpensItsConversationWindow) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PixelsIn(screen, Area{0, 0, 300, 62}, [&](size_t at) { return screen.rgba[at] > 150; }) >
                   200u;
        },
        30000))
        << m_Client->Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    std::pair<int, int> corner{-1, -1};
    auto openMenu = [&] {
        return WaitUntil(
            [&] {
                const auto at = InnkeeperCentre(m_Display->Capture(m_Window));
                if (at.first < 0) return false;
                m_Display->MoveMouse(m_Window, at.first, at.second);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                m_Display->Button(3, true);
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                m_Display->Button(3, false);
                return WaitUntil(
                    [&] {
                        screen = m_Display->Capture(m_Window);
                        corner = NpcMenuCorner(screen);
                        return corner.first >= 0;
                    },
                    2000);
            },
            30000);
    };
    auto closes = [&](const std::string& picture) {
        const bool closed = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return NpcMenuCorner(screen).first < 0;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + picture));
        return closed;
    };

    const bool opened = openMenu();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/80-npc-menu.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    // The greeting's two lines, a blank row and the merchant entry are written into the list box; the
    // lowest written row is the entry.
    const Area list{corner.first + NpcGeometry::kListX, corner.second + NpcGeometry::kListY,
                    corner.first + NpcGeometry::kListX + NpcGeometry::kListWidth - 12,
                    corner.second + NpcGeometry::kListY + 120};
    EXPECT_GT(TextPixelsIn(screen, list), 100u);
    int lowest = -1;
    for (int y = list.top; y < list.bottom; ++y)
        if (TextPixelsIn(screen, Area{list.left, y, list.right, y + 1}) > 0u) lowest = y;
    ASSERT_GT(lowest, list.top + 40) << "no entry row under the greeting";

    // The entry runs the merchant function, which closes the conversation window.
    m_Display->Click(m_Window, list.left + 16, lowest - 4);
    EXPECT_TRUE(closes("/81-npc-menu-entry-chosen.png")) << m_Client->Log();

    // Opened again, the close button at the top right closes it.
    ASSERT_TRUE(openMenu()) << m_Client->Log();
    m_Display->Click(m_Window, corner.first + NpcGeometry::kWidth - 13, corner.second + 10);
    EXPECT_TRUE(closes("/82-npc-menu-closed.png")) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

// The real client explains an item: a right-click on the potion of the quick-slot bar opens the item
// explain window in the middle of the screen, its rows written under the icon and name; a click
// elsewhere closes it.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/ItemExplainLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;

// Inside the explain window whatever its row count: it is centred and at least its layout high.
const Area kExplainCentre{1024 / 2 - 100, 768 / 2 - 40, 1024 / 2 + 100, 768 / 2 + 40};

TEST_F(EndToEnd, RightClickingAPotionExplainsIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    const Area potionSlot = QuickBarSlot(Items::kPotionBarSlot);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, potionSlot) > 500u;
        },
        30000))
        << m_Client->Log();
    WaitForFrames(34);
    const uint32_t panel = testsupport::NpcMenuColours::kTitle;
    EXPECT_LT(CountColourIn(m_Display->Capture(m_Window), panel, kExplainCentre), 100u);

    RightClickAt(*m_Display, m_Window, (potionSlot.left + potionSlot.right) / 2,
                 (potionSlot.top + potionSlot.bottom) / 2);
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, panel, kExplainCentre) > 2000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/90-potion-explained.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    EXPECT_GT(TextPixelsIn(screen, kExplainCentre), 100u);

    // A click on the world closes it.
    m_Display->Click(m_Window, 100, 300);
    const bool closed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, panel, kExplainCentre) < 100u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/91-explain-closed.png"));
    EXPECT_TRUE(closed) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

// The real client wins back lost experience with the sample's recovery scroll: the map server puts the
// character's experience below 0; the scroll, double-clicked in the bag, asks first; OK sends its use
// record (0x181E, byte for byte) and the granted answer uses the scroll up.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;

// Pixels of an area that differ by more than a little between two pictures.
size_t ChangedPixels(const testsupport::WindowImage& before, const testsupport::WindowImage& after,
                     const Area& area) {
    size_t changed = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(after.width) + static_cast<size_t>(x)) * 4;
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(before.rgba[i + c] - after.rgba[i + c]) > 12) {
                    ++changed;
                    break;
                }
        }
    return changed;
}

TEST_F(EndToEnd, TheRecoveryScrollWinsBackLostExperienceAndIsUsedUp) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WorldScript& world = gate.World();
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();

    // The loss first, with the next step of the map server.
    const int stepsBefore = world.Steps();
    world.SetOwnExperience(-4.5f);
    ASSERT_TRUE(WaitUntil([&] { return world.Steps() > stepsBefore + 1; }, 10000)) << m_Client->Log();

    m_Display->PressKey("i");
    const Area scrollCell = InventoryCell(Items::kExpScrollBagSlot);
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kExpScrollColour, scrollCell) > 500u;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/390-recovery-scroll-in-bag.png"));
    const testsupport::WindowImage lost = screen;

    // A double click asks first (on a loaded machine it may arrive as two clicks: then it is tried again).
    testsupport::WindowImage before = m_Display->Capture(m_Window);
    ColourBlob box;
    bool asked = false;
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
        m_Display->MoveMouse(m_Window, scrollCell.left + 16, scrollCell.top + 16);
        WaitForFrames(10);
        for (int i = 0; i < 2; ++i) {
            m_Display->Button(1, true);
            m_Display->Button(1, false);
        }
        asked = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                box = NewButtonPixels(before, screen);
                return box.count > 1000u;
            },
            4000);
    }
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/391-recovery-confirm.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    EXPECT_TRUE(world.RecoveryRequests().empty()) << "nothing goes out before OK";

    // OK stands left of Cancel: the use record goes out and the granted answer uses the scroll up.
    m_Display->Click(m_Window, box.left + 20, (box.top + box.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return !world.RecoveryRequests().empty(); }, 10000)) << m_Client->Log();
    ByteWriter use;
    use.U32(Items::kExpScroll).U32(Items::kExpScrollId).U8(Items::kBag).U8(Items::kExpScrollBagSlot);
    EXPECT_EQ(world.RecoveryRequests().front(), use.Str());
    // The answer: the panel's experience figure changes from the loss and the scroll is gone from its cell.
    const Area experienceFigure{230, 42, 296, 58};
    const bool usedUp = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return ChangedPixels(lost, screen, experienceFigure) > 20u &&
                   FindShadedColourIn(screen, Items::kExpScrollColour, scrollCell) == 0u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/392-experience-recovered.png"));
    EXPECT_TRUE(usedUp) << m_Client->Log();
    EXPECT_EQ(world.RecoveryRequests().size(), 1u);

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

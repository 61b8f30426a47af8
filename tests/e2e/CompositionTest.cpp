// The smith's weapon composition in the real client: its menu entry opens the composition window beside
// the bag, the potions and the spare sword dragged from the bag fill the first recipe row, and compose sends
// the order (byte for byte at the map server); the gauge runs, the rolling picture stops on success and the
// materials give way to the rare blade in the bag.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/CompositionFixtures.h"
#include "support/MapLoginScript.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using ComposeGeometry = testsupport::CompositionGeometry;
using ComposeItems = testsupport::SampleItems;

// The rolling result's pictures (the quick-slot title and button pictures) under its darkening front, in
// the screen centre, and the gauge's bar drawn over them.
constexpr uint32_t kComposeSuccessPicture = 0xFF283446;
constexpr uint32_t kComposeFailurePicture = 0xFF384B68;
constexpr uint32_t kComposeGaugeBar = 0xFF304878;

TEST_F(EndToEnd, TheSmithComposesABladeFromTwoMaterialsPlacedFromTheBag) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    const uint32_t smithColour = testsupport::SampleCreatures::kSmith.argb;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && CreatureCentre(screen, smithColour).first >= 0;
        },
        30000))
        << m_Client->Log();
    WaitForFrames(34);

    std::pair<int, int> corner{-1, -1};
    const bool menu = RightClickForPanel(*m_Display, m_Window, smithColour,
                                         testsupport::NpcMenuColours::kPanel, screen, corner);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/140-smith-menu.png"));
    ASSERT_TRUE(menu) << m_Client->Log();
    const std::pair<int, int> entry = NpcMenuLastEntry(screen, corner);
    ASSERT_GE(entry.first, 0) << "no entry row under the greeting";
    m_Display->Click(m_Window, entry.first, entry.second);

    // The composition window stands at its layout's place, the bag beside it.
    const Area window{ComposeGeometry::kX, ComposeGeometry::kY, ComposeGeometry::kX + 200,
                      ComposeGeometry::kY + 40};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::CompositionColours::kPanel, window) > 2000u &&
                   CountColourIn(screen, ComposeItems::kPotionColour,
                                 InventoryCell(ComposeItems::kPotionBagSlot)) > 500u;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/141-composition-window.png"));

    // The potions to main A and the spare sword to main B of the first recipe row.
    auto drag = [&](const Area& from, int column) {
        m_Display->MoveMouse(m_Window, from.left + 16, from.top + 16);
        WaitForFrames(7);
        m_Display->Button(1, true);
        WaitForFrames(7);
        m_Display->MoveMouse(m_Window, ComposeGeometry::kX + ComposeGeometry::CellX(column) + 16,
                             ComposeGeometry::kY + ComposeGeometry::CellY(0) + 16);
        WaitForFrames(7);
        m_Display->Button(1, false);
        WaitForFrames(10);
    };
    drag(InventoryCell(ComposeItems::kPotionBagSlot), 0);
    drag(InventoryCell(ComposeItems::kSwordBagSlot), 1);
    // Away from the cells, so that no tooltip covers them.
    m_Display->MoveMouse(m_Window, 600, 700);
    const Area mainA{ComposeGeometry::kX + ComposeGeometry::CellX(0),
                     ComposeGeometry::kY + ComposeGeometry::CellY(0),
                     ComposeGeometry::kX + ComposeGeometry::CellX(0) + 32,
                     ComposeGeometry::kY + ComposeGeometry::CellY(0) + 32};
    const Area mainB{mainA.left + ComposeGeometry::kCell, mainA.top, mainA.right + ComposeGeometry::kCell,
                     mainA.bottom};
    const bool placed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, ComposeItems::kPotionColour, mainA) > 500u &&
                   CountColourIn(screen, ComposeItems::kSwordIconColour, mainB) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/142-composition-materials.png"));
    ASSERT_TRUE(placed) << m_Client->Log();

    // Compose: the order goes out with the smith, the blade and the two materials' places.
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    m_Display->Click(m_Window, ComposeGeometry::kX + ComposeGeometry::kComposeX,
                     ComposeGeometry::kY + ComposeGeometry::ComposeY());
    uint16_t sent = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            sent = GateReceived(gate, 0x143B) ? 0x143B : GateReceived(gate, 0x1427) ? 0x1427 : 0;
            return sent != 0;
        },
        5000))
        << m_Client->Log();
    const auto started = std::chrono::steady_clock::now();
    ByteWriter order;
    order.U32(testsupport::SampleCreatures::kSmith.typeWord)
        .U32(testsupport::WorldScript::kSmithId)
        .U32(ComposeItems::kBlade)
        .U32(ComposeItems::kPotion)
        .U32(ComposeItems::kPotionId)
        .U8(ComposeItems::kBag)
        .U8(ComposeItems::kPotionBagSlot)
        .U32(ComposeItems::kMainHandSword)
        .U32(ComposeItems::kBagSwordId)
        .U8(ComposeItems::kBag)
        .U8(ComposeItems::kSwordBagSlot);
    EXPECT_EQ(GateBody(gate, sent), order.Str() + std::string(30, '\0'))
        << "no catalyst, the unused place and no protection item";

    // The gauge runs and the rolling picture stops on success while it does, for a few of the client's
    // seconds: every frame is looked at.
    const Area rolling{512 - 60, 384 - 32, 512 + 60, 384 + 30};
    std::vector<FleetingSight> composing{
        {"",
         [&](const testsupport::WindowImage& image) {
             return CountColourIn(image, kComposeGaugeBar, rolling);
         },
         1000u},
        {"143-composition-gauge-and-success.png",
         [&](const testsupport::WindowImage& image) {
             return CountColourIn(image, kComposeFailurePicture, rolling) < 50u
                        ? CountColourIn(image, kComposeSuccessPicture, rolling)
                        : 0u;
         },
         1500u}};
    WatchedFrames frames;
    WatchFrames(composing, 20000, &frames);
    EXPECT_TRUE(composing[0].seen) << "the gauge, " << frames.Describe() << "\n" << m_Client->Log();
    EXPECT_TRUE(composing[1].seen) << "the success picture, " << frames.Describe() << "\n" << m_Client->Log();

    // After the gauge the materials are used up and the blade lies in the bag.
    const bool made = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, ComposeItems::kBladeColour,
                                 InventoryCell(ComposeItems::kBladeBagSlot)) > 500u &&
                   CountColourIn(screen, ComposeItems::kPotionColour,
                                 InventoryCell(ComposeItems::kPotionBagSlot)) < 50u &&
                   CountColourIn(screen, ComposeItems::kPotionColour, mainA) < 50u;
        },
        20000);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/144-composition-result.png"));
    EXPECT_TRUE(made) << m_Client->Log();
    // Measured from the request seen at the gate, which a loaded machine sees late.
    EXPECT_GE(took.count(), 3000) << "applied only once the four-second gauge has run";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

// The real client summons, rides and sends away the sample's vehicle from the quick-slot bar: key 9 sends
// the vehicle use with the summon flag; the map server answers with the summoning state and, on its next
// step, the riding state; key 9 again sends the use without the flag and the server puts the vehicle away.
// And it gathers the sample's ore once: two clicks take the character to it, the start request names the
// node, the server grants it, and after the gathering time the end report goes out once. And it walks onto
// the sample's trap, which strikes it.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/SampleModels.h"
#include "support/StrikeNumberTextures.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;

TEST_F(EndToEnd, TheVehicleKeySummonsTheMountRidesItAndSendsItAway) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const Area potionSlot = QuickBarSlot(Items::kPotionBarSlot);
    testsupport::WindowImage screen;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, potionSlot) > 500u;
        },
        30000);
    ASSERT_TRUE(shown) << m_Client->Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    ByteWriter item;
    item.U32(Items::kVehicle).U32(Items::kVehicleId).U8(Items::kBag).U8(Items::kVehicleBagSlot);
    m_Display->PressKey("9");
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1814).size() == 1u; }, 5000)) << m_Client->Log();
    const std::string summon = GateBodies(gate, 0x1814)[0];
    ASSERT_EQ(summon.size(), 23u);
    EXPECT_EQ(summon.substr(0, 10), item.Str());
    EXPECT_EQ(summon[22], 1) << "nothing summoned yet";
    // The summoning gauge, then the riding state on the server's next step.
    std::this_thread::sleep_for(std::chrono::milliseconds(Items::kVehicleSummonMs + 3000));
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/120-riding-the-vehicle.png"));

    m_Display->PressKey("9");
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1814).size() == 2u; }, 5000)) << m_Client->Log();
    const std::string away = GateBodies(gate, 0x1814)[1];
    ASSERT_EQ(away.size(), 23u);
    EXPECT_EQ(away.substr(0, 10), item.Str());
    EXPECT_EQ(away[22], 0) << "the vehicle is there: this use sends it away";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/121-vehicle-sent-away.png"));

    CloseAndExpectCleanExit();
}

TEST_F(EndToEnd, TwoClicksOnTheOreGatherItOnceWithTheStartAndEndAtTheServer) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().PlaceOre();
    const uint32_t ore = testsupport::SampleCreatures::kOreNode.argb;
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return Centroid(screen, ore).first >= 0;
        },
        30000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/122-the-ore-node.png"));
    // The first click selects the node, the next ones send the character to it.
    const bool started = WaitUntil(
        [&] {
            const auto at = Centroid(m_Display->Capture(m_Window), ore);
            if (at.first >= 0) m_Display->Click(m_Window, at.first, at.second);
            return WaitUntil([&] { return GateReceived(gate, 0x2302); }, 1500);
        },
        20000);
    ASSERT_TRUE(started) << m_Client->Log();
    ByteWriter node;
    node.U32(testsupport::SampleCreatures::kOreNode.typeWord).U32(testsupport::WorldScript::kOreId);
    EXPECT_EQ(GateBody(gate, 0x2302), node.Str());
    // The gathering gauge runs for the node's time, then the end report goes out once.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2303); },
                          testsupport::SampleCreatures::kOreGatheringMs + 8000))
        << m_Client->Log();
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/123-gathered.png"));
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(GateBodies(gate, 0x2303).size(), 1u);
    EXPECT_EQ(GateBodies(gate, 0x2302).size(), 1u);

    CloseAndExpectCleanExit();
}

TEST_F(EndToEnd, TheCharacterWalksOntoTheTrapAndItStrikes) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().PlaceTrap();
    const uint32_t trap = testsupport::SampleCreatures::kTrap.argb;
    testsupport::WindowImage screen;
    // The trap stands low and dim: every shade of its colour counts.
    auto trapAt = [&](const testsupport::WindowImage& image) -> std::pair<int, int> {
        const ColourBlob blob = FindShadedColour(image, trap);
        return blob.count > 40u ? blob.Middle() : std::pair<int, int>{-1, -1};
    };
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return trapAt(screen).first >= 0;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/124-the-trap-and-the-light.png"));
    ASSERT_TRUE(shown) << m_Client->Log();
    // A click on the ground just in front of the trap walks the character onto it; the server strikes
    // from the trap when the character's position report puts it there.
    const bool struck = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            const ColourBlob blob = FindShadedColour(screen, trap);
            if (blob.count > 40u) m_Display->Click(m_Window, blob.Middle().first, blob.bottom + 12);
            return WaitUntil([&] { return gate.World().TrapStrikes() > 0; }, 3000);
        },
        30000);
    ASSERT_TRUE(struck) << m_Client->Log();
    // The blow lands on the character: its own damage number floats up in the scene (below the status
    // window, whose life bar has the number's red).
    const Area scene{0, 80, 1024, 540};
    size_t numberPixels = 0;
    const bool numbered = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            numberPixels = FindShadedColourIn(screen, testsupport::StrikeNumberColours::kOwn, scene);
            return numberPixels > 30u;
        },
        8000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/125-the-trap-strikes.png"));
    EXPECT_TRUE(numbered) << numberPixels << " number pixels\n" << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

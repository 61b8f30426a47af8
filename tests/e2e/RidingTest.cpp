// The real client summons, rides and sends away the sample's vehicle from the quick-slot bar: key 9 sends
// the vehicle use with the summon flag; the map server answers with the summoning state and, on its next
// step, the riding state; key 9 again sends the use without the flag and the server puts the vehicle away.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/SampleModels.h"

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

}  // namespace
}  // namespace e2e

// The real client uses the bag's items from the quick-slot bar. Key 7 drinks a potion: the use reaches the
// map server byte for byte, its answer takes a potion off and starts the potions' cool-down, drawn over
// the slot; a press while it cools sends nothing, one after it sends again. Key 8 swaps the bow for the
// spare sword (the exchange byte for byte) and, pressed again, takes the sword off into the bag: the
// exchange was applied and no request stayed pending.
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

// The item use record: type, id, inventory, slot.
std::string UseRecord(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot) {
    ByteWriter w;
    w.U32(type).U32(id).U8(inven).U8(slot);
    return w.Str();
}

TEST_F(EndToEnd, QuickSlotKeysDrinkAPotionWithItsCoolDownAndSwapTheWeapon) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const Area potionSlot = QuickBarSlot(Items::kPotionBarSlot);
    const Area swordSlot = QuickBarSlot(Items::kSwordBarSlot);
    testsupport::WindowImage screen;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, potionSlot) > 500u &&
                   CountColourIn(screen, Items::kSwordIconColour, swordSlot) > 500u;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/70-items-on-quick-slots.png"));
    ASSERT_TRUE(shown) << m_Client->Log();
    const size_t potionPixels = CountColourIn(screen, Items::kPotionColour, potionSlot);
    WaitForFrames(34);

    // Key 7: the potion's use record, and the cool-down sweep over its slot once the answer is in.
    m_Display->PressKey("7");
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1413).size() == 1u; }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1413),
              UseRecord(Items::kPotion, Items::kPotionId, Items::kBag, Items::kPotionBagSlot));
    // The sweep is blended over the icon: part of the potion's colour gives way to it.
    const bool cooling = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, potionSlot) + 30u < potionPixels;
        },
        3000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/71-potion-cooling-down.png"));
    EXPECT_TRUE(cooling) << m_Client->Log();
    m_Display->PressKey("7");
    WaitForFrames(27);
    EXPECT_EQ(GateBodies(gate, 0x1413).size(), 1u) << "a potion while the group cools";
    // Once the cool-down is over (the sweep has left the icon) the next press goes out: nothing stayed
    // pending.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), Items::kPotionColour, potionSlot) + 10u >=
                   potionPixels;
        },
        Items::kPotionCoolMs + 20000))
        << m_Client->Log();
    // The sweep's last pixels leave the icon a moment before the group's time is up, and a press then is
    // refused as still cooling: a player presses again.
    bool usedAgain = false;
    for (int press = 0; press < 4 && !usedAgain; ++press) {
        WaitForFrames(2);
        m_Display->PressKey("7");
        usedAgain = WaitUntil([&] { return GateBodies(gate, 0x1413).size() >= 2u; }, 4000);
    }
    EXPECT_TRUE(usedAgain) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1413).size(), 2u);

    // Key 8: the spare sword in the bag is exchanged with the bow in the weapon slot ...
    m_Display->PressKey("8");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x150F); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x150F),
              UseRecord(Items::kMainHandSword, Items::kBagSwordId, Items::kBag, Items::kSwordBagSlot) +
                  UseRecord(Items::kBow, Items::kBowId, 0, 5));
    WaitForFrames(27);
    // ... and, worn now, is taken off into the first free bag slot (the bow took the sword's).
    m_Display->PressKey("8");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x150D); }, 5000)) << m_Client->Log();
    ByteWriter off;
    off.U32(Items::kMainHandSword).U32(Items::kBagSwordId).U8(0).U8(5).U8(Items::kBag).U8(2);
    EXPECT_EQ(GateBody(gate, 0x150D), off.Str());
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/72-weapon-swapped-and-taken-off.png"));

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

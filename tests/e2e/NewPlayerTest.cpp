// What a new player meets in the sample without any setup by the test: one click on the boar where it
// appeared selects it (the strike key then goes out on it), a banker stands near the start and opens the
// bank, and the first monster the character kills leaves a potion on the ground that the basic action
// window's pick-up action (key D) brings into the bag.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/InteractionLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/SampleSkills.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using testsupport::WorldScript;
using Items = testsupport::SampleItems;

// The 20-byte skill use: mode 1, the skill, the target's id, no force attack, no position.
std::string SkillUseOn(uint16_t skill, uint32_t target) {
    std::string body(20, '\0');
    body[0] = 1;
    std::memcpy(&body[1], &skill, 2);
    std::memcpy(&body[3], &target, 4);
    return body;
}

TEST_F(EndToEnd, OneClickSelectsTheBoarWhereItAppeared) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    WorldScript& world = gate.World();
    // Held before its first walk: it stays where it appeared. The other player stands aside.
    world.HoldBoar();
    world.ParkPartner();
    const uint32_t boarColour = testsupport::SampleCreatures::kWanderingBoar.argb;
    testsupport::WindowImage screen;
    const bool seen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, boarColour).count > 200u;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/700-boar-appeared.png"));
    ASSERT_TRUE(seen) << m_Client->Log();
    ASSERT_TRUE(world.BoarAtRest());

    // One click only: a click that misses sends the character walking and selects nothing.
    std::pair<int, int> at{-1, -1};
    ASSERT_TRUE(WaitUntil(
        [&] {
            at = ClickStillCreature(boarColour);
            return at.first >= 0;
        },
        40000));
    WaitForFrames(14);
    m_Display->PressKey("4");
    const bool sent = WaitUntil([&] { return GateReceived(gate, 0x1602); }, 5000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/701-boar-selected.png"));
    ASSERT_TRUE(sent) << "the click at " << at.first << "," << at.second << " did not select the boar\n"
                      << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1602), SkillUseOn(testsupport::SampleSkills::kStrike, WorldScript::kBoarId));
}

TEST_F(EndToEnd, TheBankerNearTheStartOpensTheBank) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    const uint32_t banker = testsupport::SampleCreatures::kBanker.argb;
    testsupport::WindowImage screen;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && CreatureCentre(screen, banker).first >= 0;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/710-banker-near-start.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    // Its menu's last entry is the bank.
    std::pair<int, int> corner{-1, -1};
    ASSERT_TRUE(
        RightClickForPanel(*m_Display, m_Window, banker, testsupport::NpcMenuColours::kPanel, screen, corner))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/711-banker-menu.png"));
    const std::pair<int, int> entry = NpcMenuLastEntry(screen, corner, 140);
    ASSERT_GE(entry.first, 0) << "no entry row under the greeting";
    m_Display->Click(m_Window, entry.first, entry.second);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D2A); }, 5000)) << m_Client->Log();
    ByteWriter key;
    key.U32(testsupport::SampleCreatures::kBanker.typeWord).U32(WorldScript::kBankerId);
    EXPECT_EQ(GateBody(gate, 0x1D2A), key.Str());
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, testsupport::InteractionColours::kBankPanel).first >= 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/712-bank-open.png"));
    EXPECT_TRUE(opened) << m_Client->Log();
}

// The top-left corner of the basic action page, found by its first action button, or (-1, -1).
std::pair<int, int> ActionPageCorner(const testsupport::WindowImage& image) {
    using G = testsupport::BasicActionGeometry;
    const std::pair<int, int> first =
        PanelCorner(image, testsupport::InteractionColours::kActionButton, 2000u);
    if (first.first < 0) return first;
    return {first.first - G::ButtonX(0), first.second - G::ButtonY(0)};
}

TEST_F(EndToEnd, TheBoarsLootIsPickedUpThroughTheBasicActionWindow) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    WorldScript& world = gate.World();
    const uint32_t boarColour = testsupport::SampleCreatures::kWanderingBoar.argb;
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, boarColour).count > 200u;
        },
        30000))
        << m_Client->Log();
    ASSERT_NO_FATAL_FAILURE(HoldTheBoar());

    // A double click attacks the boar; the blows fell it.
    const auto attacked = [&] {
        for (const auto& request : world.AttackRequests())
            if (request.targetId == WorldScript::kBoarId) return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (attacked()) return true;
            if (DoubleClickStillCreature(boarColour).first < 0) return false;
            return WaitUntil(attacked, 8000);
        },
        40000))
        << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return world.MonsterLife(WorldScript::kBoarId) <= 0; }, 30000))
        << m_Client->Log();
    WaitForFrames(20);

    // Key D opens the basic actions, drawn with their pictures; the pick-up action (the page's sixth
    // control) sends the character for what the boar left.
    m_Display->PressKey("d");
    std::pair<int, int> page{-1, -1};
    const bool open = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            page = ActionPageCorner(screen);
            return page.first >= 0 &&
                   CountColour(screen, testsupport::InteractionColours::kActionPanel) > 2000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/720-basic-actions.png"));
    ASSERT_TRUE(open) << m_Client->Log();
    using G = testsupport::BasicActionGeometry;
    m_Display->Click(m_Window, page.first + G::ButtonX(4) + 15, page.second + G::ButtonY(4) + 15);
    const bool picked = WaitUntil([&] { return GateReceived(gate, 0x1504); }, 20000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/721-loot-picked.png"));
    ASSERT_TRUE(picked) << m_Client->Log();
    ByteWriter pickUp;
    pickUp.U32(WorldScript::kLootGroundType).U32(WorldScript::kLootGroundId);
    EXPECT_EQ(GateBody(gate, 0x1504), pickUp.Str());

    m_Display->PressKey("i");
    const Area lootCell = InventoryCell(Items::kLootBagSlot);
    const bool inBag = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, lootCell) > 200u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/722-loot-in-bag.png"));
    EXPECT_TRUE(inBag) << m_Client->Log();
}

}  // namespace
}  // namespace e2e

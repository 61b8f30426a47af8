// The loot pet in the real client: a double click on the pet item in the bag summons it (byte for byte at
// the map server), the pet appears beside the character, its window opens and its status is asked for;
// folded, the window comes back from the pet button of the strip under the minimap. The food dropped on the
// pet window is fed to it; walked off, the character keeps its pet beside it, which fetches a potion dropped
// nearby once the item slots are free (a potion use waits for its answer meanwhile); and the put-away button
// sends the pet away.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/MapLayouts.h"
#include "support/MapLoginScript.h"
#include "support/PetLayouts.h"
#include "support/SampleModels.h"
#include "support/SmallWindowLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Pet = testsupport::PetGeometry;
constexpr uint32_t kPetPanelColour = 0xFF304878;

std::string ItemRef(uint32_t type, uint32_t id, uint8_t slot) {
    ByteWriter w;
    w.U32(type).U32(id).U8(Items::kBag).U8(slot);
    return w.Str();
}

// Pixels of any shade of the colour around the character, away from the lake, whose ripples show shades
// of the pet's colour too.
size_t PetPixels(const testsupport::WindowImage& screen, uint32_t argb) {
    size_t count = 0;
    for (int y = 250; y < 560 && y < screen.height; ++y)
        for (int x = 400; x < 760 && x < screen.width; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)) * 4;
            if (IsShadeOf(&screen.rgba[at], argb, 0.3f)) ++count;
        }
    return count;
}

// The median of the pet's pixels around the character (steady under the lake's rippling shades), or
// (-1, -1) when too few show.
std::pair<int, int> PetMiddle(const testsupport::WindowImage& screen, uint32_t argb) {
    std::vector<int> xs, ys;
    for (int y = 250; y < 560 && y < screen.height; ++y)
        for (int x = 400; x < 760 && x < screen.width; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)) * 4;
            if (!IsShadeOf(&screen.rgba[at], argb, 0.3f)) continue;
            xs.push_back(x);
            ys.push_back(y);
        }
    if (xs.size() < 80u) return {-1, -1};
    std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
    std::nth_element(ys.begin(), ys.begin() + ys.size() / 2, ys.end());
    return {xs[xs.size() / 2], ys[ys.size() / 2]};
}

// A position report (0x1207) whose target lies away from where the character entered.
bool HeadsAway(const std::string& report) {
    if (report.size() < 28) return false;
    ByteReader r(report);
    r.Seek(16);
    const float x = r.F32();
    r.F32();
    const float z = r.F32();
    const float* start = testsupport::MapLoginScript::kDefaultPosition;
    return std::hypot(x - start[0], z - start[2]) > 100.0f;
}

// The middle of a control of the open pet window.
std::pair<int, int> PetControl(int control) {
    return {Pet::kLeft + Pet::X(control) + 16, Pet::kTop + Pet::Y(control) + 10};
}

// Pixels of the pet window's panel where the window stands.
size_t PetPanelPixels(const testsupport::WindowImage& screen) {
    return CountColourIn(screen, kPetPanelColour, Area{Pet::kLeft, Pet::kTop, Pet::kLeft + Pet::kWidth, 580});
}

TEST_F(EndToEnd, TheLootPetIsSummonedFedFollowsLootsAndIsSentAway) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForQuickBarPotions(screen)) << m_Client->Log();
    WaitForFrames(17);
    const Area petCell = InventoryCell(Items::kLootPetBagSlot);
    const Area foodCell = InventoryCell(Items::kPetFoodBagSlot);
    const bool bag = PressKeyUntil(*m_Display, m_Window, "i", [&] {
        screen = m_Display->Capture(m_Window);
        return CountColourIn(screen, Items::kLootPetColour, petCell) > 300u &&
               CountColourIn(screen, Items::kPetFoodColour, foodCell) > 500u;
    });
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/170-pet-bag.png"));
    ASSERT_TRUE(bag) << m_Client->Log();
    const testsupport::WindowImage bagScreen = screen;

    // A double click summons the pet: its item goes out, and the pet and its window appear.
    ASSERT_TRUE(DoubleClickAndWaitForGate(petCell.left + 16, petCell.top + 16, 0x0102)) << m_Client->Log();
    const std::string petRef = ItemRef(Items::kLootPet, Items::kLootPetId, Items::kLootPetBagSlot);
    EXPECT_EQ(GateBody(gate, 0x0102), petRef);
    m_Display->MoveMouse(m_Window, 600, 700);
    const uint32_t petColour = testsupport::SampleItemPet::kArgb;
    const size_t without = PetPixels(bagScreen, petColour);
    const bool summoned = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PetPixels(screen, petColour) > without + 80u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/171-pet-summoned.png"));
    ASSERT_TRUE(summoned) << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x0101); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x0101), petRef) << "its status asked for";

    // The fold button closes the window and frees the strip's pet button, which opens it again. The bag,
    // which covers the strip, is shut meanwhile.
    ASSERT_TRUE(WaitUntil([&] { return PetPanelPixels(m_Display->Capture(m_Window)) > 20000u; }, 5000))
        << m_Client->Log();
    m_Display->PressKey("i");
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Items::kPetFoodColour, foodCell) < 50u; },
        5000))
        << m_Client->Log();
    const std::pair<int, int> fold = PetControl(1);
    m_Display->Click(m_Window, fold.first, fold.second);
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool folded = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PetPanelPixels(screen) < 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/172-pet-folded.png"));
    ASSERT_TRUE(folded) << PetPanelPixels(screen) << "\n" << m_Client->Log();
    const fixtures::UiLayout strip = testsupport::MiniMapSubLayout();
    const WindowOrigin stripAt{1024 - strip.width, testsupport::MiniMapLayout().height};
    Click(stripAt, strip.controls[3]);
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool reopened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PetPanelPixels(screen) > 20000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/173-pet-reopened.png"));
    ASSERT_TRUE(reopened) << PetPanelPixels(screen) << "\n" << m_Client->Log();
    m_Display->PressKey("i");
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Items::kPetFoodColour, foodCell) > 500u; },
        5000))
        << m_Client->Log();

    // The food dropped on the pet window's food slot, then the feed button.
    const std::pair<int, int> slot = PetControl(2);
    DragFromTo(foodCell.left + 16, foodCell.top + 16, slot.first, slot.second);
    WaitForFrames(10);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/174-pet-food-placed.png"));
    const std::pair<int, int> feed = PetControl(6);
    m_Display->Click(m_Window, feed.first, feed.second);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x0104); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x0104), ItemRef(Items::kPetFood, Items::kPetFoodId, Items::kPetFoodBagSlot));

    // With the bag shut, a click on the grass walks the character off; the pet keeps beside it.
    m_Display->PressKey("i");
    WaitForFrames(10);
    m_Display->Click(m_Window, 880, 520);
    ASSERT_TRUE(WaitUntil([&] { return HeadsAway(GateBody(gate, 0x1207)); }, 10000)) << m_Client->Log();
    WaitForFrames(134);
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool followed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PetPixels(screen, petColour) > without + 80u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/176-pet-followed.png"));
    EXPECT_TRUE(followed) << "the pet stays by the walked character";

    // A potion from the quick slots is used, its answer held back by the server: the item slots wait for it.
    testsupport::WorldScript& world = gate.World();
    world.HoldReply(0x1413);
    m_Display->PressKey("7");
    ASSERT_TRUE(WaitUntil([&] { return world.ReplyHeld(); }, 5000)) << m_Client->Log();

    // A potion drops nearby: the pet walks to it and waits there, for its pick-up cannot go out yet. Once the
    // answer is in, it asks to pick the potion up, and it lands in the bag.
    world.DropLoot();
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x0118); }, 15000)) << m_Client->Log();
    // The pet has left where it stood and stays put over a few captures: it waits at the potion.
    const std::pair<int, int> setOut = PetMiddle(m_Display->Capture(m_Window), petColour);
    std::pair<int, int> last = setOut;
    int still = 0;
    const bool waiting = WaitUntil(
        [&] {
            WaitForFrames(10);
            const std::pair<int, int> at = PetMiddle(m_Display->Capture(m_Window), petColour);
            const bool steady = at.first >= 0 && std::abs(at.first - last.first) <= 2 &&
                                std::abs(at.second - last.second) <= 2;
            const bool moved = std::abs(at.first - setOut.first) + std::abs(at.second - setOut.second) > 15;
            still = steady && moved ? still + 1 : 0;
            last = at;
            return still >= 3;
        },
        15000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/179-pet-waits-by-loot.png"));
    ASSERT_TRUE(waiting) << setOut.first << "," << setOut.second << " to " << last.first << "," << last.second
                         << "\n"
                         << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x011A)) << "a pick-up while the item slots wait";
    world.ReleaseReply();
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x011A); }, 20000)) << m_Client->Log();
    EXPECT_EQ(m_Client->Log().find("item request: no answer"), std::string::npos)
        << "the held answer came before the item slots gave up on it";
    ByteWriter loot;
    loot.U32(testsupport::WorldScript::kPetLootGroundType).U32(testsupport::WorldScript::kPetLootGroundId);
    EXPECT_EQ(GateBody(gate, 0x011A), petRef + loot.Str());
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/177-pet-looted.png"));
    m_Display->PressKey("i");
    const Area lootedCell = InventoryCell(Items::kLootedPotionBagSlot);
    const bool inBag = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, lootedCell) > 300u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/178-pet-loot-in-bag.png"));
    EXPECT_TRUE(inBag) << m_Client->Log();

    // The put-away button sends the pet away; it fades and is gone.
    const std::pair<int, int> away = PetControl(5);
    m_Display->Click(m_Window, away.first, away.second);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x0103); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x0103), petRef);
    m_Display->MoveMouse(m_Window, 600, 700);
    const bool gone = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PetPixels(screen, petColour) < without + 20u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/175-pet-gone.png"));
    EXPECT_TRUE(gone) << PetPixels(screen, petColour) << " pixels of the pet's colour, " << without
                      << " before it came";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

// The real client with the skill and automation items of the bag: a skill reinforcement item dropped on
// a learned skill of the skill window and confirmed goes out after its gauge (0x1606, byte for byte) and
// is used up; a stat reset scroll, double-clicked and confirmed, goes out after its gauge (0x1417) and its
// granted reply uses it up; the U key opens the automatic hunting window, whose Start sends the settings
// (0x1A1B), and the hunt then targets the nearest monster, attacks it to its death and picks up its loot.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/AutomationLayouts.h"
#include "support/SampleModels.h"
#include "support/SampleSkills.h"
#include "support/SkillWindowLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using Skills = testsupport::SampleSkills;
using SkillPage = testsupport::SkillPageGeometry;
using Hunt = testsupport::AutoHuntGeometry;

std::string SkillItemUseRecord(uint32_t type, uint32_t id, uint8_t inven, uint8_t slot) {
    ByteWriter w;
    w.U32(type).U32(id).U8(inven).U8(slot);
    return w.Str();
}

TEST_F(EndToEnd, SkillItemsAndAResetScrollAreUsedAndTheHuntKillsAndLootsTheWolf) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // The wolf must still stand when the hunt begins; it leaves loot when it falls.
    gate.World().HoldScene();
    gate.World().DropLootOnKill();
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    WaitForFrames(34);

    // The skill window opens at the right edge, over where the bag will stand; its bar drags it left.
    m_Display->PressKey("s");
    const int skillTop = 161, rightLeft = 1024 - SkillPage::kWidth, skillLeft = 40;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::SkillWindowColours::kPanel,
                                 Area{rightLeft, skillTop, 1024, skillTop + SkillPage::kHeight}) > 40000u;
        },
        5000))
        << m_Client->Log();
    m_Display->MoveMouse(m_Window, rightLeft + 100, skillTop + 10);
    WaitForFrames(10);
    m_Display->Button(1, true);
    for (int x = rightLeft + 100; x >= skillLeft + 100; x -= 60) {
        m_Display->MoveMouse(m_Window, x, skillTop + 10);
        WaitForFrames(2);
    }
    m_Display->MoveMouse(m_Window, skillLeft + 100, skillTop + 10);
    WaitForFrames(10);
    m_Display->Button(1, false);
    const Area skillWindow{skillLeft, skillTop, skillLeft + SkillPage::kWidth, skillTop + SkillPage::kHeight};
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::SkillWindowColours::kPanel, skillWindow) > 40000u;
        },
        5000))
        << m_Client->Log();

    // The bag shows both items.
    m_Display->PressKey("i");
    const Area stoneCell = InventoryCell(Items::kReinforceBagSlot);
    const Area scrollCell = InventoryCell(Items::kResetBagSlot);
    const bool bagShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kReinforceColour, stoneCell) > 500u &&
                   CountColourIn(screen, Items::kResetColour, scrollCell) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/130-skill-window-and-bag.png"));
    ASSERT_TRUE(bagShown) << m_Client->Log();

    // The stone dropped on Guard Blow (learned, not reinforced), then Apply and the dialog's OK.
    const int blowX = skillLeft + SkillPage::SlotX(Skills::kGuardBlowSlot) + 16;
    const int blowY = skillTop + SkillPage::SlotY(Skills::kGuardBlowSlot) + 16;
    m_Display->MoveMouse(m_Window, stoneCell.left + 16, stoneCell.top + 16);
    WaitForFrames(10);
    m_Display->Button(1, true);
    WaitForFrames(10);
    for (int step = 1; step <= 8; ++step) {
        m_Display->MoveMouse(m_Window, stoneCell.left + 16 + (blowX - stoneCell.left - 16) * step / 8,
                             stoneCell.top + 16 + (blowY - stoneCell.top - 16) * step / 8);
        WaitForFrames(2);
    }
    WaitForFrames(10);
    m_Display->Button(1, false);
    WaitForFrames(17);
    testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->Click(m_Window, skillLeft + 186 + 30, skillTop + 496 + 10);
    ColourBlob dialog;
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            dialog = NewButtonPixels(before, screen);
            return dialog.count > 1000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/131-reinforce-confirm.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    // OK stands left of Cancel.
    m_Display->Click(m_Window, dialog.left + 20, (dialog.top + dialog.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1606); }, 10000)) << m_Client->Log();
    ByteWriter reinforce;
    reinforce.U32(Items::kReinforceItem)
        .U32(Items::kReinforceItemId)
        .U8(Items::kBag)
        .U8(Items::kReinforceBagSlot)
        .U16(Skills::kGuardBlow);
    EXPECT_EQ(GateBody(gate, 0x1606), reinforce.Str());
    // Granted: the stone is used up and Guard Blow's enchant slot carries the step-1 mark.
    const Area blowMark{blowX - 16, blowY + 16 + 4, blowX + 16, blowY + 16 + 14};
    const bool usedUp = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColourIn(screen, Items::kReinforceColour, stoneCell) == 0u &&
                   CountColourIn(screen, 0xFFE0D040, blowMark) > 100u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/132-skill-reinforced.png"));
    EXPECT_TRUE(usedUp) << m_Client->Log();

    // A double click on the scroll asks first; OK sends the reset after its gauge.
    // On a loaded machine a double click may reach the client as two clicks: then it is tried again.
    before = m_Display->Capture(m_Window);
    ColourBlob box;
    bool boxShown = false;
    for (int attempt = 0; attempt < 3 && !boxShown; ++attempt) {
        m_Display->MoveMouse(m_Window, scrollCell.left + 16, scrollCell.top + 16);
        WaitForFrames(10);
        for (int i = 0; i < 2; ++i) {
            m_Display->Button(1, true);
            m_Display->Button(1, false);
        }
        boxShown = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                box = NewButtonPixels(before, screen);
                return box.count > 1000u;
            },
            4000);
    }
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/133-reset-confirm.png"));
    ASSERT_TRUE(boxShown) << m_Client->Log();
    m_Display->Click(m_Window, box.left + 20, (box.top + box.bottom) / 2);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1417); }, 10000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x1417),
              SkillItemUseRecord(Items::kResetItem, Items::kResetItemId, Items::kBag, Items::kResetBagSlot));
    // Granted: the scroll is used up.
    const bool resetApplied = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColourIn(screen, Items::kResetColour, scrollCell) == 0u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/134-points-reset.png"));
    EXPECT_TRUE(resetApplied) << m_Client->Log();

    // Both windows away, U opens the hunting window.
    m_Display->PressKey("i");
    m_Display->PressKey("s");
    WaitForFrames(27);
    before = m_Display->Capture(m_Window);
    m_Display->PressKey("u");
    ColourBlob hunt;
    const bool huntShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            hunt = NewButtonPixels(before, screen);
            return hunt.count > 4000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/135-hunting-window.png"));
    ASSERT_TRUE(huntShown) << m_Client->Log();
    // The title button stands at the window's corner.
    const int huntX = hunt.left, huntY = hunt.top;
    for (int column = 0; column < 3; ++column) {
        m_Display->Click(m_Window, huntX + 20 + 90 * column + 7, huntY + Hunt::kOptionsY + 7);
        WaitForFrames(10);
    }
    m_Display->Click(m_Window, huntX + 20 + 40, huntY + Hunt::kButtonsY + 10);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1A1B); }, 5000)) << m_Client->Log();
    // Running, with auto target, attack and pick-up, no potions and no skills.
    std::string settings(205, '\0');
    settings[0] = 1;
    settings[1] = 1;
    settings[5] = settings[6] = settings[7] = 1;
    EXPECT_EQ(GateBody(gate, 0x1A1B), settings);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/136-hunting-started.png"));
    // Closing the window leaves the hunt running.
    m_Display->Click(m_Window, huntX + 240, huntY + Hunt::kButtonsY + 10);

    // On its own the character targets the nearest monster, the wolf, attacks it until it falls and picks
    // up what it left (0x1504 byte for byte), which lands in the bag.
    testsupport::WorldScript& world = gate.World();
    const uint32_t wolf = testsupport::WorldScript::kWolfId;
    const bool attacked = WaitUntil(
        [&] {
            for (const auto& request : world.AttackRequests())
                if (request.targetId == wolf) return true;
            return false;
        },
        20000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/137-hunt-attacks.png"));
    ASSERT_TRUE(attacked) << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return world.MonsterLife(wolf) <= 0; }, 30000)) << m_Client->Log();
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1504); }, 20000)) << m_Client->Log();
    ByteWriter pickUp;
    pickUp.U32(testsupport::WorldScript::kLootGroundType).U32(testsupport::WorldScript::kLootGroundId);
    EXPECT_EQ(GateBody(gate, 0x1504), pickUp.Str());
    m_Display->PressKey("i");
    const Area lootCell = InventoryCell(Items::kLootBagSlot);
    const bool looted = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, lootCell) > 200u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/138-hunt-looted.png"));
    EXPECT_TRUE(looted) << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

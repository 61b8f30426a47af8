// The real client banks at the sample's banker: a right-click on it opens its conversation window, whose
// bank entry asks for the bank (0x1D2A); the reply opens the bank beside the bag. The spare sword dragged
// from the bag onto a bank cell is stored (0x1D0E), money dragged from the bag's money button is put in
// (0x1D10) and part of it taken out with the bank's withdraw button (0x1D11), and the sword dragged back onto
// the bag returns to its bag place (0x1D0F). Every request arrives at the map server byte for byte.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/InventoryLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;
using BankCells = testsupport::BankGeometry;
using NpcGeometry = testsupport::NpcMenuGeometry;
using testsupport::WorldScript;

TEST_F(EndToEnd, TheBankerStoresTheSwordAndSomeMoneyAndGivesThemBack) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().PlaceBanker();
    const uint32_t banker = testsupport::SampleCreatures::kBanker.argb;
    testsupport::WindowImage screen;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && CreatureCentre(screen, banker).first >= 0;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/190-banker.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    // The banker's menu: the greeting's lines, a blank row and the bank entry last.
    std::pair<int, int> corner{-1, -1};
    ASSERT_TRUE(
        RightClickForPanel(*m_Display, m_Window, banker, testsupport::NpcMenuColours::kPanel, screen, corner))
        << m_Client->Log();
    const Area list{corner.first + NpcGeometry::kListX, corner.second + NpcGeometry::kListY,
                    corner.first + NpcGeometry::kListX + NpcGeometry::kListWidth - 12,
                    corner.second + NpcGeometry::kListY + 120};
    const std::vector<std::pair<int, int>> lines = TextLines(screen, list);
    ASSERT_GE(lines.size(), 3u) << "no bank entry under the greeting";
    m_Display->Click(m_Window, list.left + 16, (lines.back().first + lines.back().second) / 2);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D2A); }, 5000)) << m_Client->Log();
    ByteWriter key;
    key.U32(testsupport::SampleCreatures::kBanker.typeWord).U32(WorldScript::kBankerId);
    EXPECT_EQ(GateBody(gate, 0x1D2A), key.Str());

    // The reply opens the bank with the bag, where the spare sword lies.
    std::pair<int, int> bank{-1, -1};
    const Area swordCell = InventoryCell(Items::kSwordBagSlot);
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            bank = PanelCorner(screen, testsupport::InteractionColours::kBankPanel);
            return bank.first >= 0 && CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/191-bank-open.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    const auto cell = [&](int slot) {
        const int x = bank.first + BankCells::CellX(slot), y = bank.second + BankCells::CellY(slot);
        return Area{x, y, x + 32, y + 32};
    };
    const auto drag = [&](int fromX, int fromY, int toX, int toY) {
        m_Display->MoveMouse(m_Window, fromX, fromY);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_Display->Button(1, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_Display->MoveMouse(m_Window, fromX + 4, fromY + 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_Display->MoveMouse(m_Window, toX, toY);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_Display->Button(1, false);
    };

    // The sword onto the bank's fourth cell.
    constexpr int kBankSlot = 3;
    drag(swordCell.left + 16, swordCell.top + 16, cell(kBankSlot).left + 16, cell(kBankSlot).top + 16);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D0E); }, 5000)) << m_Client->Log();
    ByteWriter deposit;
    deposit.U32(testsupport::SampleCreatures::kBanker.typeWord)
        .U32(WorldScript::kBankerId)
        .U32(Items::kBagSwordId)
        .U8(Items::kBag)
        .U8(Items::kSwordBagSlot)
        .U8(kBankSlot);
    EXPECT_EQ(GateBody(gate, 0x1D0E), deposit.Str());
    const bool stored = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, cell(kBankSlot)) > 500u &&
                   CountColourIn(screen, Items::kSwordIconColour, swordCell) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/192-sword-banked.png"));
    EXPECT_TRUE(stored) << m_Client->Log();

    // Money: the bag's money button dropped on the bank asks for the amount at the pointer.
    const int bagLeft = 1024 - testsupport::InventoryGeometry::kWidth - 1, bagTop = 200;
    const Area bankMoney{bank.first + 60, bank.second + 262, bank.first + 240, bank.second + 278};
    const size_t moneyTextBefore = TextPixelsIn(screen, bankMoney);
    // The amount box stands at the pointer with its OK and Cancel buttons; a click in its edit line gives it
    // the keys.
    const auto enterAmount = [&](int atX, int atY, int64_t amount, const char* picture) {
        const Area box{atX, atY, std::min(1024, atX + 300), std::min(768, atY + 120)};
        const bool asked = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return CountColourIn(screen, testsupport::FrontEndColours::kButton, box) > 300u;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + picture));
        EXPECT_TRUE(asked) << m_Client->Log();
        m_Display->Click(m_Window, atX + 140, atY + 42);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_Display->Type(std::to_string(amount));
        m_Display->PressKey("Return");
    };
    const int dropX = cell(20).left + 16, dropY = cell(20).top + 16;
    drag(bagLeft + 32, bagTop + 274, dropX, dropY);
    constexpr int64_t kStored = 1200, kTaken = 700;
    enterAmount(dropX, dropY, kStored, "/193-bank-money-amount.png");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D10); }, 5000)) << m_Client->Log();
    ByteWriter moneyIn;
    moneyIn.I64(kStored).U32(testsupport::SampleCreatures::kBanker.typeWord).U32(WorldScript::kBankerId);
    EXPECT_EQ(GateBody(gate, 0x1D10), moneyIn.Str());
    const bool moneyShown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextPixelsIn(screen, bankMoney) > moneyTextBefore + 20u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/194-bank-money-stored.png"));
    EXPECT_TRUE(moneyShown) << m_Client->Log();

    // The withdraw button asks for the amount to take out.
    const int withdrawX = bank.first + 300, withdrawY = bank.second + 270;
    m_Display->Click(m_Window, withdrawX, withdrawY);
    enterAmount(withdrawX, withdrawY, kTaken, "/194b-bank-withdraw-amount.png");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D11); }, 5000)) << m_Client->Log();
    ByteWriter moneyOut;
    moneyOut.I64(kTaken).U32(testsupport::SampleCreatures::kBanker.typeWord).U32(WorldScript::kBankerId);
    EXPECT_EQ(GateBody(gate, 0x1D11), moneyOut.Str());

    // The sword dragged back onto the bag goes to the place the server names (where it came from).
    drag(cell(kBankSlot).left + 16, cell(kBankSlot).top + 16, swordCell.left + 16, swordCell.top + 16);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D0F); }, 5000)) << m_Client->Log();
    ByteWriter takeOut;
    takeOut.U32(testsupport::SampleCreatures::kBanker.typeWord).U32(WorldScript::kBankerId).U8(kBankSlot);
    EXPECT_EQ(GateBody(gate, 0x1D0F), takeOut.Str());
    const bool returned = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kSwordIconColour, swordCell) > 500u &&
                   CountColourIn(screen, Items::kSwordIconColour, cell(kBankSlot)) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/195-sword-back-in-the-bag.png"));
    EXPECT_TRUE(returned) << m_Client->Log();

    // The bank's close button closes it.
    m_Display->Click(m_Window, bank.first + BankCells::kWidth - 12, bank.second + 10);
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return PanelCorner(screen, testsupport::InteractionColours::kBankPanel).first < 0;
        },
        5000))
        << m_Client->Log();
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e

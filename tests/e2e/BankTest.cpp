// The real client banks at the sample's banker, in an edition with the bank PIN and the paged bank. A
// right-click on the banker opens its conversation window; its PIN change entry sets a PIN (0x8006, the
// MD5 digest of the PIN as 32 upper-case hex digits) after a confirmation; its bank entry then asks for the
// PIN (0x8005), and a third wrong one closes the PIN window. The right PIN asks for the bank (0x1D2B),
// whose reply opens it beside the bag. The spare sword dragged from the bag onto a bank cell is stored
// (0x1D0E), money dragged from the bag's money button is put in (0x1D10) and part of it taken out with the
// bank's withdraw button (0x1D11), and the sword dragged back onto the bag returns to its bag place
// (0x1D0F). Every request arrives at the map server byte for byte.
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
using Pin = testsupport::BankPinGeometry;
using testsupport::WorldScript;

// The 41-byte PIN field: the digest's 32 digits, then zeros.
std::string PinField(const std::string& digits) {
    std::string field = digits;
    field.resize(41, '\0');
    return field;
}
// MD5 test vectors: "a" (RFC 1321) and "1234".
const char* const kMd5A = "0CC175B9C0F1B6A831C399E269772661";
const char* const kMd5_1234 = "81DC9BDB52D04DC20036DBD8313ED055";

TEST_F(EndToEnd, TheBankerStoresTheSwordAndSomeMoneyAndGivesThemBack) {
    // An edition with the bank PIN (feature 140), the exchange balance (100) and the paged bank (135).
    m_World->Login().SetVersionKey("ZV_7.0.0.0");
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
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/190-banker.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    // The banker's menu: the greeting's lines, a blank row, the bank entry and the PIN change entry last.
    const auto chooseEntry = [&](size_t fromEnd) {
        std::pair<int, int> corner{-1, -1};
        if (!RightClickForPanel(*m_Display, m_Window, banker, testsupport::NpcMenuColours::kPanel, screen,
                                corner))
            return false;
        const Area list{corner.first + NpcGeometry::kListX, corner.second + NpcGeometry::kListY,
                        corner.first + NpcGeometry::kListX + NpcGeometry::kListWidth - 12,
                        corner.second + NpcGeometry::kListY + 140};
        const std::vector<std::pair<int, int>> lines = TextLines(screen, list);
        if (lines.size() < 3) return false;
        const auto& line = lines[lines.size() - 1 - fromEnd];
        m_Display->Click(m_Window, list.left + 16, (line.first + line.second) / 2);
        return true;
    };
    const int changeX = (1024 - Pin::kChangeWidth) / 2, changeY = (768 - Pin::kChangeHeight) / 2;
    const int entryX = (1024 - Pin::kEntryWidth) / 2, entryY = (768 - Pin::kEntryHeight) / 2;
    const Area changeArea{changeX, changeY, changeX + Pin::kChangeWidth, changeY + Pin::kChangeHeight};
    const Area entryArea{entryX, entryY, entryX + Pin::kEntryWidth, entryY + Pin::kEntryHeight};
    const auto panelShown = [&](const Area& area, bool open) {
        return WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return (CountColourIn(screen, testsupport::InteractionColours::kPinPanel, area) > 10000u) ==
                       open;
            },
            5000);
    };
    const auto clickAndType = [&](int x, int y, const std::string& text) {
        m_Display->Click(m_Window, x, y);
        WaitForFrames(10);
        m_Display->Type(text);
        WaitForFrames(7);
    };

    // No PIN yet: the change entry opens the change window; the PIN goes on, typed twice and confirmed.
    ASSERT_TRUE(chooseEntry(0)) << "no PIN change entry";
    const bool changeOpen = panelShown(changeArea, true);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/190a-pin-change.png"));
    ASSERT_TRUE(changeOpen) << m_Client->Log();
    m_Display->Click(m_Window, changeX + Pin::kPinOnX, changeY + Pin::kPinOnY);
    clickAndType(changeX + Pin::kNewPinX, changeY + Pin::kNewPinY, "1234");
    clickAndType(changeX + Pin::kConfirmPinX, changeY + Pin::kConfirmPinY, "1234");
    m_Display->Click(m_Window, changeX + Pin::kChangeOkX, changeY + Pin::kChangeOkY);
    // The confirmation stands a quarter of the window in; its OK is the left of its two buttons.
    const Area ask{changeX + Pin::kChangeWidth / 4, changeY + Pin::kChangeHeight / 4, 1024, 768};
    const bool asked = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, testsupport::FrontEndColours::kButton, ask) > 300u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/190b-pin-confirm.png"));
    ASSERT_TRUE(asked) << m_Client->Log();
    int okX = 1024, okY = 0;
    constexpr uint32_t kButton = testsupport::FrontEndColours::kButton;
    for (int y = ask.top; y < std::min(ask.bottom, screen.height); ++y)
        for (int x = ask.left; x < std::min(ask.right, screen.width); ++x) {
            const uint8_t* p = &screen.rgba[(static_cast<size_t>(y) * static_cast<size_t>(screen.width) +
                                             static_cast<size_t>(x)) *
                                            4];
            if (x < okX && p[0] == ((kButton >> 16) & 0xFF) && p[1] == ((kButton >> 8) & 0xFF) &&
                p[2] == (kButton & 0xFF)) {
                okX = x;
                okY = y;
            }
        }
    m_Display->Click(m_Window, okX + 8, okY + 8);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x8006); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBody(gate, 0x8006), std::string("\x01\x01", 2) + PinField(kMd5_1234));
    EXPECT_TRUE(panelShown(changeArea, false)) << "the change window closes";

    // Locked now: the bank entry asks for the PIN. Three wrong ones close the PIN window.
    ASSERT_TRUE(chooseEntry(1)) << "no bank entry";
    const bool entryOpen = panelShown(entryArea, true);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/190c-pin-asked.png"));
    ASSERT_TRUE(entryOpen) << m_Client->Log();
    for (size_t wrong = 1; wrong <= 3; ++wrong) {
        clickAndType(entryX + Pin::kEntryEditX, entryY + Pin::kEntryEditY, "a");
        m_Display->Click(m_Window, entryX + Pin::kEntryOkX, entryY + Pin::kEntryOkY);
        ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x8005).size() == wrong; }, 5000))
            << m_Client->Log();
        WaitForFrames(14);
        if (wrong < 3) {
            EXPECT_TRUE(panelShown(entryArea, true)) << "still open after wrong PIN " << wrong;
        }
    }
    EXPECT_EQ(GateBodies(gate, 0x8005).front(), std::string(1, '\x01') + PinField(kMd5A));
    const bool entryClosed = panelShown(entryArea, false);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/190d-third-wrong-pin.png"));
    EXPECT_TRUE(entryClosed) << "the third wrong PIN closes the window";
    EXPECT_FALSE(GateReceived(gate, 0x1D2B));

    // Asked again: the right PIN opens the bank.
    ASSERT_TRUE(chooseEntry(1)) << "no bank entry";
    ASSERT_TRUE(panelShown(entryArea, true)) << m_Client->Log();
    clickAndType(entryX + Pin::kEntryEditX, entryY + Pin::kEntryEditY, "1234");
    m_Display->Click(m_Window, entryX + Pin::kEntryOkX, entryY + Pin::kEntryOkY);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D2B); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x8005).back(), std::string(1, '\x01') + PinField(kMd5_1234));
    ByteWriter key;
    key.U32(testsupport::SampleCreatures::kBanker.typeWord).U32(WorldScript::kBankerId);
    EXPECT_EQ(GateBody(gate, 0x1D2B), key.Str());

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
        WaitForFrames(7);
        m_Display->Button(1, true);
        WaitForFrames(4);
        m_Display->MoveMouse(m_Window, fromX + 4, fromY + 2);
        WaitForFrames(7);
        m_Display->MoveMouse(m_Window, toX, toY);
        WaitForFrames(7);
        m_Display->Button(1, false);
    };

    // The sword onto the bank's fourth cell.
    constexpr int kBankSlot = 3;
    drag(swordCell.left + 16, swordCell.top + 16, cell(kBankSlot).left + 16, cell(kBankSlot).top + 16);
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1D0E); }, 5000)) << m_Client->Log();
    // Off the cell, so that the tooltip of the hovered item does not hide it.
    m_Display->MoveMouse(m_Window, 700, 600);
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
        WaitForFrames(10);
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
    m_Display->MoveMouse(m_Window, 700, 600);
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

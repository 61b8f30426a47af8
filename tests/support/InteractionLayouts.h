#pragma once
// The layouts of the player interaction windows. The player trade window's layout (ClientTrade.ui, 33
// controls): title bar, close, a spare, my nine slots, the partner's nine, confirm, cancel, the two scroll
// bars, the two confirmation marks, the two names and the money areas. 300 x 260; slots of 32, 36 apart.
// The trade window and the player menu stand on solid panels of their own colours, which captures find.
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct InteractionTextureIds {
    static constexpr int32_t kTradePanel = 0x5F21;
    static constexpr int32_t kTradeSlot = 0x5F22;
    static constexpr int32_t kTradeButton = 0x5F23;
    static constexpr int32_t kMenuPanel = 0x5F24;
    static constexpr int32_t kMenuEntry = 0x5F25;
    static constexpr int32_t kBankPanel = 0x5F26;
    static constexpr int32_t kPinPanel = 0x5F27;
    static constexpr int32_t kActionPanel = 0x5F28;
    static constexpr int32_t kActionButton = 0x5F29;
};

struct InteractionColours {
    static constexpr uint32_t kTradePanel = 0xFF503820;
    static constexpr uint32_t kTradeSlot = 0xFF6C5238;
    static constexpr uint32_t kTradeButton = 0xFF8A6A3A;
    static constexpr uint32_t kMenuPanel = 0xFF202C44;
    static constexpr uint32_t kMenuEntry = 0xFF34486A;
    static constexpr uint32_t kBankPanel = 0xFF24402C;
    static constexpr uint32_t kPinPanel = 0xFF40305A;
    static constexpr uint32_t kActionPanel = 0xFF3A2A4E;
    static constexpr uint32_t kActionButton = 0xFF6E5A96;
};

struct ClientTradeGeometry {
    static constexpr int kWidth = 300, kHeight = 260;
    static int MySlotX(int i) { return 20 + (i % 3) * 36; }
    static int PartnerSlotX(int i) { return 170 + (i % 3) * 36; }
    static int SlotY(int i) { return 60 + (i / 3) * 36; }
};

fixtures::UiLayout ClientTradeLayout();
// folder/bitmaps/interface4/UI/ClientTrade.ui
void WriteClientTradeLayout(const std::string& folder);

// The player menu (PlayerMenu.ui): ten entry buttons of 100 x 18 in a column, the last also the name area;
// the entries name their actions.
struct PlayerMenuGeometry {
    static constexpr int kWidth = 100, kEntryHeight = 18, kHeight = 180;
};
fixtures::UiLayout PlayerMenuLayout();
void WritePlayerMenuLayout(const std::string& folder);

// The basic action window: an empty manager layout and the two pages (24 and 23 buttons of 30 x 30 in
// rows of six from (10, 30); control 0 the title bar, 1 close). Each page has its panel picture, the title
// bar names the page and every other button wears the action button picture with its number.
struct BasicActionGeometry {
    static constexpr int kWidth = 230, kHeight = 170;
    static int ButtonX(int i) { return 10 + (i % 6) * 36; }
    static int ButtonY(int i) { return 30 + (i / 6) * 34; }
};
void WriteBasicActionLayouts(const std::string& folder);
// The NPC exchange window (Npc_Exchange.ui, 5 controls, 200 x 150): title bar, close, exchange, cancel,
// the item slot (32 x 32 at 84, 50).
struct NpcExchangeGeometry {
    static constexpr int kWidth = 200, kHeight = 150, kSlotX = 84, kSlotY = 50;
};
void WriteNpcExchangeLayout(const std::string& folder);

// The item exchange windows. Offer (08_Exchange_Inv_1.ui, 9 controls, 260 x 120): title bar, close, five
// slots in a row, the button to the receive window, the button to the confirmation box. Box (08_MSGBOX.ui,
// 4 controls, 240 x 120): web shop, send, cancel, text. Receive (08_Exchange_Inv_2.ui, 17 controls, 260 x
// 200): title bar, close, ten slots in two rows of five, back, refresh, previous, next, the page counter.
struct ExchangeGeometry {
    static constexpr int kWidth = 260, kOfferHeight = 120, kReceiveHeight = 200;
    static int SlotX(int i) { return 20 + (i % 5) * 44; }
    static int SlotY(int i) { return 40 + (i / 5) * 40; }
};
void WriteExchangeLayouts(const std::string& folder);

// The money exchange windows. Money_Exchange_1.ui (11 controls, 300 x 240): title bar, close, to the
// amount window, exchange back, close, query, the three amounts' text boxes, exchange out, the help list.
// Money_Exchange_2.ui (7 controls, 240 x 140): title bar, cancel, OK, cancel, the two direction check
// boxes, the amount edit box.
void WriteMoneyExchangeLayouts(const std::string& folder);

// The NPC bank window (Bank.ui, 59 controls, 360 x 300): title bar, close, 54 cells of 32 in nine columns
// of six rows, a spare button, the money text box, the withdraw button; on a solid panel of its own colour
// with a frame under each cell.
struct BankGeometry {
    static constexpr int kWidth = 360, kHeight = 300;
    static int CellX(int i) { return 10 + (i % 9) * 38; }
    static int CellY(int i) { return 30 + (i / 9) * 36; }
};
void WriteBankLayout(const std::string& folder);
// The bank manager's pages 07_Bank_18.ui, 07_Bank_36.ui and 07_Bank_54.ui (N + 10 controls, 360 x 300):
// title bar, close, N cells laid out as in Bank.ui, a spare button, the money text box, the withdraw
// button, the two tab buttons and the three tab label images (54, 36, 18).
struct BankPageGeometry {
    static constexpr int kWidth = 360, kHeight = 300;
    static constexpr int kTabY = 280, kFirstTabX = 10, kSecondTabX = 80;
};
void WriteBankPageLayouts(const std::string& folder);
// The PIN windows on panels of their own colour: 07_Pass.ui (3 controls, 220 x 100: close, the PIN edit
// box, OK) and 07_Pass_Pass.ui (8 controls, 260 x 180: title bar, close, OK, cancel, the PIN-on and PIN-off
// check boxes, the new PIN and confirmation edit boxes). Positions are the controls' middles.
struct BankPinGeometry {
    static constexpr int kEntryWidth = 220, kEntryHeight = 100;
    static constexpr int kEntryEditX = 110, kEntryEditY = 49, kEntryOkX = 110, kEntryOkY = 80;
    static constexpr int kChangeWidth = 260, kChangeHeight = 180;
    static constexpr int kPinOnX = 37, kPinOnY = 37;
    static constexpr int kNewPinX = 120, kNewPinY = 79, kConfirmPinX = 120, kConfirmPinY = 109;
    static constexpr int kChangeOkX = 70, kChangeOkY = 160;
};
void WriteBankPinLayouts(const std::string& folder);

// All of the above, as the sample ships them.
void WriteInteractionLayouts(const std::string& folder);
// The panels' pictures under folder/bitmaps/interaction, listed into the interface texture list.
void WriteInteractionTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport

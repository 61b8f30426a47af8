#pragma once
// Layouts of the card-game windows: the channel (20 controls), the lower lobbies (25 and 36) and the
// sutda table (157 and 159), each control of the kind its window binds, and the card pictures the table
// draws (faces in one colour, the back in another).
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct CardGameGeometry {
    // Channel: the sutda button (3) and the leave button (1).
    static constexpr int kChannelWidth = 400, kChannelHeight = 300;
    // Lobby: the room list (6) and the join button (3).
    static constexpr int kLobbyWidth = 500, kLobbyHeight = 500;
    static constexpr int kListX = 20, kListY = 40, kListWidth = 300, kListHeight = 200;
    // Table.
    static constexpr int kTableWidth = 800, kTableHeight = 560;
    // Where display seat s (0 the local player) rests its first card in the table.
    static int SeatX(int s);
    static int SeatY(int s);
    // Button positions inside their window.
    static int ChannelButtonX(int control) { return 20 + (control % 5) * 72; }
    static int ChannelButtonY(int control) { return 40 + (control / 5) * 60; }
    static int LobbyButtonX(int control) { return 340 + (control % 2) * 76; }
    static int LobbyButtonY(int control) { return 40 + (control / 2) * 26; }
    static int BetButtonX(int index) { return 330 + index * 64; }
    static constexpr int kBetButtonY = 500;
    // Mall: the row of buttons 1-4 at the bottom, tabs 7-17 across the top, slots 18-31 in two rows of seven
    // (name 32 + i under the slot, icon box 46 + i inside it), close 60 in the top right corner.
    static constexpr int kMallWidth = 600, kMallHeight = 400;
    static int MallButtonX(int control) { return 20 + (control - 1) * 90; }
    static constexpr int kMallButtonY = 360;
    static int MallTabX(int tab) { return 10 + tab * 52; }
    static constexpr int kMallTabY = 10;
    static int MallSlotX(int slot) { return 20 + (slot % 7) * 80; }
    static int MallSlotY(int slot) { return 50 + (slot / 7) * 130; }
    static constexpr int kMallSlotWidth = 72, kMallSlotHeight = 100;
    static constexpr int kMoneyWidth = 300, kMoneyHeight = 160;
    static int MoneyButtonX(int control) { return 10 + control * 32; }
    static constexpr int kMoneyButtonY = 120;
};

struct CardGameTextureIds {
    static constexpr int32_t kPanel = 0x6731;
    static constexpr int32_t kButton = 0x6732;
    static constexpr int32_t kSelection = 0x6733;
    // The room chat's frame: border pieces and the centre.
    static constexpr int32_t kChatBorder = 0x6734;
    static constexpr int32_t kChatPane = 0x6735;
};

struct CardGameColours {
    static constexpr uint32_t kPanel = 0xFF1E5A32;
    static constexpr uint32_t kButton = 0xFF8C6414;
    static constexpr uint32_t kSelection = 0xFFC8B43C;
    static constexpr uint32_t kFace = 0xFFF0E6C8;
    static constexpr uint32_t kBack = 0xFF9B1B30;
    static constexpr uint32_t kChatBorder = 0xFF6E5A28;  // dim enough not to read as text
    static constexpr uint32_t kChatPane = 0xB0101810;
};

fixtures::UiLayout CardGameChannelLayout(int controls = 20);
fixtures::UiLayout CardGameLobbyLayout(int controls = 25);
fixtures::UiLayout SutdaTableLayout(int controls = 157);
// The room chats' layout (Bakara_Chat.ui): list 0, input line 1, frame box 2, nine frame pieces.
fixtures::UiLayout RoomChatLayout(int controls = 12);
// The high-stakes lobby: the 36-control lobby and the five stake filter buttons 36-40.
fixtures::UiLayout CardGameHighLobbyLayout();
// The mall (61 controls).
fixtures::UiLayout CardGameMallLayout();
// The money windows: exchange (9 controls, amount edit 4), free recharge (8, offer list 7) and web money
// (6, amount edit 3). Buttons sit in a row: MoneyButtonX(control), kMoneyButtonY.
fixtures::UiLayout CardExchangeMoneyLayout();
fixtures::UiLayout CardFreeRechargeLayout();
fixtures::UiLayout CardWebRechargeLayout();

// The badugi tables (game kind 2: four cards, kind 3: three cards; 181 or 183 controls). Display seat s
// rests card k at SeatX(s) + k * kBadugiCardStep, SeatY(s); the local player's select buttons stand
// kBadugiSelectRise above its cards.
struct BadugiTableGeometry {
    static constexpr int kCardStep = 36;
    static constexpr int kSelectRise = 40;
    static constexpr int kConfirmX = 330, kPassX = 394, kExchangeY = 500;
};
fixtures::UiLayout BadugiTableLayout(int kind, int controls = 181);
// Make-room (13 controls, 14 for the high stakes), help, password and banish windows (3 controls each).
struct CardMakeRoomGeometry {
    static constexpr int kWidth = 360, kHeight = 240;
    static constexpr int kTitleX = 20, kTitleY = 40, kPasswordX = 20, kPasswordY = 76;
    static constexpr int kButtonY = 200;
    static int ButtonX(int control) { return control == 2 ? 20 : control == 3 ? 120 : 320; }
    // Players 2 to 5 (controls 12, 6, 7, 8) and stakes 0 to 3 (9, 10, 11, 13), 14 by 14.
    static int CheckX(int control);
    static int CheckY(int control);
    static constexpr int kPassWidth = 240, kPassHeight = 120, kPassEditX = 20, kPassEditY = 40;
    static constexpr int kPassOkX = 20, kPassCancelX = 120, kPassButtonY = 80;
};
fixtures::UiLayout CardMakeRoomLayout(bool high);
fixtures::UiLayout CardHelpLayout();
fixtures::UiLayout CardPassLayout();
fixtures::UiLayout CardBanishLayout();

// Lists the windows' panel, button, selection and room-chat frame pictures (solid CardGameColours) under
// cardgame.
void WriteCardGameTextures(const std::string& folder, fixtures::CitWriter& list);

// Writes the three money windows' layouts under folder/bitmaps/interface4/UI.
void WriteCardMoneyLayouts(const std::string& folder);

// Writes every card-game layout under folder/bitmaps/interface4/UI and the card pictures under the
// folders the card image set reads.
void WriteCardGameLayouts(const std::string& folder);

}  // namespace testsupport

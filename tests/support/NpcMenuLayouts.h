#pragma once
// The NPC conversation window as the sample ships it: NpcTalk.ui (title area, close button and the
// list box of greeting and entries, 260 x 300 at the left of the screen) and its pictures.
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct NpcMenuTextureIds {
    static constexpr int32_t kPanel = 0x5C01;
    static constexpr int32_t kTitle = 0x5C02;
    static constexpr int32_t kButton = 0x5C03;
    static constexpr int32_t kSelection = 0x5C04;
};

struct NpcMenuColours {
    static constexpr uint32_t kPanel = 0xFF283848;
    static constexpr uint32_t kTitle = 0xFF506890;
};

struct NpcMenuGeometry {
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 300;
    static constexpr int kLeft = 40;
    static constexpr int kTop = 120;
    // The list box inside the window.
    static constexpr int kListX = 10;
    static constexpr int kListY = 24;
    static constexpr int kListWidth = 240;
    static constexpr int kListHeight = 266;
};

// The sample innkeeper's menu: a merchant (its menu type) with one greeting file, named in all three
// greeting fields of its NPC.bin record, and the entry text.
struct SampleNpcMenu {
    static constexpr int32_t kInnkeeperMenuType = 0x105;
    static constexpr const char* kGreetingFile = "sample_inn.txt";
    static constexpr const char* kGreeting = "Welcome, traveller.\r\nRest your feet and look at my wares.";
    static constexpr int32_t kTradeTextId = 140001;
    static constexpr const char* kTradeText = "Trade";
    // The ferryman's menu type offers one warp: to the fixed portal the client knows as 207, which the
    // sample's portal file puts at kLampOffset (x, z) from the character's start.
    static constexpr int32_t kFerrymanMenuType = 30;
    static constexpr int32_t kTravelTextId = 11503;
    static constexpr const char* kTravelText = "Travel to the lamp";
    static constexpr int32_t kLampPortalId = 207;
    static constexpr const char* kLampPortalName = "PORTAL_EXT_FIRETEMPLE_LAMP";
    static constexpr float kLampOffset[2] = {-700.0f, 1600.0f};
    // The banker's menu type offers the bank.
    static constexpr int32_t kBankerMenuType = 1;
    static constexpr int32_t kBankTextId = 140007;
    static constexpr const char* kBankText = "Bank";
    // The smith's menu type offers the weapon composition (function 15).
    static constexpr int32_t kSmithMenuType = 1026;
    static constexpr int32_t kWeaponCompositionTextId = 140003;
    static constexpr const char* kWeaponCompositionText = "Weapon composition";
    // The broker's menu type offers the consignment market.
    static constexpr int32_t kBrokerMenuType = 1030;
    static constexpr int32_t kMarketTextId = 140009;
    static constexpr const char* kMarketText = "Market";
    // The enchanter's menu type offers the stat enchant (function 39).
    static constexpr int32_t kEnchanterMenuType = 1031;
    static constexpr int32_t kStatEnchantTextId = 140004;
    static constexpr const char* kStatEnchantText = "Stat enchant";
    // The ticketer's menu type offers the ticket window (function 64).
    static constexpr int32_t kTicketerMenuType = 15;
    // Menu type 8 offers the loot box (function 104, text 3700).
    static constexpr int32_t kLootBoxMenuType = 8;
    static constexpr int32_t kLootTextId = 3700;
    static constexpr const char* kLootText = "Open the loot box";
    static constexpr int32_t kTicketTextId = 1901103;
    static constexpr const char* kTicketText = "Use a ticket";
    // The war herald's menu type offers the area war's NPC window (function 66, text 70300).
    static constexpr int32_t kWarHeraldMenuType = 267;
    static constexpr int32_t kAreaWarTextId = 70300;
    static constexpr const char* kAreaWarText = "The area war";
    static constexpr int32_t kWarGatekeeperMenuType = 16;
    // The guild steward's menu type offers the guild warehouse (function 46, text 140017).
    static constexpr int32_t kGuildStewardMenuType = 7;
    static constexpr int32_t kGuildWareHouseTextId = 140017;
    static constexpr const char* kGuildWareHouseText = "Guild warehouse";
    // The recaller's menu type offers the recall recharge (function 36, text 404).
    static constexpr int32_t kRecallerMenuType = 5;
    static constexpr int32_t kRechargeTextId = 404;
    static constexpr const char* kRechargeText = "Recharge a recall";
};

// The ticket window (NpcQuest_Ticket.ui) at a fixed place right of the conversation window: 0 title,
// 1 close, 2 destination name, 3 and 4 spare boxes, 5 use, 6 cancel, 7 the ticket cell.
struct TicketWindowGeometry {
    static constexpr int kLeft = 340;
    static constexpr int kTop = 120;
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 110;
    static constexpr int kCellX = 20, kCellY = 36;
    static constexpr int kNameX = 64, kNameY = 44;
    static constexpr int kUseX = 40, kCancelX = 140, kButtonY = 82;
};
fixtures::UiLayout TicketWindowLayout();

// The three controls: 0 title area, 1 close button, 2 list box (a selection picture and a scroll bar).
fixtures::UiLayout NpcTalkLayout();

// folder/bitmaps/interface4/UI/NpcTalk.ui and the innkeeper's greeting under
// folder/bitmaps/interface4/NpcScript.
void WriteNpcMenuLayouts(const std::string& folder);
// Its pictures under folder/bitmaps/npcmenu, listed into the interface texture list.
void WriteNpcMenuTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport

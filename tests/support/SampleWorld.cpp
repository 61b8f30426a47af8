/*
 * Fills a folder with the client data of the sample world and then runs the servers a client needs
 * to log in and play in it. WriteSampleData writes the tables, layouts, models and sounds. The
 * SampleWorld constructor calls it first, then starts a login server, two gates with the same
 * characters and replies, and a small web server for the market page. The gates come before the
 * server list because the list needs their ports. LauncherArgument and EnvironmentFile then
 * describe the running set to the client. Ids and item constants are shared between the files and
 * the replies, so both sides have to change together.
 */
#include "support/SampleWorld.h"

#include <cstdio>

#include "fixtures/GrItemBuilder.h"
#include "fixtures/MapLoginBuilders.h"
#include "fixtures/SetLayoutWriter.h"
#include "fixtures/TableWriter.h"
#include "fixtures/TextureWriter.h"
#include "item/SkillTables.h"
#include "platform/win32/Paths.h"
#include "support/AreaWarLayouts.h"
#include "support/AutomationLayouts.h"
#include "support/BaccaratFixtures.h"
#include "support/BaccaratPageLayouts.h"
#include "support/BaccaratSample.h"
#include "support/CardGameLayouts.h"
#include "support/ChatSample.h"
#include "support/CompositionFixtures.h"
#include "support/ConsignPages.h"
#include "support/CraftServiceLayouts.h"
#include "support/EnchantLayouts.h"
#include "support/FrontEndLayouts.h"
#include "support/GuildLayouts.h"
#include "support/GuildSkillLayouts.h"
#include "support/GuildWareHouseLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/InventoryLayouts.h"
#include "support/ItemExplainLayouts.h"
#include "support/ItemMallLayouts.h"
#include "support/LoopbackHttpServer.h"
#include "support/NpcMenuLayouts.h"
#include "support/PartyLayouts.h"
#include "support/PartyMatchingLayouts.h"
#include "support/PetLayouts.h"
#include "support/PointResetFixtures.h"
#include "support/PvPLayouts.h"
#include "support/SampleCrafting.h"
#include "support/SampleEffectPaths.h"
#include "support/SampleEffects.h"
#include "support/SampleFiles.h"
#include "support/SampleFishing.h"
#include "support/SampleMap.h"
#include "support/SampleModels.h"
#include "support/SampleQuests.h"
#include "support/SampleSiege.h"
#include "support/SampleSkills.h"
#include "support/SampleSky.h"
#include "support/SampleSounds.h"
#include "support/SampleTutorial.h"
#include "support/SocialLayouts.h"
#include "support/WorldScript.h"
#include "tables/CTextTable.h"

namespace testsupport {
namespace {

// The texts the front-end shows: login errors, server list labels, the remove-login dialog, character
// selection and creation.
constexpr std::pair<int32_t, const char*> kSampleTexts[] = {
    {24, "You have fallen."},
    {1044, " declined the party invitation."},
    {1050, "Party: "},
    {1626, "Select a row first."},
    {2801, "Reset your stat points?"},
    {9200, "Automatic hunting started."},
    {80000, "Reinforce the skill?"},
    {6118, "Somewhere"},
    {6303, ""},
    {6305, "Found: "},
    {7001, " invites you to a party."},
    {7002, " joined the party."},
    {7003, " left the party."},
    {7005, "The party has ended."},
    {7008, " was invited to the party."},
    {7012, "{0} leads the party."},
    {7764, "Loot: in turn"},
    {7814, "Online"},
    {7815, "Offline"},
    {7818, " is now a friend."},
    {7820, "Name of the friend to add:"},
    {7822, "Name of the player to block:"},
    {7823, " is blocked."},
    {61002, " Say hello."},
    {61013, "Asking for a conversation..."},
    {61014, "Connected."},
    {61041, "You are listed in party matching."},
    {61071, " will be invited to your party."},
    {SampleNpcMenu::kTradeTextId, SampleNpcMenu::kTradeText},
    {SampleNpcMenu::kTravelTextId, SampleNpcMenu::kTravelText},
    {SampleNpcMenu::kBankTextId, SampleNpcMenu::kBankText},
    {SampleNpcMenu::kMarketTextId, SampleNpcMenu::kMarketText},
    {SampleNpcMenu::kStatEnchantTextId, SampleNpcMenu::kStatEnchantText},
    {SampleNpcMenu::kTicketTextId, SampleNpcMenu::kTicketText},
    {SampleNpcMenu::kAreaWarTextId, SampleNpcMenu::kAreaWarText},
    {SampleNpcMenu::kGuildWareHouseTextId, SampleNpcMenu::kGuildWareHouseText},
    {SampleNpcMenu::kRechargeTextId, SampleNpcMenu::kRechargeText},
    {70261, "Guilds may apply for the area war."},
    {70263, "The area war has begun."},
    {70273, "may be entered by your guild."},
    {70275, "North Field"},
    {70276, "East Field"},
    {70277, "South Field"},
    {9700, "Level up!"},
    {9701, "Stat points gained:"},
    {9702, "."},
    {9704, "Spend them in the character window."},
    {4105, "Level bonus: life +"},
    {4106, "Level bonus: mana +"},
    {4107, "points"},
    {6556, "Raise the socket with this booster?"},
    {6405, "Mining"},
    {6431, " is your gathering craft now."},
    {6510, "Your pick is worn out."},
    {70450, "Uses left"},
    {70399, "Change the bank PIN"},
    {70400, "Change the PIN now?"},
    {70402, "The PIN is changed."},
    {70404, "Wrong PIN."},
    {70405, "Three wrong PINs: the bank stays closed."},
    {70407, "Letters and digits only."},
    {70408, "A PIN has 4 to 8 characters."},
    {70409, "The two PINs differ."},
    {2118, "How much money?"},
    {SampleNpcMenu::kWeaponCompositionTextId, SampleNpcMenu::kWeaponCompositionText},
    {602, "The composition succeeded."},
    {1108, "Not yet: it is still cooling down."},
    {3103, "Your bag is full."},
    {4001, "bought."},
    {400003, "How many? (at most"},
    {4102, "You recover"},
    {4103, "points."},
    {4104, "Your mana grows by"},
    {5002, "Your level is too low for this."},
    {50, "Revival in"},
    {51, " min."},
    {35, "Chat is paused for"},
    {36, "more minutes."},
    {37, " may not chat for"},
    {38, "minutes."},
    {41, "Loading the character list..."},
    {43, "[Shout] "},
    {44, "[Party] "},
    {45, "[Guild] "},
    {46, " (to)"},
    {47, " (whispers)"},
    {49, "[Alliance] "},
    {52, "Type the name of the character to delete."},
    {57, "This account is still logged in."},
    {67, "Too many lines at once: chat is paused for 5 minutes."},
    {69, "Whispers are on."},
    {70, "Whispers are off."},
    {58, "Free it now?"},
    {59, "You can log in again afterwards."},
    {60, "Farewell,"},
    {61, "!"},
    {62, "The game is closing."},
    {63, "Seconds left:"},
    {64, "Closing now."},
    {74, "Closed"},
    {76, "Choose a starting place."},
    {77, "Your race cannot start there."},
    {75, "Crowded"},
    {81, "(recommended)"},
    {87, "[Guild] "},
    {88, "Starting place"},
    {90, "Maintenance"},
    {92, "Open"},
    {93, "[Normal]"},
    {94, "[PvP]"},
    {95, "[Event]"},
    {96, "[New]"},
    {98, "[Hot]"},
    {13024, "Only on safe ground."},
    {13071, "New round"},
    {19021, "Waiting"},
    {19026, "The round is over."},
    {19027, "The cards are dealt."},
    {19076, "Choose a room first."},
    {19093, "You sit down at the table."},
    {19305, "Pair of eights"},
    {19101, "Exchange this amount?"},
    {19102, "World money becomes card money."},
    {19206, "Badugi night"},
    {19207, "Draw and swap"},
    {19208, "Four suits"},
    {19209, "Low hands only"},
    {19210, "Friendly draw"},
    {19351, "Two cards"},
    {19352, "Three cards"},
    {19353, "Badugi"},
    {19354, "third best"},
    {19355, "second best"},
    {19356, "best"},
    {19357, " high"},
    {19361, "1st"},
    {19362, "2nd"},
    {19363, "3rd"},
    {19320, " points"},
    {99, "  -"},
    {106, "Trade search is not available."},
    {123, "Recommended"},
    {512, "[Notice] "},
    {513, "[Event] "},
    {517, "days"},
    {5036, "min"},
    {500011, "year"},
    {500012, "month"},
    {600025, "h"},
    {1304, "That player is not online."},
    {1305, "That player does not take whispers."},
    {2009, "Knights of the plains."},
    {2010, "Strong in close combat,"},
    {2011, "steady in defence."},
    {2013, "Mages of the river towns."},
    {2014, "Masters of the elements,"},
    {2015, "frail up close."},
    {2027, "The character does not exist."},
    {2028, "The character cannot be deleted now."},
    {2029, "The character could not be deleted."},
    {2031, "The character was sealed."},
    {2038, "Seal this character?"},
    {2039, "A sealed character cannot be played."},
    {2040, "Seal"},
    {2045, "Unknown place"},
    {7619, "You do not have that much money."},
    {1500, "is yours."},
    {3700, "Open the loot box"},
    {3713, "fell to you."},
    {3714, "An item of the box was taken."},
    {7758, "A transfer to the guild is still waiting for its answer."},
    {7759, "Enter an amount."},
    {7760, "Enter digits only."},
    {20001, "Wrong id or password."},
    {20002, "Wrong id or password."},
    {20004, "This account is blocked."},
    {20005, "The login failed."},
    {20008, "The login server is busy."},
    {20009, "This account is not registered."},
    {20011, "The account is locked."},
    {20012, "The account cannot log in now."},
    {20013, "The service is under maintenance."},
    {20015, "Please try again later."},
    {20018, "The client version is too old."},
    {20019, "The code has expired."},
    {20020, "The code is too long."},
    {20021, "Wrong code."},
    {20022, "Please wait before asking for a new code."},
    {20023, "A new code was sent."},
    {20024, "The password has expired."},
    {20025, "The account is not verified."},
    {20026, "Please verify it on the web site."},
    {20027, "The account is suspended."},
    {20028, "See the web site for details."},
    {20029, "Too many failed logins."},
    {20030, "Please visit the home page."},
    {20031, "Logins from this place are blocked."},
    {20033, "The account was moved."},
    {20034, "Please log in on the new site."},
    {20035, "The account is still logged in."},
    {20036, "Please wait a moment."},
    {90003, "The transfer to the guild failed."},
    {90004, " was paid to the guild."},
    {100061, "Shout"},
    {100062, "Say"},
    {100063, "Party"},
    {100064, "Guild"},
    {100065, "Alliance"},
    {100066, " (whisper)"},
    {100077, "Guild"},
    {100078, "[Guild master] "},
    {1000001, "That name is taken."},
    {1000002, "The name is too short or too long."},
    {1000004, "The name holds a character that is not allowed."},
    {1000006, "The character could not be created."},
    {1000007, "That name cannot be used."},
    {1000008, "The name is not valid."},
    {1000009, "A name cannot be made of digits only."},
    {1500302, "Confirm the seal of {0} (code {1})."},
    {1900077, "PvP cannot be used in prison."},
};

// The sample account's characters on every gate: four players of four looks (each drawn in its own
// colour, see SampleModels), each with a little equipment.
constexpr uint32_t kSampleStaffCharacter = 5004;

// Returns a new list on each call, and both gates are given the same four characters. The ids 5001
// to 5004 are repeated in WriteSampleQuickSlots, so a character added here needs its id there too,
// or no quick slot file is written for it. The second number of an equipment entry, 70001 to
// 70006, is used once across all four characters. Fields not set here, such as the knight's two
// appearance values, keep their defaults.
std::vector<fixtures::CharacterEntryFields> SampleCharacters() {
    fixtures::CharacterEntryFields knight;
    knight.id = 5001;
    knight.name = "Aldric";
    knight.typeWord = 0x30104;
    knight.level = 12;
    knight.equipment = {{0x10001, 70001, 0}, {0x20001, 70002, 3}};
    fixtures::CharacterEntryFields mage;
    mage.id = 5002;
    mage.name = "Brynn";
    mage.typeWord = 0x30288;
    mage.appearance1 = 2;
    mage.appearance2 = 1;
    mage.level = 7;
    mage.equipment = {{0x10002, 70003, 0}};
    fixtures::CharacterEntryFields ranger;
    ranger.id = 5003;
    ranger.name = "Cedric";
    ranger.typeWord = 0x30414;
    ranger.appearance1 = 1;
    ranger.level = 21;
    ranger.equipment = {{0x10003, 70004, 0}, {0x20002, 70005, 3}};
    fixtures::CharacterEntryFields warden;
    // This must stay equal to kSampleStaffCharacter, the id to which the constructor gives the
    // staff grade. If only one of them changes, the grade goes to an id that is not Dagny's.
    warden.id = 5004;
    warden.name = "Dagny";
    warden.typeWord = 0x3081C;
    warden.appearance2 = 3;
    warden.level = 3;
    warden.equipment = {{0x20003, 70006, 3}};
    return {knight, mage, ranger, warden};
}

// Reports success only if the file opened, every byte was taken and the close went through. Binary
// mode matters on Windows: text mode would turn each newline byte into two bytes and damage the
// pictures and tables. An empty string leaves an empty file and counts as success, since zero
// bytes asked for equals zero written. The callers in this file do not look at the result.
bool WriteSampleBytes(const std::string& path, const std::string& bytes) {
    FILE* file = win32::OpenFile(path, "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close stands before the && so that it also runs after a short write; with the operands
    // swapped, a failed write would leave the file open. Its own result counts because buffered
    // bytes may reach the disk only here.
    return std::fclose(file) == 0 && ok;
}

// The gate loading picture: one background of four solid quarters, in both background lists.
void WriteSampleLoadingPictures(const std::string& folder) {
    // Only the picture folder is made here. The two lists go into the data folder, which
    // WriteSampleData has to create before it calls this.
    win32::CreateDirectories(folder + "/interface/loading");
    const char* const names[4] = {"gate_tl.gtx", "gate_tr.gtx", "gate_bl.gtx", "gate_br.gtx"};
    // DXT1 keeps its colours in 16 bits, five for red, six for green and five for blue, so these
    // are not the 32-bit colours used for the other sample pictures. For example, 0x4208 is red 8
    // of 31, green 16 of 63 and blue 8 of 31, a dark grey.
    const uint16_t colours[4] = {0x2945, 0x31A6, 0x3186, 0x4208};
    // The list starts with a comment line, then the folder after a dollar sign, then an at sign,
    // and the file names follow one to a line. The doubled backslash is one character in the file.
    // The folder has to be the one the pictures are written to, because the names below carry no
    // path.
    std::string list = "# sample loading pictures\n$ interface\\loading\n@\n";
    for (int i = 0; i < 4; ++i) {
        const std::string gtx = fixtures::GtxFromDds(fixtures::DdsDxt1Solid(512, 512, colours[i]));
        WriteSampleBytes(folder + "/interface/loading/" + names[i], gtx);
        // The name becomes a std::string first because two plain character pointers cannot be
        // added. The names keep the order of the array: top left, top right, bottom left, bottom
        // right.
        list += std::string(names[i]) + "\n";
    }
    WriteSampleBytes(folder + "/data/DefaultLoadingImage.rsi", list);
    WriteSampleBytes(folder + "/data/EventLoadingImage.rsi", list);
}

// The game start: maximum HP 120 and MP 80 in the stat block and 57.3 % experience, so the character's
// panel shows its bars and markers; the stat points the world script's raises spend.
std::string SampleStartGame() {
    // The constructor sets this as the 0xD10E reply of both gates without tying it to a character,
    // so all four start with the same values. The stat points come from WorldScript, so the number
    // the client is told at the start is the one the script works with.
    return fixtures::StartGameBody(1, 0, SampleStatBlock(), 57.3f, WorldScript::kStatPoints, 0);
}

// The equipment part of the map login: the bow in the weapon slot, its arrows in the ammunition slot, the
// pick in its collecting-tool slot.
std::string SampleEquipment() {
    // The arguments after the first are the part number, 0 for equipment, and the number of items.
    // The 3 is written by hand and has to follow the list below. Inven(0) marks worn items, while
    // the items in SampleBag use the bag's number instead. Of the three, only the arrows are given
    // a stack size.
    return fixtures::ItemPartBody(
        0, 0, 3,
        {GrItemBuilder(SampleItems::kBow, SampleItems::kBowId).Inven(0).Slot(5).Bytes(),
         GrItemBuilder(SampleItems::kArrows, SampleItems::kArrowsId)
             .Inven(0)
             .Slot(13)
             .Stack(SampleItems::kArrowStack)
             .Bytes(),
         GrItemBuilder(SampleItems::kPick, SampleItems::kPickId)
             .Inven(0)
             .Slot(SampleItems::kPickSlot)
             .Bytes()});
}

// The bag part of the map login: the potions, the spare sword, the vehicle, the enchanter's sword, the
// socketed blade, its booster, the ticket, the skill, reset and recovery items, the loot pet and its food.
std::string SampleBag() {
    // Two entries have the type kMainHandSword and differ by id, slot and abilities: the spare
    // sword, which the quick slot file names by its id, and the enchanter's sword, which has a
    // strength value. Each entry has to have an id and a bag slot of its own, also against the
    // crafting materials and the fishing items added further down.
    std::vector<std::string> bag = {GrItemBuilder(SampleItems::kPotion, SampleItems::kPotionId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kPotionBagSlot)
                                        .Stack(SampleItems::kPotionStack)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kMainHandSword, SampleItems::kBagSwordId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kSwordBagSlot)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kVehicle, SampleItems::kVehicleId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kVehicleBagSlot)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kMainHandSword, SampleItems::kEnchantSwordId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kEnchantSwordBagSlot)
                                        .Abilities(SampleItems::kEnchantSwordStrength, 0, 0)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kSocketBlade, SampleItems::kSocketBladeId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kSocketBladeBagSlot)
                                        .Option(0, 75, SampleItems::kSocketSelector)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kBooster, SampleItems::kBoosterId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kBoosterBagSlot)
                                        .Stack(1)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kTicket, SampleItems::kTicketId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kTicketBagSlot)
                                        .Stack(1)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kReinforceItem, SampleItems::kReinforceItemId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kReinforceBagSlot)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kResetItem, SampleItems::kResetItemId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kResetBagSlot)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kExpScroll, SampleItems::kExpScrollId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kExpScrollBagSlot)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kLootPet, SampleItems::kLootPetId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kLootPetBagSlot)
                                        .Option(0, 61, SampleItems::kLootPetOptions)
                                        .Bytes(),
                                    GrItemBuilder(SampleItems::kPetFood, SampleItems::kPetFoodId)
                                        .Inven(SampleItems::kBag)
                                        .Slot(SampleItems::kPetFoodBagSlot)
                                        .Stack(SampleItems::kPetFoodStack)
                                        .Bytes()};
    // The crafter's recipe materials in slots 18-20.
    for (const std::string& material : SampleCraftingBagItems()) bag.push_back(material);
    // The fishing rod and its bait.
    bag.push_back(GrItemBuilder(SampleFishing::kRod, SampleFishing::kRodId)
                      .Inven(SampleFishing::kBag)
                      .Slot(SampleFishing::kRodBagSlot)
                      .Bytes());
    // The bait carries a stack size and the rod above does not, since the rod is a single item.
    bag.push_back(GrItemBuilder(SampleFishing::kBait, SampleFishing::kBaitId)
                      .Inven(SampleFishing::kBag)
                      .Slot(SampleFishing::kBaitBagSlot)
                      .Stack(SampleFishing::kBaitStack)
                      .Bytes());
    // Part 1 is the bag. Its count is taken from the list, so items can be added above without
    // touching this line. The count is one byte: 255 items still fit, but 256 would be sent as 0
    // with all the items behind it.
    return fixtures::ItemPartBody(0, 1, static_cast<uint8_t>(bag.size()), bag);
}

// The layout file of every sample character on either server, whatever number the login gives it: the
// first bar holds the strike skill, the potions and the spare sword.
void WriteSampleQuickSlots(const std::string& folder) {
    // This lies under the same drive folder that EnvironmentFile passes on as ZERAV_DRIVE_ROOT, so
    // the two paths have to stay in step.
    const std::string dir = folder + "/drive/layouts";
    win32::CreateDirectories(dir);
    fixtures::SetLayout layout;
    // Each row holds a type, an item id, a zero and the place on the bar. A skill has no item id,
    // so the strike uses 0 there and puts its number into the type: the identity base plus 610.
    // The item rows repeat the type and id that SampleBag gives the same items; with another id,
    // the slot would point to an item the character does not own.
    layout.slots = {
        {LearnedSkill::kIdentityTypeBase + SampleSkills::kStrike, 0, 0, SampleSkills::kStrikeSlot},
        {SampleItems::kPotion, SampleItems::kPotionId, 0, SampleItems::kPotionBarSlot},
        {SampleItems::kMainHandSword, SampleItems::kBagSwordId, 0, SampleItems::kSwordBarSlot},
        {SampleItems::kVehicle, SampleItems::kVehicleId, 0, SampleItems::kVehicleBarSlot}};
    // The bytes do not depend on the character, so they are built once and written unchanged to
    // each file.
    const std::string bytes = fixtures::WriteSetLayout(layout);
    // Writes 15 files, for servers 0 to 2 and five ids, named server, underscore, id: 0_4242.set
    // is the first and 2_5004.set the last. The two gates have the server ids 1 and 2, and 5001 to
    // 5004 are the ids from SampleCharacters.
    for (int server = 0; server <= 2; ++server)
        for (uint32_t id : {4242u, 5001u, 5002u, 5003u, 5004u})
            WriteSampleBytes(dir + "/" + std::to_string(server) + "_" + std::to_string(id) + ".set", bytes);
}

}  // namespace

// Returns a block of 50 bytes that is zero except for two numbers, the maximum HP at offset 26 and
// the maximum MP at offset 32. The size and the offsets are part of the message the client reads,
// so a value cannot be moved without the client losing it.
std::string SampleStatBlock() {
    std::string stats(50, '\0');
    // Stores the value with its lowest byte first, whatever the byte order of the machine: 120 at
    // offset 26 gives the bytes 0x78, 0, 0, 0 at 26 to 29. Nothing checks the offset, so it must
    // be at most 46 for the four bytes to stay inside the block. The string is captured by
    // reference because the bytes must land in the one that is returned.
    auto put32 = [&stats](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) stats[at + i] = static_cast<char>(value >> (8 * i));
    };
    put32(26, 120);
    put32(32, 80);
    return stats;
}

// Writes everything the client reads from disk and starts no server. The data folder comes first,
// because the text tables and the loading picture lists are written straight into it. Most steps
// are independent writers that take only the folder.
void WriteSampleData(const std::string& folder) {
    win32::CreateDirectories(folder + "/data");
    // Ten sources go into one Text.bin. They are collected in a single writer and written once at
    // the end, so a new source has to be appended before the WriteTo call. The records go in as
    // the sources list them, not sorted by id: 80000 stands before 6118.
    TableWriter texts(CTextTable::kTextRecordSize);
    for (const auto& [id, text] : kSampleTexts) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleSlashCommandTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleSkillTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleItemExplainTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleQuestTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleCraftingTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleFishingTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SamplePvPTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleBaccaratTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    for (const auto& [id, text] : SampleGuildTexts()) texts.AppendRecord(tables::TextRecord(id, text));
    texts.WriteTo(folder + "/data/Text.bin");
    // The interface texts have a table of their own with another record size, so their ids 1 and 2
    // do not collide with ids in Text.bin.
    TableWriter uiTexts(CTextTable::kUITextRecordSize);
    uiTexts.AppendRecord(tables::UITextRecord(1, "OK"));
    uiTexts.AppendRecord(tables::UITextRecord(2, "Cancel"));
    uiTexts.WriteTo(folder + "/data/UIText.bin");
    WriteSampleLoadingPictures(folder);
    WriteFrontEndLayouts(folder);
    WriteItemExplainLayouts(folder);
    WriteCraftServiceLayouts(folder, true, NpcMenuTextureIds::kButton, LootWindowGeometry::kLeft,
                             LootWindowGeometry::kTop);
    WriteFrontEndTextures(folder);
    WriteSampleMap(folder);
    WriteSampleSky(folder);
    WriteSampleModels(folder);
    WriteSampleCrafting(folder);
    WriteSampleSiege(folder);
    WriteSampleEffects(folder);
    WriteSampleSounds(folder);
    WriteSampleEffectPaths(folder);
    WriteSampleSkills(folder);
    WriteSampleQuickSlots(folder);
    WriteInventoryLayouts(folder);
    WriteInteractionLayouts(folder);
    WriteItemMallLayouts(folder);
    WriteCompositionLayouts(folder);
    WriteEnchantLayouts(folder);
    WritePetLayouts(folder);
    // The record belongs to an item type, not to one item, so it covers the spare sword as well as
    // the enchanter's sword. The fee is the world script's own constant, which keeps the price in
    // the client's table equal to the one the script uses.
    WriteItemEnchantTable(folder, {ItemEnchantRecord(SampleItems::kMainHandSword)
                                       .StrengthFee(1, WorldScript::kEnchantFee)
                                       .StrengthFee(2, WorldScript::kEnchantFee)});
    WritePartyLayouts(folder);
    WritePartyMatchingLayouts(folder);
    WriteSocialLayouts(folder);
    WriteGuildLayouts(folder);
    WriteGuildSkillLayouts(folder);
    WriteGuildWareHouseLayouts(folder);
    WriteAutomationLayouts(folder);
    WriteCardGameLayouts(folder);
    WriteCardMoneyLayouts(folder);
    WriteAreaWarLayouts(folder);
    WritePvPLayouts(folder);
    WriteAreaWarZone(folder);
    WriteBaccaratSampleLayouts(folder);
    WriteSampleQuests(folder);
    // The skill and stat reset pages and the point tables: the potion is worth 10 points.
    WritePointResetLayouts(folder);
    PointTables tables;
    // The potion is the only item in the table. Members that are not named here keep their
    // defaults, and the lists of the tables object that are not filled stay as they were
    // constructed.
    tables.items.push_back({.type = SampleItems::kPotion, .value = 10});
    WritePointTables(folder, tables);
    WriteSampleTutorial(folder);
    WriteSampleFishing(folder);
}

// The order matters: the data folder is filled first, then the login server starts, then the
// gates, whose ports go into the server list, and last the market, whose address is written into
// the sample's variables. The folder is kept because EnvironmentFile needs it later.
SampleWorld::SampleWorld(const std::string& folder) : m_Folder(folder) {
    WriteSampleData(folder);
    // The folder is made before its path is handed to the login server below.
    win32::CreateDirectories(folder + "/certificates");
    m_Login = std::make_unique<ScriptedLoginServer>(folder + "/certificates");
    m_Login->AddAccount(SampleAccount::kId, SampleAccount::kPassword);
    // Both gates get the same account, characters and replies and differ only in port and server
    // id, so a test can enter through either one.
    for (int i = 0; i < 2; ++i) {
        auto gate = std::make_unique<FakeGateServer>();
        // The key comes from the login server's own function and depends only on the account
        // number. Each gate therefore knows in advance the key that belongs to the account,
        // without the servers having to talk to each other.
        gate->AddTicket(SampleAccount::kAccountNumber,
                        ScriptedLoginServer::SessionKey(SampleAccount::kAccountNumber));
        // The ids are 1 and 2. The second has to agree with the number 2 that the entry for
        // Borealis gets in the server list.
        gate->SetServerId(static_cast<uint8_t>(i + 1));
        gate->SetCharacters(SampleCharacters());
        // The sample's staff character: Dagny may use every staff command.
        gate->SetStaffGrade(kSampleStaffCharacter, 250);
        gate->MapLogin().SetReply(0xD10E, SampleStartGame());
        gate->MapLogin().SetReply(0xD103, SampleSkillList());
        gate->MapLogin().SetItemReply(0, SampleEquipment());
        gate->MapLogin().SetItemReply(1, SampleBag());
        // The other item parts hold nothing (the script's stand-in items belong nowhere).
        for (uint8_t part = 2; part < 5; ++part)
            gate->MapLogin().SetItemReply(part, fixtures::ItemPartBody(0, part, 0, {}));
        // The gate pointer is empty after the move, so all the set-up of a gate has to stand above
        // this line. The vector owns the gates from here on, in the order in which the server list
        // below reads their ports.
        m_Gates.push_back(std::move(gate));
    }
    ScriptedLoginServer::Server first;
    first.name = "Aurora";
    first.port = m_Gates[0]->Port();
    first.description = "sample";
    m_Login->AddServer(first);
    // The second entry starts as a copy, so it shares the description and whatever the first
    // leaves at its default. What has to differ is set again below; without a new port, both
    // entries would lead to the first gate.
    ScriptedLoginServer::Server second = first;
    second.name = "Borealis";
    second.port = m_Gates[1]->Port();
    second.groupNumber = second.serverNumber = 2;
    second.load = 70;
    m_Login->AddServer(second);

    m_Market = std::make_unique<LoopbackHttpServer>();
    // The market shows one row, a sword of the type kMainHandSword sold by the script's own
    // player. Its name and id come from WorldScript, so the row names the same player as the
    // scripted world does.
    ConsignRowFields row;
    row.seller = WorldScript::kPlayerName;
    row.sellerId = static_cast<int32_t>(WorldScript::kPlayerId);
    row.price = SampleMarket::kPrice;
    row.itemId = SampleMarket::kSwordId;
    row.itemType = SampleItems::kMainHandSword;
    row.minutes = SampleMarket::kMinutes;
    const std::string page = ConsignListPage({ConsignRowText(row)}, 1, 1);
    // The page is captured by value because requests arrive after the constructor has returned,
    // when the local string is gone. The request is ignored, so every address on this server
    // answers with the same page.
    m_Market->SetHandler([page](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.headers.push_back({"Content-Type", "text/html"});
        response.body = page;
        return response;
    });
    // The address can be stored only now, since it belongs to the server that was just started.
    SetSampleVariable(folder, "salesite", m_Market->BaseUrl());
    // The help window's FAQ host is configured but unreachable: a loopback port nobody listens on any more.
    std::string closedHost;
    {
        // The inner block ends the life of this server before its address is put to use, while the
        // string declared outside keeps the address. The market server is still running at this
        // point, so it holds a different port.
        const LoopbackHttpServer closed;
        closedHost = closed.BaseUrl() + "/";
    }
    SetSampleVariable(folder, "GM_FAQ_HOST", closedHost);
}

// Joins four fields with ampersands: the login address, 0, KR and 0. The address is asked from the
// running login server on each call, so the text fits this object only and should not be kept for
// another run.
std::string SampleWorld::LauncherArgument() const {
    return m_Login->LoginAddress() + "&0&KR&0";
}

// Builds three lines of the form name=value, each ended by a newline, for the launcher argument,
// the certificate file and the drive root. The values are written as they are, without quotes, and
// the first one contains ampersands, so a reader has to take the whole rest of the line as the
// value. The servers run only as long as this object lives, so it has to outlast the client that
// uses the file.
std::string SampleWorld::EnvironmentFile() const {
    return "ZERAV_ARGS=" + LauncherArgument() + "\nZERAV_CA_FILE=" + CaFile() +
           "\nZERAV_DRIVE_ROOT=" + m_Folder + "/drive\n";
}

}  // namespace testsupport

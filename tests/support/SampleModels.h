#pragma once
// The gate scene's part of the runnable sample: the player templates of the looks the sample uses,
// one small model per look (a standing block in one solid colour, with stand, idle, run, sit-down, sit,
// die, dead, resurrection, bow and use (a crouch) animations and a head bone for the name label; the
// creatures die and lie dead instead of sitting), the
// starting places the creation window offers, and the scene's lighting. Everything goes under the program
// folder the client runs in.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SampleLook {
    uint32_t lookId;
    const char* model;  // file under model\player\bin
    const char* body;   // its body mesh: one of the default body part names the client attaches
    uint32_t argb;      // the solid colour of its texture
};

// The equipment the sample's item tables know: a sword (weapon slot) and a shield (off-hand slot),
// each a mesh of every sample model in its own colour.
struct SampleItems {
    static constexpr uint32_t kSwords[3] = {0x10001, 0x10002, 0x10003};
    static constexpr uint32_t kShields[3] = {0x20001, 0x20002, 0x20003};
    // The sword as a worn main-hand weapon (the weapon slot takes kind-40 type words), paired with a
    // shield in the off hand.
    static constexpr uint32_t kMainHandSword = 0x280001;
    // The character's own weapon: a bow (weapon kind 11) with the sword's mesh, so that its attacks and
    // skills shoot. The map login puts it in the weapon slot.
    static constexpr uint32_t kBow = 0x280002;
    static constexpr uint32_t kBowId = 600;
    static constexpr int32_t kBowKind = 11;
    // Short: the character walks up to what it shoots, as with bare hands; skills reach further.
    static constexpr int32_t kBowRange = 60;
    // The bow's arrows (kind 29) in the ammunition slot: without them the bow does not shoot.
    static constexpr uint32_t kArrows = 0x320001;
    static constexpr uint32_t kArrowsId = 601;
    static constexpr int32_t kArrowKind = 29;
    static constexpr uint8_t kArrowStack = 200;
    // The icons the character window's equipment page shows for the bow and the arrows.
    static constexpr uint32_t kBowIconColour = 0xFF805030;
    static constexpr uint32_t kArrowsIconColour = 0xFFA0A890;
    static constexpr uint32_t kSwordColour = 0xFFF08020;
    static constexpr uint32_t kShieldColour = 0xFF3050F0;
    // The bag (inventory 1): healing potions (class 43, kind 24, a potion cool-down group) in slot 0 and
    // a main-hand sword to swap the bow for in slot 1. The quick-slot bar holds both: keys 7 and 8.
    static constexpr int kBag = 1;
    static constexpr uint32_t kPotion = 0x2B0001;
    static constexpr uint32_t kPotionId = 602;
    static constexpr int32_t kPotionKind = 24;
    static constexpr uint8_t kPotionStack = 5;
    static constexpr int kPotionBagSlot = 0;
    static constexpr int32_t kPotionCoolMs = 4000;
    static constexpr int32_t kPotionHeal = 30;
    static constexpr uint32_t kPotionColour = 0xFFE02838;
    static constexpr uint32_t kBagSwordId = 603;
    static constexpr int kSwordBagSlot = 1;
    static constexpr uint32_t kSwordIconColour = 0xFFF0B020;
    static constexpr int kPotionBarSlot = 6;
    static constexpr int kSwordBarSlot = 7;
    // A vehicle (class 61, riding kind 53) in bag slot 9, on the bar at key 9: using it summons a mount
    // for 1.5 s, using it again while riding sends the mount away. Ridden, it doubles the run speed.
    static constexpr uint32_t kVehicle = 0x3D0001;
    static constexpr uint32_t kVehicleId = 604;
    static constexpr int32_t kVehicleKind = 53;
    static constexpr int kVehicleBagSlot = 9;
    static constexpr int kVehicleBarSlot = 8;
    static constexpr int32_t kVehicleSummonMs = 1500;
    static constexpr int32_t kVehicleSpeedPercent = 100;
    // The solid colour of every mount's model (the client loads them all ahead).
    static constexpr uint32_t kMountColour = 0xFF7A5C3E;
    // The smith's composition makes a rare blade (kind 1, grade 3) of the potions and the spare sword; it
    // arrives in bag slot kBladeBagSlot.
    static constexpr uint32_t kBlade = 0x10004;
    static constexpr uint32_t kBladeId = 630;
    static constexpr int kBladeBagSlot = 3;
    static constexpr uint32_t kBladeColour = 0xFF60F0C0;
    // A second main-hand sword in bag slot kEnchantSwordBagSlot whose strength requirement (attribute 6)
    // the enchanter lowers.
    static constexpr uint32_t kEnchantSwordId = 605;
    static constexpr int kEnchantSwordBagSlot = 7;
    static constexpr int16_t kEnchantSwordStrength = 3;
    // A socketed blade (kind 1, option 75 picks the first digit of its packed number: three sockets, the
    // first holding a gem of value 1, the others empty) in bag slot 12 and a socket booster (kind 171),
    // which raises a filled socket, in slot 13.
    static constexpr uint32_t kSocketBlade = 0x10006;
    static constexpr uint32_t kSocketBladeId = 640;
    static constexpr int kSocketBladeBagSlot = 12;
    static constexpr int32_t kSocketBladeDigits = 3;
    static constexpr int16_t kSocketSelector = 1;
    static constexpr int kSocketCount = 3;
    static constexpr uint32_t kSocketBladeColour = 0xFFB0B0F0;
    static constexpr uint32_t kBooster = 0x320002;
    static constexpr uint32_t kBoosterId = 641;
    static constexpr int kBoosterBagSlot = 13;
    static constexpr int32_t kBoosterKind = 171;
    static constexpr uint32_t kBoosterColour = 0xFFF040F0;
    static constexpr uint32_t kSocketGem = 0x320003;
    static constexpr uint32_t kSocketGemColour = 0xFF80FF40;
    static constexpr int32_t kGemValue = 1;
    // The gem's value once the booster has raised its socket.
    static constexpr int32_t kBoostValue = 5;
    // A socket stone (ItemSocket.bin) whose base option 1 (strength) is kRubyStrength: a socket holding it
    // adds a socket line to the holder's tooltip.
    static constexpr uint32_t kSocketRuby = 0x320020;
    static constexpr int32_t kRubyStrength = 4;
    // A ticket (kind 98) to the lamp portal in bag slot 14, taken by the ticketer (its NPC kind, 15).
    static constexpr uint32_t kTicket = 0x620001;
    static constexpr uint32_t kTicketId = 642;
    static constexpr int kTicketBagSlot = 14;
    static constexpr int32_t kTicketKind = 98;
    static constexpr uint32_t kTicketColour = 0xFF30D0F0;
    // A war-zone ticket (kind 98) to the first gate of the guild-war zone, given as a war reward into bag
    // slot 10 and taken by the ticketer like the lamp ticket.
    static constexpr uint32_t kWarTicket = 0x620002;
    static constexpr uint32_t kWarTicketId = 647;
    static constexpr int kWarTicketBagSlot = 10;
    static constexpr uint32_t kWarTicketColour = 0xFFF0A020;
    // A ring a loot box hands out; taken, it lands in bag slot 21.
    static constexpr uint32_t kLootRing = 0x320004;
    static constexpr uint32_t kLootRingId = 650;
    static constexpr int kLootRingBagSlot = 21;
    static constexpr uint32_t kLootRingColour = 0xFFE0C040;
    // The loot pet (kind 93, its type word of kind 62) that may pick up potions (loot option bit 7), its
    // food and the potion it picks up for the character, in bag slots 24 to 26.
    static constexpr uint32_t kLootPet = 0x3E0001;
    static constexpr uint32_t kLootPetId = 670;
    static constexpr int kLootPetBagSlot = 24;
    static constexpr int32_t kLootPetKind = 93;
    static constexpr int32_t kLootPetOptions = 0x80;
    static constexpr uint32_t kLootPetColour = 0xFF904818;
    static constexpr uint32_t kPetFood = 0x320009;
    static constexpr uint32_t kPetFoodId = 671;
    static constexpr int kPetFoodBagSlot = 25;
    static constexpr int32_t kPetFoodKind = 72;
    static constexpr int32_t kPetFoodMinutes = 10;
    static constexpr uint8_t kPetFoodStack = 3;
    static constexpr uint32_t kPetFoodColour = 0xFFD0F060;
    static constexpr uint32_t kLootedPotionId = 672;
    static constexpr int kLootedPotionBagSlot = 26;
    // A step-1 skill reinforcement item (kind 52) in bag slot 15 and a stat point reset item (kind 54) in
    // bag slot 16; the loot of a monster killed during automatic hunting (a potion) lands in slot 17.
    static constexpr uint32_t kReinforceItem = 0x320007;
    static constexpr uint32_t kReinforceItemId = 643;
    static constexpr int32_t kReinforceKind = 52;
    static constexpr int kReinforceBagSlot = 15;
    static constexpr uint32_t kReinforceColour = 0xFF8040F0;
    static constexpr uint32_t kResetItem = 0x320008;
    static constexpr uint32_t kResetItemId = 644;
    static constexpr int32_t kResetKind = 54;
    static constexpr int kResetBagSlot = 16;
    static constexpr uint32_t kResetColour = 0xFFF060A0;
    // An experience recovery scroll (kind 104) in bag slot 23: used while the character's experience is
    // below 0 (after a loss), it asks first and the map server's answer wins the loss back.
    static constexpr uint32_t kExpScroll = 0x32000A;
    static constexpr uint32_t kExpScrollId = 646;
    static constexpr int32_t kExpScrollKind = 104;
    static constexpr int kExpScrollBagSlot = 23;
    static constexpr uint32_t kExpScrollColour = 0xFF40C0A0;
    static constexpr uint32_t kLootId = 645;
    static constexpr int kLootBagSlot = 17;
    // The card-game mall's second goods (mall shop 1, first tab, after the potion): one charm at 300.
    static constexpr uint32_t kCardCharm = 0x320040;
    static constexpr int32_t kCardCharmKind = 32;
    static constexpr int32_t kCardCharmPrice = 300;
    static constexpr uint32_t kCardCharmColour = 0xFFB050E0;
    // The mining pick (kind 138) worn in the collecting-tool slot 21: it serves gathering type 1
    // (attribute 116) and lasts kPickUses gatherings (attribute 129; option 84 counts the uses).
    static constexpr uint32_t kPick = 0x32000B;
    static constexpr uint32_t kPickId = 648;
    static constexpr int32_t kPickKind = 138;
    static constexpr int kPickSlot = 21;
    static constexpr int32_t kPickUses = 2;
    static constexpr uint32_t kPickColour = 0xFF9060D0;
};

// The loot pet's creature (PetAsItem.bin, kind 62): a block in a colour no other creature shades into.
struct SampleItemPet {
    static constexpr uint32_t kTypeWord = 0x3E0104;
    static constexpr const char* kModel = "m_sample_pet.gbf";
    static constexpr uint32_t kArgb = 0xFF00A0FF;
    // A young pet's look (level 1) is a collar around its middle, which the grown looks (level 2 on) have
    // not.
    static constexpr uint32_t kCollarArgb = 0xFF00FFA0;
};

// The four looks of the sample's characters, then the look the creation test picks (look button 0).
const std::vector<SampleLook>& SampleLooks();
const SampleLook* FindSampleLook(uint32_t lookId);

// The monsters and NPCs the scripted map server places near the character: each a block like the
// players' in its own solid colour, listed in Monster.bin or NPC.bin with its model.
struct SampleCreature {
    uint32_t typeWord;  // kind 4 monster, kind 5 NPC
    const char* name;
    const char* model;  // file under model\monster\bin or model\npc\bin
    uint32_t argb;
};
struct SampleCreatures {
    static constexpr SampleCreature kGuardWolf = {0x40001, "Sample wolf", "m_sample_wolf.gbf", 0xFFE020A0};
    static constexpr SampleCreature kWanderingBoar = {0x40002, "Sample boar", "m_sample_boar.gbf",
                                                      0xFF20E0E0};
    static constexpr SampleCreature kInnkeeper = {0x50001, "Sample innkeeper", "n_sample_inn.gbf",
                                                  0xFFE0E020};
    // Its menu warps the player to the lamp portal.
    static constexpr SampleCreature kFerryman = {0x50002, "Sample ferryman", "n_sample_ferry.gbf",
                                                 0xFFA040F0};
    // Its menu opens the bank.
    static constexpr SampleCreature kBanker = {0x50003, "Sample banker", "n_sample_bank.gbf", 0xFFA07040};
    // Its menu offers the weapon composition.
    static constexpr SampleCreature kSmith = {0x50004, "Sample smith", "n_sample_smith.gbf", 0xFF00FF00};
    // Its menu opens the consignment market.
    static constexpr SampleCreature kBroker = {0x50005, "Sample broker", "n_sample_broker.gbf", 0xFF60C0F0};
    // Its menu offers the stat enchant (NPC function 39).
    static constexpr SampleCreature kEnchanter = {0x50006, "Sample enchanter", "n_sample_enchant.gbf",
                                                  0xFFF0C000};
    // Its menu opens the ticket window (NPC function 64); it appears only once asked for.
    static constexpr SampleCreature kTicketer = {0x50007, "Sample ticketer", "n_sample_ticket.gbf",
                                                 0xFFFF80C0};
    // A monster's loot box (NPC function 104 with feature 146); it appears only where a monster fell.
    static constexpr SampleCreature kLootBox = {0x50009, "Sample loot box", "n_sample_loot.gbf", 0xFF00FFC0};
    // Its menu opens the recipe list (NPC function 93, craft type 5). Plum: no other creature shades into it.
    static constexpr SampleCreature kCrafter = {0x50008, "Sample crafter", "n_sample_craft.gbf", 0xFF804080};
    // Its menu (type 267) opens the area war's NPC window; it appears only once asked for.
    static constexpr SampleCreature kWarHerald = {0x5000A, "Sample war herald", "n_sample_war.gbf",
                                                  0xFFFF8000};
    // Its menu (type 16) opens the area war's entrance while the war runs.
    static constexpr SampleCreature kWarGatekeeper = {0x5000B, "Sample war gatekeeper",
                                                      "n_sample_wargate.gbf", 0xFF0080FF};
    // Its menu (type 7) opens the guild warehouse; it appears only once asked for.
    static constexpr SampleCreature kGuildSteward = {0x5000C, "Sample guild steward",
                                                     "n_sample_guildbank.gbf", 0xFF0000FF};
    // Its menu (type 5) recharges used PvP recalls, and it offers the recall quest; it appears only once
    // asked for.
    static constexpr SampleCreature kRecaller = {0x5000D, "Sample recaller", "n_sample_recall.gbf",
                                                 0xFF4000C0};
    // A gathering node (kind 76): a miner (gathering type 1) with a pick for it gathers it for 1.5 s.
    static constexpr SampleCreature kOreNode = {0x4C0001, "Sample ore", "i_sample_ore.gbf", 0xFF40F080};
    static constexpr int32_t kOreGatheringType = 1;
    static constexpr int32_t kOreGatheringMs = 1500;
    // A trap (kind 65, the attacker subtype 9), listed in Trap.bin: it shoots a character that walks onto it.
    static constexpr SampleCreature kTrap = {0x410009, "Sample trap", "m_sample_trap.gbf", 0xFF8000FF};
    // Template move speed of the monsters (units per second in the walking state, divided by 5).
    static constexpr uint16_t kMonsterSpeed = 40;
};

// The objects the sample's map places near the character's start: a building and a tree, each a
// solid block in its own colour with a box collision, listed in ETC.bin with its model.
struct SamplePlacedObject {
    uint32_t typeWord;  // kind 6 building, kind 7 tree
    const char* model;  // file under model\building\bin or model\tree\bin
    uint32_t argb;
    float offset[2];  // (x, z) from the character's start
    float heading;    // turned so that a lit side faces the character
    float halfWidth, height;
};
// A light the sample's map places beside the character's start (kind 13): a warm point light.
struct SampleLight {
    static constexpr uint32_t kTypeWord = 0xD0001;
    static constexpr float kOffset[2] = {120.0f, 240.0f};
    static constexpr float kAboveGround = 80.0f;
    static constexpr int32_t kRange = 500;
    static constexpr int32_t kColour[3] = {255, 140, 40};
};
struct SamplePlacedObjects {
    static constexpr SamplePlacedObject kHouse = {
        0x60001, "b_sample_house.gbf", 0xFFD02060, {-480.0f, 640.0f}, 0.6f, 150.0f, 260.0f};
    // A blossom tree: pale pink, far from the greens of the ground.
    static constexpr SamplePlacedObject kTree = {
        0x70001, "t_sample_tree.gbf", 0xFFE0A0C0, {420.0f, 600.0f}, -0.6f, 45.0f, 300.0f};
};

// Starting places (portal ids) the sample's portal table lists for the creation window; the first
// one is the row the window picks by itself.
constexpr int32_t kSampleStartPlace = 191;

void WriteSampleModels(const std::string& folder);

// The models' one-bone skeleton file and a block mesh file bound to its root (both windings), for the
// sample's models outside the player folder.
std::string SampleSkeletonFile();
// A solid block of one colour standing on its root (model, skeleton, mesh, material and texture) under a
// kind's model folder; the model file's name is "x_name.gbf".
void WriteSampleBlockObject(const std::string& kindFolder, const std::string& modelFile, uint32_t argb,
                            float halfWidth, float height);
std::string SampleBlockMeshFile(const std::string& material, const std::array<float, 3>& low,
                                const std::array<float, 3>& high);

}  // namespace testsupport

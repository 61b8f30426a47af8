#pragma once
// The map server's life around the character once it is in the world: at the game frame's first
// keep-alive (0x8004) it places another player (with a sword and a shield), two monsters and three NPCs near
// the character's position; at every later keep-alive the wandering monster and the other player walk on to
// the next corner of their rounds (0x1205). Then the scene: the other player sits down (0x1803) and its blow
// kills the guard wolf (0x1301), which dies and is taken away; from then on only the boar walks. At entry the
// server also sends a notice, a chat line and a whisper from the other player; every line the player says in
// public (0x1F03, 0x1F04, the baccarat room's 0x1F23) comes back as the server's chat line of that id. The
// character's attack request (0x1307) on the wolf or the boar starts its attack: a blow (0x1301, kBlowDamage)
// at once and one with every keep-alive's answer, until the monster has no life left or the client stops the
// attack (0x1308); a dead monster stops walking. A skill use (0x1602) is answered as taken (result 0); on a
// living monster the skill then takes effect (0x1603, the use on the monster), marks it (0x1604, an effect of
// kSkillMarkMs) and strikes it for kSkillDamage (0x1301 with the skill's code), which the character's bow
// shoots as an arrow, and grants the character the sample's guild guard (0x1604, for kGuardMs); every later
// use takes effect as the sample's drain instead: its value (0x1604 event 8, kDrainValue) costs the monster
// life and no blow comes. Once the used skill's cool-down has run, the next keep-alive's answer ends it
// (0x1603, end phase). A learn request (0x1601) is granted at once (result 0); a stat raise (0x1807) spends
// one of the character's kStatPoints and is answered with its stat update (0x1808). A potion use (0x1413) is
// answered with one potion fewer and kPotionLife life (kPotionHeal restored); the equipment requests
// (exchange 0x150F, unequip 0x150D, equip 0x150B) and a move between bag slots (0x1507) are granted. A
// purchase from the innkeeper (0x1513, or 0x1515 with the NPC shop byte) is granted: the potions bought
// arrive as a new stack in bag slot kBoughtPotionSlot and the price comes off the character's money
// (FakeGateServer::kStartingMoney). After KillOwnCharacter the next keep-alive's answer brings a killing blow
// to the character (0x1812, life 0). Its revive request (0x8001) is kept and answered with the revive
// (0x8001) and the character placed again at the centre with its life back (0x1206). The scene comes at
// keep-alive kSceneStep (unless held) or at the first keep-alive after PlayScene. The other player trades: a
// trade request (0x1901) is accepted (0x1902) and answered with its own offer, a potion (0x1903,
// kTradeGiftId) and kTradeMoney (0x1904); the character's offers are echoed (0x1903, 0x1904); the character's
// confirmation (0x1907) is matched by the other player's and the trade completes (0x1908: the character's
// money less its offer plus kTradeMoney, the potion in bag slot kTradeGiftSlot); a cancel (0x1906) is echoed.
// Sitting down and standing up (0x1802, 0x1804) are broadcast back (0x1803, 0x1805). The other player is
// social: a party invitation of it by name or in view (0x170C, 0x1701) is answered with the party of the
// character (leader) and the other player (0x1715), a leave (0x1705) with its confirmation; every player
// search (0x100C) finds it; a friend request for it by name or id (0x1002, 0x1003) adds it (online) to the
// character's friends, which every list request (0x1001) returns; a block by name or id (0x1006, 0x1007)
// blocks it; a one-to-one request for it (0x1F16) is accepted and every line sent to it (0x1F19) answered
// with kTalkReply, as is a whisper to it (0x1F05); every party matching search (0x1710) lists it and a
// registration (0x170F) is taken. SayAsPartner queues a chat line of it for the next keep-alive. After
// PlaceTrap a trap appears (0x120B); the first position report (0x1207) that puts the character on it brings
// the trap's shot at the character (0x1301, kTrapDamage). Quests: an accept (0x1A03) is granted, and once the
// boar falls the accepted quest's kill is counted (0x1A06) and its sub-quest done (0x1A04); a step the client
// reports done (0x1A04) is confirmed; a completion (0x1A09) and a give-up (0x1A05) are granted. A banker
// stands near the start, whose bank keeps what the character stores: the open request (0x1D2A) is answered
// with the bank's money and no items, a deposit (0x1D0E) is granted into the slot asked for, a take-out
// (0x1D0F) sends the item back to the bag place it came from, and money put in or taken out (0x1D10, 0x1D11)
// is granted with the bank's new money (0x1D13); with the exchange balance the open request is 0x1D2B. The
// bank PIN is kept as the digest field the client sends: a change (0x8006) sets or clears it, an entered PIN
// (0x8005) is accepted only when its field matches (else code 36), and the lock state (0x1D18) says whether
// one is set. The personal shop: opening, closing and stopping it (0x1D01, 0x1D03, 0x1D07) are granted, and a
// sale start (0x1D05) with a 417-byte record is granted; the other player then buys the record's first entry,
// whose sale notice (0x1D0A: its shop slot, the character's money plus the price) comes with the next
// keep-alive. After PlaceBroker a broker appears (at kBankerOffset), whose market sells the sample market's
// sword: a purchase (0x1D1C) is granted with the money less its price. The skill and automation items: a
// skill reinforcement (0x1606) is granted, the skill one step up and the item used up; a point reset by item
// (0x1417, 0x1418, 0x1433) is granted with the character's stat block and kResetStatPoints free points, the
// item used up; the hunting settings (0x1A1B) are taken (result 1). The first monster the character's blows
// kill, and after DropLootOnKill the next one, leaves a potion on the ground (0x1201, kLootGroundId) where it
// stood; a pick-up of it (0x1504) puts it in bag slot SampleItems::kLootBagSlot and takes it off the ground
// (0x1204). The world-map memos: an add (0x1E01), change (0x1E04) or delete (0x1E02) is granted and kept, at
// most kMaxMemos, for as long as the script lives (across the client's reconnections); the list request
// (0x1E03) returns what is kept. Attachable to any FakeGameServer (the sample's gates attach it beside the
// map login script). Every map login (0xD101, EnterOwnCharacter) starts the world again as at the first;
// what the server keeps of the character (money, life) stays.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeGameServer.h"

namespace testsupport {

class WorldScript {
public:
    // Who is placed: the player's look is one of the sample's looks, the others sample creatures.
    static constexpr uint32_t kPlayerType = 0x30288;
    static constexpr uint32_t kPlayerId = 8001;
    static constexpr const char* kPlayerName = "Wanderer";
    static constexpr uint32_t kPlayerGuildId = 21;
    static constexpr const char* kPlayerGuildName = "Rovers";
    // The items the other player wears.
    static constexpr uint32_t kPlayerSwordId = 8101;
    static constexpr uint32_t kPlayerShieldId = 8102;
    static constexpr uint32_t kWolfId = 6001;
    static constexpr uint32_t kBoarId = 6002;
    static constexpr uint32_t kInnkeeperId = 7001;
    static constexpr uint32_t kFerrymanId = 7002;
    static constexpr uint32_t kBankerId = 7003;
    static constexpr uint32_t kBrokerId = 7005;
    // Offsets (x, z) from the character's position.
    static constexpr float kWolfOffset[2] = {-160.0f, 220.0f};
    static constexpr float kInnkeeperOffset[2] = {200.0f, 260.0f};
    static constexpr float kFerrymanOffset[2] = {330.0f, 170.0f};
    static constexpr float kBankerOffset[2] = {-280.0f, 300.0f};
    // Where the banker stands from the first keep-alive, clear of what the tests place at kBankerOffset.
    static constexpr float kStartBankerOffset[2] = {460.0f, 300.0f};
    // The smith composes the rare blade (0x1427 / 0x143B), granted at once.
    static constexpr uint32_t kSmithId = 7004;
    static constexpr float kSmithOffset[2] = {-400.0f, 140.0f};
    // The enchanter lowers a stat requirement (0x1410-0x1412) for kEnchantFee, granted at once.
    static constexpr uint32_t kEnchanterId = 7006;
    static constexpr float kEnchanterOffset[2] = {460.0f, 110.0f};
    static constexpr int32_t kEnchantFee = 250;
    // The ticketer takes the lamp ticket (0x1414, granted with the ticket used up); it stands at
    // kBankerOffset.
    static constexpr uint32_t kTicketerId = 7007;
    static constexpr uint32_t kLootWolfId = 6010;
    static constexpr uint32_t kLootBoxId = 7010;
    static constexpr float kLootOffset[2] = {-90.0f, 170.0f};
    static constexpr uint32_t kLootRecordKey = 0x5150;
    static constexpr int64_t kLootRecordMoney = 1200;
    // The crafter lists the sample recipe (0x2307), describes it (0x2308) and produces it (0x230a: two
    // rising steps, then the product in bag slot 21 with 0x230b); it stands behind the smith.
    static constexpr uint32_t kCrafterId = 7008;
    static constexpr float kCrafterOffset[2] = {-500.0f, 330.0f};
    static constexpr float kOreOffset[2] = {-60.0f, 330.0f};
    static constexpr uint32_t kOreId = 9101;
    // The trap strikes once, when a position report (0x1207) puts the character within kTrapReach of it.
    static constexpr float kTrapOffset[2] = {-40.0f, 250.0f};
    static constexpr uint32_t kTrapId = 9201;
    static constexpr float kTrapReach = 120.0f;
    static constexpr int32_t kTrapDamage = 12;
    // The rounds' corners; each keep-alive sends the walkers from one corner to the next.
    // Far enough for a shot at it to be seen in flight.
    static constexpr float kBoarRound[2][2] = {{-125.0f, 1400.0f}, {125.0f, 1400.0f}};
    // The boar's heading (radians) where it appears, at the first corner.
    static constexpr float kBoarRestHeading = -1.5707964f;
    static constexpr float kPlayerRound[2][2] = {{40.0f, 360.0f}, {300.0f, 360.0f}};
    static constexpr int kSceneStep = 20;
    // Keep-alives between two walks of the boar.
    static constexpr int kBoarRestSteps = 3;
    static constexpr const char* kNoticeText = "Welcome to the sample world.";
    static constexpr const char* kChatText = "Nice day for a walk.";
    static constexpr const char* kWhisperText = "Psst, the boar is friendly.";
    static constexpr size_t kHeardKept = 32;
    static constexpr int32_t kMonsterLife = 100;
    static constexpr int32_t kBlowDamage = 40;
    static constexpr int32_t kSkillDamage = 25;
    static constexpr uint32_t kSkillMarkMs = 3000;
    static constexpr uint32_t kGuardMs = 20000;
    static constexpr int32_t kDrainValue = 15;
    // The result code of a plain hit in a blow.
    static constexpr uint32_t kHitResult = 257;
    static constexpr int32_t kPotionLife = 110;
    static constexpr uint32_t kBoughtPotionId = 620;
    static constexpr uint8_t kBoughtPotionSlot = 2;
    static constexpr uint32_t kPotionPrice = 100;
    static constexpr uint32_t kTradeGiftId = 8201;
    static constexpr uint8_t kTradeGiftSlot = 5;
    static constexpr uint64_t kTradeMoney = 250;
    // With OfferSocketedBladeInTrade the other player's next offer also holds a socketed blade (trade slot 1)
    // whose first socket holds the ruby (SampleItems::kSocketRuby); its sockets (0x2311) are answered for
    // the other player as its owner.
    static constexpr uint32_t kTradeBladeId = 8202;
    void OfferSocketedBladeInTrade();
    static constexpr const char* kTalkReply = "Hello, friend!";
    static constexpr const char* kPartnerLine = "Can anyone hear me?";
    // The character's stat points at entry; each raise (0x1807) spends one.
    static constexpr uint16_t kStatPoints = 3;
    // The maximum life and mana a stat update carries (the sample's, SampleStatBlock).
    static constexpr int32_t kStatLife = 120;
    static constexpr int32_t kStatMana = 80;
    static constexpr uint16_t kResetStatPoints = 12;
    static constexpr uint32_t kLootGroundType = 0xB0001;
    static constexpr uint32_t kLootGroundId = 9301;

    // One attack request as the client wrote it: target, kind (1 melee, 2 ranged), position, force.
    struct AttackRequest {
        uint32_t targetType = 0, targetId = 0, kind = 0;
        float position[3] = {};
        uint8_t force = 0;
    };

    explicit WorldScript(const float* centre);

    // Answers the keep-alives on `wire` from now on.
    void Attach(FakeGameServer& wire);
    // The appearance messages, then one round step per call.
    std::vector<FakeMessage> NextMessages();
    // How many keep-alives it has answered.
    int Steps() const;
    // The scene comes with the next keep-alive's answer.
    void PlayScene();
    // The scene waits for PlayScene (a test that times it; a slow machine reaches kSceneStep first).
    void HoldScene();
    // The boar walks back to the first corner of its round, where nothing stands in front of it, and stays
    // there. A test that clicks it holds it first: two captures that agree may be one late frame of a boar
    // already walking on, and a click that misses it sends the character over the grass behind it, far from
    // every creature.
    void HoldBoar();
    // The other player walks to the far corner of its round, clear of the character, and stands there.
    void ParkPartner();
    // Held at the first corner, and its last walk there (if any) has had time to end on a loaded machine.
    bool BoarAtRest() const;
    static constexpr int kBoarWalkMs = 3000;
    bool ScenePlayed() const;
    // The character dies with the next keep-alive's answer.
    void KillOwnCharacter();
    // The character is placed again at the centre (0x1206) with the next keep-alive's answer.
    void ReturnOwnCharacter();
    // The character gains a level (0x180A, full life and mana) with the next keep-alive's answer.
    void LevelUpOwnCharacter(uint8_t level);
    // The character's experience becomes the percentage (0x1809; below 0: a loss an experience recovery
    // scroll wins back) with the next keep-alive's answer.
    void SetOwnExperience(float percent);
    // The experience recovery uses received so far (10-byte use records, the first kHeardKept).
    std::vector<std::string> RecoveryRequests() const;
    // The ore node appears at the next keep-alive (it stands in the view of the other scenes otherwise),
    // the character made a miner just before.
    void PlaceOre();
    // The gathering result code of a worn pick (text 6510).
    static constexpr uint8_t kWornPickCode = 21;
    // The broker appears at the next keep-alive.
    void PlaceBroker();
    // The sample's siege castle opens (0x1E05) with the next keep-alive's answer.
    void OpenSiegeCastle();
    // A siege building's new status (0x1E0B) with the next keep-alive's answer.
    void SetSiegeBuildingStatus(uint32_t typeWord, uint32_t id, uint8_t status);
    // The ticketer appears at the next keep-alive.
    // At kBankerOffset from the centre, or at the offset given.
    void PlaceTicketer(const float* offset = nullptr);
    // A monster of the wolf's look appears; at the keep-alive after next it falls to the other player's blow
    // and leaves a loot box where it fell (menu type 8: the loot window, after the entry check 0x1A1F, which
    // the server grants). The box's contents (0x2404) and
    // the first list of the player's own loot (0x2402 kind 1, state 1) hold the loot ring, the second list is
    // empty; taking the ring (0x2405 with its id) puts it into bag slot 21; the records (0x2403) hold one
    // record until it is settled (0x2406 with its key). Every loot request is kept (LootRequests).
    void DropLootBox();
    std::vector<FakeMessage> LootRequests() const;
    // A seller seated at its open store (state 0xD0005, the sword and shield worn) appears at the next
    // keep-alive, at kSellerOffset: left of the character, as far ahead as the other player's round and
    // clear of what stands in front.
    void PlaceSeller();
    static constexpr uint32_t kSellerType = 0x30180;
    static constexpr uint32_t kSellerId = 8002;
    static constexpr const char* kSellerName = "Pedlar";
    static constexpr float kSellerOffset[2] = {-260.0f, 360.0f};
    // The trap appears at the next keep-alive; its strikes so far.
    void PlaceTrap();
    int TrapStrikes() const;
    // Each position report (0x1207) as it came in: when (on the steady clock), where the character stood
    // and where it was heading.
    struct TrackPoint {
        std::chrono::steady_clock::time_point at;
        float x = 0.0f, z = 0.0f;
        float targetX = 0.0f, targetZ = 0.0f;
    };
    std::vector<TrackPoint> PositionTrack() const;
    // The vehicle states handed to the client so far (0x1815's state byte), in order.
    std::vector<uint8_t> VehicleStatesSent() const;
    // The revive requests received so far (bodies, the first kHeardKept).
    std::vector<std::string> ReviveRequests() const;
    // The latest lines the player said (the texts of its chat records), oldest first.
    std::vector<std::string> Heard() const;
    // The staff requests received (a notice, a test move), oldest first, the first kHeardKept.
    std::vector<FakeMessage> StaffRequests() const;
    // The character the client entered with, the attacker of its blows.
    void SetOwnCharacter(uint32_t typeWord, uint32_t id, const std::string& name = {});
    // What the server keeps of a character between its map logins, and the life a new one starts with.
    static constexpr int32_t kStartingLife = 100;
    struct KeptCharacter {
        uint64_t money = 0;
        int32_t life = kStartingLife;
    };
    // A map login of the character (its 0xD101): it becomes the own character and the world starts again for
    // it as at the first login (the others placed and the greetings at the next keep-alive, the wolf and the
    // boar alive again, no attack running); what the server keeps of the character (money, life) stays and
    // is returned for the login's reply.
    KeptCharacter EnterOwnCharacter(uint32_t typeWord, uint32_t id, const std::string& name);
    // The attack requests received so far (the first kHeardKept), and a monster's life left.
    std::vector<AttackRequest> AttackRequests() const;
    int32_t MonsterLife(uint32_t id) const;
    // A chat line of the other player (kPartnerLine) with the next keep-alive's answer.
    void SayAsPartner();
    // The other player bows to the character (0x1A0F, motion kBowMotion) with the next keep-alive's answer.
    // A social motion the character asks for (0x1A0E) is shown back to it the same way.
    void BowAsPartner();
    // The other player takes the next class (0x180C to kPartnerNewClass) with the next keep-alive's answer;
    // the script's later messages about it still name its old key.
    void ChangePartnerClass();
    static constexpr uint32_t kPartnerNewClass = kPlayerType + 1;
    // The other player starts stealing (0x1604 event 6, the sample's steal skill on it, for kStealMs) and
    // ends it normally (event 7), each with the next keep-alive's answer: what everybody near is told.
    void StealAsPartner();
    void EndPartnersSteal();
    static constexpr uint32_t kStealMs = 20000;
    static constexpr uint32_t kBowMotion = 500;
    // The server's clock (0x1826, seconds since 1970) and a level-up of the character (0x180A, its stat
    // points kept) with the next keep-alive's answer.
    void TellTimeAndLevelUp(uint32_t seconds, uint8_t level);
    // The next monster killed by the character's blows leaves loot on the ground.
    void DropLootOnKill();
    static constexpr size_t kMaxMemos = 15, kMemoRecordSize = 39;
    // The other player invites the character into its guild (0x210D) with the next keep-alive's answer.
    // An accepted invitation (0x210E: 1, the inviter) is answered with the character joining (0x2106) and
    // the guild's members (0x2104): the other player at the root of the tree, the character below it
    // on the left. Every 0x210E is kept (GuildRequests).
    void InviteToGuild();
    // The character founds its own guild (kFoundedGuildName, its own id as the guild id) with the next
    // keep-alive's answer: it joins (0x2106) and the founding succeeds (0x2101), which makes it the
    // master.
    void FoundGuild();
    // The founded guild's member list (0x2104) with the next keep-alive's answer: the character at the
    // root (grade 5, every permission) and the other player (kPlayerName) not placed, with permission 0x20
    // and grade 3.
    void ListFoundedGuildMembers();
    static constexpr const char* kFoundedGuildName = "Founders";
    std::vector<std::string> GuildRequests() const;
    // The master's guild (WorldScriptGuild.cpp): a new notice (0x2116) is granted and sent back to the
    // guild (0x210C); a guild skill learned (0x1601 with an id from 0x9001) is granted as learned, with
    // kGuildSkillPoints - 1 points left; the master's dissolution (0x2102) is granted (result 0).
    static constexpr int16_t kGuildSkillPoints = 3;
    // Whether everything queued for the next step has gone out.
    bool QueueSent() const;
    // The guild warehouse (WorldScriptGuildBank.cpp): the founded guild gets kGuildWareHousePages pages
    // with the character as its master (0x2104 with its own entry, authority 0xFF; 0x2126), and the steward
    // appears (kBankerOffset from the centre). A page asked for (0x1D20) comes back empty but for the
    // guild's kGuildWareHouseMoney; an item stored from the bag (0x1D21) is granted on the slot asked for,
    // and taken out (0x1D22) it goes to the bag place the request names, else back to where it came from.
    void PlaceGuildSteward();
    static constexpr uint32_t kGuildStewardId = 7030;
    static constexpr uint8_t kGuildWareHousePages = 3;
    static constexpr int64_t kGuildWareHouseMoney = 250000;
    static constexpr uint8_t kGuildLevel = 30, kOwnGuildLevel = 12;
    // The memos kept, each its 39-byte record (x, y, map index, text) as the client sent it.
    std::vector<std::string> Memos() const;
    // The quest requests received (bodies of 0x1A03, 0x1A09 and 0x1A05, the first kHeardKept each).
    std::vector<std::string> QuestRequests(uint16_t id) const;
    // A potion (kLootedPotionId) drops kPetLootOffset from the character at the next keep-alive, for the
    // loot pet to fetch.
    void DropLoot();
    // The reply to the next request of `id` the script answers (an item use, say) is held back, so the
    // client's item slots stay waiting for it; ReplyHeld says when one is held, ReleaseReply sends it with
    // the next keep-alive's answer.
    void HoldReply(uint16_t id);
    bool ReplyHeld() const;
    void ReleaseReply();
    static constexpr float kPetLootOffset[2] = {260.0f, 120.0f};
    // The character's pet grows to grade 1 (0x0110), its second look, with the next keep-alive's answer.
    void GrowPet();
    static constexpr uint32_t kPetLootGroundType = 0xB0002, kPetLootGroundId = 9302;
    // The character is placed on the sample's safe ground (SampleMap::kSafeGroundX/Z, 0x1206) with the next
    // keep-alive's answer.
    void PlaceOwnCharacterOnSafeGround();
    // The card games (WorldScriptCardGame.cpp): the entry (0x0328) grants kCardMoney and the player number
    // kCardNumber; a sutda room type (0x0329) is granted and its list (0x032B) holds kCardRoom, where the
    // other player (kCardPartnerNumber) waits at seat 0; a join (0x032E) seats the character at seat 2,
    // starts the round at once (0x0334, 0x0335), deals it the pair of eights (0x0337) and gives it the
    // first bet (0x033B: kCardBetMask, call kCardStake); its bet (0x033C) ends the round (0x033D, 0x0341):
    // the character wins the partner's stake. Every card-game request is kept (CardGameRequests).
    // The card-game mall (0x0350) sells the charm of mall shop 1 at its price: the item lands in bag slot
    // kCardMallBagSlot and the card money drops by the price.
    static constexpr uint32_t kCardMallItemId = 690;
    static constexpr uint8_t kCardMallBagSlot = 30;
    // The money exchange (0x0304) takes world money for card money (kCardMoney plus the amount). A badugi
    // room type (4) is granted too; a made room (0x032D) seats the character at once beside the other
    // player, deals its four cards (0x0348), gives it the first bet (0x033B) and opens exchange step 1
    // (0x0349). Each exchange (0x033A) is answered with the new cards, the other player's exchange (0x0339)
    // and the next step; the third ends the round won by the character (0x0341).
    static constexpr int64_t kCardMoney = 5000, kCardStake = 100;
    static constexpr uint32_t kCardNumber = 12, kCardPartnerNumber = 3;
    static constexpr int16_t kCardRoom = 7;
    static constexpr const char* kCardRoomTitle = "Sample table";
    static constexpr uint8_t kCardBetMask = 0x25;
    std::vector<FakeMessage> CardGameRequests() const;
    // The area war (WorldScriptAreaWar.cpp): the war herald appears (kBankerOffset from the centre) at the
    // next keep-alive; FoundOwnGuild makes the character the founder of kOwnGuildName (0x2106: the guild's
    // id is the character's own) and SetAreaWarPhase sends the war's phase (0x2201), each with the next
    // keep-alive's answer. An application (0x2202) is granted (result 0) and the application list (0x2204)
    // holds the character's guild from then on. The gatekeeper (kWarGatekeeperOffset) appears and the
    // guild's entry flags (0x2219) arrive with the next keep-alive's answer when asked for; an entry
    // (0x2209) is granted with kAreaWarCounter seconds on the war's clock. Every area-war request is kept
    // (AreaWarRequests). ConfirmOwnGuildFounding sends the founding's result (0x2101, result 0), which makes
    // the character the guild's master; SetAreaWarPhase's side byte (the character's war side) is 1 unless
    // given.
    void PlaceWarHerald();
    void PlaceWarGatekeeper();
    void GrantAreaWarEntry();
    static constexpr uint32_t kWarGatekeeperId = 7021;
    static constexpr float kWarGatekeeperOffset[2] = {-380.0f, 440.0f};
    static constexpr int16_t kAreaWarCounter = 600;
    void FoundOwnGuild();
    void ConfirmOwnGuildFounding();
    void SetAreaWarPhase(uint8_t phase, uint8_t side = 1);
    std::vector<FakeMessage> AreaWarRequests() const;
    // Inside the war: a granted entry also brings the war status (0x2220: the own guild alone with
    // kAreaWarOwnPoints, kAreaWarSeconds left) and the object owners (0x2223: kAreaWarOwnedObjects of
    // three held by the own guild); a points request (0x2218) is answered with kAreaWarPoints.
    // PushAreaWarScore sends a status of the own guild and a rival (kAreaWarRival) with their points, one
    // kill (0x2221) and the state display's notice (0x221F), with the next keep-alive's answer. A guild
    // information request (0x212A) for either guild is answered with its name.
    void PushAreaWarScore(int32_t ownPoints, int32_t rivalPoints);
    static constexpr int32_t kAreaWarSeconds = 3661;
    static constexpr int32_t kAreaWarOwnPoints = 120;
    static constexpr uint8_t kAreaWarOwnedObjects = 2;
    static constexpr int32_t kAreaWarRival = 4242;
    static constexpr const char* kAreaWarRivalName = "Raiders";
    static constexpr int32_t kAreaWarPoints[3] = {40, 2, 1500};
    // The war-zone ticket: GrantWarZoneTicket hands SampleItems::kWarTicket out as a war reward (0x222C)
    // with the next keep-alive's answer; a ticket entry (0x222D naming that ticket) is granted as a watcher
    // (mode flag 0x40) of the ticket's zone with nothing left of the ticket.
    void GrantWarZoneTicket();
    static constexpr uint8_t kWatcherFlags = 0x40;
    static constexpr uint32_t kWarHeraldId = 7020;
    static constexpr const char* kOwnGuildName = "Wardens";
    // Baccarat (WorldScriptBaccarat.cpp): the entry (0x0301) grants kBaccaratChips; a channel (0x0307) seats
    // the character with betting open (0x0305, kBaccaratCountdownMs); a bet (0x0309) is taken and the deal
    // follows (0x030B state 4, 0x0306: hand A 7 against hand B 5); EndBaccaratRound sends the result (state
    // 5) with the next keep-alive. Every baccarat request is kept (BaccaratRequests). Once the game was
    // entered the money exchange (0x0304) turns money into baccarat chips.
    static constexpr int64_t kBaccaratChips = 1000000;
    static constexpr uint32_t kBaccaratCountdownMs = 40000;
    std::vector<FakeMessage> BaccaratRequests() const;
    void EndBaccaratRound();
    // Fishing (WorldScriptFishing.cpp): PlaceOwnCharacterOnIsland places the character on the pond's
    // island (SampleFishing, 0x1206) and BiteFish sends a bite (0x0315) with the next keep-alive's answer.
    // The zone entry and leave (0x030C, 0x030D) and the reel-in (0x0312) are granted; a cast (0x030E) is
    // granted with SampleFishing's cursor and zone starts and time limit; a strike (0x0310) catches the
    // fish (bag slot SampleFishing::kFishBagSlot) and its exchange (0x0314) brings the prize. Every
    // fishing request is kept (FishingRequests).
    void PlaceOwnCharacterOnIsland();
    void BiteFish();
    std::vector<FakeMessage> FishingRequests() const;
    // The PvP kill lists (WorldScriptPvP.cpp): a list request (0x1A01: 1 the kills, 0 the killers) is
    // answered with kPvPVictimName on the kill list, and kPvPKillerName (online, standing kPvPKillerOffset
    // from the centre) and kPvPOfflineKillerName (offline) on the killers' list. A recall (0x1303) on the
    // online killer whose recall is unused moves the character to it (0x1303, result 0 and the killer's
    // grounded position) and uses the recall up; any other recall is refused (code 3).
    static constexpr uint32_t kPvPKillerId = 8301, kPvPOfflineKillerId = 8302, kPvPVictimId = 8303;
    static constexpr uint32_t kPvPKillerType = 0x30100;
    static constexpr const char* kPvPKillerName = "Raider";
    static constexpr const char* kPvPOfflineKillerName = "Drifter";
    static constexpr const char* kPvPVictimName = "Straggler";
    static constexpr float kPvPKillerOffset[2] = {1600.0f, 900.0f};
    // Both killers' recalls are used from now on (0x1A01 lists them so). A money recharge (0x1306) at the
    // recaller of a used recall is granted (result 0 and the killer's id) and lists it recharged afterwards;
    // any other is refused (code 3).
    void UsePvPRecalls();
    // The recaller (menu type 5: the recall recharge) appears kRecallerOffset from the centre, and the
    // character is placed kRecallerStandOffset from the centre, before it, at the next keep-alive: more than
    // 1000 units from the innkeeper.
    void PlaceRecaller();
    static constexpr uint32_t kRecallerId = 7030;
    static constexpr float kRecallerOffset[2] = {-1300.0f, 560.0f};
    static constexpr float kRecallerStandOffset[2] = {-1500.0f, 300.0f};
    // A loot ring given for a quest (0x1511 with the count of rings given so far) lands in the next bag slot
    // from SampleItems::kLootRingBagSlot at the next keep-alive.
    void GiveQuestRing();

private:
    void AnswerWith(FakeGameServer& wire, std::initializer_list<uint16_t> ids,
                    const std::function<std::vector<FakeMessage>(uint16_t, const std::string&)>& answer);
    std::vector<FakeMessage> AnswerAreaWar(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerPvP(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerGuildMaster(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerGuildWareHouse(uint16_t id, const std::string& request);
    void KeepStaffRequest(const FakeMessage& request);
    std::vector<FakeMessage> AnswerPositionReport(const std::string& report);
    std::vector<FakeMessage> Appearances() const;
    std::vector<FakeMessage> Greetings() const;
    std::optional<std::string> EchoLine(const std::string& said);
    std::vector<FakeMessage> AnswerAttack(const std::string& request);
    void StopAttack();
    // The 20-byte use: mode, skill, target id, force byte, position.
    std::vector<FakeMessage> AnswerSkill(const std::string& use);
    static std::vector<FakeMessage> AnswerLearn(const std::string& request);
    // The socketed blades' sockets (0x2311: the gem, or for the traded blade the ruby, in the first, the
    // others empty), the booster on one of them (0x2310: raised) and the ticket's use (0x1414).
    static std::vector<FakeMessage> AnswerSocketInfo(const std::string& request);
    static std::vector<FakeMessage> AnswerBoost(const std::string& request);
    static std::vector<FakeMessage> AnswerTicket(const std::string& request);
    std::vector<FakeMessage> AnswerLoot(uint16_t id, const std::string& request);
    std::vector<FakeMessage> LootFallLocked() const;
    static std::vector<FakeMessage> AnswerCrafting(uint16_t id, const std::string& request);
    // The 4-byte stat index; answered with the character's stat update (0x1808) while points are left.
    std::vector<FakeMessage> AnswerStatRaise(const std::string& request);
    // The 10-byte item use record: type, id, inventory, slot.
    std::vector<FakeMessage> AnswerPotion(const std::string& use);
    static std::vector<FakeMessage> AnswerEquipment(uint16_t id, const std::string& request);
    // The 12-byte move: item type and id, its place, the target place.
    static std::vector<FakeMessage> AnswerMove(const std::string& request);
    // The purchase: NPC type and id, item type, 0, page, slot, count, mode-2 flag (20 bytes), then the
    // NPC shop byte in 0x1515 (21 bytes).
    std::vector<FakeMessage> AnswerPurchase(uint16_t id, const std::string& request);
    // The 23-byte vehicle use: item type and id, its place, the position, the summon flag. A summon is
    // answered with the summoning state at once and the riding state on the next step; a use while riding
    // puts the vehicle away.
    std::vector<FakeMessage> AnswerVehicle(const std::string& use);
    // The experience recovery use: granted, the scroll used up and the experience back at 0 %.
    std::vector<FakeMessage> AnswerExpRecovery(const std::string& use);
    // The trade with the other player (the client's request, offers, confirmation and cancel).
    std::vector<FakeMessage> AnswerTrade(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerSocialMotion(const std::string& request);
    // The party, friend, block and one-to-one requests about the other player.
    std::vector<FakeMessage> AnswerSocial(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerQuest(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerBank(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerOwnShop(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerStatEnchant(uint16_t id, const std::string& request);
    // The 30-byte purchase: item key, seller, price, coupon key and place.
    std::vector<FakeMessage> AnswerMarketBuy(const std::string& request);
    std::vector<FakeMessage> AnswerBankPin(uint16_t id, const std::string& request);
    // The loot pet: summon (0x0102), status (0x0101), food (0x0104), put away (0x0103) and a pick-up
    // (0x011A), each answered only for the sample's pet item and food.
    std::vector<FakeMessage> AnswerPet(uint16_t id, const std::string& request);
    // 12 bytes: item type and id, its place, the skill.
    static std::vector<FakeMessage> AnswerSkillReinforce(const std::string& request);
    // The 10-byte use record (0x1418: and the choice).
    static std::vector<FakeMessage> AnswerPointReset(uint16_t id, const std::string& request);
    // 8 bytes: the ground item's type and id.
    std::vector<FakeMessage> AnswerPickUp(const std::string& request);
    std::vector<FakeMessage> AnswerMemo(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerCardGame(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerBaccarat(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerFishing(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerBadugi(uint16_t id, const std::string& request);
    std::vector<FakeMessage> AnswerGuildInvitation(const std::string& request);
    // The loot of a monster that fell at (x, z), when armed; m_Lock held.
    std::vector<FakeMessage> LootLocked(float x, float z);
    // The accepted quest's progress when the boar falls; m_Lock held.
    std::vector<FakeMessage> BoarFellLocked() const;
    // The running attack's next blow; m_Lock held.
    std::vector<FakeMessage> BlowLocked();
    std::vector<FakeMessage> AnswerRevive(const std::string& request);
    // The killing blow on the character; m_Lock held.
    FakeMessage KillingBlowLocked();
    std::vector<FakeMessage> RoundStep(int step, bool othersSeated, bool boarWalks, bool partnerParked) const;
    std::vector<FakeMessage> Scene() const;
    float Ground(float x, float z) const;

    float m_Centre[3];
    mutable std::mutex m_Lock;
    // The pick's uses the granted gatherings spent, and whether one runs.
    int m_PickUsesSpent = 0;
    bool m_Gathering = false;
    std::vector<FakeMessage> m_Queued;  // sent with the next step
    uint16_t m_HoldId = 0;
    std::vector<FakeMessage> m_Held;
    std::string m_OwnName;
    std::vector<std::string> m_GuildRequests;
    bool m_TrapPlaced = false;
    // 0 none; 1 the loot monster was shown; 2 it falls with the next keep-alive.
    int m_LootStep = 0;
    bool m_LootTaken = false;
    bool m_LootSettled = false;
    std::vector<FakeMessage> m_LootRequests;
    int m_TrapStrikes = 0;
    std::vector<TrackPoint> m_Track;
    std::vector<uint8_t> m_VehicleStates;
    FakeMessage OreAppearance() const;
    int m_Steps = 0;
    bool m_SceneWanted = false;
    bool m_SceneHeld = false;
    bool m_PartnerParked = false;
    bool m_BoarHeld = false;
    int m_BoarCorner = 0;  // of kBoarRound, where its last walk ends
    bool m_BoarWalked = false;
    std::chrono::steady_clock::time_point m_BoarWalkedAt{};
    bool m_ScenePlayed = false;
    std::vector<std::string> m_Heard;
    std::vector<FakeMessage> m_StaffRequests;
    uint32_t m_OwnType = 0x30000, m_OwnId = 0;
    uint16_t m_StatPoints = kStatPoints;
    // By stat index (strength, health, intelligence, dexterity, mentality, quickness).
    int16_t m_BaseStats[6] = {};
    std::vector<AttackRequest> m_AttackRequests;
    std::optional<AttackRequest> m_Attack;
    int32_t m_WolfLife = kMonsterLife, m_BoarLife = kMonsterLife;
    bool m_LootArmed = true, m_LootOnGround = false;
    std::vector<std::string> m_Memos;
    std::vector<FakeMessage> m_CardGameRequests;
    std::vector<FakeMessage> m_AreaWarRequests;
    bool m_AreaWarApplied = false;
    std::vector<FakeMessage> m_BaccaratRequests;
    std::vector<FakeMessage> m_FishingRequests;
    bool m_PvPRecallUsed = false;
    bool m_PvPRecallsAllUsed = false;
    std::vector<uint32_t> m_PvPRecharged;
    int m_QuestRingsGiven = 0;
    // The baccarat chips once the game was entered (-1 before): the money exchange (0x0304) buys them then.
    int64_t m_BaccaratChips = -1;
    uint32_t m_BlowSequence = 100;
    int m_SkillUses = 0;
    // The skill last used, ended (0x1603 with the end phase) at the first keep-alive after its
    // cool-down has run, as the server ends a used skill.
    uint16_t m_EndingSkill = 0;
    std::chrono::steady_clock::time_point m_SkillEndDue{};
    bool m_KillWanted = false;
    uint32_t m_LifeSequence = 1000;
    std::vector<std::string> m_ReviveRequests;
    std::vector<std::string> m_RecoveryRequests;
    int m_PotionsLeft = -1;
    uint64_t m_Money = 0;
    int32_t m_OwnLife = kStartingLife;
    // The characters that left the world, by id.
    std::vector<std::pair<uint32_t, KeptCharacter>> m_Kept;
    // The character's offers in the running trade: item records and money.
    std::vector<std::string> m_TradeItems;
    uint64_t m_TradeOffer = 0;
    bool m_TradeBladeOffered = false;
    bool m_PartnerFriend = false;
    std::vector<std::string> m_QuestAccepts, m_QuestCompletions, m_QuestGiveUps;
    int32_t m_AcceptedQuest = -1;
    // The banked items: item id, the bag place it came from, its bank slot.
    struct BankedItem {
        uint32_t id;
        uint8_t inven, slot, bankSlot;
    };
    std::vector<BankedItem> m_Banked;
    uint64_t m_BankMoney = 0;
    // The guild warehouse's items: item id and the bag place it came from.
    struct GuildStoredItem {
        uint32_t id;
        uint8_t bag, slot;
    };
    std::vector<GuildStoredItem> m_GuildStored;
    // The bank PIN's 41-byte digest field; empty while no PIN is set.
    std::string m_BankPin;
};

}  // namespace testsupport

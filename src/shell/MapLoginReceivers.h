#pragma once
// Where the map login chain's replies land in the client: the game frame loads the world and makes the
// keyboard devices, the scene graph creates the local player, the item and skill managers take the
// player's items and skills, the loading sheet enters the game, and the main loop quits when no player
// could be made. The game client manager owns one; it installs the chain's hooks and the social links
// for as long as it lives.
// Minimal for now: the quest system, the guild windows, the siege castles and the status windows are
// not built. What the replies bring for them (quests, guild, castles, effects) is kept here as it
// arrived until those subsystems take it over; the character's life, level, looks, points and money and
// the start-game values go to the local player. The social links are the network layer's Minimal
// receivers.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/messages/MapLoginHooks.h"
#include "net/messages/MinimalSocialReceivers.h"

class CSkillSlotManager;
class HalixItemSlotManager;
class NetEntityClass2;

// The local player as the chain filled it.
struct MapLoginPlayerRecord {
    bool hasCharacter = false;
    MapLoginCharacter character;  // its body pointer is cleared
    int itemParts = 0;
    std::vector<MapLoginEffect> effects;
    std::vector<MapLoginFinishedQuest> finishedQuests;
    uint32_t questSystemValue = 0;
    std::vector<std::vector<uint8_t>> runningQuests;
    int timedQuestRefreshes = 0;
    bool hasGuild = false;
    MapLoginGuild guild;
    std::vector<MapLoginCastle> castles;
    bool divorced = false;
    bool gameStarted = false;
    uint32_t lifeManaSequence = 0;
    std::array<uint8_t, 50> statBlock = {};
    float experiencePercent = 0.0f;
    uint16_t statPoints = 0;
    uint16_t skillPoints = 0;
};

class MapLoginReceivers {
public:
    static constexpr int32_t kRingKind = 130;

    MapLoginReceivers();
    ~MapLoginReceivers();
    MapLoginReceivers(const MapLoginReceivers&) = delete;
    MapLoginReceivers& operator=(const MapLoginReceivers&) = delete;

    static MapLoginReceivers* GetInstance() { return s_pInstance; }

    // A new login: the record is forgotten and the items and skills emptied.
    void Reset();

    const MapLoginPlayerRecord& GetRecord() const { return m_Record; }
    HalixItemSlotManager& GetItems() { return *m_pItems; }
    // The local player's own skill slots when it has them, else the ones kept here.
    CSkillSlotManager& GetSkills();

    MinimalPlayerFinder& GetPlayerFinder() { return m_Finder; }
    MinimalPvPState& GetPvPState() { return m_PvP; }
    MinimalGuildData& GetGuildData() { return m_Guild; }
    MinimalPlayerState& GetPlayerState() { return m_PlayerState; }

private:
    void Install();
    bool CreateLocalPlayer(const MapLoginCharacter& c);
    static void ApplyCharacter(const MapLoginCharacter& c, NetEntityClass2& player);
    void AddItem(const uint8_t* record);
    void AddSkillSlot(const MapLoginSkillSlot& slot);
    void ApplyGuild(const MapLoginGuild& guild);
    void Divorce();
    void StartGame(const MapLoginStartGame& start);

    inline static MapLoginReceivers* s_pInstance = nullptr;
    MapLoginPlayerRecord m_Record;
    std::unique_ptr<HalixItemSlotManager> m_pItems;
    std::unique_ptr<CSkillSlotManager> m_pSkills;
    MinimalPlayerFinder m_Finder;
    MinimalPvPState m_PvP;
    MinimalGuildData m_Guild;
    MinimalPlayerState m_PlayerState;
};

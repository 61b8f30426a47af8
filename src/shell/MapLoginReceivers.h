#pragma once
// Where the map login chain's replies land in the client: the game frame loads the world and makes the
// keyboard devices, the scene graph creates the local player, the item and skill managers take the
// player's items and skills, the loading sheet enters the game, and the main loop quits when no player
// could be made. The game client manager owns one; the chain's readers (shell/MapLoginMessages.h) hand
// their records to it, and it installs the social links for as long as it lives.
// The character's life, level, looks, points and money and the start-game values go to the local
// player; the record of what arrived stays here for the login chain's own checks. The social links
// are the local player's PvP state and the player-state receiver.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "entity/LocalPlayerPvPState.h"
#include "shell/ClientPlayerState.h"
#include "shell/MapLoginMessages.h"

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
    static constexpr uint32_t kTutorialArea = 191;

    MapLoginReceivers();
    virtual ~MapLoginReceivers();
    MapLoginReceivers(const MapLoginReceivers&) = delete;
    MapLoginReceivers& operator=(const MapLoginReceivers&) = delete;

    static MapLoginReceivers* GetInstance() { return s_pInstance; }

    // A new login: the record is forgotten and the items and skills emptied.
    void Reset();

    const MapLoginPlayerRecord& GetRecord() const { return m_Record; }
    HalixItemSlotManager& GetItems() { return *m_pItems; }
    // The local player's own skill slots when it has them, else the ones kept here.
    CSkillSlotManager& GetSkills();

    LocalPlayerPvPState& GetPvPState() { return m_PvP; }
    ClientPlayerState& GetPlayerState() { return m_PlayerState; }

    // What the chain's replies bring, in the order they arrive.
    // Loads the world, sets the clock and creates the local player; false when no player resulted.
    virtual bool CreateLocalPlayer(const MapLoginCharacter& c);
    // A 55-byte item record of the local player.
    virtual void AddItem(const uint8_t* record);
    virtual void ItemPartApplied();
    virtual void AddSkillSlot(const MapLoginSkillSlot& slot);
    virtual void SetActiveEffects(const std::vector<MapLoginEffect>& effects);
    virtual void AddFinishedQuests(const std::vector<MapLoginFinishedQuest>& quests);
    virtual void SetQuestSystemValue(uint32_t value);
    // A running-quest record: 95 bytes of the current list, 58 of the older one.
    virtual void AddRunningQuest(const uint8_t* record, int size);
    virtual void RefreshTimedQuests();
    virtual void ApplyGuild(const MapLoginGuild& guild);
    virtual void CreateCastle(const MapLoginCastle& castle);
    virtual void Divorce();
    // The server time value and the millisecond clock when it arrived.
    virtual void SetServerTime(uint32_t serverTime, uint32_t receivedAtMs);
    virtual void StartGame(const MapLoginStartGame& start);

private:
    void Install();
    static void ApplyCharacter(const MapLoginCharacter& c, NetEntityClass2& player);

    inline static MapLoginReceivers* s_pInstance = nullptr;
    MapLoginPlayerRecord m_Record;
    std::unique_ptr<HalixItemSlotManager> m_pItems;
    std::unique_ptr<CSkillSlotManager> m_pSkills;
    LocalPlayerPvPState m_PvP;
    ClientPlayerState m_PlayerState;
};

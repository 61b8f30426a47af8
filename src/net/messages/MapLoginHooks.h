#pragma once
// What the map login chain hands to the layers above the network (items, skills, quests, guild,
// siege, the local player and the frames). The shell or the front end installs these before the chain
// starts; a hook that is not installed drops what it would have received. The loading sheet itself is
// reached through GateMessageHooks (current sheet, login step).
#include <cstdint>
#include <functional>
#include <vector>

#include "net/messages/SkillEffectRecords.h"

// The local character from the character reply, as the scene graph creates the local player from it.
struct MapLoginCharacter {
    static constexpr int kNameSize = 21;
    static constexpr uint32_t kStartMaxima = 100;

    uint32_t typeWord = 0;
    uint32_t serialId = 0;
    char name[kNameSize] = {};  // always terminated
    uint16_t appearance1 = 0;
    uint16_t appearance2 = 0;
    uint16_t style1 = 0;
    uint16_t style2 = 0;
    uint32_t presence = 0;  // 10 and 11 arrive as 1
    uint8_t displayFlags = 0;
    uint8_t level = 0;
    uint16_t statPoints = 0;
    uint16_t skillPoints = 0;
    uint16_t baseStats[6] = {};
    uint32_t hp = 0;
    uint32_t maxHp = kStartMaxima;  // the start-game reply brings the real maxima
    uint32_t mp = 0;
    uint32_t maxMp = kStartMaxima;
    float position[3] = {};
    uint32_t pkPoints = 0;
    uint8_t pkState = 0;
    uint32_t pkModeSeconds = 0;
    int32_t pkCount1 = 0;  // negative counts arrive as 0
    int32_t pkCount2 = 0;
    uint32_t pkStateSeconds = 0;
    uint32_t returnPoint = 0;
    uint32_t flagWord = 0;
    uint32_t timers[5] = {};  // 119, 123 (u32), 127 (byte), 128, 132 (u32)
    uint8_t processingType = 0;
    uint32_t productionState = 0;
    uint8_t craftType = 0;
    uint32_t craftPoints = 0;
    uint8_t craftLevel = 0;
    uint8_t clock[3] = {};  // hour, minute, second; the second also seeds the 0x8004 sequence
    uint64_t money = 0;
    uint32_t miniGameCounter1 = 0;
    uint32_t miniGameCounter2 = 0;
    uint32_t openNoticeWindow = 0;  // 1 opens window 285 (with features 113 on, 153 off)
    const uint8_t* body = nullptr;  // the whole 186-byte reply, for the stat record at 44-59
};

struct MapLoginFinishedQuest {
    uint32_t questId = 0;
    uint32_t value = 0;
};

struct MapLoginGuild {
    static constexpr int kNameSize = 34;
    uint8_t rank = 0;
    uint8_t playerValue = 0;
    uint8_t setting = 0;
    uint32_t guildId = 0;
    uint32_t allianceId = 0;
    char name[kNameSize + 1] = {};
};

struct MapLoginCastleBuilding {
    uint32_t type = 0;
    uint32_t id = 0;
    uint8_t status = 0;
    bool absent = false;  // status 0 or 7
};

struct MapLoginCastle {
    uint32_t value = 0;
    uint32_t index = 0;
    uint8_t type = 0;
    uint8_t mainStatus = 0;
    MapLoginCastleBuilding doors[4];
    MapLoginCastleBuilding addons[16];
};

struct MapLoginStartGame {
    uint32_t lifeManaSequence = 0;
    const uint8_t* statBlock = nullptr;  // the 50-byte stat block
    float experiencePercent = 0.0f;
    uint16_t statPoints = 0;
    uint16_t skillPoints = 0;
};

struct MapLoginHooks {
    // Loads the world, sets the clock, creates the local player and applies the rest of the
    // character; false when no local player resulted.
    std::function<bool(const MapLoginCharacter&)> createLocalPlayer;
    // A 55-byte item record of the local player.
    std::function<void(const uint8_t* record)> addItem;
    std::function<void()> itemPartApplied;
    std::function<void(const MapLoginSkillSlot&)> addSkillSlot;
    std::function<void(const std::vector<MapLoginEffect>&)> activeEffects;
    std::function<void(const std::vector<MapLoginFinishedQuest>&)> finishedQuests;
    std::function<void(uint32_t value)> questSystemValue;
    // A running-quest record: 95 bytes of the current list, 58 of the older one.
    std::function<void(const uint8_t* record, int size)> addRunningQuest;
    std::function<void()> refreshTimedQuests;
    std::function<void(const MapLoginGuild&)> applyGuild;
    std::function<void(const MapLoginCastle&)> createCastle;
    std::function<void()> divorce;
    // The server time value and the millisecond clock when it arrived.
    std::function<void(uint32_t serverTime, uint32_t receivedAtMs)> serverTime;
    std::function<void(const MapLoginStartGame&)> startGame;
    // The loading sheet's login failure: protocol 100 is the step time-out.
    std::function<void(int32_t protocol, int32_t result, uint32_t itemPart)> loginFail;
    // Sets the main loop's quit flag.
    std::function<void()> quit;
};

MapLoginHooks& GetMapLoginHooks();

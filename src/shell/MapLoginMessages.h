#pragma once
// The map login chain's messages: the 0xD1xx requests the client sends one after another when it
// enters the world (character, guild, items in five parts, skills, effects, quests, lists, server
// time, start of the game), each reply handing its records to the map login receivers
// (shell/MapLoginReceivers.h) and sending the next step. The loading sheet watches each step; where
// the chain stands is net/messages/MapLoginChain.h. RegisterMapLoginMessages puts these functions
// into the message catalogue.
#include <cstdint>
#include <vector>

#include "net/CPacketWriter.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/SkillEffectRecords.h"

struct MapLoginSizes {
    static constexpr int kCharacter = 186;
    static constexpr int kItems = 1656;
    static constexpr int kItemHeader = 6;
    static constexpr int kItemRecord = 55;
    static constexpr int kMaxItems = 30;
    static constexpr int kSkills = 1408;
    static constexpr int kSkillRecord = 14;
    static constexpr int kMaxSkills = 100;
    static constexpr int kEffects = 3208;
    static constexpr int kEffectRecord = 32;
    static constexpr int kMaxEffects = 100;
    static constexpr int kFinishedQuests = 3505;
    static constexpr int kFinishedQuestEntry = 8;
    static constexpr int kMaxFinishedQuests = 3500 / kFinishedQuestEntry;
    static constexpr int kRunningQuests = 2859;
    static constexpr int kRunningQuestRecord = 95;
    static constexpr int kMaxRunningQuests = 30;
    static constexpr int kOldRunningQuests = 40605;
    static constexpr int kOldRunningQuestRecord = 58;
    static constexpr int kMaxOldRunningQuests = 700;
    static constexpr int kGuild = 49;
    static constexpr int kCastles = 19101;
    static constexpr int kCastleRecord = 191;
    static constexpr int kMaxCastles = 100;
    static constexpr int kStartGame = 67;
    static constexpr int kServerTime = 5;
    static constexpr int kDivorce = 1;
};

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

// Puts the chain's read and write functions into the message catalogue; returns how many ids took them.
int RegisterMapLoginMessages();

int Flat_RCM_MAP_GETCHARACTER(CPacketWriter* writer, const void* payload);        // payload: u32 character id
int Flat_RCM_MAP_GETITEMOFCHARACTER(CPacketWriter* writer, const void* payload);  // payload: u32 part
int Flat_RCM_SKILL_GETSKILLLIST(CPacketWriter* writer, const void* payload);
int Flat_RCM_SKILL_GETAFFECTSKILLLIST(CPacketWriter* writer, const void* payload);
int Flat_RCM_MAP_COMPLETION_QUEST_LIST(CPacketWriter* writer, const void* payload);  // 0xD105
int Flat_RCM_MAP_CHAR_QUEST_LIST(CPacketWriter* writer, const void* payload);        // 0xD106
int Flat_D107(CPacketWriter* writer, const void* payload);
int Flat_D108(CPacketWriter* writer, const void* payload);
int Flat_RCM_MAP_GETGUILD(CPacketWriter* writer, const void* payload);
int Flat_RCM_MAP_GETCASTLEINFO(CPacketWriter* writer, const void* payload);
int Flat_RCM_MAP_STARTGAME(CPacketWriter* writer, const void* payload);

int Unflat_RCM_MAP_GETCHARACTER(CPacketReader* reader);
int Unflat_RCM_MAP_GETITEMOFCHARACTER(CPacketReader* reader);
int Unflat_RCM_SKILL_GETSKILLLIST(CPacketReader* reader);
int Unflat_RCM_SKILL_GETAFFECTSKILLLIST(CPacketReader* reader);
int Unflat_RCM_MAP_COMPLETION_QUEST_LIST(CPacketReader* reader);  // 0xD105: finished quests
int Unflat_RCM_MAP_CHAR_QUEST_LIST(CPacketReader* reader);        // 0xD106: the older running list
int Unflat_D107(CPacketReader* reader);                           // finished quests
int Unflat_D108(CPacketReader* reader);                           // running quests
int Unflat_RCM_MAP_GETGUILD(CPacketReader* reader);
int Unflat_RCM_MAP_GETCASTLEINFO(CPacketReader* reader);
int Unflat_RCM_MAP_STARTGAME(CPacketReader* reader);
int Unflat_RCM_MAP_LOGIN(CPacketReader* reader);
int Unflat_D111(CPacketReader* reader);
int Unflat_D112(CPacketReader* reader);

#pragma once
// The map login chain: the 0xD1xx requests the client sends one after another when it enters the
// world (character, guild, items in five parts, skills, effects, quests, lists, server time, start of
// the game), each reply filling game state through MapLoginHooks and sending the next step. The
// loading sheet watches each step; a step left unanswered for 40 s reports the login failure.
#include <cstdint>

#include "net/CPacketWriter.h"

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

inline constexpr uint32_t kMapLoginStepTimeoutMs = 40000;
inline constexpr int32_t kMapLoginTimeoutProtocol = 100;

// Set by the start-game reply; most chat and guild readers do nothing while it is clear.
inline uint8_t g_bGameStarted = 0;

// Sends the request at the chain's current index and advances the index in every case; past the end
// (or before the list is built) nothing is sent. 0 sent, 1 nothing sent.
int SendMapLoginStep();
// The item part counter: the body of each 0xD102 request.
uint32_t GetMapLoginItemPart();
void SetMapLoginItemPart(uint32_t part);

// The step the chain waits for (0 for none) and the time-out on the steady millisecond clock.
int32_t GetMapLoginWaitStep();
// Reports the login failure once when the awaited step is older than 40 s; true when it did. The
// dispatcher's receive pump calls it every frame.
bool MapLoginPollTimeout();
// The loading sheet reported the time-out itself: the chain forgets the step so it is reported once.
void ClearMapLoginWait();
// Forgets the awaited step, the item part counter and the game-started flag (a new login).
void ResetMapLoginState();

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

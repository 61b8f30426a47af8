#pragma once
// Writes quest.bin fixtures of any data version 0 to 23 field by field, as the file lays them out
// (independent of the client's reader). Fields a version does not carry are left out.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace questfile {

struct Reward {
    int32_t itemType = -1;
    uint16_t count = 1;
    uint8_t flag = 0;
    int32_t value = 0;
    int32_t optionCount = 0;
    std::vector<std::pair<int32_t, int32_t>> options;  // up to ten written, zeros after
};

struct RankReward {
    int32_t rank = 1;
    int32_t money = 0;
    int32_t exp = 0;
    Reward item;
    bool hasValue = false;  // the older 24-byte form only
};

struct Condition {
    int32_t kind = 15;
    uint8_t standingId = 0;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
};

struct SubQuest {
    uint8_t kind = 3;
    int16_t outerKind = -1;  // the kind byte before the record; -1 = same as kind
    uint8_t index = 0;
    std::vector<uint8_t> prerequisites;
    int32_t questId = 0;  // 0 = the quest's id
    std::string name = "step";
    int32_t timeLimit = 0;
    int32_t valueKind = 0, valueA = 0, valueB = 0;
    // kind 0
    int32_t targetNpc = -1;
    std::vector<std::pair<int32_t, uint16_t>> handIn;
    std::vector<std::pair<int32_t, uint16_t>> secondItems;
    std::string talkDialog, retalkDialog;
    // kind 1: groups (the fixed forms pad with -1)
    int32_t targetItem = -1;
    std::vector<std::vector<int32_t>> groups;
    std::optional<int32_t> groupCount;  // written instead of groups.size()
    uint16_t requiredCount = 0;
    // kind 2: monsters (the fixed forms pad with 0)
    std::vector<int32_t> monsters;
    // kind 4
    std::vector<std::pair<int32_t, int32_t>> zones;
    // kind 6
    std::vector<std::string> texts;
};

struct Quest {
    std::string name = "quest";
    std::string secondText;
    int32_t questId = 1;
    int32_t startNpc = 100;
    int32_t endNpc = 100;
    int16_t minLevel = 1, maxLevel = 99, questLevel = 1;
    uint16_t classMask = 0xFF00;
    uint8_t chainFlag = 0;
    int32_t prevQuestId = -1, nextQuestId = -1;
    uint8_t hidden = 0, repeatable = 0, tag11009 = 0, extraFlag2 = 0;
    uint32_t expReward = 0, moneyReward = 0;
    int32_t extraValue = 0;
    int32_t rewardChoiceCount = 0;
    std::vector<Reward> rewards;
    std::vector<std::pair<int32_t, uint16_t>> requiredItems;
    std::vector<std::pair<uint8_t, std::string>> stateDialogs;
    std::vector<SubQuest> subQuests;
    int32_t timeLimit = 0;
    uint8_t oldRewardFlag = 0;  // versions 1 to 17
    int32_t oldRewardValue = 0;
    std::vector<Condition> conditions;
    int32_t specialKind = 0, specialValue = 0;
    uint8_t extraFlag1 = 0, classChange = 0;
    int32_t typeCode = 255;
    uint8_t tag11014 = 0;
    uint8_t timeAttack = 0;
    int32_t timeAttackValue1 = 0, timeAttackValue2 = 0, timeAttackValue3 = 0, timeAttackLimit = 0;
    uint8_t days[7] = {};
    std::vector<RankReward> rankRewards;
    int32_t timeAttackValue4 = 0;
    std::string timeAttackDialogs[3];
    uint8_t newDialogs = 0, tag7578 = 0, extraFlag3 = 1, extraFlag4 = 0, extraFlag5 = 0, extraFlag6 = 0;
};

struct Header {
    int32_t multiplierInt = 0;  // versions 6 to 15
    bool multiplierOn = false;  // versions 16 to 23
    float multiplier = 1.0f;
};

std::string QuestBytes(uint32_t version, const Quest& q);
std::string FileBytes(uint32_t version, const std::vector<Quest>& quests, const Header& header = {});
bool WriteFile(const std::string& path, uint32_t version, const std::vector<Quest>& quests,
               const Header& header = {});

}  // namespace questfile

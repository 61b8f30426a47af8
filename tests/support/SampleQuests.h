#pragma once
// The sample's quests: the innkeeper asks for the wandering boar, and the recaller for rings the
// innkeeper takes in return for a recall recharge. Their quest.bin (data version 23), their offer and
// completion dialogues (QuestDialog\) and the quest dialog pages with their pictures.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/CitWriter.h"

namespace testsupport {

struct SampleQuest {
    static constexpr int32_t kId = 501;
    static constexpr const char* kName = "Boar hunt";
    static constexpr int16_t kLevel = 12;
    // Recommended from level 9 (five below) to level 15 (one above).
    static constexpr int16_t kMinLevel = 10;
    // Two rewards, one to pick: the sword (row 0) or the potions (row 1).
    static constexpr int32_t kPotionRewardRow = 1;
    static constexpr uint16_t kPotionRewardCount = 2;
    static constexpr const char* kOfferText = "The wandering boar tramples my garden.\nBring it down for me.";
    static constexpr const char* kDoneText = "Thank you! Take one of these.";
};

// Offered by the recaller, completed at the innkeeper: kRings loot rings (the step's count shows as
// "( n / kRings )"); its reward is a PvP recall recharge (special reward kind 204, value 4).
struct SampleRecallQuest {
    static constexpr int32_t kId = 502;
    static constexpr const char* kName = "A favour returned";
    static constexpr int32_t kRings = 2;
    static constexpr int32_t kRechargeRewardKind = 204;
    static constexpr int32_t kRechargeRewardValue = 4;
    static constexpr const char* kOfferText =
        "Bring two rings to the innkeeper.\nHe will see your recall mended.";
    static constexpr const char* kDoneText = "Whose recall shall it be?";
};

// The quest texts the NPC menu and the quest pages show.
std::vector<std::pair<int32_t, const char*>> SampleQuestTexts();
// quest.bin and the dialogues under folder.
void WriteSampleQuests(const std::string& folder);
// The quest pages' and the journal's layouts under bitmaps\interface4\UI and their pictures in the list.
void WriteSampleQuestPages(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport

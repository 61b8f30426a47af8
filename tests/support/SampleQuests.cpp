/*
 * Builds two quests from the sample's creature and item constants and writes them into one
 * quest.bin, along with the dialogue files they name, an experience table and the recharge price.
 * WriteSampleQuests does all of this under one folder, creating each subfolder before it writes
 * the quest files there. WriteSampleQuestPages passes the same folder on to the layout and texture
 * writers. SampleQuestTexts touches no files and just returns id and text pairs.
 */
#include "support/SampleQuests.h"

#include "fixtures/CraftTableWriter.h"
#include "fixtures/TableWriter.h"
#include "platform/win32/Paths.h"
#include "support/QuestDialogLayouts.h"
#include "support/QuestFileWriter.h"
#include "support/QuestJournalLayouts.h"
#include "support/SampleFiles.h"
#include "support/SampleModels.h"

namespace testsupport {

// The ids are not sorted, so find an entry by its id and not by its position. The text pointers
// refer to string literals and outlive the returned vector.
std::vector<std::pair<int32_t, const char*>> SampleQuestTexts() {
    return {{11007, "(new)"},
            {11008, "(running)"},
            {1100003, "pcs"},
            {11013, "Pick one."},
            {1100007, "done"},
            {1100015, "slain"},
            // The journal's and the recommended list's lines.
            {1600001, "Class:"},
            {1600002, "From:"},
            {1600003, "Time left:"},
            {1600015, "Every class"},
            {1600016, "Time limit:"},
            {1600017, "Min. level"},
            {1600018, "Level"},
            {11000, "from level"},
            {11001, "In:"},
            {11006, "There are quests for you."},
            {1100002, "Rewards"},
            {1600006, "pick"},
            {205, "gold"}};
}

void WriteSampleQuests(const std::string& folder) {
    questfile::Quest quest;
    quest.questId = SampleQuest::kId;
    quest.name = SampleQuest::kName;
    quest.startNpc = static_cast<int32_t>(SampleCreatures::kInnkeeper.typeWord);
    quest.endNpc = quest.startNpc;
    quest.questLevel = SampleQuest::kLevel;
    quest.minLevel = SampleQuest::kMinLevel;
    // Keyed by quest state: 0 names the offer, 7 the completion text. The names must match the
    // files written under QuestDialog below.
    quest.stateDialogs = {{0, "boar_offer.txt"}, {7, "boar_done.txt"}};
    questfile::SubQuest boar;
    boar.kind = 2;
    boar.name = "The wandering boar";
    boar.monsters = {static_cast<int32_t>(SampleCreatures::kWanderingBoar.typeWord)};
    boar.requiredCount = 1;
    quest.subQuests = {boar};
    questfile::Reward sword;
    sword.itemType = static_cast<int32_t>(SampleItems::kMainHandSword);
    questfile::Reward potions;
    potions.itemType = static_cast<int32_t>(SampleItems::kPotion);
    potions.count = SampleQuest::kPotionRewardCount;
    // The order fixes the reward rows: the sword is row 0 and the potions row 1, which
    // SampleQuest::kPotionRewardRow relies on.
    quest.rewards = {sword, potions};
    quest.rewardChoiceCount = 1;
    quest.moneyReward = 40;
    questfile::Quest recall;
    recall.questId = SampleRecallQuest::kId;
    recall.name = SampleRecallQuest::kName;
    recall.startNpc = static_cast<int32_t>(SampleCreatures::kRecaller.typeWord);
    recall.endNpc = static_cast<int32_t>(SampleCreatures::kInnkeeper.typeWord);
    recall.questLevel = SampleQuest::kLevel;
    recall.minLevel = SampleQuest::kMinLevel;
    recall.stateDialogs = {{0, "recall_offer.txt"}, {7, "recall_done.txt"}};
    // This step counts items, not kills: valueA carries the ring's type word and valueB the number
    // wanted, 2.
    questfile::SubQuest rings;
    rings.kind = 3;
    rings.name = "Loot rings";
    rings.valueKind = 101;
    rings.valueA = static_cast<int32_t>(SampleItems::kLootRing);
    rings.valueB = SampleRecallQuest::kRings;
    recall.subQuests = {rings};
    recall.specialKind = SampleRecallQuest::kRechargeRewardKind;
    recall.specialValue = SampleRecallQuest::kRechargeRewardValue;
    win32::CreateDirectories(folder + "/data");
    WriteSampleFile(folder + "/data/quest.bin", questfile::FileBytes(23, {quest, recall}));
    // The experience table the quest pages measure a reward against (and the craft windows read).
    std::vector<TableRecordBuilder> levels;
    // Level 12, for example, gets 1200 and 144000. The cast makes the second product 64-bit before
    // it is multiplied out; it peaks at 3600000 for level 60.
    for (int16_t level = 1; level <= 60; ++level)
        levels.push_back(craft::ExpLevelRow(level, 100 * level, int64_t{level} * level * 1000));
    craft::WriteCraftFile(folder, craft::CraftFile::Exp, levels);
    win32::CreateDirectories(folder + "/QuestDialog");
    WriteSampleFile(folder + "/QuestDialog/boar_offer.txt", SampleQuest::kOfferText);
    WriteSampleFile(folder + "/QuestDialog/boar_done.txt", SampleQuest::kDoneText);
    WriteSampleFile(folder + "/QuestDialog/recall_offer.txt", SampleRecallQuest::kOfferText);
    WriteSampleFile(folder + "/QuestDialog/recall_done.txt", SampleRecallQuest::kDoneText);
    // The money recharge's price at the recaller, for either race.
    TableWriter reserved(312);
    // One record holds a price per race in a single string, so a new price has to be entered under
    // both keys.
    reserved.AppendRecord(tables::ReservedDefRecord(
        "KEY_RECALL_RECHARGE", "SKEY_SPECIES_DANDEKAN = 100; SKEY_SPECIES_NORMAL = 100;"));
    reserved.WriteTo(folder + "/data/ReservedDef.bin");
}

void WriteSampleQuestPages(const std::string& folder, fixtures::CitWriter& list) {
    WriteQuestDialogLayouts(folder);
    WriteQuestJournalLayouts(folder);
    WriteQuestDialogTextures(folder, list);
}

}  // namespace testsupport

// quest.bin through the quest table's loader (seeds of several data versions), then every definition's
// look-ups: a refused file leaves the table empty, a loaded one only records that stay inside the format.
#include <cstdlib>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "support/QuestFileWriter.h"
#include "tables/QuestDataRecord.h"

namespace {

// Writes the same two quests in seven data versions as seeds, then loads each input into a fresh
// quest table. A result other than kLoaded must leave that table empty. The records of a loaded
// table are walked one by one, and a count beyond its limit or a look-up that disagrees with its
// record aborts the run.
std::vector<std::string> Seeds() {
    using namespace questfile;
    // Fills the fields of several kinds at once, so one helper serves every call and only kind and
    // index differ.
    auto sub = [](uint8_t kind, uint8_t index) {
        SubQuest s;
        s.kind = kind;
        s.index = index;
        s.targetNpc = 3;
        s.handIn = {{9, 1}};
        s.talkDialog = "talk.txt";
        s.targetItem = 9;
        s.groups = {{9, 10}};
        s.requiredCount = 2;
        s.monsters = {0x6001};
        s.valueKind = 101;
        s.valueA = 9;
        s.valueB = 1;
        s.zones = {{1, -1}};
        s.texts = {"x"};
        return s;
    };
    Quest q;
    Reward reward;
    reward.itemType = 5;
    reward.optionCount = 1;
    reward.options = {{1, 2}};
    q.rewards = {reward};
    q.requiredItems = {{7, 1}};
    q.stateDialogs = {{0, "offer.txt"}, {1, "accept.txt"}};
    // Kind and index part ways at the end: there is no kind 5, so kind 6 sits at index 5.
    q.subQuests = {sub(0, 0), sub(1, 1), sub(2, 2), sub(3, 3), sub(4, 4), sub(6, 5)};
    q.conditions = {{15, 1, 1, 2}};
    q.timeAttack = 1;
    RankReward rank;
    rank.money = 1;
    q.rankRewards = {rank};
    Quest second;
    second.questId = 2;
    std::vector<std::string> seeds;
    for (uint32_t v : {0u, 5u, 7u, 16u, 18u, 19u, 23u})
        seeds.push_back(FileBytes(v, {q, second}, {2, true, 1.5f}));
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_quest_file, Seeds) {
    fuzzsupport::ScratchDir();
    CQuestDataTable table;
    const int result = table.LoadBytes(data, size);
    if (result != CQuestDataTable::kLoaded && table.Count() != 0) std::abort();
    for (const auto& [id, record] : table.Quests()) {
        // Find must return this very object. Two entries sharing a quest id would abort here,
        // since one id can find only one of them.
        if (!record || table.Find(record->GetQuestId()) != record.get()) std::abort();
        // The seeds store dialogs under keys 0 and 1, so -1 and 2 to 9 try keys that those records
        // lack.
        for (int key = -1; key < 10; ++key) record->HasStateDialog(key), record->GetStateDialog(key);
        for (const QuestRewardItem& r : record->GetRewardItems())
            if (r.optionCount < 0 || r.optionCount > QuestRewardItem::kMaxOptions) std::abort();
        if (record->GetConditions().size() > QuestDataRecord::kMaxConditions) std::abort();
        // The counter is wider than the index byte: a uint8_t would wrap from 255 to 0 and never
        // end the loop.
        for (unsigned i = 0; i < 256; ++i) {
            const SubQuestDataRecord* sub = record->GetSubQuestData(static_cast<uint8_t>(i));
            if (!sub) continue;
            if (sub->GetQuestId() != record->GetQuestId()) std::abort();
            if (auto* get = dynamic_cast<const GetType_SubQuestDataRecord*>(sub))
                if (get->m_GroupCount < 0 || get->m_GroupCount > GetType_SubQuestDataRecord::kMaxGroups)
                    std::abort();
            if (auto* zone = dynamic_cast<const MovementType_SubQuestDataRecord*>(sub))
                zone->MatchesZone(1, 2);
        }
        record->GetRewardExp();
    }
    return 0;
}

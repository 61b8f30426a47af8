// The journal's pages of a quest: the active quest's progress and time, the completed quest's summary.
#include <string>
#include <vector>

#include "tables/QuestDataRecord.h"
#include "ui/CUIControlListBox.h"
#include "windows/quest/QuestSystem.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/quest/QuestWorld.h"

namespace {

constexpr int32_t kJournalTextMinLevel = 1600017;
constexpr int32_t kJournalTextQuestLevel = 1600018;
constexpr int32_t kJournalTextClass = 1600001;
constexpr int32_t kJournalTextEveryClass = 1600015;
constexpr int32_t kJournalTextNpc = 1600002;
constexpr int32_t kJournalTextTimeLimit = 1600016;
constexpr int32_t kJournalKeyDescription = 8;
constexpr int32_t kJournalKeyAccept = 1;
constexpr int kJournalColourText = 13;
constexpr int kJournalColourReward = 17;
constexpr int kJournalColourTime = 14;
// Has the same value as kEveryClass in QuestAvailability.cpp, and the two must stay equal.
// Otherwise the journal would list classes one by one for a quest that is open to all.
constexpr uint16_t kEveryClassMask = 0xFF00;

struct ClassName {
    uint8_t bit;
    int32_t text;
};
// Bits are those of the class mask's high byte. The table's order is the order in which names
// appear in the class line, which is why 0x80 can carry a text id out of sequence.
constexpr ClassName kClassNames[] = {{0x01, 1600007}, {0x02, 1600008}, {0x04, 1600009}, {0x08, 1600010},
                                     {0x10, 1600012}, {0x20, 1600013}, {0x40, 1600014}, {0x80, 1600011}};

void AddLine(CUIControlListBox& list, const std::string& text, int colour, int style = 2) {
    list.AddText(text.c_str(), colour, 0, 15, 0, 0, style);
}

void AddBlank(CUIControlListBox& list) {
    AddLine(list, " ", kJournalColourText, 2);
}

void AddLines(CUIControlListBox& list, const std::vector<std::string>& lines, int colour, int style = 2) {
    for (const std::string& line : lines) AddLine(list, line, colour, style);
}

// The dialogue of that key and a blank line, when it loads.
void AddDialogue(CUIControlListBox& list, const QuestDataRecord& definition, int32_t key) {
    std::string text;
    // A dialogue that fails to load or is empty adds nothing, not even the blank row, so the page
    // shows no gap in its place.
    if (!QuestSystemManager::Instance().LoadQuestDialogText(definition, key, text) || text.empty()) return;
    std::vector<std::string> lines;
    QuestSystemManager::SplitLines(text, lines);
    AddLines(list, lines, kJournalColourText);
    AddBlank(list);
}

}  // namespace

void QuestSystemManager::BuildHeaderLine(const QuestDataRecord& definition, std::string& out) {
    BuildTitle(definition, out, 0);
    out += questworld::Format(" (%s %d, %s %d)", questworld::Text(kJournalTextMinLevel).c_str(),
                              static_cast<int>(definition.GetMinLevel()),
                              questworld::Text(kJournalTextQuestLevel).c_str(),
                              static_cast<int>(definition.GetQuestLevel()));
}

// Writes the label, then either the every-class text or the names of the set bits joined by
// commas. Mask 0x0900 has the high byte 0x09, so bits 0x01 and 0x08 give texts 1600007 and
// 1600010. If no high bit is set, the label stands alone.
void QuestSystemManager::BuildClassLine(const QuestDataRecord& definition, std::string& out) {
    out = questworld::Text(kJournalTextClass) + " ";
    if (definition.GetClassMask() == kEveryClassMask) {
        out += questworld::Text(kJournalTextEveryClass);
        return;
    }
    const uint8_t high = static_cast<uint8_t>(definition.GetClassMask() >> 8);
    bool first = true;
    for (const ClassName& name : kClassNames) {
        if (!(high & name.bit)) continue;
        if (!first) out += ", ";
        out += questworld::Text(name.text);
        first = false;
    }
}

// Leaves out empty when the giver has no known name; both page builders test for that and drop the
// line.
void QuestSystemManager::BuildNpcLine(const QuestDataRecord& definition, std::string& out) {
    out.clear();
    bool found = false;
    const std::string name = questworld::NpcName(definition.GetStartNpcId(), &found);
    if (found) out = questworld::Text(kJournalTextNpc) + " " + name;
}

// The first source that applies wins: the scheduled limit, then the quest's own limit, then the
// limits of its sub-quests. Stored limits are multiplied by 60 for the formatter, so 90 is passed
// as 5400. Without any limit the line is just its label.
void QuestSystemManager::BuildTimeLimitLine(const QuestDataRecord& definition, std::string& out) {
    out = questworld::Text(kJournalTextTimeLimit) + " ";
    std::string time;
    if (definition.IsScheduledQuest()) {
        FormatHm(definition.GetScheduledTimeLimit() * 60, time);
        out += time;
    } else if (definition.GetTimeLimit() >= 1) {
        FormatHms(definition.GetTimeLimit() * 60, time);
        out += time;
    } else {
        for (size_t i = 0; i < definition.GetSubQuestCount(); ++i) {
            const SubQuestDataRecord* sub = definition.GetSubQuestData(static_cast<uint8_t>(i));
            // Sub-quests without a record or with a limit of 0 or less add nothing to the line.
            if (!sub || sub->GetTimeLimit() <= 0) continue;
            FormatHms(sub->GetTimeLimit() * 60, time);
            out += time;
        }
    }
}

// Appends to whatever the list already holds, so a caller that wants a fresh page must empty it
// first. Works from the definition alone, which lets it describe a quest that has no QuestSystem
// object; the sub-quests therefore appear as plain names without progress.
void QuestSystemManager::FillQuestDetails(CUIControlListBox& list, const QuestDataRecord& definition) const {
    std::string line;
    std::vector<std::string> lines;
    BuildHeaderLine(definition, line);
    AddLine(list, line, kJournalColourText);
    AddBlank(list);
    BuildRewardLines(definition, lines);
    AddLines(list, lines, kJournalColourReward, 1);
    AddBlank(list);
    BuildTimeLimitLine(definition, line);
    AddLine(list, line, kJournalColourTime);
    BuildPeriodText(definition, line);
    if (!line.empty()) AddLine(list, line, kJournalColourText);
    BuildClassLine(definition, line);
    AddLine(list, line, kJournalColourText);
    BuildNpcLine(definition, line);
    if (!line.empty()) AddLine(list, line, kJournalColourText);
    AddBlank(list);
    AddDialogue(list, definition, kJournalKeyDescription);
    for (size_t i = 0; i < definition.GetSubQuestCount(); ++i)
        if (const SubQuestDataRecord* sub = definition.GetSubQuestData(static_cast<uint8_t>(i)))
            AddLine(list, sub->GetName(), kJournalColourText);
    AddBlank(list);
    AddDialogue(list, definition, kJournalKeyAccept);
    // Comes after the last row is added, so the page opens at its header instead of further down.
    list.SetTopRow(0);
}

// Shows the live state of an active quest where FillQuestDetails shows the table's values:
// remaining time instead of the time limit, and sub-quest texts instead of names. Without a record
// it returns at once and leaves timeRow unchanged, so the caller should set a value beforehand.
void QuestSystem::FillJournalDetails(CUIControlListBox& list, int& timeRow) const {
    if (!m_pRecord) return;
    const QuestDataRecord& definition = *m_pRecord;
    QuestSystemManager& manager = QuestSystemManager::Instance();
    std::string line;
    std::vector<std::string> lines;
    QuestSystemManager::BuildHeaderLine(definition, line);
    AddLine(list, line, kJournalColourText);
    AddBlank(list);
    QuestSystemManager::BuildTimeAttackInfo(definition, lines);
    AddLines(list, lines, kJournalColourText);
    AddBlank(list);
    manager.BuildRewardLines(definition, lines);
    AddLines(list, lines, kJournalColourReward, 1);
    AddBlank(list);
    // Must be read before the time line is added: the row count at this moment is the zero-based
    // index that line will get. With 7 rows present, the time goes to row 7. The caller can use it
    // to find the time line again.
    timeRow = list.GetRowCount();
    FormatRemainingTime(line);
    AddLine(list, line, kJournalColourTime);
    QuestSystemManager::BuildPeriodText(definition, line);
    if (!line.empty()) AddLine(list, line, kJournalColourText);
    QuestSystemManager::BuildClassLine(definition, line);
    AddLine(list, line, kJournalColourText);
    QuestSystemManager::BuildNpcLine(definition, line);
    if (!line.empty()) AddLine(list, line, kJournalColourText);
    AddBlank(list);
    AddDialogue(list, definition, kJournalKeyDescription);
    // Two passes over the sub-quest texts, one per flag value, give each group its own colour. The
    // first group is added before lines is filled again for the second.
    GetSubQuestTexts(lines, true);
    AddLines(list, lines, kJournalColourReward);
    GetSubQuestTexts(lines, false);
    AddLines(list, lines, kJournalColourText);
    AddBlank(list);
    AddDialogue(list, definition, kJournalKeyAccept);
    list.SetTopRow(0);
}

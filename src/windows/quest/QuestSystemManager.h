#pragma once
// The quest book's progress events.
// Stand-in for now: the quest subsystem is not built, so an event reaches no quest; the first event
// logs, and only the number of events is kept.
#include <cstdint>

class QuestSystemManager {
public:
    static QuestSystemManager& Instance();

    // Passes a progress event (sub-quest type, value) to every quest.
    void UpdateSubQuests(int32_t subQuestType, int32_t value);
    uint32_t GetEventCount() const { return m_Events; }

private:
    uint32_t m_Events = 0;
};

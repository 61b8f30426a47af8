#include "windows/quest/QuestSystemManager.h"

#include "core/ClientLog.h"

QuestSystemManager& QuestSystemManager::Instance() {
    static QuestSystemManager manager;
    return manager;
}

void QuestSystemManager::UpdateSubQuests(int32_t subQuestType, int32_t value) {
    ClientLogOnce("quest.standin.subquests",
                  "QuestSystemManager is a stand-in: sub-quest event (%d, %d) reaches no quest",
                  static_cast<int>(subQuestType), static_cast<int>(value));
    ++m_Events;
}

#include "shell/QuestWiring.h"

#include <cstdint>

#include "entity/NetEntityPursuitHooks.h"
#include "item/ItemSlotHooks.h"
#include "tables/QuestDataRecord.h"
#include "windows/quest/CUINpcQuest.h"
#include "windows/quest/QuestSystemManager.h"

void InstallQuestWiring() {
    // The quest dialog host, window 136.
    RegisterQuestDialogWindows();
    // Held items changed: value sub-quests count again.
    GetItemSlotHooks().weightChanged = [] {
        QuestSystemManager::Instance().UpdateSubQuests(SubQuestDataRecord::kValue, -1);
    };
    // The walk to a clicked NPC ended there.
    GetNetEntityPursuitHooks().questTarget = [](uint32_t typeWord) {
        QuestSystemManager::Instance().TalkToNpc(static_cast<int32_t>(typeWord));
    };
}

#include "shell/QuestWiring.h"

#include <cstdint>
#include <string>
#include <vector>

#include "entity/NetEntityPursuitHooks.h"
#include "item/ItemSlotHooks.h"
#include "tables/QuestDataRecord.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/quest/CUINpcQuest.h"
#include "windows/quest/QuestSystemManager.h"

void InstallQuestWiring() {
    // The quest dialog host, window 136.
    RegisterQuestDialogWindows();
    // Held items changed: value sub-quests count again.
    GetItemSlotHooks().weightChanged = [] {
        QuestSystemManager::Instance().UpdateSubQuests(SubQuestDataRecord::kValue, -1);
    };
    // The NPC menu's time-attack entries.
    CUINpcMenuHooks& menu = CUINpcMenu::Hooks();
    menu.questNames = [](uint32_t npcType) {
        std::vector<std::string> names;
        QuestSystemManager::Instance().GetTimeAttackQuestNames(static_cast<int32_t>(npcType), names);
        return names;
    };
    menu.openQuestName = [](uint32_t npcType, int32_t row) {
        QuestSystemManager::Instance().OpenTimeAttackList(static_cast<int32_t>(npcType), row);
    };
    // The walk to a clicked NPC ended there.
    GetNetEntityPursuitHooks().questTarget = [](uint32_t typeWord) {
        QuestSystemManager::Instance().TalkToNpc(static_cast<int32_t>(typeWord));
    };
}

#include "shell/QuestWiring.h"

#include <cstdint>
#include <string>
#include <vector>

#include "entity/CNpc.h"
#include "entity/EntityKindHooks.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/ItemSlotHooks.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "tables/QuestDataRecord.h"
#include "ui/CUIControlListBox.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/market/CItemInventory.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/npc/PortalWarps.h"
#include "windows/quest/CUINpcQuest.h"
#include "windows/quest/CUIQuestTimer.h"
#include "windows/quest/CUIQuestTimer2.h"
#include "windows/quest/CUIQuestWindow.h"
#include "windows/quest/QuestSystemManager.h"
#include "world/CRegionAttrMap.h"

void InstallQuestWiring() {
    EntityKindHooks& kinds = GetEntityKindHooks();
    // The quest dialog host, window 136.
    RegisterQuestDialogWindows();
    // The journal, window 25.
    RegisterQuestJournalWindow();
    // The quest times, window 26, and the recommended quests, window 27.
    RegisterQuestTimerWindow();
    RegisterQuestRecommendWindow();
    // A change of the player's effective level, and the minimap side bar's quest button.
    kinds.refreshRecommendedQuests = [] { QuestSystemManager::Instance().RefreshRecommendedQuests(); };
    CUIMiniMapSub::Links().refreshAvailableQuests = [] {
        CUIQuestTimer2* window = CUIQuestTimer2::Find();
        if (!window || !QuestSystemManager::Instance().HasRecommendedQuests()) return false;
        window->FillList();
        return true;
    };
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
    // The NPC menu's quest rows, and a row picked there (the NPC hands the row on).
    menu.addQuestRows = [](uint32_t npcType, CUIControlListBox& box) {
        return QuestSystemManager::Instance().FillNpcQuestList(static_cast<int32_t>(npcType), box);
    };
    // A right-click on an NPC that a quest is waiting for runs the quest instead of the menu.
    menu.isQuestTarget = [](const HalixID2& npc) {
        return QuestSystemManager::Instance().TalkToNpc(static_cast<int32_t>(npc.m_Type));
    };
    kinds.openQuest = [](uint32_t npcType, int32_t row) {
        QuestSystemManager::Instance().PickNpcQuest(static_cast<int32_t>(npcType), row);
    };
    kinds.evaluateQuestMark = [](uint32_t npcType, CNpc* npc) {
        QuestSystemManager::Instance().UpdateNpcMark(static_cast<int32_t>(npcType), npc);
    };
    // The NPC menu's class change follows the active class-change quest.
    menu.classChangeStep = [] {
        int32_t step = -1;
        return QuestSystemManager::Instance().GetClassChangeStep(&step) ? step : -1;
    };
    menu.classChangeQuestId = [] { return QuestSystemManager::Instance().GetClassChangeQuestId(); };
    // The quest areas (area 201) open to a player holding the quest their reserved value names.
    GetMsgBoxAnswerHooks().hasQuestEntity = [](int32_t questId) {
        return QuestSystemManager::Instance().HasQuestEntity(questId);
    };
    GetPortalWarpHooks().questAreaOpen = [](const D3DXVECTOR3& destination) {
        CRegionAttrMap* regions = GetRegionAttrMap();
        const int32_t area = regions ? regions->GetArea201Value(destination) : -1;
        return area >= 0 && QuestSystemManager::Instance().HasQuestEntity(area);
    };
    // Destroying a quest item.
    CItemInventoryHooks& inventory = CItemInventory::Hooks();
    inventory.isItemInQuestUse = [](uint32_t itemType) {
        return QuestSystemManager::Instance().CheckQuestItemUse(static_cast<int32_t>(itemType));
    };
    inventory.questItemWarning = [](uint32_t itemType) {
        std::vector<std::string> lines;
        QuestSystemManager::Instance().GetQuestItemWarning(static_cast<int32_t>(itemType), lines);
        return lines;
    };
    // The walk to a clicked NPC ended there.
    GetNetEntityPursuitHooks().questTarget = [](uint32_t typeWord) {
        QuestSystemManager::Instance().TalkToNpc(static_cast<int32_t>(typeWord));
    };
}

// Potions: the use request, the user's reply (new hit points, mana and stack) and the life/mana news
// of any player who drank one.
#include <cstdio>
#include <string>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/DebugTrace.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemUseBoxes.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"

namespace {

constexpr uint16_t kPotionMessage = 0x1413;
constexpr uint32_t kLevelRangeFeature = 19;
constexpr int32_t kAttrLowestLevel = 27;
constexpr int32_t kAttrHighestLevel = 46;
constexpr int32_t kPotionAttrCoolTime = 23;
constexpr int32_t kPotionChatKind = 12;
constexpr int32_t kPotionLifeManaReport = 33;
constexpr uint32_t kPotionLifeMana = 1;
constexpr int32_t kEffectLife = 118;
constexpr int32_t kEffectMana = 119;

void PotionChat(int32_t textId) {
    Services().Chat().AddSystemMessage(GameText(textId), kPotionChatKind);
}

// The format must take two unsigned numbers and then two ints, in this order. Text beyond 255
// characters is cut.
void PotionReport(const char* subject, const char* format, uint32_t type, uint32_t id, int inven, int slot) {
    char body[256];
    std::snprintf(body, sizeof(body), format, type, id, inven, slot);
    SendBugReport(HalixItemSlotManager::kDuplicateReport, subject, body);
}

// "<text 4102> <amount> <text 4103>"
void RestoredLine(int32_t headText, int32_t amount) {
    char number[32];
    std::snprintf(number, sizeof(number), " %d ", static_cast<int>(amount));
    const std::string line = std::string(GameText(headText)) + number + GameText(4103);
    Services().Chat().AddSystemMessage(line.c_str(), kPotionChatKind);
}

// Kinds 25 and 83 give the mana effect; any other kind falls back to the life effect.
int32_t PotionEffectForKind(int32_t kind) {
    return kind == 25 || kind == 83 ? kEffectMana : kEffectLife;
}

// Does nothing for a null entity or one that is no CPlayer, since the cast then gives null.
void PlayPotionEffect(NetEntityClass2* entity, int32_t effect) {
    if (auto* player = dynamic_cast<CPlayer*>(entity)) Services().Skills().PlayEtcEffect(player, 0, effect);
}

// The entity must not be null; both callers test it first.
void ApplyPotionValues(NetEntityClass2* entity, uint32_t sequence, int32_t hp, int32_t maxHp, int32_t mp,
                       int32_t maxMp) {
    entity->ApplyLifeMana(kPotionLifeMana, sequence, hp, mp);
    entity->SetMaxHP(maxHp);
    entity->SetMaxMP(maxMp);
}

}  // namespace

// Without a stat record the use is allowed. With feature 19 both bounds count and are inclusive:
// for 20 to 40, level 40 passes and 41 gets text 1503. Without it the lower bound alone decides,
// and level 19 gets text 5002.
bool HalixItemSlotManager::CheckPotionLevel(const HalixItem* item) const {
    const EntityStatRecord* stats = UseOwner() ? UseOwner()->GetStats() : nullptr;
    if (!stats) return true;
    const int32_t level = stats->m_Level;
    if (CFeatureSwitch::Instance().IsEnabled(kLevelRangeFeature)) {
        if (level >= item->GetAttribute(kAttrLowestLevel) && level <= item->GetAttribute(kAttrHighestLevel))
            return true;
        PotionChat(1503);
        return false;
    }
    if (level >= item->GetAttribute(kAttrLowestLevel)) return true;
    PotionChat(5002);
    return false;
}

// Sends the use request once the local tests have passed; the new stack and life values are
// applied later, by UsePotionResult.
bool HalixItemSlotManager::TryUsePotion(HalixItem* item) {
    if (!item || !CheckUseAllowed(false)) return false;
    if (!CheckPotionLevel(item)) return false;
    // A missing owner counts as state 0, which passes the test below.
    const uint32_t state = UseOwner() ? UseOwner()->GetState().Get() : 0;
    if (state == 0xD0002 || state == 0xD0001) {
        PotionChat(1400019);
        return false;
    }
    if (!CheckPotionCoolTime(item) || item->IsInUse()) return false;
    if (!SendUseRecord(kPotionMessage, item)) return false;
    AppendActivityTraceOnce(ActivityTraceOnce::Potion, "Try use portion \n");
    return true;
}

// Ends the request, settles the item if the local player drank it, then updates life and mana for
// whichever entity was named. The item is found by type and id; inven and slot serve the reports
// alone.
bool HalixItemSlotManager::UsePotionResult(NetEntityClass2* entity, uint32_t sequence, int32_t hp,
                                           int32_t maxHp, int32_t hpRestored, int32_t mp, int32_t maxMp,
                                           int32_t mpRestored, int inven, int slot, uint32_t type,
                                           uint32_t id, bool takeStack, int32_t stack) {
    // Comes before the early returns, so a reply without an entity or a held item still ends the
    // request.
    FinishRequest();
    if (!entity) return false;
    const bool local = UseOwner() == entity;
    if (local) {
        HalixItem* item = FindItemByID2(HalixID2(type, id));
        if (!item) {
            PotionReport("Portion item use NULL", "Use Portion Item Null Type:%x Id:%x, Inven:%d, Slot:%d",
                         type, id, inven, slot);
            return false;
        }
        const int32_t kind = item->GetAttribute(kItemAttrKind);
        // The cooldown is stored by item kind, so potions of one kind share it.
        SetCoolTimeStart(kind, 0.0);
        SetCoolTimeLength(kind, item->GetAttribute(kPotionAttrCoolTime));
        const CItemScript* script = item->GetScript();
        if (script) {
            if (!script->m_Sound1.empty()) Services().Sound().PlayInterfaceSound(script->m_Sound1.c_str());
        } else {
            PotionReport("Used Portion Script Null",
                         "Used Portion Script Null Type:%x Id:%x, Inven:%d, Slot:%d", type, id, inven, slot);
        }
        const int32_t current = item->GetCurStack();
        // A use should change the count, so a reply equal to the held stack is reported; handling
        // goes on all the same.
        if (stack == current)
            PotionReport("Use Protion Item Stack Wrong!",
                         "Portion Item stack Wrong Type:%x Id:%x, Inven:%d, Slot:%d", type, id, inven, slot);
        // With 5 held, a reply stack of 3 leaves 3 if takeStack is set; otherwise the count drops
        // by one to 4. With 1 held and no takeStack, 0 is left and the item is deleted.
        const int32_t left = takeStack ? stack : current - 1;
        bool usedUp = false;
        if (left > 0) {
            item->SetCurStack(left, "UsedPortion Result");
        } else {
            DeleteSlotItem(item, __LINE__, __FILE__, "Used Portion Item Result");
            item = nullptr;
            usedUp = true;
        }
        if (hpRestored > 0) RestoredLine(4102, hpRestored);
        if (mpRestored > 0) RestoredLine(4104, mpRestored);
        if (script)
            PlayPotionEffect(entity,
                             usedUp ? kEffectLife : PotionEffectForKind(script->GetAttribute(kItemAttrKind)));
    }
    ApplyPotionValues(entity, sequence, hp, maxHp, mp, maxMp);
    // Another player gets the life effect here whatever the potion was; LifeManaResult is the path
    // that chooses by kind.
    if (!local) PlayPotionEffect(entity, kEffectLife);
    UpdateWeight();
    return true;
}

// No item or request is touched here; the caller supplies the kind that picks the effect.
void HalixItemSlotManager::LifeManaResult(NetEntityClass2* entity, uint32_t sequence, int32_t hp,
                                          int32_t maxHp, int32_t mp, int32_t maxMp, int32_t kind) {
    if (!entity) return;
    ApplyPotionValues(entity, sequence, hp, maxHp, mp, maxMp);
    PlayPotionEffect(entity, PotionEffectForKind(kind));
    // The values are already applied by now. A negative one adds a report and undoes nothing; zero
    // is accepted.
    if (hp < 0 || maxHp < 0 || mp < 0 || maxMp < 0) {
        char body[160];
        std::snprintf(body, sizeof(body), " ohter used portion hp:%d maxhp:%d, mp:%d, maxmp:%d \n", hp, maxHp,
                      mp, maxMp);
        SendBugReport(kPotionLifeManaReport, "error lifemana", body);
    }
    UpdateWeight();
}

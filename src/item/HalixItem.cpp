/*
 * Keeps an item's place both in members and in attributes, with the record constructor and the
 * setters writing the two together so that either can be read. Script and name lookups go through
 * the catalogue by type word. Stack changes made through SetCurStack also refresh the local
 * player's carried weight.
 */
#include "item/HalixItem.h"

#include <cstdio>

#include "core/CBugReport.h"
#include "core/DebugTrace.h"
#include "core/PerformanceTime.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"

HalixItem::HalixItem(const HalixID2& id, const CItemScript* script) : HalixItemBase(id, script) {}

HalixItem::HalixItem(const GR_Item& record, const CItemScript* script)
    : HalixItemBase(record, script), m_Inven(record.inven), m_Slot(record.slot) {
    SetAttribute(kItemAttrInven, record.inven);
    SetAttribute(kItemAttrSlot, record.slot);
}

HalixItem::~HalixItem() = default;

void HalixItem::SetInven(int32_t index) {
    m_Inven = index;
    SetAttribute(kItemAttrInven, index);
}

void HalixItem::SetSlot(int32_t index) {
    m_Slot = index;
    SetAttribute(kItemAttrSlot, index);
}

const CItemScript* HalixItem::GetItemScript(int line, const char* file) const {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const CItemScriptTable* table = catalogue ? catalogue->GetScriptTable() : nullptr;
    const CItemScript* script = table ? table->FindScript(GetID().m_Type) : nullptr;
    // A missing catalogue, table or script all end here: the miss is reported and null is
    // returned, so callers must check the result.
    if (!script) {
        char body[512];
        std::snprintf(body, sizeof(body), "[%s(%d)]:id:%u, type:%u, inven:%d, slot:%d", file ? file : "",
                      line, GetID().m_ID, GetID().m_Type, m_Inven, m_Slot);
        SendBugReport(kMissingScriptReport, "item script null", body);
    }
    return script;
}

std::string HalixItem::GetItemName() const {
    const CItemScript* script = GetItemScript(__LINE__, __FILE__);
    return script ? script->m_Name : m_OwnName;
}

void HalixItem::SetCurStack(int32_t count, const char* reason) {
    // Written before UpdateWeight runs below, so that the recalculation can see the new count.
    SetAttribute(kItemAttrStack, count);
    // A null reason skips the log line, and with it the name lookup.
    if (reason)
        WriteItemLog("SetCurStack: %s, id:%u, curstack:%d [%s]\n", GetItemName().c_str(), GetID().m_ID, count,
                     reason);
    if (HalixItemSlotManager* local = HalixItemSlotManager::GetLocal()) local->UpdateWeight();
}

void HalixItem::SetTimeStamp() {
    m_TimeStamp = GetPerformanceTime();
}

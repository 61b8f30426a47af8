/*
 * Builds an item either from an id and its script row or from a server record, answers attribute
 * and option queries on it, and writes it back into a record. An attribute set on the item wins
 * over the script row; one the item lacks is derived from the row plus a reinforcement bonus.
 * Options have no such fallback: the id constructor copies the script's positive options once, and
 * later reads see the item's own map.
 */
#include "item/HalixItemBase.h"

#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "tables/CItemScript.h"
#include "tables/ProductReinforceMgr.h"

// The read order is the byte layout of the record, so swapping two reads shifts the fields between
// them. Values go into a local first and out is assigned once at the end, so a short read never
// leaves a half-filled record.
bool ReadGRItem(ByteReader& reader, GR_Item& out) {
    GR_Item r = GR_Item::Empty();
    r.type = reader.U32();
    r.id = reader.U32();
    for (GR_ItemOption& option : r.options) {
        option.id = reader.U8();
        option.value = reader.I16();
    }
    r.inven = reader.U8();
    r.slot = reader.U8();
    r.stack = reader.U8();
    r.rank = reader.U8();
    r.level = reader.U8();
    r.ability1 = reader.I16();
    r.ability2 = reader.I16();
    r.ability3 = reader.I16();
    out = reader.Ok() ? r : GR_Item::Empty();
    return reader.Ok();
}

namespace {

// strncpy adds no terminator when the name fills the limit, so the last byte is set by hand: a
// 60-character name keeps its first 49 characters. Without a script the buffer keeps its initial
// zeros.
void CopyItemScriptName(char (&name)[HalixItemBase::kNameSize], const CItemScript* script) {
    if (!script) return;
    std::strncpy(name, script->m_Name.c_str(), HalixItemBase::kNameSize - 1);
    name[HalixItemBase::kNameSize - 1] = '\0';
}

}  // namespace

HalixItemBase::HalixItemBase(const HalixID2& id, const CItemScript* script) : m_ID(id), m_pScript(script) {
    // Stored as own values so that GetAttribute finds them before it turns to the script.
    m_Attributes.Set(kItemAttrInven, GR_Item::kNoPlace);
    m_Attributes.Set(kItemAttrSlot, GR_Item::kNoPlace);
    m_Attributes.Set(kItemAttrStack, 1);
    if (script) {
        for (int32_t option = 1; option <= kLastRecordOption; ++option)
            if (int32_t value = script->GetOption(option); value > 0) m_Options.Set(option, value);
    }
    CopyItemScriptName(m_Name, script);
}

HalixItemBase::HalixItemBase(const GR_Item& record, const CItemScript* script)
    : m_ID(record.type, record.id), m_pScript(script) {
    m_Attributes.Set(kItemAttrInven, record.inven);
    m_Attributes.Set(kItemAttrSlot, record.slot);
    m_Attributes.Set(kItemAttrStack, record.stack);
    m_Attributes.Set(kItemAttrRank, record.rank);
    m_Attributes.Set(kItemAttrLevel, record.level);
    m_Attributes.Set(kItemAttrAbility1, record.ability1);
    m_Attributes.Set(kItemAttrAbility2, record.ability2);
    m_Attributes.Set(kItemAttrAbility3, record.ability3);
    for (const GR_ItemOption& option : record.options)
        if (option.id != 0) m_Options.Set(option.id, option.value);
    CopyItemScriptName(m_Name, script);
}

HalixItemBase::~HalixItemBase() {
    m_pScript = nullptr;
}

void HalixItemBase::ReportMissingScript(const char* body) const {
    SendBugReport(kMissingScriptReport, "item script is NULL", body);
}

int32_t HalixItemBase::GetAttribute(int32_t id) const {
    int32_t own = 0;
    // An own value is returned as it stands, without the reinforcement bonus, and needs no script.
    if (m_Attributes.Find(id, &own)) return own;
    if (!m_pScript) {
        char body[160];
        std::snprintf(body, sizeof(body), "GetAttribute(%d) itembase item type:%d, id:%d  script is NULL\n",
                      id, static_cast<int>(m_ID.m_Type), static_cast<int>(m_ID.m_ID));
        ReportMissingScript(body);
        return 0;
    }
    int32_t value = m_pScript->GetAttribute(id);
    const int32_t enchant = GetOption(kItemOptionEnchant);
    if (enchant != 0 && g_pProductReinforceMgr) {
        // 32-bit wrap-around as the product can overflow; division truncates toward zero.
        const int64_t product = static_cast<int64_t>(g_pProductReinforceMgr->GetBonusPercent(id, enchant)) *
                                m_pScript->GetAttribute(kItemAttrReinforceBase);
        // With a bonus of 15 percent and a reinforcement base of 250 the product is 3750, so 37 is
        // added to the script's value.
        value += static_cast<int32_t>(static_cast<uint32_t>(product)) / 100;
    }
    return value;
}

void HalixItemBase::SetAttribute(int32_t id, int32_t value) {
    m_Attributes.Set(id, value);
}

int32_t HalixItemBase::GetOption(int32_t id) const {
    int32_t value = 0;
    m_Options.Find(id, &value);
    return value;
}

// The result tells a stored 0 from an absent option, which GetOption cannot do. Callers that need
// just the presence may pass null.
bool HalixItemBase::FindOption(int32_t id, int32_t* value) const {
    int32_t found = 0;
    const bool present = m_Options.Find(id, &found);
    if (value) *value = found;
    return present;
}

void HalixItemBase::SetOption(int32_t id, int32_t value) {
    m_Options.Set(id, value);
}

int32_t HalixItemBase::GetItemEntityType() const {
    if (!m_pScript) {
        char body[128];
        std::snprintf(body, sizeof(body),
                      "GetItemEntityType() itembase item type:%d, id:%d  script is NULL\n",
                      static_cast<int>(m_ID.m_Type), static_cast<int>(m_ID.m_ID));
        ReportMissingScript(body);
        return 0;
    }
    return m_pScript->m_Code;
}

void HalixItemBase::GetItemGR(GR_Item* record) const {
    if (!record) return;
    if (!m_pScript) {
        char body[128];
        std::snprintf(body, sizeof(body), "GetItemGR() itembase item type:%d, id:%d  script is NULL\n",
                      static_cast<int>(m_ID.m_Type), static_cast<int>(m_ID.m_ID));
        ReportMissingScript(body);
        return;
    }
    // The mutex is not recursive; GetAttribute and GetOption do not lock it, so they can be called
    // while it is held.
    std::lock_guard<std::mutex> lock(m_Lock);
    GR_Item r{};
    r.type = m_ID.m_Type;
    r.id = m_ID.m_ID;
    // Reading through GetAttribute means that an attribute the item does not hold itself goes out
    // with the script's value, bonus included.
    r.inven = static_cast<uint8_t>(GetAttribute(kItemAttrInven));
    r.slot = static_cast<uint8_t>(GetAttribute(kItemAttrSlot));
    r.stack = static_cast<uint8_t>(GetAttribute(kItemAttrStack));
    r.rank = static_cast<uint8_t>(GetAttribute(kItemAttrRank));
    r.level = static_cast<uint8_t>(GetAttribute(kItemAttrLevel));
    r.ability1 = static_cast<int16_t>(GetAttribute(kItemAttrAbility1));
    r.ability2 = static_cast<int16_t>(GetAttribute(kItemAttrAbility2));
    r.ability3 = static_cast<int16_t>(GetAttribute(kItemAttrAbility3));
    int filled = 0;
    // Ids are scanned upwards and zero values skipped, so options 3 and 41 land in slots 0 and 1.
    // Once the record's slots are full, options with higher ids are left out.
    for (int32_t option = 1; option <= kLastRecordOption && filled < GR_Item::kOptionSlots; ++option) {
        const int32_t value = GetOption(option);
        if (value == 0) continue;
        r.options[filled].id = static_cast<uint8_t>(option);
        r.options[filled].value = static_cast<int16_t>(value);
        ++filled;
    }
    *record = r;
}

#pragma once
// The item's identity, script row, own attribute and option values, and its conversion to and
// from the server's item record.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/CSyncMap.h"
#include "core/HalixID2.h"
#include "item/GR_Item.h"

class ByteReader;
class CItemScript;

// Attribute ids the base reads and writes.
constexpr int32_t kItemAttrLevel = 5;
constexpr int32_t kItemAttrAbility1 = 6;
constexpr int32_t kItemAttrAbility2 = 7;
constexpr int32_t kItemAttrAbility3 = 8;
constexpr int32_t kItemAttrStack = 9;
constexpr int32_t kItemAttrRank = 11;
constexpr int32_t kItemAttrInven = 12;
constexpr int32_t kItemAttrSlot = 13;
constexpr int32_t kItemAttrReinforceBase = 121;
constexpr int32_t kItemOptionEnchant = 79;

// Reads a record field by field; false (record zeroed, inventory and slot 255) when short.
bool ReadGRItem(ByteReader& reader, GR_Item& out);

class HalixItemBase {
public:
    static constexpr size_t kNameSize = 50;
    static constexpr int32_t kLastRecordOption = 84;
    static constexpr int32_t kMissingScriptReport = 33;

    // An item made by the client: place 255/255, stack 1, the script's positive options.
    HalixItemBase(const HalixID2& id, const CItemScript* script);
    // An item received from the server: the record's place, requirements and options.
    HalixItemBase(const GR_Item& record, const CItemScript* script);
    virtual ~HalixItemBase();
    HalixItemBase(const HalixItemBase&) = delete;
    HalixItemBase& operator=(const HalixItemBase&) = delete;

    const HalixID2& GetID() const { return m_ID; }
    const CItemScript* GetScript() const { return m_pScript; }
    // The name copied from the script at construction (empty without one).
    std::string GetItemName() const { return m_Name; }

    // The item's own value; else the script's value plus the reinforcement bonus of option 79.
    int32_t GetAttribute(int32_t id) const;
    void SetAttribute(int32_t id, int32_t value);
    bool FindAttribute(int32_t id, int32_t* value) const { return m_Attributes.Find(id, value); }
    int32_t GetOption(int32_t id) const;
    bool FindOption(int32_t id, int32_t* value) const;
    void SetOption(int32_t id, int32_t value);
    int32_t GetItemEntityType() const;
    // Fills the record; without a script the record is left as it was.
    void GetItemGR(GR_Item* record) const;

    // 0 idle; the vehicle use sets 1 (summoning) or 2 (active).
    int32_t ExchangeState(int32_t value) { return m_State.exchange(value); }
    int32_t GetState() const { return m_State.load(); }

private:
    void ReportMissingScript(const char* body) const;

    HalixID2 m_ID;
    const CItemScript* m_pScript;
    CSyncMap m_Attributes;
    CSyncMap m_Options;
    char m_Name[kNameSize]{};
    mutable std::mutex m_Lock;
    std::atomic<int32_t> m_State{0};
};

#pragma once
// Minimal item object: what the shop pages need to create items from scripts. The items
// subsystem replaces this body with the full item class.
#include <cstdint>
#include <map>
#include <string>

#include "core/HalixID2.h"
#include "tables/CItemScript.h"

class HalixItemBase {
public:
    static constexpr size_t kMaxNameBytes = 49;
    static constexpr int32_t kLastCopiedOption = 84;

    // Copies the script's positive default options 1 to 84 and its display name.
    HalixItemBase(const CItemScript* script, const HalixID2& id) : m_ID(id), m_Script(script) {
        if (!script) return;
        m_Name = script->m_Name.substr(0, kMaxNameBytes);
        for (int32_t option = 1; option <= kLastCopiedOption; ++option)
            if (int32_t value = script->GetOption(option); value > 0) m_Options[option] = value;
    }
    virtual ~HalixItemBase() = default;
    HalixItemBase(const HalixItemBase&) = delete;
    HalixItemBase& operator=(const HalixItemBase&) = delete;

    const HalixID2& GetID() const { return m_ID; }
    const CItemScript* GetScript() const { return m_Script; }
    const std::string& GetItemName() const { return m_Name; }

    // The item's own value first, else the script's base value.
    int32_t GetAttribute(int32_t id) const {
        auto it = m_Attributes.find(id);
        if (it != m_Attributes.end()) return it->second;
        return m_Script ? m_Script->GetAttribute(id) : 0;
    }
    void SetAttribute(int32_t id, int32_t value) { m_Attributes[id] = value; }
    int32_t GetOption(int32_t id) const {
        auto it = m_Options.find(id);
        return it == m_Options.end() ? 0 : it->second;
    }
    void SetOption(int32_t id, int32_t value) { m_Options[id] = value; }

private:
    HalixID2 m_ID;
    const CItemScript* m_Script;
    std::string m_Name;
    std::map<int32_t, int32_t> m_Attributes;
    std::map<int32_t, int32_t> m_Options;
};

#pragma once
// What the upgrade and combination tables share: entries by item type (first wins), entries of a
// group listed by group, and the item script that sorts an entry outside any group.
#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "tables/CItemScriptTable.h"

template <typename Entry>
class ItemRuleTable {
public:
    using EntryList = std::list<const Entry*>;

    ItemRuleTable(const ItemRuleTable&) = delete;
    ItemRuleTable& operator=(const ItemRuleTable&) = delete;

    const Entry* Find(int32_t itemType) const {
        auto it = m_Entries.find(itemType);
        return it == m_Entries.end() ? nullptr : it->second;
    }

    const CItemScriptTable* m_Scripts;
    std::map<int32_t, const Entry*> m_Entries;  // first wins
    std::map<int32_t, EntryList> m_ByGroup;

protected:
    explicit ItemRuleTable(const CItemScriptTable* scripts) : m_Scripts(scripts) {}
    ~ItemRuleTable() = default;

    // Keeps the entry; returns the script of its item when it is in no group, else null.
    const CItemScript* Keep(std::unique_ptr<Entry> entry) {
        const Entry* e = entry.get();
        m_Owned.push_back(std::move(entry));
        m_Entries.emplace(e->m_ItemType, e);
        if (e->m_GroupKey > 0) {
            m_ByGroup[e->m_GroupKey].push_back(e);
            return nullptr;
        }
        return m_Scripts ? m_Scripts->FindScript(static_cast<uint32_t>(e->m_ItemType)) : nullptr;
    }

private:
    std::list<std::unique_ptr<Entry>> m_Owned;
};

#pragma once
// Item scripts for the targets' catalogues: the script table holds plain pointers, these own them.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"

namespace fuzzsupport {

class ItemScripts {
public:
    CItemScript& Add(CItemScriptTable& table, uint32_t type, int32_t kind, const char* name = "") {
        auto script = std::make_unique<CItemScript>();
        script->m_Type = type;
        script->m_Name = name;
        script->m_Attributes.Set(kItemAttrKind, kind);
        table.m_Scripts[static_cast<int32_t>(type)] = script.get();
        m_Scripts.push_back(std::move(script));
        return *m_Scripts.back();
    }

private:
    std::vector<std::unique_ptr<CItemScript>> m_Scripts;
};

// The local inventory over a catalogue that knows the given item types and kinds.
struct LocalItems {
    explicit LocalItems(std::initializer_list<std::pair<uint32_t, int32_t>> kinds) {
        for (auto [type, kind] : kinds) scripts.Add(*catalogue.GetScriptTable(), type, kind);
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
    }
    HalixItemManager catalogue{"no-such-data-folder"};
    ItemScripts scripts;
    HalixItemSlotManager slots;
};

}  // namespace fuzzsupport

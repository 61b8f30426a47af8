#pragma once
// Item scripts for the targets' catalogues: the script table holds plain pointers, these own them.
#include <cstdint>
#include <memory>
#include <vector>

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

}  // namespace fuzzsupport

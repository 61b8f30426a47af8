#pragma once
// A catalogue over an empty data folder with scripts the test registers itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"

namespace itemtest {

class ItemTestKit {
public:
    ItemTestKit() : catalogue("no-such-data-folder") {}

    template <typename Script = CItemScript>
    Script& AddScript(uint32_t type, int32_t kind, std::map<int32_t, int32_t> attributes = {},
                      std::string name = "item") {
        auto script = std::make_unique<Script>();
        script->m_Type = type;
        script->m_Name = std::move(name);
        script->m_Attributes.Set(kItemAttrKind, kind);
        for (const auto& [id, value] : attributes) script->m_Attributes.Set(id, value);
        Script& ref = *script;
        catalogue.GetScriptTable()->m_Scripts[static_cast<int32_t>(type)] = script.get();
        m_Scripts.push_back(std::move(script));
        return ref;
    }

    // An item of a registered type, owned by the caller.
    HalixItem* Item(uint32_t type, uint32_t id) { return catalogue.CreateItemFromID(HalixID2(type, id)); }
    // An item with its stack, set into the manager's slot (which then owns it).
    HalixItem* Put(HalixItemSlotManager& items, uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        HalixItem* item = Item(type, id);
        item->SetAttribute(kItemAttrStack, stack);
        EXPECT_EQ(items.SetItem(inven, slot, item, nullptr), 1);
        return item;
    }

    HalixItemManager catalogue;

private:
    std::vector<std::unique_ptr<CItemScript>> m_Scripts;
};

}  // namespace itemtest

#pragma once
// Every item type's script, loaded once from the item table files of the data folder.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "tables/CItemScript.h"
#include "tables/ItemFileRecords.h"

// Whole records kept as they are in the file, in file order.
using ItemRecordList = std::vector<std::vector<uint8_t>>;

class CItemScriptTable {
public:
    static constexpr uint32_t kMoneyType = 0x271388;
    static constexpr uint32_t kWeaponAttr15Type = 0x280065;
    static constexpr size_t kRecipeRecordSize = 684;

    // dataFolder: the executable's folder followed by "\data".
    explicit CItemScriptTable(const char* dataFolder);
    ~CItemScriptTable();
    CItemScriptTable(const CItemScriptTable&) = delete;
    CItemScriptTable& operator=(const CItemScriptTable&) = delete;

    const CItemScript* FindScript(uint32_t type) const;
    // The first script in ascending type order whose display name matches in its first 50 bytes.
    const CItemScript* FindScriptByName(std::string_view name) const;
    // Recipe records of category 1, 2, 3 or 10; null for any other category.
    const ItemRecordList* GetRecipeList(int32_t category) const;

    // Converts and stores one record of an item file; used by the loader.
    void AddItemRecord(ItemFile file, const uint8_t* record, size_t size);
    void AddScript(ItemFile file, std::unique_ptr<CItemScript> script, const uint8_t* record, size_t size);

    // Keyed by the whole type word, ordered as a signed 32-bit integer. Not owning.
    std::map<int32_t, const CItemScript*> m_Scripts;
    std::map<int32_t, std::vector<const CItemScript*>> m_ResetScriptsByKind;
    std::map<int32_t, const CItemScript*> m_FishScripts;
    std::map<int32_t, const CItemScript*> m_EtcKind108Scripts;
    std::map<int32_t, const CItemScript*> m_CostumeKind117Scripts;
    std::array<ItemRecordList, 4> m_RecipeLists;
    ItemRecordList m_RewardItems;
    ItemRecordList m_MallItems;
    int32_t m_WeaponAttr15 = 0;

private:
    void AddMoneyScript();

    // Every script made, replaced ones included: side indexes may still point at them.
    std::vector<std::unique_ptr<CItemScript>> m_Owned;
};

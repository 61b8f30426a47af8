#pragma once
// Per craft type, the recipes the recipe list window shows (RecipeList.bin).
#include <array>
#include <cstddef>
#include <cstdint>

#include "tables/KeyedRecordTable.h"

// One category of a craft type: the item kind of its products and its icon id.
struct RecipeListEntry {
    int32_t m_ItemKind = 0;
    int32_t m_IconId = 0;  // 0: an empty cell

    bool IsEmpty() const { return m_IconId == 0; }
};

struct RecipeListRecord {
    int32_t m_CraftType = 0;
    std::array<RecipeListEntry, 21> m_Entries{};
};

class CRecipeListTable : public KeyedRecordTable<RecipeListRecord> {
public:
    static constexpr size_t kRecordSize = 176;

    bool Load(const char* path);
    void AddRecord(const uint8_t* record, size_t size);
};

using RecipeListTable = CRecipeListTable;

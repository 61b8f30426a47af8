#pragma once
// Per craft type, the recipes the recipe list window shows (RecipeList.bin).
#include <array>
#include <cstddef>
#include <cstdint>

#include "tables/KeyedRecordTable.h"

struct RecipeListEntry {
    int32_t m_Value = 0;
    int32_t m_RecipeType = 0;  // 0: an empty entry

    bool IsEmpty() const { return m_RecipeType == 0; }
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

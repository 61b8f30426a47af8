#pragma once
// One record per recipe, keyed by the recipe item's type (itemrecipeinfo.bin).
#include <array>
#include <cstddef>
#include <cstdint>

#include "tables/KeyedRecordTable.h"

struct RecipeMaterial {
    int32_t m_ItemType = 0;  // 0: an empty pair
    int32_t m_Count = 0;
};

struct ItemRecipeInfoRecord {
    int32_t m_RecipeType = 0;
    int32_t m_ProductType = 0;
    int32_t m_ProcessValue1 = 0;
    int32_t m_ProcessValue2 = 0;
    int32_t m_GaugeLength = 0;
    int32_t m_ZoneStart = 0;  // millionths of the gauge length
    int32_t m_ZoneWidth = 0;
    int32_t m_RecipeValue = 0;
    std::array<RecipeMaterial, 10> m_Materials{};
    int32_t m_GaugeValue = 0;
    int32_t m_CounterLimit = 0;
};

class CItemRecipeInfoTable : public KeyedRecordTable<ItemRecipeInfoRecord> {
public:
    static constexpr size_t kRecordSize = 148;

    // False only for a null path; a missing file leaves the table empty.
    bool Load(const char* path);
    void AddRecord(const uint8_t* record, size_t size);
};

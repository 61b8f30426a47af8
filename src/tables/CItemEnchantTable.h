#pragma once
// What the rank-down and ability-down enchant windows show for an item (ItemEnchant.bin).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

struct ItemEnchantEntry {
    int32_t m_Value1 = 0;
    int32_t m_Value2 = 0;
};

class CItemEnchantTable {
public:
    static constexpr size_t kRecordSize = 180;
    static constexpr int kEntryCount = 21;
    using Record = std::array<uint8_t, kRecordSize>;

    CItemEnchantTable();
    virtual ~CItemEnchantTable();

    // False only for a null path; a missing file leaves the table empty.
    bool Load(const char* path);
    void AddRecord(const uint8_t* record, size_t size);

    // Entry n, n + 9, n + 13 or n + 17 of the type's record. Null when the type is absent or
    // the number falls outside entries 1 to 21.
    const ItemEnchantEntry* GetRankDownEntry(int32_t itemType, int n) const { return Entry(itemType, n); }
    const ItemEnchantEntry* GetAbilityDownEntryA(int32_t itemType, int n) const {
        return Entry(itemType, int64_t{n} + 9);
    }
    const ItemEnchantEntry* GetAbilityDownEntryB(int32_t itemType, int n) const {
        return Entry(itemType, int64_t{n} + 13);
    }
    const ItemEnchantEntry* GetAbilityDownEntryC(int32_t itemType, int n) const {
        return Entry(itemType, int64_t{n} + 17);
    }

    // The enchant windows' names: the rank fee for target rank n (1-9), the stat fees for amount n (1-4).
    const ItemEnchantEntry* GetRankEntry(int32_t itemType, int n) const { return GetRankDownEntry(itemType, n); }
    const ItemEnchantEntry* GetStrengthEntry(int32_t itemType, int n) const {
        return GetAbilityDownEntryA(itemType, n);
    }
    const ItemEnchantEntry* GetDexterityEntry(int32_t itemType, int n) const {
        return GetAbilityDownEntryB(itemType, n);
    }
    const ItemEnchantEntry* GetIntelligenceEntry(int32_t itemType, int n) const {
        return GetAbilityDownEntryC(itemType, n);
    }

    const Record* FindRecord(int32_t itemType) const;

    std::map<int32_t, Record> m_Records;  // first wins

private:
    const ItemEnchantEntry* Entry(int32_t itemType, int64_t k) const;

    std::map<int32_t, std::array<ItemEnchantEntry, kEntryCount>> m_Entries;
};

#pragma once
// Bonus percentage per item attribute and reinforcement level of crafted items
// (data\ProductReinforce.bin).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

struct ProductReinforceRecord {
    static constexpr int kLevels = 30;
    uint8_t skip = 0;
    int32_t attribute = 0;
    // Level n at index n - 1.
    std::array<int32_t, kLevels> bonus{};
};

class ProductReinforceMgr {
public:
    static constexpr size_t kRecordSize = 128;

    ProductReinforceMgr();
    ~ProductReinforceMgr();

    bool Load(const char* path);
    // 0 outside levels 1 to 30 or for an unknown attribute.
    int32_t GetBonusPercent(int32_t attribute, int32_t level) const;
    size_t Count() const { return m_Records.size(); }

private:
    std::map<int32_t, ProductReinforceRecord> m_Records;
};

// The start-up sequence knows it by this name.
using ProductReinforceTable = ProductReinforceMgr;

extern ProductReinforceMgr* g_pProductReinforceMgr;

#pragma once
// The NPC bank's cost list (Data\BankCost.bin): (value, cost) pairs in file order.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class BankCostList {
public:
    static constexpr size_t kRecordSize = 8;

    // 0 only for a null path; a file that cannot be read leaves the list as it was.
    int Load(const char* path);
    int32_t GetCost(int position) const;
    size_t Count() const { return m_Pairs.size(); }
    const std::vector<std::pair<int32_t, int32_t>>& Pairs() const { return m_Pairs; }

private:
    std::vector<std::pair<int32_t, int32_t>> m_Pairs;
};

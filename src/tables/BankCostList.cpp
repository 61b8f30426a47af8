#include "tables/BankCostList.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

int BankCostList::Load(const char* path) {
    if (!path) return 0;
    CBinTableReader reader(kRecordSize);
    if (reader.Load(path)) {
        for (const TableRecord rec : reader.Records()) {
            RecordView v(rec.data(), rec.size());
            m_Pairs.emplace_back(v.I32(0), v.I32(4));
        }
    }
    return 1;
}

int32_t BankCostList::GetCost(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= m_Pairs.size()) return 0;
    return m_Pairs[static_cast<size_t>(position)].second;
}

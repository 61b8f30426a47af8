#include "tables/CConversionOptionInfoTable.h"

#include <algorithm>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CConversionOptionInfoTable::~CConversionOptionInfoTable() = default;

int CConversionOptionInfoTable::Load(const char* path) {
    if (!path) return 0;
    CBinTableReader reader(kRecordSize);
    if (reader.LoadModeVariant(path)) {
        for (const TableRecord rec : reader.Records()) {
            Record copy;
            std::copy_n(rec.data(), kRecordSize, copy.begin());
            m_Records.emplace(RecordView(rec.data(), rec.size()).I32(0), copy);
        }
    }
    return 1;
}

const CConversionOptionInfoTable::Record* CConversionOptionInfoTable::Find(int32_t key) const {
    auto it = m_Records.find(key);
    return it == m_Records.end() ? nullptr : &it->second;
}

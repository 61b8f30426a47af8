#include "tables/CCraftActionTable.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

int32_t CCraftActionTable::MakeKey(int32_t craftType, int32_t actionNumber) {
    return static_cast<int32_t>(static_cast<uint32_t>(actionNumber) +
                                static_cast<uint32_t>(craftType) * 256u);
}

bool CCraftActionTable::Load(const char* path) {
    if (!path) return false;
    CBinTableReader reader(kRecordSize);
    if (reader.Load(path))
        for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
    return true;
}

void CCraftActionTable::AddRecord(const uint8_t* record, size_t size) {
    if (size < kRecordSize) return;
    RecordView v(record, size);
    CraftActionRecord r;
    r.m_CraftType = v.I32(108);
    r.m_ActionNumber = v.I32(112);
    r.m_IconItemType = v.I32(168);
    r.m_Description = v.Text(172, 256);
    const int32_t key = MakeKey(r.m_CraftType, r.m_ActionNumber);
    Insert(key, std::move(r));
}

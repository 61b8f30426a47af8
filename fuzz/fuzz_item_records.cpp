// Item file records: the first byte picks the file, the rest is one record, converted alone and
// stored in a table (which builds its side indexes from it).
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "tables/CItemScriptTable.h"
#include "tables/ItemFileRecords.h"

ZERAV_FUZZ_TARGET(fuzz_item_records, fuzzsupport::NoSeeds) {
    if (size == 0) return 0;
    static CItemScriptTable* table = [] {
        fuzzsupport::ScratchDir();
        return new CItemScriptTable("/nonexistent-zerav-fuzz");
    }();
    const ItemFileInfo& info = kItemFiles[data[0] % 19];
    std::vector<uint8_t> record(data + 1, data + size);
    // Most inputs are shorter than a record: pad with zeros so conversion runs (first word 0 = used).
    if (data[0] & 0x80) record.resize(info.recordSize);
    ConvertItemRecord(info.file, record.data(), record.size());
    CItemScriptTable local("/nonexistent-zerav-fuzz");
    local.AddItemRecord(info.file, record.data(), record.size());
    (void)table;
    return 0;
}

// The table reader: the first input byte picks record and sub-record sizes, the rest is the file,
// read as plain records and as records followed by counted sub-records.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "tables/CBinTableReader.h"

ZERAV_FUZZ_TARGET(fuzz_bin_table, fuzzsupport::NoSeeds) {
    if (size == 0) return 0;
    size_t recordSize = 1 + (data[0] & 0x0F);
    size_t subSize = 1 + (data[0] >> 4);
    std::string path = fuzzsupport::WriteFile("Table.bin", data + 1, size - 1);
    {
        CBinTableReader reader(recordSize);
        reader.Load(path.c_str());
        for (const auto& rec : reader.Records())
            if (rec.size() != recordSize) __builtin_trap();
        reader.ReadFile(path.c_str(), 3);
    }
    {
        CBinTableSubRecordReader reader(recordSize, subSize);
        reader.LoadWithSubRecords(path.c_str());
        volatile uint8_t sink = 0;
        for (size_t i = 0; i < reader.RecordCount(); ++i) {
            sink = sink + reader.Record(i).data()[recordSize - 1];
            for (size_t j = 0; j < reader.SubRecordCount(i); ++j) {
                TableRecord sub = reader.SubRecord(i, j);
                if (sub.size() != subSize) __builtin_trap();
                sink = sink + sub.data()[subSize - 1];
            }
        }
    }
    return 0;
}

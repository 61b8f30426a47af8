// The ".gel" pack index: the input is the index file; the data file gets a matching header and
// a size taken from the input, so entries can be in or out of range.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "core/GemPackIndex.h"

ZERAV_FUZZ_TARGET(fuzz_gel_index, fuzzsupport::NoSeeds) {
    fuzzsupport::KeepRunningThroughFatalEnds();
    ByteReader r(data, size);
    r.U32();
    uint32_t stamp = r.U32();
    uint32_t dataSize = r.Ok() && size > 8 ? data[8] * 16u : 0;
    ByteWriter w;
    w.U32(GemPackIndex::kDataMagic).U32(stamp).Zeros(dataSize);
    for (size_t i = 8; i < w.Size(); ++i) w.Bytes()[i] = static_cast<uint8_t>(i * 7);
    std::string dataPath = fuzzsupport::WriteFile("pack.gem", w.Bytes().data(), w.Size());
    fuzzsupport::WriteFile("pack.gel", data, size);

    for (bool map : {false, true}) {
        GemPackIndex index;
        if (index.Open(dataPath, map) != kGemOk) continue;
        std::vector<uint8_t> buf;
        for (const GemIndexEntry& e : index.Entries()) {
            const GemIndexEntry* found = index.FindEntry(e.name);
            if (!found || found->IsHidden()) continue;
            buf.resize(found->size);
            if (index.ReadAt(found->offset, buf.data(), buf.size()) != static_cast<long long>(buf.size()))
                __builtin_trap();
            if (const uint8_t* m = index.MappedData())
                if (found->size && std::memcmp(m + found->offset, buf.data(), found->size) != 0)
                    __builtin_trap();
        }
        index.FindEntrySize("missing\\name.txt");
        index.Reopen(map);
    }
    return 0;
}

// The compressed blob. Odd first bytes get a valid magic and packed size so the fuzzer spends its
// time on the flag, the unpacked size and the zlib stream.
#include <vector>

#include "FuzzTarget.h"
#include "core/ByteReader.h"
#include "core/CompressedBlob.h"

ZERAV_FUZZ_TARGET(fuzz_compressed_blob, fuzzsupport::NoSeeds) {
    if (size == 0) return 0;
    std::vector<uint8_t> blob(data + 1, data + size);
    if ((data[0] & 1) && blob.size() >= CompressedBlob::kHeaderSize) {
        ByteWriter w;
        w.U32(CompressedBlob::kMagic);
        blob[4] = data[0] & 2 ? 1 : 0;
        blob[5] = blob[6] = blob[7] = 0;
        w.U32(static_cast<uint32_t>(blob.size() - CompressedBlob::kHeaderSize));
        std::copy(w.Bytes().begin(), w.Bytes().begin() + 4, blob.begin());
        std::copy(w.Bytes().begin() + 4, w.Bytes().end(), blob.begin() + 8);
    }
    CompressedBlob b;
    if (b.Load(blob.data(), blob.size())) {
        volatile uint8_t sink = 0;
        for (uint32_t i = 0; i < b.GetSize(); ++i) sink = sink + b.GetData()[i];
        if (b.Load(blob.data(), blob.size())) __builtin_trap();
    }
    return 0;
}

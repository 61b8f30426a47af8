/*
 * Checks a blob's header against its real length, unpacks into a fresh buffer and adopts that
 * buffer only once everything has succeeded. An object that already holds data refuses another
 * Load until Clear.
 */
#include "core/CompressedBlob.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "core/ByteReader.h"

bool CompressedBlob::Load(const void* blob, size_t length) {
    if (!blob || length == 0 || m_Data) return false;
    if (length < kHeaderSize) return false;
    ByteReader r(blob, length);
    Header h;
    h.magic = r.U32();
    h.compressed = r.U32();
    h.packedSize = r.U32();
    h.unpackedSize = r.U32();
    if (h.magic != kMagic) return false;
    // Added in 64 bits, so a packed size near the 32-bit limit cannot wrap round to a matching
    // length.
    if (uint64_t{h.packedSize} + kHeaderSize != length) return false;
    if (h.unpackedSize > kMaxUnpacked) return false;
    // A stored blob cannot hold more than its packed bytes; zlib cannot inflate beyond ~1032:1.
    if (!h.compressed && h.unpackedSize > h.packedSize) return false;
    // Bounds the allocation by the data received: 10 packed bytes may declare at most 10384.
    if (h.compressed && uint64_t{h.unpackedSize} > uint64_t{h.packedSize} * 1032 + 64) return false;

    // At least one byte is allocated, so a loaded blob of size 0 still has a buffer and IsEmpty
    // returns false.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[h.unpackedSize ? h.unpackedSize : 1]);
    if (!bytes) return false;
    if (!Unpack(static_cast<const uint8_t*>(blob) + kHeaderSize, bytes.get(), h)) return false;
    m_Data = std::move(bytes);
    m_Size = h.unpackedSize;
    return true;
}

bool CompressedBlob::Unpack(const uint8_t* source, uint8_t* destination, const Header& header) {
    if (!source || !destination) return false;
    if (header.compressed) {
        // Goes in as the buffer's capacity and comes back as the bytes written; a shorter result
        // fails too.
        uLongf produced = header.unpackedSize;
        int rc = uncompress(destination, &produced, source, header.packedSize);
        return rc == Z_OK && produced == header.unpackedSize;
    }
    if (header.unpackedSize > header.packedSize) return false;
    if (header.unpackedSize) std::memcpy(destination, source, header.unpackedSize);
    return true;
}

void CompressedBlob::Clear() {
    m_Data.reset();
    m_Size = 0;
}

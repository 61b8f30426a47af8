/*
 * Builds blobs by hand, a header of four U32 fields followed by the data, and loads them through
 * CompressedBlob. Flag 0 marks data stored as is, flag 1 a zlib stream. Valid blobs must give back
 * their bytes, while a header that disagrees with the data must leave the object empty.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/ByteReader.h"
#include "core/CompressedBlob.h"

namespace {
std::string Blob(uint32_t flag, uint32_t packed, uint32_t unpacked, const std::string& data,
                 uint32_t magic = CompressedBlob::kMagic) {
    ByteWriter w;
    w.U32(magic).U32(flag).U32(packed).U32(unpacked).Bytes(data.data(), data.size());
    return w.Str();
}

std::string Deflate(const std::string& in) {
    // compress takes n as the room available and returns the real length in it, hence the resize
    // afterwards.
    uLongf n = compressBound(in.size());
    std::string out(n, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.data()), in.size());
    out.resize(n);
    return out;
}
}  // namespace

TEST(CompressedBlob, StoredAndCompressed) {
    CompressedBlob stored;
    std::string b = Blob(0, 5, 5, "hello");
    // 16 header bytes plus 5 of data.
    ASSERT_EQ(b.size(), 21u);
    ASSERT_TRUE(stored.Load(b.data(), b.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.GetData()), stored.GetSize()), "hello");
    // A loaded object is not loaded again, and keeps its bytes.
    std::string other = Blob(0, 3, 3, "xyz");
    EXPECT_FALSE(stored.Load(other.data(), other.size()));
    EXPECT_EQ(stored.GetSize(), 5u);

    std::string text(5000, 'q');
    std::string z = Deflate(text);
    std::string cb = Blob(1, static_cast<uint32_t>(z.size()), 5000, z);
    CompressedBlob c;
    ASSERT_TRUE(c.Load(cb.data(), cb.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.GetData()), c.GetSize()), text);
    c.Clear();
    EXPECT_TRUE(c.IsEmpty());
}

TEST(CompressedBlob, RejectsLyingHeaders) {
    std::string z = Deflate(std::string(100, 'r'));
    const uint32_t zs = static_cast<uint32_t>(z.size());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Sizes have to match exactly: z inflates to 100 bytes, so declaring 101 or 99 fails.
    // 0xFFFFFFF5 plus the 16 header bytes wraps to 5 in 32-bit arithmetic, which would pass a mere
    // check that the blob fits in its 21 bytes.
    const Case cases[] = {
        {"shorter than a header", std::string("\x98\xBA\xDC\xFE\0\0\0", 7)},
        {"bad magic", Blob(0, 5, 5, "hello", 0xFEDCBA99)},
        {"packed size too small", Blob(0, 4, 4, "hello")},
        {"packed size too large", Blob(0, 6, 5, "hello")},
        {"packed size wraps", Blob(0, 0xFFFFFFF5, 5, "hello")},
        {"stored unpacked beyond packed", Blob(0, 5, 50, "hello")},
        {"inflates one byte short", Blob(1, zs, 101, z)},
        {"inflates beyond the declared size", Blob(1, zs, 99, z)},
        {"not a zlib stream", Blob(1, 5, 5, "hello")},
        {"absurd unpacked size", Blob(1, zs, 0xFFFFFFFF, z)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompressedBlob blob;
        EXPECT_FALSE(blob.Load(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(blob.IsEmpty());
        EXPECT_EQ(blob.GetSize(), 0u);
    }
    CompressedBlob blob;
    // A null pointer is refused even with a plausible size, and so are valid bytes given with size
    // 0.
    EXPECT_FALSE(blob.Load(nullptr, 21));
    std::string ok = Blob(0, 5, 5, "hello");
    EXPECT_FALSE(blob.Load(ok.data(), 0));
}

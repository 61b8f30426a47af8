#pragma once
// A self-describing block received in memory: a 16-byte header (magic 0xFEDCBA98, compressed flag,
// packed size, unpacked size) and the data, stored or as a zlib stream.
#include <cstddef>
#include <cstdint>
#include <memory>

class CompressedBlob {
public:
    static constexpr uint32_t kMagic = 0xFEDCBA98;
    static constexpr size_t kHeaderSize = 16;
    // Blobs carry pictures for windows; anything larger is not one.
    static constexpr uint32_t kMaxUnpacked = 64u << 20;

    struct Header {
        uint32_t magic = 0;
        uint32_t compressed = 0;
        uint32_t packedSize = 0;
        uint32_t unpackedSize = 0;
    };

    CompressedBlob() = default;
    CompressedBlob(const CompressedBlob&) = delete;
    CompressedBlob& operator=(const CompressedBlob&) = delete;

    // Fails on a bad header, sizes that disagree with the length, or data that does not unpack to
    // exactly the declared size; a failed load leaves the object empty, a loaded one untouched.
    bool Load(const void* blob, size_t length);
    static bool Unpack(const uint8_t* source, uint8_t* destination, const Header& header);
    void Clear();

    const uint8_t* GetData() const { return m_Data.get(); }
    uint32_t GetSize() const { return m_Size; }
    bool IsEmpty() const { return !m_Data; }

private:
    std::unique_ptr<uint8_t[]> m_Data;
    uint32_t m_Size = 0;
};

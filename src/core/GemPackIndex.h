#pragma once
// An opened pack: the data file, its ".gel" index and the 128-bucket name table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Error codes kept as the thread's last error by the packed file system.
enum GemError : int {
    kGemOk = 0,
    kGemFileNotFound = 2,
    kGemBadFormat = 11,
    kGemReadFault = 30,
};

struct GemIndexEntry {
    uint32_t bucket = 0;
    uint32_t hash = 0;
    std::string name;  // lower case, as stored
    uint32_t offset = 0;
    uint32_t size = 0;

    static constexpr uint32_t kHiddenSize = 0xFFFFFFFF;  // listed, but not in the name table
    bool IsHidden() const { return size == kHiddenSize; }
};

class GemPackIndex;

// An opened entry: where its bytes are and how far it was read.
struct GemEntryView {
    const uint8_t* data = nullptr;  // the entry's first byte in the mapping, or null for file reads
    uint32_t position = 0;
    GemPackIndex* index = nullptr;
    const GemIndexEntry* entry = nullptr;
};

class GemPackIndex {
public:
    static constexpr uint32_t kDataMagic = 0x01010101;
    static constexpr uint32_t kIndexMagic = 0x10101010;
    static constexpr size_t kDataHeaderSize = 8;
    static constexpr size_t kIndexHeaderSize = 24;
    static constexpr size_t kEntrySize = 152;
    static constexpr size_t kNameField = 132;
    static constexpr size_t kBucketCount = 128;

    GemPackIndex() = default;
    ~GemPackIndex();
    GemPackIndex(const GemPackIndex&) = delete;
    GemPackIndex& operator=(const GemPackIndex&) = delete;

    // Hash of a name: 5381, then hash * 33 + each lower-cased byte taken as signed.
    static uint32_t HashName(std::string_view name);
    // The data file's path with its extension replaced by ".gel".
    static std::string IndexPathOf(std::string_view dataPath);

    // Errors worth another try a moment later (a busy file, no descriptors left); a missing or
    // malformed file is not.
    static bool IsTransientError(int error);

    // Reads both headers and every entry. On failure the handles are closed and the error is returned;
    // a data or index file that cannot be opened is logged by name.
    int Open(const std::string& dataPath, bool createMapping);
    // Reopens the data file of a kept index (mapping mode).
    int Reopen(bool createMapping);
    // Closes the file and the mapping but keeps the entries.
    void CloseHandles();

    // The entry of a name (compared ignoring case) in the name table, or null.
    const GemIndexEntry* FindEntry(std::string_view name) const;
    // A view of a name's entry at position 0; none when the name is not in the name table or the
    // data file is not open.
    std::optional<GemEntryView> OpenEntry(std::string_view name);
    // Its size, 0 when the name is missing.
    uint32_t FindEntrySize(std::string_view name) const;

    // Copies up to n bytes of the data file at offset; returns the count delivered, or -1 on error.
    long long ReadAt(uint64_t offset, void* out, size_t n) const;
    // The mapped bytes of the data file, or null when the pack is not mapped.
    const uint8_t* MappedData() const { return m_Map; }
    bool IsOpen() const { return m_DataFd >= 0; }

    const std::vector<GemIndexEntry>& Entries() const { return m_Entries; }
    const std::string& DataPath() const { return m_DataPath; }
    const std::string& IndexPath() const { return m_IndexPath; }

private:
    int OpenData(bool createMapping);
    int ReadIndex();

    std::string m_DataPath;
    std::string m_IndexPath;
    int m_DataFd = -1;
    uint64_t m_DataSize = 0;
    uint32_t m_Stamp = 0;
    const uint8_t* m_Map = nullptr;
    size_t m_MapSize = 0;
    std::vector<GemIndexEntry> m_Entries;
    std::array<std::vector<uint32_t>, kBucketCount> m_Buckets;  // entry positions, file order
};

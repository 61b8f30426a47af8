#pragma once
// Reader of the headerless fixed-record table files (*.bin), which are loose files only (never read
// from packs): the records of one file in file order,
// the loading operations with their ".bin" test, the per-mode variant names and the translation
// folder. Owners construct one on the stack, load once, convert the records and let it go.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One record's bytes; valid while its reader lives and is not loaded again.
struct TableRecord {
    const uint8_t* bytes = nullptr;
    size_t length = 0;

    const uint8_t* data() const { return bytes; }
    size_t size() const { return length; }
};

// Table mode: 0 to 6, set once by the gate frame before the world's tables load.
void SetTableMode(int mode);
int GetTableMode();
bool IsModeVariantTable(std::string_view path);
// The mode's variant of a listed table ("...\Monster.bin" -> "...\Monster_Normal.bin"); empty when none.
std::string MakeModeTableFileName(std::string_view path);
// True when the part of the path from its last dot on is ".bin" in any letter case.
bool HasTableExtension(std::string_view path);

class CBinTableReader {
public:
    // Caps one read of a whole file, as the shipped client does.
    static constexpr size_t kMaxRecordsPerRead = 10000000;

    explicit CBinTableReader(size_t recordSize);
    virtual ~CBinTableReader();
    CBinTableReader(const CBinTableReader&) = delete;
    CBinTableReader& operator=(const CBinTableReader&) = delete;

    size_t RecordSize() const { return m_RecordSize; }
    size_t RecordCount() const { return m_Count; }
    TableRecord Record(size_t index) const;

    class Iterator {
    public:
        Iterator(const CBinTableReader* owner, size_t index) : m_Owner(owner), m_Index(index) {}
        TableRecord operator*() const { return m_Owner->Record(m_Index); }
        Iterator& operator++() {
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return m_Index != o.m_Index; }

    private:
        const CBinTableReader* m_Owner;
        size_t m_Index;
    };
    struct Range {
        Iterator b, e;
        Iterator begin() const { return b; }
        Iterator end() const { return e; }
    };
    Range Records() const { return {Iterator(this, 0), Iterator(this, m_Count)}; }

    // Loading operations: true on success. A file that is not a whole number of records fails and
    // keeps the whole records before the short one.
    bool Load(const char* path);
    bool LoadModeVariant(const char* path);
    bool LoadDirect(const char* path);
    bool LoadModeVariantDirect(const char* path);
    bool LoadIfExists(const char* path);
    // Load's file choice, checks and log, but the whole records are handed to `take` a block at a time,
    // while they are still in the caches, and none are kept. False when Load would fail; blocks handed over
    // before a failure are not taken back.
    bool LoadInBlocks(const char* path,
                      const std::function<void(const uint8_t* records, size_t count)>& take);

    // No extension test; the translation folder's copy is read when it exists. count -1 = all.
    bool ReadFile(const char* path, int count);
    // Appends whole records from the stream; false at once when the stream is at its end, and
    // false when it ends inside a record (that record is dropped).
    bool ReadRecords(FILE* file, int count);
    void Clear();

    // The file ReadFile would open for a path: the translation folder's copy when switched on and present.
    static std::string TranslatedPath(const char* path);

protected:
    bool ReadDirect(const std::string& path);
    // Opens a loose file (never a pack) and appends at most limit records of it.
    bool ReadWholeFile(const std::string& path, size_t limit);
    bool ReadStream(FILE* file, size_t limit);

    // Grows without zero-filling: every byte kept was read from the file first.
    template <class T>
    struct UninitAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UninitAllocator<U>;
        };
        UninitAllocator() = default;
        template <class U>
        UninitAllocator(const UninitAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    size_t m_RecordSize;
    size_t m_Count = 0;
    std::vector<uint8_t, UninitAllocator<uint8_t>> m_Data;
};

// Player.bin: each record is followed by a signed 32-bit count and that many sub-records.
class CBinTableSubRecordReader : public CBinTableReader {
public:
    static constexpr size_t kRecordSize = 732;
    static constexpr size_t kSubRecordSize = 120;

    explicit CBinTableSubRecordReader(size_t recordSize = kRecordSize, size_t subRecordSize = kSubRecordSize);
    ~CBinTableSubRecordReader() override;

    // Direct read, no translation folder. A record whose count is missing is dropped; a count
    // larger than the bytes left keeps the whole sub-records there are and fails the load.
    bool LoadWithSubRecords(const char* path);

    size_t SubRecordCount(size_t record) const;
    TableRecord SubRecord(size_t record, size_t index) const;

private:
    struct List {
        size_t first = 0;
        size_t count = 0;
    };
    size_t m_SubRecordSize;
    std::vector<List> m_Lists;
    std::vector<uint8_t> m_SubData;
};

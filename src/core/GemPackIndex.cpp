/*
 * Opens a pack's data file and its index, pairs the two by a shared stamp, and serves name lookups
 * and positioned reads from them. Open runs OpenData before ReadIndex, because the index checks
 * need the stamp and size taken from the data file. ReadIndex fills the entry list and the buckets
 * that FindEntry searches. CloseHandles drops only the descriptor and the mapping, so Reopen can
 * bring back the data file without parsing the index again.
 */
#include "core/GemPackIndex.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "platform/win32/Crt.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Process.h"

namespace {

// Reads a whole regular file through the path layer; false with errno kept on failure.
bool GemPackReadWhole(const std::string& path, std::vector<uint8_t>& out) {
    int fd = win32::OpenRegularFd(path);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    // Cut to the bytes that arrived, so a file that ended early is judged by the header and count
    // checks in ReadIndex.
    out.resize(got);
    return true;
}

// Callers set errno to 0 before the work starts, so a stale value from earlier code cannot be
// reported in place of the fallback.
int GemPackErrnoOr(int fallback) {
    return errno ? errno : fallback;
}

const char* GemPackOpenFailure(int error) {
    switch (error) {
        case ENOENT:
            return "is missing";
        case EINVAL:
            return "is not a regular file";
        case EACCES:
            return "may not be read";
        default:
            return "cannot be opened";
    }
}

}  // namespace

GemPackIndex::~GemPackIndex() {
    CloseHandles();
}

// Arithmetic wraps modulo 2^32. For "a": 5381 * 33 + 97 = 177670, whose low seven bits give bucket
// 6. The sign extension matters for bytes above 0x7F: one that is 0xE9 after lower-casing adds
// -23, not 233.
uint32_t GemPackIndex::HashName(std::string_view name) {
    uint32_t hash = 5381;
    for (char c : name)
        hash = hash * 33 +
               static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(win32::CrtToLower(c))));
    return hash;
}

std::string GemPackIndex::IndexPathOf(std::string_view dataPath) {
    size_t sep = dataPath.find_last_of("\\/");
    size_t dot = dataPath.find_last_of('.');
    std::string out(dataPath);
    if (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep)) out.resize(dot);
    return out + ".gel";
}

int GemPackIndex::OpenData(bool createMapping) {
    errno = 0;
    m_DataFd = win32::OpenRegularFd(m_DataPath);
    if (m_DataFd < 0) {
        int err = GemPackErrnoOr(kGemFileNotFound);
        ClientLogOnce("gem-data-open:" + m_DataPath, "pack data file %s %s (error %d)", m_DataPath.c_str(),
                      GemPackOpenFailure(err), err);
        return err;
    }
    struct stat st {};
    if (fstat(m_DataFd, &st) != 0) {
        int err = GemPackErrnoOr(kGemReadFault);
        CloseHandles();
        return err;
    }
    m_DataSize = static_cast<uint64_t>(st.st_size);
    uint8_t header[kDataHeaderSize];
    // ReadAt returns -1 on error and a smaller count at end of file, so one comparison catches
    // both.
    if (ReadAt(0, header, sizeof header) != static_cast<long long>(sizeof header)) {
        ClientLogOnce("gem-data-short:" + m_DataPath, "pack data file %s is shorter than its header",
                      m_DataPath.c_str());
        CloseHandles();
        return kGemBadFormat;
    }
    ByteReader r(header, sizeof header);
    uint32_t magic = r.U32();
    uint32_t stamp = r.U32();
    if (magic != kDataMagic) {
        ClientLogOnce("gem-data-magic:" + m_DataPath, "pack data file %s has a bad magic",
                      m_DataPath.c_str());
        CloseHandles();
        return kGemBadFormat;
    }
    m_Stamp = stamp;
    if (createMapping && m_DataSize > 0) {
        void* p = mmap(nullptr, static_cast<size_t>(m_DataSize), PROT_READ, MAP_SHARED, m_DataFd, 0);
        if (p != MAP_FAILED) {
            m_Map = static_cast<const uint8_t*>(p);
            m_MapSize = static_cast<size_t>(m_DataSize);
        }
        // Without a mapping the entries are read with file reads.
    }
    return kGemOk;
}

int GemPackIndex::ReadIndex() {
    std::vector<uint8_t> bytes;
    errno = 0;
    if (!GemPackReadWhole(m_IndexPath, bytes)) {
        int err = GemPackErrnoOr(kGemFileNotFound);
        ClientLogOnce("gem-index-open:" + m_IndexPath, "pack index %s %s (error %d)", m_IndexPath.c_str(),
                      GemPackOpenFailure(err), err);
        return err;
    }
    ByteReader r(bytes.data(), bytes.size());
    uint32_t magic = r.U32();
    uint32_t stamp = r.U32();
    uint32_t count = r.U32();
    // Skips the rest of the 24-byte header, of which three 4-byte fields were read. The stamp must
    // equal the data file's, which ties this index to that very file.
    r.Skip(12);
    if (!r.Ok() || magic != kIndexMagic || stamp != m_Stamp) {
        ClientLogOnce("gem-index-header:" + m_IndexPath, "pack index %s has a bad header",
                      m_IndexPath.c_str());
        return kGemBadFormat;
    }
    // Checked before reserve, so a damaged count cannot ask for a huge allocation, and it
    // guarantees 152 bytes for each entry read below. With 304 bytes left, a count of 2 passes and
    // 3 does not.
    if (count > r.Remaining() / kEntrySize) {
        // An index that ends before its entries do: the packs are damaged and the game cannot run.
        ClientLogOnce("gem-index-count:" + m_IndexPath, "pack index %s lists %u entries but holds %zu",
                      m_IndexPath.c_str(), count, r.Remaining() / kEntrySize);
        win32::MessageBox(nullptr, "open gel file failed", "error", MB_OK);
        win32::ExitProcess(EXIT_FAILURE);
        return kGemBadFormat;
    }
    // Built in locals and moved into the members only at the end, so an early return leaves the
    // members untouched.
    std::vector<GemIndexEntry> entries;
    entries.reserve(count);
    std::array<std::vector<uint32_t>, kBucketCount> buckets;
    for (uint32_t i = 0; i < count; ++i) {
        GemIndexEntry e;
        e.bucket = r.U32();
        e.hash = r.U32();
        // The name is used in place, so its address is taken before the reader skips the field.
        // All 152 bytes of the entry (4 + 4 + 132 + 4 + 4 + 4) are consumed before any continue,
        // which keeps the reader aligned on the next entry.
        const char* field = reinterpret_cast<const char*>(r.Current());
        size_t len = strnlen(field, kNameField);
        r.Skip(kNameField);
        e.offset = r.U32();
        e.size = r.U32();
        r.Skip(4);
        // An entry that cannot be named or read safely is left out; the rest of the pack stays usable.
        if (len == kNameField) {
            ClientLogOnce("gem-index-name:" + m_IndexPath, "pack index %s: entry %u has no name terminator",
                          m_IndexPath.c_str(), i);
            continue;
        }
        e.name.assign(field, len);
        // Hidden entries stay in the list but enter no bucket, so FindEntry cannot return them.
        // Their size is a marker and would fail the range check.
        if (!e.IsHidden()) {
            if (e.bucket >= kBucketCount) {
                ClientLogOnce("gem-index-bucket:" + m_IndexPath, "pack index %s: entry %u has bucket %u",
                              m_IndexPath.c_str(), i, e.bucket);
                continue;
            }
            // Summed in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits
            // and pass.
            if (uint64_t{e.offset} + e.size > m_DataSize) {
                ClientLogOnce("gem-index-range:" + m_IndexPath,
                              "pack index %s: entry %u runs past the data file", m_IndexPath.c_str(), i);
                continue;
            }
            // Stores the position in the kept list, not i: if entry 0 was dropped, entry 1 sits at
            // position 0.
            buckets[e.bucket].push_back(static_cast<uint32_t>(entries.size()));
        }
        entries.push_back(std::move(e));
    }
    m_Entries = std::move(entries);
    m_Buckets = std::move(buckets);
    return kGemOk;
}

// May be called again on a used object. Clearing the entries invalidates every GemIndexEntry
// pointer and view handed out before.
int GemPackIndex::Open(const std::string& dataPath, bool createMapping) {
    CloseHandles();
    m_DataPath = dataPath;
    m_IndexPath = IndexPathOf(dataPath);
    m_Entries.clear();
    for (auto& b : m_Buckets) b.clear();
    int err = OpenData(createMapping);
    if (err != kGemOk) return err;
    err = ReadIndex();
    if (err != kGemOk) {
        CloseHandles();
        m_Entries.clear();
        for (auto& b : m_Buckets) b.clear();
    }
    return err;
}

int GemPackIndex::Reopen(bool createMapping) {
    CloseHandles();
    // Saved first because OpenData overwrites m_Stamp. Unlike Open, a failure here leaves the
    // entries in place.
    uint32_t keptStamp = m_Stamp;
    int err = OpenData(createMapping);
    if (err != kGemOk) return err;
    if (m_Stamp != keptStamp) {
        ClientLogOnce("gem-reopen-stamp:" + m_DataPath, "pack data file %s changed since its index was read",
                      m_DataPath.c_str());
        CloseHandles();
        return kGemBadFormat;
    }
    // The kept entries were checked against the old size; the file must still cover them.
    for (const GemIndexEntry& e : m_Entries) {
        if (!e.IsHidden() && uint64_t{e.offset} + e.size > m_DataSize) {
            CloseHandles();
            return kGemBadFormat;
        }
    }
    return kGemOk;
}

// Can be called repeatedly, since each handle is reset once released. Data pointers in views of a
// mapped pack dangle afterwards.
void GemPackIndex::CloseHandles() {
    if (m_Map) munmap(const_cast<uint8_t*>(m_Map), m_MapSize);
    m_Map = nullptr;
    m_MapSize = 0;
    if (m_DataFd >= 0) close(m_DataFd);
    m_DataFd = -1;
}

const GemIndexEntry* GemPackIndex::FindEntry(std::string_view name) const {
    uint32_t hash = HashName(name);
    // The bucket number comes from the index file, so an entry is found only if it equals the low
    // seven bits of its hash. The name comparison settles hash collisions, and among duplicates
    // the first in file order wins.
    for (uint32_t i : m_Buckets[hash & 0x7F]) {
        const GemIndexEntry& e = m_Entries[i];
        if (e.hash == hash && win32::EqualsIgnoreCase(e.name, name)) return &e;
    }
    return nullptr;
}

std::optional<GemEntryView> GemPackIndex::OpenEntry(std::string_view name) {
    // Entries outlive the handles, so without the IsOpen test a closed pack would yield a view
    // with nothing to read from. The view borrows this index and its entry.
    const GemIndexEntry* entry = IsOpen() ? FindEntry(name) : nullptr;
    if (!entry) return std::nullopt;
    GemEntryView view;
    view.index = this;
    view.entry = entry;
    if (m_Map) view.data = m_Map + entry->offset;
    return view;
}

bool GemPackIndex::IsTransientError(int error) {
    // Not EAGAIN: it shares its value with kGemBadFormat, and opening a regular file never gives it.
    switch (error) {
        case EINTR:
        case EBUSY:
        case ETXTBSY:
        case EMFILE:
        case ENFILE:
        case ENOMEM:
            return true;
        default:
            return false;
    }
}

uint32_t GemPackIndex::FindEntrySize(std::string_view name) const {
    const GemIndexEntry* e = FindEntry(name);
    // Works with the handles closed. An empty entry also gives 0, so 0 does not prove the name is
    // missing.
    return e ? e->size : 0;
}

long long GemPackIndex::ReadAt(uint64_t offset, void* out, size_t n) const {
    if (m_DataFd < 0) return -1;
    size_t got = 0;
    auto* dst = static_cast<uint8_t*>(out);
    while (got < n) {
        // pread takes its own offset and leaves the descriptor's file position alone, so reads do
        // not depend on one another. Asking for 20 bytes at offset 90 of a 100-byte file returns
        // 10; an error after a partial read returns -1, not the partial count.
        ssize_t r = pread(m_DataFd, dst + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<long long>(got);
}

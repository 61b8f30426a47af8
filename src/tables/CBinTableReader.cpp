#include "tables/CBinTableReader.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "platform/win32/Paths.h"

namespace {

std::atomic<int> g_TableMode{0};

constexpr const char* kVariantTables[] = {
    "ItemCombination.bin", "Monster.bin",    "PenaltyDrop.bin", "ItemEnchant.bin", "Exp.bin",
    "IUpgrade.bin",        "MagicBox.bin",   "Npc.bin",         "Portal.bin",      "ItemWeapon.bin",
    "ItemArmor.bin",       "ItemShield.bin",
};

const char* ModeSuffix(int mode) {
    switch (mode) {
        case 2:
            return "_Normal";
        case 3:
            return "";
        case 4:
            return "_Drop";
        default:
            return nullptr;
    }
}

std::string_view FileNameOf(std::string_view path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Tables are loose files only, never read from packs. A missing file fails without a word (tables are
// optional); one over 2 GB is no table of this game and is not read.
FILE* OpenBinTableFile(const std::string& path) {
    FILE* f = win32::OpenRegularFile(path);
    if (!f) return nullptr;
    struct stat st {};
    if (fstat(fileno(f), &st) == 0 && st.st_size > INT32_MAX) {
        ClientLogOnce("table-huge:" + path, "table %s is %lld bytes, over 2 GB; it is not read", path.c_str(),
                      static_cast<long long>(st.st_size));
        std::fclose(f);
        return nullptr;
    }
    return f;
}

void LogShortBinTable(const std::string& path, size_t records, size_t recordSize) {
    // The owners drop such a table whole; say so, since the game itself stays silent.
    ClientLogOnce("table-short:" + path,
                  "table %s ends inside a record after %zu whole %zu-byte records; the table is not used",
                  path.c_str(), records, recordSize);
}

}  // namespace

void SetTableMode(int mode) {
    if (mode >= 0 && mode <= 6) g_TableMode = mode;
}

int GetTableMode() {
    return g_TableMode;
}

bool HasTableExtension(std::string_view path) {
    size_t dot = path.rfind('.');
    return dot != std::string_view::npos && EqualsNoCase(path.substr(dot), ".bin");
}

bool IsModeVariantTable(std::string_view path) {
    const int mode = g_TableMode;
    if (!ModeSuffix(mode) || !HasTableExtension(path)) return false;
    const std::string_view name = FileNameOf(path);
    for (const char* table : kVariantTables) {
        // The drop mode has no portal or weapon variants.
        if (mode == 4 && (EqualsNoCase(table, "Portal.bin") || EqualsNoCase(table, "ItemWeapon.bin")))
            continue;
        if (EqualsNoCase(name, table)) return true;
    }
    return false;
}

std::string MakeModeTableFileName(std::string_view path) {
    if (!IsModeVariantTable(path)) return {};
    std::string out(path.substr(0, path.size() - 4));
    out += ModeSuffix(g_TableMode);
    out += ".bin";
    return out;
}

CBinTableReader::CBinTableReader(size_t recordSize) : m_RecordSize(recordSize ? recordSize : 1) {}

CBinTableReader::~CBinTableReader() {
    Clear();
}

void CBinTableReader::Clear() {
    m_Data.clear();
    m_Data.shrink_to_fit();
    m_Count = 0;
}

TableRecord CBinTableReader::Record(size_t index) const {
    if (index >= m_Count) return {};
    return {m_Data.data() + index * m_RecordSize, m_RecordSize};
}

bool CBinTableReader::ReadRecords(FILE* file, int count) {
    return ReadStream(file, count < 0 ? kMaxRecordsPerRead : static_cast<size_t>(count));
}

bool CBinTableReader::ReadStream(FILE* file, size_t limit) {
    if (!file || std::feof(file)) return false;
    // A regular file is read in one go into room for what is left of it (one record more, to meet its
    // end); anything else in blocks of about a megabyte. The file's size only sizes the room: what counts
    // is what the reads return.
    size_t perBlock = std::max<size_t>(1, (1u << 20) / m_RecordSize);
    struct stat st {};
    const off_t here = ftello(file);
    if (here >= 0 && fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= here &&
        st.st_size - here <= INT32_MAX) {
        perBlock = std::min(limit, static_cast<size_t>(st.st_size - here) / m_RecordSize + 1);
        m_Data.reserve(m_Data.size() + perBlock * m_RecordSize);
    }
    size_t read = 0;
    while (read < limit) {
        const size_t want = std::min(perBlock, limit - read);
        const size_t old = m_Data.size();
        m_Data.resize(old + want * m_RecordSize);
        const size_t got = std::fread(m_Data.data() + old, 1, want * m_RecordSize, file);
        const size_t whole = got / m_RecordSize;
        m_Data.resize(old + whole * m_RecordSize);
        m_Count += whole;
        read += whole;
        if (got % m_RecordSize != 0) return false;
        if (whole < want) break;
    }
    return true;
}

std::string CBinTableReader::TranslatedPath(const char* path) {
    if (!path) return {};
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    const char* folder = features.GetString("TRANSMODEDIR");
    if (features.GetInt("TRANSMODE") != 0 && folder && folder[0]) {
        std::string copy = std::string(folder) + "\\data\\" + std::string(FileNameOf(path));
        if (win32::FileExists(copy)) return copy;
    }
    return path;
}

bool CBinTableReader::ReadFile(const char* path, int count) {
    if (!path) return false;
    const std::string source = TranslatedPath(path);
    FILE* f = OpenBinTableFile(source);
    if (!f) return false;
    const size_t before = m_Count;
    const bool ok = ReadRecords(f, count);
    std::fclose(f);
    if (!ok) LogShortBinTable(source, m_Count - before, m_RecordSize);
    return ok;
}

bool CBinTableReader::ReadWholeFile(const std::string& path, size_t limit) {
    FILE* f = OpenBinTableFile(path);
    if (!f) return false;
    const size_t before = m_Count;
    const bool ok = ReadStream(f, limit);
    std::fclose(f);
    if (!ok) LogShortBinTable(path, m_Count - before, m_RecordSize);
    return ok;
}

bool CBinTableReader::LoadInBlocks(const char* path,
                                   const std::function<void(const uint8_t* records, size_t count)>& take) {
    if (!path || !HasTableExtension(path)) return false;
    const std::string source = TranslatedPath(path);
    FILE* f = OpenBinTableFile(source);
    if (!f) return false;
    // About a megabyte of whole records per block: they are handed over while still in the caches.
    const size_t perBlock = std::max<size_t>(1, (1u << 20) / m_RecordSize);
    std::vector<uint8_t> block(perBlock * m_RecordSize);
    size_t taken = 0;
    bool whole = true;
    while (taken < kMaxRecordsPerRead) {
        const size_t want = std::min(perBlock, kMaxRecordsPerRead - taken);
        const size_t got = std::fread(block.data(), 1, want * m_RecordSize, f);
        const size_t records = got / m_RecordSize;
        if (records) take(block.data(), records);
        taken += records;
        if (got % m_RecordSize != 0) {
            whole = false;
            break;
        }
        if (records < want) break;
    }
    std::fclose(f);
    if (!whole) LogShortBinTable(source, taken, m_RecordSize);
    return whole;
}

bool CBinTableReader::ReadDirect(const std::string& path) {
    return HasTableExtension(path) && ReadWholeFile(path, SIZE_MAX);
}

bool CBinTableReader::Load(const char* path) {
    if (!path || !HasTableExtension(path)) return false;
    return ReadFile(path, -1);
}

bool CBinTableReader::LoadModeVariant(const char* path) {
    if (!path) return false;
    const std::string variant = MakeModeTableFileName(path);
    return Load(variant.empty() ? path : variant.c_str());
}

bool CBinTableReader::LoadDirect(const char* path) {
    return path && ReadDirect(path);
}

bool CBinTableReader::LoadModeVariantDirect(const char* path) {
    if (!path) return false;
    const std::string variant = MakeModeTableFileName(path);
    return ReadDirect(variant.empty() ? std::string(path) : variant);
}

bool CBinTableReader::LoadIfExists(const char* path) {
    if (!path || !win32::FileExists(path)) return false;
    return Load(path);
}

CBinTableSubRecordReader::CBinTableSubRecordReader(size_t recordSize, size_t subRecordSize)
    : CBinTableReader(recordSize), m_SubRecordSize(subRecordSize ? subRecordSize : 1) {}

CBinTableSubRecordReader::~CBinTableSubRecordReader() = default;

size_t CBinTableSubRecordReader::SubRecordCount(size_t record) const {
    return record < m_Lists.size() ? m_Lists[record].count : 0;
}

TableRecord CBinTableSubRecordReader::SubRecord(size_t record, size_t index) const {
    if (record >= m_Lists.size() || index >= m_Lists[record].count) return {};
    return {m_SubData.data() + (m_Lists[record].first + index) * m_SubRecordSize, m_SubRecordSize};
}

bool CBinTableSubRecordReader::LoadWithSubRecords(const char* path) {
    if (!path || !HasTableExtension(path)) return false;
    FILE* f = OpenBinTableFile(path);
    if (!f) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    ByteReader r(bytes.data(), bytes.size());
    while (r.Remaining() > 0) {
        if (r.Remaining() < m_RecordSize) {
            ClientLogOnce(std::string("subrecords-short:") + path,
                          "%s: the file ends inside a record after %zu whole records", path, m_Count);
            return false;
        }
        const size_t recordAt = r.Position();
        r.Skip(m_RecordSize);
        if (r.Remaining() < 4) break;  // no count: the record is not passed on
        const int32_t declared = r.I32();
        const size_t fit = r.Remaining() / m_SubRecordSize;
        size_t n = declared > 0 ? static_cast<size_t>(declared) : 0;
        bool cut = false;
        if (n > fit) {
            ClientLogOnce(std::string("subrecords:") + path,
                          "%s: a record claims %d sub-records, only %zu fit in the file", path, declared,
                          fit);
            n = fit;
            cut = true;
        }
        m_Data.insert(m_Data.end(), bytes.data() + recordAt, bytes.data() + recordAt + m_RecordSize);
        ++m_Count;
        m_Lists.push_back({m_SubData.size() / m_SubRecordSize, n});
        m_SubData.insert(m_SubData.end(), r.Current(), r.Current() + n * m_SubRecordSize);
        r.Skip(n * m_SubRecordSize);
        if (cut) return false;
    }
    return true;
}

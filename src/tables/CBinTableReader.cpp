#include "tables/CBinTableReader.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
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

// The whole file through the memory file. A missing file fails without a word (tables are optional);
// an empty one is a valid table of no records.
bool LoadTableFile(const std::string& path, EngineMemoryFile& file, bool& empty) {
    empty = false;
    const long long size = win32::FileExists(path) ? win32::FileSize(path) : -1;
    if (size < 0) return false;
    if (size == 0) {
        empty = true;
        return true;
    }
    return file.Load(path);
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
    m_File.reset();
    m_Count = 0;
}

TableRecord CBinTableReader::Record(size_t index) const {
    if (index >= m_Count) return {};
    return {Base() + index * m_RecordSize, m_RecordSize};
}

bool CBinTableReader::ReadRecords(FILE* file, int count) {
    if (!file || std::feof(file)) return false;
    Materialize();
    const size_t limit = count < 0 ? kMaxRecordsPerRead : static_cast<size_t>(count);
    // Large blocks instead of one read per record; the file is cut into records afterwards.
    const size_t perBlock = std::max<size_t>(1, (1u << 20) / m_RecordSize);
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

const uint8_t* CBinTableReader::Base() const {
    return m_File ? m_File->GetData() : m_Data.data();
}

void CBinTableReader::Materialize() {
    if (!m_File) return;
    m_Data.assign(m_File->GetData(), m_File->GetData() + m_Count * m_RecordSize);
    m_File.reset();
}

bool CBinTableReader::WholeRecords(const std::string& path, size_t size, size_t limit) const {
    const bool ok = size / m_RecordSize >= limit || size % m_RecordSize == 0;
    // The owners drop such a table whole; say so, since the game itself stays silent.
    if (!ok)
        ClientLogOnce("table-short:" + path,
                      "table %s: %zu bytes are not a whole number of %zu-byte records; the table is not used",
                      path.c_str(), size, m_RecordSize);
    return ok;
}

bool CBinTableReader::TakeRecords(const std::string& path, std::unique_ptr<EngineMemoryFile> file,
                                  size_t limit) {
    const size_t size = static_cast<size_t>(file->GetSize());
    const size_t whole = std::min(size / m_RecordSize, limit);
    const bool ok = WholeRecords(path, size, limit);
    if (m_Count == 0 && !m_File) {
        m_Data.clear();
        m_File = std::move(file);
    } else {
        Materialize();
        m_Data.insert(m_Data.end(), file->GetData(), file->GetData() + whole * m_RecordSize);
    }
    m_Count += whole;
    return ok;
}

bool CBinTableReader::ReadFile(const char* path, int count) {
    if (!path) return false;
    auto file = std::make_unique<EngineMemoryFile>();
    bool empty = false;
    const std::string source = TranslatedPath(path);
    if (!LoadTableFile(source, *file, empty)) return false;
    if (empty) return true;
    return TakeRecords(source, std::move(file), count < 0 ? kMaxRecordsPerRead : static_cast<size_t>(count));
}

bool CBinTableReader::ReadDirect(const std::string& path) {
    if (!HasTableExtension(path)) return false;
    auto file = std::make_unique<EngineMemoryFile>();
    bool empty = false;
    if (!LoadTableFile(path, *file, empty)) return false;
    if (empty) return true;
    return TakeRecords(path, std::move(file), SIZE_MAX);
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

bool CBinTableReader::LoadInBlocks(const char* path,
                                   const std::function<void(const uint8_t* records, size_t count)>& take) {
    if (!path || !HasTableExtension(path)) return false;
    const std::string source = TranslatedPath(path);
    const long long size = win32::FileExists(source) ? win32::FileSize(source) : -1;
    if (size < 0) return false;
    if (size == 0) return true;
    // About a megabyte of whole records per block: the pool keeps such buffers, and they fit the caches.
    const size_t perBlock = std::max<size_t>(1, (1u << 20) / m_RecordSize);
    size_t taken = 0;
    size_t bytes = 0;
    EngineMemoryFile file;
    const bool read = file.LoadInBlocks(source, perBlock * m_RecordSize, [&](const uint8_t* block, size_t n) {
        bytes += n;
        const size_t whole = std::min(n / m_RecordSize, kMaxRecordsPerRead - taken);
        if (whole) take(block, whole);
        taken += whole;
    });
    return read && WholeRecords(source, bytes, kMaxRecordsPerRead);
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
    EngineMemoryFile file;
    bool empty = false;
    if (!LoadTableFile(path, file, empty)) return false;
    if (empty) return true;
    Materialize();
    const uint8_t* bytes = file.GetData();
    ByteReader r(bytes, static_cast<size_t>(file.GetSize()));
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
        m_Data.insert(m_Data.end(), bytes + recordAt, bytes + recordAt + m_RecordSize);
        ++m_Count;
        m_Lists.push_back({m_SubData.size() / m_SubRecordSize, n});
        m_SubData.insert(m_SubData.end(), r.Current(), r.Current() + n * m_SubRecordSize);
        r.Skip(n * m_SubRecordSize);
        if (cut) return false;
    }
    return true;
}

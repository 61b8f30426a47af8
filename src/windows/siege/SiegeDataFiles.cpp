/*
 * Turns the bytes of siege files into records and keeps two lookup tables in memory. The Parse
 * functions hold no state: each walks its buffer with a ByteReader, checks the bytes left before a
 * record and returns what it has gathered when they run out. The tree and castle tables are
 * function-local statics shared by the whole process; records are added to them, looked up by key
 * or index, and stay until the matching Clear call.
 */
#include "windows/siege/SiegeDataFiles.h"

#include <array>
#include <cmath>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "tables/CBinTableReader.h"

namespace {

// Larger siege files than this are refused rather than read whole.
constexpr long long kMaxSiegeFileSize = 64ll << 20;

// x and y are read into locals first because C++ does not fix the order in which constructor
// arguments are evaluated; with three reads inside the call the components could change places.
D3DXVECTOR3 ReadVector(ByteReader& r) {
    const float x = r.F32(), y = r.F32();
    return D3DXVECTOR3(x, y, r.F32());
}

bool Finite(const D3DXVECTOR3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The count a file starts with, against what its bytes can hold.
uint32_t ReadCount(ByteReader& r, size_t minimumRecord, const std::string& name) {
    const uint32_t count = r.U32();
    if (!r.Ok()) {
        ClientLog("siege: %s has no record count", name.c_str());
        return 0;
    }
    // The limit comes from a division, so a huge count cannot overflow a product: with 100 bytes
    // left and 44-byte records it is 2, and a count of 3 is logged. The count is still returned
    // unchanged, so callers must check the remaining bytes in their own loops.
    if (minimumRecord > 0 && count > r.Remaining() / minimumRecord)
        ClientLog("siege: %s claims %u records, the file holds at most %zu", name.c_str(), count,
                  r.Remaining() / minimumRecord);
    return count;
}

void LogShort(const std::string& name, size_t kept) {
    ClientLog("siege: %s ends inside a record; kept %zu", name.c_str(), kept);
}

}  // namespace

// `out` is left empty on failure. A file that cannot be opened gives false without a log line,
// while a bad size or a failed read is logged. An empty file succeeds with an empty buffer.
bool ReadSiegeFile(const std::string& path, std::vector<uint8_t>* out) {
    out->clear();
    GemFileSystem& fs = GemFileSystem::Get();
    GemFile* file = fs.Open(path);
    if (!file) return false;
    const long long size = fs.GetSize(file);
    // Tested before the buffer grows, so a negative size is never cast to size_t and an oversized
    // file never causes the allocation.
    bool ok = size >= 0 && size <= kMaxSiegeFileSize;
    if (ok) {
        out->resize(static_cast<size_t>(size));
        ok = size == 0 || fs.Read(file, out->data(), out->size());
    }
    fs.Close(file);
    if (!ok) {
        ClientLog("siege: %s could not be read (%lld bytes)", path.c_str(), size);
        out->clear();
    }
    return ok;
}

std::vector<SiegePlacement> ParseSiegePlacements(const uint8_t* data, size_t size, const std::string& name) {
    std::vector<SiegePlacement> out;
    ByteReader r(data, size);
    const uint32_t count = ReadCount(r, kSiegePlacementSize, name);
    for (uint32_t i = 0; i < count; ++i) {
        // One record is a type word, three 12-byte vectors and the height offset: 4 + 36 + 4 = 44.
        // With the whole record checked here, the reads below need no checks of their own.
        if (r.Remaining() < kSiegePlacementSize) {
            LogShort(name, out.size());
            break;
        }
        SiegePlacement p;
        p.typeWord = r.U32();
        p.position = ReadVector(r);
        p.rotation = ReadVector(r);
        p.scale = ReadVector(r);
        p.heightOffset = r.I32();
        // The record has been read in full by now, so skipping it leaves the reader at the start
        // of the next one.
        if (!Finite(p.position) || !Finite(p.rotation) || !Finite(p.scale)) {
            ClientLogOnce("siege-nonfinite:" + name, "siege: %s record %u has a non-finite value; dropped",
                          name.c_str(), i);
            continue;
        }
        out.push_back(p);
    }
    return out;
}

std::map<uint32_t, std::vector<D3DXVECTOR3>> ParseSiegePointLists(const uint8_t* data, size_t size,
                                                                  const std::string& name) {
    std::map<uint32_t, std::vector<D3DXVECTOR3>> out;
    ByteReader r(data, size);
    // 8 bytes is the smallest possible list: a key and a point count of zero.
    const uint32_t lists = ReadCount(r, 8, name);
    for (uint32_t i = 0; i < lists; ++i) {
        if (r.Remaining() < 8) {
            LogShort(name, out.size());
            return out;
        }
        const uint32_t key = r.U32();
        const uint32_t points = r.U32();
        // A key that occurs twice shares one list, with the later points appended. A list without
        // points still leaves an empty entry.
        std::vector<D3DXVECTOR3>& list = out[key];
        for (uint32_t k = 0; k < points; ++k) {
            if (r.Remaining() < 12) {
                LogShort(name, list.size());
                return out;
            }
            const D3DXVECTOR3 p = ReadVector(r);
            if (Finite(p)) list.push_back(p);
        }
    }
    return out;
}

std::vector<std::pair<uint32_t, std::vector<SiegeBuildingTreeEntry>>> ParseSiegeBuildingTrees(
    const uint8_t* data, size_t size, const std::string& name) {
    // Pairs in a vector keep the file order and let a key occur more than once, unlike the map of
    // the point lists.
    std::vector<std::pair<uint32_t, std::vector<SiegeBuildingTreeEntry>>> out;
    ByteReader r(data, size);
    const uint32_t trees = ReadCount(r, 8, name);
    for (uint32_t i = 0; i < trees; ++i) {
        if (r.Remaining() < 8) {
            LogShort(name, out.size());
            return out;
        }
        const uint32_t key = r.U32();
        const uint32_t entries = r.U32();
        std::vector<SiegeBuildingTreeEntry> list;
        bool whole = true;
        for (uint32_t k = 0; k < entries; ++k) {
            if (r.Remaining() < kSiegeTreeEntrySize) {
                whole = false;
                break;
            }
            SiegeBuildingTreeEntry e;
            // The file order is not the struct order: fourthText is the first of the four 50-byte
            // strings and thirdText the last. 8 + 4 * 50 gives the 208 bytes checked above.
            e.status = r.U32();
            e.value = r.U32();
            e.fourthText = r.FixedString(50);
            e.modelName = r.FixedString(50);
            e.effectName = r.FixedString(50);
            e.thirdText = r.FixedString(50);
            list.push_back(std::move(e));
        }
        // A tree cut short keeps its whole entries.
        out.emplace_back(key, std::move(list));
        // The cut tree is already in `out`, so the logged number includes it even when none of its
        // entries was whole.
        if (!whole) {
            LogShort(name, out.size());
            return out;
        }
    }
    return out;
}

std::vector<SiegeNpcPositionRecord> ParseSiegeNpcPositions(const uint8_t* data, size_t size,
                                                           const std::string& name) {
    std::vector<SiegeNpcPositionRecord> out;
    ByteReader r(data, size);
    const uint32_t count = ReadCount(r, kSiegeNpcPositionSize, name);
    for (uint32_t i = 0; i < count; ++i) {
        if (r.Remaining() < kSiegeNpcPositionSize) {
            LogShort(name, out.size());
            break;
        }
        SiegeNpcPositionRecord rec;
        rec.key = r.U32();
        for (int32_t& f : rec.fields) f = r.I32();
        out.push_back(rec);
    }
    return out;
}

namespace {

std::array<std::map<uint32_t, SiegeTreeNode>, kSiegeTreeCastleTypes>& TreeTable() {
    static std::array<std::map<uint32_t, SiegeTreeNode>, kSiegeTreeCastleTypes> table;
    return table;
}

std::array<SiegeCastleTableRecord, kSiegeCastleTableSize>& CastleTable() {
    static std::array<SiegeCastleTableRecord, kSiegeCastleTableSize> table{};
    return table;
}
// Kept apart from the records because an unfilled record reads as kind 0 and index 0, just as a
// loaded one can.
std::array<bool, kSiegeCastleTableSize>& CastleTableUsed() {
    static std::array<bool, kSiegeCastleTableSize> used{};
    return used;
}

constexpr size_t kTableRecordSize = 16;

}  // namespace

bool AddSiegeBuildingTreeRecord(uint32_t castleType, uint32_t typeWord, uint32_t prerequisite,
                                uint32_t value) {
    if (castleType >= kSiegeTreeCastleTypes) return false;
    // Records with the same castle type and type word share a node. The first sets the value and
    // each adds its prerequisite: (1, 7, 3, 50) and then (1, 7, 4, 60) leave value 50 and
    // prerequisites 3 and 4. A prerequisite of 0 adds nothing.
    auto [it, added] = TreeTable()[castleType].try_emplace(typeWord);
    if (added) it->second.value = value;
    if (prerequisite != 0) it->second.prerequisites.push_back(prerequisite);
    return true;
}

bool AddSiegeBuildingTreeRecords(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    // Fewer than 16 trailing bytes are ignored. Records taken before a refused one stay in the
    // table.
    while (r.Remaining() >= kTableRecordSize) {
        const uint32_t castleType = r.U32();
        const uint32_t typeWord = r.U32();
        const uint32_t prerequisite = r.U32();
        const uint32_t value = r.U32();
        if (!AddSiegeBuildingTreeRecord(castleType, typeWord, prerequisite, value)) {
            ClientLog("siege: building-tree table record for castle type %u refused; the rest is not loaded",
                      castleType);
            return false;
        }
    }
    return true;
}

// The table is not cleared first, so loading twice appends the same prerequisites again; call
// ClearSiegeBuildingTreeTable before a reload.
bool LoadSiegeBuildingTreeTable(const char* dataFolder) {
    const std::string path = std::string(dataFolder ? dataFolder : "") + "\\SiegeBuildingTree.bin";
    CBinTableReader reader(kTableRecordSize);
    const bool loaded = reader.Load(path.c_str());
    // Records the reader holds are taken even if Load reported failure; the return value only
    // passes that result on.
    for (TableRecord rec : reader.Records()) {
        ByteReader r(rec.data(), rec.size());
        const uint32_t castleType = r.U32();
        const uint32_t typeWord = r.U32();
        const uint32_t prerequisite = r.U32();
        const uint32_t value = r.U32();
        if (!AddSiegeBuildingTreeRecord(castleType, typeWord, prerequisite, value)) {
            ClientLog("siege: %s: castle type %u refused; the rest is not loaded", path.c_str(), castleType);
            return false;
        }
    }
    return loaded;
}

void GetSiegeTreeBuildingIds(uint32_t castleType, std::vector<uint32_t>* out) {
    out->clear();
    if (castleType >= kSiegeTreeCastleTypes) return;
    for (const auto& [type, node] : TreeTable()[castleType]) out->push_back(type);
}

// The pointer stays valid while more records are added, since std::map does not move its nodes,
// but not after the table is cleared.
const SiegeTreeNode* FindSiegeTreeNode(uint32_t castleType, uint32_t typeWord) {
    if (castleType >= kSiegeTreeCastleTypes) return nullptr;
    const auto& table = TreeTable()[castleType];
    auto it = table.find(typeWord);
    return it == table.end() ? nullptr : &it->second;
}

void ClearSiegeBuildingTreeTable() {
    for (auto& table : TreeTable()) table.clear();
}

void AddSiegeCastleTableRecords(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    while (r.Remaining() >= kTableRecordSize) {
        SiegeCastleTableRecord rec;
        rec.kind = r.U32();
        rec.castleIndex = r.U32();
        rec.values[0] = r.U32();
        rec.values[1] = r.U32();
        // Tested only after all 16 bytes are read, so the next pass starts on a record boundary.
        if (rec.kind != 0) continue;
        if (rec.castleIndex >= kSiegeCastleTableSize) {
            ClientLogOnce("siege-castle-table-index",
                          "siege: castle table index %u is beyond the table; ignored", rec.castleIndex);
            continue;
        }
        // A later record for the same castle index replaces the earlier one.
        CastleTable()[rec.castleIndex] = rec;
        CastleTableUsed()[rec.castleIndex] = true;
    }
}

bool LoadSiegeCastleTable(const char* dataFolder) {
    const std::string path = std::string(dataFolder ? dataFolder : "") + "\\SiegeCastle.bin";
    CBinTableReader reader(kTableRecordSize);
    const bool loaded = reader.Load(path.c_str());
    for (TableRecord rec : reader.Records()) AddSiegeCastleTableRecords(rec.data(), rec.size());
    return loaded;
}

const SiegeCastleTableRecord* FindSiegeCastleTableRecord(uint32_t castleIndex) {
    if (castleIndex >= kSiegeCastleTableSize || !CastleTableUsed()[castleIndex]) return nullptr;
    return &CastleTable()[castleIndex];
}

void ClearSiegeCastleTable() {
    CastleTable() = {};
    CastleTableUsed() = {};
}

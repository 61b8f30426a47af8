/*
 * Reads equipment definition files into numbered look lists and puts the meshes they name on an
 * actor or takes them off. Load passes a file's bytes to LoadFromBytes, which builds lists of
 * records; a record has four parts, and a part has meshes with their materials. EquipDefinitionSet
 * keeps such lists by key and finds a part by key, list, record and part number. The part's Apply
 * and Remove then work on the actor through ActorModelPort, and do nothing without a port or an
 * actor.
 */
#include "item/EquipDef.h"

#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"
#include "entity/ActorModelPort.h"
#include "tables/CStyleTable.h"

// This order is shared with kRaceSexCodes and kPlayerDefinitionKeys: index 4 is am.ief, AM and
// 0x170480. An entry added to one must go to the same position in the others.
const char* const kPlayerDefinitionFiles[kPlayerDefinitionCount] = {
    "km.ief", "kw.ief", "wm.ief", "ww.ief", "am.ief", "aw.ief", "nm.ief", "nw.ief",
    "zm.ief", "zw.ief", "em.ief", "ew.ief", "",       "",       "dm.ief", "dw.ief"};
const char* const kMountDefinitionFiles[kMountDefinitionCount] = {
    "m_v_horse.ief", "m_v_unicon.ief",    "m_v_wolf.ief",   "m_v_lizard.ief", "m_v_dragon.ief",
    "m_v_tiger.ief", "m_v_horse_all.ief", "m_v_spider.ief", "m_v_rhino.ief"};
const char* const kPetDefinitionFiles[kPetDefinitionCount] = {"p_cat.ief",    "p_bear.ief", "p_rabbit.ief",
                                                              "p_monkey.ief", "p_puma.ief", "p_dragon.ief",
                                                              "p_hawk.ief",   "p_maid.ief", "p_duck.ief"};
const char* const kEtcDefinitionFiles[kEtcDefinitionCount] = {
    "m_etc_ashukeln_A.ief", "m_etc_ashukeln_B.ief", "m_etc_ashukeln_C.ief",
    "m_etc_brine_A.ief",    "m_etc_brine_B.ief",    "m_etc_brine_C.ief",
    "m_etc_simeck_A.ief",   "m_etc_simeck_B.ief",   "m_etc_simeck_C.ief"};
const char* const kRaceSexCodes[kPlayerDefinitionCount] = {"KM", "KW", "WM", "WW", "AM", "AW", "NM", "NW",
                                                           "ZM", "ZW", "EM", "EW", "",   "",   "DM", "DW"};

namespace {

constexpr int32_t kPlayerDefinitionKeys[kPlayerDefinitionCount] = {
    0x170180, 0x170100, 0x170280, 0x170200, 0x170480, 0x170400, 0x170880, 0x170800,
    0x171080, 0x171000, 0x172080, 0x172000, 0x174080, 0x174000, 0x178080, 0x178000};
// Positions match kMountDefinitionFiles, not the size of the key: index 5 is m_v_tiger.ief with
// key 0xFF00, and index 6 is m_v_horse_all.ief with 0x10.
constexpr int32_t kMountDefinitionKeys[kMountDefinitionCount] = {0x100,  0x200, 0x400,  0x800, 0x8000,
                                                                 0xFF00, 0x10,  0x2000, 0x1000};

std::string EquipUpperName(const std::string& name) {
    std::string upper = name;
    // Only the letters a to z change, so the result does not depend on the locale and other bytes
    // stay as they are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// The last three characters of a material name; the whole name when it is shorter.
std::string EquipMaterialSuffix(const std::string& name) {
    return name.size() <= 3 ? name : name.substr(name.size() - 3);
}

// Smallest encodings: a record is an id and four empty parts, a mesh entry a name and a count.
constexpr size_t kMinRecordBytes = 4 + EquipRecord::kPartCount * 8;
constexpr size_t kMinMeshEntryBytes = 8;
constexpr size_t kMinStringBytes = 4;

bool ReadIefString(ByteReader& in, std::string& out) {
    if (!in.LengthString(out, EquipSlotLists::kMaxStringLength)) return false;
    // The text ends at its first zero byte, whatever the stored length says.
    out.resize(strnlen(out.c_str(), out.size()));
    return true;
}

// A count that cannot exceed what the rest of the file could hold.
bool ReadIefCount(ByteReader& in, size_t minBytesEach, int32_t& count) {
    count = in.I32();
    // With 100 bytes left and 36 per record, a count of 2 passes and 3 fails, before a caller
    // sizes a vector or loops by it. Dividing the remaining bytes avoids the overflow a
    // multiplication could have.
    return in.Ok() && count >= 0 && static_cast<size_t>(count) <= in.Remaining() / minBytesEach;
}

// A part is stored as its name, a mesh count and, per mesh, a name, a material count and the
// material names. A failure returns at once with the part half filled, so the caller must discard
// it.
bool ReadIefPart(ByteReader& in, EquipPart& part) {
    if (!ReadIefString(in, part.m_Name)) return false;
    int32_t meshCount = 0;
    if (!ReadIefCount(in, kMinMeshEntryBytes, meshCount)) return false;
    part.m_Meshes.resize(static_cast<size_t>(meshCount));
    for (EquipMeshEntry& entry : part.m_Meshes) {
        if (!ReadIefString(in, entry.m_MeshName)) return false;
        int32_t materialCount = 0;
        if (!ReadIefCount(in, kMinStringBytes, materialCount)) return false;
        entry.m_Materials.resize(static_cast<size_t>(materialCount));
        for (std::string& material : entry.m_Materials)
            if (!ReadIefString(in, material)) return false;
    }
    return true;
}

}  // namespace

void ReportEquipError(const std::string& message, int line) {
    // The exception object is constructed here without a throw statement, and the callers have
    // code for going on after the report: the key getters return -1.
    HalixException(10, message, "no function info", "EquipDef", line);
}

void EquipPart::Apply(HalixActorInst* actor) const {
    ActorModelPort* port = ActorModelPort::Get();
    if (!port || !actor) return;
    for (const EquipMeshEntry& entry : m_Meshes) {
        const std::string mesh = EquipUpperName(entry.m_MeshName);
        // Attaching is tried first, and the mesh is loaded only when that fails. Remove
        // upper-cases the name in the same way, so both address the same mesh.
        if (!port->AttachMesh(actor, mesh)) port->LoadMesh(actor, mesh);
        const std::vector<std::string> current = port->GetMeshMaterials(actor, mesh);
        // A differing material count is reported, but the matching below still runs; it goes by
        // name endings, not by position, so it needs no equal counts.
        if (current.size() != entry.m_Materials.size()) {
            char text[1200];
            std::snprintf(text, sizeof text, "Mesh:%s - %d == %d - Data Invalid!", mesh.c_str(),
                          static_cast<int>(current.size()), static_cast<int>(entry.m_Materials.size()));
            ReportEquipError(text, __LINE__);
        }
        // Each wanted material replaces the first one on the mesh that ends in the same three
        // characters under a different name: body_b_001 replaces body_a_001. The names in current
        // were read before any change, so later rounds still compare with the old ones.
        for (const std::string& wanted : entry.m_Materials) {
            const std::string suffix = EquipMaterialSuffix(wanted);
            for (const std::string& name : current) {
                if (name == wanted || EquipMaterialSuffix(name) != suffix) continue;
                port->ChangeMaterial(actor, name, wanted);
                break;
            }
        }
    }
}

void EquipPart::Remove(HalixActorInst* actor) const {
    ActorModelPort* port = ActorModelPort::Get();
    if (!port || !actor) return;
    for (const EquipMeshEntry& entry : m_Meshes) port->DetachMesh(actor, EquipUpperName(entry.m_MeshName));
}

EquipRecord::EquipRecord() {
    static constexpr const char* kNames[kPartCount] = {"Upper Body", "Lower Body", "Glove", "Boots"};
    // These names hold only until a file is read, since ReadIefPart overwrites them with the
    // stored ones.
    for (int i = 0; i < kPartCount; ++i) m_Parts[static_cast<size_t>(i)].m_Name = kNames[i];
}

const EquipPart* EquipRecord::GetPart(int index) const {
    if (index < 0 || index >= kPartCount) return nullptr;
    return &m_Parts[static_cast<size_t>(index)];
}

EquipSlotLists::EquipSlotLists() {
    for (int i = 0; i < kListCount; ++i) m_Lists[static_cast<size_t>(i)].m_Number = i;
}

bool EquipSlotLists::Load(const std::string& path) {
    EngineMemoryFile file;
    if (!file.Load(path)) return false;
    const bool ok = LoadFromBytes(file.GetData(), static_cast<size_t>(file.GetSize()), path);
    // The parsed strings are copies, so the file buffer can go once LoadFromBytes returns.
    file.Close();
    return ok;
}

bool EquipSlotLists::LoadFromBytes(const uint8_t* data, size_t size, const std::string& name) {
    ByteReader in(data, size);
    // Everything is parsed into local lists, which replace the members only at the end. A
    // malformed file therefore leaves the earlier content untouched.
    std::array<LookList, kListCount> lists;
    for (int i = 0; i < kListCount; ++i) lists[static_cast<size_t>(i)].m_Number = i;

    std::string header;
    // The header has to be read to reach the list count behind it; its text is not used.
    bool ok = ReadIefString(in, header);
    int32_t listCount = ok ? in.I32() : 0;
    ok = ok && in.Ok() && listCount >= 0;
    // Too many lists are reported but still read. The range test on each list's number keeps them
    // from being stored outside the array.
    if (ok && listCount > kListCount) ReportEquipError("Wrong Container Size!", __LINE__);
    // One flag runs through both loops: the first failed read clears it, and no further list or
    // record is started.
    for (int32_t i = 0; ok && i < listCount; ++i) {
        const int32_t number = in.I32();
        int32_t recordCount = 0;
        ok = in.Ok() && ReadIefCount(in, kMinRecordBytes, recordCount);
        // A list outside 0-11 is read past and dropped.
        const bool keep = number >= 0 && number < kListCount;
        if (ok && !keep)
            ClientLogOnce("ief-list-" + name, "%s: look list %d outside 0-11 dropped", name.c_str(),
                          static_cast<int>(number));
        for (int32_t r = 0; ok && r < recordCount; ++r) {
            auto record = std::make_unique<EquipRecord>();
            record->m_Id = in.I32();
            for (EquipPart& part : record->m_Parts) ok = ok && in.Ok() && ReadIefPart(in, part);
            // Records are appended, so when a list number occurs twice in a file, the second block
            // continues the numbering of the first: after 10 records, its first becomes number 11.
            // A dropped list's records are still parsed, because the next list starts right behind
            // them.
            if (ok && keep) lists[static_cast<size_t>(number)].m_Records.push_back(std::move(record));
        }
    }
    if (!ok) {
        ClientLogOnce("ief-bad-" + name, "%s: malformed equipment definition file (at byte %zu)",
                      name.c_str(), in.Position());
        return false;
    }
    m_Lists = std::move(lists);
    return true;
}

const EquipRecord* EquipSlotLists::GetRecord(int list, int number) const {
    if (list < 0 || list >= kListCount) return nullptr;
    const auto& records = m_Lists[static_cast<size_t>(list)].m_Records;
    // Record numbers start at 1: number 1 is the element at index 0, and number 0 finds nothing.
    if (number < 1 || static_cast<size_t>(number) > records.size()) return nullptr;
    return records[static_cast<size_t>(number - 1)].get();
}

int EquipSlotLists::GetRecordCount(int list) const {
    if (list < 0 || list >= kListCount) return 0;
    return static_cast<int>(m_Lists[static_cast<size_t>(list)].m_Records.size());
}

bool EquipDefinitionSet::Insert(ListMap& map, int32_t key, std::unique_ptr<EquipSlotLists> lists) {
    // A key already present keeps its lists; the new ones are destroyed and the result is false.
    return map.emplace(key, std::move(lists)).second;
}

// The record comes before the list here, while GetRecord takes the list first. Both are ints, so
// the compiler does not notice a swap. An unknown key, list, record or part gives null.
const EquipPart* EquipDefinitionSet::PartOf(const ListMap& map, int32_t key, int record, int list, int part) {
    auto it = map.find(key);
    if (it == map.end() || !it->second) return nullptr;
    const EquipRecord* r = it->second->GetRecord(list, record);
    return r ? r->GetPart(part) : nullptr;
}

const EquipPart* EquipDefinitionSet::GetPlayerPart(int32_t modelCode, int record, int list, int part) const {
    return PartOf(m_Players, modelCode, record, list, part);
}

const EquipPart* EquipDefinitionSet::GetPetPart(int32_t petKey, int record, int list, int part) const {
    return PartOf(m_Pets, petKey, record, list, part);
}

const EquipPart* EquipDefinitionSet::GetMountPart(int32_t mountKey, int record, int part) const {
    // Mount looks are taken from list 0 only, so callers pass no list.
    return PartOf(m_Mounts, mountKey, record, 0, part);
}

const EquipPart* EquipDefinitionSet::GetEtcPart(int32_t key, int record, int list, int part) const {
    return PartOf(m_Etc, key, record, list, part);
}

const EquipPart* EquipDefinitionSet::GetDefaultPart(int record, int part) const {
    // The defaults are a single set without a key, and only its list 0 is used.
    const EquipRecord* r = m_Defaults.GetRecord(0, record);
    return r ? r->GetPart(part) : nullptr;
}

const EquipSlotLists* EquipDefinitionSet::FindMount(int32_t mountKey) const {
    auto it = m_Mounts.find(mountKey);
    return it == m_Mounts.end() ? nullptr : it->second.get();
}

int32_t GetPlayerDefinitionKey(int index) {
    if (index >= 0 && index < kPlayerDefinitionCount) return kPlayerDefinitionKeys[index];
    // The -1 returned after the report is none of the keys in the table.
    ReportEquipError("Invalid Index!", __LINE__);
    return -1;
}

int32_t GetMountDefinitionKey(int index) {
    if (index >= 0 && index < kMountDefinitionCount) return kMountDefinitionKeys[index];
    ReportEquipError("Invalid Index!", __LINE__);
    return -1;
}

int32_t GetPetDefinitionKey(int index) {
    // Pets have no key table: the key is the position in kPetDefinitionFiles, so reordering that
    // array changes the keys.
    if (index >= 0 && index < kPetDefinitionCount) return index;
    ReportEquipError("Invalid Index!", __LINE__);
    return -1;
}

int GetLookListOfGroup(int32_t group) {
    // Only four groups have a list of their own, such as group 17 with list 11. All others share
    // list 0, so the result does not tell an unknown group from one that belongs there.
    switch (group) {
        case 3:
            return 1;
        case 4:
            return 2;
        case 11:
            return 6;
        case 17:
            return 11;
        default:
            return 0;
    }
}

std::string GetRaceSexCode(int32_t modelCode) {
    const int index = GetRaceSexIndex(modelCode);
    // A negative index gives an empty string and is never used to read the array.
    return index < 0 ? std::string() : std::string(kRaceSexCodes[index]);
}

#pragma once
// Equipment definitions: for each model, the mesh files of every look and the materials on them,
// read from the ".ief" files under "\model\player\ief\".
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class HalixActorInst;

struct EquipMeshEntry {
    std::string m_MeshName;
    std::vector<std::string> m_Materials;
};

class EquipPart {
public:
    // Attaches (or loads) each mesh and puts the entry's materials on it.
    void Apply(HalixActorInst* actor) const;
    // Detaches each mesh; materials stay as they are.
    void Remove(HalixActorInst* actor) const;

    std::string m_Name;
    std::vector<EquipMeshEntry> m_Meshes;
};

class EquipRecord {
public:
    static constexpr int kPartCount = 4;

    EquipRecord();

    // Null for an index outside 0-3.
    const EquipPart* GetPart(int index) const;

    int32_t m_Id = 0;
    std::array<EquipPart, kPartCount> m_Parts;
};

class EquipSlotLists {
public:
    static constexpr int kListCount = 12;
    // Longest string the format allows.
    static constexpr int32_t kMaxStringLength = 1023;

    EquipSlotLists();

    // Reads one .ief file; false when it cannot be read or is malformed (the lists stay empty).
    bool Load(const std::string& path);
    // Parses a file's bytes; what Load does after reading the file.
    bool LoadFromBytes(const uint8_t* data, size_t size, const std::string& name);

    // Record number from 1; null for a list outside 0-11 or a number outside the list.
    const EquipRecord* GetRecord(int list, int number) const;
    int GetRecordCount(int list) const;

private:
    struct LookList {
        int32_t m_Number = 0;
        std::vector<std::unique_ptr<EquipRecord>> m_Records;
    };
    std::array<LookList, kListCount> m_Lists;
};

class EquipDefinitionSet {
public:
    using ListMap = std::map<int32_t, std::unique_ptr<EquipSlotLists>>;

    // Stores the lists under the key unless the key is taken; false (lists dropped) when it is.
    static bool Insert(ListMap& map, int32_t key, std::unique_ptr<EquipSlotLists> lists);

    const EquipPart* GetPlayerPart(int32_t modelCode, int record, int list, int part) const;
    const EquipPart* GetPetPart(int32_t petKey, int record, int list, int part) const;
    const EquipPart* GetMountPart(int32_t mountKey, int record, int part) const;
    const EquipPart* GetEtcPart(int32_t key, int record, int list, int part) const;
    const EquipPart* GetDefaultPart(int record, int part) const;
    const EquipSlotLists* FindMount(int32_t mountKey) const;

    ListMap m_Players;
    ListMap m_Mounts;
    ListMap m_Pets;
    ListMap m_Etc;
    EquipSlotLists m_Defaults;

private:
    static const EquipPart* PartOf(const ListMap& map, int32_t key, int record, int list, int part);
};

// File lists in load order; a player index without a file has an empty name.
constexpr int kPlayerDefinitionCount = 16;
constexpr int kMountDefinitionCount = 9;
constexpr int kPetDefinitionCount = 9;
constexpr int kEtcDefinitionCount = 9;
extern const char* const kPlayerDefinitionFiles[kPlayerDefinitionCount];
extern const char* const kMountDefinitionFiles[kMountDefinitionCount];
extern const char* const kPetDefinitionFiles[kPetDefinitionCount];
extern const char* const kEtcDefinitionFiles[kEtcDefinitionCount];
// The two-letter race/sex codes by race/sex index; empty for 12 and 13.
extern const char* const kRaceSexCodes[kPlayerDefinitionCount];

// Key of a file index; -1 (reported) for an index outside the list.
int32_t GetPlayerDefinitionKey(int index);
int32_t GetMountDefinitionKey(int index);
int32_t GetPetDefinitionKey(int index);
// The look list of an item group (attribute 1).
int GetLookListOfGroup(int32_t group);
// The race/sex code of a player model code; empty for any other value.
std::string GetRaceSexCode(int32_t modelCode);

// Files an engine error record of the equipment code (it does not stop the operation).
void ReportEquipError(const std::string& message, int line);

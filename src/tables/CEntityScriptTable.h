#pragma once
// Every entity type's script, read from the entity script files and found by type word.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/CBinTableReader.h"
#include "tables/EntityScript.h"

class AnimationNameTable;

class CEntityScriptTable {
public:
    using TypeMap = std::map<uint32_t, std::unique_ptr<EntityScript>>;

    // Creates the animation name table, then loads the scripts that do not depend on the world.
    explicit CEntityScriptTable(const char* dataFolder);
    ~CEntityScriptTable();
    CEntityScriptTable(const CEntityScriptTable&) = delete;
    CEntityScriptTable& operator=(const CEntityScriptTable&) = delete;

    // Monster, magic box, craft resource, guard, NPC, portal and statue scripts; stops at the
    // first file that fails. False when already loaded or when a file failed.
    bool LoadWorldScripts(const char* dataFolder);
    bool WorldScriptsLoaded() const { return m_WorldScriptsLoaded; }

    const EntityScript* FindScript(uint32_t typeWord) const;
    const TypeMap* GetKindScripts(uint32_t kind) const;
    const EntityScript* FindKind62ScriptByValue(int32_t value) const;
    bool GetAddOnBuildingTypes(uint32_t addOnCode, std::vector<uint32_t>& out) const;
    const BillboardLODEntry* FindBillboardLOD(std::string_view name) const;
    // The names of all billboard records, in name order.
    void GetBillboardNames(std::vector<std::string>* out) const;

    // False when the type word already has a script (the first one stays).
    bool RegisterScript(uint32_t typeWord, std::unique_ptr<EntityScript> script);

    // One record of each file; used by the loaders.
    void AddMonsterRecord(const uint8_t* rec, size_t size);
    void AddMagicBoxRecord(const uint8_t* rec, size_t size);
    void AddCraftResourceRecord(const uint8_t* rec, size_t size);
    void AddSiegeNpcGuardRecord(const uint8_t* rec, size_t size);
    void AddNpcRecord(const uint8_t* rec, size_t size);
    void AddPortalRecord(const uint8_t* rec, size_t size);
    void AddStatueRecord(const uint8_t* rec, size_t size);
    void AddEtcRecord(const uint8_t* rec, size_t size);
    void AddPlayerRecord(const uint8_t* rec, size_t size, const std::vector<TableRecord>& animations);
    void AddPetAsItemRecord(const uint8_t* rec, size_t size);
    void AddEtcSoundRecord(const uint8_t* rec, size_t size);
    void AddTriggerRecord(const uint8_t* rec, size_t size);
    void AddMagicDoorRecord(const uint8_t* rec, size_t size);
    void AddSiegeBuildingRecord(const uint8_t* rec, size_t size);
    void AddSiegeWeaponRecord(const uint8_t* rec, size_t size);
    void AddBillboardLODRecord(const uint8_t* rec, size_t size);
    void AddTrapRecord(const uint8_t* rec, size_t size);

    static constexpr uint32_t kPetAsItemKind = 62;

private:
    std::map<uint32_t, TypeMap> m_Scripts;
    bool m_WorldScriptsLoaded = false;
    std::map<uint32_t, std::vector<uint32_t>> m_AddOnBuildings;
    std::map<std::string, std::unique_ptr<BillboardLODEntry>> m_BillboardLODs;
    std::unique_ptr<AnimationNameTable> m_AnimationNames;
};

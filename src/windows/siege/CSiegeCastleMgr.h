#pragma once
// The client's model of the siege castles: castle sites from the binder file, castle layouts, the
// building trees, and one CSiegeCastle per castle the server opened. Every change is reported to the
// event processor, which makes the scene entities; geometry goes through the calculator.
// Failures are results (null, false) with a log line.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windows/siege/SiegeRecords.h"

class CEntityScriptTable;
class CSiegeCastle;

class SeigeCastleCalculateHelper {
public:
    virtual ~SeigeCastleCalculateHelper() = default;
    virtual bool AdjustToGround(D3DXVECTOR3* /*position*/) { return false; }
    virtual bool LocalToWorld(const D3DXVECTOR3& /*origin*/, const D3DXVECTOR3& /*rotation*/,
                              D3DXVECTOR3* /*point*/) {
        return false;
    }
    virtual bool WorldToLocal(const D3DXVECTOR3& /*origin*/, const D3DXVECTOR3& /*rotation*/,
                              D3DXVECTOR3* /*point*/) {
        return false;
    }

protected:
    std::string m_Name;
};

class SiegeCastleInstance_EventProcessor {
public:
    virtual ~SiegeCastleInstance_EventProcessor() = default;
    virtual void OnBuildingAppear(const HalixID2& /*key*/, const D3DXVECTOR3& /*position*/,
                                  const D3DXVECTOR3& /*rotation*/, uint32_t /*instance*/) {}
    virtual void OnBuildingDisappear(const HalixID2& /*key*/) {}
    virtual void OnBuildingLookChange(const HalixID2& /*key*/, uint32_t /*instance*/) {}
    virtual void OnCastleEnterView(CSiegeCastle* /*castle*/) {}
    virtual void OnCastleLeaveView(CSiegeCastle* /*castle*/) {}
    virtual void OnMainCenterCreated(CSiegeCastle* /*castle*/) {}
    virtual void OnMainCenterReset(CSiegeCastle* /*castle*/) {}
    virtual void OnMainCenterStatusChanged(CSiegeCastle* /*castle*/, uint32_t /*from*/, uint32_t /*to*/) {}
    virtual void OnDoorStatusChanged(CSiegeCastle* /*castle*/, uint32_t /*door*/, uint32_t /*from*/,
                                     uint32_t /*to*/) {}
    virtual void OnDoorRemoved(CSiegeCastle* /*castle*/, uint32_t /*door*/) {}
    virtual void OnSubBuildingAdded(CSiegeCastle* /*castle*/, uint32_t /*index*/, uint32_t /*typeWord*/) {}
    virtual void OnSubBuildingStatusChanged(CSiegeCastle* /*castle*/, uint32_t /*index*/, uint32_t /*from*/,
                                            uint32_t /*to*/) {}
    virtual void OnSubBuildingRemoved(CSiegeCastle* /*castle*/, uint32_t /*index*/) {}

protected:
    std::string m_Name;
};

// The static shape of one castle type, relative to the castle site.
class CSiegeCastleLayout {
public:
    virtual ~CSiegeCastleLayout() = default;

    // Reads a layout file and, when given, a point-list file (packed-file layer). False when the
    // layout file was not read.
    bool Load(const char* buildingPath, const char* pointPath);
    // The records of a layout file, sorted by kind and building type.
    void AddPlacements(const std::vector<SiegePlacement>& records);
    void AddPointLists(const std::map<uint32_t, std::vector<D3DXVECTOR3>>& lists);

    const SiegePlacement& GetCenterRecord() const { return m_Center; }
    bool GetDoorRecord(uint32_t door, SiegePlacement* out) const;
    bool GetBinderRecord(uint32_t binder, SiegePlacement* out) const;
    std::vector<uint32_t> GetDoorNumbers() const;
    std::vector<uint32_t> GetBinderNumbers() const;
    const std::vector<SiegePlacement>& GetObjectRecords() const { return m_Objects; }
    bool GetObjectRecord(size_t position, SiegePlacement* out) const;
    bool GetPath(uint32_t key, std::vector<D3DXVECTOR3>* out) const;

private:
    std::vector<SiegePlacement> m_Objects;
    std::map<uint32_t, SiegePlacement> m_Binders;
    std::map<uint32_t, SiegePlacement> m_Doors;
    SiegePlacement m_Center;
    std::map<uint32_t, std::vector<D3DXVECTOR3>> m_Paths;
};

class CSiegeBuildingTree {
public:
    explicit CSiegeBuildingTree(uint32_t typeWord) : m_TypeWord(typeWord) {}
    uint32_t GetTypeWord() const { return m_TypeWord; }
    // The first entry of a status wins.
    void AddEntry(const SiegeBuildingTreeEntry& entry) { m_Entries.try_emplace(entry.status, entry); }
    bool Contains(uint32_t status) const { return m_Entries.count(status) != 0; }
    bool GetEntry(uint32_t status, SiegeBuildingTreeEntry* out) const;

private:
    uint32_t m_TypeWord;
    std::map<uint32_t, SiegeBuildingTreeEntry> m_Entries;
};

class CSiegeBuildingTreeMgr {
public:
    CSiegeBuildingTreeMgr();
    virtual ~CSiegeBuildingTreeMgr();
    CSiegeBuildingTreeMgr(const CSiegeBuildingTreeMgr&) = delete;
    CSiegeBuildingTreeMgr& operator=(const CSiegeBuildingTreeMgr&) = delete;
    static CSiegeBuildingTreeMgr* GetInstance() { return s_pInstance; }

    bool LoadTrees(const char* path);
    bool LoadNpcPositions(const char* path);
    void AddTrees(const uint8_t* data, size_t size, const std::string& name);
    void AddNpcPositions(const uint8_t* data, size_t size, const std::string& name);
    // Replaces an earlier tree of the same type word.
    void AddTree(uint32_t typeWord, std::unique_ptr<CSiegeBuildingTree> tree);
    const CSiegeBuildingTree* FindTree(uint32_t typeWord) const;
    const SiegeNpcPositionRecord* FindNpcPosition(uint32_t key) const;

private:
    inline static CSiegeBuildingTreeMgr* s_pInstance = nullptr;
    std::map<uint32_t, std::unique_ptr<CSiegeBuildingTree>> m_Trees;
    std::map<uint32_t, SiegeNpcPositionRecord> m_NpcPositions;
};

// The model name of a building type's status; false without a tree or without that status.
bool GetSiegeBuildingModelName(uint32_t typeWord, uint32_t status, std::string* out);

class CSiegeCastle {
public:
    CSiegeCastle() = default;
    virtual ~CSiegeCastle() = default;
    CSiegeCastle(const CSiegeCastle&) = delete;
    CSiegeCastle& operator=(const CSiegeCastle&) = delete;

    void Init(uint32_t castleType, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation, uint32_t index,
              const HalixID2& binderKey);
    bool CreateMainCenter();
    bool CreateDoors();
    bool ResetMainCenter();
    void Reset();

    bool AddSubBuilding(uint32_t index, uint32_t typeWord);
    bool RemoveSubBuilding(uint32_t index);
    bool SetSubBuildingStatus(uint32_t index, uint32_t status);
    bool GetSubBuildingInfo(uint32_t index, SiegeBuildingRecord* out) const;
    bool SetDoorStatus(uint32_t door, uint32_t status);
    bool RemoveDoor(uint32_t door);
    bool GetDoorInfo(uint32_t door, SiegeBuildingRecord* out) const;
    bool SetMainCenterStatus(uint32_t status);
    bool GetMainCenterInfo(SiegeBuildingRecord* out) const;
    bool GetBinderPlacement(uint32_t binder, SiegePlacement* out) const;
    std::vector<uint32_t> GetDoorNumbers() const;
    std::vector<uint32_t> GetSubBuildingIndices() const;
    std::vector<uint32_t> GetBinderNumbers() const;

    // Placement and visibility.
    bool GetMainCenterPlacement(SiegePlacement* out) const;
    bool GetDoorPlacements(std::vector<SiegePlacement>* out) const;
    bool GetObjectPlacements(std::vector<SiegePlacement>* out) const;
    bool GetPathPoints(uint32_t key, std::vector<D3DXVECTOR3>* out) const;
    void SpawnMainCenter();
    void SpawnDoors();
    void SpawnSubBuildings();
    void SpawnBinderSlots();
    void DespawnBinderSlots();
    void DespawnDoors();
    void DespawnSubBuildings();
    void DespawnAll();

    // Status snapshot.
    void GetStatusRecord(SiegeCastleStatusRecord* out) const;
    void ApplyStatusRecord(const SiegeCastleStatusRecord& record);

    bool IsInView() const { return m_bInView; }
    void SetInView(bool inView) { m_bInView = inView; }
    bool HasMainCenter() const { return m_Center.key.m_Type != 0; }
    uint32_t GetCastleType() const { return m_CastleType; }
    uint32_t GetCastleIndex() const { return m_CastleIndex; }
    const D3DXVECTOR3& GetPosition() const { return m_Position; }
    const D3DXVECTOR3& GetRotation() const { return m_Rotation; }
    const HalixID2& GetBinderKey() const { return m_BinderKey; }
    uint32_t GetOwnerGuildId() const { return m_OwnerGuildId; }
    void SetOwnerGuildId(uint32_t guild) { m_OwnerGuildId = guild; }

private:
    // World position of a layout point: transformed by the site, on the ground when known.
    bool PlaceOnSite(const SiegePlacement& record, D3DXVECTOR3* out, bool* grounded) const;
    // y of a stored building re-grounded for spawning.
    void Reground(SiegeBuildingRecord* building, float fallback) const;
    bool TreeHasStatus(uint32_t typeWord, uint32_t status) const;

    bool m_bInView = false;
    std::map<uint32_t, SiegeBuildingRecord> m_Addons;
    std::map<uint32_t, SiegeBuildingRecord> m_Doors;
    SiegeBuildingRecord m_Center;
    uint32_t m_OwnerGuildId = 0;
    uint32_t m_CastleType = 0;
    uint32_t m_CastleIndex = 0;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    HalixID2 m_BinderKey;
    std::map<uint32_t, SiegeBuildingRecord> m_Binders;
};

class CSiegeCastleMgr {
public:
    static constexpr float kViewDistance = 80000.0f;
    static constexpr float kNearestCastleLimit = 2667520.0f;

    explicit CSiegeCastleMgr(CEntityScriptTable* tables);
    virtual ~CSiegeCastleMgr();
    CSiegeCastleMgr(const CSiegeCastleMgr&) = delete;
    CSiegeCastleMgr& operator=(const CSiegeCastleMgr&) = delete;

    static CSiegeCastleMgr* GetInstance() { return s_pInstance; }

    void SetCalculateHelper(std::unique_ptr<SeigeCastleCalculateHelper> helper);
    void SetEventProcessor(std::unique_ptr<SiegeCastleInstance_EventProcessor> processor);
    SeigeCastleCalculateHelper* GetCalculateHelper() const { return m_pHelper.get(); }
    SiegeCastleInstance_EventProcessor* GetEventProcessor() const { return m_pEvents.get(); }
    CEntityScriptTable* GetScriptTable() const { return m_pTables; }

    void Load(const char* siegeFolder, const char* dataFolder);
    void LoadLayout(uint32_t castleType, const char* folder, const char* buildingFile, const char* pathFile);
    // The layout of a castle type; an existing one is kept (false).
    bool AddLayout(uint32_t castleType, std::unique_ptr<CSiegeCastleLayout> layout);
    void LoadCastleBinders(const char* path);
    void AddCastleBinders(const std::vector<SiegePlacement>& records);
    bool AddCastleBinder(uint32_t typeWord, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation);

    CSiegeCastle* CreateCastle(uint32_t castleIndex, uint32_t castleType);
    bool RemoveCastle(uint32_t castleIndex);
    void RemoveAllCastles();
    CSiegeCastle* FindCastle(uint32_t castleIndex) const;
    const CSiegeCastleLayout* FindLayout(uint32_t castleType) const;
    const CSiegeBuildingTree* GetBuildingTree(uint32_t typeWord) const;
    const SiegeCastleDef* FindCastleDef(uint32_t castleIndex) const;
    std::vector<uint32_t> GetCastleIndices() const;

    void UpdateVisibility(const D3DXVECTOR3& player);
    CSiegeCastle* FindNearestCastle(const D3DXVECTOR3& position) const;

    // Status snapshot and its readable dump.
    bool DumpCastles(const char* fileName) const;
    bool DumpStatus(const char* fileName) const { return DumpCastles(fileName); }
    void LoadStatusSnapshot(const char* fileName);
    void ApplyStatusSnapshot(const uint8_t* data, size_t size);

    // Add-on building rules.
    void GetBuildableAddOns(uint32_t castleIndex, std::vector<uint32_t>* out) const;
    uint32_t GetUpgradeBuilding(uint32_t typeWord) const;

private:
    inline static CSiegeCastleMgr* s_pInstance = nullptr;
    std::map<uint32_t, std::unique_ptr<CSiegeCastleLayout>> m_Layouts;
    size_t m_LayoutsRead = 0;  // layout files read by the last Load
    std::map<uint32_t, std::unique_ptr<CSiegeCastle>> m_Castles;
    std::map<uint32_t, SiegeCastleDef> m_Defs;
    std::unique_ptr<SiegeCastleInstance_EventProcessor> m_pEvents;
    std::unique_ptr<SeigeCastleCalculateHelper> m_pHelper;
    std::unique_ptr<CSiegeBuildingTreeMgr> m_pTreeMgr;
    CEntityScriptTable* m_pTables;
};

// The 332-byte record in its file form and back; Read fails on fewer than 332 bytes.
void WriteSiegeStatusRecord(const SiegeCastleStatusRecord& record,
                            uint8_t out[SiegeCastleStatusRecord::kSize]);
bool ReadSiegeStatusRecord(const uint8_t* data, size_t size, SiegeCastleStatusRecord* out);
void DumpStatusRecord(const SiegeCastleStatusRecord& record, FILE* text);

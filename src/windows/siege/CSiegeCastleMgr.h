#pragma once
// The siege castles: their buildings, states and events.
// Minimal for now: it records what it was asked to load and reads nothing.
#include <memory>
#include <string>

class CEntityScriptTable;

class SeigeCastleCalculateHelper {
public:
    virtual ~SeigeCastleCalculateHelper() = default;
    virtual bool TestA(int, int, int) { return false; }
    virtual bool TestB(int, int, int) { return false; }
};

class ZeravClientSiegeCastleCalculateHelper : public SeigeCastleCalculateHelper {};

class ZeravClientSiegeCastle_EventProcessor {
public:
    virtual ~ZeravClientSiegeCastle_EventProcessor() = default;
};

class CSiegeCastleMgr {
public:
    explicit CSiegeCastleMgr(CEntityScriptTable* tables);
    ~CSiegeCastleMgr();
    CSiegeCastleMgr(const CSiegeCastleMgr&) = delete;
    CSiegeCastleMgr& operator=(const CSiegeCastleMgr&) = delete;

    static CSiegeCastleMgr* GetInstance() { return s_pInstance; }

    void SetCalculateHelper(std::unique_ptr<SeigeCastleCalculateHelper> helper);
    void SetEventProcessor(std::unique_ptr<ZeravClientSiegeCastle_EventProcessor> processor);
    bool Load(const char* castleFolder, const char* dataFolder);
    bool LoadBuildingStatus(const char* path);
    const std::string& GetCastleFolder() const { return m_CastleFolder; }
    const std::string& GetStatusPath() const { return m_StatusPath; }
    bool HasHelpers() const { return m_pHelper && m_pEvents; }

private:
    inline static CSiegeCastleMgr* s_pInstance = nullptr;
    [[maybe_unused]] CEntityScriptTable* m_pTables;
    std::unique_ptr<SeigeCastleCalculateHelper> m_pHelper;
    std::unique_ptr<ZeravClientSiegeCastle_EventProcessor> m_pEvents;
    std::string m_CastleFolder;
    std::string m_StatusPath;
};

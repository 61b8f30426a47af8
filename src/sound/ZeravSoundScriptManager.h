#pragma once
// Owns the monster sound script table (MonsterSound.bin of the data folder) from start-up to shutdown.
#include <memory>

class CMonsterSoundTable;

class ZeravSoundScriptManager {
public:
    ZeravSoundScriptManager();
    virtual ~ZeravSoundScriptManager();
    ZeravSoundScriptManager(const ZeravSoundScriptManager&) = delete;
    ZeravSoundScriptManager& operator=(const ZeravSoundScriptManager&) = delete;

    static ZeravSoundScriptManager* GetInstance() { return s_pInstance; }
    // Loads MonsterSound.bin of dataFolder; a missing or unreadable file leaves the table empty.
    void Init(const char* dataFolder);
    // Null until Init.
    const CMonsterSoundTable* GetTable() const { return m_pTable.get(); }

private:
    inline static ZeravSoundScriptManager* s_pInstance = nullptr;
    std::unique_ptr<CMonsterSoundTable> m_pTable;
};

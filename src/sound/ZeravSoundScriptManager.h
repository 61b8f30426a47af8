#pragma once
// The sound-script table: which sound each entity event plays.
// Minimal for now: Load keeps the folder and reads nothing.
#include <string>

class ZeravSoundScriptManager {
public:
    ZeravSoundScriptManager();
    virtual ~ZeravSoundScriptManager();
    ZeravSoundScriptManager(const ZeravSoundScriptManager&) = delete;
    ZeravSoundScriptManager& operator=(const ZeravSoundScriptManager&) = delete;

    static ZeravSoundScriptManager* GetInstance() { return s_pInstance; }
    void Load(const char* folder);
    const std::string& GetFolder() const { return m_Folder; }

private:
    inline static ZeravSoundScriptManager* s_pInstance = nullptr;
    std::string m_Folder;
};

#pragma once
// The per-entity queue of network commands.
// Minimal for now: holds nothing.
class CNetCommandManager {
public:
    CNetCommandManager();
    virtual ~CNetCommandManager();
    CNetCommandManager(const CNetCommandManager&) = delete;
    CNetCommandManager& operator=(const CNetCommandManager&) = delete;

    static CNetCommandManager* GetInstance() { return s_pInstance; }

private:
    inline static CNetCommandManager* s_pInstance = nullptr;
};

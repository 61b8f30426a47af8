#pragma once
// The map windows' textures.
// Minimal for now: no textures to release or restore.
#include <cstdint>

class ZeravMapManager {
public:
    ZeravMapManager();
    virtual ~ZeravMapManager();
    ZeravMapManager(const ZeravMapManager&) = delete;
    ZeravMapManager& operator=(const ZeravMapManager&) = delete;

    static ZeravMapManager* GetInstance() { return s_pInstance; }
    void OnLostDevice();
    void OnResetDevice();

private:
    inline static ZeravMapManager* s_pInstance = nullptr;
    int32_t m_Lost = 0;
    int32_t m_Restored = 0;
};

#pragma once
// The items lying on the ground.
// Minimal for now: holds nothing.
class CGroundItemBufferManager {
public:
    CGroundItemBufferManager();
    virtual ~CGroundItemBufferManager();
    CGroundItemBufferManager(const CGroundItemBufferManager&) = delete;
    CGroundItemBufferManager& operator=(const CGroundItemBufferManager&) = delete;

    static CGroundItemBufferManager* GetInstance() { return s_pInstance; }

private:
    inline static CGroundItemBufferManager* s_pInstance = nullptr;
};

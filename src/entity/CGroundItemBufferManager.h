#pragma once
// The items lying on the ground.
// Minimal for now: holds nothing.
#include "net/EntityRecords.h"

class CGroundItemBufferManager {
public:
    CGroundItemBufferManager();
    virtual ~CGroundItemBufferManager();
    CGroundItemBufferManager(const CGroundItemBufferManager&) = delete;
    CGroundItemBufferManager& operator=(const CGroundItemBufferManager&) = delete;

    static CGroundItemBufferManager* GetInstance() { return s_pInstance; }

    // Ground items
    void AddGroundItem(const GroundItemRecord& record);

private:
    inline static CGroundItemBufferManager* s_pInstance = nullptr;
};

#pragma once
// Loot announced before its dropper's death has been shown: held per dropper and placed in the world
// once the dropper is dead or gone, with a drop sound near the local player.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "net/EntityRecords.h"
#include "platform/d3d9/D3DXMath.h"

class CGroundItemBufferManager {
public:
    CGroundItemBufferManager();
    virtual ~CGroundItemBufferManager();
    CGroundItemBufferManager(const CGroundItemBufferManager&) = delete;
    CGroundItemBufferManager& operator=(const CGroundItemBufferManager&) = delete;

    static CGroundItemBufferManager* GetInstance() { return s_pInstance; }

    void AddItem(std::unique_ptr<GroundItemRecord> record);
    // The name the ground-item message handler uses.
    void AddGroundItem(std::unique_ptr<GroundItemRecord> record) { AddItem(std::move(record)); }
    void AddGroundItem(const GroundItemRecord& record) {
        AddItem(std::make_unique<GroundItemRecord>(record));
    }
    void RemoveItem(const HalixID2& item);
    void Update();
    void Clear();

    size_t GetDropperCount() const { return m_Buffer.size(); }
    size_t GetItemCount() const;

private:
    void PlaceItem(const GroundItemRecord& record);

    inline static CGroundItemBufferManager* s_pInstance = nullptr;
    std::map<HalixID2, std::list<std::unique_ptr<GroundItemRecord>>> m_Buffer;
};

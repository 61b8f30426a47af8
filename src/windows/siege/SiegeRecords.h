#pragma once
// The records the siege castle model keeps and hands to its event processor.
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

// One building of a castle: binder slot, door or add-on building.
struct SiegeBuildingRecord {
    HalixID2 key;
    uint32_t status = 0;
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 rotation{0, 0, 0};
    int32_t heightOffset = 0;
};

// One placed object of a layout file (the 44-byte building record).
struct SiegePlacement {
    uint32_t typeWord = 0;
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 rotation{0, 0, 0};
    D3DXVECTOR3 scale{1, 1, 1};
    int32_t heightOffset = 0;
};

// One castle site of the global binder file.
struct SiegeCastleDef {
    uint32_t castleIndex = 0;
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 rotation{0, 0, 0};
    HalixID2 binderKey;
};

// One status of a building type (the building-tree file's 208-byte entry).
struct SiegeBuildingTreeEntry {
    uint32_t status = 0;
    uint32_t value = 0;
    std::string modelName;
    std::string effectName;
    std::string thirdText;
    std::string fourthText;
};

// The 28-byte record of the NPC position file, only stored.
struct SiegeNpcPositionRecord {
    uint32_t key = 0;
    int32_t fields[6] = {};
};

// The 332-byte status record of a castle (snapshot file, castle-information message).
struct SiegeStatusEntry {
    uint8_t active = 0;
    uint32_t index = 0;
    uint32_t typeWord = 0;
    uint32_t status = 0;
};
struct SiegeCastleStatusRecord {
    static constexpr size_t kSize = 332;
    static constexpr int kDoorEntries = 4;
    static constexpr int kAddonEntries = 16;
    uint32_t castleIndex = 0;
    uint32_t castleType = 0;
    uint32_t centerStatus = 0;
    SiegeStatusEntry doors[kDoorEntries];
    SiegeStatusEntry addons[kAddonEntries];
};

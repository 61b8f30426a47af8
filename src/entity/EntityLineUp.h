#pragma once
// The game master's line-up tool: the entity templates of one kind, created a few per frame and set
// in rows in front of where the local player stood when the tool started.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class EntityScript;

// Kinds 3, 4, 5, 11, 27, 49, 51, 71 and 76 of the identity's type word.
bool IsTargetableKind(const HalixID2* id);

class EntityLineUp {
public:
    static constexpr uint32_t kAllIndices = 0xFFFF;
    static constexpr int kPerFrame = 10;
    static constexpr float kSpacing = 300.0f;
    static constexpr uint32_t kFirstSerial = 0x10000000;

    EntityLineUp();
    ~EntityLineUp();
    EntityLineUp(const EntityLineUp&) = delete;
    EntityLineUp& operator=(const EntityLineUp&) = delete;

    // The game frame's tool; null outside the game frame.
    static EntityLineUp* GetInstance() { return s_pInstance; }

    // 1 while a line-up runs; else 0 after taking the kind's templates and the local player's place.
    int Start(uint32_t kind, uint32_t first, uint32_t last = kAllIndices);
    // Each frame: places a created row once its models have loaded, else creates the next entities.
    void Update();
    void Place();
    // 1 while a line-up runs; else the kind's lined-up entities counted first to last leave the scene.
    int Remove(uint32_t kind, uint32_t first, uint32_t last = kAllIndices);
    void FillNames(uint32_t kind);

    bool IsActive() const { return m_bActive != 0; }
    size_t GetNameCount() const { return m_Names.size(); }

private:
    struct Name {
        uint32_t type;
        const EntityScript* script;
    };
    std::vector<Name> m_Names;
    std::vector<HalixID2> m_Created;  // made, not yet placed
    std::vector<HalixID2> m_LinedUp;  // every entity the tool made and has not removed
    float m_fSpacing = kSpacing;
    float m_fRowOffset = 0.0f;
    D3DXVECTOR3 m_Base{0, 0, 0};
    D3DXVECTOR3 m_Forward{0, 0, 1};
    D3DXVECTOR3 m_Right{1, 0, 0};
    uint32_t m_nFirst = 0;
    uint32_t m_nLast = kAllIndices;
    uint32_t m_nCurrent = 0;
    uint8_t m_bActive = 0;
    uint32_t m_nSerial = kFirstSerial;

    inline static EntityLineUp* s_pInstance = nullptr;
};

// The staff commands' test spawner.
using CEntityTestSpawner = EntityLineUp;

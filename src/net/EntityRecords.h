#pragma once
// The records between the entity messages and the world's entities: what an appearing entity is made
// from, the display-only player look, the server movement and relocation, the character stat update
// and the ground item. The entity library applies them (entity/EntityAppearance.h), with the readers
// of the messages that carry them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "core/StateID.h"
#include "platform/d3d9/D3DXMath.h"

// The item entry of an entity-creation record: an item another player wears (ten per player).
#pragma pack(push, 1)
struct GR_NewEntityItem {
    uint32_t type;
    uint32_t id;
    uint8_t inven;
    uint8_t slot;
};
#pragma pack(pop)
static_assert(sizeof(GR_NewEntityItem) == 10);
inline constexpr int kNewEntityItemCount = 10;

// One appearing entity. Player fields are used for kind 3 only.
struct EntityCreateInfo {
    HalixID2 m_ID;
    std::string m_Name;
    std::string m_SecondText;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    // Only kind 30 is made with this scale; every other kind with 1, 1, 1.
    D3DXVECTOR3 m_Scale{1, 1, 1};
    int32_t m_nHP = 0;
    int32_t m_nMaxHP = 0;
    int32_t m_nMP = 0;
    int32_t m_nMaxMP = 0;
    uint8_t m_Level = 0;  // the first byte of the entity's stat record
    // The rest of the stat record a creation record fills (no appearance message carries them: 0).
    int32_t m_StatX1 = 0;
    int32_t m_StatX2 = 0;
    int16_t m_StatA7 = 0;
    int16_t m_StatA8 = 0;
    int16_t m_StatA[6] = {};  // A1 to A6
    uint8_t m_StyleNumber = 0;
    uint8_t m_StyleNumber2 = 0;
    StateID m_InitialState{0x60006};
    uint8_t m_DisplayByte = 0;
    uint8_t m_StyleKey = 0;
    uint8_t m_StyleRow = 0;
    uint8_t m_VehicleState = 0;  // 1 or 2: riding
    uint32_t m_VehicleItem = 0;
    uint32_t m_CharOptions = 0;
    uint32_t m_NpcValues[3] = {};  // kind 5 with feature 94
    std::string m_ThirdText;
    uint32_t m_TrapValue = 0;  // kind 65
};

// A display-only player (character select and style screens).
struct PlayerLookInfo {
    HalixID2 m_ID;
    std::string m_Name;
    uint16_t m_StyleNumber2 = 0;
    uint16_t m_StyleNumber = 0;
    uint16_t m_StyleKey = 0;
    uint16_t m_StyleRow = 0;
    D3DXVECTOR3 m_Position{0, 0, 0};
    uint8_t m_DisplayByte = 0;
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    HalixID2 m_Further[8];
};

// A server movement of a monster or another player.
struct EntityMoveInfo {
    HalixID2 m_Entity;
    HalixID2 m_Target;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Destination{0, 0, 0};
    StateID m_MoveState;
    int32_t m_nMoveMode = 0;
    float m_fHeading = 0.0f;
};

// An entity placed again with new hit and mana points.
struct EntityRelocateInfo {
    HalixID2 m_Entity;
    std::string m_Text;
    D3DXVECTOR3 m_Position{0, 0, 0};
    uint32_t m_nValue = 0;
    int32_t m_nHP = 0;
    int32_t m_nMP = 0;
};

// A ground item or money drop as the ground-item buffer keeps it.
struct GroundItemRecord {
    HalixID2 m_ID;
    HalixID2 m_Owner;
    std::string m_Name;
    D3DXVECTOR3 m_Position{0, 0, 0};
    float m_Further[3] = {};
};

// The character stat update body: key, u16 value, 2 bytes, the 50-byte stat block.
inline constexpr size_t kCharacterStatUpdateSize = 62;
inline constexpr size_t kStatBlockOffset = 12;

// True when some component differs by 0.0001 or more.
bool AreVectorsDifferent(const D3DXVECTOR3& a, const D3DXVECTOR3& b);

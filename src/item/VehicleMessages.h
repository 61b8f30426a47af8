#pragma once
// The vehicle state message (0x1815): {u32 type, u32 serial of the player, u32 vehicle item type,
// u8 state}; state 0 put away, 1 summoning, 2 riding.
#include <cstdint>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"

int Unflat_1815(CPacketReader* reader);
// 0x1810 and 0x1829: no body of theirs is known; sent empty, answers taken off unread.
int Flat_1810(CPacketWriter* writer, const void* payload);
int Unflat_1810(CPacketReader* reader);
// The vehicle use request 0x1814, as sent: the inventory vehicle item, the player's position, and 1 in
// the summon flag when the sender held no vehicle use-item.
#pragma pack(push, 1)
struct VehicleUseRequest {
    uint32_t itemType = 0;
    uint32_t itemId = 0;
    uint8_t inven = 0;
    uint8_t slot = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint8_t summon = 0;
};
#pragma pack(pop)
static_assert(sizeof(VehicleUseRequest) == 23);
// What the message does for a player in view; a message about a player out of view only clears the
// local player's request flags.
void ApplyVehicleState(const HalixID2& playerKey, uint32_t itemType, uint8_t state);
int RegisterVehicleMessages();

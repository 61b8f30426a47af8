#pragma once
// The server's relocations of the local player (PvP revenge teleport, server-forced moves, warp
// replies), the warp, revive and position requests, the world clock and the answer to a leave notice.
// Every reader returns 0; a position with a value that is not finite is dropped with a log line.
#include <cstdint>

#include "net/CPacketWriter.h"
#include "platform/d3d9/D3DXMath.h"

// The warp request 0x8002 as sent (21 bytes): where the player was placed, the warp kind and two
// portal ids whose meaning depends on the kind.
#pragma pack(push, 1)
struct WarpRequest {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint8_t kind = 0;
    uint32_t portalA = 0;
    uint32_t portalB = 0;
};
// The revive request 0x8001 as sent (7 bytes).
struct ReviveRequest {
    uint8_t mode = 0;
    uint32_t value = 0;
    uint16_t zero = 0;
};
#pragma pack(pop)
static_assert(sizeof(WarpRequest) == 21 && sizeof(ReviveRequest) == 7);

struct TeleportIds {
    static constexpr uint8_t kWarpReplyKind = 14;
    static constexpr int32_t kPvPWindow = 133;
    static constexpr uint16_t kChaseRequest = 0x1302;
    static constexpr uint16_t kLeaveAnswer = 0xE002;
};

// Loads the world around the position with model loading held, grounds it and puts the local player
// there. False without a local player; grounded gets where it stands.
bool TeleportLocalPlayer(const D3DXVECTOR3& position, D3DXVECTOR3* grounded);

int Unflat_1303(CPacketReader* reader);
int Unflat_1305(CPacketReader* reader);
int Unflat_160E(CPacketReader* reader);
int Unflat_8001(CPacketReader* reader);
int Unflat_8002(CPacketReader* reader);
int Unflat_1B02(CPacketReader* reader);
int Unflat_181C(CPacketReader* reader);
int Unflat_181D(CPacketReader* reader);
int Flat_8001(CPacketWriter* writer, const void* payload);
int Flat_8002(CPacketWriter* writer, const void* payload);
int Flat_1B02(CPacketWriter* writer, const void* payload);

int RegisterTeleportMessages();

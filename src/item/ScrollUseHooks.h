#pragma once
// What the scroll and teleport use asks of the skills, the party and the windows above the items.
#include <cstdint>
#include <functional>

#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

struct ScrollUseHooks {
    // Whether the local player has this skill effect running.
    Hook<std::function<bool(uint32_t skillId)>> hasSkillEffect{"ScrollUseHooks.hasSkillEffect"};
    // The party window (80): false when it does not exist; else the member chosen there (serial 0: none)
    // and where that member stands.
    Hook<std::function<bool(uint32_t* serial, D3DXVECTOR3* position)>> partyTeleportMember{
        "ScrollUseHooks.partyTeleportMember"};
    Hook<std::function<bool(uint32_t serial)>> isPartyMember{"ScrollUseHooks.isPartyMember"};
    // The portal id chosen in the home portal window (252); 0 when none.
    Hook<std::function<int32_t()>> homePortalId{"ScrollUseHooks.homePortalId"};
    // Closes the two entrance ticket windows (251, 340) where they exist.
    Hook<std::function<void()>> closeTicketWindows{"ScrollUseHooks.closeTicketWindows"};
};

ScrollUseHooks& GetScrollUseHooks();

// The scroll use request 0x1414 and the position report 0x8002 after a scroll's teleport, as sent.
#pragma pack(push, 1)
struct ScrollUseRequest {
    uint32_t itemType = 0;
    uint32_t itemId = 0;
    uint8_t inven = 0;
    uint8_t slot = 0;
    uint32_t targetType = 0;
    uint32_t targetId = 0;
};
struct PartyTeleportRequest {
    uint32_t memberId = 0;
    uint32_t itemType = 0;
    uint32_t itemId = 0;
    uint8_t inven = 0;
    uint8_t slot = 0;
};
struct TeleportPositionReport {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint8_t zero = 0;
    uint32_t portalId = 0;
    uint32_t zero2 = 0;
};
#pragma pack(pop)
static_assert(sizeof(ScrollUseRequest) == 18 && sizeof(PartyTeleportRequest) == 14 &&
              sizeof(TeleportPositionReport) == 21);

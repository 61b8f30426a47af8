#pragma once
// Warps of the local player: the client takes the destination from the portal table, loads the world
// there, drops it onto the ground, places the player and only then reports the warp (0x8002, or 0x1B02
// for the chat command's named portal). A destination the portal table does not know stops the warp.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

// What the warps need from the layers that keep the pending warp, the tutorial and the quests.
struct PortalWarpHooks {
    // The client manager's pending warp, performed by the main loop.
    Hook<std::function<void(float x, float y, float z)>> setPendingWarp{"PortalWarpHooks.setPendingWarp"};
    // The class start warp ends the tutorial.
    Hook<std::function<void()>> endTutorial{"PortalWarpHooks.endTutorial"};
    // The quest area warps: the destination's area value must name a quest entity the quest system holds.
    Hook<std::function<bool(const D3DXVECTOR3& destination)>> questAreaOpen{"PortalWarpHooks.questAreaOpen"};
    // Sends one request; 0 when handed over. Default: the dispatcher's SendProtocol.
    Hook<std::function<int(uint16_t id, const void* payload, size_t size)>> send{"PortalWarpHooks.send",
                                                                                 HookSeam{}};
};

PortalWarpHooks& GetPortalWarpHooks();

struct PortalWarpIds {
    static constexpr uint16_t kWarpRequest = 0x8002;
    static constexpr uint16_t kNamedWarpRequest = 0x1B02;
    static constexpr uint16_t kWarZoneEntry = 0x2223;
    static constexpr float kTileSize = 262144.0f;
    static constexpr int32_t kThemeParkEffect = 41041;
    static constexpr int32_t kTextQuestAreaClosed = 7767;
    static constexpr int32_t kTextThemeParkClosed = 7681;
};

// Each returns true when the warp was made and reported.
bool WarpToBindPortal(int32_t kind);
bool WarpToClassStartPortal();
bool WarpToPortalId(int32_t portalId);
bool WarpToFixedPortal(int32_t npcCode);
bool WarpToFreeCombatArea();
bool WarpToDungeonEntrance();
bool WarpToStadium();
bool WarpToFishingArea();
bool WarpToWeddingPortal(const std::string& portalName);
bool UseWarZonePortal(int32_t warZone, int32_t gate);
bool WarpToQuestAreaPortal(const std::string& portalName);
bool WarpToThemePark();
bool WarpToRefineArea();
// The temple entrance the server consented to: the bind portal and the portal nearest the old place.
bool WarpToTempleEntrance();
bool RunPendingWarp(float x, float y, float z);
bool WarpToNamedPortal(const std::string& portalName);

// The class index of a player type word: the high byte of its low 16 bits, 0x01 giving 0; -1 outside 0-7.
int32_t GetIdClassIndex(uint32_t typeWord);
// The gate name of a war zone (1-3) and gate (1-4); empty outside.
std::string GetWarZoneGateName(int32_t warZone, int32_t gate);

#pragma once
// Moves the local player to a point the portal windows chose.
// Minimal for now: without a world there is no player to move; the request is only counted.
#include <cstdint>

void WarpLocalPlayer(float x, float y, float z);
int32_t GetWarpRequestCount();

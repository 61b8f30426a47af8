#pragma once
// Process-wide values of the network layer that the frames and message functions read and write. The
// login and chosen-server values (gate address and port among them) are in core/LoginState.h.
#include <cstdint>

// Body of the character request; 27 in local mode.
inline int32_t g_SelectedCharacterNumber = 0;
// Set when the player goes back to character selection; the next Gate frame keeps its connection
// instead of opening one, and clears the flag.
inline uint8_t g_bGateRestart = 0;
// The gate's server id from its login answer; the GM web-request window sends it as "&serverid=".
inline uint8_t g_GateServerId = 0;

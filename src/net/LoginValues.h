#pragma once
// Minimal stand-in for the process-wide login values of the network layer that the frames read and
// write. The gate address, port and the local identity come with the front-end issue.
#include <cstdint>

// Body of the character request; 27 in local mode.
inline int32_t g_SelectedCharacterNumber = 0;
// Set by the restart reply; while set, the Gate frame opens no new gate connection.
inline uint8_t g_bGateRestart = 0;

#pragma once
// The interface's screen size, written by the game client manager and by display-mode changes.
#include <cstdint>

inline int32_t g_UIScreenWidth = 1024;
inline int32_t g_UIScreenHeight = 768;

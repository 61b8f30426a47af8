#pragma once
// The interface's screen size, written by the game client manager and by display-mode changes, and
// the reference size at which window positions were last laid out (kept by the window manager).
#include <cstdint>

inline int32_t g_UIScreenWidth = 1024;
inline int32_t g_UIScreenHeight = 768;
// 0 until the first window manager adopts the screen size of its day.
inline int32_t g_UIReferenceScreenWidth = 0;
inline int32_t g_UIReferenceScreenHeight = 0;

/*
 * Counts, in one atomic shared by both functions, requests whose coordinates all exceed zero.
 */
#include "windows/npc/WarpLocalPlayer.h"

#include <atomic>

namespace {
std::atomic<int32_t> g_Requests{0};
}

void WarpLocalPlayer(float x, float y, float z) {
    if (x > 0.0f && y > 0.0f && z > 0.0f) ++g_Requests;
}

int32_t GetWarpRequestCount() {
    return g_Requests.load();
}

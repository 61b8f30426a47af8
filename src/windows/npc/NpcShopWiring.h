#pragma once
// The NPC shop in the running client: window 34 registered with the window manager, and every NPC's
// goods pages built from the NPC trade table on first use.
#include <cstdint>

class CNpcShopPages;
class EntityScript;

void InstallNpcShopWindows();
// The goods pages of an NPC script, filled with the entries of at least that level.
CNpcShopPages* BuildNpcShopGoods(const EntityScript* script, int32_t levelThreshold);

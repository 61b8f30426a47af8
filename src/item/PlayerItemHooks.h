#pragma once
// Installs the item entries of the player entity's hooks: item slot managers from the item
// library's pool, and the equipment changes of other players.
void InstallPlayerItemHooks();

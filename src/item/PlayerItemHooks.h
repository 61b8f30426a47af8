#pragma once
// Installs the item entries of the player entity's hooks: item slot managers from the item
// library's pool, the items other players wear, dressing a player's model from its slots, and the
// meshes of equipment changes.
void InstallPlayerItemHooks();

class CPlayer;
class HalixActorInst;
// Puts a player's look and worn items on a freshly built model (the equipment slots in their order).
void DressPlayerModel(CPlayer* player, HalixActorInst* model);

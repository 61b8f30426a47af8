#pragma once
// The siege castle model as the entities and the items ask it: the target state a siege building
// gives, the owning guild of a building's castle, the binder a deed is used on; and what a guild statue
// asks: its guild's name, its damage-stage meshes and its effects.
void InstallSiegeWiring();

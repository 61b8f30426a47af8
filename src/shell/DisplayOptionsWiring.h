#pragma once
// The display options' links into the world and the entities: the number of other players drawn, and
// the terrain cursor pictures the local player's targeting lays onto the ground.
void InstallDisplayOptionsWiring();

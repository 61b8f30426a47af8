#pragma once
// The display options' links into the world and the entities: the number of other players drawn, and
// the terrain cursor pictures the local player's targeting lays onto the ground.
void InstallDisplayOptionsWiring();
// The scene's player cap under the zone player's hide-players switch (minimap buttons, F12): no other
// players in marked regions and in areas 191 to 194; anywhere else the switch is turned off.
void ApplyZoneHidePlayers(int* cap, bool* hide);

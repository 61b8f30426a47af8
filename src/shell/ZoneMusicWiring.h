#pragma once
// Where the zone music player meets what sits above the sound library: the far-distance ambience,
// the quest book, the minimap and the main interface's region-name display.

// Fills the zone player's hooks.
void InstallZoneMusicWiring();

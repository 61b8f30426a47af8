#pragma once
// Combat and ambience sounds in the running client: the ambient sound objects' frame, the camera and
// screen that the sound overlay and the ambient objects ask for, and the far ambience's frame.

// Fills the entity and synthesizer hooks. Runs with the entity wiring.
void InstallCombatSoundWiring();
// The game frame's update stage: the far-distance ambience with the frame time and the game's hour.
void UpdateFarDistanceAmbience(double elapsed);
// The game's hour with its minutes as a fraction (0 while the hour is negative or no clock exists).
float GameTimeOfDay();

#pragma once
// Where the running client meets the sound system: its creation during the 3D system's start-up, the
// listener placed once a frame by the game frame, and the player's volumes.
class SceneGraphEntity;

// Registers the sample resources with the resource factory and the 3D start-up's sound hook, and puts
// the client's sound services (system, voices, background music) into the hub's sound slot.
void InstallSoundSystem();
// A later 3D system without a client manager makes no sound system of its own.
void RemoveSoundSystemHook();
// Once a frame from the game frame: the camera or the local player (raised to ear height) hears.
void UpdateSoundListener(SceneGraphEntity* localPlayer, float elapsed);
// The options' volumes (0..1, 0 for a switched-off channel) onto the sound system, when it runs.
void ApplySoundVolumes(float effect, float music, float master);

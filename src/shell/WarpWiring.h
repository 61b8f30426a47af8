#pragma once
// Warps and area triggers as the running client carries them out: the trigger test in the entity
// update of kind 30, and the pending warp the triggers leave for the main loop.
void InstallWarpWiring();

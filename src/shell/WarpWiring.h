#pragma once
// Warps, area triggers and scroll teleports as the running client carries them out: the trigger test
// in the entity update of kind 30, the pending warp the triggers leave for the main loop, and what the
// scroll use asks of the skills, the party and the windows.
void InstallWarpWiring();

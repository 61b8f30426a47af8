#pragma once
// The area-occupation war's windows (182, 192, 282, 283) and what the NPC menu reads of the war.
void InstallAreaWarWiring();

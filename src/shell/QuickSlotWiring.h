#pragma once
// The quick-slot bars (window 11), the cool-down overlay (window 79) and the rolling result picture
// (window 217) in the running client: their window classes, the save after a drop, and the item and
// skill removals that empty slots.
void InstallQuickSlotWiring();

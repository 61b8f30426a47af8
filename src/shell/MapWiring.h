#pragma once
// The map windows: the minimap's window class and what it answers for the side buttons and the scene.
void InstallMapWiring();

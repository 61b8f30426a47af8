#pragma once
// The scripted tutorial in the running client: its windows, the game frame's tutorial slot behind the
// slot hooks, and the class start warp that ends it.
void InstallTutorialWiring();

#pragma once
// The composition window (36) and its windows: the window class, its NPC from the NPC menu's
// composition functions, the kind-61 box answers, and the composition replies' readers
// (RegisterCompositionMessages, installed with the message readers).
void InstallCompositionWindowWiring();

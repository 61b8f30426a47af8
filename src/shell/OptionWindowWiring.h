#pragma once
// The option window (window 16) as the window manager builds it, the local player's character options
// into the option store, and the view distance's say over the world's placed decorations.
void InstallOptionWindowWiring();

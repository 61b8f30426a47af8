#pragma once
// The option window (window 16) as the window manager builds it.
void InstallOptionWindowWiring();

#pragma once
// The character window (313): its class for the window manager, and what the messages and the item
// confirmation hand to its status page and tab pages.
void InstallCharacterWindowWiring();

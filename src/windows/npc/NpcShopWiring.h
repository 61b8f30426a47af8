#pragma once
// Registers the NPC shop window (34) with the window manager.
void InstallNpcShopWindows();

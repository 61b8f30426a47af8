#pragma once
// The automated-play windows as the window manager builds them: the question windows (233); and the
// assassin kill-point window (349) with what the names over heads and the PvP request ask of it.
void InstallAutoPlayWiring();

#pragma once
// The automated-play windows as the window manager builds them: the question windows (233).
void InstallAutoPlayWiring();

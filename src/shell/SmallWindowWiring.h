#pragma once
// The small HUD windows as the window manager builds them by table row: the start help (285) and the
// watch (319), the key help (231), the level-up notice (307), the meeting place (288) and the minimap side
// buttons (286).
void InstallSmallWindowWiring();

#pragma once
// The inventory window in the running client: its window class, the item and money dropped on the
// world by the game frame.
void InstallInventoryWindows();

#pragma once

// The event-item and item-mall storage windows (223, 224), what taking an item does to the storages, and
// the minimap strip's waiting marks.
void InstallItemMallWiring();

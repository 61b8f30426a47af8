#pragma once
// Starting the programmatic polygon effects: the makers of the four polygon kinds that effect
// instances build their parts with, and the process-wide shape cache.

// Installs the makers and makes the shape cache (a second start keeps the cache).
void StartPolygonEffects();
// Deletes the shape cache; the makers stay. Only once no part holds an entry.
void StopPolygonEffects();
// The shape cache's sweep, run by the main loop before its first frame.
void SweepPolyDataCache();

#pragma once
// The item tooltips and socket records in the running client: the quick-slot bars show their items'
// tooltips in window 84 and ask for a socketed item's record before its explanation opens; the skill
// state window shows the cast item's remaining time.
void InstallItemTooltipWiring();

#pragma once
// Riding, gathering and the other entity extras as the running client joins them: the vehicle use-item
// of the item slots answers the entities, the skill-state window shows the summoning and gathering
// gauges, and the vehicle state message is read.
void InstallEntityExtrasWiring();

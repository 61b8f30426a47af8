#pragma once
// The PvP kill-list windows (133 with its tabs 134 and 135) and the recall recharge window (116): their
// classes, the NPC service that opens 116, and what the PvP state and the quest dialogs ask of them.
void InstallPvPWiring();

#pragma once
// Death and revival of the local player as the windows take part in it: the respawn window the death
// opens and the revival closes, and what the players' PvP rules ask of the guild data.
void InstallRespawnWiring();

#pragma once
// Death and revival of the local player as the windows take part in it: the respawn window the death
// opens and the revival closes; the players' PvP systems as the appearance messages and the pursuit
// rules reach them, and what their rules ask of the guild data.
void InstallRespawnWiring();

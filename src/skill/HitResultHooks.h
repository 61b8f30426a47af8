#pragma once
// Gives the hit results of the entities the skill tables and the entities' skill state.
void InstallHitResultHooks();

#pragma once
// The pets: windows 48, 49, 254, 347 and 350, the item pet's reach into the items and skills, the item
// code's questions about the summoned pet, and the players' per-frame pet follow.
void InstallPetWiring();

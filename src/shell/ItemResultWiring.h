#pragma once
// What the item use replies need above the item library: the local player's skills, the prison
// region and the teleport-pending flag of the scroll request.
void InstallItemResultWiring();

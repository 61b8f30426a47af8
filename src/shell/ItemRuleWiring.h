#pragma once
// The item rules other subsystems ask: the owner's cool-down reduction skill shortens potion groups,
// and the pursuit's ranged attack asks the player's items for the ammunition.
void InstallItemRules();

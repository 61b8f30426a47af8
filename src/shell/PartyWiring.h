#pragma once
// The party: its windows (15, 80, 81) join the window classes, and the player menu, the entity
// appearance, the scroll use and the skill window reach the party data through their hooks. The party
// messages register with the others (RegisterPartyMessages).
void InstallPartyWiring();

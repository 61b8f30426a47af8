#pragma once
// The party: its windows (15, 80, 81) and party matching (290) join the window classes, the minimap's
// party matching button opens it, and the player menu, the entity appearance, the scroll use and the
// skill window reach the party data through their hooks. The party
// messages register with the others (RegisterPartyMessages).
void InstallPartyWiring();

// The player finder (47: friends, blocks, search) answers the friend, block and search messages and the
// chat's block check; the one-to-one chat (23), the minimap's talk button and the player menu's
// add-friend entry join it.
void InstallFriendWiring();

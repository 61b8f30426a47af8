#pragma once
// Fishing: the fishing window (227) and the prize roulette (228), every player's fishing manager (made
// per player, dropped with it, stepped with it), the item and skill code's fishing links, the state
// handler's and the effects' questions. The readers: RegisterFishingMessages, with the message readers.
void InstallFishingWiring();

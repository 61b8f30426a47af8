#pragma once
// The crafting windows of production (recipe list 335, recipe info 326, gauge 320, action 321, item
// 322, effect 346): their classes, the NPC menu's and the character window's openers, the player's
// craft values for the windows that show them, and the production messages' readers
// (RegisterProductionWindowMessages, installed with the message readers).
void InstallProductionWiring();
int RegisterProductionWindowMessages();

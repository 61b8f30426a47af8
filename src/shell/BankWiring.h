#pragma once
// The bank: the NPC bank window (30, with feature 135 off), its NPC from the NPC menu, its read functions
// (RegisterBankMessages) and what the item library and the money exchange ask of it (the item storage
// links, the bank expansion's slot count, the money exchange's numbers); the PIN windows (297, 296; their
// readers RegisterBankPinMessages) and the lock state the NPC menu asks of them.
void InstallBankWiring();

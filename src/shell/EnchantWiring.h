#pragma once
// The down-enchant services: the manager window (38) with its stat and rank pages, opened by the NPC
// menu with the NPC's key and the page, the level-down window (37) and the enchant point item window
// (284); their read functions are RegisterEnchantMessages, RegisterLevelDownMessages and
// RegisterEnchantPointMessages.
void InstallEnchantWiring();

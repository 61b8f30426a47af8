#pragma once
// The down-enchant services: the manager window (38) with its stat and rank pages, opened by the NPC
// menu with the NPC's key and the page, and the level-down window (37); their read functions are
// RegisterEnchantMessages and RegisterLevelDownMessages.
void InstallEnchantWiring();

#pragma once
// The crafting service and loot windows in the running client: the loot box (315, feature 146), the
// steal window (316, feature 179), extraction (324), reinforce (323) and processing (334, 333); their
// NPC functions, the reinforce booster's use and the steal skill's window events.
void InstallCraftServiceWiring();
// Their readers: loot 0x2401-0x2406, 0x2309, 0x230F, 0x2315, steal 0x144B and 0x144C.
void RegisterCraftServiceWindowMessages();

#pragma once
// The readers of the crafting service windows: extraction (0x2309), reinforce (0x230F) and processing
// (0x2315); and of the steal window (0x144B, 0x144C). Each marks the requests its windows send.
int RegisterCraftServiceMessages();
int RegisterStealMessages();

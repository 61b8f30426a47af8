#pragma once
// The player trade window: its window class, the trade request box's answer, the item library's trade
// links (the read functions register with the others: RegisterTradeMessages).
void InstallTradeWiring();

#pragma once
// The item operation replies read by the items: an item's time limit (0x142D), the target item's use
// (0x1446) and the experience recovery item's use (0x181E). Each takes its fixed body (a short body is
// dropped and logged once) and changes the local player's items.
#include "net/CPacketWriter.h"

int Unflat_142D(CPacketReader* reader);  // item time limit
int Unflat_1446(CPacketReader* reader);  // target item used
int Unflat_181E(CPacketReader* reader);  // experience recovery item used

// Puts them into the message catalogue; returns how many ids took them.
int RegisterItemOperationMessages();

#pragma once
// The PvP record family (0x13) the client reads: the challenge question, the recall recharge replies
// the recall item reply, the murderer release item's reply and a player's question to another (0x1405).
#include "net/CPacketWriter.h"

int Unflat_1304(CPacketReader* reader);
int Unflat_1306(CPacketReader* reader);
int Unflat_130C(CPacketReader* reader);
int Unflat_130E(CPacketReader* reader);
// The murderer release item's answer: 11 bytes, result, item key, inventory, slot.
int Unflat_1A15(CPacketReader* reader);
int Unflat_1405(CPacketReader* reader);  // a player asks another through a box

// Puts the readers above into the catalogue and marks the requests the PvP windows send.
int RegisterPvPRecordMessages();

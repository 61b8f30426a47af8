#pragma once
// The replies to the equipment and movement requests: each reads its fixed body and hands it to the
// local player's item slot manager (old-style or style-2 result by feature switch 23).
#include "net/CPacketWriter.h"

int Unflat_150B(CPacketReader* reader);  // equip
int Unflat_150D(CPacketReader* reader);  // unequip
int Unflat_150F(CPacketReader* reader);  // exchange equip
int Unflat_1507(CPacketReader* reader);  // move to an empty slot
int Unflat_150A(CPacketReader* reader);  // exchange two bag items
int Unflat_1508(CPacketReader* reader);  // split a stack
int Unflat_1509(CPacketReader* reader);  // merge stacks
int Unflat_1502(CPacketReader* reader);  // drop
int Unflat_1512(CPacketReader* reader);  // destroy

// Puts them into the message catalogue; returns how many ids took them.
int RegisterItemMoveMessages();

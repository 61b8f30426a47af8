#pragma once
// The readers of the socket replies: 0x2311 (what an item's sockets hold) and 0x2319 (a socket
// cleared). The socket table itself is the item catalogue's (HalixItemManager).
#include "net/CPacketWriter.h"

int Unflat_2311(CPacketReader* reader);
int Unflat_2319(CPacketReader* reader);

// Puts both readers into the message catalogue; returns how many ids took them.
int RegisterItemSocketMessages();

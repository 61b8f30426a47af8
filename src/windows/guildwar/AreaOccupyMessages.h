#pragma once
// The area-occupation war's message family (0x22xx): read beside the windows they feed.
#include <cstdint>

#include "net/CPacketWriter.h"

int RegisterAreaOccupyMessages();

int Unflat_2201(CPacketReader* reader);
int Unflat_2204(CPacketReader* reader);
int Unflat_2218(CPacketReader* reader);
int Unflat_2220(CPacketReader* reader);
int Unflat_2223(CPacketReader* reader);
int Unflat_222A(CPacketReader* reader);
// A war statue's occupation state (0x181F).
int Unflat_181F(CPacketReader* reader);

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
int Unflat_222C(CPacketReader* reader);
int Unflat_222D(CPacketReader* reader);
int Unflat_2209(CPacketReader* reader);
int Unflat_220A(CPacketReader* reader);
int Unflat_221C(CPacketReader* reader);
// A war entity's occupation state (0x181F): any state but the one that keeps the owner clears it.
int Unflat_181F(CPacketReader* reader);

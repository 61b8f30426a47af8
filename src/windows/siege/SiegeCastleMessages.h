#pragma once
// The siege castle messages of family 0x1E (0x1E05, 0x1E07, 0x1E08, 0x1E0B); the world map owns the
// memo and bookmark replies of the same family.
#include "net/CPacketWriter.h"

int Unflat_1E05(CPacketReader* reader);
int Unflat_1E07(CPacketReader* reader);
int Unflat_1E08(CPacketReader* reader);
int Unflat_1E0B(CPacketReader* reader);
int RegisterSiegeCastleMessages();

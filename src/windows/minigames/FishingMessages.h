#pragma once
// The fishing messages (0x030C to 0x0315): zone entry and leave, the cast, bite, strike and reel-in
// replies and the other players' broadcasts, handed to the fishing managers and the fishing window.
#include "net/CPacketWriter.h"

int Unflat_030C(CPacketReader* reader);
int Unflat_030D(CPacketReader* reader);
int Unflat_030E(CPacketReader* reader);
int Unflat_030F(CPacketReader* reader);
int Unflat_0310(CPacketReader* reader);
int Unflat_0311(CPacketReader* reader);
int Unflat_0312(CPacketReader* reader);
int Unflat_0313(CPacketReader* reader);
int Unflat_0314(CPacketReader* reader);
int Unflat_0315(CPacketReader* reader);

int RegisterFishingMessages();

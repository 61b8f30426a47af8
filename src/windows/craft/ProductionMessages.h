#pragma once
// The crafting family's production messages (recipe list, recipe info, production start, result,
// red-box events and action items) and the craft values of the local player and of players in view.
#include <cstdint>

class CPacketWriter;
using CPacketReader = CPacketWriter;

int Unflat_2301(CPacketReader* reader);
int Unflat_2304(CPacketReader* reader);
int Unflat_2305(CPacketReader* reader);
int Unflat_2306(CPacketReader* reader);
int Unflat_2307(CPacketReader* reader);
int Unflat_2308(CPacketReader* reader);
int Unflat_230A(CPacketReader* reader);
int Unflat_230B(CPacketReader* reader);
int Unflat_230C(CPacketReader* reader);
int Unflat_230D(CPacketReader* reader);
int Unflat_230E(CPacketReader* reader);
int Unflat_2316(CPacketReader* reader);
int Unflat_2317(CPacketReader* reader);
// The local player's new stat block after a production step.
int Unflat_2318(CPacketReader* reader);
int Unflat_231A(CPacketReader* reader);

// The readers, and the requests the crafting windows send (0x1826, 0x2307, 0x2308, 0x230A, 0x230D).
int RegisterProductionMessages();

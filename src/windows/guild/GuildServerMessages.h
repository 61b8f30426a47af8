#pragma once
// Readers of the guild family 0x21 and of the 0x1C replies the guild store owns (alliance invitation,
// rate, proposals, war lists). Each reads its fixed block (zero-filled past what arrived) and writes the
// store, the message manager or the local player.
#include "net/CPacketWriter.h"

int Unflat_1C0F(CPacketReader* reader);
int Unflat_1C1F(CPacketReader* reader);
int Unflat_1C23(CPacketReader* reader);
int Unflat_1C24(CPacketReader* reader);
int Unflat_1C25(CPacketReader* reader);
int Unflat_2101(CPacketReader* reader);
int Unflat_2102(CPacketReader* reader);
int Unflat_2103(CPacketReader* reader);
int Unflat_2104(CPacketReader* reader);
int Unflat_2105(CPacketReader* reader);
int Unflat_2106(CPacketReader* reader);
int Unflat_2107(CPacketReader* reader);
int Unflat_2109(CPacketReader* reader);
int Unflat_210A(CPacketReader* reader);
int Unflat_210B(CPacketReader* reader);
int Unflat_210C(CPacketReader* reader);
int Unflat_210D(CPacketReader* reader);
int Unflat_210E(CPacketReader* reader);
int Unflat_2110(CPacketReader* reader);
int Unflat_2112(CPacketReader* reader);
int Unflat_2113(CPacketReader* reader);
int Unflat_2114(CPacketReader* reader);
int Unflat_2115(CPacketReader* reader);
int Unflat_2116(CPacketReader* reader);
int Unflat_2117(CPacketReader* reader);
int Unflat_2118(CPacketReader* reader);
int Unflat_2119(CPacketReader* reader);
int Unflat_211A(CPacketReader* reader);
int Unflat_211B(CPacketReader* reader);
int Unflat_211C(CPacketReader* reader);
int Unflat_211D(CPacketReader* reader);
int Unflat_211E(CPacketReader* reader);
int Unflat_211F(CPacketReader* reader);
int Unflat_2120(CPacketReader* reader);
int Unflat_2121(CPacketReader* reader);
int Unflat_2122(CPacketReader* reader);
int Unflat_2123(CPacketReader* reader);
int Unflat_2125(CPacketReader* reader);
int Unflat_2126(CPacketReader* reader);
int Unflat_2127(CPacketReader* reader);
int Unflat_2128(CPacketReader* reader);
int Unflat_2129(CPacketReader* reader);
int Unflat_212A(CPacketReader* reader);

// Registers the readers above and marks the guild requests as sent.
int RegisterGuildMessages();

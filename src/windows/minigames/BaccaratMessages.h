#pragma once
// The baccarat messages (0x0301 to 0x030B, 0x0304 living with the card games) handed to the baccarat
// game state, the ping bag's item reply 0x0353, and the registration of the whole 0x03 family.
#include <cstdint>

#include "net/CPacketWriter.h"

int Unflat_0301(CPacketReader* reader);
int Unflat_0302(CPacketReader* reader);
int Unflat_0303(CPacketReader* reader);
int Unflat_0305(CPacketReader* reader);
int Unflat_0306(CPacketReader* reader);
int Unflat_0307(CPacketReader* reader);
int Unflat_0308(CPacketReader* reader);
int Unflat_0309(CPacketReader* reader);
int Unflat_030A(CPacketReader* reader);
int Unflat_030B(CPacketReader* reader);
int Unflat_0353(CPacketReader* reader);

// The local player's world money (when given) and baccarat chips as a money reply reports them.
void StoreLocalMoneyAndChips(bool hasMoney, int64_t money, int64_t chips);

int RegisterBaccaratMessages();
// Every reader of the 0x03 family: baccarat, the card games, fishing and the two-card room.
int RegisterMiniGameMessages();

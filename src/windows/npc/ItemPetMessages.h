#pragma once
// Item-pet results that settle items only: 0x0117 (read and ignored), the pet rebirth item (0x011E) and the
// pet rebirth-count item (0x0124). The pet's own messages are read in windows/pets.
#include "net/CPacketWriter.h"

int Unflat_0117(CPacketReader* reader);
int Unflat_011E(CPacketReader* reader);
int Unflat_0124(CPacketReader* reader);
int RegisterItemPetResultMessages();

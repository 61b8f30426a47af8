#pragma once
// The card-game message family: the readers of the card-game replies and broadcasts (each finds window
// 306 and calls one operation of its manager) and the record readers they share.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/CPacketWriter.h"
#include "windows/minigames/CardGameRecords.h"

class ByteReader;
struct OneToOneChatReceived;

// The 216-byte room state of the 0x032C and 0x032E replies; the seat count is clamped to five.
CardRoomState ReadCardRoomState(ByteReader& r);
// The 57-byte room-list record.
CardGameRoomRecord ReadCardGameRoomRecord(ByteReader& r);

int Unflat_0304(CPacketReader* reader);
int Unflat_0328(CPacketReader* reader);
int Unflat_0329(CPacketReader* reader);
int Unflat_032A(CPacketReader* reader);
int Unflat_032B(CPacketReader* reader);
int Unflat_032C(CPacketReader* reader);
int Unflat_032E(CPacketReader* reader);
int Unflat_0330(CPacketReader* reader);
int Unflat_0331(CPacketReader* reader);
int Unflat_0332(CPacketReader* reader);
int Unflat_0333(CPacketReader* reader);
int Unflat_0334(CPacketReader* reader);
int Unflat_0335(CPacketReader* reader);
int Unflat_0336(CPacketReader* reader);
int Unflat_0337(CPacketReader* reader);
int Unflat_0339(CPacketReader* reader);
int Unflat_033A(CPacketReader* reader);
int Unflat_033B(CPacketReader* reader);
int Unflat_033D(CPacketReader* reader);
int Unflat_0341(CPacketReader* reader);
int Unflat_0346(CPacketReader* reader);
int Unflat_0348(CPacketReader* reader);
int Unflat_0349(CPacketReader* reader);
int Unflat_034A(CPacketReader* reader);
int Unflat_034B(CPacketReader* reader);
int Unflat_034C(CPacketReader* reader);
int Unflat_034D(CPacketReader* reader);
int Unflat_034E(CPacketReader* reader);
int Unflat_034F(CPacketReader* reader);
int Unflat_0350(CPacketReader* reader);
int Unflat_0351(CPacketReader* reader);
int Unflat_0352(CPacketReader* reader);

// The incoming one-to-one record: the 42-byte head and at most 981 text bytes; false when short or longer.
bool ReadOneToOneChatReceived(ByteReader& r, OneToOneChatReceived& out);
// The card-game side of 0x1F2A, called by the chat family's reader.
int Unflat_1F2A_CardGame(CPacketReader* reader);

int RegisterCardGameMessages();

#pragma once
// The two-card room game's messages (0x0316 to 0x0327): the six requests' writers and the readers of the
// replies and room broadcasts, which hand the whole body to the room document. With the console variable
// "VG1LOG" at 2 each also prints its debug line (chat kind 21).
#include "net/CPacketWriter.h"

int Flat_WOLNAMPONG_CREATE(CPacketWriter* writer, const void* payload);
int Flat_WOLNAMPONG_ENTER(CPacketWriter* writer, const void* payload);
int Flat_WOLNAMPONG_START(CPacketWriter* writer, const void* payload);
int Flat_WOLNAMPONG_BETTING(CPacketWriter* writer, const void* payload);
int Flat_WOLNAMPONG_GIVEUP(CPacketWriter* writer, const void* payload);
int Flat_WOLNAMPONG_RESERVELEAVE(CPacketWriter* writer, const void* payload);

int Unflat_WOLNAMPONG_CREATE(CPacketReader* reader);
int Unflat_WOLNAMPONG_CREATE_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_ENTER(CPacketReader* reader);
int Unflat_WOLNAMPONG_ENTER_ROOM_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_ENTER_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_LEAVE_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_CHANGESTATE_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_START(CPacketReader* reader);
int Unflat_WOLNAMPONG_START_ROOM_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_ASSIGN_ROOM_BROADCAST(CPacketReader* reader);
int Unflat_AUTOGIVEUP_ROOM_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_STARTBETTING_ROOM_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_BETTING(CPacketReader* reader);
int Unflat_WOLNAMPONG_BETTING_ROOM_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_GIVEUP(CPacketReader* reader);
int Unflat_WOLNAMPONG_GIVEUP_ROOM_BROADCAST(CPacketReader* reader);
int Unflat_WOLNAMPONG_RESERVELEAVE(CPacketReader* reader);
int Unflat_WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST(CPacketReader* reader);

int RegisterWolnampongMessages();

#pragma once
// The composition requests' write functions and the replies' read functions. A writer copies the
// window's record and, once it is written, marks the local player busy; a reader releases the player
// and hands the record (or the refusal) to the composition window that sent the request.
#include "net/CPacketWriter.h"
#include "windows/craft/CompositionRecords.h"

int Flat_1401(CPacketWriter* writer, const void* payload);  // 52 bytes
int Flat_1427(CPacketWriter* writer, const void* payload);  // 62 bytes, also 0x143B; busy 5
int Flat_1428(CPacketWriter* writer, const void* payload);  // 278 bytes, also 0x143C; busy 6
int Flat_1429(CPacketWriter* writer, const void* payload);  // 38 bytes, also 0x143D; busy 5

int Unflat_1401(CPacketReader* reader);  // 0x1401 and 0x1427
int Unflat_143B(CPacketReader* reader);
int Unflat_1428(CPacketReader* reader);
int Unflat_143C(CPacketReader* reader);
int Unflat_1429(CPacketReader* reader);
int Unflat_143D(CPacketReader* reader);
int Unflat_1440(CPacketReader* reader);
int Unflat_1442(CPacketReader* reader);
int Unflat_144D(CPacketReader* reader);
int Unflat_1D29(CPacketReader* reader);
int Unflat_1D2C(CPacketReader* reader);

// How a reply's result code reads: a completed attempt (shown as success or failure) or a refusal.
// `forcedFailure` is set when the code turns the success flag off.
bool IsCompletedComposition(CompositionReply kind, uint8_t code, bool* forcedFailure);

// Puts these functions into the message catalogue; returns how many ids took them.
int RegisterCompositionMessages();

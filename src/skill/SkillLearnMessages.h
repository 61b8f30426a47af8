#pragma once
// The learning family's message functions that the skill manager owns.
#include "net/CPacketWriter.h"

// 0x1601 sent: the 2-byte skill id to learn or raise.
int Flat_1601(CPacketWriter* writer, const void* payload);
// 0x160B sent: 13 bytes from the 16-bit skill id on; for 0x9007 and 0x900A 12 bytes and the text whose
// length the 16-bit field at byte 3 gives (at most 160 and 30 bytes; a longer one is refused).
int Flat_160B(CPacketWriter* writer, const void* payload);
// 0x1601 reply, 10 bytes: 32-bit result, 16-bit skill id, 8-bit level, 8-bit enabled, 16-bit points.
int Unflat_1601(CPacketReader* reader);
// 0x160C, 12 bytes: 32-bit result, 32-bit flag (1: guild skills usable), 32-bit guild skill points.
int Unflat_160C(CPacketReader* reader);
// 0x1615, 9 bytes: 8-bit result, 8-bit bonus level, 3 bytes, 32-bit skill id.
int Unflat_1615(CPacketReader* reader);

// Puts them into the message catalogue; returns how many ids took them.
int RegisterSkillLearnMessages();

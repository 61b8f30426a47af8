#pragma once
// The skill use read functions that the skill manager owns, and the skill item's use answer.
#include "net/CPacketWriter.h"

// 0x1406, a skill item used: bytes 6-9 the item id, byte 10 the uses left (0: the item is used up).
int Unflat_1406(CPacketReader* reader);
// 0x1602, the answer to a skill use: 32-bit result, 16-bit skill id.
int Unflat_1602(CPacketReader* reader);

// Puts them into the message catalogue; returns how many ids took them.
int RegisterSkillUseMessages();

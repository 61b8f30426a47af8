#pragma once
// The skill use family's read functions that the skill manager owns.
#include "net/CPacketWriter.h"

// 0x1602, the answer to a skill use: 32-bit result, 16-bit skill id.
int Unflat_1602(CPacketReader* reader);

// Puts them into the message catalogue; returns how many ids took them.
int RegisterSkillUseMessages();

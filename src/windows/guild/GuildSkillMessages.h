#pragma once
// Readers of the guild skill levels: all of them (0x1611, 100 entries) and one (0x1612). They write the
// guild data and refresh the guild skills tab when it exists.
#include "net/CPacketWriter.h"

int Unflat_1611(CPacketReader* reader);
int Unflat_1612(CPacketReader* reader);

int RegisterGuildSkillMessages();

#pragma once
// The gathering results of the local player: 0x2302 {u8 result} answers the start request, 0x2303
// {u8 result, i16 new gathering value} the end report.
#include <cstdint>

#include "net/CPacketWriter.h"

void ApplyGatheringStart(uint8_t result);
void ApplyGatheringEnd(uint8_t result, int32_t value);
int Unflat_2302(CPacketReader* reader);
int Unflat_2303(CPacketReader* reader);
int RegisterGatheringMessages();

#pragma once
// The replies the inventory window answers itself.
#include "net/CPacketWriter.h"

int Unflat_2124(CPacketReader* reader);  // guild money transfer

// Puts them into the message catalogue; returns how many ids took them.
int RegisterInventoryMessages();

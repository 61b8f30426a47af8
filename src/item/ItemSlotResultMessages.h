#pragma once
// The replies of the shop, pick-up, bank, guild warehouse, storages, consignment and trade-offer
// requests: each reads its fixed body and hands it to the local player's item slot manager.
#include "net/CPacketWriter.h"

int Unflat_1501(CPacketReader* reader);  // sell (0x1501, 0x1516)
int Unflat_1503(CPacketReader* reader);  // money
int Unflat_1504(CPacketReader* reader);  // pick up
int Unflat_1513(CPacketReader* reader);  // buy (0x1513, 0x1515)
int Unflat_1514(CPacketReader* reader);  // buy with a discount coupon
int Unflat_1B09(CPacketReader* reader);  // item created
int Unflat_1903(CPacketReader* reader);  // trade offer registered
int Unflat_1D0E(CPacketReader* reader);  // bank deposit
int Unflat_1D0F(CPacketReader* reader);  // bank withdrawal
int Unflat_1D10(CPacketReader* reader);  // bank money deposit
int Unflat_1D11(CPacketReader* reader);  // bank money withdrawal
int Unflat_1D1D(CPacketReader* reader);  // out of the consignment storage
int Unflat_1D21(CPacketReader* reader);  // guild warehouse deposit
int Unflat_1D22(CPacketReader* reader);  // guild warehouse withdrawal
int Unflat_141B(CPacketReader* reader);  // event item taken
int Unflat_1426(CPacketReader* reader);  // item-mall item taken
int Unflat_144E(CPacketReader* reader);  // exchanged item-mall item taken

// Puts them into the message catalogue; returns how many ids took them.
int RegisterItemSlotResultMessages();

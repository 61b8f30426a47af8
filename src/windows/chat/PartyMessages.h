#pragma once
// The party family (0x1701-0x1715): invitations, answers, the whole party, members joining and leaving,
// member positions, the loot mode, the kill count and the party-matching answers. They fill the local
// player's party data (CPartyData), the party windows and the party matching window (290), so they live
// beside them and register at start-up (RegisterPartyMessages).
#include <cstddef>

#include "net/CPacketWriter.h"

struct PartyMessageSizes {
    static constexpr size_t kMemberRecord = 47;
    static constexpr size_t kRecords = 6;
    static constexpr size_t kParty = kMemberRecord * kRecords + 4;
    static constexpr size_t kPartyWithCount = kParty + 5;
    static constexpr size_t kJoined = 51;
};

int Unflat_InviteParty(CPacketReader* reader);
int Unflat_1702(CPacketReader* reader);
int Unflat_1703(CPacketReader* reader);
int Unflat_1704(CPacketReader* reader);
int Unflat_1705(CPacketReader* reader);
int Unflat_1706(CPacketReader* reader);
int Unflat_1707(CPacketReader* reader);
int Unflat_1709(CPacketReader* reader);
int Unflat_170A(CPacketReader* reader);
int Unflat_170B(CPacketReader* reader);
int Unflat_InvitePartyName(CPacketReader* reader);
int Unflat_170D(CPacketReader* reader);
int Unflat_170E(CPacketReader* reader);
int Unflat_170F(CPacketReader* reader);
int Unflat_1710(CPacketReader* reader);
int Unflat_1711(CPacketReader* reader);
int Unflat_1712(CPacketReader* reader);
int Unflat_1713(CPacketReader* reader);
int Unflat_1715(CPacketReader* reader);
int RegisterPartyMessages();

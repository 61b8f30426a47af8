/*
 * Gives the guild message functions their signatures and the body sizes they work with. The Unflat
 * functions take the body from the reader and return 0 whatever its result byte says, so the
 * return value tells a caller nothing about success.
 */
#pragma once
// Guild messages of family 0x1C (information pages, invitations, member lists, ranks, the guild
// directory, guild marks), the alliance list of the map login chain (0xD10B), and the short guild
// results.
#include "net/CPacketWriter.h"

// All sizes are in bytes. A list size is its header plus the full number of records, so it must
// change together with the record layout and the list maximum.
struct GuildMessageSizes {
    static constexpr int kInfoPage = 168;
    static constexpr int kInvitation = 8;
    static constexpr int kInvitationAnswer = 10;
    static constexpr int kResultAndValue = 9;
    // A result, a 4-byte number and one more byte are used; the seventh byte is not read.
    static constexpr int kRankChange = 7;
    static constexpr int kGuildMark = 1072;
    // 8 header bytes and room for 100 records of 34: 8 + 3400.
    static constexpr int kPagedMembers = 3408;
    // Two less than kPagedMembers, as there are no page bytes: 6 + 3400.
    static constexpr int kMembers = 3406;
    static constexpr int kGuildPage = 483;
    // 6 header bytes and room for 73 records of 50.
    static constexpr int kDirectory = 3656;
    // 3 header bytes and room for 10 records: 3 + 10 * 77.
    static constexpr int kGuildsA = 773;
    static constexpr int kGuildsAEntry = 77;
    // 3 header bytes and room for 40 records: 3 + 40 * 83.
    static constexpr int kGuildsB = 3323;
    static constexpr int kGuildsBEntry = 83;
    static constexpr int kAlliances = 322;
    static constexpr int kGuildRequest = 101;
};

// The guild windows' 101-byte request record (0x1C0B, 0x1C0C, 0x2116, 0x211B).
int Flat_1C0B(CPacketWriter* writer, const void* payload);

int Unflat_1C03(CPacketReader* reader);
int Unflat_1C04(CPacketReader* reader);
int Unflat_1C05(CPacketReader* reader);
int Unflat_1C06(CPacketReader* reader);
int Unflat_1C07(CPacketReader* reader);
int Unflat_1C09(CPacketReader* reader);
int Unflat_1C0B(CPacketReader* reader);
int Unflat_1C0C(CPacketReader* reader);
int Unflat_1C0D(CPacketReader* reader);
int Unflat_1C0E(CPacketReader* reader);
int Unflat_1C15(CPacketReader* reader);
int Unflat_GetGuildMark(CPacketReader* reader);
int Unflat_1C17(CPacketReader* reader);
int Unflat_1C18(CPacketReader* reader);
int Unflat_1C19(CPacketReader* reader);
int Unflat_1C1A(CPacketReader* reader);
int Unflat_1C1B(CPacketReader* reader);
int Unflat_1C1D(CPacketReader* reader);
int Unflat_1C20(CPacketReader* reader);
int Unflat_1C21(CPacketReader* reader);
int Unflat_1C22(CPacketReader* reader);
int Unflat_1C26(CPacketReader* reader);
int Unflat_D10B(CPacketReader* reader);

int Unflat_1C01(CPacketReader* reader);
int Unflat_1C02(CPacketReader* reader);
int Unflat_1C08(CPacketReader* reader);
int Unflat_1C10(CPacketReader* reader);
int Unflat_1C11(CPacketReader* reader);
int Unflat_1C12(CPacketReader* reader);
int Unflat_1C13(CPacketReader* reader);
int Unflat_1C14(CPacketReader* reader);

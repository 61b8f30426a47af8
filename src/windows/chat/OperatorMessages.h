#pragma once
// The operators' family: answers to the staff slash commands (entity and server queries, notices,
// the server clock, guild authority, demerit points, guild-war rankings and settings, the two
// guild-war switches, party removal) and the bare error code 0x00FF. Every reader prints lines to the
// chat window set; they live beside it and register at start-up (RegisterOperatorMessages).
#include <cstdint>

#include "net/CPacketWriter.h"

struct OperatorMessageSizes {
    static constexpr int kEntityReport = 63;
    static constexpr int kShortEntityReport = 39;
    static constexpr int kServerReport = 25;
    static constexpr int kOperatorNotice = 38;
    static constexpr int kServerClock = 8;
    static constexpr int kAuthorityValues = 46;
    static constexpr int kGuildAuthority = 38;
    static constexpr int kGuildAuthorityReset = 30;
    static constexpr int kNamedValues = 34;
    static constexpr int kDemerit = 5;
    static constexpr int kWarRanking = 2464;
    static constexpr int kWarRankingRecords = 60;
    static constexpr int kWarRankingRecord = 41;
    static constexpr int kWarTopThree = 71;
    static constexpr int kWarTopThreeRecord = 23;
    static constexpr int kWarValues = 39;
    static constexpr int kWarSetting = 14;
    static constexpr int kEventLevel = 9;
    static constexpr int kErrorCode = 4;
    // Formatted lines are cut to this many characters.
    static constexpr int kLineLimit = 1023;
};

int Unflat_00FF(CPacketReader* reader);
int Unflat_1B05(CPacketReader* reader);
int Unflat_1B06(CPacketReader* reader);
int Unflat_1B10(CPacketReader* reader);
int Unflat_1B12(CPacketReader* reader);
int Unflat_1B13(CPacketReader* reader);
int Unflat_1B14(CPacketReader* reader);
int Unflat_1B15(CPacketReader* reader);
int Unflat_1B1A(CPacketReader* reader);
int Unflat_1B20(CPacketReader* reader);
int Unflat_1B21(CPacketReader* reader);
int Unflat_1B23(CPacketReader* reader);
int Unflat_1B26(CPacketReader* reader);
int Unflat_1B27(CPacketReader* reader);
int Unflat_1B28(CPacketReader* reader);
int Unflat_1B29(CPacketReader* reader);
int Unflat_1B2A(CPacketReader* reader);
int Unflat_1B2B(CPacketReader* reader);
int Unflat_1B2C(CPacketReader* reader);
int Unflat_1B2D(CPacketReader* reader);
int Unflat_1B2E(CPacketReader* reader);
int Unflat_1B2F(CPacketReader* reader);

// The server's clock as the last 0x1B12 set it: seconds to add to the host's clock. The host clock
// itself is never changed. 0 until a clock message arrived.
int64_t GetServerTimeOffset();
bool HasServerTime();
// The host's time plus the offset (seconds since 1970).
int64_t GetServerTimeNow();
void ResetServerTime();

int RegisterOperatorMessages();

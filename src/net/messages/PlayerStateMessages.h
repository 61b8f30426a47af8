/*
 * Fixes the numbers and function signatures that the player state messages share; it holds no
 * logic of its own. The readers have the same signature as UnregisteredMessageRead, so one can
 * take that placeholder's position in the protocol catalogue.
 */
#pragma once
// Player state broadcasts (costume option, PvP events, state bytes), the kill-point window, the water
// temple entrance, the server time, GM command replies and server notices.
#include "net/CPacketWriter.h"

struct PlayerStateMessageSizes {
    static constexpr int kCharOption = 8;
    static constexpr int kPvPEvent = 21;
    static constexpr int kEntityStates = 14;
    // Matches the five 32-bit values that SetKillPoints takes: 5 * 4 = 20.
    static constexpr int kKillPoints = 20;
    // Matches three KillRankingSlot entries without padding: 1 + 4 + 4 + 4 = 13 each, 39 together.
    // The struct in memory is padded, so its sizeof cannot replace this number.
    static constexpr int kKillRanking = 39;
    static constexpr int kRankNotice = 8;
    static constexpr int kEcho = 8;
    static constexpr int kServerTime = 4;
    static constexpr int kTimedPenalty = 34;
    static constexpr int kPenaltyFlag = 31;
    static constexpr int kPenaltyNotice = 11;
    static constexpr int kCharacterInfo = 163;
    static constexpr int kDemerit = 5;
    static constexpr int kPlayTime = 21;
    static constexpr int kCritical = 8;
    static constexpr int kGmName = 29;
};

int Unflat_CharOptionBroadCast(CPacketReader* reader);
int Unflat_1310(CPacketReader* reader);
int Unflat_1820(CPacketReader* reader);
int Unflat_1311(CPacketReader* reader);
int Unflat_1312(CPacketReader* reader);
int Unflat_1313(CPacketReader* reader);
int Unflat_1824(CPacketReader* reader);
int Unflat_1828(CPacketReader* reader);
int Unflat_1826(CPacketReader* reader);
int Unflat_1A1B(CPacketReader* reader);
int Unflat_1B16(CPacketReader* reader);
int Unflat_1B17(CPacketReader* reader);
int Unflat_1B18(CPacketReader* reader);
int Unflat_1B19(CPacketReader* reader);
int Unflat_1B25(CPacketReader* reader);
int Unflat_0201(CPacketReader* reader);
int Unflat_0202(CPacketReader* reader);
int Unflat_0501(CPacketReader* reader);

#pragma once
// The quest messages: accept (0x1A03), sub-quest done (0x1A04), give up (0x1A05), kill count (0x1A06),
// completion (0x1A09), quest time (0x1A0A), a quest item received (0x1511) and the time-attack ranking
// (0x181A) and events (0x1819). The readers check the
// body's size, decode it and call the quest manager; every one returns 0.
#include <cstddef>

#include "net/CPacketWriter.h"

struct QuestBodySizes {
    static constexpr size_t kAcceptReply = 5;
    static constexpr size_t kSubQuestDone = 6;
    static constexpr size_t kGiveUpReply = 5;
    static constexpr size_t kKillCount = 7;
    static constexpr size_t kCompleteReply = 5;
    static constexpr size_t kQuestTime = 9;
    static constexpr size_t kQuestItem = 60;
    static constexpr size_t kRanking = 423;
    static constexpr size_t kTimeAttackEvent = 12;
    static constexpr size_t kAcceptRequest = 4;
    static constexpr size_t kCompleteRequest = 32;
};

int Flat_1A03(CPacketWriter* writer, const void* payload);
int Flat_1A09(CPacketWriter* writer, const void* payload);
int Unflat_1A03(CPacketReader* reader);
int Unflat_1A04(CPacketReader* reader);
int Unflat_1A05(CPacketReader* reader);
int Unflat_1A06(CPacketReader* reader);
int Unflat_1A09(CPacketReader* reader);
int Unflat_1A0A(CPacketReader* reader);
int Unflat_1511(CPacketReader* reader);
int Unflat_181A(CPacketReader* reader);
int Unflat_1819(CPacketReader* reader);

int RegisterQuestMessages();

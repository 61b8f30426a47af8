#pragma once
// Friend list, block list and player search messages (family 0x10 and the chain steps 0xD10C,
// 0xD10D, 0xD10F), and the PvP record and PK state messages (0x1A01, 0x1A02).
#include "net/CPacketWriter.h"

struct SocialMessageSizes {
    static constexpr int kFriendList = 3202;
    static constexpr int kFriendAdded = 41;
    static constexpr int kFriendRequest = 25;
    static constexpr int kRemoved = 5;
    static constexpr int kBlockAdded = 67;
    static constexpr int kBlockList = 3302;
    static constexpr int kOption = 2;
    static constexpr int kSearchResults = 1856;
    static constexpr int kSearchEntry = 37;
    static constexpr int kBlockMemo = 45;
    static constexpr int kSearchRequest = 56;
    static constexpr int kPvPRecords = 2956;
    static constexpr int kPkState = 9;
};

int Flat_D10D(CPacketWriter* writer, const void* payload);
// The block page's memo change: u32 block entry id, char[41] memo.
int Flat_1009(CPacketWriter* writer, const void* payload);
// The search page's 56-byte request record.
int Flat_100C(CPacketWriter* writer, const void* payload);

int Unflat_1001(CPacketReader* reader);
int Unflat_D10C(CPacketReader* reader);
int Unflat_1002(CPacketReader* reader);
int Unflat_1003(CPacketReader* reader);
int Unflat_1004(CPacketReader* reader);
int Unflat_1005(CPacketReader* reader);
int Unflat_1006(CPacketReader* reader);
int Unflat_D10D(CPacketReader* reader);
int Unflat_D10F(CPacketReader* reader);
int Unflat_1008(CPacketReader* reader);
int Unflat_1009(CPacketReader* reader);
int Unflat_100A(CPacketReader* reader);
int Unflat_100B(CPacketReader* reader);
int Unflat_100C(CPacketReader* reader);

int Unflat_1A01(CPacketReader* reader);
int Unflat_1A02(CPacketReader* reader);

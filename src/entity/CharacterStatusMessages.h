#pragma once
// The server's changes of an entity's vital values: hit points and mana, level ups, the local player's
// money, return point and lost-experience offer, damage notices and queued actions. Each reader works
// through the network side's entity link and returns 0.
//
// The consignment list refresh, the status page, the timed-quest window and the lost-experience offer
// reach their windows through the entity link's hooks, which the shell installs; the offer is stored
// and its refusal line printed.
#include <cstdint>

#include "net/CPacketWriter.h"

struct CharacterStatusIds {
    static constexpr uint8_t kMoneyConsignment = 20;
    static constexpr uint8_t kMoneyLoss = 28;
    static constexpr uint8_t kMoneyRefused = 40;
    static constexpr uint8_t kHitPotion = 1;
    static constexpr uint8_t kHitRegeneration = 4;
    static constexpr uint8_t kHitDamage = 5;
    static constexpr uint8_t kHitDamageOther = 6;
    static constexpr uint32_t kDeadState = 0x80001;
    static constexpr uint32_t kDyingState = 0x80002;
    static constexpr int32_t kStateMessage = 513;
    static constexpr int32_t kChatKind = 12;
    static constexpr int32_t kGainKind = 6;
    static constexpr int32_t kNoticeKind = 9;
    static constexpr float kStrikeDelay = 0.12f;
};

int Unflat_1506(CPacketReader* reader);
int Unflat_180A(CPacketReader* reader);
int Unflat_180D(CPacketReader* reader);
int Unflat_180E(CPacketReader* reader);
int Unflat_1812(CPacketReader* reader);
int Unflat_1813(CPacketReader* reader);
int Unflat_182B(CPacketReader* reader);
int Unflat_130A(CPacketReader* reader);
int Unflat_130D(CPacketReader* reader);

int RegisterCharacterStatusMessages();

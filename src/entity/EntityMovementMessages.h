#pragma once
// Entity removal, state, movement, facing, life and status messages, the attack result that queues a
// network command, and the local player's movement and heading reports. Entities are reached through
// NetEntityLink; a message about an entity that is not there is dropped. RegisterEntityMovementMessages
// puts them into the message catalogue.
#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "net/NetEntityLink.h"

struct EntityMovementSizes {
    static constexpr int kRemove = 8;
    static constexpr int kMove = 44;
    static constexpr int kMoveReport = 36;
    static constexpr int kIgnored120A = 20;
    static constexpr int kItemPet = 15;
    static constexpr int kHeading = 4;
    static constexpr int kTurn = 12;
    static constexpr int kMoveReport1211 = 44;
    static constexpr int kCorrection = 52;
    static constexpr int kAttackResult = 368;
    static constexpr int kStatExperience = 62;
    static constexpr int kTargetChange = 16;
    static constexpr int kExchange = 9;
    static constexpr int kExchangePlayer = 16;
    static constexpr int kBoxOpen = 17;
    static constexpr int kBoxClose = 8;
    static constexpr int kPickUp = 16;
    static constexpr int kStatBlock = 50;
    static constexpr int kSitStand = 8;
    static constexpr int kLifeMana = 29;
    static constexpr int kExperienceCount = 8;
    static constexpr int kClassChange = 59;
    static constexpr int kOtherClassChange = 17;
    static constexpr int kPlayerFlags = 9;
    static constexpr int kExperienceMoney = 13;
    static constexpr int kPoints = 5;
    static constexpr int kPlace = 20;
};

// Ids and states these functions use.
struct EntityMovementIds {
    static constexpr int kExchangeRequest = 0x1407;
    static constexpr uint32_t kPickingUp = 0x110001;
    static constexpr uint32_t kExchangeStep = 0x110002;
    static constexpr uint32_t kSitDown = 0xD0001;
    static constexpr uint32_t kStandUp = 0xD0003;
    static constexpr uint16_t kSeatedGroup = 13;
    static constexpr uint32_t kPlayerKind = 3;
    static constexpr uint32_t kGroundItemKind = 11;
    static constexpr uint32_t kBoxKind = 49;
    static constexpr int32_t kMagicBoxWindow = 39;
    static constexpr int32_t kAutoCheckFeature = 192;
    static constexpr float kReportReach = 800.0f;
};

// The record through which an attack result body is applied: the acting entity's key.
struct EntityActionRecord {
    HalixID2 m_Actor;
    HalixID2 m_Second;
};
// Queues the 368-byte body of 0x1301 as a command of its acting entity.
void ApplyEntityAction(EntityActionRecord& record, const uint8_t* body, int length);
// Moves an entity other than the local player (not when missing or dead) with its position grounded.
void ApplyEntityMove(const EntityMoveRecord& record);

int Unflat_1204(CPacketReader* reader);
int Unflat_1205(CPacketReader* reader);
int Unflat_120A(CPacketReader* reader);
int Unflat_120E(CPacketReader* reader);
int Unflat_1210(CPacketReader* reader);
int Unflat_1212(CPacketReader* reader);
int Unflat_1301(CPacketReader* reader);
int Unflat_1309(CPacketReader* reader);
int Unflat_130B(CPacketReader* reader);
int Unflat_1407(CPacketReader* reader);
int Unflat_1408(CPacketReader* reader);
int Unflat_140A(CPacketReader* reader);
int Unflat_140C(CPacketReader* reader);
int Unflat_1505(CPacketReader* reader);
int Unflat_1801(CPacketReader* reader);
int Unflat_1803(CPacketReader* reader);
int Unflat_1805(CPacketReader* reader);
int unflat_lifemana(CPacketReader* reader);
int Unflat_1809(CPacketReader* reader);
int Unflat_180B(CPacketReader* reader);
int Unflat_180C(CPacketReader* reader);
int Unflat_180F(CPacketReader* reader);
int Unflat_1816(CPacketReader* reader);
int Unflat_1B0D(CPacketReader* reader);
int Unflat_1B0E(CPacketReader* reader);
int Unflat_1B1F(CPacketReader* reader);
int Unflat_1E0D(CPacketReader* reader);
int Unflat_1E0E(CPacketReader* reader);

// Puts the readers and writers of this file into the message catalogue; returns how many ids took them.
int RegisterEntityMovementMessages();

// The payload of these writers is the moving entity; for any other than the local player the body
// stays empty.
int Flat_1207(CPacketWriter* writer, const void* payload);
int Flat_120F(CPacketWriter* writer, const void* payload);
int Flat_1211(CPacketWriter* writer, const void* payload);

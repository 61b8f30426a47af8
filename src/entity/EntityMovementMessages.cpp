/*
 * Turns network messages about entities into calls on NetEntityLink and writes the local player's
 * own movement into outgoing messages. A reader takes a body of fixed size, decodes it with
 * ByteReader, checks that the client can use it and then applies it. Plain and corrected moves
 * share one path: ReadEntityMove validates them, settles the local player directly and passes
 * others to ApplyEntityMove. The writers first ask DescribeLocalMover whether the payload is the
 * local player and fill the body from its report. State changes such as sitting or picking up go
 * out through CEntityMessageRouter.
 */
#include "entity/EntityMovementMessages.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/FormatText.h"
#include "core/WorldExtent.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/CPendingProtocolList.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"

namespace {

using MovementBodySizes = EntityMovementSizes;
using MovementIds = EntityMovementIds;

// The whole fixed body; a short body reads as zeros beyond what arrived.
std::vector<uint8_t> ReadMovementBody(CPacketReader* reader, int size) {
    return ReadSocialBlock(reader, static_cast<size_t>(size));
}

// The type word comes before the id. The reads stay separate statements because each one moves the
// reader on by four bytes.
HalixID2 ReadMovementKey(ByteReader& r) {
    HalixID2 key;
    key.m_Type = r.U32();
    key.m_ID = r.U32();
    return key;
}

// The upper half of the type word is the kind: 0x30005 gives 3, which is kPlayerKind. The lower
// half is dropped, so players that differ only there count as the same kind.
uint32_t MovementKindOf(const HalixID2& key) {
    return key.m_Type >> 16;
}

// The entity is passed for both ids of the router call, so it is told about its own state. Without
// a router nothing is sent.
void SendMovementStateMessage(const HalixID2& entity, uint32_t state) {
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(CEntityMessageRouter::kStateMessage, entity, entity, StateID(state));
}

void RemovePendingExchange() {
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
        pending->RemovePending(MovementIds::kExchangeRequest);
}

// Heading in the XZ plane from +z, positive towards +x.
float MovementHeading(float dx, float dz) {
    float length = std::sqrt(dx * dx + dz * dz);
    // Equal points give length 0, and dz is then used undivided to avoid 0/0. ReadEntityMove keeps
    // such short distances away with its own test.
    float z = length != 0.0f ? dz / length : dz;
    // Rounding can push the quotient slightly past 1, and acos of such a value is not a number.
    z = z > 1.0f ? 1.0f : (z < -1.0f ? -1.0f : z);
    // acos yields 0 to pi and cannot tell the two sides apart, so the sign of dx decides. dx 3 and
    // dz 4 give z 0.8 and a yaw of about 0.64; dx -3 gives about -0.64.
    float yaw = std::acos(z);
    return dx < 0.0f ? -yaw : yaw;
}

// A position outside the world (or no number) would corrupt the scene's sphere trees and its cell
// arithmetic: such a message is dropped. The heading only has to be a number.
bool MovementValuesValid(const float* positions, int count, const float* heading, const char* what) {
    // A null heading means that the message carries none. With a count of 0 the positions are not
    // touched, which lets the turn message pass null for them.
    bool valid = heading == nullptr || std::isfinite(*heading);
    for (int i = 0; i < count && valid; ++i) valid = IsWorldCoordinate(positions[i]);
    // The log key ends in the message id, so a bad 0x1205 does not use up the log line of a bad
    // 0x1212.
    if (!valid)
        ClientLogOnce(std::string("net.move.outside.") + what,
                      "%s with a position outside the world; dropped", what);
    return valid;
}

// The correction body is the 44 bytes of a move followed by a move mode and a heading, 52 bytes in
// all. The result is 0 on every path, also for a dropped message.
int ReadEntityMove(CPacketReader* reader, bool correction) {
    std::vector<uint8_t> body =
        ReadMovementBody(reader, correction ? MovementBodySizes::kCorrection : MovementBodySizes::kMove);
    NetEntityLink& link = NetEntityLink::Get();
    // The body has been read by now, so a message that arrives outside the current game frame is
    // taken from the packet and ignored.
    if (!link.IsGameFrameCurrent()) return 0;
    ByteReader r(body.data(), body.size());
    EntityMoveRecord record;
    record.m_Entity = ReadMovementKey(r);
    record.m_State = r.U32();
    for (float& v : record.m_Position) v = r.F32();
    for (float& v : record.m_MoveTarget) v = r.F32();
    record.m_Target = ReadMovementKey(r);
    // A plain move ends after the target key; its mode and heading are filled in further down.
    if (correction) {
        record.m_MoveMode = r.I32();
        record.m_Heading = r.F32();
    }
    const float positions[6] = {record.m_Position[0],   record.m_Position[1],   record.m_Position[2],
                                record.m_MoveTarget[0], record.m_MoveTarget[1], record.m_MoveTarget[2]};
    // Position and move target are checked together, so one bad coordinate among the six drops the
    // message before anything is changed.
    if (!MovementValuesValid(positions, 6, &record.m_Heading, correction ? "0x1212" : "0x1205")) return 0;
    // ApplyEntityMove turns the local player away, so it is settled here: the position is set as
    // received, without a ground lookup.
    if (link.IsLocalPlayer(record.m_Entity)) {
        link.SetLocalPosition(record.m_Position);
        // A correction also records the heading and raises the flag; a plain move lowers the flag
        // and puts the correction value back to 0.
        if (correction) {
            link.SetHeadingRecord(record.m_Entity, record.m_Heading);
            link.SetCorrectionFlag(1);
        } else {
            link.SetCorrectionFlag(0);
            link.SetCorrectionValue(0.0f);
        }
        return 0;
    }
    if (!correction) {
        const float dx = record.m_Position[0] - record.m_MoveTarget[0];
        const float dz = record.m_Position[2] - record.m_MoveTarget[2];
        record.m_MoveMode = 0;
        // The heading is derived from position minus target. From (0,0,0) to (0,0,10), dz is -10,
        // z becomes -1 and the heading is pi. Below a distance of 1 the direction means little and
        // the heading is 0.
        record.m_Heading = std::sqrt(dx * dx + dz * dz) >= 1.0f ? MovementHeading(dx, dz) : 0.0f;
    }
    ApplyEntityMove(record);
    return 0;
}

// The local player's report of its own movement; empty for any other payload.
bool DescribeLocalMover(const void* payload, MoverReport& report) {
    NetEntityLink& link = NetEntityLink::Get();
    if (!payload || !link.HasLocalPlayer()) return false;
    // The report is filled before its key is compared, so it may describe another entity when the
    // result is false. Callers must use it only after true.
    if (!link.DescribeMover(payload, report)) return false;
    return report.key == link.LocalPlayerKey();
}

}  // namespace

// Finds the entity and hands on a movement of anyone but the local player, on grounded feet.
void ApplyEntityMove(const EntityMoveRecord& move) {
    // The caller's record is const; the copy is what gets the grounded height.
    EntityMoveRecord record = move;
    NetEntityLink& link = NetEntityLink::Get();
    // Existence is tested first, so the later questions are not asked about a missing entity.
    if (!link.EntityExists(record.m_Entity) || link.IsLocalPlayer(record.m_Entity) ||
        link.IsDead(record.m_Entity))
        return;
    // Just the height is replaced; x and z stay as the message gave them.
    record.m_Position[1] = link.GroundHeight(record.m_Entity, record.m_Position);
    link.MoveEntity(record);
}

// The attacker is read after QueueFromMessage, because info starts out empty and gets its content
// from the body. m_Second of the record is left as it was.
void ApplyEntityAction(EntityActionRecord& record, const uint8_t* body, int length) {
    AttackResultInfo info;
    info.QueueFromMessage(body, length);
    record.m_Actor = info.m_Attacker;
}

// Removes an entity from the world along with whatever refers to it: targets first, then the
// ground item entry, then the entity itself.
int Unflat_1204(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kRemove);
    ByteReader r(body.data(), body.size());
    HalixID2 key = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer()) return 0;
    // The comparison uses the key as it arrived, before it can be replaced below. Losing the local
    // player clears the targets too.
    if (key == link.LocalPlayerKey() || key == link.CurrentTarget()) link.ClearTargets();
    link.RemoveGroundItem(key);
    // A player is looked up by id alone, since the type word can change during its life, as 0x180C
    // shows. If no player is found, the key from the message is used.
    if (MovementKindOf(key) == MovementIds::kPlayerKind)
        if (std::optional<HalixID2> player = link.FindPlayerById(key.m_ID)) key = *player;
    link.DeleteNetEntity(key);
    return 0;
}

int Unflat_1205(CPacketReader* reader) {
    return ReadEntityMove(reader, false);
}

int Unflat_1212(CPacketReader* reader) {
    return ReadEntityMove(reader, true);
}

// The body is read and dropped; the message changes nothing.
int Unflat_120A(CPacketReader* reader) {
    ReadMovementBody(reader, MovementBodySizes::kIgnored120A);
    return 0;
}

// The 15 bytes are four skipped ones, the player id, a value, and a number split into 16 low bits
// and 8 high bits.
int Unflat_120E(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kItemPet);
    ByteReader r(body.data(), body.size());
    r.Seek(4);
    const uint32_t player = r.U32();
    const uint32_t value = r.U32();
    const uint32_t low = r.U16();
    const uint32_t high = r.U8();
    // The split number is put together again here: low 0x3456 and high 0x12 give 0x123456.
    NetEntityLink::Get().UpdateItemPet(player, value, (high << 16) | low);
    return 0;
}

// Turns an entity on the spot. The position arguments of the check are empty, as the message
// carries a heading and no place.
int Unflat_1210(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kTurn);
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadMovementKey(r);
    const float heading = r.F32();
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.IsGameFrameCurrent() || !link.HasLocalPlayer()) return 0;
    if (!MovementValuesValid(nullptr, 0, &heading, "0x1210")) return 0;
    // The local player is recorded under its own current key, others under the key of the message;
    // an unknown entity is ignored.
    if (link.IsLocalPlayer(key))
        link.SetHeadingRecord(link.LocalPlayerKey(), heading);
    else if (link.EntityExists(key))
        link.SetHeadingRecord(key, heading);
    return 0;
}

// The result of the attack is not applied here: ApplyEntityAction queues it from the raw body.
int Unflat_1301(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kAttackResult);
    EntityActionRecord record;
    ApplyEntityAction(record, body.data(), static_cast<int>(body.size()));
    return 0;
}

// The 62 bytes are a stat block of 50, then experience and money as three words of four bytes
// each.
int Unflat_1309(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kStatExperience);
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer()) return 0;
    ByteReader r(body.data(), body.size());
    // Jumps over the stat block at the front, which is handed on undecoded at the end.
    r.Seek(MovementBodySizes::kStatBlock);
    const float experience = r.F32();
    const uint32_t low = r.U32();
    const uint32_t high = r.U32();
    link.SetExperience(experience);
    link.SetMoney(low, high);
    link.ApplyStatBlock(body.data());
    return 0;
}

// Both the entity and its new target must exist. The local player is left out, so this message
// cannot change what the player has targeted.
int Unflat_130B(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kTargetChange);
    ByteReader r(body.data(), body.size());
    const HalixID2 entity = ReadMovementKey(r);
    const HalixID2 target = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    if (link.EntityExists(entity) && link.EntityExists(target) && !link.IsLocalPlayer(entity))
        link.ChangeTarget(entity, target);
    return 0;
}

// The pending request is removed before any test, so it does not stay in the list when there is no
// local player.
int Unflat_1407(CPacketReader* reader) {
    RemovePendingExchange();
    ReadMovementBody(reader, MovementBodySizes::kExchange);
    NetEntityLink& link = NetEntityLink::Get();
    if (link.HasLocalPlayer()) SendMovementStateMessage(link.LocalPlayerKey(), MovementIds::kExchangeStep);
    return 0;
}

// Puts the named player into the exchange state. The first 8 of the 16 bytes are the key; the rest
// is not used.
int Unflat_1408(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kExchangePlayer);
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    // The lookup serves as an existence test only; the key from the message is the one used
    // afterwards.
    if (MovementKindOf(key) != MovementIds::kPlayerKind || !link.FindPlayerById(key.m_ID)) return 0;
    // Another player's exchange must not remove the local player's own pending request.
    if (link.IsLocalPlayer(key)) RemovePendingExchange();
    SendMovementStateMessage(key, MovementIds::kExchangeStep);
    return 0;
}

// The box key stands behind 8 skipped bytes, and the last byte of the 17 is not used. Keys of
// another kind are ignored.
int Unflat_140A(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kBoxOpen);
    ByteReader r(body.data(), body.size());
    r.Seek(8);
    const HalixID2 key = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    if (MovementKindOf(key) != MovementIds::kBoxKind || !link.EntityExists(key)) return 0;
    // Boxes share the state numbers of sitting: kSitDown opens one here and kStandUp closes it in
    // Unflat_140C.
    SendMovementStateMessage(key, MovementIds::kSitDown);
    link.PlayBoxOpeningEffect(key);
    return 0;
}

// Counterpart of Unflat_140A, with the key at the front of the body. The window is closed without
// asking who had opened the box.
int Unflat_140C(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kBoxClose);
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    if (MovementKindOf(key) != MovementIds::kBoxKind || !link.EntityExists(key)) return 0;
    SendMovementStateMessage(key, MovementIds::kStandUp);
    link.CloseWindow(MovementIds::kMagicBoxWindow);
    return 0;
}

// Someone picked an item up: the picker plays its state, and the item leaves the world for
// everyone.
int Unflat_1505(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kPickUp);
    ByteReader r(body.data(), body.size());
    const HalixID2 picker = ReadMovementKey(r);
    const HalixID2 item = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer()) return 0;
    // The comparison is by id alone, so a different type word does not leave the request pending
    // and block it.
    if (picker.m_ID == link.LocalPlayerKey().m_ID) link.ClearItemRequestPending();
    if (MovementKindOf(picker) == MovementIds::kPlayerKind) {
        std::optional<HalixID2> player = link.FindPlayerById(picker.m_ID);
        // A seated player keeps its state, because the picking-up state would replace the seated
        // one.
        if (player && link.CurrentState(*player).Family() != MovementIds::kSeatedGroup)
            SendMovementStateMessage(*player, MovementIds::kPickingUp);
    }
    // The target is cleared before the item is deleted, so it does not point to an entity that is
    // gone.
    if (item == link.CurrentTarget()) link.ClearTargets();
    link.RemoveGroundItem(item);
    link.DeleteNetEntity(item);
    return 0;
}

// The body is the bare stat block, the same 50 bytes that 0x1309 and 0x180B carry inside larger
// messages.
int Unflat_1801(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kStatBlock);
    NetEntityLink& link = NetEntityLink::Get();
    if (link.HasLocalPlayer()) link.ApplyStatBlock(body.data());
    return 0;
}

// Seats a player. The local player's flag is lowered even when it is already seated, while the
// state message is sent only if it is not.
int Unflat_1803(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kSitStand);
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.GameDocumentExists()) return 0;
    if (MovementKindOf(key) != MovementIds::kPlayerKind || !link.EntityExists(key)) return 0;
    if (link.IsLocalPlayer(key)) link.SetStandingFlag(0);
    if (link.CurrentState(key).Family() != MovementIds::kSeatedGroup)
        SendMovementStateMessage(key, MovementIds::kSitDown);
    return 0;
}

// Stands a player up and raises the local player's flag, the reverse of Unflat_1803.
int Unflat_1805(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kSitStand);
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadMovementKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    if (MovementKindOf(key) != MovementIds::kPlayerKind || !link.EntityExists(key)) return 0;
    if (link.IsLocalPlayer(key)) link.SetStandingFlag(1);
    const StateID state = link.CurrentState(key);
    // kStandUp is 0xD0003 and belongs to the seated group itself, so a second message during the
    // rise would start it again without the second test.
    if (state.Family() == MovementIds::kSeatedGroup && state.Get() != MovementIds::kStandUp)
        SendMovementStateMessage(key, MovementIds::kStandUp);
    return 0;
}

// The 29 bytes are a sequence number, one skipped byte, the key and four signed values. A dead
// entity is left alone, so a late message does not give it life again.
int unflat_lifemana(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kLifeMana);
    ByteReader r(body.data(), body.size());
    const uint32_t sequence = r.U32();
    r.Skip(1);
    const HalixID2 key = ReadMovementKey(r);
    const int32_t hp = r.I32();
    const int32_t maxHp = r.I32();
    const int32_t mp = r.I32();
    const int32_t maxMp = r.I32();
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.EntityExists(key) || link.IsDead(key)) return 0;
    // Negative values are reported but not corrected or dropped; the calls below still run with
    // them.
    if (hp < 0 || maxHp < 0 || mp < 0 || maxMp < 0)
        SendBugReport('!', "error lifemana",
                      FormatText("unflat_lifemana hp:%d, maxhp:%d, mp:%d, maxmp:%d\n", hp, maxHp, mp, maxMp));
    // Applied as they came: the server's values stay the truth (ratios guard a maximum of 0 or less).
    link.ApplyLifeMana(key, 2, sequence, hp, mp);
    link.SetMaxHP(key, maxHp);
    link.SetMaxMP(key, maxMp);
    return 0;
}

// Experience and count follow two skipped bytes.
int Unflat_1809(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kExperienceCount);
    ByteReader r(body.data(), body.size());
    r.Seek(2);
    const float experience = r.F32();
    const int16_t count = r.I16();
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer()) return 0;
    link.SetExperience(experience);
    // Only the remainder by 100 is kept: a count of 250 is stored as 50.
    link.SetCount(count % 100);
    return 0;
}

// A result other than 0 leaves the class and the stats as they were.
int Unflat_180B(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kClassChange);
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint32_t typeWord = r.U32();
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer() || result != 0) return 0;
    link.ChangeLocalClass(typeWord);
    // The stat block follows 9 bytes into the body; with its 50 bytes it ends exactly at 59, the
    // size that was read.
    link.ApplyStatBlock(body.data() + 9);
    return 0;
}

// Changes the class of an entity by giving it a new type word while its id stays. The last 4 of
// the 17 bytes are not used.
int Unflat_180C(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kOtherClassChange);
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const HalixID2 key = ReadMovementKey(r);
    const uint32_t typeWord = r.U32();
    NetEntityLink& link = NetEntityLink::Get();
    if (result != 0 || !link.EntityExists(key)) return 0;
    const HalixID2 changed(typeWord, key.m_ID);
    // The key is changed first, because the effect is addressed to the new key. The party list
    // still holds the old one and is updated last.
    link.ChangeEntityKey(key, typeWord);
    link.PlayEtcEffect(changed, 3, 64);
    link.ReplacePartyMemberKey(key, changed);
    return 0;
}

// The flags byte replaces the earlier flags as a whole, unlike 0x1B1F, which touches one bit.
int Unflat_180F(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kPlayerFlags);
    ByteReader r(body.data(), body.size());
    r.Seek(4);
    const uint32_t player = r.U32();
    const uint8_t flags = r.U8();
    NetEntityLink::Get().SetDisplayFlags(player, flags);
    return 0;
}

// Result, experience and the two words of money fill the 13 bytes.
int Unflat_1816(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kExperienceMoney);
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const float experience = r.F32();
    const uint32_t low = r.U32();
    const uint32_t high = r.U32();
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer()) return 0;
    // On a non-zero result the other fields are not applied; the result itself selects the notice.
    if (result != 0) {
        link.PrintServerNotice(result);
        return 0;
    }
    link.SetExperience(experience);
    link.SetMoney(low, high);
    link.PlayEtcEffect(link.LocalPlayerKey(), 5, 72);
    return 0;
}

// Stat points are taken over only with result 0. Two of the five bytes stay unused; 0x1B0E has the
// same layout for skill points.
int Unflat_1B0D(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kPoints);
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint16_t points = r.U16();
    NetEntityLink& link = NetEntityLink::Get();
    if (link.HasLocalPlayer() && result == 0) link.SetStatPoints(points);
    return 0;
}

int Unflat_1B0E(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kPoints);
    ByteReader r(body.data(), body.size());
    const uint8_t result = r.U8();
    const uint16_t points = r.U16();
    NetEntityLink& link = NetEntityLink::Get();
    if (link.HasLocalPlayer() && result == 0) link.SetSkillPoints(points);
    return 0;
}

// Hides or shows one thing of a player through the top bit of its display flags, so the current
// flags are needed first; without them nothing is done.
int Unflat_1B1F(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kPlayerFlags);
    ByteReader r(body.data(), body.size());
    r.Seek(4);
    const uint32_t player = r.U32();
    const uint8_t hide = r.U8();
    NetEntityLink& link = NetEntityLink::Get();
    std::optional<uint8_t> flags = link.DisplayFlags(player);
    if (!flags) return 0;
    // With hide 1, flags 0x05 become 0x85; with any other value 0x85 goes back to 0x05. The lower
    // seven bits survive both ways.
    link.SetDisplayFlags(player, hide == 1 ? (*flags | 0x80) : (*flags & 0x7F));
    return 0;
}

// Sets an entity down at a place at once, without a walk.
int Unflat_1E0D(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kPlace);
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadMovementKey(r);
    float position[3];
    for (float& v : position) v = r.F32();
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.EntityExists(key) || !MovementValuesValid(position, 3, nullptr, "0x1E0D")) return 0;
    // The local player goes to the position as received; the ground lookup below is for the
    // others.
    if (link.IsLocalPlayer(key)) {
        link.TeleportLocalPlayer(position);
        if (link.FeatureEnabled(MovementIds::kAutoCheckFeature)) link.ReshowAutoCheckPage();
        return 0;
    }
    position[1] = link.GroundHeight(key, position);
    // The move target becomes the same point, so the entity does not walk on towards an older one.
    link.SetMoveTarget(key, position, 0, 1);
    link.SetEntityPosition(key, position);
    return 0;
}

// Mode 3 and the rest differ only in the fixed values they set; the player id stands behind four
// skipped bytes.
int Unflat_1E0E(CPacketReader* reader) {
    std::vector<uint8_t> body = ReadMovementBody(reader, MovementBodySizes::kPlayerFlags);
    ByteReader r(body.data(), body.size());
    r.Seek(4);
    const uint32_t player = r.U32();
    const uint8_t mode = r.U8();
    NetEntityLink& link = NetEntityLink::Get();
    if (mode == 3)
        link.SetPkState(player, 1000, 3, 0x0FFFFFFF);
    else
        link.SetPkState(player, 0, 1, 0);
    return 0;
}

// State, position, move target and target key make the 36 bytes. A payload that is not the local
// player leaves the body empty and returns 0.
int Flat_1207(CPacketWriter* writer, const void* payload) {
    MoverReport m;
    if (!writer || !DescribeLocalMover(payload, m)) return 0;
    ByteWriter w;
    w.U32(m.state);
    for (float v : m.position) w.F32(v);
    for (float v : m.moveTarget) w.F32(v);
    w.U32(m.targetPair.m_Type).U32(m.targetPair.m_ID);
    return writer->WriteBytes(MovementBodySizes::kMoveReport, w.Bytes().data());
}

int Flat_120F(CPacketWriter* writer, const void* payload) {
    MoverReport m;
    if (!writer || !DescribeLocalMover(payload, m)) return 0;
    NetEntityLink& link = NetEntityLink::Get();
    // An unchanged heading writes no body. The comparison is exact, so the smallest turn is
    // reported.
    if (m.facing == link.LastHeading()) return 0;
    ByteWriter w;
    w.F32(m.facing);
    // A non-zero result means that the write failed. The heading is recorded only after success,
    // so a failed one still counts as new next time.
    if (writer->WriteBytes(MovementBodySizes::kHeading, w.Bytes().data())) return 1;
    link.SetHeadingRecord(m.key, m.facing);
    return 0;
}

// The report of 0x1207 with the move mode and the facing added, 44 bytes.
int Flat_1211(CPacketWriter* writer, const void* payload) {
    MoverReport m;
    if (!writer || !DescribeLocalMover(payload, m)) return 0;
    NetEntityLink& link = NetEntityLink::Get();
    // Mode 0 is never sent: it becomes 1 in the report and is stored in the mover too, so both
    // agree.
    if (m.moveMode == 0) {
        m.moveMode = 1;
        link.StoreMoveMode(payload, 1);
    }
    // Mode 2 reports a direction as a far point, 800 units from the mover. From the origin, a
    // target of (3,0,4) has length 5 and becomes (480,0,640).
    if (m.moveMode == 2) {
        const float d[3] = {m.moveTarget[0] - m.position[0], m.moveTarget[1] - m.position[1],
                            m.moveTarget[2] - m.position[2]};
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A target on the mover itself has no direction: it is reported as it stands.
        if (std::isfinite(length) && length > 0.0f) {
            for (int i = 0; i < 3; ++i)
                m.moveTarget[i] = m.position[i] + d[i] / length * MovementIds::kReportReach;
            // The stretched point gets the height of the ground below it, since the line to it may
            // run above or under the terrain.
            m.moveTarget[1] = link.GroundHeightAt(m, m.moveTarget);
        }
    }
    ByteWriter w;
    w.U32(m.state);
    for (float v : m.position) w.F32(v);
    for (float v : m.moveTarget) w.F32(v);
    w.U32(m.targetPair.m_Type).U32(m.targetPair.m_ID);
    w.I32(m.moveMode).F32(m.facing);
    return writer->WriteBytes(MovementBodySizes::kMoveReport1211, w.Bytes().data());
}

int RegisterEntityMovementMessages() {
// A reader fills the last two fields of an entry and a writer the two after the id. The function's
// own name is stored as text, so renaming a function changes it.
#define ZERAV_MOVE_READ(id, fn)       \
    MessageFunctions {                \
        id, nullptr, nullptr, #fn, fn \
    }
#define ZERAV_MOVE_WRITE(id, fn)      \
    MessageFunctions {                \
        id, #fn, fn, nullptr, nullptr \
    }
    static const MessageFunctions kFunctions[] = {
        ZERAV_MOVE_READ(0x1204, Unflat_1204), ZERAV_MOVE_READ(0x1205, Unflat_1205),
        ZERAV_MOVE_READ(0x120A, Unflat_120A), ZERAV_MOVE_READ(0x120E, Unflat_120E),
        ZERAV_MOVE_READ(0x1210, Unflat_1210), ZERAV_MOVE_READ(0x1212, Unflat_1212),
        ZERAV_MOVE_READ(0x1301, Unflat_1301), ZERAV_MOVE_READ(0x1309, Unflat_1309),
        ZERAV_MOVE_READ(0x130B, Unflat_130B), ZERAV_MOVE_READ(0x1407, Unflat_1407),
        ZERAV_MOVE_READ(0x1408, Unflat_1408), ZERAV_MOVE_READ(0x140A, Unflat_140A),
        ZERAV_MOVE_READ(0x140C, Unflat_140C), ZERAV_MOVE_READ(0x1505, Unflat_1505),
        ZERAV_MOVE_READ(0x1801, Unflat_1801), ZERAV_MOVE_READ(0x1803, Unflat_1803),
        ZERAV_MOVE_READ(0x1805, Unflat_1805), ZERAV_MOVE_READ(0x1806, unflat_lifemana),
        ZERAV_MOVE_READ(0x1809, Unflat_1809), ZERAV_MOVE_READ(0x180B, Unflat_180B),
        ZERAV_MOVE_READ(0x180C, Unflat_180C), ZERAV_MOVE_READ(0x180F, Unflat_180F),
        ZERAV_MOVE_READ(0x1816, Unflat_1816), ZERAV_MOVE_READ(0x1B0D, Unflat_1B0D),
        ZERAV_MOVE_READ(0x1B0E, Unflat_1B0E), ZERAV_MOVE_READ(0x1B1F, Unflat_1B1F),
        ZERAV_MOVE_READ(0x1E0D, Unflat_1E0D), ZERAV_MOVE_READ(0x1E0E, Unflat_1E0E),
        ZERAV_MOVE_WRITE(0x1207, Flat_1207),  ZERAV_MOVE_WRITE(0x120F, Flat_120F),
        ZERAV_MOVE_WRITE(0x1211, Flat_1211),
    };
#undef ZERAV_MOVE_READ
#undef ZERAV_MOVE_WRITE
    // Ids that the client sends. Some have no writer in the table above, and 0x1407 appears there
    // as a reader, since it travels both ways.
    static const uint16_t kSent[] = {0x1207, 0x120F, 0x1211, 0x1307, 0x1308, 0x1407, 0x1827, 0x1D0C, 0x8003};
    MarkSentMessages("entities", kSent);
    return RegisterMessageFunctions(kFunctions);
}

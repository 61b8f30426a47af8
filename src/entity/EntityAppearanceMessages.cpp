/*
 * Turns the bodies of the 0x12xx appearance messages into records and passes the accepted ones to
 * the entity code. The fixed part of a body is copied into a zero-filled block and parsed by
 * offset; lists and optional records are then taken straight from the packet, so parse order must
 * follow wire order. Entities run through AppearFromMessage and the switch in
 * ReadEntityAppearanceBody, while ground items and relocations have readers of their own. Before
 * any of these reaches the scene, its position is tested against the world and its other checked
 * floats for being finite. ApplyCharacterStatUpdate works on a plain byte buffer without that
 * test.
 */
#include "entity/EntityAppearanceMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "core/WorldExtent.h"
#include "entity/EntityAppearance.h"
#include "net/messages/ProtocolCatalogue.h"

namespace {

using AppearSizes = EntityAppearanceSizes;

constexpr uint32_t kEntityTextRecordFeature = 98;
constexpr uint32_t kReplacedPlayerState = 0xD0003;
constexpr uint32_t kEnvironmentStartState = 0xD0002;

// The fixed part of a body, zero-padded when the body is short.
std::vector<uint8_t> ReadAppearanceBlock(CPacketReader* reader, int size) {
    // A null reader leaves the block all zero, so the parsers still run over a block of full size
    // and yield zero fields.
    std::vector<uint8_t> block(static_cast<size_t>(size), 0);
    if (reader != nullptr) reader->ReadBytes(size, block.data());
    return block;
}

// Takes exactly kHeader bytes: 8 for the id, 24 for position and rotation, 16 for the four point
// values and 1 for the level. The player reader goes on right behind it; the other callers seek to
// offset 50.
void ReadAppearanceHeader(ByteReader& r, EntityCreateInfo& record) {
    // Type and id are read in separate statements because C++ leaves the evaluation order of
    // function arguments open; two U32 calls inside the HalixID2 arguments could swap the words.
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    record.m_ID = HalixID2(type, id);
    record.m_Position.x = r.F32();
    record.m_Position.y = r.F32();
    record.m_Position.z = r.F32();
    record.m_Rotation.x = r.F32();
    record.m_Rotation.y = r.F32();
    record.m_Rotation.z = r.F32();
    record.m_nHP = r.I32();
    record.m_nMaxHP = r.I32();
    record.m_nMP = r.I32();
    record.m_nMaxMP = r.I32();
    record.m_Level = r.U8();
}

// A position outside the world (or no number) would corrupt the scene's sphere trees and its cell
// arithmetic: such a message is dropped. The other values only have to be numbers.
bool AppearanceValuesValid(const D3DXVECTOR3& position, std::initializer_list<float> others, uint16_t message) {
    bool valid = IsWorldPosition(position.x, position.y, position.z);
    for (float v : others) valid = valid && std::isfinite(v);
    if (valid) return true;
    // The message id is part of the key, so one kind of message does not silence another: 0x1203
    // logs under entity-appearance.outside.1203.
    char key[40];
    std::snprintf(key, sizeof key, "entity-appearance.outside.%04X", message);
    ClientLogOnce(key, "entity appearance 0x%04X with a position outside the world; dropped", message);
    return false;
}

// Tests position and rotation only; hit points, level and the message's own values pass on as they
// were sent.
bool AppearanceRecordValid(const EntityCreateInfo& r, uint16_t message) {
    return AppearanceValuesValid(r.m_Position, {r.m_Rotation.x, r.m_Rotation.y, r.m_Rotation.z}, message);
}

// Fixed-size records that follow the body one by one; a short body ends the list.
template <typename Parse>
void ReadAppearanceRecords(CPacketReader* reader, int count, int size, const char* logKey, Parse parse) {
    // Sized for the larger of the two record kinds: effects take 32 bytes, skills 14. A longer
    // record kind needs a larger buffer here, since ReadBytes writes size bytes into it.
    uint8_t record[AppearSizes::kEffectRecord];
    for (int i = 0; i < count; ++i) {
        // The check comes before each read, so no partial record is parsed. With 40 bytes left and
        // 3 skill records of 14 announced, two are read, 12 bytes remain, and the log reports 1 of
        // 3 missing.
        if (reader == nullptr || reader->Remaining() < size) {
            ClientLogOnce(logKey, "entity appearance: %d of %d records of %d bytes missing", count - i, count,
                          size);
            return;
        }
        reader->ReadBytes(size, record);
        ByteReader r(record, static_cast<size_t>(size));
        parse(r);
    }
}

void ReadAppearanceSkills(CPacketReader* reader, int count, EntityAppearance& out) {
    ReadAppearanceRecords(reader, count, AppearSizes::kSkillRecord, "entity-appearance.skills",
                          [&](ByteReader& r) { out.m_Skills.push_back(ReadMapLoginSkillSlot(r)); });
}

void ReadAppearanceEffects(CPacketReader* reader, int count, EntityAppearance& out) {
    ReadAppearanceRecords(reader, count, AppearSizes::kEffectRecord, "entity-appearance.effects",
                          [&](ByteReader& r) { out.m_Effects.push_back(ReadMapLoginEffect(r)); });
}

// The common shape: the header, then what the message adds at 49 and beyond.
template <typename Extra>
bool ReadHeaderAppearance(CPacketReader* reader, int size, EntityAppearance& appearance, Extra extra) {
    std::vector<uint8_t> block = ReadAppearanceBlock(reader, size);
    ByteReader r(block.data(), block.size());
    ReadAppearanceHeader(r, appearance.m_Record);
    // Moves to offset 50 and so passes over the byte at 49, which only the player message parses.
    // For an NPC, whose block is 50 bytes, this is already the end.
    r.Seek(AppearSizes::kHeader + 1);
    extra(r, appearance);
    return true;
}

// Reads its block itself because two lists follow it in the packet. The fixed part is used up
// exactly: 50 bytes, then 2 and 4 for the values and 1 for each count, 58 in all.
bool ReadMonsterWithSkills(CPacketReader* reader, EntityAppearance& appearance) {
    std::vector<uint8_t> block = ReadAppearanceBlock(reader, AppearSizes::kMonsterWithSkills);
    ByteReader r(block.data(), block.size());
    ReadAppearanceHeader(r, appearance.m_Record);
    r.Seek(AppearSizes::kHeader + 1);
    appearance.m_MonsterValue16 = r.U16();
    appearance.m_MonsterValue32 = r.U32();
    // Both counts stand in the fixed part, ahead of the lists. Skills must be taken before
    // effects, because both lists advance the same packet reader.
    const int skills = r.U8();
    const int effects = r.U8();
    ReadAppearanceSkills(reader, skills, appearance);
    ReadAppearanceEffects(reader, effects, appearance);
    return true;
}

// Declared ahead for the switch below. The definitions stand in a later unnamed namespace block,
// which within one source file is the same namespace.
bool ReadPlayerAppearance(CPacketReader* reader, EntityAppearance& appearance);
bool ReadTrapAppearance(CPacketReader* reader, EntityAppearance& appearance);

// Answers 0 for a dropped entity as well as for a created one, so the result does not tell the
// caller whether anything appeared.
int AppearFromMessage(uint16_t message, CPacketReader* reader) {
    EntityAppearance appearance;
    if (ReadEntityAppearance(message, reader, appearance)) AppearEntity(appearance);
    return 0;
}

}  // namespace

namespace {

// Picks block size and parser by message id. The shared shapes go through ReadHeaderAppearance
// with a lambda for their extra fields; an id not listed takes nothing from the reader and gives
// false.
bool ReadEntityAppearanceBody(uint16_t message, CPacketReader* reader, EntityAppearance& out) {
    switch (message) {
        case 0x1202:
            return ReadHeaderAppearance(reader, AppearSizes::kNpc, out,
                                        [](ByteReader&, EntityAppearance&) {});
        case 0x1203:
            return ReadMonsterWithSkills(reader, out);
        case 0x1208:
            return ReadHeaderAppearance(reader, AppearSizes::kEnvironment, out,
                                        [](ByteReader& r, EntityAppearance& a) {
                                            // Offset 50 is a flag: any value but zero replaces the
                                            // record's initial state, and zero leaves the default
                                            // in place. The last 4 of the 55 bytes are not parsed.
                                            if (r.U8() != 0)
                                                a.m_Record.m_InitialState = StateID(kEnvironmentStartState);
                                        });
        case 0x1209:
            return ReadPlayerAppearance(reader, out);
        case 0x120B:
            return ReadTrapAppearance(reader, out);
        case 0x120C:
            return ReadHeaderAppearance(reader, AppearSizes::kStatue, out,
                                        [](ByteReader& r, EntityAppearance& a) {
                                            // These three fields fill offsets 50 to 58 and so end
                                            // the 59-byte block.
                                            a.m_StatueValue = r.U32();
                                            a.m_StatueFlag = r.U8();
                                            a.m_StatueKind = r.U32();
                                        });
        case 0x120D:
            return ReadHeaderAppearance(reader, AppearSizes::kMonster, out,
                                        [](ByteReader& r, EntityAppearance& a) {
                                            // Wire order differs from array order: the 32-bit
                                            // value at offset 50 goes to index 2, the bytes at 54
                                            // and 55 to indexes 0 and 1.
                                            a.m_Record.m_NpcValues[2] = r.U32();
                                            a.m_Record.m_NpcValues[0] = r.U8();
                                            a.m_Record.m_NpcValues[1] = r.U8();
                                        });
        default:
            return false;
    }
}

}  // namespace

// Resets the output first, so a reused object carries no skills, effects or texts over from an
// earlier message. After false the output may be partly filled and must not be used to create an
// entity.
bool ReadEntityAppearance(uint16_t message, CPacketReader* reader, EntityAppearance& out) {
    out = EntityAppearance();
    out.m_nMessage = message;
    // The whole body comes off the message before a position is judged.
    return ReadEntityAppearanceBody(message, reader, out) && AppearanceRecordValid(out.m_Record, message);
}

// Parses 44 of the 48 bytes: id, position, three further floats, owner and item type. It does not
// judge the values; the caller does that before using them.
GroundItemAppearance ReadGroundItemAppearance(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadAppearanceBlock(reader, AppearSizes::kGroundItem);
    ByteReader r(block.data(), block.size());
    GroundItemAppearance item;
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    item.m_ID = HalixID2(type, id);
    item.m_Position.x = r.F32();
    item.m_Position.y = r.F32();
    item.m_Position.z = r.F32();
    for (float& v : item.m_Further) v = r.F32();
    const uint32_t ownerType = r.U32();
    const uint32_t ownerId = r.U32();
    item.m_Owner = HalixID2(ownerType, ownerId);
    item.m_ItemType = r.U32();
    return item;
}

EntityRelocateInfo ReadEntityRelocate(CPacketReader* reader) {
    std::vector<uint8_t> block = ReadAppearanceBlock(reader, AppearSizes::kPlacedAgain);
    ByteReader r(block.data(), block.size());
    EntityRelocateInfo info;
    info.m_nValue = r.U16();
    // The 16-bit value takes only offsets 0 and 1, so two bytes are passed over to reach the id at
    // 4. The position then ends exactly at 32.
    r.Seek(4);
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    info.m_Entity = HalixID2(type, id);
    info.m_nHP = r.I32();
    info.m_nMP = r.I32();
    info.m_Position.x = r.F32();
    info.m_Position.y = r.F32();
    info.m_Position.z = r.F32();
    return info;
}

namespace {

// The fixed part adds up to 210 bytes: 49 of header, 41 up to the display flags, 100 for ten item
// entries and 20 for the rest. A changed field width shifts everything behind it.
bool ReadPlayerAppearance(CPacketReader* reader, EntityAppearance& appearance) {
    std::vector<uint8_t> block = ReadAppearanceBlock(reader, AppearSizes::kPlayer);
    ByteReader r(block.data(), block.size());
    EntityCreateInfo& record = appearance.m_Record;
    PlayerAppearanceFields& player = appearance.m_Player;
    ReadAppearanceHeader(r, record);
    const uint8_t presence = r.U8();
    // Values 10 and 11 both become 1; any other value is stored unchanged.
    record.m_DisplayByte = (presence == 10 || presence == 11) ? 1 : presence;
    record.m_Name = r.FixedString(AppearSizes::kNameSize);
    record.m_StyleNumber = r.U8();
    record.m_StyleNumber2 = r.U8();
    player.m_GuildRank = r.U8();
    r.Skip(1);
    const uint32_t state = r.U32();
    // State 0xD0003 is swapped for 0x60006 before it is stored, so the player never starts in the
    // sent one; other states pass through.
    record.m_InitialState = StateID(state == kReplacedPlayerState ? 0x60006 : state);
    player.m_PkState = r.U8();
    player.m_PkSeconds = r.U32();
    player.m_PkPoints = r.U32();
    player.m_PartySetting = r.U8();
    player.m_DisplayFlags = r.U8();
    for (AppearanceItemEntry& item : player.m_Items) {
        item.type = r.U32();
        item.id = r.U32();
        item.inven = r.U8();
        item.slot = r.U8();
    }
    record.m_VehicleState = r.U8();
    record.m_VehicleItem = r.U32();
    player.m_GuildId = r.U32();
    record.m_StyleKey = r.U8();
    record.m_StyleRow = r.U8();
    player.m_ProtectionElapsed = r.U8();
    record.m_CharOptions = r.U32();
    const int skills = r.U8();
    const int effects = r.U8();
    player.m_SectionFlags = r.U8();
    const int textLength = r.U8();

    // The variable part comes off the message even when the player is dropped below.
    ReadAppearanceSkills(reader, skills, appearance);
    ReadAppearanceEffects(reader, effects, appearance);
    if (player.m_SectionFlags & 0x01) {
        std::vector<uint8_t> guild(AppearSizes::kGuildRecord, 0);
        // The flag is set only when the reader answers 0 for the full 26 bytes. The guild id
        // stands at offset 0, bytes 4 to 7 are passed over, and the name fills 8 to 25.
        player.m_bGuildRecord =
            reader != nullptr && reader->ReadBytes(AppearSizes::kGuildRecord, guild.data()) == 0;
        ByteReader g(guild.data(), guild.size());
        player.m_RecordGuildId = g.U32();
        g.Seek(8);
        player.m_GuildName = g.FixedString(AppearSizes::kGuildNameSize);
    }
    // Bit 0x04 is not enough: with feature 98 switched off no bytes are taken here, and the title
    // read below starts at the same place in the packet.
    if ((player.m_SectionFlags & 0x04) && CFeatureSwitch::Instance().IsEnabled(kEntityTextRecordFeature)) {
        std::vector<uint8_t> text(AppearSizes::kTextRecord, 0);
        player.m_bTextRecord =
            reader != nullptr && reader->ReadBytes(AppearSizes::kTextRecord, text.data()) == 0;
        ByteReader t(text.data(), text.size());
        player.m_ExtraText = t.FixedString(AppearSizes::kTextRecord);
    }
    if (textLength > 0 && reader != nullptr) {
        // Two limits apply in turn: the title maximum, then what the packet still holds. An
        // announced 120 with 80 bytes left is cut to 100 and logged, then to 80. The title comes
        // last, so bytes left over shift no other field.
        int length = std::min(textLength, static_cast<int>(AppearSizes::kMaxShopTitle));
        if (length < textLength)
            ClientLogOnce("entity-appearance.title-length",
                          "player appearance: shop title of %d bytes cut to %d", textLength, length);
        length = std::min(length, std::max(reader->Remaining(), 0));
        if (length > 0) {
            std::vector<char> title(static_cast<size_t>(length), 0);
            reader->ReadBytes(length, title.data());
            // The bytes need not end in a zero, so strnlen stops at the first zero or at the end
            // of the buffer.
            player.m_ShopTitle.assign(title.data(), strnlen(title.data(), title.size()));
        }
    }

    // Styles 0 to 19 pass. From 20 on the player is reported and dropped, which happens only here
    // because the lists and texts above had to be consumed first.
    if (record.m_StyleNumber >= kMaxHairStyle) {
        char subject[64];
        snprintf(subject, sizeof(subject), "id:%d, hair:%d", static_cast<int>(record.m_ID.m_ID),
                 static_cast<int>(record.m_StyleNumber));
        SendBugReport(1111, subject, "new entity player");
        return false;
    }
    return true;
}

// Has its own layout: no rotation, and a skipped byte and a 32-bit value between position and hit
// points. ReadAppearanceHeader would therefore misread it.
bool ReadTrapAppearance(CPacketReader* reader, EntityAppearance& appearance) {
    std::vector<uint8_t> block = ReadAppearanceBlock(reader, AppearSizes::kTrap);
    ByteReader r(block.data(), block.size());
    EntityCreateInfo& record = appearance.m_Record;
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    record.m_ID = HalixID2(type, id);
    // The kind is the upper half of the type word, so 0x00410007 is a trap because 0x41 is 65. The
    // 43 bytes are already off the packet when another kind is refused.
    if ((type >> 16) != kTrapKind) {
        HalixException(10, "Not Trap!", "no function info", "Network/NetGameFunction", 0);
        return false;
    }
    record.m_Position.x = r.F32();
    record.m_Position.y = r.F32();
    record.m_Position.z = r.F32();
    r.Skip(1);
    record.m_TrapValue = r.U32();
    record.m_nHP = r.I32();
    record.m_nMaxHP = r.I32();
    record.m_nMP = r.I32();
    record.m_nMaxMP = r.I32();
    record.m_Level = r.U8();
    return true;
}

}  // namespace

void ApplyCharacterStatUpdate(const uint8_t* body, size_t size) {
    uint8_t block[kCharacterStatUpdateSize] = {};
    // Copies at most the block size: a longer body is cut, a shorter one keeps zeros at its end,
    // and a null body leaves everything zero. The offsets below thus stay inside the block.
    if (body != nullptr) std::memcpy(block, body, size < sizeof(block) ? size : sizeof(block));
    ByteReader r(block, sizeof(block));
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint16_t value = r.U16();
    ApplyEntityStatUpdate(HalixID2(type, id), value, block + kStatBlockOffset);
}

int Unflat_1201(CPacketReader* reader) {
    const GroundItemAppearance item = ReadGroundItemAppearance(reader);
    // The three further floats only have to be finite; the world limits apply to the position
    // alone.
    if (AppearanceValuesValid(item.m_Position, {item.m_Further[0], item.m_Further[1], item.m_Further[2]}, 0x1201))
        AppearGroundItem(item);
    return 0;
}

int Unflat_1202(CPacketReader* reader) {
    return AppearFromMessage(0x1202, reader);
}

int Unflat_1203(CPacketReader* reader) {
    return AppearFromMessage(0x1203, reader);
}

int Unflat_1206(CPacketReader* reader) {
    const EntityRelocateInfo info = ReadEntityRelocate(reader);
    // There are no other floats in this message, so the list is empty and the position decides
    // alone.
    if (AppearanceValuesValid(info.m_Position, {}, 0x1206))
        ApplyEntityRelocate(info);
    return 0;
}

int Unflat_1208(CPacketReader* reader) {
    return AppearFromMessage(0x1208, reader);
}

int Unflat_1209(CPacketReader* reader) {
    return AppearFromMessage(0x1209, reader);
}

int Unflat_120B(CPacketReader* reader) {
    return AppearFromMessage(0x120B, reader);
}

int Unflat_120C(CPacketReader* reader) {
    return AppearFromMessage(0x120C, reader);
}

int Unflat_120D(CPacketReader* reader) {
    return AppearFromMessage(0x120D, reader);
}

int RegisterEntityAppearanceMessages() {
// Builds one table row and turns the handler's own name into its text with #fn, so name and
// function cannot drift apart. The two function slots before the name stay null.
#define ZERAV_ENTITY_READ(id, fn)     \
    MessageFunctions {                \
        id, nullptr, nullptr, #fn, fn \
    }
    static const MessageFunctions kFunctions[] = {
        ZERAV_ENTITY_READ(0x1201, Unflat_1201), ZERAV_ENTITY_READ(0x1202, Unflat_1202),
        ZERAV_ENTITY_READ(0x1203, Unflat_1203), ZERAV_ENTITY_READ(0x1206, Unflat_1206),
        ZERAV_ENTITY_READ(0x1208, Unflat_1208), ZERAV_ENTITY_READ(0x1209, Unflat_1209),
        ZERAV_ENTITY_READ(0x120B, Unflat_120B), ZERAV_ENTITY_READ(0x120C, Unflat_120C),
        ZERAV_ENTITY_READ(0x120D, Unflat_120D),
    };
#undef ZERAV_ENTITY_READ
    return RegisterMessageFunctions(kFunctions);
}

#pragma once
// The entity appearance messages of family 0x12: a ground item, an NPC or monster, a monster with
// its skills, another player, an environment object, a trap or a guild-war statue comes into view,
// or an entity is placed again. The readers take the body apart into the records below and hand them
// to the entity code (entity/EntityAppearance.h), which creates the entities in the scene graph.
// RegisterEntityAppearanceMessages puts the readers into the message catalogue.
#include <cstdint>
#include <string>
#include <vector>

#include "net/CPacketWriter.h"
#include "net/EntityRecords.h"
#include "net/messages/SkillEffectRecords.h"

struct EntityAppearanceSizes {
    static constexpr int kGroundItem = 48;
    static constexpr int kHeader = 49;
    static constexpr int kNpc = 50;
    static constexpr int kMonsterWithSkills = 58;
    static constexpr int kPlacedAgain = 32;
    static constexpr int kEnvironment = 55;
    static constexpr int kPlayer = 210;
    static constexpr int kTrap = 43;
    static constexpr int kStatue = 59;
    static constexpr int kMonster = 56;
    static constexpr int kSkillRecord = 14;
    static constexpr int kEffectRecord = 32;
    static constexpr int kGuildRecord = 26;
    static constexpr int kTextRecord = 51;
    static constexpr int kMaxShopTitle = 100;
    static constexpr int kEquippedItems = 10;
    static constexpr int kNameSize = 21;
    static constexpr int kGuildNameSize = 18;
};

inline constexpr uint32_t kTrapKind = 65;
inline constexpr uint32_t kMoneyTypeWord = 0xB0000;
inline constexpr uint8_t kMaxHairStyle = 20;

// The equipped-item entry of an appearing player, in the item layer's entity-item layout.
#pragma pack(push, 1)
struct AppearanceItemEntry {
    uint32_t type = 0;
    uint32_t id = 0;
    uint8_t inven = 0;
    uint8_t slot = 0;
};
#pragma pack(pop)
static_assert(sizeof(AppearanceItemEntry) == 10);

// What a player message carries besides its creation record.
struct PlayerAppearanceFields {
    uint8_t m_GuildRank = 0;
    uint8_t m_PkState = 0;
    uint32_t m_PkSeconds = 0;
    uint32_t m_PkPoints = 0;
    uint8_t m_PartySetting = 0;
    uint8_t m_DisplayFlags = 0;
    AppearanceItemEntry m_Items[EntityAppearanceSizes::kEquippedItems];
    uint32_t m_GuildId = 0;
    uint8_t m_ProtectionElapsed = 0;  // seconds
    uint8_t m_SectionFlags = 0;
    bool m_bGuildRecord = false;
    uint32_t m_RecordGuildId = 0;
    std::string m_GuildName;
    bool m_bTextRecord = false;
    std::string m_ExtraText;
    std::string m_ShopTitle;
};

// One appearing entity of 0x1202, 0x1203, 0x1208, 0x1209, 0x120B, 0x120C or 0x120D.
struct EntityAppearance {
    uint16_t m_nMessage = 0;
    EntityCreateInfo m_Record;
    // 0x1203
    uint16_t m_MonsterValue16 = 0;
    uint32_t m_MonsterValue32 = 0;
    // 0x1203 and 0x1209
    std::vector<MapLoginSkillSlot> m_Skills;
    std::vector<MapLoginEffect> m_Effects;
    // 0x120C
    uint32_t m_StatueValue = 0;
    uint8_t m_StatueFlag = 0;
    uint32_t m_StatueKind = 0;
    // 0x1209
    PlayerAppearanceFields m_Player;
};

// A ground item or money drop (0x1201).
struct GroundItemAppearance {
    HalixID2 m_ID;
    HalixID2 m_Owner;
    D3DXVECTOR3 m_Position{0, 0, 0};
    float m_Further[3] = {};
    uint32_t m_ItemType = 0;
};

// The parsing halves of the readers below, for one body. False when the message drops the entity
// (a 0x120B that is no trap, a 0x1209 hair style of 20 or more) or the id is not one of these.
bool ReadEntityAppearance(uint16_t message, CPacketReader* reader, EntityAppearance& out);
GroundItemAppearance ReadGroundItemAppearance(CPacketReader* reader);
EntityRelocateInfo ReadEntityRelocate(CPacketReader* reader);
// The character stat update (kCharacterStatUpdateSize bytes, short bodies zero-padded), applied to
// its entity.
void ApplyCharacterStatUpdate(const uint8_t* body, size_t size);

// Puts the readers below into the message catalogue; returns how many ids took them.
int RegisterEntityAppearanceMessages();

int Unflat_1201(CPacketReader* reader);
int Unflat_1202(CPacketReader* reader);
int Unflat_1203(CPacketReader* reader);
int Unflat_1206(CPacketReader* reader);
int Unflat_1208(CPacketReader* reader);
int Unflat_1209(CPacketReader* reader);
int Unflat_120B(CPacketReader* reader);
int Unflat_120C(CPacketReader* reader);
int Unflat_120D(CPacketReader* reader);

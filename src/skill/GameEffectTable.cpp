/*
 * Turns the fixed-size records of GameEffect.bin into one two-level map per effect type and
 * answers lookups by owner and subtype. Names in a record become numbers through the name arrays,
 * whose order therefore decides which map and which keys a record gets. The getters share one
 * lookup that marks a miss in the caller's entry, and the name getters turn that mark into a fixed
 * text. Two further maps, for sword and flying effects, come from files of their own. Loading adds
 * to what is already held and does not overwrite it.
 */
#include "skill/GameEffectTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "effect/ProgEffectLibrary.h"
#include "platform/win32/Paths.h"
#include "tables/CBinTableReader.h"

namespace {

constexpr const char* kUnknownName = "UnknownType";
// Stands for a failed lookup in the returned effect names. GetArrowEffectName compares against it
// to choose its fallback.
constexpr const char* kNoEffectFile = "NoEffectFile";

// A name's place plus one is its type number, and that number less one picks the map in m_Entries,
// so reordering the names would send records to other maps.
constexpr const char* kTypeNames[GameEffectTable::kTypeCount] = {
    "GAMEEFFECT_TYPE_MONSTER",     "GAMEEFFECT_TYPE_SKILL",  "GAMEEFFECT_TYPE_ITEM",
    "GAMEEFFECT_TYPE_ETC",         "GAMEEFFECT_TYPE_PET",    "GAMEEFFECT_TYPE_TRAP",
    "GAMEEFFECT_TYPE_SKILLSECOND", "GAMEEFFECT_TYPE_STATUE", "GAMEEFFECT_TYPE_NPC",
};

// Four names keep the misspellings the data files use.
constexpr const char* kSubtypeNames[GameEffectTable::kSubtypeCount] = {
    "GAMEEFFECT_SUBTYPE_M_CREATE",
    "GAMEEFFECT_SUBTYPE_M_STATE",
    "GAMEEFFECt_SUBTYPE_M_STATE1",
    "GAMEEFFECT_SUBTYPE_M_ATTACK",
    "GAMEEFFECT_SUBTYPE_M_ATTACK1",
    "GAMEEFFECT_SUBTYPE_M_MAGICCAST",
    "GAMEEFFECT_SUBTYPE_M_SELF",
    "GAMEEFFECT_SUBTYPE_M_SELF1",
    "GAMEEFFECT_SUBTYPE_M_PROG",
    "GAMEEFFECT_SUBTYPE_M_PROG1",
    "GAMEEFFECT_SUBTYPE_M_PROGSKILL",
    "GAMEEFFECT_SUBTYPE_SE_ACTIVE",
    "GAMEEFFECT_SUBTYPE_SE_CASTING",
    "GAMEEFFECT_SUBTYPE_SE_BEGINAFFECT",
    "GAMEEFFECT_SUBTYPE_SE_AFFECT",
    "GAMEEFFECT_SUBTYPE_SE_ENDAFFECT",
    "GAMEEFFECT_SUBTYPE_SE_END",
    "GAEMEFFECT_SUBTYPE_SE_MONSTERSKILL",
    "GAMEEFFECT_SUBTYPE_SE_PROG_B",
    "GAMEEFFECT_SUBTYPE_SE_PROG_CB",
    "GAMEEFFECT_SUBTYPE_SE_STRUCT",
    "GAMEEFFECT_SUBTYPE_SE_BEGINENDAFFECT",
    "GAMEEFFECT_SUBTYPE_SE_SKILLSTRUCT",
    "GAMEEFFECT_SUBTYPE_ITEM_STRUCT1",
    "GAMEEFFECT_SUBTYPE_ITEM_STRUCT2",
    "GAMEEFFECT_SUBTYPE_ITEM_STRUCT3",
    "GAMEEFFECT_SUBTYPE_ITEM_CRITICAL",
    "GAMEEFFECT_SUBTYPE_ITEM_BLAZING",
    "GAMEEFFECT_SUBTYPE_ITEM_BLAZING_DIVIDE",
    "GAMEEFFECT_SUBTYPE_ITEM_FROZEN",
    "GAMEEFFECT_SUBTYPE_ITEM_FROZEN_DIVIDE",
    "GAMEEFFECT_SUBTYPE_ITEM_DARKNESS",
    "GAMEEFFECT_SUBTYPE_ITEM_DARKNESS_DIVIDE",
    "GAMEEFFECT_SUBTYPE_ITEM_DIVINE",
    "GAMEEFFECT_SUBTYPE_ITEM_DIVINE_DIVIDE",
    "GAMEEFFECT_SUBTYPE_ITEM_INVENOM",
    "GAMEEFFECT_SUBTYPE_ITEM_PROG_BLAZING",
    "GAMEEFFECT_SUBTYPE_ITEM_PROG_FROZEN",
    "GAMEEFFECT_SUBTYPE_ITEM_PROG_DARKNESS",
    "GAMEEFFECT_SUBTYPE_ITEM_PROG_DIVINE",
    "GAMEEFFECT_SUBTYPE_ITEM_PROG_INVENOM",
    "GAMEEFFECT_SUBTYPE_ITEM_PROG_COMMON",
    "GAMEEFFECT_SUBTYPE_ITEM_ENERGYEFFECT",
    "GAMEEFFECT_SUBTYPE_ITEM_ENERGYEFFECT1",
    "GAMEEFFECT_SUBTYPE_PET_DISAPPEAR",
    "GAMEEFFECT_SUBTYPE_PET_MAKE",
    "GAMEEFFECT_SUBTYPE_PET_DEAD",
    "GAMEEFFECT_SUBTYPE_PET_HUNGRY",
    "GAMEEFFECT_SUBTYPE_PET_TIMEOVER",
    "GAMEEFFECT_SUBTYPE_PET_STATE",
    "GAMEEFFECT_SUBTYPE_PET_ACTIVE",
    "GAMEEFFECT_SUBTYPE_PET_LEVELUP",
    "GAMEEFFECT_SUBTYPE_PET_REMOVEONEHOUR",
    "GAMEEFFECT_SUBTYPE_PET_REMOVETENMINUTE",
    "GAMEEFFECT_SUBTYPE_NPC_STATE",
    "GAMEEFFECT_SUBTYPE_NPC_JOB",
    "GAMEEFFECT_SUBTYPE_ETC_TARGETENERMY",
    "GAMEEFFECT_SUBTYPE_ETC_TARGETLINKEDENERMY",
    "GAMEEFFECT_SUBTYPE_ETC_TARGETFRIENDS",
    "GAMEEFFECT_SUBTYPE_ETC_TARGETITEMS",
    "GAMEEFFECT_SUBTYPE_ETC_TARGETFIELD",
    "GAMEEFFECT_SUBTYPE_ETC_TARGETNOFIELD",
    "GAMEEFFECT_SUBTYPE_ETC_BONUSEXP",
    "GAMEEFFECT_SUBTYPE_ETC_CHANGEJOB",
    "GAMEEFFECT_SUBTYPE_ETC_CHARRUN",
    "GAMEEFFECT_SUBTYPE_ETC_WATERCHARRUN",
    "GAMEEFFECT_SUBTYPE_ETC_BACCARAT_START",
    "GAMEEFFECT_SUBTYPE_ETC_TREASUREBOX_MONSTERON",
    "GAMEEFFECT_SUBTYPE_ETC_TREASUREBOX_ITEMGET",
    "GAMEEFFECT_SUBTYPE_ETC_TREASUREBOX_EXPLOSION",
    "GAMEEFFECT_SUBTYPE_ETC_MONSTERSAFEZONE",
    "GAMEEFFECT_SUBTYPE_ETC_EXP_RECOVERY",
    "GAMEEFFECT_SUBTYPE_ETC_SKILL_INIT",
    "GAMEEFFECT_SUBTYPE_ETC_STATUS_INIT",
    "GAMEEFFECT_SUTTYPE_ETC_VEHICLE_DISAPPEAR",
    "GAMEEFFECT_SUTTYPE_ETC_VEHICLE_MAKE",
    "GAMEEFFECT_SUBTYPE_ETC_VEHICLE_HORSEBREATH",
    "GAMEEFFECT_SUBTYPE_ETC_VEHICLE_LIZARDBREATH",
    "GAMEEFFECT_SUBTYPE_ETC_VEHICLE_UNICONBREATH",
    "GAMEEFFECT_SUBTYPE_ETC_VEHICLE_WOLFBREATH",
    "GAMEEFFECT_SUBTYPE_ETC_GUILD_STARTWAR",
    "GAMEEFFECT_SUBTYPE_ETC_BINDPOSITION",
    "GAMEEFFECT_SUBTYPE_ETC_COMPLETEQUEST",
    "GAMEEFFECT_SUBTYPE_ETC_FIRECRACKER1",
    "GAMEEFFECT_SUBTYPE_ETC_FIRECRACKER2",
    "GAMEEFFECT_SUBTYPE_ETC_FIRECRACKER3",
    "GAMEEFFECT_SUBTYPE_ETC_FISHINGDROP",
    "GAMEEFFECT_SUBTYPE_ETC_FISHINGROLLING1",
    "GAMEEFFECT_SUBTYPE_ETC_FISHINGROLLING2",
    "GAMEEFFECT_SUBTYPE_ETC_FISHINGSTRIKE",
    "GAMEEFFECT_SUBTYPE_ETC_FISHINGBAIT",
    "GAMEEFFECT_SUBTYPE_ETC_GUILDWAR_WIN_ITEM",
    "GAMEEFFECT_SUBTYPE_ETC_GUILDWAR_WIN_ITEM2",
    "GAMEEFFECT_SUBTYPE_ETC_FART",
    "GAMEEFFECT_SUBTYPE_ETC_SMOKING",
    "GAMEEFFECT_SUBTYPE_ETC_SKILL_ENCHANTRET2",
    "GAMEEFFECT_SUBTYPE_ETC_TUTORIAL_CURSER",
    "GAMEEFFECT_SUBTYPE_ETC_TUTORIAL_TARGET",
    "GAMEEFFECT_SUBTYPE_ETC_BATTLEMODE_ALWAYS_PLUS",
    "GAMEEFFECT_SUBTYPE_ETC_BATTLEMODE_ALWAYS_MINUS",
    "GAMEEFFECT_SUBTYPE_ETC_BATTLEMODE_DEAD",
    "GAMEEFFECT_SUBTYPE_ETC_CRYSTAL",
    "GAMEEFFECT_SUBTYPE_ETC_JEWEL",
    "GAMEEFFECT_SUBTYPE_ETC_PLANT",
    "GAMEEFFECT_SUBTYPE_ETC_COMMON",
    "GAMEEFFECT_SUBTYPE_ETC_PRODUCT",
    "GAMEEFFECT_SUBTYPE_ETC_COSTUME",
    "GAMEEFFECT_SUBTYPE_ETC_PRODUCT_LEVEL_UP",
    "GAMEEFFECT_SUBTYPE_ETC_COLLECT_LEVEL_UP",
    "GAMEEFFECT_SUBTYPE_ETC_PLAN_REGISTRATION",
    "GAMEEFFECT_SUBTYPE_ETC_RESOURCES",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_LEVEL_UP",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_RECALL",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_MONSTER_BONE",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_MONSTER_DIE",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_ITEM_DROP",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_MONEY_DROP",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_USE_POSION_1",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_USE_POSION_2",
    "GAMEEFFECT_SUBTYPE_ETC_MODE_CHANGE_ON",
    "GAMEEFFECT_SUBTYPE_ETC_MODE_CHANGE_OFF",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_ELF_DYING",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_ELF_PICKUP",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_DARKELF_DYING",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_DARKELF_PICKUP",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_PLAYER_BREATH",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_PLAYER_BREATH_W",
    "GAMEEFFECT_SUBTYPE_ETC_BASIC_TRAP_BONE",
    "GAMEEFFECT_SUBTYPE_ETC_DE_SKILL_EVOLVE_STATE",
    "GAMEEFFECT_SUBTYPE_ETC_DE_SKILL_EVOLVE_RELEASE_NI",
    "GAMEEFFECT_SUBTYPE_ETC_DE_SKILL_EVOLVE_RELEASE_SE",
    "GAMEEFFECT_SUBTYPE_ETC_PET_NOTFOUNDFREESLOT",
    "GAMEEFFECT_SUBTYPE_ETC_AUTOPROTECTED_TARGET",
    "GAMEEFFECT_SUBTYPE_ETC_PET_RECOVERY",
    "GAMEEFFECT_SUBTYPE_ETC_PET_PERFECT_DEFENSE",
};

// Numbered from 1 like the other arrays: IT_WEAPON_DAGGER is 1 and IT_WEAPON_CROSS_BOW is 12.
// These numbers are the outer keys of the item map.
constexpr const char* kWeaponKindNames[] = {
    "IT_WEAPON_DAGGER",
    "IT_WEAPON_ONEHAND_SWORD",
    "IT_WEAPON_ONEHAND_CLUB",
    "IT_WEAPON_ONEHAND_AXE",
    "IT_WEAPON_TWOHAND_SWORD",
    "IT_WEAPON_TWOHAND_KATAR",
    "IT_WEAPON_TWOHAND_POLLARM",
    "IT_WEAPON_TWOHAND_ZEN",
    "IT_WEAPON_ONEHAND_WAND",
    "IT_WEAPON_TWOHAND_STAFF",
    "IT_WEAPON_BOW",
    "IT_WEAPON_CROSS_BOW",
    "IT_WEAPON_NO",
    "IT_WEAPON_BASE",
};

// Exact, case-sensitive match that gives a number from 1, or -1 for null or unknown text.
// GAMEEFFECT_SUBTYPE_M_PROGSKILL, eleventh in its array, gives 11.
int IndexOf(const char* const* names, int count, const char* text) {
    if (!text) return -1;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], text) == 0) return i + 1;
    return -1;
}

// Decimal integer like atoi: leading blanks, sign, digits; anything else ends it.
int32_t ParseInteger(std::string_view text) {
    // Text without leading digits gives 0, and whatever follows the digits is ignored: -12ab gives
    // -12.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping at the first value past the range keeps the 64-bit sum from overflowing on a
        // long run of digits.
        if (value > INT32_MAX) break;
    }
    // Out-of-range text is held at the limit of its sign. The extra one for negatives lets the
    // result reach INT32_MIN: 3000000000 gives 2147483647 and -3000000000 gives -2147483648.
    if (value > INT32_MAX) value = negative ? int64_t{INT32_MAX} + 1 : INT32_MAX;
    return static_cast<int32_t>(negative ? -value : value);
}

// A file that cannot be opened and an empty file both give an empty vector; a read that fails
// midway gives the bytes got so far.
std::vector<uint8_t> ReadWholeFile(const char* path) {
    std::vector<uint8_t> bytes;
    FILE* file = win32::OpenRegularFile(path);
    if (!file) return bytes;
    uint8_t block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

}  // namespace

// The newest table takes over the instance pointer, and does so before loading. The load result is
// not passed on, so callers learn of absent entries only through lookups that miss.
GameEffectTable::GameEffectTable(const std::string& dataFolder) {
    s_pInstance = this;
    Load((dataFolder + "\\GameEffect.bin").c_str());
}

GameEffectTable::~GameEffectTable() {
    // When a newer table has taken over, destroying the older one must leave the pointer to the
    // newer one in place.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool GameEffectTable::Load(const char* path) {
    CBinTableReader reader(kRecordSize);
    // Tested before any reading, so a path with the wrong extension leaves the maps as they are.
    if (!path || !HasTableExtension(path)) return false;
    // Full-size records the reader holds are added whatever it reports; the result only passes its
    // verdict on to the caller.
    const bool ok = reader.Load(path);
    for (TableRecord record : reader.Records())
        if (record.size() == kRecordSize) AddRecord(record.data());
    return ok;
}

// Takes records laid end to end with no header and ignores a tail shorter than one record. The
// subtraction cannot wrap, since at moves on only while a whole record is left.
void GameEffectTable::LoadRecords(const uint8_t* data, size_t size) {
    if (!data) return;
    for (size_t at = 0; size - at >= kRecordSize; at += kRecordSize) AddRecord(data + at);
}

// Reads one record in file order, 268 bytes in all, then files it under an outer and an inner key
// chosen by its type. The meaning of the text fields depends on that type: extra is a weapon kind
// name for items and a monster number for monster skills.
void GameEffectTable::AddRecord(const uint8_t* record) {
    ByteReader r(record, kRecordSize);
    GameEffectEntry entry;
    entry.m_EffectId = r.Get<uint32_t>();
    const int32_t owner = r.Get<int32_t>();
    const std::string extra = r.FixedString(50);
    const std::string typeName = r.FixedString(50);
    const std::string subtypeName = r.FixedString(50);
    const std::string effectName = r.FixedString(50);
    entry.m_DistanceFlag = r.Get<uint8_t>();
    // Without this step the distance text would be read three bytes early.
    r.Skip(3);
    const std::string distance = r.FixedString(52);
    const uint32_t disabled = r.Get<uint32_t>();
    if (!r.Ok() || disabled != 0) return;

    const int type = TypeFromName(typeName.c_str());
    // An unknown type is -1 and would index m_Entries at -2.
    if (type < 1) return;
    // The name field may fill all 50 bytes: keep the copy terminated.
    std::memcpy(entry.m_EffectName, effectName.data(),
                std::min(effectName.size(), sizeof entry.m_EffectName - 1));
    // An unknown subtype does not drop the record: its -1 becomes the key 0xFFFFFFFF.
    const int subtype = SubtypeFromName(subtypeName.c_str());

    // Keys are unsigned, and Lookup casts the same way, so a negative owner is found again under
    // the same bits.
    uint32_t outer = static_cast<uint32_t>(owner);
    uint32_t inner = static_cast<uint32_t>(subtype);
    EntryMap* map = &m_Entries[type - 1];
    if (type == kItem) {
        // For items the weapon kind named in extra replaces the owner number as outer key, so a
        // record with an unknown kind has nowhere to go and is dropped.
        const int kind = WeaponKindFromName(extra.c_str());
        if (kind < 0) return;
        outer = static_cast<uint32_t>(kind);
    } else if (type == kSkill && subtype == kMonsterSkillSubtype) {
        // Monster skills are filed with the monsters: extra gives the monster, and the distance
        // field holds a subtype name whose number is added to the skill id in owner. With extra
        // 57, GAMEEFFECT_SUBTYPE_M_ATTACK (4) and owner 300, the entry lands under 57 and 304,
        // where GetMonsterSkillEffect(57, 4, 300) finds it.
        map = &m_Entries[kMonster - 1];
        outer = static_cast<uint32_t>(ParseInteger(extra));
        inner = static_cast<uint32_t>(SubtypeFromName(distance.c_str())) + static_cast<uint32_t>(owner);
        // The distance field is taken by the subtype name, so there is no limit to read; a zero
        // flag makes CreateEntityGameEffect skip its distance test.
        entry.m_DistanceFlag = 0;
        entry.m_MaxDistance = 0.0f;
        (*map)[outer].emplace(inner, entry);
        return;
    }
    const double maxDistance = CrtAtof(distance);
    // A limit that is not finite as a float becomes 0. Positive infinity or NaN would pass the
    // reach comparison in InSight at every distance.
    entry.m_MaxDistance =
        std::isfinite(static_cast<float>(maxDistance)) ? static_cast<float>(maxDistance) : 0.0f;
    (*map)[outer].emplace(inner, entry);
}

// Both levels use find rather than the index operator, so a miss adds nothing to the map.
void GameEffectTable::Lookup(const EntryMap& map, int32_t owner, int32_t subtype, GameEffectEntry* out) {
    if (!out) return;
    auto outer = map.find(static_cast<uint32_t>(owner));
    if (outer != map.end()) {
        auto inner = outer->second.find(static_cast<uint32_t>(subtype));
        if (inner != outer->second.end()) {
            *out = inner->second;
            return;
        }
    }
    // Only the id changes on a miss. The other fields keep what the caller had in them, so check
    // IsValid before reading them.
    out->m_EffectId = GameEffectEntry::kNone;
}

// Makes one getter per type, differing only in the map it reads; type counts from 1, hence the one
// taken off for the index.
#define GAME_EFFECT_GETTER(Name, type)                                                       \
    void GameEffectTable::Name(int32_t owner, int32_t subtype, GameEffectEntry* out) const { \
        Lookup(m_Entries[(type)-1], owner, subtype, out);                                    \
    }
GAME_EFFECT_GETTER(GetMonsterEffect, kMonster)
GAME_EFFECT_GETTER(GetSkillEffect, kSkill)
GAME_EFFECT_GETTER(GetItemEffect, kItem)
GAME_EFFECT_GETTER(GetEtcEffect, kEtc)
GAME_EFFECT_GETTER(GetPetEffect, kPet)
GAME_EFFECT_GETTER(GetTrapEffect, kTrap)
GAME_EFFECT_GETTER(GetSkillSecondEffect, kSkillSecond)
GAME_EFFECT_GETTER(GetStatueEffect, kStatue)
GAME_EFFECT_GETTER(GetNpcEffect, kNpc)
#undef GAME_EFFECT_GETTER

void GameEffectTable::GetMonsterSkillEffect(int32_t monster, int32_t subtype, int32_t skillId,
                                            GameEffectEntry* out) const {
    // This must stay the same sum that AddRecord uses as inner key. Unsigned addition wraps, where
    // a signed overflow would be undefined.
    const uint32_t key = static_cast<uint32_t>(subtype) + static_cast<uint32_t>(skillId);
    Lookup(m_Entries[kMonster - 1], monster, static_cast<int32_t>(key), out);
}

namespace {
std::string NameOf(const GameEffectEntry& entry) {
    return entry.IsValid() ? std::string(entry.m_EffectName) : std::string(kNoEffectFile);
}
}  // namespace

std::string GameEffectTable::GetMonsterEffectName(int32_t owner, int32_t subtype) const {
    GameEffectEntry entry;
    GetMonsterEffect(owner, subtype, &entry);
    return NameOf(entry);
}

std::string GameEffectTable::GetSkillEffectName(int32_t owner, int32_t subtype) const {
    GameEffectEntry entry;
    GetSkillEffect(owner, subtype, &entry);
    return NameOf(entry);
}

// The first key is a number as WeaponKindFromName gives it, not an item id: 1 asks for the
// dagger's effect.
std::string GameEffectTable::GetItemEffectName(int32_t weaponKind, int32_t subtype) const {
    GameEffectEntry entry;
    GetItemEffect(weaponKind, subtype, &entry);
    return NameOf(entry);
}

// The shooter's kind is the high half of its type word. Kind 3 looks up the skill's effect, with
// subtype 20 for weapon kind 12 (crossbow) and 19 for the rest; kind 4 looks up subtype 11 of the
// monster in the low half, so 0x00040039 asks for monster 57.
std::string GameEffectTable::GetArrowEffectName(uint32_t shooterTypeWord, int32_t skillId,
                                                int32_t weaponKind) const {
    std::string name;
    const uint32_t kind = shooterTypeWord >> 16;
    if (kind == 3)
        name = GetSkillEffectName(skillId, weaponKind == 12 ? 20 : 19);
    else if (kind == 4)
        name = GetMonsterEffectName(static_cast<int32_t>(shooterTypeWord & 0xFFFF), 11);
    // Other shooter kinds leave the name empty and end here with the common arrow, as do failed
    // lookups and entries without a name.
    if (name.empty() || name == kNoEffectFile) name = "W_BArrow_common";
    return name;
}

const ProgEffectDefinition* GameEffectTable::FindProgEffect(const char* name) const {
    const ProgEffectLibrary* library = ProgEffectLibrary::GetInstance();
    return library && name ? library->FindProgEffect(name) : nullptr;
}

const char* GameEffectTable::GetTypeName(int number) {
    return number >= 1 && number <= kTypeCount ? kTypeNames[number - 1] : kUnknownName;
}

// Reverses SubtypeFromName for known names; the -1 of an unknown one comes back as UnknownType.
const char* GameEffectTable::GetSubtypeName(int number) {
    return number >= 1 && number <= kSubtypeCount ? kSubtypeNames[number - 1] : kUnknownName;
}

int GameEffectTable::TypeFromName(const char* text) {
    return IndexOf(kTypeNames, kTypeCount, text);
}

int GameEffectTable::SubtypeFromName(const char* text) {
    return IndexOf(kSubtypeNames, kSubtypeCount, text);
}

int GameEffectTable::WeaponKindFromName(const char* text) {
    return IndexOf(kWeaponKindNames, static_cast<int>(std::size(kWeaponKindNames)), text);
}

// The pointer leads into the table itself, so it must not be used after the table is destroyed.
const GameEffectTable::EntryMap* GameEffectTable::GetEntries(int type) const {
    return type >= 1 && type <= kTypeCount ? &m_Entries[type - 1] : nullptr;
}

// The constructor does not call this, so the two maps stay empty until a loader runs. The files
// are independent: failing to read the first does not stop the second.
void GameEffectTable::LoadFindMaps(const std::string& dataFolder) {
    LoadSwordEffectFindMap((dataFolder + "\\ZeravSwordEffectFindMap.eef").c_str());
    LoadFlyingEffectFindMap((dataFolder + "\\ZeravFlyingEffectFindMap.eef").c_str());
}

void GameEffectTable::LoadSwordEffectFindMap(const char* path) {
    LoadFindMap(path, &m_SwordFindMap);
}

void GameEffectTable::LoadFlyingEffectFindMap(const char* path) {
    LoadFindMap(path, &m_FlyingFindMap);
}

void GameEffectTable::LoadFindMap(const char* path, FindMap* map) {
    if (!path) return;
    // An unreadable file gives no bytes, which leaves the map unchanged.
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    ReadFindMap(bytes.data(), bytes.size(), map);
}

// Expects a 32-bit count, then records of a 32-bit key and a fixed-length text. A count of 10 over
// data for three and a half records adds three.
void GameEffectTable::ReadFindMap(const uint8_t* data, size_t size, FindMap* map) {
    if (!data || !map) return;
    ByteReader r(data, size);
    const uint32_t count = r.Get<uint32_t>();
    // The count is not trusted: a file that ends early ends the map there.
    for (uint32_t i = 0; r.Ok() && i < count && r.Remaining() >= kFindMapRecordSize; ++i) {
        // The loop has checked that a full record is left, so key and text are both whole; the 4
        // taken off for the text is the key's size.
        const uint32_t key = r.Get<uint32_t>();
        map->emplace(key, r.FixedString(kFindMapRecordSize - 4));
    }
}

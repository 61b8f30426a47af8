// The game-effect table read from files written field by field: which records land under which keys,
// the name getters, and the two find maps, including files that lie about their length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GameEffectFileWriter.h"
#include "platform/win32/Paths.h"
#include "skill/GameEffectTable.h"
#include "support/TempDir.h"

namespace {

using fixtures::GameEffectFileRecord;

// Fills only the fields passed in. The disable word, the extra text and the distance flag keep the
// fixture's own defaults, so a test that needs them sets them on the returned copy.
GameEffectFileRecord Record(uint32_t id, int32_t owner, const char* type, const char* subtype,
                            const char* name, const char* distance = "") {
    GameEffectFileRecord r;
    r.effectId = id;
    r.owner = owner;
    r.type = type;
    r.subtype = subtype;
    r.effectName = name;
    r.distance = distance;
    return r;
}

struct GameEffectTableTest : ::testing::Test {
    testsupport::TempDir dir;

    // The steps must stay in this order: the file is on disk first, then the path index is
    // flushed, and only then is the table opened on the directory. Each call overwrites the same
    // file, and no load call is needed before the first lookup.
    std::unique_ptr<GameEffectTable> Build(const std::vector<GameEffectFileRecord>& records) {
        dir.Write("data/GameEffect.bin", fixtures::WriteGameEffectFile(records));
        win32::FlushPathIndex();
        return std::make_unique<GameEffectTable>(dir.Join("data"));
    }
};

TEST_F(GameEffectTableTest, RecordsLandUnderTheirTypeOwnerAndSubtype) {
    GameEffectFileRecord disabled =
        Record(9, 7, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_FART", "hidden");
    // Owner 7 with this subtype would be found at (7, 94) if the disable word were zero.
    disabled.disabled = 1;
    GameEffectFileRecord bow =
        Record(4, 999, "GAMEEFFECT_TYPE_ITEM", "GAMEEFFECT_SUBTYPE_ITEM_BLAZING", "bowfire");
    // Item records are keyed by the weapon kind named in this text, not by their owner: the record
    // is found under 11, the bow's number, and a lookup under its owner 999 misses.
    bow.extra = "IT_WEAPON_BOW";
    GameEffectFileRecord badWeapon = bow;
    // An unknown weapon name drops the whole record, so the item map ends up with one entry
    // although two item records are written.
    badWeapon.extra = "IT_WEAPON_SPOON";
    GameEffectFileRecord monsterSkill =
        Record(5, 30, "GAMEEFFECT_TYPE_SKILL", "GAEMEFFECT_SUBTYPE_SE_MONSTERSKILL", "boarskill");
    // A monster skill takes its first key from this number and its last from the owner. The
    // distance field holds a subtype name here and gives the middle key, so the record is found at
    // (1201, 4, 30).
    monsterSkill.extra = "1201";
    monsterSkill.distance = "GAMEEFFECT_SUBTYPE_M_ATTACK";
    monsterSkill.distanceFlag = 1;
    GameEffectFileRecord far =
        Record(6, 2, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECT_SUBTYPE_M_CREATE", "far", "1500.5");
    far.distanceFlag = 1;
    // Each near-duplicate pair tests one rule. For equal keys the first record wins. Of the two
    // M_STATE1 spellings, the one with the small t answers for subtype 3. An unknown subtype is
    // kept under -1, while an unknown type, here one in small letters, drops the record.
    const auto table = Build({
        Record(1, 7, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_TARGETENERMY", "first"),
        Record(2, 7, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_TARGETENERMY", "second"),
        disabled,
        Record(3, 1, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECT_SUBTYPE_M_STATE1", "upper"),
        Record(3, 1, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECt_SUBTYPE_M_STATE1", "lower"),
        Record(8, 1, "GAMEEFFECT_TYPE_PET", "NOT_A_SUBTYPE", "unknownsub"),
        Record(8, 1, "gameeffect_type_pet", "GAMEEFFECT_SUBTYPE_PET_MAKE", "badtype"),
        bow,
        badWeapon,
        monsterSkill,
        far,
    });

    GameEffectEntry e;
    table->GetEtcEffect(7, 57, &e);
    EXPECT_EQ(e.m_EffectId, 1u);
    EXPECT_STREQ(e.m_EffectName, "first");
    // The same entry object is reused on purpose: the miss has to leave the name from the lookup
    // before it in place, so callers must test IsValid and not the name.
    table->GetEtcEffect(7, 94, &e);
    EXPECT_FALSE(e.IsValid()) << "a record with a disable word is invisible";
    EXPECT_STREQ(e.m_EffectName, "first") << "absence writes only the id";
    EXPECT_EQ(table->GetMonsterEffectName(1, 3), "lower");
    table->GetPetEffect(1, -1, &e);
    EXPECT_STREQ(e.m_EffectName, "unknownsub");
    table->GetPetEffect(1, 46, &e);
    EXPECT_FALSE(e.IsValid());
    EXPECT_EQ(table->GetItemEffectName(11, 28), "bowfire");
    EXPECT_EQ(table->GetItemEffectName(999, 28), "NoEffectFile");
    EXPECT_EQ(table->GetEntries(GameEffectTable::kItem)->size(), 1u);

    table->GetMonsterSkillEffect(1201, 4, 30, &e);
    EXPECT_STREQ(e.m_EffectName, "boarskill");
    // The record was written with a distance flag of 1, but for a monster skill the flag does not
    // come through. Nor does the record show up among the plain skills of owner 30.
    EXPECT_EQ(e.m_DistanceFlag, 0);
    EXPECT_EQ(table->GetSkillEffectName(30, 18), "NoEffectFile");

    table->GetMonsterEffect(2, 1, &e);
    EXPECT_EQ(e.m_DistanceFlag, 1);
    EXPECT_FLOAT_EQ(e.m_MaxDistance, 1500.5f);
    // The entry still holds 1500.5 from the monster lookup, so this also shows that a hit
    // overwrites the distance, with 0 for an empty text.
    table->GetEtcEffect(7, 57, &e);
    EXPECT_EQ(e.m_MaxDistance, 0.0f);
}

// Fifty characters come back as 49, because the last place is kept for the terminator. The text
// "nan" has to come out as distance 0, or every later comparison with it would be false.
TEST_F(GameEffectTableTest, AFullNameFieldAndAShortTailStayBounded) {
    // The temporary string lives until the end of this full expression, so its pointer stays good
    // through both calls.
    std::string bytes = fixtures::WriteGameEffectRecord(Record(
        1, 1, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_FART", std::string(50, 'n').c_str(), "nan"));
    bytes += std::string(100, '\x7F');  // a torn record
    dir.Write("data/GameEffect.bin", bytes);
    win32::FlushPathIndex();
    GameEffectTable table(dir.Join("data"));
    GameEffectEntry e;
    table.GetEtcEffect(1, 94, &e);
    ASSERT_TRUE(e.IsValid());
    EXPECT_EQ(std::string(e.m_EffectName), std::string(49, 'n'));
    EXPECT_EQ(e.m_MaxDistance, 0.0f);
}

TEST_F(GameEffectTableTest, ArrowNamesFallBackToTheCommonArrow) {
    const auto table = Build({
        Record(1, 40, "GAMEEFFECT_TYPE_SKILL", "GAMEEFFECT_SUBTYPE_SE_PROG_B", "bowshot"),
        Record(2, 40, "GAMEEFFECT_TYPE_SKILL", "GAMEEFFECT_SUBTYPE_SE_PROG_CB", "crossshot"),
        Record(3, 7, "GAMEEFFECT_TYPE_MONSTER", "GAMEEFFECT_SUBTYPE_M_PROGSKILL", "spit"),
    });
    // The upper half of the type word picks the source. With 3 the skill is looked up, and weapon
    // 12 takes the crossbow name while other weapons take the bow name. With 4 the lower half is
    // the monster's owner number, so 0x40007 finds owner 7. With 5 neither is tried, although
    // skill 40 has a name.
    const struct {
        uint32_t typeWord;
        int32_t skill, weapon;
        const char* name;
    } cases[] = {
        {0x30000, 40, 11, "bowshot"},
        {0x30000, 40, 12, "crossshot"},
        {0x30000, 40, 2, "bowshot"},
        {0x30000, 41, 12, "W_BArrow_common"},
        {0x40007, 0, 0, "spit"},
        {0x40008, 0, 0, "W_BArrow_common"},
        {0x50007, 40, 11, "W_BArrow_common"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table->GetArrowEffectName(c.typeWord, c.skill, c.weapon), c.name) << std::hex << c.typeWord;
    EXPECT_EQ(table->GetSkillProgCBEffectName(40), "crossshot");
}

TEST(GameEffectNames, NamesAndNumbersMatchExactly) {
    EXPECT_EQ(GameEffectTable::TypeFromName("GAMEEFFECT_TYPE_NPC"), 9);
    EXPECT_EQ(GameEffectTable::TypeFromName("GAMEEFFECT_TYPE_NPC "), -1);
    // Spelled as the table spells it; matching is exact, so the odd letters must stay.
    EXPECT_EQ(GameEffectTable::SubtypeFromName("GAMEEFFECT_SUTTYPE_ETC_VEHICLE_MAKE"), 76);
    EXPECT_EQ(GameEffectTable::WeaponKindFromName("IT_WEAPON_CROSS_BOW"), 12);
    EXPECT_EQ(GameEffectTable::WeaponKindFromName(""), -1);
    // The round trip over the full range fails if a number has no name or if two numbers share
    // one.
    for (int n = 1; n <= GameEffectTable::kSubtypeCount; ++n)
        EXPECT_EQ(GameEffectTable::SubtypeFromName(GameEffectTable::GetSubtypeName(n)), n);
    for (int n : {0, 10, -1}) EXPECT_STREQ(GameEffectTable::GetTypeName(n), "UnknownType");
    // The subtype getter answers an out-of-range number with the same text as the type getter.
    EXPECT_STREQ(GameEffectTable::GetSubtypeName(136), "UnknownType");
}

TEST_F(GameEffectTableTest, FindMapsKeepTheirFirstNameAndStopWhereTheFileEnds) {
    // Key 5 comes twice and keeps "slash". The 60-character name has to come back whole, unlike an
    // effect name, which is cut at 49.
    dir.Write("data/ZeravSwordEffectFindMap.eef",
              fixtures::WriteFindMap({{5, "slash"}, {5, "later"}, {9, std::string(60, 's')}}));
    // Claims a million records and holds two and a half.
    std::string flying = fixtures::WriteFindMap({{1, "arrow"}, {2, "bolt"}}, 1000000u) + std::string(32, 'x');
    // The reader has to go by the bytes that are there and not by the count in the header. The 32
    // trailing bytes are too few for a third record and add nothing.
    dir.Write("data/ZeravFlyingEffectFindMap.eef", flying);
    // Build flushes the path index, which also covers the two map files written just before it.
    const auto table = Build({});
    table->LoadFindMaps(dir.Join("data"));
    const GameEffectTable::FindMap& sword = table->GetSwordFindMap();
    ASSERT_EQ(sword.size(), 2u);
    EXPECT_EQ(sword.at(5), "slash");
    EXPECT_EQ(sword.at(9), std::string(60, 's'));
    const GameEffectTable::FindMap& flyingMap = table->GetFlyingFindMap();
    EXPECT_EQ(flyingMap.size(), 2u);
    EXPECT_EQ(flyingMap.at(2), "bolt");

    // A missing directory leaves everything empty, yet GetEntries still returns a pointer that can
    // be followed.
    GameEffectTable empty(dir.Join("nothing"));
    empty.LoadFindMaps(dir.Join("nothing"));
    EXPECT_TRUE(empty.GetSwordFindMap().empty());
    EXPECT_FALSE(empty.GetEntries(GameEffectTable::kEtc)->size());
}

}  // namespace

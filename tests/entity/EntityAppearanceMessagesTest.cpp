/*
 * Parses message bodies built by the fixtures and checks the records that come out, with no scene
 * and no dispatcher involved. Deliver() wraps a body in a packet reader, picks the read function
 * from the message id and appends the result to one of three lists, which the tests then inspect
 * by index. A refused body adds no entity, so the list sizes double as the accept-or-drop check.
 * Some tests also switch a feature on, look at captured reports or measure how many bytes were
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/EntityAppearanceMessages.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "net/EntityRecords.h"
#include "support/BugReportCapture.h"

namespace entity_appearance_messages_test {

using fixtures::EntityHeaderFields;

// Gives each quantity its own value, so that two fields read in the wrong order cannot go
// unnoticed. The floats are exact in binary.
EntityHeaderFields AppearHeader(uint32_t type, uint32_t id) {
    EntityHeaderFields h;
    h.type = type;
    h.id = id;
    h.pos[0] = 10.5f;
    h.pos[1] = -2.0f;
    h.pos[2] = 300.25f;
    h.dir[1] = 1.5f;
    h.hp = 70;
    h.maxHp = 100;
    h.mp = 5;
    h.maxMp = 50;
    h.level = 33;
    return h;
}

// The parsing half of each reader, on the body as it arrives; what the entity code makes of the
// records (and the dispatch through the catalogue) is tested in EntityAppearanceTest.
class EntityAppearanceMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetClientLogOnceForTesting(); }

    // The reader points into body, which outlives it here. Ground items and relocations are kept
    // unconditionally, while ReadEntityAppearance can refuse; whatever it filled in by then is
    // dropped with the local record.
    void Deliver(uint16_t id, const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        if (id == 0x1201) {
            items.push_back(ReadGroundItemAppearance(&reader));
        } else if (id == 0x1206) {
            relocations.push_back(ReadEntityRelocate(&reader));
        } else {
            EntityAppearance appearance;
            if (ReadEntityAppearance(id, &reader, appearance)) entities.push_back(appearance);
        }
    }

    std::vector<EntityAppearance> entities;
    std::vector<GroundItemAppearance> items;
    std::vector<EntityRelocateInfo> relocations;
};

TEST_F(EntityAppearanceMessagesTest, HeaderMessagesFillTheCreationRecord) {
    Deliver(0x1202, fixtures::NpcBody(AppearHeader(0x50007, 11)));
    Deliver(0x1208, fixtures::EnvironmentBody(AppearHeader(0x70002, 12), 1));
    Deliver(0x1208, fixtures::EnvironmentBody(AppearHeader(0x70002, 13), 0));
    Deliver(0x120C, fixtures::StatueBody(AppearHeader(0x470001, 14), 900, 3, 4096));
    Deliver(0x120D, fixtures::MonsterBody(AppearHeader(0x50009, 15), 0xAABBCCDD, 7, 8));
    // Stops the test on a wrong count, since entities[0] to entities[4] are indexed below.
    ASSERT_EQ(entities.size(), 5u);
    for (const EntityAppearance& a : entities) {
        const EntityCreateInfo& r = a.m_Record;
        SCOPED_TRACE(r.m_ID.m_ID);
        EXPECT_FLOAT_EQ(r.m_Position.x, 10.5f);
        EXPECT_FLOAT_EQ(r.m_Position.y, -2.0f);
        EXPECT_FLOAT_EQ(r.m_Position.z, 300.25f);
        EXPECT_FLOAT_EQ(r.m_Rotation.y, 1.5f);
        EXPECT_EQ(r.m_nHP, 70);
        EXPECT_EQ(r.m_nMaxHP, 100);
        EXPECT_EQ(r.m_nMP, 5);
        EXPECT_EQ(r.m_nMaxMP, 50);
        EXPECT_EQ(r.m_Level, 33);
    }
    EXPECT_EQ(entities[0].m_nMessage, 0x1202);
    EXPECT_EQ(entities[0].m_Record.m_ID, HalixID2(0x50007, 11));
    EXPECT_EQ(entities[0].m_Record.m_InitialState.Get(), 0x60006u);
    // The extra argument of the 0x1208 body decides the starting state: 1 gives 0xD0002, 0 gives
    // the same 0x60006 that the NPC starts in.
    EXPECT_EQ(entities[1].m_Record.m_InitialState.Get(), 0xD0002u);
    EXPECT_EQ(entities[2].m_Record.m_InitialState.Get(), 0x60006u);
    EXPECT_EQ(entities[3].m_StatueValue, 900u);
    EXPECT_EQ(entities[3].m_StatueFlag, 3);
    EXPECT_EQ(entities[3].m_StatueKind, 4096u);
    // The record's order differs from the fixture's argument order: MonsterBody takes 0xAABBCCDD,
    // 7, 8, and the first of these ends up in the last slot.
    const uint32_t* npc = entities[4].m_Record.m_NpcValues;
    EXPECT_EQ(npc[0], 7u);
    EXPECT_EQ(npc[1], 8u);
    EXPECT_EQ(npc[2], 0xAABBCCDDu);
}

TEST_F(EntityAppearanceMessagesTest, MonsterSkillsAreReadRecordByRecordUpToTheBodysEnd) {
    fixtures::SkillSlotFields s1{
        .skillId = 301, .kept1 = 1, .perSkill = 2, .state = 1, .coolDownMs = 1500, .kept2 = 9, .expiry = 77};
    fixtures::SkillSlotFields s2{.skillId = 302, .state = 4, .coolDownMs = 2500};
    fixtures::EffectFields e1{
        .skillId = 16406, .level = 3, .elapsedMs = 1250, .kind = 6, .durationMs = 9000, .causer = 42};
    // The counts 2 and 1 are passed apart from the lists, which lets the second body claim 200
    // skills and 9 effects while holding a single skill.
    Deliver(0x1203,
            fixtures::MonsterSkillsBody(AppearHeader(0x40003, 21), 0x1234, 0x89ABCDEF, 2, 1, {s1, s2}, {e1}));
    // Counts that promise more than the body holds: the records that are there, nothing invented.
    Deliver(0x1203, fixtures::MonsterSkillsBody(AppearHeader(0x40003, 22), 0, 0, 200, 9, {s1}, {}));
    ASSERT_EQ(entities.size(), 2u);
    const EntityAppearance& a = entities[0];
    EXPECT_EQ(a.m_MonsterValue16, 0x1234);
    EXPECT_EQ(a.m_MonsterValue32, 0x89ABCDEFu);
    ASSERT_EQ(a.m_Skills.size(), 2u);
    EXPECT_EQ(a.m_Skills[0].skillId, 301);
    EXPECT_EQ(a.m_Skills[0].perSkill, 2);
    EXPECT_EQ(a.m_Skills[0].state, 0);  // 1 is kept as 0
    EXPECT_EQ(a.m_Skills[0].coolDownMs, 1500u);
    EXPECT_EQ(a.m_Skills[0].kept2, 9);
    EXPECT_EQ(a.m_Skills[0].expiry, 77u);
    EXPECT_EQ(a.m_Skills[1].state, 4);
    ASSERT_EQ(a.m_Effects.size(), 1u);
    EXPECT_EQ(a.m_Effects[0].skillId, 16406);
    EXPECT_EQ(a.m_Effects[0].level, 3);
    EXPECT_EQ(a.m_Effects[0].elapsedMs, 1250u);
    EXPECT_EQ(a.m_Effects[0].kind, 6);
    EXPECT_EQ(a.m_Effects[0].durationMs, 9000u);
    EXPECT_EQ(a.m_Effects[0].causerSerial, 42u);
    // Reading stops where the body ends: one of the 200 announced skills, none of the 9 effects,
    // and the message is still accepted.
    EXPECT_EQ(entities[1].m_Skills.size(), 1u);
    EXPECT_TRUE(entities[1].m_Effects.empty());
}

TEST_F(EntityAppearanceMessagesTest, GroundItemTrapAndPlacementBodies) {
    // The position and the further triple hold different numbers, so the checks on their last
    // elements (3 and 6) tell the two apart.
    fixtures::GroundItemFields g{.type = 0xB0000,
                                 .id = 5,
                                 .pos = {1, 2, 3},
                                 .further = {4, 5, 6},
                                 .ownerType = 0x30101,
                                 .ownerId = 77,
                                 .itemType = 0x10020};
    Deliver(0x1201, fixtures::GroundItemBody(g));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].m_ID, HalixID2(0xB0000, 5));
    EXPECT_EQ(items[0].m_Owner, HalixID2(0x30101, 77));
    EXPECT_FLOAT_EQ(items[0].m_Position.z, 3.0f);
    EXPECT_FLOAT_EQ(items[0].m_Further[2], 6.0f);
    EXPECT_EQ(items[0].m_ItemType, 0x10020u);

    fixtures::TrapFields t{.type = 0x410002,
                           .id = 8,
                           .pos = {7, 8, 9},
                           .trapValue = 0xDEAD,
                           .hp = 11,
                           .maxHp = 12,
                           .mp = 13,
                           .maxMp = 14,
                           .level = 15};
    Deliver(0x120B, fixtures::TrapBody(t));
    ASSERT_EQ(entities.size(), 1u);
    const EntityCreateInfo& trap = entities[0].m_Record;
    EXPECT_EQ(trap.m_ID, HalixID2(0x410002, 8));
    EXPECT_EQ(trap.m_TrapValue, 0xDEADu);
    EXPECT_EQ(trap.m_nHP, 11);
    EXPECT_EQ(trap.m_nMaxHP, 12);
    EXPECT_EQ(trap.m_nMP, 13);
    EXPECT_EQ(trap.m_nMaxMP, 14);
    EXPECT_EQ(trap.m_Level, 15);
    // No direction is given for the trap, and the record's rotation is expected to be zero rather
    // than left undefined.
    EXPECT_FLOAT_EQ(trap.m_Rotation.y, 0.0f);

    Deliver(0x1206, fixtures::PlacedAgainBody(3, 0x40003, 21, 250, -1, 5.0f, 6.0f, 7.0f));
    ASSERT_EQ(relocations.size(), 1u);
    EXPECT_EQ(relocations[0].m_Entity, HalixID2(0x40003, 21));
    EXPECT_EQ(relocations[0].m_nValue, 3u);
    EXPECT_EQ(relocations[0].m_nHP, 250);
    // A negative number passes through unchanged: the reader neither clamps it nor treats it as
    // unsigned.
    EXPECT_EQ(relocations[0].m_nMP, -1);
    EXPECT_FLOAT_EQ(relocations[0].m_Position.y, 6.0f);
}

TEST_F(EntityAppearanceMessagesTest, ATrapOfAnotherKindIsDroppedWithAReport) {
    // In place before the delivery, so that it captures the report made while reading.
    testsupport::BugReportCapture reports;
    // The high word is 0x40, where the trap accepted in the test above has 0x41.
    fixtures::TrapFields t{.type = 0x400002, .id = 8};
    Deliver(0x120B, fixtures::TrapBody(t));
    EXPECT_TRUE(entities.empty());
    EXPECT_EQ(reports.Count("Not Trap!"), 1u);
}

// A player with all variable parts present: skill, effect, guild record, text record and title. In
// sectionFlags bit 0x01 announces the guild record and bit 0x04 the text record. Counts, flags and
// textLength are set by hand and have to match the lists and strings; other tests mismatch them on
// purpose.
fixtures::PlayerFields FullAppearingPlayer() {
    fixtures::PlayerFields p;
    p.header = AppearHeader(0x30104, 501);
    p.presence = 11;
    p.name = "Wanderer";
    p.appearance1 = 19;
    p.appearance2 = 4;
    p.guildRank = 2;
    p.state = 0xD0003;
    p.pkState = 3;
    p.pkSeconds = 120;
    p.pkPoints = 9;
    p.partySetting = 6;
    p.displayFlags = 0x40;
    p.items = {{0x20001, 1001, 0, 3}, {0x20002, 0, 0, 4}};
    p.vehicleState = 2;
    p.vehicleItem = 0x90001;
    p.guildId = 4444;
    p.style1 = 12;
    p.style2 = 13;
    p.protectionElapsed = 14;
    p.flagWord = 0x10;
    p.skillCount = 1;
    p.effectCount = 1;
    p.sectionFlags = 0x05;
    p.skills = {{.skillId = 77}};
    p.effects = {{.skillId = 88, .durationMs = 5}};
    p.guildRecord = true;
    p.recordGuildId = 4445;
    p.guildName = "Owls";
    p.textRecord = true;
    p.extraText = "extra";
    p.title = "Cheap potions";
    // 13 for this title. The field does not follow the string by itself, so a test that changes
    // the title has to decide about the length too.
    p.textLength = static_cast<uint8_t>(p.title.size());
    return p;
}

TEST_F(EntityAppearanceMessagesTest, PlayerBodyAndItsVariablePart) {
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // The switches are one shared instance, so the old key is kept and put back, and feature 98 is
    // turned off again. That happens before the first ASSERT, which on failure would leave the
    // function and carry the setting into later tests.
    const std::string oldKey = features.GetVersionKey();
    features.SetFeatureForVersions(98, 1, {0});
    // The feature was enabled for version index 0, so that version's key has to be the current
    // one.
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    Deliver(0x1209, fixtures::PlayerBody(FullAppearingPlayer()));
    features.SetFeatureForVersions(98, 0, {0});
    features.SetVersionKey(oldKey);

    ASSERT_EQ(entities.size(), 1u);
    const EntityAppearance& a = entities[0];
    const EntityCreateInfo& r = a.m_Record;
    const PlayerAppearanceFields& p = a.m_Player;
    EXPECT_EQ(r.m_ID, HalixID2(0x30104, 501));
    EXPECT_EQ(r.m_Name, "Wanderer");
    EXPECT_EQ(r.m_DisplayByte, 1);  // 11 arrives as 1
    EXPECT_EQ(r.m_StyleNumber, 19);
    EXPECT_EQ(r.m_StyleNumber2, 4);
    EXPECT_EQ(r.m_InitialState.Get(), 0x60006u);  // 0xD0003 is replaced
    EXPECT_EQ(r.m_VehicleState, 2);
    EXPECT_EQ(r.m_VehicleItem, 0x90001u);
    EXPECT_EQ(r.m_StyleKey, 12);
    EXPECT_EQ(r.m_StyleRow, 13);
    EXPECT_EQ(r.m_CharOptions, 0x10u);
    EXPECT_EQ(p.m_GuildRank, 2);
    EXPECT_EQ(p.m_PkState, 3);
    EXPECT_EQ(p.m_PkSeconds, 120u);
    EXPECT_EQ(p.m_PkPoints, 9u);
    EXPECT_EQ(p.m_PartySetting, 6);
    EXPECT_EQ(p.m_DisplayFlags, 0x40);
    const AppearanceItemEntry first = p.m_Items[0], second = p.m_Items[1];  // packed: copied out
    // EXPECT_EQ takes its arguments by reference, and a packed field may be misaligned; the braces
    // make an aligned temporary.
    EXPECT_EQ(uint32_t{first.type}, 0x20001u);
    EXPECT_EQ(uint32_t{first.id}, 1001u);
    EXPECT_EQ(uint8_t{first.slot}, 3);
    EXPECT_EQ(uint32_t{second.id}, 0u);
    EXPECT_EQ(p.m_GuildId, 4444u);
    EXPECT_EQ(p.m_ProtectionElapsed, 14);
    ASSERT_EQ(a.m_Skills.size(), 1u);
    EXPECT_EQ(a.m_Skills[0].skillId, 77);
    ASSERT_EQ(a.m_Effects.size(), 1u);
    EXPECT_EQ(a.m_Effects[0].durationMs, 5u);
    EXPECT_TRUE(p.m_bGuildRecord);
    EXPECT_EQ(p.m_RecordGuildId, 4445u);
    EXPECT_EQ(p.m_GuildName, "Owls");
    EXPECT_TRUE(p.m_bTextRecord);
    EXPECT_EQ(p.m_ExtraText, "extra");
    EXPECT_EQ(p.m_ShopTitle, "Cheap potions");
}

TEST_F(EntityAppearanceMessagesTest, PlayerReadsOnlyWhatItsCountsAndLengthsAllow) {
    // Unlike Deliver(), this returns the read position, which shows exactly how much of a body was
    // consumed.
    auto Read = [this](const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        EntityAppearance appearance;
        if (ReadEntityAppearance(0x1209, &reader, appearance)) entities.push_back(appearance);
        return reader.ReadPosition();
    };
    fixtures::PlayerFields bare;
    bare.header = AppearHeader(0x30104, 9);
    // The fixed part is 210 bytes. With the counts and the title length at zero, the 40 extra
    // bytes stay unread.
    EXPECT_EQ(Read(fixtures::PlayerBody(bare) + std::string(40, 'x')), 210);
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_TRUE(entities[0].m_Player.m_ShopTitle.empty());

    // The text record is only there with its feature on: off, the title follows the guild record.
    fixtures::PlayerFields p = FullAppearingPlayer();
    p.textRecord = false;
    // One skill, one effect and the guild record take 14 + 32 + 26 = 72 bytes and the title 13, so
    // reading ends at 210 + 72 + 13 = 295. Bit 0x04 is still set in sectionFlags; with feature 98
    // off it has no effect.
    EXPECT_EQ(Read(fixtures::PlayerBody(p)), static_cast<int>(210 + 14 + 32 + 26 + p.title.size()));
    EXPECT_FALSE(entities.back().m_Player.m_bTextRecord);

    // A title length beyond 100 takes 100 bytes; one beyond the body takes what is there.
    fixtures::PlayerFields titled;
    titled.header = AppearHeader(0x30104, 10);
    titled.title = std::string(150, 'T');
    titled.textLength = 150;
    // 210 + 100: the last 50 characters stay unread.
    EXPECT_EQ(Read(fixtures::PlayerBody(titled)), 310);
    EXPECT_EQ(entities.back().m_Player.m_ShopTitle, std::string(100, 'T'));
    titled.title = "short";
    titled.textLength = 60;
    // 60 characters are announced but 5 are there, so reading ends at 210 + 5.
    EXPECT_EQ(Read(fixtures::PlayerBody(titled)), 215);
    EXPECT_EQ(entities.back().m_Player.m_ShopTitle, "short");
    titled.title.clear();
    // textLength is still 60 with nothing behind the fixed part, which gives an empty title and no
    // read past the end.
    EXPECT_EQ(Read(fixtures::PlayerBody(titled)), 210);
    EXPECT_TRUE(entities.back().m_Player.m_ShopTitle.empty());
}

TEST_F(EntityAppearanceMessagesTest, AnImpossibleHairStyleDropsThePlayer) {
    testsupport::BugReportCapture reports;
    fixtures::PlayerFields p;
    p.header = AppearHeader(0x30104, 61);
    // One above the 19 that FullAppearingPlayer() gets through with, so the pair marks the upper
    // limit.
    p.appearance1 = 20;
    Deliver(0x1209, fixtures::PlayerBody(p));
    EXPECT_TRUE(entities.empty());
    EXPECT_EQ(reports.Count("id:61, hair:20"), 1u);
}

TEST(EntityRecordsTest, VectorsDifferFromATenThousandthOn) {
    // The limit itself counts as different: 0.0001 does, 0.00009 does not. In the last row 2 and
    // 1.99995 are 0.00005 apart, which is still the same.
    struct Case {
        D3DXVECTOR3 a, b;
        bool different;
    } cases[] = {
        {{0, 0, 0}, {0.00009f, 0, 0}, false}, {{0, 0, 0}, {0.0001f, 0, 0}, true},
        {{1, 2, 3}, {1, 2, 3}, false},        {{1, 2, 3}, {1, 2, 2.9f}, true},
        {{1, 2, 3}, {1, 1.99995f, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreVectorsDifferent(c.a, c.b), c.different) << c.b.x << " " << c.b.y << " " << c.b.z;
        // Swapping the arguments turns the sign of the difference round, and the answer must not
        // depend on it.
        EXPECT_EQ(AreVectorsDifferent(c.b, c.a), c.different);
    }
}

}  // namespace entity_appearance_messages_test

/*
 * Runs the skill use checks of CSkillSlotManager and compares both the returned verdict and what
 * the player would notice: the chat line, its channel and the sound. SetUp writes small skill and
 * text tables to a temporary folder, loads them into process-wide state and fills the targeting
 * hooks with lambdas that read fixture members. A test then changes partySerials, pvpMode,
 * guildPoints, effects or items and calls a check again. The chat and sound recordings grow until
 * Clear empties them, so a test clears between two refusals it wants to compare singly. TearDown
 * puts the shared state back for the next test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/PlayerItemHooks.h"
#include "item/SkillTables.h"
#include "net/CNetCommandManager.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillUseCheckHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CGuildSkillInfoTable.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::WriteRecords;
using testsupport::skills::SetLevel;
using testsupport::skills::SkillFields;
using testsupport::skills::SkillLevelFields;
using testsupport::skills::SkillLevelRecord;
using testsupport::skills::SkillRecord;

namespace {

// Skills of the fixture table beyond the fixed ids the checks name.
constexpr uint16_t kHeal = 100;          // kind 5, beneficial, named "Heal"
constexpr uint16_t kBolt = 101;          // kind 8, mana cost 50, range 500
constexpr uint16_t kPartyBuff = 103;     // kind 5, target mode 7
constexpr uint16_t kOtherBuff = 104;     // kind 5, target mode 2
constexpr uint16_t kGuildSkill = 36880;  // counted by the guild-effect limit

const char* kVoice07 = "SystemVoice\\sys_voice07.wav";
const char* kVoice08 = "SystemVoice\\sys_voice08.wav";
const char* kVoice11 = "SystemVoice\\sys_voice11.wav";

// Builds the text that WriteTexts stores under an id, so T(9003) is "t9003" and an expected line
// shows which text was chosen. An id used here must also be in the WriteTexts list.
std::string T(int id) {
    return "t" + std::to_string(id);
}

// Opens up inherited state so that a test can set identity, position, level and state directly.
class TestPlayer : public CPlayer {
public:
    // Writes the whole id again, so a second call with the same serial only moves the player or
    // changes its level, but it also undoes SetType. Leaving out the level puts it back to 40.
    void Place(uint32_t serial, float x, float z, uint8_t level = 40) {
        m_ID = HalixID2(0x30000, serial);
        m_Position = D3DXVECTOR3(x, 0.0f, z);
        GetStats()->m_Level = level;
    }
    void SetState(uint32_t state) { m_CurState.Set(state); }
    // Changes the type and leaves the serial, so party lookups by serial still find the player.
    void SetType(uint32_t type) { m_ID.m_Type = type; }
};

class TestMonster : public HalixMonsterClass {
public:
    TestMonster() { m_ID = HalixID2(0x40001, 900); }
};

// The local player with its skill manager and item slots as the client makes them; the party, guild
// and PvP answers are the targeting hooks the shell fills, faked here.
class SkillUseChecksTest : public ::testing::Test {
protected:
    // A fatal failure in here or in the two Write helpers makes gtest skip the test body, while
    // TearDown still runs.
    void SetUp() override {
        SetClientLogToStderr(false);
        InstallSkillSlotHooks();
        InstallPlayerItemHooks();
        WriteSkills();
        WriteTexts();
        player = std::make_unique<TestPlayer>();
        player->Place(1, 0.0f, 0.0f);
        other = std::make_unique<TestPlayer>();
        other->Place(2, 100.0f, 0.0f);
        skills = player->GetSkillSlotManager();
        ASSERT_NE(skills, nullptr);

        TargetingHooks& hooks = GetTargetingHooks();
        // Captures this and reads the set at call time, so a test can edit partySerials between
        // two checks. TearDown replaces the hooks while the fixture still exists, so no lambda
        // outlives it.
        hooks.isPartyMember = [this](uint32_t serial) { return partySerials.count(serial) != 0; };
        hooks.isMyGuild = [](int32_t guild) { return guild == 77; };
        hooks.isAllianceGuild = [](int32_t guild) { return guild == 78; };
        hooks.isAlliedWithMyGuild = [](int32_t) { return false; };
        hooks.hasGuildData = [] { return true; };
        // Ignores which player is asked about, so the local player and the target share one mode.
        hooks.pvpMode = [this](const CPlayer*) { return pvpMode; };
        hooks.forceAttack = [] { return false; };
        // Receives a full id but compares only the serial, so one set answers both party hooks.
        GetSkillUseCheckHooks().isPartyMemberKey = [this](const HalixID2& key) {
            return partySerials.count(key.m_ID) != 0;
        };
        GetSkillUseCheckHooks().guildSkillPoints = [this] { return guildPoints; };
    }
    void TearDown() override {
        // The players go first, while the hooks and tables they were made with are still in place.
        other.reset();
        player.reset();
        GetTargetingHooks() = TargetingHooks{};
        GetSkillUseCheckHooks() = SkillUseCheckHooks{};
        GetPlayerHooks() = PlayerHooks{};
        CBiotic::SetSkillSlotHooks({});
        // The global pointer must leave textTable here, because that member is destroyed with the
        // fixture right after TearDown.
        g_pTextTable = savedTexts;
        LoadSkillTables(nullptr, nullptr);
        SetClientLogToStderr(true);
    }

    void WriteSkills() {
        std::vector<TableRecordBuilder> records, levels;
        // Adds one skill record and one level record under the same id, so the two tables stay
        // matched. Arguments left out become zero or an empty name.
        auto add = [&](uint16_t id, uint8_t kind, int32_t mode = 0, int32_t range = 0, uint16_t mana = 0,
                       std::string_view name = {}) {
            SkillFields s;
            s.id = id;
            s.kind = kind;
            // The target mode travels in valueD: 7 for kPartyBuff and 2 for kOtherBuff, which is
            // what sets those two apart from kHeal.
            s.valueD = mode;
            s.range = range;
            s.textA = name;
            records.push_back(SkillRecord(s));
            SkillLevelFields f;
            f.requiredLevel = 1;
            // The mana cost travels in leadTime. kBolt stores 50, the limit that the mana test
            // meets with 49 and 50 points.
            f.leadTime = mana;
            TableRecordBuilder l = SkillLevelRecord(id, f);
            levels.push_back(l);
        };
        add(kHeal, 5, 0, 0, 0, "Heal");
        add(kBolt, 8, 0, 500, 50);
        add(kPartyBuff, 5, 7);
        add(kOtherBuff, 5, 2);
        add(264, 5);
        // All of these share kBolt's kind, so different verdicts among them come from the id. Ids
        // that tests use without a row here, such as 139, 1028 or 16388, have no record in either
        // table.
        for (uint16_t id : {130, 2051, 16390, 16391, 1072, 1090}) add(id, 8);
        add(174, 16);
        add(32821, 144);
        add(16386, 16);
        ASSERT_TRUE(LoadSkillTables(
            WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, records).c_str(),
            WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels).c_str()));
    }

    void WriteTexts() {
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        for (int id :
             {1622, 1628, 1633, 1635, 1636,  3602,  7830,  9003,    9007,    9012,    9035,    9057,   9060,
              9065, 9006, 9021, 9029, 9039,  9051,  9053,  9055,    9066,    9027,    9050,    9068,   9071,
              9078, 3608, 3609, 9001, 40003, 40010, 40100, 1905172, 1905173, 1905174, 1905175, 1905188})
            texts.AppendRecord(testsupport::tables::TextRecord(id, T(id)));
        texts.WriteTo(dir.Join("Text.bin"));
        // The text table is given the folder, not a file name, so an empty UIText.bin is put
        // beside Text.bin.
        dir.Write("UIText.bin", "");
        textTable = std::make_unique<CTextTable>(dir.Path().c_str());
        savedTexts = g_pTextTable;
        g_pTextTable = textTable.get();
    }

    // Hands a new object to the manager and then looks it up again, so the caller gets the entry
    // the manager holds. Tests call it more than once for the same id and must not delete the
    // result.
    LearnedSkill* Learn(uint16_t id) {
        skills->AddLearnedSkill(new LearnedSkill(id, 1, 0));
        return skills->FindSkill(id);
    }
    // Fills in only the skill id and leaves the other fields at their defaults. The manager is a
    // parameter so that the effect can go on either player.
    void AddEffect(CSkillSlotManager* on, uint16_t id) {
        SkillEffectRecord r;
        r.skillId = id;
        on->InsertSkillEffect(r);
    }
    // Derives the serial from the slot, so slot 5 gives 105, while Carry starts at 200 and cannot
    // collide with it for the slots used here.
    HalixItem* Equip(int slot, int32_t kind) {
        auto* item = new HalixItem(HalixID2(0x10001, 100 + slot), nullptr);
        item->SetAttribute(kItemAttrKind, kind);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // do not compile in a function that returns one.
        EXPECT_EQ(player->GetItemSlots()->SetItem(HalixItemSlotManager::kEquipInven, slot, item, nullptr), 1);
        return item;
    }
    void Carry(int slot, int32_t kind, int32_t attribute1 = 0, int32_t stack = 1) {
        auto* item = new HalixItem(HalixID2(0x20001, 200 + slot), nullptr);
        item->SetAttribute(kItemAttrKind, kind);
        item->SetAttribute(1, attribute1);
        item->SetAttribute(kItemAttrStack, stack);
        ASSERT_EQ(player->GetItemSlots()->SetItem(HalixItemSlotManager::kMainBag, slot, item, nullptr), 1);
    }
    // Compares the whole recordings, so it passes only if exactly one line came since the last
    // Clear. A leftover or second line fails, and an expected empty string still needs one entry.
    void ExpectOnly(const std::string& line, int kind) {
        EXPECT_EQ(chat.lines, std::vector<std::string>{line});
        EXPECT_EQ(chat.kinds, std::vector<int>{kind});
    }
    void Clear() {
        chat.lines.clear();
        chat.kinds.clear();
        sound.voices.clear();
        sound.sounds.clear();
    }

    // Declared first and so destroyed last, after the text table that was read from this folder.
    TempDir dir;
    std::unique_ptr<CTextTable> textTable;
    CTextTable* savedTexts = nullptr;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    std::unique_ptr<TestPlayer> player, other;
    // Borrowed from player and valid only until TearDown resets it.
    CSkillSlotManager* skills = nullptr;
    // Serial 1 is the local player and serial 2 the other one, as placed in SetUp.
    std::set<uint32_t> partySerials;
    int32_t pvpMode = 0;
    int64_t guildPoints = 0;
};

TEST_F(SkillUseChecksTest, ResultCodesBecomeOneLineOnChannel10WithTheirVoices) {
    struct Case {
        int32_t code;
        std::string line;
        const char* voice;
    };
    // Code -94 still adds a line, an empty one. Codes 0, -101, 19 and -49 fall back to the number
    // itself, and some codes share a text, as -1 and -82 do with 9021. A null voice means that
    // none may be played.
    const Case cases[] = {
        {-94, "", nullptr},
        {0, "skill err : 0", nullptr},
        {-101, "skill err : -101", nullptr},
        {19, "skill err : 19", nullptr},
        {-49, "skill err : -49", nullptr},
        {-93, T(9003), kVoice07},
        {-92, T(9003), kVoice07},
        {-100, T(9001), kVoice11},
        {-97, T(40010), kVoice08},
        {-1, T(9021), nullptr},
        {-82, T(9021), nullptr},
        {15, T(9078), nullptr},
    };
    for (const Case& c : cases) {
        Clear();
        EXPECT_EQ(CSkillSlotManager::ReportSkillError(c.code), 1) << c.code;
        ExpectOnly(c.line, 10);
        EXPECT_EQ(sound.voices, c.voice ? std::vector<std::string>{c.voice} : std::vector<std::string>{})
            << c.code;
    }
    // A table text is shown as it is, never used as a format.
    Clear();
    testsupport::TableWriter texts(CTextTable::kTextRecordSize);
    // The only row in this table, and the one that code 1 resolves to. Used as a printf format, %s
    // would read an argument that was not passed and %n would write through one.
    texts.AppendRecord(testsupport::tables::TextRecord(9904, "100%s %n done"));
    texts.WriteTo(dir.Join("fmt/Text.bin"));
    dir.Write("fmt/UIText.bin", "");
    CTextTable formatTexts(dir.Join("fmt").c_str());
    g_pTextTable = &formatTexts;
    CSkillSlotManager::ReportSkillError(1);
    ExpectOnly("100%s %n done", 10);
    // formatTexts is local to this test, so the global pointer goes back to the fixture's table
    // before it is destroyed.
    g_pTextTable = textTable.get();

    Clear();
    ChatServices* installed = Services().InstalledChat();
    // Without a chat window the call returns 0 and plays nothing either, although -93 has a voice
    // when a window is set.
    Services().SetChat(nullptr);
    EXPECT_EQ(CSkillSlotManager::ReportSkillError(-93), 0) << "no chat window set yet";
    Services().SetChat(installed);
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_TRUE(sound.voices.empty());
}

// The kind alone does not decide: 174 and 16386 are both kind 16 and get opposite answers. An
// unknown id and a null skill both count as beneficial.
TEST_F(SkillUseChecksTest, OffensiveKindsAndTheListedKind16And144SkillsAreNotBeneficial) {
    EXPECT_FALSE(CSkillSlotManager::IsBeneficialSkillId(kBolt));
    EXPECT_FALSE(CSkillSlotManager::IsBeneficialSkillId(174)) << "kind 16 on the list";
    EXPECT_FALSE(CSkillSlotManager::IsBeneficialSkillId(32821)) << "kind 144 inside the listed range";
    EXPECT_TRUE(CSkillSlotManager::IsBeneficialSkillId(16386)) << "kind 16 not on the list";
    EXPECT_TRUE(CSkillSlotManager::IsBeneficialSkillId(kHeal));
    EXPECT_TRUE(CSkillSlotManager::IsBeneficialSkillId(9999)) << "an unknown skill counts as beneficial";
    EXPECT_TRUE(CSkillSlotManager::IsBeneficialSkill(nullptr));
}

TEST_F(SkillUseChecksTest, PlayerTargetsNeedLevel30PartyAndGuildRulesForOffensiveSkills) {
    LearnedSkill* bolt = Learn(kBolt);
    // One below the limit of 30. The player's own level is reported with text 1628 and the
    // target's, tried next, with 1622; the limit is put in front of the text.
    player->Place(1, 0.0f, 0.0f, 29);
    EXPECT_FALSE(skills->CheckPlayerTarget(bolt, other.get()));
    ExpectOnly("30" + T(1628), 10);

    Clear();
    player->Place(1, 0.0f, 0.0f, 30);
    other->Place(2, 100.0f, 0.0f, 29);
    EXPECT_FALSE(skills->CheckPlayerTarget(bolt, other.get()));
    ExpectOnly("30" + T(1622), 10);

    Clear();
    other->Place(2, 100.0f, 0.0f, 40);
    partySerials = {2};
    EXPECT_FALSE(skills->CheckPlayerTarget(bolt, other.get()));
    ExpectOnly(T(9029), 10);
    partySerials.clear();

    Clear();
    other->SetGuild(77, "own");
    EXPECT_FALSE(skills->CheckPlayerTarget(bolt, other.get()));
    ExpectOnly(T(9055), 10);
    // Takes the target out of guild 77 again, otherwise the guild rule could hide the PvP answers
    // below.
    other->SetGuild(0, "");

    Clear();
    pvpMode = 1;
    EXPECT_FALSE(skills->CheckPlayerTarget(bolt, other.get())) << "PvP mode 1 without force attack";
    ExpectOnly(T(9007), 10);
    EXPECT_EQ(sound.voices, std::vector<std::string>{kVoice08});
    // Only this answer changes, so the same target in mode 1 goes from refused to allowed.
    GetTargetingHooks().forceAttack = [] { return true; };
    Clear();
    EXPECT_TRUE(skills->CheckPlayerTarget(bolt, other.get()));
    pvpMode = 3;
    GetTargetingHooks().forceAttack = [] { return false; };
    EXPECT_TRUE(skills->CheckPlayerTarget(bolt, other.get())) << "a target in PvP mode 3 may be attacked";
    AddEffect(other->GetSkillSlotManager(), 4132);
    EXPECT_TRUE(skills->CheckPlayerTarget(bolt, other.get())) << "mode 3 passes before the effect test";
    // Effect 4132 is still on the target: mode 3 let it pass, mode 2 does not. No Clear is needed
    // before the comparison, since the passing calls above left no line.
    pvpMode = 2;
    EXPECT_FALSE(skills->CheckPlayerTarget(bolt, other.get()));
    ExpectOnly(T(40010), 10);
}

TEST_F(SkillUseChecksTest, BeneficialSkillsOnPlayersFollowPvPModeAndFlag) {
    LearnedSkill* heal = Learn(kHeal);
    pvpMode = 3;
    EXPECT_TRUE(skills->CheckPlayerTarget(heal, player.get())) << "the player itself";
    EXPECT_FALSE(skills->CheckPlayerTarget(heal, other.get()));
    // The skill's name from the table stands between two texts, giving "t9051 Heal t9053".
    ExpectOnly(T(9051) + " Heal " + T(9053), 10);

    Clear();
    pvpMode = 0;
    EXPECT_TRUE(skills->CheckPlayerTarget(heal, other.get()));
    // In mode 0 the two flags must match: both off passes, one on is refused, and both on passes
    // again below.
    other->SetPlayerFlags(CPlayer::kPvpOn);
    EXPECT_FALSE(skills->CheckPlayerTarget(heal, other.get())) << "the flag differs";
    ExpectOnly(T(40010), 10);
    player->SetPlayerFlags(CPlayer::kPvpOn);
    Clear();
    EXPECT_TRUE(skills->CheckPlayerTarget(heal, other.get()));
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(SkillUseChecksTest, TargetsMustBeAliveExceptForResurrectionAndKnownKinds) {
    struct Case {
        uint16_t skill;
        bool dead;
        int32_t code;  // 0: passes
    };
    // Skill 264 wants a dead target and kBolt a living one, so each state is tried with both and
    // the expected results mirror each other.
    const Case cases[] = {{264, false, -98}, {264, true, 0}, {kBolt, true, -97}, {kBolt, false, 0}};
    for (const Case& c : cases) {
        Clear();
        other->SetState(c.dead ? 0x80002 : 0x10002);
        EXPECT_EQ(skills->CheckTarget(Learn(c.skill), other.get()), c.code == 0) << c.skill;
        if (c.code == -98) ExpectOnly(T(9006), 10);
        if (c.code == -97) ExpectOnly(T(40010), 10);
        if (c.code == 0) {
            EXPECT_TRUE(chat.lines.empty());
        }
    }
    // Alive again, so that the type set below is the only reason left for the refusal.
    other->SetState(0x10002);
    Clear();
    EXPECT_FALSE(skills->CheckTarget(Learn(kBolt), nullptr));
    other->SetType(0x50001);
    EXPECT_FALSE(skills->CheckTarget(Learn(kBolt), other.get())) << "an NPC is no skill target";
    // Nothing is cleared between the two calls, so the null target and the NPC each account for
    // one line.
    EXPECT_EQ(chat.lines, (std::vector<std::string>{T(40010), T(40010)}));
}

TEST_F(SkillUseChecksTest, TargetModesRefuseThePlayerItselfOrNonMembers) {
    LearnedSkill* partyBuff = Learn(kPartyBuff);
    EXPECT_FALSE(skills->CheckTarget(partyBuff, other.get()));
    ExpectOnly(T(40010), 10);
    // Serial 1 is included so that the refusal of the player itself below cannot be put down to
    // missing membership.
    partySerials = {1, 2};
    Clear();
    EXPECT_TRUE(skills->CheckTarget(partyBuff, other.get()));
    EXPECT_FALSE(skills->CheckTarget(partyBuff, player.get()));
    ExpectOnly(T(7830), 12);
    Clear();
    EXPECT_FALSE(skills->CheckTarget(Learn(kOtherBuff), player.get()));
    ExpectOnly(T(40010), 10);
    EXPECT_TRUE(skills->CheckTarget(Learn(kOtherBuff), other.get()));
}

TEST_F(SkillUseChecksTest, DoubleStanceSkillsNeedOrForbidEffect16388) {
    // The pair works in opposite ways: 16391 is refused with 9066 while effect 16388 is absent,
    // and 16390 is refused with 9068 while it is present.
    LearnedSkill* off = Learn(16391);
    LearnedSkill* on = Learn(16390);
    EXPECT_FALSE(skills->CheckUseState(off, nullptr));
    ExpectOnly(T(9066), 10);
    Clear();
    EXPECT_TRUE(skills->CheckUseState(on, nullptr));
    AddEffect(skills, 16388);
    EXPECT_FALSE(skills->CheckUseState(on, nullptr));
    ExpectOnly(T(9068), 10);
    Clear();
    EXPECT_TRUE(skills->CheckUseState(off, nullptr));
}

TEST_F(SkillUseChecksTest, TheFirstFailingUseStateCheckIsTheOneReported) {
    LearnedSkill* on = Learn(16390);
    AddEffect(skills, 16388);
    // Effect 16388 alone would give 9068, so getting 9021 shows that 2075 is tested before the
    // stance.
    AddEffect(skills, 2075);
    EXPECT_FALSE(skills->CheckUseState(on, nullptr));
    ExpectOnly(T(9021), 10);
    Clear();
    // With all three effects on, 174 wins and its line goes to channel 12, so it is tested before
    // 2075.
    AddEffect(skills, 174);
    EXPECT_FALSE(skills->CheckUseState(on, nullptr));
    ExpectOnly(T(1636), 12);

    // A set-A skill waits while commands are queued for the player.
    Clear();
    // Only these two effects are lifted. 16388 stays on, so skill 16390 keeps failing its stance
    // check with 9068 further down.
    skills->RemoveSkillEffect(174, 0, 0);
    skills->RemoveSkillEffect(2075, 0, 0);
    CNetCommandManager commands;
    NetCommandRecord* command = commands.Pool().Acquire();
    // The command must carry the player's id, since the queue is judged per entity.
    command->m_Entity = player->GetID();
    commands.AddCommand(command);
    EXPECT_FALSE(skills->CheckUseState(Learn(1028), nullptr));
    ExpectOnly(T(9039), 10);
    Clear();
    EXPECT_FALSE(skills->CheckUseState(on, nullptr)) << "other skills go on to their own checks";
    ExpectOnly(T(9068), 10);

    // Sitting refuses before the stance checks.
    Clear();
    player->SetState(0xD0001);
    EXPECT_FALSE(skills->CheckUseState(on, nullptr));
    ExpectOnly(T(1635), 12);
}

TEST_F(SkillUseChecksTest, TransformedPlayersCannotUseTheSpecialModeSkillsInSpecialMode) {
    player->SetType(0x38000);
    LearnedSkill* skill = Learn(16388);
    EXPECT_TRUE(skills->CheckUseState(skill, nullptr));
    // The effect is the only change between the two calls, so the refusal rests on it and not on
    // the type alone.
    AddEffect(skills, 16425);
    EXPECT_FALSE(skills->CheckUseState(skill, nullptr));
    ExpectOnly(T(3602), 10);
}

TEST_F(SkillUseChecksTest, WeaponAndItemRequirementsGiveTheirCodes) {
    Equip(5, 4);
    struct Case {
        uint32_t skill;
        bool passes;
        std::string line;
    };
    // Expected results with only a kind 4 item in slot 5. The check takes a plain id, so nothing
    // has to be learned first, and the unknown id 9999 passes.
    const Case before[] = {{2051, false, T(9078)}, {130, true, ""}, {16390, false, T(9065)},
                           {3, false, T(9035)},    {553, true, ""}, {1029, false, T(9012)},
                           {9999, true, ""}};
    for (const Case& c : before) {
        Clear();
        EXPECT_EQ(skills->CheckWeaponRequirement(c.skill), c.passes) << c.skill;
        if (!c.passes) ExpectOnly(c.line, 10);
    }
    // Equip would give the next item in slot 5 the same serial, 105, so the old one is removed
    // first.
    player->GetItemSlots()->DeleteEquippedItem(5);
    Equip(5, 5);
    Equip(13, 34);
    Carry(0, 42);
    Carry(1, 29, 9);
    // Each of these ids gives the opposite of its earlier result. All the items changed together,
    // so a row speaks for the whole set, not for a single item.
    const Case after[] = {
        {2051, true, ""}, {130, false, T(9057)}, {3, true, ""}, {553, false, T(9060)}, {1029, true, ""}};
    for (const Case& c : after) {
        Clear();
        EXPECT_EQ(skills->CheckWeaponRequirement(c.skill), c.passes) << c.skill;
        if (!c.passes) ExpectOnly(c.line, 10);
    }
}

TEST_F(SkillUseChecksTest, ManaAndRangeRefuseWithTheirSounds) {
    LearnedSkill* bolt = Learn(kBolt);
    player->SetMP(49);
    EXPECT_FALSE(skills->CheckMana(bolt));
    ExpectOnly(T(40003), 12);
    EXPECT_EQ(sound.voices, std::vector<std::string>{kVoice11});
    Clear();
    AddEffect(skills, 292);
    EXPECT_TRUE(skills->CheckMana(bolt)) << "effect 292 lifts the mana check";
    player->SetMP(50);
    // Lifted before the last call, so that passing with 50 points shows the cost itself is met and
    // not that the effect waived it.
    skills->RemoveSkillEffect(292, 0, 0);
    EXPECT_TRUE(skills->CheckMana(bolt));

    other->Place(2, 500.0f, 0.0f);
    EXPECT_TRUE(skills->CheckRange(bolt, other.get())) << "exactly at the range";
    // The distance is the root of 300² + 401² = 250801, about 500.8, just over the range of 500.
    // It also shows that both x and z count.
    other->Place(2, 300.0f, 401.0f);
    EXPECT_FALSE(skills->CheckRange(bolt, other.get()));
    ExpectOnly(T(40100), 12);
    EXPECT_EQ(sound.sounds, std::vector<std::string>{"untarget.wav"});
}

TEST_F(SkillUseChecksTest, MonstersPartiesAndFencesRefuseWithTheirOwnAnswers) {
    TestMonster monster;
    EXPECT_FALSE(skills->CheckMonsterTarget(Learn(kHeal), &monster));
    // Skill 1090 has the same kind as 1072, which passes below, so being offensive is not enough
    // against a monster.
    EXPECT_FALSE(skills->CheckMonsterTarget(Learn(1090), &monster)) << "a listed group word";
    EXPECT_EQ(chat.lines, (std::vector<std::string>{T(40010), T(40010)}));
    Clear();
    EXPECT_TRUE(skills->CheckMonsterTarget(Learn(1072), &monster));
    monster.SetAttackShakePending(true);
    EXPECT_FALSE(skills->CheckMonsterTarget(Learn(1072), &monster)) << "its swing has begun";
    ExpectOnly(T(9071), 10);

    Clear();
    LearnedSkill* partySkill = Learn(139);
    EXPECT_FALSE(skills->CheckPartyUse(partySkill));
    ExpectOnly(T(9027), 10);
    // The player's own serial is enough to count as being in a party.
    partySerials = {1};
    EXPECT_TRUE(skills->CheckPartyUse(partySkill));
    // Set directly on the learned entry while the party condition still holds, so only the state
    // can cause the refusal.
    partySkill->m_State = LearnedSkill::kCooling;
    Clear();
    EXPECT_FALSE(skills->CheckPartyUse(partySkill)) << "a skill that is not idle";
    ExpectOnly(T(9050), 10);

    // Offensive kinds only, and only with a current target in the scene.
    // A fence effect on an entity counts as standing in a fence.
    Clear();
    // The fence part passes a skill kind, not an id. With a target in the scene, an offensive kind
    // is refused when just one side stands in a fence: 3608 if it is the player, 3609 if it is the
    // target.
    CircleFenceManager fences;
    auto fence = [this](CBiotic* entity, bool on) {
        if (on)
            AddEffect(entity->GetSkillSlotManager(), 1070);
        else
            entity->GetSkillSlotManager()->RemoveSkillEffect(1070, 0, 0);
    };
    testsupport::FlatEntityWorld world;
    world.graph.AddEntity(player.get());
    fence(player.get(), true);
    EXPECT_TRUE(skills->CheckFenceTarget(8)) << "no current target";
    // The target is stored as an id and looked up in the scene, so the check still passes until
    // the other player is added to the graph.
    player->GetBioticTarget().SetCurrentTarget(other->GetID());
    EXPECT_TRUE(skills->CheckFenceTarget(8)) << "the target is not in the scene";
    world.graph.AddEntity(other.get());
    EXPECT_TRUE(skills->CheckFenceTarget(5));
    EXPECT_FALSE(skills->CheckFenceTarget(8));
    ExpectOnly(T(3608), 10);
    fence(player.get(), false);
    fence(other.get(), true);
    Clear();
    EXPECT_FALSE(skills->CheckFenceTarget(48));
    ExpectOnly(T(3609), 10);
    // Now both sides stand in a fence, and an offensive kind passes again.
    fence(player.get(), true);
    EXPECT_TRUE(skills->CheckFenceTarget(80));
    // The graph was given raw pointers to players the fixture owns, so they are taken out before
    // TearDown destroys them.
    world.graph.RemoveEntity(other.get());
    world.graph.RemoveEntity(player.get());
}

TEST_F(SkillUseChecksTest, GuildSkillsHaveAnEffectLimitUnlessExempt) {
    // Seven effects still leave room for one more. The eighth, added below, fills the limit for
    // kGuildSkill, while 36871 passes regardless.
    for (uint16_t id : {36865, 36866, 36867, 36868, 36869, 36872, 36873}) AddEffect(skills, id);
    EXPECT_TRUE(skills->CheckGuildEffectLimit(kGuildSkill)) << "seven";
    AddEffect(skills, 36874);
    EXPECT_TRUE(skills->CheckGuildEffectLimit(36871)) << "exempt with eight";
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_FALSE(skills->CheckGuildEffectLimit(kGuildSkill));
    ExpectOnly(T(1905188), 10);
    Clear();
    // Eight effects are on, but leaving out 36874 itself makes seven, so renewing a running guild
    // skill is allowed.
    EXPECT_TRUE(skills->CheckGuildEffectLimit(36874)) << "its own effect is not counted";
}

TEST_F(SkillUseChecksTest, GuildSkillCostsAreCheckedInOrder) {
    CGuildSkillInfoTable table;
    TableRecordBuilder record(CGuildSkillInfoTable::kRecordSize);
    // After the id come 10 guild points, level 45, 3 items and 1000 money. The 99999 at offset 20
    // has no influence on the results expected here.
    record.U32(0, kGuildSkill).U32(4, 10).U32(8, 45).U32(12, 3).U32(16, 1000).U32(20, 99999);
    table.AddRecord(reinterpret_cast<const uint8_t*>(record.Bytes().data()),
                    CGuildSkillInfoTable::kRecordSize);
    // A skill without a cost record is refused silently, unlike the refusals below.
    EXPECT_FALSE(skills->CheckGuildSkillCost(36999)) << "no record";
    EXPECT_TRUE(chat.lines.empty());

    // One level short, with no item carried and no guild points, yet only the level is reported,
    // so it is tested before those two.
    player->Place(1, 0.0f, 0.0f, 44);
    EXPECT_FALSE(skills->CheckGuildSkillCost(kGuildSkill));
    ExpectOnly(T(1905172), 10);
    player->Place(1, 0.0f, 0.0f, 45);
    Carry(0, 111, 0, 2);
    Clear();
    EXPECT_FALSE(skills->CheckGuildSkillCost(kGuildSkill));
    ExpectOnly(T(1905173), 10);
    // One more in another slot brings the count from 2 to the required 3, so stacks are added up
    // across the bag.
    Carry(1, 111);
    // One short of 1000 while guildPoints is still 0, which shows that money is tested before
    // points.
    player->GetStats()->m_Money = 999;
    Clear();
    EXPECT_FALSE(skills->CheckGuildSkillCost(kGuildSkill));
    ExpectOnly(T(1905174), 10);
    player->GetStats()->m_Money = 1000;
    guildPoints = 9;
    Clear();
    EXPECT_FALSE(skills->CheckGuildSkillCost(kGuildSkill));
    ExpectOnly(T(1905175), 10);
    // Exactly the required amount is enough, as it was for level, items and money.
    guildPoints = 10;
    Clear();
    EXPECT_TRUE(skills->CheckGuildSkillCost(kGuildSkill));
    EXPECT_TRUE(chat.lines.empty());
}

}  // namespace

/*
 * Feeds hand-built packet bodies to the skill message readers and checks what they do to a local
 * player and a monster in a flat world. A reader either changes the entity's skill manager at once
 * or queues a command, which a test then runs by calling the pursuit hook or by starting the
 * entity's next command. Results are read back from skill states, effects, hit points, chat lines
 * and recorded sends. Hooks, message functions and tables are global: the fixture installs them
 * before the entities are used and takes them down afterwards, and tests clear the extra hooks
 * they set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/TransformedActorInstManager.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillRecordBuilders.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/SkillTables.h"
#include "net/AbsentNetEntityLink.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/CPacketWriter.h"
#include "net/CPendingProtocolList.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Time.h"
#include "skill/CSkillSlotManager.h"
#include "skill/PursuitSkillHooks.h"
#include "skill/SkillRecordMessages.h"
#include "skill/SkillSlotHooks.h"
#include "skill/SkillUseRecord.h"
#include "skill/SkillWindowHooks.h"
#include "support/FakeActorModel.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"

using fixtures::EffectEventFields;
using fixtures::SkillKey;
using fixtures::SkillUseFields;
using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::WriteRecords;
using testsupport::skills::SetLevel;
using testsupport::skills::SkillFields;
using testsupport::skills::SkillLevelFields;
using testsupport::skills::SkillLevelRecord;
using testsupport::skills::SkillRecord;

namespace skill_records_test {

constexpr uint16_t kStrike = 120;      // kind 8, cool-down 5000
constexpr uint16_t kAura = 121;        // kind 5: a toggle
constexpr uint16_t kCurse = 125;       // kind 16, duration 8000
constexpr uint16_t kStance = 130;      // kind 0x90
constexpr uint16_t kDrain = 2099;      // kind 48, one of the skills whose value costs hit points
constexpr uint16_t kLastStand = 1077;  // kind 16: its kill report leaves the hit points
constexpr uint16_t kHiding = 1028;     // kind 3: an offensive effect switches it off
constexpr uint16_t kLongCast = 140;    // kind 8, cast for 5400 ms
constexpr uint16_t kOddCast = 141;     // kind 8, cast for 5900 ms
constexpr uint16_t kStun = 293;        // kind 16: stops the cast clock
constexpr uint16_t kSpeed = 2067;      // kind 16: a speed of 150% at every level
constexpr uint16_t kSpecialMode = 16406;
constexpr uint16_t kRevive = 264;
constexpr uint16_t kPartyOffer = 0xA024;
constexpr uint16_t kSteal = 32838;
// Must fit in one byte: it is written directly into an expected byte list, where a larger constant
// would not compile.
constexpr uint32_t kLocalSerial = 7;
constexpr uint32_t kMonsterSerial = 900;

// Opens up protected player state so that a test can set an id, a state or a cast start directly,
// without playing through the steps that lead there.
class RecordPlayer : public CPlayer {
public:
    // The type matters to several rules: 0x30000 is a plain player, while tests pass 0x38104 for
    // one that carries the transformation bit.
    explicit RecordPlayer(uint32_t serial, uint32_t type = 0x30000) {
        m_ID = HalixID2(type, serial);
        m_Position = D3DXVECTOR3(1000.0f, testsupport::FlatGround::kGround, 1000.0f);
    }
    // Writes the current state directly, so no transition runs and no next state is set.
    void Put(uint32_t state) { m_CurState = StateID(state); }
    // Takes a time on the clock of HalixSystemClass::GetElapsedTime, in seconds, and not the
    // millisecond clock that effects use.
    void CastSince(double seconds) { m_dCastStartTime = seconds; }
    void Name(const std::string& name) { m_Name = name; }
};

class RecordMonster : public HalixMonsterClass {
public:
    // Stands 100 units from the local player on the same ground. Its name, boar, is what result
    // lines print for it.
    RecordMonster() {
        HalixID2 id(0x40001, kMonsterSerial);
        D3DXVECTOR3 position(1100.0f, testsupport::FlatGround::kGround, 1000.0f), rotation(0, 0, 0),
            scale(1, 1, 1);
        Setup(&id, "boar", &position, &rotation, &scale, 0, StateID(0x60006));
    }
};

// The local player and a monster in a flat world with the skill managers and readers the client
// installs; commands go to a real command manager.
class SkillRecordsTest : public ::testing::Test {
protected:
    // The slot hooks come first, since the entities get their skill managers through them, and the
    // tables are loaded before a skill is added. The local player key is what separates the
    // player's behaviour from the monster's in nearly each test below.
    void SetUp() override {
        SetClientLogToStderr(false);
        InstallSkillSlotHooks();
        ASSERT_EQ(RegisterSkillRecordMessages(), 5);
        WriteTables();
        player = std::make_unique<RecordPlayer>(kLocalSerial);
        monster = std::make_unique<RecordMonster>();
        world.graph.AddEntity(player.get());
        world.graph.AddEntity(monster.get());
        world.graph.SetLocalPlayerKey(player->GetID());
        skills = player->GetSkillSlotManager();
        ASSERT_NE(skills, nullptr);
        ASSERT_NE(monster->GetSkillSlotManager(), nullptr);
    }
    // The entities leave the graph and are destroyed while the hooks are still in place. Only then
    // are hooks, readers and tables reset. The text table pointer goes back to its old value here
    // because the table it points to dies with the fixture.
    void TearDown() override {
        world.graph.RemoveEntity(monster.get());
        world.graph.RemoveEntity(player.get());
        monster.reset();
        player.reset();
        GetNetEntityPursuitHooks() = NetEntityPursuitHooks{};
        CBiotic::SetSkillSlotHooks({});
        ResetMessageFunctions();
        g_pTextTable = savedTexts;
        LoadSkillTables(nullptr, nullptr);
        SetClientLogToStderr(true);
    }

    void WriteTables() {
        std::vector<TableRecordBuilder> records, levels;
        // Each skill gets one row in both tables, added together so that the two vectors stay in
        // step. That pairing lets a later line patch the level row of the skill just added.
        auto add = [&](uint16_t id, uint8_t kind, std::string_view name, uint32_t duration, uint32_t coolDown,
                       uint16_t castTime = 0) {
            SkillFields s;
            s.id = id;
            s.kind = kind;
            s.textA = name;
            records.push_back(SkillRecord(s));
            SkillLevelFields f;
            f.requiredLevel = 1;
            f.duration = duration;
            f.coolDown = coolDown;
            f.castTime = castTime;
            TableRecordBuilder l = SkillLevelRecord(id, f);
            levels.push_back(l);
        };
        add(kStrike, 8, "Strike", 0, 5000);
        add(kAura, 5, "Aura", 0, 0);
        add(kCurse, 16, "Curse", 8000, 0);
        add(kStance, 0x90, "Stance", 0, 0);
        add(kDrain, 48, "Drain", 0, 0);
        add(kLastStand, 16, "LastStand", 0, 0);
        add(kHiding, 3, "Hiding", 0, 0);
        add(kLongCast, 8, "LongCast", 0, 0, 5400);
        add(kOddCast, 8, "OddCast", 0, 0, 5900);
        add(kStun, 16, "Stun", 5000, 0);
        add(kSpeed, 16, "Speed", 0, 0);
        // Has to follow the speed skill's own add, as it patches the last level row. The row holds
        // seven level blocks of 421 bytes after a 4 byte head, with the speed at offset 33: level
        // 0 is at byte 37 and level 6 at 4 + 2526 + 33 = 2563.
        for (size_t level = 0; level < 7; ++level) levels.back().U32(4 + level * 421 + 33, 150);
        add(kSpecialMode, 16, "SpecialMode", 0, 0);
        add(kRevive, 16, "Revive", 5000, 0);
        add(kPartyOffer, 16, "PartyOffer", 5000, 0);
        add(kSteal, 16, "Steal", 5000, 0);
        // The four skills share a cool-down of 3000 ms, so each has something to count when one of
        // them puts the others into its state.
        for (uint16_t id : {1093, 1094, 1095, 1096}) add(id, 8, "Exclusive", 0, 3000);
        ASSERT_TRUE(LoadSkillTables(
            WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, records).c_str(),
            WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels).c_str()));
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        // Each text is its own number in angle brackets, so a chat line shows which text ids were
        // joined: Aura<900> is the skill's name followed by text 900.
        for (int id : {24, 31, 56, 900, 901, 902, 903, 905, 4311, 4312, 4313, 6004, 7011, 9038, 10003, 40102})
            texts.AppendRecord(testsupport::tables::TextRecord(id, "<" + std::to_string(id) + ">"));
        texts.WriteTo(dir.Join("Text.bin"));
        dir.Write("UIText.bin", "");
        textTable = std::make_unique<CTextTable>(dir.Path().c_str());
        // The earlier table is remembered before the global pointer is redirected, so that
        // teardown can restore it.
        savedTexts = g_pTextTable;
        g_pTextTable = textTable.get();
    }

    // Drops the reader's result; tests judge by the state left behind. The length comes from the
    // string, so a shortened body really is a short packet to the reader.
    static void Read(int (*reader)(CPacketReader*), const std::string& body) {
        CPacketReader r(static_cast<int>(body.size()), body.data());
        reader(&r);
    }
    SkillKey Key(const NetEntityClass2& e) const { return {e.GetID().m_Type, e.GetID().m_ID}; }
    // Builds an effect event with a 5000 ms effect. In these tests event 6 starts an effect, 7
    // ends it and 8 carries a value; result 0 is success and other results report a particular
    // failure or outcome.
    EffectEventFields Event(uint8_t event, const NetEntityClass2& e, uint16_t skill, uint8_t result) const {
        EffectEventFields f;
        f.event = event;
        f.entity = Key(e);
        f.effect.skillId = skill;
        f.effect.durationMs = 5000;
        f.result = result;
        return f;
    }
    // The entity's front command, run as its command execution runs a flagged skill command.
    void RunFront(NetEntityClass2& e) {
        NetCommandRecord* c = commands.GetFrontCommand(e.GetID());
        ASSERT_NE(c, nullptr);
        // Calls the hook directly, so a test needs no state machine. Removing the command
        // afterwards matters: otherwise the next call would get the same front command again.
        GetNetEntityPursuitHooks().updateSkillEffect(&e, *c, c->m_SkillPhase);
        commands.RemoveCommand(c);
    }

    testsupport::FlatEntityWorld world;
    TempDir dir;
    std::unique_ptr<CTextTable> textTable;
    CTextTable* savedTexts = nullptr;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    CNetCommandManager commands;
    std::unique_ptr<RecordPlayer> player;
    std::unique_ptr<RecordMonster> monster;
    CSkillSlotManager* skills = nullptr;
};

TEST_F(SkillRecordsTest, ASkillUseBecomesACommandWithItsTargetsBoundedByTheCommandAndTheBody) {
    struct Case {
        uint8_t count;
        // The stored count is the smallest of three numbers: the count sent, the keys really in
        // the body, and the 11 a command can hold. So 15 with 15 keys gives 11, and 15 with only 4
        // keys gives 4.
        size_t keysSent;
        int expectedTargets;
    } cases[] = {{3, 3, 3}, {15, 15, 11}, {15, 4, 4}, {1, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        SkillUseFields f;
        f.user = Key(*monster);
        f.skillId = kStrike;
        f.phase = 4;
        f.carried[0] = 0xAB;
        f.flag = 2;
        f.targetCount = c.count;
        for (size_t i = 0; i < c.keysSent; ++i)
            f.targets.push_back({0x30000, static_cast<uint32_t>(100 + i)});
        Read(Unflat_1603, fixtures::SkillUseBody(f));
        NetCommandRecord* cmd = commands.GetFrontCommand(monster->GetID());
        ASSERT_NE(cmd, nullptr) << int(c.count);
        EXPECT_EQ(cmd->Kind(), NetCommandRecord::kAction);
        EXPECT_EQ(cmd->m_SkillId, kStrike);
        EXPECT_EQ(cmd->m_SkillPhase, 4);
        EXPECT_EQ(cmd->m_Action.m_Reserved[0], 0xAB);
        // The raw body keeps the count as sent, 15 in the second case, although the command's own
        // target count was cut to 11. Code that walks the targets has to use the latter.
        EXPECT_EQ(cmd->m_ActionBody[24], c.count) << "the record rides unchanged";
        EXPECT_EQ(cmd->m_SkillTargetCount, c.expectedTargets) << int(c.count);
        for (int i = 0; i < c.expectedTargets; ++i)
            EXPECT_EQ(cmd->m_SkillTargets[i], HalixID2(0x30000, 100 + i)) << int(c.count) << " target " << i;
        // The first target also becomes the user's pending target. The case without keys is left
        // out, because the pending target of the case before would still be there.
        if (c.keysSent > 0) {
            EXPECT_EQ(monster->GetBioticTarget().GetPendingTarget(), HalixID2(0x30000, 100));
        }
        commands.RemoveCommand(cmd);
    }
}

TEST_F(SkillRecordsTest, SkillUseEdgesQueueOnlyWhatTheyShould) {
    SkillUseFields f;
    f.user = Key(*monster);
    f.phase = 1;
    f.skillId = 4444;  // not in the table: queued, nothing else
    Read(Unflat_1603, fixtures::SkillUseBody(f));
    EXPECT_EQ(commands.CountCommands(monster->GetID()), 1);
    f.skillId = kStrike;
    f.phase = 4;
    Read(Unflat_1603, fixtures::SkillUseBody(f).substr(0, 30));  // cut: dropped
    f.user = {0x40001, 12345};                                   // not in view: dropped
    Read(Unflat_1603, fixtures::SkillUseBody(f));
    // Still 1: only the unknown skill was queued. The body cut to 30 bytes and the record for an
    // entity outside the world added nothing.
    EXPECT_EQ(commands.CountCommands(monster->GetID()), 1);
    EXPECT_TRUE(chat.lines.empty());
}

TEST_F(SkillRecordsTest, AServerToggleGoesOnForTheLocalPlayerAndItsCastAndEndFollowTheCommands) {
    SkillUseFields f;
    f.user = Key(*player);
    f.skillId = kAura;
    f.phase = 4;
    Read(Unflat_1603, fixtures::SkillUseBody(f));
    // No command is run for the toggle: the record itself switches it on. The player had not
    // learned it, so the reader creates the learned entry first.
    const LearnedSkill* aura = skills->FindSkill(kAura);
    ASSERT_NE(aura, nullptr) << "a switched skill the server names is learned from the record";
    EXPECT_EQ(aura->m_State, LearnedSkill::kUsed);
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0], "Aura<900>");
    EXPECT_EQ(chat.kinds[0], 10);

    // A cast and its taking effect as the entity's command execution hands them over.
    SkillUseFields cast;
    cast.user = Key(*player);
    cast.skillId = kStrike;
    cast.phase = 3;
    Read(Unflat_1603, fixtures::SkillUseBody(cast));
    // The front command is already the strike, which shows that the toggle before it left nothing
    // waiting in the queue.
    NetCommandRecord* c = commands.GetFrontCommand(player->GetID());
    ASSERT_NE(c, nullptr);
    // The cast moves the skill to casting and makes it the current cast. The phase 4 record that
    // follows does the reverse: it clears the current cast and, with a cool-down of 5000 ms,
    // leaves the skill cooling.
    GetNetEntityPursuitHooks().startCast(player.get(), *c);
    commands.RemoveCommand(c);
    ASSERT_NE(skills->FindSkill(kStrike), nullptr);
    EXPECT_EQ(skills->FindSkill(kStrike)->m_State, LearnedSkill::kCasting);
    EXPECT_EQ(skills->GetCastingSkill(), kStrike);
    cast.phase = 4;
    Read(Unflat_1603, fixtures::SkillUseBody(cast));
    RunFront(*player);
    EXPECT_EQ(skills->FindSkill(kStrike)->m_State, LearnedSkill::kCooling);
    EXPECT_EQ(skills->GetCastingSkill(), 0);

    // Ends: the local player keeps its toggle, stopped, and reads of it; another entity keeps nothing.
    chat.lines.clear();
    // Phase 1 marks the end. Text 901 announces it, where 900 announced the start, and the entry
    // survives in the idle state.
    SkillUseRecord end;
    end.owner = player->GetID();
    end.skillId = kAura;
    end.phase = 1;
    skills->HandleSkillEnd(end);
    ASSERT_NE(skills->FindSkill(kAura), nullptr);
    EXPECT_EQ(skills->FindSkill(kAura)->m_State, LearnedSkill::kIdle);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"Aura<901>"});
    CSkillSlotManager* other = monster->GetSkillSlotManager();
    SkillUseRecord use = end;
    use.owner = monster->GetID();
    use.skillId = kStrike;
    use.phase = 4;
    other->ApplySkillUse(use, false);
    ASSERT_NE(other->FindSkill(kStrike), nullptr);
    use.phase = 1;
    other->HandleSkillEnd(use);
    // For an entity other than the local player the learned entry lives only as long as the use:
    // it is made by phase 4 and removed by phase 1.
    EXPECT_EQ(other->FindSkill(kStrike), nullptr);
}

TEST_F(SkillRecordsTest, OneExclusiveSkillPutsTheOthersIntoItsStateWithAFreshCooldown) {
    for (uint16_t id : {1093, 1094, 1095, 1096}) skills->AddLearnedSkill(new LearnedSkill(id, 0, 0));
    skills->AddLearnedSkill(new LearnedSkill(kStrike, 0, 0));
    // Pushes two cool-down starts far into the past, so a start that was left alone can be told
    // from a fresh one. An untouched -50 would fail the check for more than -1 below.
    for (uint16_t id : {1094, 1095}) skills->FindSkill(id)->m_fCoolDownStart = -50.0f;
    SkillUseRecord u;
    u.owner = player->GetID();
    u.skillId = 1093;
    u.phase = 4;
    skills->ApplySkillUse(u, true);
    EXPECT_EQ(skills->FindSkill(1093)->m_State, LearnedSkill::kCooling);
    for (uint16_t id : {1094, 1095, 1096}) {
        EXPECT_EQ(skills->FindSkill(id)->m_State, LearnedSkill::kCooling) << id;
        EXPECT_GT(skills->FindSkill(id)->m_fCoolDownStart, -1.0f) << id;
    }
    // The strike is learned too but is not in the group, so using 1093 must leave it idle.
    EXPECT_EQ(skills->FindSkill(kStrike)->m_State, LearnedSkill::kIdle);
}

TEST_F(SkillRecordsTest, EffectsKeepTheirServerTimeAndLongDurationsTakeTheLevelRecord) {
    // Skill id, level, 3000 ms already run, four carried bytes, kind, duration 10000 ms, caster, the rest.
    uint8_t bytes[SkillEffectRecord::kSize] = {};
    // Writes little-endian: 3000 is 0x0BB8 and goes in as B8 0B 00 00. The elapsed time starts at
    // offset 3, which is unaligned, hence the single bytes.
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bytes[0] = kCurse & 0xFF;
    bytes[1] = kCurse >> 8;
    put32(3, 3000);
    put32(12, 10000);
    SkillEffectRecord r;
    ASSERT_TRUE(SkillEffectRecord::Read(bytes, sizeof bytes, &r));
    const uint32_t before = win32::timeGetTime();
    ASSERT_EQ(skills->AddSkillEffect(r), 1);
    const SkillEffectRecord* stored = skills->FindSkillEffect(kCurse);
    ASSERT_NE(stored, nullptr);
    // The time already run is turned into a start in the past, now minus 3000 ms. The unsigned
    // subtraction stays right even when the millisecond clock wraps around.
    EXPECT_NEAR(static_cast<double>(before - stored->startTime), 3000.0, 100.0);
    EXPECT_EQ(stored->kind, 16) << "the kind comes from the skill table";
    const uint32_t start = stored->startTime;
    // The end is exclusive: at exactly 10000 ms the effect still stands, and one millisecond later
    // it is removed and counted in the return value.
    EXPECT_EQ(skills->ExpireSkillEffects(start + 10000), 0);
    EXPECT_EQ(skills->ExpireSkillEffects(start + 10001), 1);
    EXPECT_FALSE(skills->HasSkillEffect(kCurse));
    ASSERT_FALSE(chat.lines.empty());
    EXPECT_EQ(chat.lines.back(), "Curse <903>") << "the local player sees its effect end";

    // A duration this large is not taken literally: the level row's 8000 ms replaces it. The start
    // is set to 0 because the record still carried the 3000 ms from the bytes above.
    r.durationMs = 200000000;
    r.startTime = 0;
    ASSERT_EQ(skills->AddSkillEffect(r), 1);
    EXPECT_EQ(skills->FindSkillEffect(kCurse)->durationMs, 8000u);
    EXPECT_NEAR(static_cast<double>(win32::timeGetTime() - skills->FindSkillEffect(kCurse)->startTime), 0.0,
                100.0)
        << "nothing run yet: it starts now";
    r.skillId = 4444;
    EXPECT_EQ(skills->AddSkillEffect(r), 0) << "an unknown skill adds nothing";
}

TEST_F(SkillRecordsTest, EffectEventsStartAndEndSwitchedEffectsAndReportResults) {
    CSkillSlotManager* other = monster->GetSkillSlotManager();
    // Success events act at once on the monster's manager; no command has to be run between the
    // start and the end.
    Read(Unflat_1604, fixtures::EffectEventBody(Event(6, *monster, kStance, 0)));
    EXPECT_TRUE(other->HasSkillEffect(kStance));
    Read(Unflat_1604, fixtures::EffectEventBody(Event(7, *monster, kStance, 0)));
    EXPECT_FALSE(other->HasSkillEffect(kStance));

    struct Case {
        uint8_t event;
        uint8_t result;
        uint32_t causer;
        // On a start, results 4 and 5 are printed only when the local player caused the effect:
        // causer 7 gets a line, 555 gets none. Result 2 prints nothing on a start but prints text
        // 9038 on an end, even with another causer.
        const char* line;  // null: nothing printed
    } cases[] = {
        {6, 4, 555, nullptr},
        {6, 4, kLocalSerial, "boar<40102> Curse<4311>"},
        {6, 5, kLocalSerial, "boar<4313>"},
        {6, 5, 555, nullptr},
        {6, 2, 555, nullptr},
        {7, 2, 555, "Curse<9038>"},
    };
    for (const Case& c : cases) {
        chat.lines.clear();
        EffectEventFields f = Event(c.event, *monster, kCurse, c.result);
        f.effect.causer = c.causer;
        Read(Unflat_1604, fixtures::EffectEventBody(f));
        if (c.line) {
            ASSERT_EQ(chat.lines.size(), 1u) << int(c.result);
            EXPECT_EQ(chat.lines[0], c.line);
        } else {
            EXPECT_TRUE(chat.lines.empty()) << int(c.result);
        }
    }
}

TEST_F(SkillRecordsTest, AResultLineNamesAnotherPlayerAsTheLocalPlayerSeesIt) {
    // Lives on the stack, so it has to leave the graph before the test returns, as the last line
    // does.
    RecordPlayer other(8, 0x30880);
    other.Name("Rook");
    world.graph.AddEntity(&other);
    struct Case {
        uint32_t flags;
        uint8_t result;
        // With the PvP flag set the player's own name is replaced by text 6004, in both kinds of
        // line. Result 4 names the skill, while result 5 names only the entity.
        const char* line;
    } cases[] = {
        {0, 4, "Rook<40102> Curse<4311>"},
        {CPlayer::kPvpOn, 4, "<6004><40102> Curse<4311>"},
        {CPlayer::kPvpOn, 5, "<6004><4313>"},
    };
    for (const Case& c : cases) {
        chat.lines.clear();
        other.SetPlayerFlags(c.flags);
        EffectEventFields f = Event(6, other, kCurse, c.result);
        f.effect.causer = kLocalSerial;
        Read(Unflat_1604, fixtures::EffectEventBody(f));
        EXPECT_EQ(chat.lines, std::vector<std::string>{c.line}) << c.flags << " " << int(c.result);
    }
    world.graph.RemoveEntity(&other);
}

// The steal skill tells window 316 of every thief's start, so another player takes the pose too.
TEST_F(SkillRecordsTest, TheStealSkillTellsItsWindowOfEveryThiefAndOfItsEnd) {
    std::vector<std::pair<int, uint32_t>> told;
    // Records the event number and the entity's serial. The hook holds a reference to a local
    // vector and is therefore cleared before the test ends.
    GetSkillWindowHooks().transformWindow = [&](int event, const HalixID2& entity) {
        told.emplace_back(event, entity.m_ID);
    };
    RecordPlayer other(8);
    world.graph.AddEntity(&other);
    struct Case {
        bool feature;
        uint8_t event;
        uint8_t result;
        NetEntityClass2* entity;
        std::vector<std::pair<int, uint32_t>> told;
        bool effectAfter;
        bool failureLine;
    } cases[] = {
        {true, 6, 0, &other, {{0, 8}}, true, false},
        {true, 6, 0, player.get(), {{0, kLocalSerial}}, true, false},
        {false, 6, 0, &other, {}, true, false},
        {true, 7, 0, &other, {{1, 8}}, false, false},
        {true, 7, 1, &other, {{1, 8}}, false, false},
        {true, 7, 3, player.get(), {{1, kLocalSerial}, {2, kLocalSerial}}, false, true},
    };
    for (const Case& c : cases) {
        testsupport::ScopedFeatures features{{179, c.feature ? 1 : 0}};
        told.clear();
        chat.lines.clear();
        // An end needs an effect to remove, so one is put in directly. The record of window calls
        // was emptied just before, and the end cases expect no start event in it: a direct add
        // does not tell the window.
        if (c.event == 7) {
            SkillEffectRecord running;
            running.skillId = kSteal;
            running.durationMs = 5000;
            c.entity->GetSkillSlotManager()->AddSkillEffect(running);
        }
        Read(Unflat_1604, fixtures::EffectEventBody(Event(c.event, *c.entity, kSteal, c.result)));
        EXPECT_EQ(told, c.told) << int(c.event) << "/" << int(c.result) << " on " << c.entity->GetID().m_ID;
        EXPECT_EQ(c.entity->GetSkillSlotManager()->HasSkillEffect(kSteal), c.effectAfter) << int(c.event);
        const bool failureLine =
            std::find(chat.lines.begin(), chat.lines.end(), "<10003>") != chat.lines.end();
        EXPECT_EQ(failureLine, c.failureLine) << int(c.result);
        // Clears what the start cases leave behind, since the same two entities are used again by
        // the next case.
        c.entity->GetSkillSlotManager()->EndSkillEffect(kSteal);
    }
    GetSkillWindowHooks().transformWindow = nullptr;
    world.graph.RemoveEntity(&other);
}

TEST_F(SkillRecordsTest, AKillReportZeroesHitPointsExceptForTheSkillThatLeavesThem) {
    EntityMessagePool pool{4};
    CEntityMessageRouter router{pool};
    std::vector<HalixID2> told;
    // The finder notes whom a message is meant for and answers null, so nothing is delivered. The
    // test sees that a state message went out without its effects on the monster.
    router.SetFinder([&](const HalixID2& key) -> EntityMessageReceiver* {
        told.push_back(key);
        return nullptr;
    });
    for (uint16_t skill : {kCurse, kLastStand}) {
        told.clear();
        monster->SetMaxHP(100);
        monster->SetHP(40);
        // Result 3 is the kill report. For the curse the 40 hit points drop to 0 and the monster
        // is sent a state message; for the one exempt skill both the 40 points and the state stay
        // as they were.
        Read(Unflat_1604, fixtures::EffectEventBody(Event(6, *monster, skill, 3)));
        EXPECT_EQ(monster->GetHP(), skill == kLastStand ? 40 : 0) << skill;
        // The dying state goes to the entity as a state message, at once.
        EXPECT_EQ(told,
                  skill == kLastStand ? std::vector<HalixID2>{} : std::vector<HalixID2>{monster->GetID()})
            << skill;
    }
}

TEST_F(SkillRecordsTest, AnEffectValueCostsHitPointsThroughTheCommandButNeverKills) {
    struct Case {
        uint16_t skill;
        int32_t value;
        int32_t hpAfter;
    } cases[] = {{kDrain, 30, 70},   {kDrain, 100, 1}, {kDrain, 5000, 1},
                 {kDrain, -50, 100}, {kDrain, 0, 100}, {kCurse, 30, 100}};
    for (const Case& c : cases) {
        monster->SetMaxHP(100);
        monster->SetHP(100);
        EffectEventFields f = Event(8, *monster, c.skill, 0);
        f.value = c.value;
        Read(Unflat_1604, fixtures::EffectEventBody(f));
        // Reading a value event only queues it. The hit points change when the command is run, so
        // without this step they would stay at 100.
        RunFront(*monster);
        EXPECT_EQ(monster->GetHP(), c.hpAfter) << c.skill << " " << c.value;
    }
}

TEST_F(SkillRecordsTest, ARefreshWithATextPutsOnlyItsOwnSkillsAgain) {
    // None of the four bodies may add an effect: an unknown skill, a mode that does not apply to
    // the curse, a mode the curse cannot be refreshed with, and a body cut to 60 bytes. The count
    // is therefore 0 throughout.
    fixtures::EffectTextFields f;
    f.entity = Key(*monster);
    f.effect.skillId = 0x903B;
    f.mode = 1;
    f.text = "guild notice";
    Read(Unflat_160D, fixtures::EffectTextBody(f));  // not in the table: nothing
    EXPECT_EQ(monster->GetSkillSlotManager()->GetSkillEffectCount(), 0u);
    f.effect.skillId = kCurse;
    Read(Unflat_160D, fixtures::EffectTextBody(f));  // mode 1 is for one skill only
    f.mode = 2;
    Read(Unflat_160D, fixtures::EffectTextBody(f));  // not refreshable
    EXPECT_EQ(monster->GetSkillSlotManager()->GetSkillEffectCount(), 0u);
    Read(Unflat_160D, fixtures::EffectTextBody(f).substr(0, 60));  // cut
    EXPECT_EQ(monster->GetSkillSlotManager()->GetSkillEffectCount(), 0u);
}

TEST_F(SkillRecordsTest, AStatUpdateForAnotherEntityChangesOnlyItsHitPointCeilingAndMana) {
    monster->SetMaxHP(500);
    monster->SetHP(500);
    // The 300 ends up as current hit points while the maximum stays at 500, and the 77 becomes the
    // mana maximum. The cut body afterwards would have set 100 and 5, but a short packet is
    // dropped whole.
    Read(Unflat_1808, fixtures::StatUpdateBody(Key(*monster), 9, 300, 77));
    EXPECT_EQ(monster->GetHP(), 300);
    EXPECT_EQ(monster->GetMaxHP(), 500);
    EXPECT_EQ(monster->GetMaxMP(), 77);
    Read(Unflat_1808, fixtures::StatUpdateBody(Key(*monster), 9, 100, 5).substr(0, 40));  // cut: dropped
    EXPECT_EQ(monster->GetHP(), 300);
}

TEST_F(SkillRecordsTest, ALoadedCoolingSkillCountsItsRemainingMillisecondsAsSeconds) {
    LearnedSkillRecord e;
    e.skillId = kStrike;
    e.state = LearnedSkill::kCooling;
    // Milliseconds in the record become seconds in the skill: with a cool-down of 5000 ms, 2500
    // puts the last use 2.5 seconds before now. That may be negative when the clock has only just
    // started.
    e.stateTime = 2500;
    e.value = 1234;
    HalixSystemClass system;
    const float now = static_cast<float>(system.GetElapsedTime());
    skills->LoadLearnedSkill(e);
    const LearnedSkill* s = skills->FindSkill(kStrike);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->m_fLastUseTime, now - 2.5f, 0.2f);
    EXPECT_EQ(s->m_Value, 1234u);
}

// The floating numbers of an effect value, as the damage font receives them.
class StrikeLink : public AbsentNetEntityLink {
public:
    void AddStrikeInfo(const HalixID2& entity, const std::string& text, int32_t, float delay,
                       int32_t) override {
        shown.push_back({entity, text});
        delays.push_back(delay);
    }
    std::vector<std::pair<HalixID2, std::string>> shown;
    std::vector<float> delays;
};

TEST_F(SkillRecordsTest, AnEffectValueFloatsOverTheEntityOnlyForTheLocalPlayersOwnFights) {
    StrikeLink link;
    // The link is installed globally and points to a local object, so the test has to install null
    // again before it returns.
    NetEntityLink::Install(&link);
    struct Case {
        bool onPlayer;
        uint32_t causer;
        bool shown;
    } cases[] = {
        {true, 555, true}, {false, kLocalSerial, true}, {false, 555, false}, {false, 0x40000001, false}};
    for (const Case& c : cases) {
        link.shown.clear();
        // The cast is needed because the two branches are different classes; it makes the
        // expression a reference to the shared base instead of failing to compile.
        NetEntityClass2& owner = c.onPlayer ? static_cast<NetEntityClass2&>(*player) : *monster;
        owner.SetMaxHP(100);
        owner.SetHP(100);
        EffectEventFields f = Event(8, owner, kDrain, 0);
        f.effect.causer = c.causer;
        f.value = 30;
        Read(Unflat_1604, fixtures::EffectEventBody(f));
        RunFront(owner);
        // The 30 points are lost in each case, shown or not: the filter covers only the display.
        EXPECT_EQ(owner.GetHP(), 70);
        if (c.shown) {
            ASSERT_EQ(link.shown.size(), 1u) << c.onPlayer << " " << c.causer;
            EXPECT_EQ(link.shown[0].first, owner.GetID());
            EXPECT_EQ(link.shown[0].second, "30");
            EXPECT_FLOAT_EQ(link.delays[0], 0.12f);
        } else {
            EXPECT_TRUE(link.shown.empty()) << c.onPlayer << " " << c.causer;
        }
    }
    // A value record without a lasting effect is not queued: nothing changes.
    EffectEventFields f = Event(8, *monster, kDrain, 0);
    // An effect of 500 ms is too short to be queued, where the 5000 ms of the cases above was
    // enough, so the value is ignored.
    f.effect.durationMs = 500;
    f.value = 30;
    Read(Unflat_1604, fixtures::EffectEventBody(f));
    EXPECT_EQ(commands.CountCommands(monster->GetID()), 0);
    NetEntityLink::Install(nullptr);
}

TEST_F(SkillRecordsTest, AnOffensiveEffectOnTheLocalPlayerSwitchesHidingOff) {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> sent;
    // The hook gets no length, so bytes are copied only for message 0x1602, whose 20 byte payload
    // is known here; for other ids only the number is kept.
    GetNetEntityStateHooks().send = [&sent](uint16_t id, const void* payload) {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        sent.push_back({id, std::vector<uint8_t>(bytes, bytes + (id == 0x1602 ? 20 : 0))});
        return 0;
    };
    SkillEffectRecord r;
    r.skillId = kDrain;
    r.durationMs = 5000;
    ASSERT_EQ(skills->AddSkillEffect(r), 1);
    EXPECT_TRUE(sent.empty()) << "nothing to switch off";
    // Ended again so that the same offensive effect can be added as a new one once hiding is on.
    ASSERT_TRUE(skills->EndSkillEffect(kDrain));

    SkillUseFields on;
    on.user = Key(*player);
    on.skillId = kHiding;
    on.phase = 4;
    Read(Unflat_1603, fixtures::SkillUseBody(on));
    ASSERT_TRUE(skills->IsSkillActive(kHiding));
    // What decides is the kind of the arriving effect: the curse has kind 16 and leaves hiding
    // alone, while the drain has kind 48 and triggers the request.
    r.skillId = kCurse;  // a beneficial effect leaves it on
    ASSERT_EQ(skills->AddSkillEffect(r), 1);
    EXPECT_TRUE(sent.empty());
    r.skillId = kDrain;
    ASSERT_EQ(skills->AddSkillEffect(r), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, 0x1602);
    // One mode byte comes first, then the skill as 16 bits little-endian (1028 is 0x0404), then
    // the player's serial 7 in four bytes. The remaining bytes are zero.
    const std::vector<uint8_t> off = {0, 0x04, 0x04, kLocalSerial, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0, 0,    0};
    EXPECT_EQ(sent[0].second, off) << "mode 0 for skill 1028 on the player itself";
    // Hiding is switched off by asking the server, and further requests are locked once that
    // message is out.
    EXPECT_TRUE(skills->IsRequestLocked());
    GetNetEntityStateHooks().send = nullptr;
}

TEST_F(SkillRecordsTest, AGrantedSkillIsKnownAtLevelZeroAndGuildEffectsGoWithTheGuild) {
    // Skill 32837 has no row in the tables written here, so a grant does not depend on them. Level
    // 0 with next level 1 is the state of a skill known but not yet raised.
    skills->GrantSkill(32837);
    const LearnedSkill* granted = skills->FindSkill(32837);
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->m_Level, 0);
    EXPECT_EQ(granted->m_NextLevel, 1);
    monster->GetSkillSlotManager()->GrantSkill(32837);
    EXPECT_EQ(monster->GetSkillSlotManager()->FindSkill(32837), nullptr) << "only the local player";

    skills->AddLearnedSkill(new LearnedSkill(36880, 0, 0));
    SkillEffectRecord kept;
    kept.skillId = kCurse;
    kept.durationMs = 5000;
    ASSERT_EQ(skills->AddSkillEffect(kept), 1);
    // Removes the learned guild skill 36880 but leaves the curse, so the clearing goes by skill
    // and does not empty the manager.
    skills->ClearGuildEffects();
    EXPECT_EQ(skills->FindSkill(36880), nullptr);
    EXPECT_TRUE(skills->HasSkillEffect(kCurse)) << "other effects stay";
}

TEST_F(SkillRecordsTest, ALongCastIsBrokenOffOnlyWithMoreThanAWholeSecondLeft) {
    std::vector<std::string> sent;
    GetNetEntityStateHooks().send = [&sent](uint16_t id, const void* payload) {
        // The cancel message is just the skill id, two bytes with the low byte first, which the
        // check below rebuilds from the case.
        if (id == 0x1608) sent.emplace_back(static_cast<const char*>(payload), 2);
        return 0;
    };
    HalixSystemClass system;
    system.GetElapsedTime();
    struct Case {
        uint16_t skill;
        uint32_t state;
        double castFor;
        bool stunned;
        bool sent;
    } cases[] = {
        {kLongCast, 0xE0001, 3.5, false, true},  // 5 - 3.5 > 1
        {kLongCast, 0xE0001, 4.5, false, false},
        {kOddCast, 0xE0001, 4.2, false, false},  // 5900 ms counts as 5 whole seconds
        {kLongCast, 0x60006, 0.0, false, false},
        {kLongCast, 0xE0001, 0.0, true, false},
    };
    for (const Case& c : cases) {
        sent.clear();
        SkillUseFields cast;
        cast.user = Key(*player);
        cast.skillId = c.skill;
        cast.phase = 3;
        SkillUseRecord use;
        const std::string body = fixtures::SkillUseBody(cast);
        // The record is parsed from a built body and handed to the manager directly, so no command
        // has to be queued and run to get a current cast.
        ASSERT_TRUE(SkillUseRecord::Read(reinterpret_cast<const uint8_t*>(body.data()), body.size(), &use));
        skills->BeginSkillCast(use);
        ASSERT_EQ(skills->GetCastingSkill(), c.skill);
        SkillEffectRecord stun;
        stun.skillId = kStun;
        stun.durationMs = 5000;
        if (c.stunned) {
            ASSERT_EQ(skills->AddSkillEffect(stun), 1);
        }
        player->Put(c.state);
        // Moves the cast start back by the case's seconds, which stands in for waiting. State and
        // start are set after the cast has begun, so they are what the cancel request finds.
        player->CastSince(system.GetElapsedTime() - c.castFor);
        EXPECT_EQ(skills->RequestCastCancel(), c.sent) << c.skill << " " << c.castFor;
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0],
                      std::string({static_cast<char>(c.skill & 0xFF), static_cast<char>(c.skill >> 8)}));
        } else {
            EXPECT_TRUE(sent.empty()) << c.skill << " " << c.castFor;
        }
        // The stun must not reach the next case, where it would block the cancel for the wrong
        // reason.
        skills->EndSkillEffect(kStun);
    }
    player->Put(0x60006);
    GetNetEntityStateHooks().send = nullptr;
}

// Another player has no record of a skill until it uses one: its first cast still takes the cast time
// of the command's level and enters the cast state.
TEST_F(SkillRecordsTest, AnotherPlayersFirstCastOfASkillEntersTheCastState) {
    InstallPursuitSkillHooks();
    // Stands in for the animation lookup: a cast has animation 21 and firing has none.
    GetNetEntityPursuitHooks().skillAnimation = [](NetEntityClass2*, uint16_t, bool fire) {
        return fire ? -1 : 21;
    };
    RecordPlayer other(kLocalSerial + 1);
    world.graph.AddEntity(&other);
    CSkillSlotManager* theirs = other.GetSkillSlotManager();
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(theirs->FindSkill(kLongCast), nullptr);
    const auto castTime = GetNetEntityPursuitHooks().skillCastTimeMs;
    // Level -1 asks for the learned level. This player has not learned the skill, so there is no
    // time to give; the same call answers 5400 at the end, after the cast has created the entry.
    EXPECT_EQ(castTime(&other, kLongCast, -1), -1) << "no level given: only a learned skill counts";

    SkillUseFields cast;
    cast.user = Key(other);
    cast.skillId = kLongCast;
    cast.phase = 3;
    Read(Unflat_1603, fixtures::SkillUseBody(cast));
    ASSERT_NE(commands.GetFrontCommand(other.GetID()), nullptr);
    // Run through the entity's own command execution rather than the bare hook, because the point
    // is the state it enters. True means a new state was chosen, here the cast state 0xE0001.
    EXPECT_TRUE(other.StartNextCommand());
    EXPECT_EQ(other.GetNextState().Get(), 0xE0001u);
    EXPECT_NE(theirs->FindSkill(kLongCast), nullptr) << "the cast starts in the skill state";
    EXPECT_EQ(castTime(&other, kLongCast, -1), 5400);
    while (NetCommandRecord* c = commands.GetFrontCommand(other.GetID())) commands.RemoveCommand(c);
    world.graph.RemoveEntity(&other);
}

TEST_F(SkillRecordsTest, TheSpeedSkillSetsTheSpeedOfItsLevelWithoutAnEffectAndItsEndPutsItBack) {
    struct Case {
        uint8_t level;
        float speed;
    } cases[] = {{0, 1.5f}, {7, 1.0f}};  // no level record: nothing changes
    for (const Case& c : cases) {
        EffectEventFields f = Event(6, *monster, kSpeed, 0);
        f.effect.level = c.level;
        Read(Unflat_1604, fixtures::EffectEventBody(f));
        EXPECT_FLOAT_EQ(monster->GetSpeedScale(), c.speed) << int(c.level);
        // The speed is set straight on the entity and no effect is kept, so the end event cannot
        // rely on finding one. It puts the scale back to 1 in both cases.
        EXPECT_FALSE(monster->GetSkillSlotManager()->HasSkillEffect(kSpeed));
        Read(Unflat_1604, fixtures::EffectEventBody(Event(7, *monster, kSpeed, 0)));
        EXPECT_FLOAT_EQ(monster->GetSpeedScale(), 1.0f);
    }
}

TEST_F(SkillRecordsTest, TheEndOfThePlayersSpecialModeIsToldToTheServerOnceAndDropsItsGaugeAndTarget) {
    CPendingProtocolList pending;
    // The send hook returns this value, so the test can switch from a failing send to a working
    // one in the middle.
    int answer = -1;
    std::vector<uint8_t> sent;
    GetNetEntityStateHooks().send = [&](uint16_t id, const void* payload) {
        if (id == 0x2303) sent.push_back(*static_cast<const uint8_t*>(payload));
        return answer;
    };
    std::vector<int32_t> gauges;
    GetSkillWindowHooks().removeGauge = [&gauges](int32_t gauge) { gauges.push_back(gauge); };
    player->GetBioticTarget().SetCurrentTarget(monster->GetID());
    ASSERT_EQ(player->GetBioticTarget().GetTarget(), monster->GetID());

    Read(Unflat_1604, fixtures::EffectEventBody(Event(7, *monster, kSpecialMode, 0)));
    EXPECT_TRUE(sent.empty()) << "another entity's mode";
    EXPECT_TRUE(gauges.empty());
    // With the send failing, the message is tried but not marked as pending. That leaves the way
    // open for the next end event to try again.
    Read(Unflat_1604, fixtures::EffectEventBody(Event(7, *player, kSpecialMode, 0)));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FALSE(pending.IsPending(0x2303)) << "a failed send leaves nothing pending";
    answer = 0;
    for (int i = 0; i < 2; ++i)
        Read(Unflat_1604, fixtures::EffectEventBody(Event(7, *player, kSpecialMode, 0)));
    // Two entries in total: the failed attempt and one successful send. The second pass of the
    // loop finds the message pending and sends nothing.
    EXPECT_EQ(sent, (std::vector<uint8_t>{0, 0})) << "once while pending";
    EXPECT_TRUE(pending.IsPending(0x2303));
    // Removing the gauge does not depend on the send. It happens for each of the player's three
    // end events, including the failed and the suppressed one.
    EXPECT_EQ(gauges, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(player->GetBioticTarget().GetTarget(), HalixID2());
    GetNetEntityStateHooks().send = nullptr;
    GetSkillWindowHooks().removeGauge = nullptr;
}

// A transformed player's special mode borrows an instance of the shared model, dressed in the mode's
// level as its form, for as long as the mode lasts; a player without the transformation bit keeps its own.
TEST_F(SkillRecordsTest, ASpecialModeLendsATransformedPlayerAPooledInstanceUntilItEnds) {
    testsupport::FakeActorModel models;
    TransformedActorInstManager transformed;
    transformed.Start();
    ASSERT_EQ(transformed.PoolSize(), TransformedActorInstManager::kInitialPool);
    // The items' dressing is the neighbour left out.
    std::vector<uint32_t> forms;
    TransformedActorInstManager::Hooks().applyLook = [&forms](uint32_t, uint32_t, HalixActorInst* instance,
                                                              uint32_t form) {
        forms.push_back(form);
        return instance != nullptr;
    };
    // Type 0x38104 has the transformation bit. The fixture's own player, type 0x30000, lacks it
    // and serves as the counterexample further down.
    RecordPlayer shifter(kLocalSerial + 1, 0x38104);
    world.graph.AddEntity(&shifter);
    SkillEffectRecord mode;
    mode.skillId = kSpecialMode;
    mode.level = 3;
    mode.durationMs = 5000;
    EXPECT_EQ(shifter.GetSkillSlotManager()->AddSkillEffect(mode), 1);
    HalixActorInst* borrowed = transformed.Find(shifter.GetID());
    EXPECT_NE(borrowed, nullptr);
    // The expectation above does not stop the test, so the pointer is checked before use, and the
    // cleanup at the end still runs.
    if (borrowed) {
        const testsupport::FakeActorModel::Inst* instance = testsupport::FakeActorModel::I(borrowed);
        EXPECT_EQ(instance->core->name, TransformedActorInstManager::kModelName);
    }
    // The form passed to the dressing hook is the effect's level, 3, and the hook is called once
    // for one borrowed instance.
    EXPECT_EQ(forms, std::vector<uint32_t>{3});
    // The local player enters the same mode and keeps the effect, but the lent count stays at the
    // shifter's 1.
    EXPECT_EQ(skills->AddSkillEffect(mode), 1);
    EXPECT_EQ(transformed.LentCount(), 1u) << "no transformation bit";

    EXPECT_TRUE(shifter.GetSkillSlotManager()->EndSkillEffect(kSpecialMode));
    EXPECT_EQ(transformed.Find(shifter.GetID()), nullptr);
    // The pool is back at its starting size, so the instance was returned rather than destroyed.
    EXPECT_EQ(transformed.PoolSize(), TransformedActorInstManager::kInitialPool);
    world.graph.RemoveEntity(&shifter);
    TransformedActorInstManager::Hooks() = TransformedActorHooks{};
}

TEST_F(SkillRecordsTest, ASkillResetWhileTransformedGivesTheBorrowedModelBack) {
    testsupport::FakeActorModel models;
    TransformedActorInstManager transformed;
    transformed.Start();
    TransformedActorInstManager::Hooks().applyLook = [](uint32_t, uint32_t, HalixActorInst* instance,
                                                        uint32_t) { return instance != nullptr; };
    // Both ways of wiping skills are tried, each with a new player (serials 9 and 10), so nothing
    // of the first run can carry over to the second.
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        RecordPlayer shifter(kLocalSerial + 2 + kind, 0x38104);
        world.graph.AddEntity(&shifter);
        CSkillSlotManager* own = shifter.GetSkillSlotManager();
        SkillEffectRecord mode;
        mode.skillId = kSpecialMode;
        mode.durationMs = 5000;
        ASSERT_EQ(own->AddSkillEffect(mode), 1);
        // Makes sure that something was lent in the first place; otherwise the null result after
        // the reset would prove nothing.
        ASSERT_NE(transformed.Find(shifter.GetID()), nullptr);
        if (kind == 0)
            own->ClearAllSkills(false);
        else
            own->ResetSkills(1);
        EXPECT_FALSE(own->IsInSpecialMode());
        EXPECT_EQ(transformed.Find(shifter.GetID()), nullptr) << "drawn with its own model again";
        EXPECT_EQ(transformed.LentCount(), 0u);
        world.graph.RemoveEntity(&shifter);
    }
    TransformedActorInstManager::Hooks() = TransformedActorHooks{};
}

TEST_F(SkillRecordsTest, ResurrectionAndPartyOffersAskThePlayerInABoxKeyedByWhoOffers) {
    CUIMsgBoxMgr boxes;
    testsupport::ScopedFeatures party{{105, 1}};
    RecordPlayer healer(555);
    healer.Name("Mira");
    world.graph.AddEntity(&healer);
    auto texts = [](const CUIMsgBox& box) {
        std::vector<std::string> out;
        for (const auto& line : box.GetLines()) out.push_back(line->text);
        return out;
    };

    SkillEffectRecord revive;
    revive.skillId = kRevive;
    revive.durationMs = 5000;
    revive.casterId = 555;
    // The same effect goes on the monster first: it is accepted there, yet no box opens, because
    // the question is only for the local player.
    ASSERT_EQ(monster->GetSkillSlotManager()->AddSkillEffect(revive), 1);
    EXPECT_EQ(boxes.FindBoxByKind(21), nullptr) << "only the local player is asked";
    ASSERT_EQ(skills->AddSkillEffect(revive), 1);
    CUIMsgBox* box = boxes.FindBoxByKind(21);
    ASSERT_NE(box, nullptr);
    // The effect carries only the serial 555; the box is keyed by the full id of the player with
    // that serial. The skill id is kept in the extra field.
    EXPECT_EQ(box->GetKey(), healer.GetID());
    EXPECT_EQ(box->m_Extra, kRevive);
    EXPECT_EQ(texts(*box), (std::vector<std::string>{"Mira<56>", "<24>"}));
    boxes.CloseBox(box);

    // Plays the party list with a single member, 555. For another serial it returns false and
    // leaves the name untouched.
    GetSkillWindowHooks().partyMemberName = [](uint32_t serial, std::string* name) {
        if (serial != 555) return false;
        *name = "Mira";
        return true;
    };
    struct Case {
        uint32_t causer;
        bool asked;
    } cases[] = {{555, true}, {kLocalSerial, false}, {556, false}};  // 556: not in the party
    for (const Case& c : cases) {
        EffectEventFields f = Event(6, *player, kPartyOffer, 0);
        f.effect.causer = c.causer;
        Read(Unflat_1604, fixtures::EffectEventBody(f));
        EXPECT_EQ(skills->HasSkillEffect(kPartyOffer), c.asked) << c.causer;
        CUIMsgBox* offer = boxes.FindBoxByKind(50);
        ASSERT_EQ(offer != nullptr, c.asked) << c.causer;
        if (!offer) continue;
        // The key is built from the plain player type and the causer's serial, and the name comes
        // from the party list.
        EXPECT_EQ(offer->GetKey(), HalixID2(0x30000, 555));
        EXPECT_EQ(offer->m_Extra, kPartyOffer);
        EXPECT_EQ(texts(*offer), (std::vector<std::string>{"Mira <7011> <31> "}));
        // The end event has to take away both the effect and the open box, so the player cannot
        // answer an offer that has run out.
        Read(Unflat_1604, fixtures::EffectEventBody(Event(7, *player, kPartyOffer, 0)));
        EXPECT_EQ(boxes.FindBoxByKind(50), nullptr) << "the effect's end closes the offer";
        EXPECT_FALSE(skills->HasSkillEffect(kPartyOffer));
    }
    GetSkillWindowHooks().partyMemberName = nullptr;
    world.graph.RemoveEntity(&healer);
}

}  // namespace skill_records_test

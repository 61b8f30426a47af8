/*
 * Checks player-versus-player bookkeeping in three layers: the mode timer alone, the kill and
 * death lists filled from a server block, and whole players who strike each other and die. Time
 * comes from a ManualClock that the tests move by hand, and a timer is polled after the clock has
 * moved. Record tests turn PvPRecordFields into raw bytes, pass them to LoadRecords and read the
 * result back through the lists. The player tests reach the same timer through GetPvPSystem or
 * GetEntityPvPMode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entity/CClientPvPSystem.h"
#include "entity/KindWorld.h"
#include "entity/NetCommandRecord.h"
#include "fixtures/PvPRecordBuilder.h"
#include "support/ManualClock.h"

using fixtures::PvPRecordFields;

TEST(PvPModeTimer, CountsWholeSecondsAndKeepsTheRest) {
    testsupport::ManualClock clock;
    // Whole seconds are taken off 40 and the fraction is carried on: 0.999 x 40 is 39.96 s, so 39
    // seconds count and 1 is left, while 10.0 x 4 reaches 40 exactly and ends the mode.
    const struct {
        double step;
        int steps;
        int32_t remaining;
        uint8_t mode;
    } cases[] = {
        {1.5, 1, 39, 2},    // the half second is kept for the next count, not lost
        {1.9, 20, 2, 2},    // 38.0 s passed
        {1.9, 22, 0, 1},    // 41.8 s
        {0.999, 40, 1, 2},  // 39.96 s in small steps
        {10.0, 4, 0, 1},
    };
    for (const auto& c : cases) {
        CPvPModeTimer timer;
        timer.Set(CPvPModeTimer::kAggressor, 40);
        int32_t remaining = 0;
        for (int i = 0; i < c.steps; ++i) {
            clock.Advance(c.step);
            // Polling after every step is what puts the fractions at risk. A timer that dropped
            // them at each poll would have counted 22 s after 22 steps of 1.9 and would still show
            // 18.
            remaining = timer.GetRemainingSeconds();
        }
        EXPECT_EQ(timer.GetMode(), c.mode) << c.step << " x " << c.steps;
        if (c.mode == 2) {
            EXPECT_EQ(remaining, c.remaining) << c.step << " x " << c.steps;
        }
    }

    CPvPModeTimer fixed;
    // The fixed mode does not run out: long after its 5 seconds it still holds, though no seconds
    // remain.
    fixed.Set(CPvPModeTimer::kFixed, 5);
    clock.Advance(100.0);
    EXPECT_EQ(fixed.GetMode(), CPvPModeTimer::kFixed);
    EXPECT_EQ(fixed.GetRemainingSeconds(), 0);
}

// A timer that dropped the part of a second at each count would last far longer than 40 s.
TEST(PvPModeTimer, FortySecondsLastFortySecondsWhateverTheFrameRate) {
    testsupport::ManualClock clock;
    for (double frame : {0.016, 0.3, 1.9, 2.7}) {
        CPvPModeTimer timer;
        timer.Set(CPvPModeTimer::kAggressor, 40);
        double passed = 0.0;
        // The 200 s limit stops the loop if the mode never ends, so such a timer fails the upper
        // bound below instead of hanging the test.
        while (timer.GetMode() == CPvPModeTimer::kAggressor && passed < 200.0) {
            clock.Advance(frame);
            passed += frame;
        }
        EXPECT_GE(passed, 40.0) << frame;
        // The end is noticed at a poll, so it may come up to a frame late, and one more second is
        // allowed for counting in whole seconds. With frames of 2.7 s, the 15th poll at 40.5 s is
        // the first past 40, well under 43.7.
        EXPECT_LT(passed, 40.0 + frame + 1.0) << frame;
    }
}

TEST(PvPRecordList, KeepsTheFiftyMostRecent) {
    std::vector<PvPRecordFields> fields;
    for (uint32_t serial = 1; serial <= 51; ++serial) {
        PvPRecordFields f;
        f.serial = serial;
        f.name = "name";
        fields.push_back(f);
    }
    // Serials start at 1, so index 10 holds serial 11. The copy gets another value, which must not
    // reach the stored record.
    fields.push_back(fields[10]);  // a serial the list has is left as it is
    fields.back().valueF = 777;
    const std::vector<uint8_t> block = fixtures::BuildPvPRecordBlock(fields);
    CClientPvPSystem pvp(nullptr);
    // The result counts the records read, not those kept: 52 are read, 51 have distinct serials
    // and 50 stay.
    EXPECT_EQ(pvp.LoadRecords(block, static_cast<int32_t>(fields.size())), fields.size());
    const CPvPRecordList& kills = pvp.GetRecordLists().Kills();
    EXPECT_EQ(kills.GetCount(), 50u);
    EXPECT_EQ(pvp.GetRecordLists().Deaths().GetCount(), 0u);
    // The 51st pushed the oldest out.
    EXPECT_FALSE(kills.Has(1));
    PvPRecord r;
    // Records stand from oldest to newest, so the last index, 49, holds serial 51.
    ASSERT_TRUE(kills.GetAt(49, &r));
    EXPECT_EQ(r.GetSerial(), 51u);
    EXPECT_FALSE(kills.GetAt(50, &r));
    ASSERT_TRUE(kills.Find(11, &r));
    EXPECT_EQ(r.GetValueF(), 0u);

    // Records go back to the pool.
    pvp.GetRecordLists().Kills().Clear();
    // The reference still names the list just cleared. A count above 0 would mean a record left
    // the list without returning to its pool, such as the pushed-out serial 1.
    EXPECT_EQ(kills.GetPool().GetHandedOut(), 0u);
}

TEST(PvPSystem, ServerRecordBlocksAreCheckedAgainstTheirSize) {
    std::vector<PvPRecordFields> fields;
    for (uint32_t serial = 1; serial <= 3; ++serial) {
        PvPRecordFields f;
        f.serial = serial;
        f.name = "killer" + std::to_string(serial);
        // The selector picks the list: 1 goes to the kills, 0 to the deaths. Serials 1 and 3
        // become kills 0 and 1, and serial 2 becomes death 0.
        f.selector = serial == 2 ? 0 : 1;
        f.flagD = 1;
        f.flagE = serial == 3 ? 1 : 0;
        fields.push_back(f);
    }
    // A name and a second text that fill their fields with no NUL.
    fields[2].name = std::string(21, 'A');
    fields[2].secondText = std::string(17, 'B');
    fields[1].selector = 0;
    const std::vector<uint8_t> block = fixtures::BuildPvPRecordBlock(fields);
    // The block is bare records with no header, so the sizes in the table below cut it exactly
    // where they say.
    ASSERT_EQ(block.size(), 3u * PvPRecord::kSize);

    // The smaller of the count and the whole records in the payload wins, and a negative count
    // takes nothing. One byte short of three records leaves two.
    const struct {
        int32_t count;
        size_t bytes;
        size_t taken;
    } cases[] = {
        {3, block.size(), 3},
        {1000, block.size(), 3},   // a count past the payload is cut to what it holds
        {3, block.size() - 1, 2},  // a cut last record is not read
        {-5, block.size(), 0},
        {0x7FFFFFFF, 0, 0},
    };
    for (const auto& c : cases) {
        CClientPvPSystem pvp(nullptr);
        EXPECT_EQ(pvp.LoadRecords(std::span<const uint8_t>(block.data(), c.bytes), c.count), c.taken)
            << c.count;
        // The lists count as ready even when the block gave no records, so an empty answer differs
        // from no answer yet.
        EXPECT_TRUE(pvp.AreListsReady());
        const size_t kills = pvp.GetRecordLists().Kills().GetCount();
        const size_t deaths = pvp.GetRecordLists().Deaths().GetCount();
        EXPECT_EQ(kills + deaths, c.taken);
        if (c.taken == 3) {
            PvPRecord r;
            ASSERT_TRUE(pvp.GetKillRecord(1, &r));
            // The last byte of a text field is not read as text, so 21 letters give 20 and, below,
            // 17 give 16.
            EXPECT_EQ(r.GetName(), std::string(20, 'A'));
            EXPECT_EQ(r.GetSecondText(), std::string(16, 'B'));
            ASSERT_TRUE(pvp.GetDeathRecord(0, &r));
            EXPECT_EQ(r.GetName(), "killer2");
            EXPECT_EQ(r.GetFlagD(), 1);
            // There is one death record, so 2 and 99 both lie past the end and must answer false.
            EXPECT_FALSE(pvp.IsDeathRecordOpen(2));
            EXPECT_FALSE(pvp.IsDeathRecordOpen(99));
        }
    }
}

TEST(PvPSystem, CooldownEndsAndClears) {
    testsupport::ManualClock clock;
    CClientPvPSystem pvp(nullptr);
    pvp.StartCooldown(10);
    clock.Advance(3.5);
    // 6.5 s are left and 7 is shown: a second that has begun still counts in full.
    EXPECT_EQ(pvp.GetCooldownSeconds(), 7);
    clock.Advance(7.0);
    EXPECT_EQ(pvp.GetCooldownSeconds(), 0);
    pvp.StartCooldown(0);
    EXPECT_EQ(pvp.GetCooldownSeconds(), 0);
    // A negative counter is stored as 0.
    pvp.SetCounters(-3, 4);
    EXPECT_EQ(pvp.GetKills(), 0);
    EXPECT_EQ(pvp.GetDeaths(), 4);
}

// Adds nothing to KindWorld; it gives the player tests a suite name of their own.
struct PvPPlayers : testsupport::KindWorld {};

TEST_F(PvPPlayers, AggressionFollowsWhoStruckFirst) {
    CPlayer* self = AddLocalPlayer();
    CPlayer* other = Add<CPlayer>(0x30100, 7);
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    CClientPvPSystem& pvp = *self->GetPvPSystem();
    const HalixID2 rival = other->GetID();

    // The rival struck first: striking back makes no aggressor.
    pvp.OnAttackedBy(&rival);
    // The result tells whether this blow made the player an aggressor. The attack noted just above
    // makes it false.
    EXPECT_FALSE(pvp.OnAttackedFirst(&rival));
    EXPECT_EQ(pvp.GetModeTimer().GetMode(), CPvPModeTimer::kNormal);

    // Another innocent player: the attacker becomes an aggressor for 40 seconds, and dies back to normal.
    CPlayer* innocent = Add<CPlayer>(0x30100, 8);
    ASSERT_NE(innocent, nullptr);
    const HalixID2 target = innocent->GetID();
    EXPECT_TRUE(pvp.OnAttackedFirst(&target));
    EXPECT_EQ(pvp.GetModeTimer().GetMode(), CPvPModeTimer::kAggressor);
    EXPECT_EQ(pvp.GetOpponentState(&target), CPvPModeTimer::kNormal);
    // The victim who strikes back at an aggressor is not marked.
    innocent->GetPvPSystem()->OnAttackedBy(&self->GetID());
    const HalixID2 selfId = self->GetID();
    // Seen from the victim, the player who struck it is no longer innocent, so hitting back
    // carries no mark.
    EXPECT_FALSE(innocent->GetPvPSystem()->IsInnocentTarget(&selfId));
    EXPECT_EQ(GetEntityPvPMode(self), CPvPModeTimer::kAggressor);
}

TEST_F(PvPPlayers, DeathOpensTheRespawnWindowAndEndsAggression) {
    std::vector<int32_t> opened;
    GetPlayerHooks().showWindow = [&](int32_t id, bool open) {
        if (open) opened.push_back(id);
    };
    CPlayer* self = AddLocalPlayer();
    CPlayer* other = Add<CPlayer>(0x30100, 7);
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    for (CPlayer* p : {self, other}) {
        p->GetPvPSystem()->SetModeByCode(2);
        // This only requests the state; ProcessUpdateEvent carries it out, and the mode is checked
        // after that.
        p->SetNextState(StateID(0x80002));
        p->ProcessUpdateEvent();
        EXPECT_EQ(GetEntityPvPMode(p), CPvPModeTimer::kNormal);
    }
    EXPECT_EQ(opened, std::vector<int32_t>{82}) << "only the local player's death opens the respawn window";

    // The fixed mode survives death.
    other->GetPvPSystem()->SetOpponentAndMode(0, CPvPModeTimer::kFixed, 0);
    // The player is already in 0x80002 from the loop, so a different state code is used to make it
    // change again.
    other->SetNextState(StateID(0x80001));
    other->ProcessUpdateEvent();
    EXPECT_EQ(GetEntityPvPMode(other), CPvPModeTimer::kFixed);
}

TEST_F(PvPPlayers, AFightBetweenPlayersMarksWhoStruckFirst) {
    CPlayer* self = AddLocalPlayer();
    CPlayer* other = Add<CPlayer>(0x30100, 7);
    ASSERT_NE(self, nullptr);
    ASSERT_NE(other, nullptr);
    NetCommandRecord blow;
    blow.m_TargetCount = 2;
    blow.m_Targets[0].m_Target = other->GetID();
    blow.m_Targets[1].m_Target = HalixID2(0x40001, 3);  // a monster: no PvP
    // One call serves both sides: it marks the attacker and lets the struck player remember who
    // hit it, which the return blow below depends on.
    self->RecordPvPAttack(&blow, other);
    EXPECT_EQ(GetEntityPvPMode(self), CPvPModeTimer::kAggressor);
    // The struck player knows its attacker: striking back makes it no aggressor.
    NetCommandRecord back;
    back.m_TargetCount = 1;
    back.m_Targets[0].m_Target = self->GetID();
    other->RecordPvPAttack(&back, self);
    EXPECT_EQ(GetEntityPvPMode(other), CPvPModeTimer::kNormal);

    // A skill on a player counts the same way.
    CPlayer* third = Add<CPlayer>(0x30100, 8);
    ASSERT_NE(third, nullptr);
    NetCommandRecord skill;
    // Skill targets have their own count and array, apart from the m_Targets used by plain blows.
    skill.m_SkillTargetCount = 1;
    skill.m_SkillTargets[0] = other->GetID();
    third->RecordPvPSkillAttack(&skill, other);
    EXPECT_EQ(GetEntityPvPMode(third), CPvPModeTimer::kAggressor);
}

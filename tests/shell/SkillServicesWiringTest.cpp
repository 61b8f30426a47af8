// The skill services the composition root installs, asked the way the entities' state handlers ask them:
// the run speed that equipment adds, the run, social-motion and production effects, the push test,
// hiding and the local player's monster-kill count.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "LoopingEffects.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/SoundPartTemplate.h"
#include "entity/CBiotic.h"
#include "entity/CPlayer.h"
#include "entity/HalixMonsterClass.h"
#include "fixtures/GameEffectFileWriter.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "net/EntityRecords.h"
#include "net/NetCommand.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Time.h"
#include "shell/GameClientManagerClass.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"
#include "skill/GameEffectTable.h"
#include "support/HeadlessClient.h"
#include "support/TempDir.h"
#include "world/SceneGraphClass.h"

namespace {

// Each test gets a fresh client with one local player at x 1000, z 1000, and drives it through the
// entity's own methods or through Services().Skills(). Held skill effects are a common input: they
// go into an entity's skill slot manager and decide sprinting, pushing, hiding and auras. Shown
// effects are read back from the player's effect list by the id in the upper half of their
// handles. The fence and aura tests also load skill tables from files written to the temporary
// folder, and end by calling the loader with null paths.
constexpr uint32_t kRunnerType = 0x30801;  // race bit 0x800: sprints with skill 1032
// These ids are the keys of the table built in SetUp and also what Running() looks for, so they
// must differ from one another and fit in 16 bits.
constexpr uint32_t kRunEffect = 30, kSprintEffect = 31, kFartEffect = 32, kProductEffect = 33,
                   kClassMarkEffect = 34;

// A monster that is never put in the scene, for checks that need an entity other than a player.
// Each Boar has the same id but holds its own effects, so a second one starts without those given
// to the first.
class Boar : public HalixMonsterClass {
public:
    Boar() { m_ID = HalixID2(0x40001, 900); }
};

// The client with its local player, and a game-effect table whose run, sprint and social-motion
// entries loop until they are stopped.
struct SkillServicesWiring : ::testing::Test {
    std::unique_ptr<testsupport::HeadlessClient> client;
    testsupport::TempDir dir;
    std::unique_ptr<GameEffectTable> table;
    CPlayer* me = nullptr;

    // The client comes first because the script and the local player are added through it. A
    // failed assertion here skips the test body, but TearDown still runs, which is why it must
    // cope with a null table or client; resetting an empty unique_ptr does nothing.
    void SetUp() override {
        SetClientLogToStderr(false);
        client = std::make_unique<testsupport::HeadlessClient>();
        ASSERT_TRUE(client->Manager()->IsReady());
        table = testsupport::MakeLoopingEffectTable(
            dir, {
                     {kRunEffect, 1, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_CHARRUN"},
                     {kSprintEffect, 1032, "GAMEEFFECT_TYPE_SKILL", "GAMEEFFECT_SUBTYPE_SE_ACTIVE"},
                     {kFartEffect, 3, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_FART"},
                     {kProductEffect, 3, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_PRODUCT"},
                     {kClassMarkEffect, 3, "GAMEEFFECT_TYPE_ETC", "GAMEEFFECT_SUBTYPE_ETC_SKILL_ENCHANTRET2"},
                 });
        ASSERT_NE(table, nullptr);
        client->AddEntityScript(kRunnerType);
        ASSERT_TRUE(client->CreateLocalPlayer(
            testsupport::HeadlessClient::Character(kRunnerType, 7, "runner", 1000.0f, 1000.0f)));
        me = CPlayer::GetLocalPlayer();
        ASSERT_NE(me, nullptr);
    }
    // The client goes while the log is still kept off stderr, so its shutdown stays quiet too.
    void TearDown() override {
        table.reset();
        client.reset();
        SetClientLogToStderr(true);
    }

    // Sets the skill id alone and leaves the record's times at their defaults, which is enough for
    // tests that never step the scene; HoldEffect fills in the times for those that do. The entity
    // must be a CBiotic, as the cast result is used at once.
    static void AddEffect(const NetEntityClass2* entity, uint16_t id) {
        SkillEffectRecord r;
        r.skillId = id;
        dynamic_cast<const CBiotic*>(entity)->GetSkillSlotManager()->InsertSkillEffect(r);
    }
    // Option 11 carries the speed percentage. The serial is 500 plus the slot, so items in
    // different slots get different ids: slot 5 gives 505, slot 9 gives 509.
    void Equip(int slot, int32_t speedPercent) {
        auto* item = new HalixItem(HalixID2(0x10001, 500 + slot), nullptr);
        item->SetOption(11, speedPercent);
        ASSERT_EQ(me->GetItemSlots()->SetItem(HalixItemSlotManager::kEquipInven, slot, item, nullptr), 1);
    }
    const std::list<std::unique_ptr<EffectInstance>>& Effects() const {
        return me->GetEffectList()->GetEffects();
    }
    // Counts the effects of one id that are still playing. An effect that was stopped may stay in
    // the list with its sound part on the end track, so presence in the list alone proves nothing.
    // The id is compared first, which means only matching effects must have a sound part; at(0)
    // throws for one that has none.
    int Running(uint32_t id) const {
        int n = 0;
        for (const auto& e : Effects())
            if (e->GetHandle() >> 16 == id &&
                e->GetSoundParts().at(0)->GetTrack() != EffectPartTemplate::kEndTrack)
                ++n;
        return n;
    }
};

TEST_F(SkillServicesWiring, TheSkillSlotIsServedByTheSkillSystem) {
    // InstalledSkills() returns a pointer that can be tested for null, so a missing service fails
    // here and not at its first use.
    SkillServices* skills = Services().InstalledSkills();
    ASSERT_NE(skills, nullptr);
    EXPECT_FALSE(skills->IsStandIn());
    EXPECT_TRUE(skills->UnservedMethods().empty());
    EXPECT_TRUE(skills->TakeDelayedRemovals().empty());
}

TEST_F(SkillServicesWiring, EquipmentSpeedRaisesTheRunSpeedByEachRule) {
    const float plain = me->ComputeMoveSpeed(false);
    EXPECT_FLOAT_EQ(plain, 600.0f);
    // Slots 5 and 9 give 20% and 10% of the base speed: 600 + 120 + 60 = 780. The shares add up
    // and do not compound, which would give 792, and the -15 of slot 3 counts as nothing.
    Equip(5, 20);
    Equip(9, 10);
    Equip(3, -15);  // a negative option slows nothing
    // The second rule adds a share of the run speed for every item of slots 0 to 12.
    EXPECT_FLOAT_EQ(me->ComputeMoveSpeed(false), 780.0f);
    // The first rule multiplies by the weapon's option alone, for the local player only.
    SkillServices& skills = Services().Skills();
    // Only the 20 in slot 5 counts here: 600 * 1.2 = 720. The 10 in slot 9 has no part in this
    // rule.
    EXPECT_FLOAT_EQ(skills.PlayerSpeedFirstRule(*me, 600.0f), 720.0f);
    Boar boar;
    EXPECT_FLOAT_EQ(skills.PlayerSpeedFirstRule(boar, 600.0f), 600.0f);
}

TEST_F(SkillServicesWiring, RunningShowsTheRunEffectOnceAndTheSprintWhileItsSkillLasts) {
    me->StartRunEffects(0);
    me->StartRunEffects(0);
    EXPECT_EQ(Running(kRunEffect), 1) << "once per run";
    EXPECT_EQ(Running(kSprintEffect), 0) << "no sprint skill held";
    me->StopRunEffects(0);
    EXPECT_EQ(Running(kRunEffect), 0);

    // Skill 1032 is the one the sprint entry of the table is filed under. Holding it is not enough
    // by itself: the flag passed to StartRunEffects must also be 0.
    AddEffect(me, 1032);
    me->StartRunEffects(1);
    EXPECT_EQ(Running(kSprintEffect), 0) << "a nonzero flag shows the run effect alone";
    me->StopRunEffects(1);
    me->StartRunEffects(0);
    EXPECT_EQ(Running(kRunEffect), 1);
    EXPECT_EQ(Running(kSprintEffect), 1);
    me->StopRunEffects(0);
    EXPECT_EQ(Running(kRunEffect), 0);
    EXPECT_EQ(Running(kSprintEffect), 0);

    // A run that already shows its effect still gets the sprint, and no second run effect.
    me->StartRunEffects(1);
    EXPECT_EQ(Running(kSprintEffect), 0);
    me->StartRunEffects(0);
    EXPECT_EQ(Running(kRunEffect), 1);
    EXPECT_EQ(Running(kSprintEffect), 1);
    me->StopRunEffects(0);
    EXPECT_EQ(Running(kSprintEffect), 0);

    // The social motion 610 shows its own effect while it plays.
    me->SetPendingSocialMotionId(612);
    me->StartSocialMotionEffect();
    EXPECT_EQ(Running(kFartEffect), 0);
    me->SetPendingSocialMotionId(610);
    me->StartSocialMotionEffect();
    EXPECT_EQ(Running(kFartEffect), 1);
    me->StopSocialMotionEffect();
    EXPECT_EQ(Running(kFartEffect), 0);

    // A production (kind 5) shows its tool's effect until it ends.
    me->StartProductionEffect(6);
    EXPECT_EQ(Running(kProductEffect), 0);
    me->StartProductionEffect(5);
    EXPECT_EQ(Running(kProductEffect), 1);
    me->StopProductionEffects();
    EXPECT_EQ(Running(kProductEffect), 0);
}

// The riding run's dust is the run entry shown at the mount's four points (effect kinds 6 to 9, whose
// handles file kinds 7 to 9 under the entry's id plus 10000, 10001 and 10002); its stop ends all four.
TEST_F(SkillServicesWiring, TheRidingRunShowsTheRunEntryAtTheMountsFourPointsUntilItStops) {
    // Ids 30, 10030, 10031 and 10032, in the order the effects must start. The comparison below
    // covers the player's whole list, so a fifth effect or a second set from the repeated call
    // would fail it.
    const std::vector<uint32_t> families = {kRunEffect, kRunEffect + 10000, kRunEffect + 10001,
                                            kRunEffect + 10002};
    me->SetRidingRunEffect(false);
    me->SetRidingRunEffect(false);
    std::vector<uint32_t> started;
    for (const auto& e : Effects()) started.push_back(e->GetHandle() >> 16);
    EXPECT_EQ(started, families) << "started once, in kind order";
    // The flag works as a stop: false starts the four effects, true ends them.
    me->SetRidingRunEffect(true);
    for (uint32_t family : families) EXPECT_EQ(Running(family), 0) << family;
}

TEST_F(SkillServicesWiring, TheClassMarkIsTheSkillEnchantGlowOnAPlayerWithAnActor) {
    // The actor is checked first, because without one a missing glow would say nothing about the
    // effect table.
    ASSERT_NE(me->GetActor(), nullptr);
    me->PlayEnchantEffect();
    EXPECT_EQ(Running(kClassMarkEffect), 1);
    Boar boar;
    boar.StartClassMarkEffect();
    // Either outcome means no effect was shown: the boar may have no effect list, or have an empty
    // one.
    EXPECT_TRUE(boar.GetEffectList() == nullptr || boar.GetEffectList()->GetEffects().empty())
        << "players only";
}

TEST_F(SkillServicesWiring, PushHidingAndSupportAnswers) {
    SkillServices& skills = Services().Skills();
    Boar boar;
    EXPECT_TRUE(skills.MayPush(me, &boar));
    AddEffect(&boar, 130);  // set B holds it
    EXPECT_FALSE(skills.MayPush(me, &boar));
    // A fresh target is needed, since the first boar still holds effect 130 and would be refused
    // whatever the attacker holds.
    Boar other;
    AddEffect(me, 1070);  // a fence holds the attacker
    EXPECT_FALSE(skills.MayPush(me, &other));

    // -1 means no hiding effect is held; the 1070 added above does not count as one.
    EXPECT_EQ(skills.GetHidingEffect(me), -1);
    // 36886 goes in first, so the answer 566 cannot come from taking the earliest effect inserted.
    AddEffect(me, 36886);
    AddEffect(me, 566);
    EXPECT_EQ(skills.GetHidingEffect(me), 566) << "566 comes before 36886";
    EXPECT_FALSE(skills.HidingAllowanceOver(me));

    EXPECT_FALSE(skills.IsSupportSkill(me, 0));
    EXPECT_FALSE(skills.IsSupportSkill(me, 9999)) << "an unknown skill is no support skill";
}

// Of the three targets only the first counts: it is a monster with no hit points left. The second
// has 12 left and the third has a player's type, so the count rises by 1.
TEST_F(SkillServicesWiring, TheLocalPlayerCountsItsKilledMonsters) {
    NetCommandRecord command;
    command.m_FirstWord = NetCommandRecord::kAttackResult;
    command.m_TargetCount = 3;
    command.m_Targets[0].m_Target = HalixID2(0x40001, 900);
    command.m_Targets[1].m_Target = HalixID2(0x40001, 901);
    command.m_Targets[1].m_HitPointsLeft = 12;               // still alive
    command.m_Targets[2].m_Target = HalixID2(0x30001, 902);  // a player
    // The count is compared with its value before the call, so the test does not depend on where
    // it starts.
    const int32_t before = me->GetStats()->m_MonsterKills;
    me->CountMonsterKills(&command);
    EXPECT_EQ(me->GetStats()->m_MonsterKills, before + 1);
    command.m_Targets[0].m_State = HitResult::kSuppressed;  // a miss counts nothing
    me->CountMonsterKills(&command);
    EXPECT_EQ(me->GetStats()->m_MonsterKills, before + 1);
    Boar boar;
    // Makes the first target a counted kill again, so the total can stay the same only because the
    // boar, not the local player, is asked.
    command.m_Targets[0].m_State = 0;
    boar.CountMonsterKills(&command);
    EXPECT_EQ(me->GetStats()->m_MonsterKills, before + 1) << "another entity's kills are not ours";
}

TEST_F(SkillServicesWiring, AFenceSkillHoldsTheLocalPlayerAmongItsTargetsInTheCastersFence) {
    // Skill 1070: a fence 300 wide that lasts 10 seconds.
    testsupport::skills::SkillFields skill;
    skill.id = 1070;
    skill.kind = 1;
    testsupport::skills::SkillLevelFields level;
    level.duration = 10000;
    // The width sits in the fourth value of the level record, the same place LoadAuraSkill puts
    // its radius.
    level.values[3] = 300;
    // Both paths are temporary strings, so the pointers from c_str() hold only until this call
    // ends.
    ASSERT_TRUE(
        LoadSkillTables(testsupport::items::WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize,
                                                         {testsupport::skills::SkillRecord(skill)})
                            .c_str(),
                        testsupport::items::WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize,
                                                         {testsupport::skills::SkillLevelRecord(1070, level)})
                            .c_str()));
    CircleFenceManager* fences = CircleFenceManager::GetInstance();
    ASSERT_NE(fences, nullptr);
    // Adds a player-type entity to the scene and looks it up again by id, so the result is null if
    // it was not made. Serials must differ from 7, the local player's.
    auto add = [](uint32_t serial, float x) {
        EntityCreateInfo info;
        info.m_ID = HalixID2(kRunnerType, serial);
        info.m_Name = "caster";
        info.m_Position = D3DXVECTOR3(x, 0.0f, 1000.0f);
        SceneGraphClass::GetInstance()->AddNetEntity(info, nullptr);
        return dynamic_cast<NetEntityClass2*>(SceneGraphClass::GetInstance()->FindEntity(info.m_ID));
    };
    NetEntityClass2* caster = add(8, 2000.0f);
    // Only 100 from the caster, while the local player starts 1000 away; being near is therefore
    // not what makes a fence member.
    NetEntityClass2* bystander = add(9, 2100.0f);
    ASSERT_NE(caster, nullptr);
    ASSERT_NE(bystander, nullptr);

    NetCommandRecord command;
    command.m_FirstWord = NetCommandRecord::kAction;
    command.m_ActionId = command.m_SkillId = 1070;
    command.m_Entity = caster->GetID();
    command.m_SkillTargetCount = 3;
    command.m_SkillTargets[0] = caster->GetID();
    command.m_SkillTargets[1] = me->GetID();
    command.m_SkillTargets[2] = bystander->GetID();
    // The target list reaches ApplySkillResult through the caster's current command. The command
    // is a local variable, so the pointer is cleared again straight after the call.
    caster->SetCurrentCommand(&command);
    caster->ApplySkillResult(1070);
    caster->SetCurrentCommand(nullptr);

    CircleFence* fence = fences->FindFenceByOwner(caster->GetID());
    ASSERT_NE(fence, nullptr);
    // Membership is kept in the held player's own slot manager under the caster's id, apart from
    // the fence object in the fence manager. Both sides are checked.
    EXPECT_TRUE(me->GetSkillSlotManager()->IsAreaMember(caster->GetID()));
    EXPECT_TRUE(fence->Contains(me->GetPosition().x, me->GetPosition().z)) << "placed inside";
    EXPECT_TRUE(fences->IsInsideAreaFences(*me));
    EXPECT_FALSE(bystander->GetSkillSlotManager()->IsAreaMember(caster->GetID())) << "only the local player";

    // The fence gone, the player is free again.
    fences->RemoveFence(caster->GetID());
    EXPECT_FALSE(me->GetSkillSlotManager()->IsAreaMember(caster->GetID()));
    // The tables are loaded through a free function and are not part of the fixture, so each test
    // that fills them ends with this call.
    LoadSkillTables(nullptr, nullptr);
}

// Skill 4101 spreads an aura of the given width.
bool LoadAuraSkill(const std::string& folder, int32_t radius) {
    testsupport::skills::SkillFields skill;
    skill.id = 4101;
    skill.kind = 1;
    testsupport::skills::SkillLevelFields level;
    // The radius is in scene units: with 500, a receiver 300 away is reached and one 600 away is
    // not.
    level.values[3] = radius;
    return LoadSkillTables(
        testsupport::items::WriteRecords(folder, "skill.bin", kSkillRecordSize,
                                         {testsupport::skills::SkillRecord(skill)})
            .c_str(),
        testsupport::items::WriteRecords(folder, "skilllevel.bin", kSkillLevelRecordSize,
                                         {testsupport::skills::SkillLevelRecord(4101, level)})
            .c_str());
}

// Every runner stands at z 1000 like the local player, so the distance between two of them is just
// the difference of their x values. Returns null if the scene did not take the entity.
NetEntityClass2* AddAuraRunner(uint32_t serial, float x) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    EntityCreateInfo info;
    info.m_ID = HalixID2(kRunnerType, serial);
    info.m_Name = "runner";
    info.m_Position = D3DXVECTOR3(x, 0.0f, 1000.0f);
    scene->AddNetEntity(info, nullptr);
    return dynamic_cast<NetEntityClass2*>(scene->FindEntity(info.m_ID));
}

// An effect that lasts the whole test: the frame step ends expired ones.
void HoldEffect(const NetEntityClass2* e, uint16_t id) {
    SkillEffectRecord r;
    r.skillId = id;
    r.startTime = win32::timeGetTime();
    // Ten minutes, far longer than the test runs.
    r.durationMs = 600000;
    dynamic_cast<const CBiotic*>(e)->GetSkillSlotManager()->InsertSkillEffect(r);
}

// Reads a flag that scene->Update() works out, so the answer is as old as the last update; moving
// an entity does not change it at once.
bool InAura(const NetEntityClass2* e) {
    return dynamic_cast<const CBiotic*>(e)->GetSkillSlotManager()->IsInAura();
}

TEST_F(SkillServicesWiring, PlayersWithinAnAurasRadiusAreInItUntilItMovesAway) {
    // Skill 4101 spreads an aura 500 wide.
    ASSERT_TRUE(LoadAuraSkill(dir.Path(), 500));
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // The source is 300 from the local player at x 1000, inside the radius of 500.
    NetEntityClass2* source = AddAuraRunner(8, 1300.0f);  // the party member casting the aura
    NetEntityClass2* far = AddAuraRunner(9, 1900.0f);     // 600 from it
    NetEntityClass2* plain = AddAuraRunner(10, 1200.0f);  // in range, but takes no aura
    ASSERT_TRUE(source && far && plain);
    HoldEffect(source, 4101);
    // 566 and 1102 both let their holder receive the aura. The source holds only 4101, so it is
    // not in its own aura.
    HoldEffect(me, 566);
    HoldEffect(far, 1102);

    scene->Update();
    EXPECT_TRUE(InAura(me));
    EXPECT_FALSE(InAura(far)) << "out of range";
    EXPECT_FALSE(InAura(plain)) << "holds no receiving effect";
    EXPECT_FALSE(InAura(source));

    // From 2300 the local player is 1300 away and the far runner 400, so the two swap places at
    // the next update.
    source->SetScenePosition(D3DXVECTOR3(2300.0f, 0.0f, 1000.0f));
    scene->Update();
    EXPECT_FALSE(InAura(me)) << "cleared every frame";
    EXPECT_TRUE(InAura(far));
    LoadSkillTables(nullptr, nullptr);
}

TEST_F(SkillServicesWiring, AnAuraReachesOnlyTheFirst149ReceiversInMapOrder) {
    // A radius of 5000 reaches the whole crowd, which stands between x 1100 and 1259, so only the
    // limit can leave someone out.
    ASSERT_TRUE(LoadAuraSkill(dir.Path(), 5000));
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    auto add = [](uint32_t serial, uint16_t effect) {
        NetEntityClass2* e = AddAuraRunner(serial, 1000.0f + static_cast<float>(serial));
        if (e) HoldEffect(e, effect);
        return e;
    };
    ASSERT_NE(add(1, 4101), nullptr);
    std::vector<NetEntityClass2*> crowd;
    // 160 runners, added in rising serial order to match the map's order. Serials 100 to 248 are
    // the first 149 and get the aura; the last 11, 249 to 259, do not.
    for (uint32_t serial = 100; serial < 260; ++serial) crowd.push_back(add(serial, 566));
    scene->Update();
    // The local player (serial 7) comes first in map order; it holds no receiving effect.
    for (size_t i = 0; i < crowd.size(); ++i) EXPECT_EQ(InAura(crowd[i]), i < 149) << i;
    LoadSkillTables(nullptr, nullptr);
}

}  // namespace

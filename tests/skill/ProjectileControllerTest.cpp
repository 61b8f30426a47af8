// Attack commands turned into projectiles, driven through the client's own hand-off hooks and the skill
// service's frame: result codes, the wait for the hit moment, flights that end in the hits of their own
// targets, drill arrows that visit every target, volleys that fan out in their fixed order, and the
// pools that everything comes from and goes back to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim/HalixActorInst.h"
#include "effect/ProgEffectLibrary.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/ProjectileHandOff.h"
#include "fixtures/GameEffectFileWriter.h"
#include "platform/win32/Paths.h"
#include "render/HalixQuaternion.h"
#include "skill/AllInShotArrow.h"
#include "skill/ClientSkillServices.h"
#include "skill/DrillShotArrow.h"
#include "skill/GameEffectTable.h"
#include "skill/MultiShotArrow.h"
#include "skill/ProjectileControllerHooks.h"
#include "skill/ProjectileControllerManager.h"
#include "skill/RandomHelper.h"
#include "support/BugReportScope.h"
#include "support/FlatEntityWorld.h"
#include "support/TempDir.h"

namespace {

using testsupport::FlatWorldEntity;

// The upper half marks a monster and the lower half, 7, is the owner number under which the
// fixture writes the flying effect.
constexpr uint32_t kProjectileMonster = 0x40007;
constexpr uint32_t kProjectileDeadState = 0x80001;

// An actor whose model is there and loaded but has no bones: aims fall back to the fixed heights.
class BonelessActor : public HalixActorClass {
public:
    // The instance is a member of this class, so it is built after the base and can be put into
    // the base's part slot only in the body.
    explicit BonelessActor(EntityObjectClass* owner)
        : HalixActorClass(owner, nullptr), m_Instance(nullptr, nullptr, 0, false) {
        m_PartKeys[0] = HalixID2(1, 1);
        m_Parts[0] = &m_Instance;
    }
    // Members are destroyed before the base class destructor runs, so the slot has to be emptied
    // here or the base would be left with a pointer to a dead instance.
    ~BonelessActor() override {
        m_Parts[0] = nullptr;
        m_PartKeys[0] = HalixID2();
    }

private:
    HalixActorInst m_Instance;
};

struct ProjectileTest : ::testing::Test {
    // The hand-off hooks are shared by the process: they are emptied first and then installed, so
    // nothing from an earlier test stays in them. The tests reach the controllers through these
    // hooks and not by calling the manager to create or fire.
    ProjectileTest() {
        GetProjectileHandOffHooks() = ProjectileHandOffHooks();
        InstallProjectileControllerHooks();
        // A constant source takes chance out of the flights, which the exact frame counts below
        // rely on.
        RandomHelper::Source() = [] { return 0; };
        // The monsters' flying effect: the monster table names it, the programmatic library holds it.
        fixtures::GameEffectFileRecord record;
        record.effectId = 1;
        // The low 16 bits of the type word are the owner key: 0x40007 gives 7. Attackers of type
        // 0x40008 therefore have no flying effect, which one of the refusal cases uses.
        record.owner = kProjectileMonster & 0xFFFF;
        record.type = "GAMEEFFECT_TYPE_MONSTER";
        record.subtype = GameEffectTable::GetSubtypeName(9);
        record.effectName = "spit";
        dir.Write("data/GameEffect.bin", fixtures::WriteGameEffectFile({record}));
        win32::FlushPathIndex();
        table = std::make_unique<GameEffectTable>(dir.Join("data"));
        auto spit = std::make_unique<ProgEffectDefinition>();
        spit->m_Name = "spit";
        spit->m_FirstBone = "Bip01 R Hand";
        // The key has to match the effect name in the table record, since that name is what joins
        // the two.
        library.GetProgEffects().emplace(EffectTypeName("spit"), std::move(spit));
    }
    // Puts the shared random source and hooks back. A test may have set a hook that captures its
    // own locals, and those are gone by now.
    ~ProjectileTest() override {
        RandomHelper::Source() = nullptr;
        GetProjectileHandOffHooks() = ProjectileHandOffHooks();
    }

    // Every entity takes the next serial, so attackers of the same type at the same place still
    // have different ids.
    FlatWorldEntity* Attacker(uint32_t type = kProjectileMonster) {
        return world.Add(type, serial++, {1000, 50, 1000});
    }
    // A living target with a model, distance units ahead of the attacker.
    FlatWorldEntity* Target(float distance, uint32_t state = 0x60006, bool withActor = true) {
        // Targets lie straight ahead along z at the attacker's own height, so the given distance
        // is the real one.
        FlatWorldEntity* t = world.Add(kProjectileMonster, serial++, {1000, 50, 1000 + distance}, state);
        t->SetHP(100);
        if (withActor) t->SetActor(new BonelessActor(t));  // the entity owns it
        return t;
    }
    // Builds the record as if it had come from the server, with one hit for each target. The tests
    // must keep the returned record alive at one address, because waiting projectiles are asked
    // for and dropped by its pointer.
    NetCommandRecord Attack(FlatWorldEntity* attacker, const std::vector<FlatWorldEntity*>& targets,
                            int32_t code = 0) {
        NetCommandRecord c;
        c.m_FirstWord = 1;
        c.m_ActionId = code;
        c.m_Entity = attacker->GetID();
        c.m_TargetCount = static_cast<uint8_t>(targets.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            HitResult& hit = c.m_Targets[i];
            hit.m_State = 2;
            // A null target stands for an entity that is not in the world: serials start at 1 and
            // never get near 999 in these tests.
            hit.m_Target = targets[i] ? targets[i]->GetID() : HalixID2(kProjectileMonster, 999);
            hit.m_ResultCode = 257;
            hit.m_Sequence = 1;
            // The value left depends on the place in the list: 50, 49, 48 and so on. A target's
            // health after the hit thus shows whether it got its own hit or that of another
            // target.
            hit.m_HitPointsLeft = 50 - static_cast<int32_t>(i);
        }
        return c;
    }
    // Makes the controller and its waiting shots. 0 is success and any other number is the reason
    // for the refusal.
    int Create(FlatWorldEntity* attacker, NetCommandRecord& c) {
        return GetProjectileHandOffHooks().poll(*attacker, c);
    }
    // Releases what Create prepared for the same record. It gives 7 when nothing is waiting for
    // that record, so it has to come after a successful Create.
    int Fire(FlatWorldEntity* attacker, NetCommandRecord& c) {
        return GetProjectileHandOffHooks().launch(*attacker, c);
    }
    // One call is one frame. The lifetime test bears out steps of about a tenth of a second: a
    // two-second shot ends after some 20 frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) skills.UpdateProjectiles();
    }
    // The attacker's only controller.
    ProjectileController* Controller(FlatWorldEntity* attacker) {
        std::vector<ProjectileController*> all = manager.GetControllers(attacker->GetID());
        // Null both for no controller and for more than one, so the two helpers below return an
        // empty list in either case.
        return all.size() == 1 ? all.front() : nullptr;
    }
    std::vector<TargetTraceFlyingObject*> Projectiles(FlatWorldEntity* attacker) {
        std::vector<TargetTraceFlyingObject*> out;
        if (ProjectileController* c = Controller(attacker))
            for (const ProjectileShot* shot : c->GetShots()) out.push_back(shot->m_pProjectile);
        return out;
    }
    // The index is the target's place in the command, counted with the targets that got no shot.
    std::vector<int> Indices(FlatWorldEntity* attacker) {
        std::vector<int> out;
        if (ProjectileController* c = Controller(attacker))
            for (const ProjectileShot* shot : c->GetShots()) out.push_back(shot->m_Index);
        return out;
    }

    // Members are destroyed from the last to the first, so the manager and its projectiles go
    // before the table, the effects and the entities they may refer to.
    testsupport::FlatEntityWorld world;
    testsupport::TempDir dir;
    std::unique_ptr<GameEffectTable> table;
    ProgEffectLibrary library;
    ProjectileControllerManager manager;
    ClientSkillServices skills;
    // Held by pointer, so that adding a command does not move those whose arrows are still flying.
    std::vector<std::unique_ptr<NetCommandRecord>> commands;
    uint32_t serial = 1;
};

}  // namespace

namespace {

TEST_F(ProjectileTest, ShotsWaitAtTheLaunchPointUntilFiredAndHitTheirOwnTarget) {
    FlatWorldEntity* attacker = Attacker();
    const struct {
        float distance;
        int hitFrame;  // frames after firing until the hit shows
    } cases[] = {{200, 2}, {1450, 5}};
    for (const auto& c : cases) {
        FlatWorldEntity* target = Target(c.distance);
        // Both cases use the same attacker, so the second works only if the first gave everything
        // back.
        NetCommandRecord command = Attack(attacker, {target});
        ASSERT_EQ(Create(attacker, command), 0);
        EXPECT_TRUE(GetProjectileHandOffHooks().canServe(*attacker, command));
        EXPECT_TRUE(skills.HasProjectile(&command));
        // Five frames without firing must neither move the shot nor hurt the target.
        Frames(5);
        TargetTraceFlyingObject* shot = Projectiles(attacker).at(0);
        // No model on the attacker: 120 above it, facing its yaw.
        EXPECT_EQ(shot->m_Position, D3DXVECTOR3(1000, 170, 1000));
        EXPECT_EQ(shot->m_Direction, D3DXVECTOR3(0, 0, 1));
        EXPECT_EQ(target->GetHP(), 100);

        skills.RenderProjectiles();  // waiting shots are drawn too
        ASSERT_EQ(Fire(attacker, command), 0);
        // The question covers waiting shots only: after firing the answer is no, although the shot
        // is still in the air.
        EXPECT_FALSE(skills.HasProjectile(&command));
        int frame = 0;
        // The limit of 50 frames ends the loop when no hit comes, and the frame check below then
        // fails.
        while (target->GetHP() == 100 && frame < 50) {
            Frames(1);
            skills.RenderProjectiles();
            ++frame;
        }
        EXPECT_EQ(frame, c.hitFrame) << c.distance;
        EXPECT_EQ(target->GetHP(), 50);
        // The hit and the return of the controller need not fall in the same frame, so two more
        // are run before the pools are counted.
        Frames(2);
        EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);
        EXPECT_EQ(manager.FreeControllerCount(), ProjectileControllerManager::kStartControllers);
        EXPECT_EQ(manager.FreeProjectileCount(ProjectileController::kSingleShot), 50);
    }
}

TEST_F(ProjectileTest, ShotsThatNeverArriveEndWithTheirLifetimeAndStillHit) {
    FlatWorldEntity* attacker = Attacker();
    const struct {
        int32_t code;  // 0 single shot (2 s), 522 arrow (3 s)
        int lastQuietFrame;
        int hitBy;
    } cases[] = {{0, 19, 23}, {522, 29, 33}};
    for (const auto& c : cases) {
        // Too far to reach within either lifetime, so the hit can come only from the time running
        // out.
        FlatWorldEntity* target = Target(40000);
        NetCommandRecord command = Attack(attacker, {target}, c.code);
        ASSERT_EQ(Create(attacker, command), 0);
        ASSERT_EQ(Fire(attacker, command), 0);
        // The end is checked from both sides: for two seconds nothing may have happened after 19
        // frames, and the hit must be there after 23.
        Frames(c.lastQuietFrame);
        EXPECT_EQ(target->GetHP(), 100) << c.code;
        Frames(c.hitBy - c.lastQuietFrame);
        EXPECT_EQ(target->GetHP(), 50) << c.code;
        Frames(2);
        EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);
    }
}

TEST_F(ProjectileTest, CreateAndFireRefuseWhatTheyCannotServe) {
    FlatWorldEntity* attacker = Attacker();
    FlatWorldEntity* deadAttacker =
        world.Add(kProjectileMonster, serial++, {1000, 50, 1000}, kProjectileDeadState);
    FlatWorldEntity* target = Target(1000);
    FlatWorldEntity* deadTarget = Target(1000, kProjectileDeadState);

    NetCommandRecord absent = Attack(attacker, {target});
    absent.m_Entity = HalixID2(kProjectileMonster, 777);
    NetCommandRecord dead = Attack(deadAttacker, {target});
    NetCommandRecord notAttack = Attack(attacker, {target});
    notAttack.m_FirstWord = 0;
    NetCommandRecord kindOne = Attack(attacker, {target});
    kindOne.m_ActionKind = 1;
    // One dead target and one that is not in the world: neither gets a shot, and a command left
    // without any shot is refused.
    NetCommandRecord noLivingTarget = Attack(attacker, {deadTarget, nullptr});
    NetCommandRecord skillWithoutEffect = Attack(Attacker(0x40008), {target}, 310);
    NetCommandRecord unarmedPlayer = Attack(Attacker(0x30104), {target}, 310);
    const struct {
        NetCommandRecord* command;
        int code;
    } cases[] = {{&absent, 1},       {&dead, 3},           {&notAttack, 5},
                 {&kindOne, 6},      {&noLivingTarget, 2}, {&skillWithoutEffect, 2},
                 {&unarmedPlayer, 2}};
    for (const auto& c : cases) {
        // Create gets the same living attacker each time, while some records name another entity.
        // The codes for the absent and the dead one show that the entity in the record is the one
        // that counts.
        EXPECT_EQ(Create(attacker, *c.command), c.code);
        EXPECT_EQ(manager.CountControllers(c.command->m_Entity), 0);
        EXPECT_EQ(Fire(attacker, *c.command), 7);
    }
    // A refusal has to return whatever it took on the way, so both pools are still full after all
    // seven.
    EXPECT_EQ(manager.FreeControllerCount(), ProjectileControllerManager::kStartControllers);
    EXPECT_EQ(manager.FreeProjectileCount(ProjectileController::kSingleShot), 50);

    NetCommandRecord first = Attack(attacker, {target});
    // Equal in content to the first but a record of its own. It is refused while the first still
    // waits, its own firing finds nothing, and the first controller stays untouched.
    NetCommandRecord second = Attack(attacker, {target});
    ASSERT_EQ(Create(attacker, first), 0);
    EXPECT_EQ(Create(attacker, second), 8);
    EXPECT_EQ(Fire(attacker, second), 7);
    EXPECT_EQ(manager.CountControllers(attacker->GetID()), 1);

    // Given up before the hit moment: everything goes back.
    skills.DropCommandProjectiles(&first);
    EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);
    EXPECT_EQ(manager.FreeProjectileCount(ProjectileController::kSingleShot), 50);
    manager.RemoveEntity(attacker->GetID());  // nothing left: nothing happens
    EXPECT_EQ(manager.FreeControllerCount(), ProjectileControllerManager::kStartControllers);
}

TEST_F(ProjectileTest, DeadTargetsGetNoShotAndTheOthersTheirOwnHit) {
    FlatWorldEntity* attacker = Attacker();
    FlatWorldEntity* dead = Target(1000, kProjectileDeadState);
    FlatWorldEntity* near = Target(1000);
    FlatWorldEntity* far = Target(2500);
    NetCommandRecord command = Attack(attacker, {dead, near, far});
    ASSERT_EQ(Create(attacker, command), 0);
    // The dead target at place 0 gets no shot, but the others keep their places 1 and 2 and so
    // take the hits meant for them, 49 and 48.
    EXPECT_EQ(Indices(attacker), (std::vector<int>{1, 2}));
    ASSERT_EQ(Fire(attacker, command), 0);
    // Five frames are enough for 1000 units but not for 2500.
    Frames(5);
    EXPECT_EQ(near->GetHP(), 49);
    EXPECT_EQ(far->GetHP(), 100);
    Frames(10);
    EXPECT_EQ(far->GetHP(), 48);
    EXPECT_EQ(dead->GetHP(), 100);
}

TEST_F(ProjectileTest, OneDrillArrowHitsItsTargetsOnePerFrame) {
    // 1101 makes one arrow for all its targets as 554 does, so every target gets its hit.
    for (int32_t code : {554, 1101}) {
        // A new attacker for each code, so nothing of the first run can count in the second.
        FlatWorldEntity* attacker = Attacker();
        std::vector<FlatWorldEntity*> line = {Target(1000), Target(1100), Target(1200), Target(1300)};
        NetCommandRecord command = Attack(attacker, line, code);
        ASSERT_EQ(Create(attacker, command), 0);
        ASSERT_EQ(Projectiles(attacker).size(), 1u) << code;
        ASSERT_EQ(Fire(attacker, command), 0);
        std::vector<int> hitFrames;
        for (int frame = 1; frame <= 12; ++frame) {
            Frames(1);
            // Goes on from the first target not yet hit and stops at one that is still at full
            // health, so frames are noted in list order. Two hits in one frame would be noted with
            // the same number and fail the check below.
            for (size_t i = hitFrames.size(); i < line.size() && line[i]->GetHP() != 100; ++i)
                hitFrames.push_back(frame);
        }
        ASSERT_EQ(hitFrames.size(), line.size()) << code;
        for (size_t i = 1; i < hitFrames.size(); ++i)
            EXPECT_EQ(hitFrames[i], hitFrames[0] + static_cast<int>(i));
        for (size_t i = 0; i < line.size(); ++i) EXPECT_EQ(line[i]->GetHP(), 50 - static_cast<int>(i));
        EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);
        // Drill arrows come from a pool of their own, with 20 at the start, and the arrow has to
        // be back in it.
        EXPECT_EQ(manager.FreeProjectileCount(ProjectileController::kDrillShot), 20);
    }
}

TEST_F(ProjectileTest, VolleysFanOutInTheirFixedOrder) {
    FlatWorldEntity* attacker = Attacker();
    // Far enough that a volley is still in flight when its spread is read and when the next one is
    // created.
    std::vector<FlatWorldEntity*> targets = {Target(3000), Target(3000), Target(3000)};
    // Returns the spread of the first arrow in the newest controller. Earlier volleys may still be
    // flying, so the single-controller helper would give null here.
    auto volley = [&](int32_t code, size_t count) {
        NetCommandRecord* command = new NetCommandRecord(
            Attack(attacker, std::vector<FlatWorldEntity*>(targets.begin(), targets.begin() + count), code));
        commands.emplace_back(command);
        EXPECT_EQ(Create(attacker, *command), 0);
        Frames(1);
        EXPECT_EQ(Fire(attacker, *command), 0);
        return static_cast<MultiShotArrow*>(
                   manager.GetControllers(attacker->GetID()).back()->GetShots()[0]->m_pProjectile)
            ->GetSpreadVector();
    };
    auto cosBetween = [](D3DXVECTOR3 a, D3DXVECTOR3 b) {
        return D3DXVec3Dot(&a, &b) / (D3DXVec3Length(&a) * D3DXVec3Length(&b));
    };

    // Spread volleys go on where the last one stopped: 0, pi, pi/4, then 5pi/4.
    MultiShotArrow::SetSpreadCounterForTesting(0);
    const D3DXVECTOR3 first = volley(310, 3);
    EXPECT_EQ(MultiShotArrow::GetSpreadCounter(), 3);
    // Three arrows have used counts 0 to 2, so this one takes count 3 and its angle, 5pi/4. Since
    // the first arrow had angle 0, the cosine between them is about -0.71.
    const D3DXVECTOR3 next = volley(310, 1);
    EXPECT_NEAR(cosBetween(first, next), std::cos(5 * 3.14159265f / 4), 1e-4);
    EXPECT_NEAR(first.z, 0.0f, 1e-4);  // across the line of flight
    // 522 is a volley without spread: its arrows leave straight ahead.
    const D3DXVECTOR3 straight = volley(522, 2);
    EXPECT_NEAR(cosBetween(straight, D3DXVECTOR3(0, 0, 1)), 1.0f, 1e-4);
    // Three arrows and one make 4; the two arrows of 522 did not move the counter.
    EXPECT_EQ(MultiShotArrow::GetSpreadCounter(), 4);

    // Every ring volley starts its angles again.
    const D3DXVECTOR3 ring = volley(561, 2);
    EXPECT_EQ(AllInShotArrow::GetSpreadCounter(), 2);
    EXPECT_EQ(volley(561, 3), ring);
    // The count is 3 and not 5, since the second ring did not go on from the first. That is also
    // why its first vector equals the earlier one.
    EXPECT_EQ(AllInShotArrow::GetSpreadCounter(), 3);
    EXPECT_NEAR(D3DXVec3Length(&ring), 1.0f, 1e-4);
}

TEST_F(ProjectileTest, TargetWithoutModelIsReportedOnceAndItsShotStillEnds) {
    // Opened before the shot exists, so that the one report about the missing model is caught
    // here.
    testsupport::BugReportScope reports;
    FlatWorldEntity* attacker = Attacker();
    FlatWorldEntity* target = Target(1000, 0x60006, false);
    NetCommandRecord command = Attack(attacker, {target}, 0);
    ASSERT_EQ(Create(attacker, command), 0);
    ASSERT_EQ(Fire(attacker, command), 0);
    Frames(1);
    EXPECT_EQ(target->GetHP(), 100);
    Frames(1);
    EXPECT_EQ(target->GetHP(), 50) << "a single shot ends at once";
    // Further frames, to show that the report is not repeated.
    Frames(3);
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
    EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);
}

TEST_F(ProjectileTest, AnArrowWaitsWithItsTimeHeldUntilItsTargetHasAModel) {
    testsupport::BugReportScope reports;
    FlatWorldEntity* attacker = Attacker();
    FlatWorldEntity* target = Target(1000, 0x60006, false);
    NetCommandRecord command = Attack(attacker, {target}, 310);
    ASSERT_EQ(Create(attacker, command), 0);
    ASSERT_EQ(Fire(attacker, command), 0);
    Frames(200);  // far beyond an arrow's three seconds
    EXPECT_EQ(target->GetHP(), 100);
    ASSERT_EQ(manager.CountControllers(attacker->GetID()), 1) << "still waiting";
    EXPECT_EQ(reports.reporter.GetReportCount(), 1) << "reported once";
    target->SetActor(new BonelessActor(target));
    // Forty frames are more than the arrow's whole three seconds, about 30 frames, so the hit is
    // due whether the arrow arrives or runs out of time.
    Frames(40);
    EXPECT_EQ(target->GetHP(), 50) << "flies on and hits";
    EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);

    // A waiting arrow whose target leaves ends.
    FlatWorldEntity* leaving = Target(1000, 0x60006, false);
    NetCommandRecord second = Attack(attacker, {leaving}, 310);
    ASSERT_EQ(Create(attacker, second), 0);
    ASSERT_EQ(Fire(attacker, second), 0);
    Frames(50);
    // The entity leaves the world while the arrow is still waiting for its model, so the wait can
    // never be met and the controller must be given back.
    world.graph.RemoveEntity(leaving);
    Frames(5);
    EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);
}

// The hit hook removes the attacker's projectiles while the frame is still going through them. All
// three shots are due at about the same time, so the removal comes when the other two are still to
// be handled.
TEST_F(ProjectileTest, HitThatRemovesTheAttackersProjectilesMidFrameIsSafe) {
    FlatWorldEntity* attacker = Attacker();
    GetProjectileHandOffHooks().playCommandHitEffect = [&](NetCommandRecord&, int, NetEntityClass2&) {
        skills.DropCommandProjectiles(nullptr);
        GetProjectileHandOffHooks().removeEntityProjectiles(attacker->GetID());
    };
    std::vector<FlatWorldEntity*> targets = {Target(200), Target(200), Target(200)};
    NetCommandRecord command = Attack(attacker, targets);
    ASSERT_EQ(Create(attacker, command), 0);
    ASSERT_EQ(Fire(attacker, command), 0);
    Frames(4);
    // The first target keeps its hit, because the removal affects only what had not been dealt
    // with yet.
    EXPECT_EQ(targets[0]->GetHP(), 50);
    EXPECT_EQ(targets[1]->GetHP(), 100);  // removed with its attacker's projectiles
    EXPECT_EQ(manager.CountControllers(attacker->GetID()), 0);
    // Exact counts also show that nothing was given back twice: a double return would leave the
    // pools above their starting size.
    EXPECT_EQ(manager.FreeControllerCount(), ProjectileControllerManager::kStartControllers);
    EXPECT_EQ(manager.FreeProjectileCount(ProjectileController::kSingleShot), 50);
}

TEST(ProjectilePool, AnEmptyPoolMakesABatchAndOneMore) {
    // Starts with 50 objects and grows by 30 whenever a take finds it empty.
    ProjectilePool<ProjectileShot> pool(50, 30);
    std::vector<ProjectileShot*> taken;
    for (int i = 0; i < 50; ++i) taken.push_back(pool.Take());
    EXPECT_EQ(pool.FreeCount(), 0);
    ProjectileShot* extra = pool.Take();
    EXPECT_NE(extra, nullptr);
    EXPECT_EQ(pool.FreeCount(), 30);
    // 50 at the start, a batch of 30 that stays free, and the one handed out make 81.
    EXPECT_EQ(pool.MadeCount(), 81);
    pool.Give(extra);
    EXPECT_EQ(pool.Take(), extra);  // last in, first out
}

}  // namespace

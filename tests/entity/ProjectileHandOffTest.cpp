/*
 * Checks how an entity's attack command becomes visible results: hit points, recoil, camera shake,
 * effects, chat lines and state changes. The helper struct builds a command whose target slots
 * carry recognisable values, and the tests hand it to an attacker and call one of the hit or
 * projectile methods. The near hit phase is the shared progress marker, and 3 means the command's
 * hits are done. Commands are held by pointer, so each must outlive its use by the entity, and
 * effects, chat and the projectile controller are reached through global hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entity/NetCommandRecord.h"
#include "entity/ProjectileHandOff.h"
#include "render/HalixCamera.h"
#include "support/FlatEntityWorld.h"
#include "world/HCamera.h"

namespace {

using testsupport::FlatWorldEntity;

// The two types matter for the results: a player's hit resets the target's recoil count, a
// monster's does not.
constexpr uint32_t kHandOffPlayer = 0x30104;
constexpr uint32_t kHandOffMonster = 0x40001;

// The attackers here have no actor, so the swing timing always reports the hit moment (until the hit
// phase is 3).
struct HandOffTest : ::testing::Test {
    // The hooks are global, so they are emptied before and after each test. A lambda left behind
    // would refer to locals of a test that has ended.
    HandOffTest() { GetProjectileHandOffHooks() = ProjectileHandOffHooks(); }
    ~HandOffTest() override { GetProjectileHandOffHooks() = ProjectileHandOffHooks(); }

    // Serials count up, so entities of one type get distinct IDs. Attackers and targets stand 100
    // units apart along z.
    FlatWorldEntity* Attacker(uint32_t type) { return world.Add(type, nextSerial++, {1003, 50, 1005}); }
    FlatWorldEntity* Target(uint32_t type = kHandOffMonster) {
        FlatWorldEntity* t = world.Add(type, nextSerial++, {1003, 50, 1105});
        // Starts above any value a command delivers, so a changed number proves that a result was
        // applied.
        t->SetHP(100);
        return t;
    }
    // An attack on the given targets (a null target names an entity not in the scene).
    NetCommandRecord Attack(FlatWorldEntity* attacker, const std::vector<FlatWorldEntity*>& targets,
                            uint32_t reaction = 257) {
        NetCommandRecord c;
        // A first word of 1 makes this a plain attack result; 0 would be a skill command, a
        // difference that CanShowStruck depends on.
        c.m_FirstWord = 1;
        c.m_Entity = attacker->GetID();
        c.m_TargetCount = static_cast<uint8_t>(targets.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            HitResult& hit = c.m_Targets[i];
            hit.m_State = 2;
            hit.m_Target = targets[i] ? targets[i]->GetID() : HalixID2(kHandOffMonster, 999);
            hit.m_ResultCode = reaction;
            hit.m_Sequence = 1;
            // Each slot leaves a different number of points, 50 for the first, 49 for the second,
            // 48 for the third. The hit points therefore show which slot was applied to which
            // target.
            hit.m_HitPointsLeft = 50 - static_cast<int32_t>(i);
            hit.m_ManaLeft = 7;
        }
        return c;
    }

    testsupport::FlatEntityWorld world;
    uint32_t nextSerial = 1;
};

// Each call handles one slot and moves the hit index on, whether or not the target still exists.
// The phase may reach 3 only when the last slot is done, so a missing target in the middle must
// not end the command early.
TEST_F(HandOffTest, OneByOneShowsOneTargetPerFrameAndSkipsTheGone) {
    FlatWorldEntity* attacker = Attacker(kHandOffMonster);
    FlatWorldEntity* a = Target();
    FlatWorldEntity* c = Target();
    // Slot 1 names an entity outside the scene. The last target therefore sits in slot 2 and ends
    // with 50 - 2 = 48 points.
    NetCommandRecord command = Attack(attacker, {a, nullptr, c});
    attacker->SetCurrentCommand(&command);

    attacker->ApplyHitsOneByOne();
    EXPECT_EQ(a->GetHP(), 50);
    EXPECT_EQ(c->GetHP(), 100);
    EXPECT_EQ(attacker->GetHitIndex(), 1);
    attacker->ApplyHitsOneByOne();  // the gone target only moves the index on
    EXPECT_EQ(attacker->GetHitIndex(), 2);
    EXPECT_EQ(c->GetHP(), 100);
    EXPECT_NE(attacker->GetAniSF()->GetNearHitPhase(), 3);
    attacker->ApplyHitsOneByOne();
    EXPECT_EQ(c->GetHP(), 48);
    EXPECT_EQ(c->GetMP(), 7);
    EXPECT_EQ(attacker->GetAniSF()->GetNearHitPhase(), 3);

    // A command without targets ends instead of waiting for ever.
    FlatWorldEntity* other = Attacker(kHandOffMonster);
    NetCommandRecord empty = Attack(other, {});
    other->SetCurrentCommand(&empty);
    other->ApplyHitsOneByOne();
    EXPECT_EQ(other->GetAniSF()->GetNearHitPhase(), 3);
}

// Two independent rules in one table. Shaking needs reaction 258 and the local player as attacker,
// while resetting the recoil depends only on the attacker being a player.
TEST_F(HandOffTest, HeavyHitsShakeOnlyForTheLocalPlayerAndMonstersLeaveTheRecoil) {
    HalixCamera engine;
    HCamera camera(HalixID2(0x10000, 1), &engine);
    FlatWorldEntity* local = Attacker(kHandOffPlayer);
    world.SetLocalPlayer(local);
    struct Case {
        FlatWorldEntity* attacker;
        uint32_t reaction;
        bool shake;
        bool recoilReset;
    } cases[] = {
        {local, 258, true, true},
        {local, 257, false, true},
        {Attacker(kHandOffPlayer), 258, false, true},
        {Attacker(kHandOffMonster), 258, false, false},
    };
    for (const Case& c : cases) {
        // The flag stays set once a hit has shaken the camera, so it is cleared for each case;
        // otherwise the first row would make the later ones look shaken.
        camera.m_bShakeActive = 0;
        FlatWorldEntity* target = Target(kHandOffPlayer);
        // A value of -1 makes the reset to 0 visible, and also shows when the count was left
        // alone.
        target->SetRecoilCount(-1.0f);
        NetCommandRecord command = Attack(c.attacker, {target}, c.reaction);
        c.attacker->SetCurrentCommand(&command);
        // The local player serves in two rows and ends the first with phase 3, which means
        // finished. Without the reset its second command would start as already done.
        c.attacker->GetAniSF()->SetNearHitPhase(0);
        c.attacker->ApplyAllHits();
        EXPECT_EQ(camera.m_bShakeActive != 0, c.shake) << c.reaction;
        EXPECT_EQ(target->GetRecoilCount() == 0.0f, c.recoilReset);
        EXPECT_EQ(target->GetHP(), 50);
        EXPECT_EQ(c.attacker->GetAniSF()->GetNearHitPhase(), 3);
        // The command lives only for this round of the loop, so the attacker must drop its pointer
        // before it goes away.
        c.attacker->SetCurrentCommand(nullptr);
    }
}

// The skill's own effect is tried first, and its return value decides whether the command's effect
// plays as well. Skill 0 means no skill, so that hook isn't called at all.
TEST_F(HandOffTest, HitVisualsFallBackToTheCommandEffect) {
    std::vector<std::string> played;
    bool skillHasEffect = true;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    hooks.playSkillHitEffect = [&](NetEntityClass2&, NetEntityClass2&, uint16_t id) {
        played.push_back("skill " + std::to_string(id));
        return skillHasEffect;
    };
    hooks.playCommandHitEffect = [&](NetCommandRecord&, int index, NetEntityClass2&) {
        played.push_back("command " + std::to_string(index));
    };
    FlatWorldEntity* attacker = Attacker(kHandOffPlayer);
    FlatWorldEntity* target = Target();
    struct Case {
        uint16_t skill;
        bool skillHasEffect;
        std::vector<std::string> played;
    } cases[] = {
        {0, true, {"command 0"}},
        {77, true, {"skill 77"}},
        {77, false, {"skill 77", "command 0"}},
    };
    for (const Case& c : cases) {
        played.clear();
        skillHasEffect = c.skillHasEffect;
        NetCommandRecord command = Attack(attacker, {target});
        command.m_ActionId = c.skill;
        attacker->SetCurrentCommand(&command);
        attacker->ApplyRemainingHits();
        EXPECT_EQ(played, c.played) << c.skill;
    }
}

// UpdateHits shows all targets in a single call, unlike the one-by-one variant, so both targets
// have their new points after it.
TEST_F(HandOffTest, UpdateHitsEndsOnNoHitActionsAndShowsEveryTarget) {
    FlatWorldEntity* attacker = Attacker(kHandOffMonster);
    FlatWorldEntity* a = Target();
    FlatWorldEntity* b = Target();
    NetCommandRecord command = Attack(attacker, {a, b});
    attacker->SetCurrentCommand(&command);
    attacker->UpdateHits();
    EXPECT_EQ(a->GetHP(), 50);
    EXPECT_EQ(b->GetHP(), 49);
    EXPECT_EQ(attacker->GetAniSF()->GetNearHitPhase(), 3) << "a result on the last target ends it";

    FlatWorldEntity* quiet = Attacker(kHandOffMonster);
    FlatWorldEntity* missed = Target();
    NetCommandRecord noHit = Attack(quiet, {missed});
    // The only target was missed and gets no result that could end the command. The action kind
    // has to bring the phase to 3 by itself, or the attacker would wait on.
    noHit.m_ActionKind = 4;
    noHit.m_Targets[0].m_State = 5;  // missed: nothing applied
    quiet->SetCurrentCommand(&noHit);
    quiet->UpdateHits();
    EXPECT_EQ(missed->GetHP(), 100);
    EXPECT_EQ(quiet->GetAniSF()->GetNearHitPhase(), 3);
}

// The count comes from the server and may exceed the slots in the record. Every method that walks
// the targets must stop at the last slot, so they are all run with a count of 200.
TEST_F(HandOffTest, AServerTargetCountAboveTheSlotsIsClamped) {
    FlatWorldEntity* attacker = Attacker(kHandOffMonster);
    std::vector<FlatWorldEntity*> targets;
    for (int i = 0; i < NetCommandRecord::kMaxTargets; ++i) targets.push_back(Target());
    NetCommandRecord command = Attack(attacker, targets);
    command.m_TargetCount = 200;
    attacker->SetCurrentCommand(&command);
    attacker->ApplyAllHits();
    for (int i = 0; i < NetCommandRecord::kMaxTargets; ++i) EXPECT_EQ(targets[i]->GetHP(), 50 - i);
    // Starting from index 3 and then from 0 takes the other two walking methods through the same
    // oversized count.
    attacker->SetHitIndex(3);
    attacker->ApplyRemainingHits();
    attacker->SetHitIndex(0);
    attacker->UpdateHits();
    EXPECT_EQ(attacker->ApplyHitAt(10, targets[0]), 4);

    // The extra targets are one fewer than their count, and never more than the slots.
    for (auto [count, usable] : {std::pair{0, 0}, {1, 0}, {4, 3}, {255, NetCommandRecord::kMaxTargets}}) {
        command.m_SkillTargetCount = static_cast<uint8_t>(count);
        EXPECT_EQ(command.GetUsableExtraTargetCount(), usable) << count;
    }
}

// FinishSkillEffect takes one of two ways. With no usable extra target it writes a chat line made
// of the skill's name and a text; otherwise it plays the area effect. The phase ends at 3 in the
// first case, so it has to be set back before the second.
TEST_F(HandOffTest, SkillEffectWithoutExtraTargetsNamesTheSkillInTheChat) {
    std::vector<std::pair<std::string, int>> lines;
    std::vector<uint16_t> areaEffects;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    // The name and text hooks answer for one number each. A wrong lookup would leave a gap in the
    // sentence and fail the comparison.
    hooks.skillName = [](uint16_t id) { return id == 301 ? std::string("Fire Wall") : std::string(); };
    hooks.text = [](int32_t id) { return id == 9038 ? std::string("has no target.") : std::string(); };
    hooks.addSystemMessage = [&](const std::string& line, int kind) { lines.emplace_back(line, kind); };
    hooks.playSkillAreaEffect = [&](NetEntityClass2&, NetCommandRecord& c) {
        areaEffects.push_back(c.m_SkillId);
    };
    FlatWorldEntity* caster = Attacker(kHandOffPlayer);
    NetCommandRecord command;
    command.m_SkillId = 301;
    caster->SetCurrentCommand(&command);
    caster->FinishSkillEffect();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::pair<std::string, int>("Fire Wall has no target.", 10)));
    EXPECT_TRUE(areaEffects.empty());
    EXPECT_EQ(caster->GetAniSF()->GetNearHitPhase(), 3);

    // A count of 2 leaves one usable extra target, since one is always taken off. A count of 1
    // would still count as none.
    command.m_SkillTargetCount = 2;
    caster->GetAniSF()->SetNearHitPhase(0);
    caster->FinishSkillEffect();
    EXPECT_EQ(areaEffects, std::vector<uint16_t>{301});
    EXPECT_EQ(lines.size(), 1u);
}

// The controller answers launch and poll with a number, and the same number can mean different
// things for each. The table fixes four outcomes: whether the command is kept, whether the
// entity's projectiles are removed, which state is requested, and what is written as debug output.
TEST_F(HandOffTest, ControllerCodesDecideWhatBecomesOfTheCommand) {
    int code = 0;
    std::vector<std::string> debug;
    std::vector<HalixID2> removed;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    hooks.launch = [&](NetEntityClass2&, NetCommandRecord&) { return code; };
    hooks.poll = [&](NetEntityClass2&, NetCommandRecord&) { return code; };
    hooks.debugOutput = [&](const char* line) { debug.emplace_back(line); };
    hooks.removeEntityProjectiles = [&](const HalixID2& id) { removed.push_back(id); };
    struct Case {
        bool poll;
        int code;
        bool keepsCommand;
        bool removesProjectiles;
        uint32_t nextState;  // 0: none requested
        const char* debugLine;
    } cases[] = {
        {false, 0, true, false, 0, nullptr},
        {false, 7, false, false, 0, nullptr},
        {false, 9, false, false, 0, nullptr},
        {false, 10, false, true, 0, nullptr},
        {false, 3, false, true, 0, "ProjectileSystem : Undefined Error!"},
        {true, 0, true, false, 0, nullptr},
        {true, 1, false, true, 0x60006, nullptr},
        {true, 8, false, true, 0x60006, nullptr},
        {true, 2, false, false, 0x60006, nullptr},
        {true, 5, false, false, 0x50003, nullptr},
        {true, 6, false, false, 0x50003, nullptr},
        {true, 4, true, false, 0, "ProjectileSystem : Incredible Error!"},
    };
    for (const Case& c : cases) {
        // A new attacker for each row, so that a state requested in one round can't still be
        // pending in the next.
        FlatWorldEntity* attacker = Attacker(kHandOffMonster);
        NetCommandRecord command = Attack(attacker, {Target()});
        attacker->SetCurrentCommand(&command);
        code = c.code;
        debug.clear();
        removed.clear();
        if (c.poll)
            attacker->PollCommandProjectile();
        else
            attacker->LaunchCommandProjectile();
        const std::string label = std::string(c.poll ? "poll " : "launch ") + std::to_string(c.code);
        EXPECT_EQ(attacker->GetCurrentCommand() != nullptr, c.keepsCommand) << label;
        EXPECT_EQ(removed.size(), c.removesProjectiles ? 1u : 0u) << label;
        // The next state counts only while a change is pending; otherwise 0 stands for no request.
        EXPECT_EQ(attacker->IsChangePending() ? attacker->GetNextState().Get() : 0u, c.nextState) << label;
        EXPECT_EQ(debug, c.debugLine ? std::vector<std::string>{c.debugLine} : std::vector<std::string>{})
            << label;
        // Launching ends the hit phase whatever the controller answered, because from then on the
        // projectile delivers the result.
        if (!c.poll) {
            EXPECT_EQ(attacker->GetAniSF()->GetNearHitPhase(), 3) << label;
        }
    }
}

// Three calls in order: a controller that can't serve the command, one that can, and a repeat. In
// the first case the attacker also loses the command, so it has to be set again before the second.
TEST_F(HandOffTest, LaunchWhenDueNeedsAControllerThatServesTheCommand) {
    bool serves = false;
    int launches = 0;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    hooks.canServe = [&](NetEntityClass2&, NetCommandRecord&) { return serves; };
    hooks.launch = [&](NetEntityClass2&, NetCommandRecord&) {
        ++launches;
        return 0;
    };
    FlatWorldEntity* archer = Attacker(kHandOffMonster);
    NetCommandRecord command = Attack(archer, {Target()});
    archer->SetCurrentCommand(&command);
    EXPECT_FALSE(archer->LaunchProjectileWhenDue());
    EXPECT_EQ(archer->GetCurrentCommand(), nullptr) << "handed back";

    serves = true;
    archer->SetCurrentCommand(&command);
    EXPECT_TRUE(archer->LaunchProjectileWhenDue());
    EXPECT_EQ(launches, 1);
    // The launch itself set the phase to 3, and that is what keeps one command from sending a
    // second projectile.
    EXPECT_FALSE(archer->LaunchProjectileWhenDue()) << "hit phase 3: done";
    EXPECT_EQ(launches, 1);
}

// An arriving projectile applies its result from a command passed in by pointer, independent of
// the attacker's current one. The attacker may already be in another swing, so its hit phase must
// be the same afterwards.
TEST_F(HandOffTest, ProjectileArrivalShowsTheResultAndRestoresTheHitPhase) {
    std::vector<std::string> played;
    FlatWorldEntity* archer = Attacker(kHandOffPlayer);
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    hooks.playSkillHitEffect = [&](NetEntityClass2& attacker, NetEntityClass2&, uint16_t) {
        EXPECT_EQ(attacker.GetID(), archer->GetID());
        played.push_back("skill");
        return true;
    };
    hooks.playCommandHitEffect = [&](NetCommandRecord&, int, NetEntityClass2&) {
        played.push_back("command");
    };
    FlatWorldEntity* target = Target();
    target->SetRecoilCount(-1.0f);
    NetCommandRecord command = Attack(archer, {target});
    command.m_ActionId = 55;
    archer->GetAniSF()->SetNearHitPhase(1);
    EXPECT_TRUE(archer->OnProjectileHit(&command, 0, target));
    EXPECT_EQ(target->GetHP(), 50);
    EXPECT_EQ(target->GetRecoilCount(), 0.0f);
    // Both effects play here although the skill hook returned true. In a direct hit that answer
    // would have suppressed the command's effect.
    EXPECT_EQ(played, (std::vector<std::string>{"skill", "command"}));
    EXPECT_EQ(archer->GetAniSF()->GetNearHitPhase(), 1);

    // A target in state 0x80002 refuses the result. The call returns false and, unlike the
    // successful one, leaves the phase at 2.
    FlatWorldEntity* dead = world.Add(kHandOffMonster, 500, {1003, 50, 1205}, 0x80002);
    NetCommandRecord late = Attack(archer, {dead});
    EXPECT_FALSE(archer->OnProjectileHit(&late, 0, dead));
    EXPECT_EQ(archer->GetAniSF()->GetNearHitPhase(), 2);
    // The command has a single target, so index 1 is already outside and must be rejected before
    // its slot is used.
    EXPECT_FALSE(archer->OnProjectileHit(&late, 1, dead)) << "index outside the targets";
}

// Two conditions must both hold. The state must be a resting one, or the swing state 0x20001 with
// its phase at 3, and any command in hand must be a plain attack whose action code is 0 or one of
// the listed ones.
TEST_F(HandOffTest, AHitMayShowTheStruckReactionOnlyInTheRestingStatesAndAfterASwing) {
    struct Case {
        uint32_t state;
        int32_t swingPhase;   // -1: leave it
        int32_t commandKind;  // -1: no command in hand
        uint16_t skill;
        bool can;
    } cases[] = {
        {0x60006, -1, -1, 0, true},      {0x50002, -1, -1, 0, true},
        {0x50003, -1, -1, 0, true},      {0x60001, -1, -1, 0, false},  // running
        {0x20001, 3, -1, 0, true},       {0x20001, 2, -1, 0, false},   // swing not finished
        {0x60006, -1, 0, 0, false},                                    // a skill command in hand
        {0x60006, -1, 1, 0, true},                                     // a plain attack result
        {0x60006, -1, 1, 0x4001, true},                                // a listed action code
        {0x60006, -1, 1, 0x1234, false},                               // any other skill
    };
    for (const Case& c : cases) {
        FlatWorldEntity* e = Target();
        e->Enter(c.state);
        // Confirms that the state was really entered; otherwise a false answer could come from the
        // wrong state.
        ASSERT_EQ(e->GetState().Get(), c.state);
        if (c.swingPhase >= 0) e->GetAniSF()->SetSwingPhase(c.swingPhase);
        NetCommandRecord command;
        command.m_FirstWord = c.commandKind;
        command.m_ActionId = c.skill;
        // Rows with kind -1 leave the entity without a command, so the values just written to the
        // record have no effect there.
        if (c.commandKind >= 0) e->SetCurrentCommand(&command);
        EXPECT_EQ(e->CanShowStruck(), c.can)
            << std::hex << c.state << " kind " << c.commandKind << " skill " << c.skill;
        e->SetCurrentCommand(nullptr);
    }
}

// A miss asks for the flinch state through the message router, so the router must be connected
// before the results are applied. Whether the target flinches follows CanShowStruck: the standing
// one does, the running one stays in 0x60001.
TEST_F(HandOffTest, AMissMakesATargetThatCanShowItFlinch) {
    // State messages reach the scene's entities as the program delivers them.
    EntityMessagePool pool(8);
    CEntityMessageRouter router(pool);
    DeliverEntityMessagesToScene(router);
    FlatWorldEntity* attacker = Attacker(kHandOffMonster);
    FlatWorldEntity* standing = Target();
    FlatWorldEntity* running = Target();
    running->Enter(0x60001);
    NetCommandRecord command = Attack(attacker, {standing, running});
    // Marks every slot of the record, including those beyond the two in use. The points in the
    // slots still say 50 and 49, so an unchanged 100 shows that a miss ignores them.
    for (HitResult& hit : command.m_Targets) hit.m_State = HitResult::kSuppressed;
    attacker->SetCurrentCommand(&command);
    // The result code 2 reports a miss, and it is the same for both targets: it doesn't tell
    // whether the target flinched.
    EXPECT_EQ(attacker->ApplyTargetResult(0, standing), 2);
    EXPECT_EQ(attacker->ApplyTargetResult(1, running), 2);
    EXPECT_EQ(standing->GetState().Get(), 0xA0001u);
    EXPECT_EQ(running->GetState().Get(), 0x60001u) << "a runner does not flinch";
    EXPECT_EQ(standing->GetHP(), 100) << "a miss changes no points";
    attacker->SetCurrentCommand(nullptr);

    // The same for a projectile's miss.
    FlatWorldEntity* archerTarget = Target();
    NetCommandRecord arrow = Attack(attacker, {archerTarget});
    arrow.m_Targets[0].m_State = HitResult::kSuppressed;
    // The projectile path reports a miss as false, yet the target must still flinch. A false
    // result therefore doesn't mean that nothing happened.
    EXPECT_FALSE(attacker->ApplyProjectileResult(&arrow, 0, archerTarget));
    EXPECT_EQ(archerTarget->GetState().Get(), 0xA0001u);
}

}  // namespace

/*
 * Drives monsters, NPCs, traps, statues and players through a simulated world and checks what they
 * show and do: animations by state, set-up effects, speed, death, blows, info sprites, quest marks
 * and shops. Entities are added to the KindWorld fixture, pushed into a state directly, by message
 * or by a frame pass of the scene graph, and then read back through their actor and the fake
 * model. Local fakes and the shared kind hooks take the place of the skill, effect, targeting and
 * shop services and record the calls. Time moves only where a test advances the clock.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "entity/CNpc.h"
#include "entity/EntityKindHooks.h"
#include "entity/HalixMonsterClass.h"
#include "entity/KindWorld.h"
#include "entity/NetCommandRecord.h"
#include "platform/win32/Crt.h"
#include "support/BugReportCapture.h"
#include "support/RecordingServices.h"
#include "tables/AnimationNameTable.h"
#include "tables/EntityScript.h"

namespace {

using testsupport::KindWorld;

struct StateAnimation {
    uint32_t state;
    const char* animation;
    bool loop;
};

// Plays each state in turn on the same entity, so a failure is reported with the state in hex. The
// entity must have an actor already, since it is dereferenced without a check.
void ExpectStateAnimations(KindWorld& world, NetEntityClass2* e, const std::vector<StateAnimation>& cases) {
    for (const StateAnimation& c : cases) {
        // Another animation first: a looping replay of the same one is not restarted.
        e->GetActor()->PlayAnimation(77, false, nullptr);
        e->ChangeAnimation(c.state, 0);
        EXPECT_EQ(world.Playing(e), c.animation) << std::hex << c.state;
        EXPECT_EQ(world.Looping(e), c.loop) << std::hex << c.state;
    }
}

// The entries the skill layer is asked to start on entities, "serial:id/subtype"; the listed ones are
// missing from the table.
struct SetupEffectLog : testsupport::FakeSkills {
    // Logs the request before deciding the answer, so entries reported as missing appear in the
    // log too. That is how the test sees both the failed try and its replacement.
    bool StartEntityEffect(SceneGraphEntity* e, uint32_t id, uint32_t subtype) override {
        const std::string entry = std::to_string(id) + "/" + std::to_string(subtype);
        log.push_back(std::to_string(e->GetSceneKey().m_ID) + ":" + entry);
        return missing.count(entry) == 0;
    }
    std::set<std::string> missing;
    std::vector<std::string> log;
};

TEST_F(KindWorld, KindsShowTheirSetUpEffects) {
    AddScript(0x410007);  // a trap of type 7
    std::vector<std::string> traps;
    // The hook gets the trap's type from the low part of its kind word: 0x410007 arrives as type
    // 7, together with subtype 2, and is logged as "5:7/2" for serial 5.
    GetEntityKindHooks().startTrapEffect = [&traps](EntityObjectClass* e, int32_t type, int32_t subtype) {
        traps.push_back(std::to_string(e->GetID().m_ID) + ":" + std::to_string(type) + "/" +
                        std::to_string(subtype));
        return true;
    };
    // Nothing below hands this log to the world; it works by being alive, so it has to exist
    // before the entities whose start effects it should record.
    SetupEffectLog effects;
    ASSERT_NE(Add(0x40001, 2), nullptr);
    effects.missing = {"1/1"};  // a monster type without its first entry takes the ETC one
    ASSERT_NE(Add(0x40001, 3), nullptr);
    ASSERT_NE(Add(0xB0001, 4), nullptr);
    Add(0x410007, 5);
    ASSERT_NE(Add(0x30100, 6), nullptr);  // players only with features 97 and 161
    // Serial 3 tries 1/1, is told it is missing, takes 0/114 in its place and still goes on with
    // 1/2 and 1/3. Serial 6 leaves no entry because both features are still off.
    EXPECT_EQ(effects.log, (std::vector<std::string>{"2:1/1", "2:1/2", "2:1/3", "3:1/1", "3:0/114", "3:1/2",
                                                     "3:1/3", "4:0/116", "5:0/128"}));
    EXPECT_EQ(traps, std::vector<std::string>{"5:7/2"});

    Feature(97, true);
    Feature(161, true);
    // Dropping the earlier entries leaves just the players added from here on. With both features
    // on, 0x30100 asks for 0/127 and the other three player types for 0/126.
    effects.log.clear();
    ASSERT_NE(Add(0x30100, 7), nullptr);
    ASSERT_NE(Add(0x30200, 8), nullptr);
    ASSERT_NE(Add(0x30880, 9), nullptr);
    ASSERT_NE(Add(0x38080, 10), nullptr);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"7:0/127", "8:0/126", "9:0/126", "10:0/126"}));
}

TEST_F(KindWorld, MonsterAnimationByState) {
    auto* m = Add<HalixMonsterClass>(0x40001, 2);
    ASSERT_NE(m, nullptr);
    ExpectStateAnimations(*this, m,
                          {{0x30002, "ani_stand", false},
                           {0x50002, "ani_stand", true},
                           {0x50003, "ani_attackmode", true},
                           {0x60008, "ani_run", true},
                           {0x60003, "ani_walk", true},
                           {0x6000A, "ani_struck3", true},
                           {0x80001, "ani_die1", false},
                           {0x80002, "ani_died1", true},
                           {0x80004, "ani_struck1", false},
                           {0xA0001, "ani_struck1", false},  // struck id 0 plays 14
                           {0xD0001, "ani_sitdown", false},
                           {0xD0002, "ani_sit", true},
                           {0x120004, "ani_stand", true},
                           {0x123456, "ani_stand", true}});

    // Both attacks come up, looping only in 0x20004.
    win32::CrtSrand(7);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // Without another animation in between, a looping attack drawn twice in a row would not be
        // restarted, and the checks would read the earlier play.
        m->GetActor()->PlayAnimation(77, false, nullptr);
        m->ChangeAnimation(i % 2 ? 0x20004 : 0x20001, 0);
        EXPECT_EQ(Looping(m), i % 2 == 1);
        seen.insert(Playing(m));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"ani_attack1", "ani_attack2"}));

    // Idle: the attack stance with a target; the idle animation with switch 33 and a model that has it.
    Feature(33, true);
    ExpectStateAnimations(*this, m, {{0x50002, "ani_idle1", true}});
    // The model now has nothing but ani_stand, so the idle choice must notice that ani_idle1 is
    // absent and fall back to standing although switch 33 is still on.
    model.m_Animations = {"ani_stand"};
    ExpectStateAnimations(*this, m, {{0x50002, "ani_stand", true}});
    // Stands in for the monster's targeting state: it now holds an attackable target.
    struct Targeting : testsupport::FakeTargeting {
        HalixID2 GetAttackableTarget(const NetEntityClass2*) override { return HalixID2(0x30100, 7); }
    } targeting;
    // An empty list restricts nothing, so ani_attackmode can play again. Switch 33 stays on, which
    // shows that having a target outranks the idle animation.
    model.m_Animations.clear();
    ExpectStateAnimations(*this, m, {{0x50002, "ani_attackmode", true}});
}

TEST_F(KindWorld, MonsterWithoutActorReportsAndSkillStatesAskTheSkillTables) {
    testsupport::BugReportCapture reports;
    // Built directly and not through the world, so it has no actor. The state change must then
    // send one report and return without touching the actor.
    HalixMonsterClass bare;
    bare.ChangeAnimation(0x60006, 0);
    EXPECT_EQ(reports.Count("HalixMonsterClass::ChangeAnimation"), 1u);

    auto* m = Add<HalixMonsterClass>(0x40001, 2);
    m->ChangeAnimation(0x80001, 0);
    m->ChangeAnimation(0xE0001, 0);
    EXPECT_EQ(Playing(m), "ani_die1") << "no command: nothing to play, the animation stays";
    AnimationNameTable* names = AnimationNameTable::GetInstance();
    ASSERT_NE(names, nullptr);
    // Fills in a name just when the table has none for 39, so the checks below hold whether or not
    // the name table was loaded with one.
    if (names->GetName(39).empty()) names->Insert(39, "ani_skill39");
    const std::string skill39 = names->GetName(39);
    NetCommandRecord cmd;
    // The two ids differ on purpose, so the animation that plays tells which field was read: 32797
    // leads to ani_attack1, 32790 to animation 39.
    cmd.m_ActionId = 32797;
    cmd.m_SkillId = 32790;
    cmd.m_SkillPhase = 3;
    m->SetCurrentCommand(&cmd);
    m->ChangeAnimation(0xE0001, 0);
    EXPECT_EQ(Playing(m), "ani_die1") << "only the firing step has an animation";
    // Edited after the command was handed over, and the next state change sees the new phase: the
    // monster reads this very record, not a copy.
    cmd.m_SkillPhase = 4;
    m->ChangeAnimation(0xE0001, 0);
    EXPECT_EQ(Playing(m), skill39) << "the command's own skill at its firing step";
    EXPECT_TRUE(Looping(m));
    m->ChangeAnimation(0xE0002, 0);
    EXPECT_EQ(Playing(m), skill39) << "a skill command: its own skill id";
    EXPECT_FALSE(Looping(m));
    // Turns the same record into an attack result. State 0xE0002 now reads m_ActionId in place of
    // m_SkillId, so the animation changes though neither id did.
    cmd.m_FirstWord = NetCommandRecord::kAttackResult;
    m->ChangeAnimation(0xE0002, 0);
    EXPECT_EQ(Playing(m), "ani_attack1") << "an attack result: the header's id";
    // The monster belongs to the fixture and outlives this local record, so the pointer has to be
    // taken back before the record goes out of scope.
    m->SetCurrentCommand(nullptr);
}

TEST_F(KindWorld, MonsterAndWalkingNpcSpeedFollowsTheTemplate) {
    auto* m = Add<HalixMonsterClass>(0x40001, 2, {0, 0, 0}, 0x60001);
    auto* walker = Add<CNpc>(0x330001, 3, {0, 0, 0}, 0x60008);
    auto* npc = Add<CNpc>(0x50001, 4, {0, 0, 0}, 0x60008);
    ASSERT_TRUE(m && walker && npc);
    EXPECT_FLOAT_EQ(m->GetMoveSpeed(), 600.0f);
    EXPECT_FLOAT_EQ(walker->GetMoveSpeed(), 300.0f) << "kind 51 in 0x60008: ten times the template speed";
    // The qualified call skips any override and gives the base rule's value, so the two sides
    // match only if a kind 5 NPC adds nothing of its own.
    EXPECT_FLOAT_EQ(npc->GetMoveSpeed(), npc->NetEntityClass2::GetMoveSpeed())
        << "kind 5 keeps the server-driven rule";
    m->SetNextState(StateID(0x60006));
    // SetNextState merely notes the state; this call makes the change. The speed depends on the
    // current state, so reading it earlier would still give the 600 of 0x60001.
    m->ProcessUpdateEvent();
    EXPECT_FLOAT_EQ(m->GetMoveSpeed(), 120.0f);
}

// The scene graph's frame pass is the entities' per-frame step: states run, then the update slot.
TEST_F(KindWorld, SceneFramePassRunsStatesAndMovement) {
    // Start and target share the same z, so the movement should show in x alone and any drift in z
    // would mean a wrong direction.
    const D3DXVECTOR3 from(1000, testsupport::FlatGround::kGround, 1000);
    auto* m = Add<HalixMonsterClass>(0x40001, 2, from, 0x60006);
    auto* leaving =
        Add<HalixMonsterClass>(0x40001, 3, {2000, testsupport::FlatGround::kGround, 1000}, 0x60006);
    ASSERT_TRUE(m && leaving);
    m->SetMoveTarget(3000, testsupport::FlatGround::kGround, 1000, 0, 1);
    leaving->SetMoveTarget(4000, testsupport::FlatGround::kGround, 1000, 0, 1);
    // The first pass just switches the state from 0x60006 to 0x60001; the monster gains ground in
    // the second. Both passes update the model once, which gives the count of 2 below.
    graph.Update();
    EXPECT_EQ(m->GetState().Get(), 0x60001u) << "standing with a far target starts running";
    graph.Update();
    EXPECT_GT(m->GetPosition().x, from.x + 1.0f);
    EXPECT_NEAR(m->GetPosition().z, from.z, 1.0f);
    const int updates = testsupport::FakeActorModel::I(m->GetActor()->GetActorInstance())->updates;
    EXPECT_EQ(updates, 2);

    // An entity on its way out gets no state update and leaves the scene.
    leaving->SetNextState(StateID(StateMachine::kRemovalState));
    // Brings the removal state into force at once, so that the next frame pass already finds the
    // entity in it and drops it from the graph.
    leaving->ProcessUpdateEvent();
    ASSERT_EQ(leaving->GetState().Get(), StateMachine::kRemovalState);
    graph.Update();
    EXPECT_EQ(graph.FindEntity(HalixID2(0x40001, 3)), nullptr);
}

TEST_F(KindWorld, AKilledMonsterPlaysItsDeathLiesDeadAndLeavesTheSceneAfterFifteenSeconds) {
    auto* m = Add<HalixMonsterClass>(0x40001, 4, {1000, testsupport::FlatGround::kGround, 1000}, 0x60006);
    ASSERT_NE(m, nullptr);
    // Copied while the monster exists. The last lookup runs after it has left the scene, when its
    // pointer should no longer be used to ask for the id.
    const HalixID2 id = m->GetID();
    // A delay of zero still goes through the delayed queue, so nothing happens to the monster
    // until DeliverDueMessages runs on the next line.
    router.SendDelayedEntityMessage(0.0f, kMsgStateChange, id, HalixID2(0x30100, 9), StateID(0x80001));
    router.DeliverDueMessages();
    EXPECT_EQ(m->GetState().Get(), 0x80001u);
    EXPECT_EQ(Playing(m), "ani_die1");
    EXPECT_FALSE(Looping(m));

    model.m_UpdateResult = 1;  // the death animation has run to its end
    graph.Update();
    // Set back after one pass, because the model would otherwise go on reporting an ended
    // animation while the monster lies dead.
    model.m_UpdateResult = 0;
    EXPECT_EQ(m->GetState().Get(), 0x80002u);
    EXPECT_EQ(Playing(m), "ani_died1");

    clock.Advance(14.0);
    graph.Update();
    ASSERT_EQ(graph.FindEntity(id), m) << "still lying there";
    // 14 and 1.5 seconds add up to 15.5, just past the fifteen. The pass after that only moves the
    // monster to the removal state; it takes one more pass to drop it from the graph.
    clock.Advance(1.5);
    graph.Update();
    EXPECT_EQ(m->GetState().Get(), StateMachine::kRemovalState);
    graph.Update();
    EXPECT_EQ(graph.FindEntity(id), nullptr);
}

// A model without the attack animation ends the swing at the next frame, its blow landed, instead of
// holding the monster in the swing for good (nothing would ever report the animation's end).
TEST_F(KindWorld, AMonsterWhoseModelLacksTheAttackAnimationStillSwingsAndLandsItsBlow) {
    // The list leaves out ani_attack1 and ani_attack2, the two animations an attack state chooses
    // from, so the swing has nothing to play and no end to wait for.
    model.m_Animations = {"ani_stand", "ani_walk", "ani_run", "ani_attackmode"};
    const float y = testsupport::FlatGround::kGround;
    auto* m = Add<HalixMonsterClass>(0x40001, 20, {1000, y, 1000}, 0x50003);
    auto* target = Add<HalixMonsterClass>(0x40001, 21, {1060, y, 1000}, 0x50003);
    ASSERT_TRUE(m && target);
    target->SetHP(100);
    NetCommandRecord blow;
    blow.m_FirstWord = NetCommandRecord::kAttackResult;
    blow.m_Entity = m->GetID();
    // The count says how many entries of m_Targets are filled; here it is the single hit set up
    // below.
    blow.m_TargetCount = 1;
    HitResult& hit = blow.m_Targets[0];
    hit.m_State = HitResult::kHit;
    hit.m_Target = target->GetID();
    hit.m_ResultCode = 257;
    hit.m_Sequence = 1;
    // This is what the target has left, not the damage: its 100 points become 60. Taken as damage
    // it would leave 40.
    hit.m_HitPointsLeft = 60;
    hit.m_Flag = 1;
    graph.Update();
    // The command has to be in place before the message starts the swing, since the blow that
    // lands is read from it. When the swing ends the monster lets go of the record, as the null
    // check below shows.
    m->SetCurrentCommand(&blow);
    router.SendEntityMessage(kMsgStateChange, m->GetID(), m->GetID(), StateID(0x20001));
    for (int i = 0; i < 3; ++i) graph.Update();
    EXPECT_NE(m->GetState().Get(), 0x20001u);
    EXPECT_EQ(m->GetCurrentCommand(), nullptr);
    EXPECT_EQ(target->GetHP(), 60);
}

// Monsters, traps and statues share the monster's draw: the name and bars over them.
TEST_F(KindWorld, InfoSpriteWithOptionOrUnderTheCursorForEveryMonsterLikeKind) {
    AddScript(0x410009);
    AddScript(0x470001);
    // Kinds 4, 0x41 and 0x47 go through the same steps. The counters, the picking fake and the
    // hooks capturing them are made anew for each, so no count carries over.
    for (uint32_t type : {0x40001u, 0x410009u, 0x470001u}) {
        SCOPED_TRACE(type);
        auto* m = Add(type, 2);
        ASSERT_NE(m, nullptr);
        int sprites = 0;
        bool all = false;
        // Stands in for the mouse handler's pick.
        struct Picking : testsupport::FakeTargeting {
            HalixID2 PickedEntity() override { return picked; }
            HalixID2 picked;
        } picking;
        EntityKindHooks& hooks = GetEntityKindHooks();
        hooks.drawInfoSprite = [&](EntityObjectClass* e) {
            EXPECT_EQ(e, m);
            ++sprites;
        };
        hooks.showAllMonsterInfo = [&] { return all; };
        // Five draws follow, and two of them show the sprite: the one with flag 1 and the option
        // on, and the one with flag 1 and the monster under the cursor. The others lack a reason,
        // lack the flag, or run in scene mode 3.
        m->Render(1, 0, 0, 0);
        EXPECT_EQ(sprites, 0);
        all = true;
        m->Render(0, 0, 0, 0);
        EXPECT_EQ(sprites, 0) << "only with the flag";
        m->Render(1, 0, 0, 0);
        all = false;
        picking.picked = m->GetID();
        m->Render(1, 0, 0, 0);
        m->SetSceneRenderMode(3);
        m->Render(1, 0, 0, 0);
        EXPECT_EQ(sprites, 2) << "not in an extra pass";
        EXPECT_EQ(m->GetRenderCount(), 5) << "the body is drawn every time";
        m->SetSceneRenderMode(0);
    }
}

TEST_F(KindWorld, NpcAnimationByState) {
    // Unlike the monster, the NPC idles with ani_idle1 without switch 33 being turned on, and
    // state 0x6000A falls through to the looping stand where a monster plays ani_struck3.
    auto* n = Add<CNpc>(0x50001, 2);
    ASSERT_NE(n, nullptr);
    ExpectStateAnimations(*this, n,
                          {{0x30001, "ani_stand", false},
                           {0x50002, "ani_idle1", true},
                           {0x50003, "ani_attackmode", true},
                           {0x60001, "ani_run", true},
                           {0x60004, "ani_walk", true},
                           {0x80001, "ani_die1", false},
                           {0x80002, "ani_died1", true},
                           {0x80004, "ani_struck1", false},
                           {0xB0005, "ani_struck1", false},
                           {0x6000A, "ani_stand", true}});
    model.m_Animations = {"ani_stand"};
    ExpectStateAnimations(*this, n, {{0x50002, "ani_stand", true}});
}

TEST_F(KindWorld, NpcQuestMarkReplacesEffects) {
    auto* n = Add<CNpc>(0x50001, 2);
    std::vector<std::string> calls;
    // Stand in for the effect engine and the NPC game-effect table, recording in call order.
    struct Effects : testsupport::FakeEffects {
        explicit Effects(std::vector<std::string>& c) : calls(c) {}
        void StopAllEffects(EntityObjectClass*) override { calls.push_back("stop"); }
        void CreateNamedEffect(EntityObjectClass*, const char* name) override { calls.push_back(name); }
        // Both fakes refer to the same vector, so one list holds the calls of the two services in
        // the order they were made.
        std::vector<std::string>& calls;
    } effects{calls};
    struct EffectTable : testsupport::FakeSkills {
        explicit EffectTable(std::vector<std::string>& c) : calls(c) {}
        bool PlayNpcEffect(EntityObjectClass*, int32_t code, int32_t subtype) override {
            calls.push_back(std::to_string(code) + "/" + std::to_string(subtype));
            return true;
        }
        std::vector<std::string>& calls;
    } table{calls};
    EntityKindHooks& hooks = GetEntityKindHooks();
    struct Case {
        int32_t mark;
        // Null for marks without a named effect. Such marks, 2 and -1 here, are still stored and
        // still restart the two table effects.
        const char* named;
    } cases[] = {{0, "Quest_Open"}, {1, "Quest_Success"}, {3, "Quest_Ing"}, {2, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        calls.clear();
        n->SetQuestMark(c.mark);
        // The stop has to come first, or it would end the effects just started. The code 257 is
        // 0x101, the function code that the shop test reads from the script of this same NPC type.
        std::vector<std::string> expected = {"stop", "257/56", "1/55"};
        if (c.named) expected.push_back(c.named);
        EXPECT_EQ(calls, expected) << c.mark;
        EXPECT_EQ(n->GetQuestMark(), c.mark);
    }
    uint32_t askedType = 0;
    // The hook receives the NPC's type and sets the mark itself. The loop above ended on -1, so
    // the 3 read afterwards can come only from here.
    hooks.evaluateQuestMark = [&](uint32_t type, CNpc* npc) {
        askedType = type;
        npc->SetQuestMark(3);
    };
    n->RefreshQuestMark();
    EXPECT_EQ(askedType, 0x50001u);
    EXPECT_EQ(n->GetQuestMark(), 3);
}

TEST_F(KindWorld, NpcShopIsBuiltOnceAndFreedWithTheNpc) {
    auto* n = Add<CNpc>(0x50001, 2);
    // Getting no shop is not remembered as the final answer: once the hook exists, the next call
    // builds one.
    EXPECT_EQ(n->GetShop(), nullptr) << "no shop service";
    int built = 0, freed = 0;
    int32_t filledWith = 0;
    const EntityScript* from = nullptr;
    // An address used purely as a recognisable non-null handle. No CNpcShopPages stands behind it,
    // so the hooks may compare it but must not dereference it.
    auto* shop = reinterpret_cast<CNpcShopPages*>(&built);
    EntityKindHooks& hooks = GetEntityKindHooks();
    hooks.createShop = [&](const EntityScript* script, int32_t value) {
        ++built;
        from = script;
        filledWith = value;
        return shop;
    };
    // Adds one only when the pointer handed back is the one createShop returned, so a wrong
    // pointer would leave the count at 0.
    hooks.destroyShop = [&](CNpcShopPages* s) { freed += s == shop; };
    n->SetShopValueForTesting(45);
    EXPECT_EQ(n->GetShop(), shop);
    EXPECT_EQ(n->GetShop(), shop);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(filledWith, 45);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(dynamic_cast<const NpcScript*>(from)->GetFunctionCode(), 0x101);
    graph.DeleteNetEntity(n->GetID());
    // Deleting the entity from the graph does not destroy it at once; the deleter does so in a
    // later pass. The clock moves on 6 seconds first, and the shop is freed with the NPC.
    clock.Advance(6.0);
    deleter.ProcessPass();
    EXPECT_EQ(freed, 1);
}

TEST_F(KindWorld, SelectedNpcShowsItsNamePlateWithin9000Units) {
    AddLocalPlayer(0x30100, {0, 0, 0});
    // 5400 and 7200 are the short sides of a right triangle with hypotenuse 9000, so this NPC
    // stands on the limit, which still counts as near. The other's extra 0.4 in z puts it at about
    // 9000.3, just outside.
    auto* near = Add<CNpc>(0x50001, 2, {5400, 0, 7200});  // exactly 9000 horizontally
    auto* far = Add<CNpc>(0x50001, 3, {5400, 0, 7200.4f});
    ASSERT_TRUE(near && far);
    std::vector<const EntityObjectClass*> drawn;
    // Stands in for the mouse handler's selection.
    struct Selection : testsupport::FakeTargeting {
        HalixID2 SelectedEntity() override { return selected; }
        HalixID2 selected;
    } selection;
    selection.selected = near->GetID();
    bool nameFlag = false;
    EntityKindHooks& hooks = GetEntityKindHooks();
    hooks.drawInfoSprite = [&](EntityObjectClass* e) { drawn.push_back(e); };
    hooks.nameDisplayFlag = [&] { return nameFlag; };
    near->Render(0, 0, 0, 0);
    far->Render(0, 0, 0, 0);
    selection.selected = far->GetID();
    far->Render(0, 0, 0, 0);
    // Of the three draws one shows the plate: near while selected. Far is first not selected and
    // then selected but out of range.
    EXPECT_EQ(drawn, (std::vector<const EntityObjectClass*>{near}));
    // With the name-display flag on, the pass argument selects.
    nameFlag = true;
    near->Render(0, 0, 0, 0);
    near->Render(1, 0, 0, 0);
    EXPECT_EQ(drawn.size(), 2u);
}

}  // namespace

// The action master: ZeravActionMaster.act written field by field, the command tree it builds, the
// pending lists of entities and the sounds their commands play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CombatSoundFixture.h"
#include "core/CFeatureSwitch.h"
#include "core/PerformanceTime.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/StateMachine.h"
#include "fixtures/ActWriter.h"
#include "net/CEntityMessageRouter.h"
#include "skill/ActionCommandList.h"
#include "skill/ActionExcuterFactory.h"
#include "skill/ActionMasterExcuter.h"
#include "skill/ActionMasterHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/EntityModelBase.h"
#include "support/TempDir.h"
#include "tables/AnimationNameTable.h"

namespace {

using combatsound::CombatSoundTest;
using fixtures::ActRecord;
using fixtures::ActWriter;

// The value is 0x40007: 4 in the upper 16 bits, 7 in the lower. kBoar + 1 therefore differs in the
// lower half alone, which makes it a close neighbour for checking that types stay apart.
constexpr uint32_t kBoar = (4u << 16) | 7;

// Takes slot 0 of each command's text in list order, so comparing the result checks both which
// commands are present and how they are sorted.
std::vector<std::string> Files(const ActionCommandList& list) {
    std::vector<std::string> files;
    for (const ActionCommand* c : list.Commands()) files.push_back(c->m_Text[0]);
    return files;
}

// The master and both hook tables outlive a single test, so the fixture destroys the master on the
// way in as well as on the way out. A test then starts with no filed records, whatever ran before
// it.
struct ActionMasterTest : CombatSoundTest {
    ActionMasterTest() { ActionMasterExcuter::Destroy(); }
    ~ActionMasterTest() override {
        ActionMasterExcuter::Destroy();
        GetEntityActionHooks().create = nullptr;
        // One test installs a lambda that holds references to its own locals; left in place, it
        // would be called after those locals are gone.
        GetActionMasterHooks().layFootprint = nullptr;
    }
    // Adds to whatever the current master already holds. A test that needs an empty one has to
    // call Destroy first; the next GetInstance then supplies a fresh master.
    ActionMasterExcuter& Load(const std::string& bytes) {
        ActionMasterExcuter* master = ActionMasterExcuter::GetInstance();
        master->Load(dir.Write("data/ZeravActionMaster.act", bytes).c_str());
        return *master;
    }
    // Asks the master directly, without an entity or the create hook, and builds a new list on
    // every call. Dispatching from one returned list therefore takes nothing away from the next.
    // The default set "ass" is the one under which sounds written without a set name are found.
    ActionCommandList Commands(uint32_t type, const char* animation, const char* set = "ass") {
        ActionCommandList list;
        ActionMasterExcuter::GetInstance()->FindCommands(type, animation, set, list);
        return list;
    }

    testsupport::TempDir dir;
};

TEST_F(ActionMasterTest, RecordsAreFiledByTypeAnimationAndSetAndSortedByTime) {
    ActRecord hit;
    hit.kind = 0;
    hit.time = 50.0f;
    hit.text[0] = "t1";
    hit.text[1] = "t2";
    hit.text[2] = std::string(70, 'z');  // longer than its field: cut at 64
    hit.numeric[0] = 1;
    hit.numeric[1] = 3;
    hit.numeric[2] = 2;
    // The top bit is set and all four bytes differ, so a value that was narrowed, clamped or
    // byte-swapped on its way through the file would not compare equal below.
    hit.numeric[3] = 0xDEADBEEF;
    hit.typeWord = kBoar;
    hit.animation = "ani_attack1";
    hit.spare = 0xFFFFFFFF;
    ActWriter file;
    // The three records that belong together are written at 30, 10 and 10, so sorting has to move
    // step_b.wav from first to last while step_a.wav stays ahead of step_a2.wav. The strays all
    // have time 5: if one leaked into the list, it would show up at its front.
    file.Sound(kBoar, "ani_run", 30.0f, "step_b.wav")
        .Sound(kBoar, "ani_run", 10.0f, "step_a.wav", 0.5f)
        .Sound(kBoar, "ani_run", 10.0f, "step_a2.wav")
        .Sound(kBoar, "ani_run", 5.0f, "other_set.wav", 1.0f, "bss")
        .Sound(kBoar, "", 5.0f, "no_animation.wav")
        .Sound(kBoar + 1, "ani_run", 5.0f, "other_type.wav")
        .Record(hit);
    Load(file.Bytes());

    // Equal times keep file order; the other set and type stay apart.
    ActionCommandList run = Commands(kBoar, "ani_run");
    EXPECT_EQ(Files(run), (std::vector<std::string>{"step_a.wav", "step_a2.wav", "step_b.wav"}));
    // The volume travels in numeric slot 2 as the bits of a float, hence the separate accessor.
    // The first command is step_a.wav, the one written with 0.5.
    EXPECT_EQ(run.Commands()[0]->NumericFloat(2), 0.5f);
    EXPECT_EQ(Files(Commands(kBoar, "ani_run", "bss")), std::vector<std::string>{"other_set.wav"});
    EXPECT_EQ(Files(Commands(kBoar + 1, "ani_run")), std::vector<std::string>{"other_type.wav"});
    EXPECT_EQ(Commands(kBoar, "").Size(), 0u) << "an empty animation name is never found";
    EXPECT_EQ(Commands(kBoar, "ani_stand").Size(), 0u);
    // "as" is a prefix of "ass", so a comparison limited to the shorter length would wrongly find
    // the three records.
    EXPECT_EQ(Commands(kBoar, "ani_run", "as").Size(), 0u) << "set names compare exactly";

    ActionCommandList attack = Commands(kBoar, "ani_attack1");
    ASSERT_EQ(attack.Size(), 1u);
    const ActionCommand& c = *attack.Commands()[0];
    EXPECT_EQ(c.m_nKind, 0);
    EXPECT_EQ(c.m_fTime, 50.0f);
    EXPECT_EQ(c.m_Text[1], "t2");
    // 70 characters went in and 64 come out: a text that fills its field completely is read to the
    // field's end and does not run on into what follows.
    EXPECT_EQ(c.m_Text[2], std::string(64, 'z'));
    EXPECT_EQ(c.m_Numeric[0], 1u);
    EXPECT_EQ(c.m_Numeric[3], 0xDEADBEEFu);
    EXPECT_EQ(attack.CountKind(0), 1);
    EXPECT_EQ(attack.CountKind(1), 0);

    // Loading the same file again adds every record a second time.
    Load(file.Bytes());
    // Three records match this type, animation and set; the second load files them again beside
    // the first three, giving 3 + 3 = 6.
    EXPECT_EQ(Commands(kBoar, "ani_run").Size(), 6u);
}

TEST_F(ActionMasterTest, DamagedFilesKeepTheWholeRecordsBeforeTheDamage) {
    // Dropping the first four bytes removes the record count and leaves one bare record, which the
    // cases below join behind a count of their own choosing.
    const std::string one = ActWriter().Sound(kBoar, "ani_run", 1.0f, "a.wav").Bytes().substr(4);
    struct Case {
        const char* what;
        std::string bytes;
        // The number of ani_run commands expected after loading. Neither the count nor the file's
        // length decides it alone: a count of 1000 over one record keeps 1, and a count of 1 over
        // two records also keeps 1.
        size_t kept;
    } cases[] = {
        {"count above the records", ActWriter().Sound(kBoar, "ani_run", 1.0f, "a.wav").Count(1000).Bytes(),
         1},
        {"huge count, no records", ActWriter().Count(0xFFFFFFFF).Bytes(), 0},
        {"last record cut", ActWriter().Count(2).Tail(one + one.substr(0, 351)).Bytes(), 1},
        {"count cut", std::string("\x02\x00", 2), 0},
        {"empty file", std::string(), 0},
        {"count below the records", ActWriter().Count(1).Tail(one + one).Bytes(), 1},
        {"time not a number",
         ActWriter().Sound(kBoar, "ani_run", NAN, "n.wav").Sound(kBoar, "ani_run", 2.0f, "a.wav").Bytes(), 1},
    };
    for (const Case& c : cases) {
        // Load accumulates, so without a fresh master each case would also count the records kept
        // by the cases before it.
        ActionMasterExcuter::Destroy();
        Load(c.bytes);
        EXPECT_EQ(Commands(kBoar, "ani_run").Size(), c.kept) << c.what;
    }
    // The last case left a type filed; it has to go, or the zero below would not show that a
    // missing file adds nothing.
    ActionMasterExcuter::Destroy();
    ActionMasterExcuter::GetInstance()->Load(dir.Join("missing.act").c_str());
    EXPECT_EQ(ActionMasterExcuter::GetInstance()->GetTypeCount(), 0u);
}

TEST_F(ActionMasterTest, FactoryHoldsTheThreeExcuters) {
    // No file has been loaded here, so the factory and its excuters come with the master itself
    // and do not depend on any records.
    ActionExcuterFactory* factory = ActionMasterExcuter::GetInstance()->GetFactory();
    ASSERT_NE(factory, nullptr);
    struct Case {
        int32_t kind;
        const char* name;
        // The slot numbers the excuter reports through GetSlots, compared in order. Kind 0 reports
        // four, 3 to 6, while the other two report one each.
        std::vector<int32_t> slots;
    } cases[] = {{0, "OnHiTempo", {3, 4, 5, 6}}, {1, "OnAniSoundCreate", {0}}, {2, "OnAniFrameSliding", {3}}};
    for (const Case& c : cases) {
        AbstractActionExcuter* e = factory->Find(c.kind);
        ASSERT_NE(e, nullptr) << c.kind;
        EXPECT_EQ(e->GetKind(), c.kind);
        EXPECT_EQ(e->GetName(), c.name);
        EXPECT_EQ(e->GetSlots(), c.slots);
    }
    EXPECT_EQ(factory->Find(0)->GetParamName(5), "HitPosition");
    EXPECT_EQ(factory->Find(3), nullptr);
}

// The module's hit and slide slots are empty; kinds 0 and 2 reach whatever module is set.
TEST_F(ActionMasterTest, NonSoundEventsReachTheExternModuleSlots) {
    // Overrides the hit and slide slots and leaves the rest of the module as it is. The log is
    // held by pointer because the master takes ownership of the recorder, while the test still has
    // to read the calls afterwards.
    struct Recorder : ActionMasterExcuter_ExternModule {
        std::vector<std::string>* calls;
        void OnHitTempo(const ActionCommand& c, NetEntityClass2*) override {
            calls->push_back("hit " + c.m_Text[0]);
        }
        void OnAniFrameSliding(const ActionCommand& c, NetEntityClass2*) override {
            calls->push_back("slide " + c.m_Text[0]);
        }
    };
    ActRecord hit, slide, unknown;
    hit.kind = 0, hit.text[0] = "h", hit.typeWord = kBoar, hit.animation = "ani_attack1", hit.time = 20.0f;
    // Both copies keep the type, animation and time of the first record and change only kind and
    // text, so all three land in the same list and are due together.
    slide = hit, slide.kind = 2, slide.text[0] = "s";
    unknown = hit, unknown.kind = 7, unknown.text[0] = "u";
    ActionMasterExcuter& master = Load(ActWriter().Record(hit).Record(slide).Record(unknown).Bytes());
    std::vector<std::string> calls;
    auto recorder = std::make_unique<Recorder>();
    // Must be set before the move: afterwards the local pointer is empty and the recorder belongs
    // to the master.
    recorder->calls = &calls;
    master.SetExternModule(std::move(recorder));

    ActionCommandList list = Commands(kBoar, "ani_attack1");
    // Each call handles one kind. Time 20 is below 100, so all three commands are due when their
    // kind comes up.
    for (int32_t kind : {0, 2, 7}) list.Dispatch(kind, 100.0f, player);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit h", "slide s"})) << "kind 7 has no excuter";
    // The command of kind 7 is gone too: a due command leaves the list even when no excuter exists
    // to run it, so it cannot stay behind and be retried.
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(ActionMasterTest, SoundsFireOnceAsTheAnimationReachesThem) {
    Load(ActWriter()
             .Sound(kBoar, "ani_run", 30.0f, "late.wav")
             .Sound(kBoar, "ani_run", 10.0f, "early.wav", 0.5f)
             .Sound(kBoar, "ani_run", 20.0f, "no_volume.wav", NAN)  // taken, never played
             .Sound(kBoar, "ani_stand", 0.0f, "stand.wav")
             .Bytes());
    InstallActionMaster();
    testsupport::FlatWorldEntity* boar = world.Add(kBoar, 2, D3DXVECTOR3(100, 0, 0));
    boar->Enter(0x60001);
    // The hook returns an owning pointer to the base type. Ownership is released for the cast, so
    // the unique_ptr two lines down has to take it up again.
    auto* list = dynamic_cast<ActionCommandList*>(GetEntityActionHooks().create().release());
    ASSERT_NE(list, nullptr);
    std::unique_ptr<ActionCommandList> owned(list);

    list->OnAnimationChanged(*boar, "ani_run");
    // Of the times 10, 20 and 30 only the first has been reached at 12. The sound takes its volume
    // from the record and its position from the boar, which stands at x = 100.
    list->OnProgress(*boar, 12.0f);
    EXPECT_EQ(sound.Files(), std::vector<std::string>{"early.wav"});
    EXPECT_EQ(sound.played[0].volume, 0.5f);
    EXPECT_EQ(sound.played[0].position.x, 100.0f);
    // Repeating the same progress plays nothing, because early.wav left the list when it was
    // dispatched. The step to 30 then takes both remaining commands, of which only late.wav can be
    // heard, and 150 finds the list empty.
    list->OnProgress(*boar, 12.0f);
    list->OnProgress(*boar, 30.0f);  // equal to its time: due
    list->OnProgress(*boar, 150.0f);
    EXPECT_EQ(sound.Files(), (std::vector<std::string>{"early.wav", "late.wav"}));

    // A change plays what is left before the new animation's commands come.
    sound.played.clear();
    // Refills the emptied list with the same three commands, so the next change has something left
    // over to play.
    list->OnAnimationChanged(*boar, "ani_run");
    // No progress was reported in between, so all the leftovers go out at once regardless of their
    // times. They must be played before the refill, or they would be lost or mixed with the new
    // animation's commands.
    list->OnAnimationChanged(*boar, "ani_stand");
    EXPECT_EQ(sound.Files(), (std::vector<std::string>{"early.wav", "late.wav"}));
    EXPECT_EQ(Files(*list), std::vector<std::string>{"stand.wav"});
    // The command's time is 0, so by time alone it would be due; it stays because 150 lies beyond
    // the end of the animation.
    list->OnProgress(*boar, 150.0f);
    EXPECT_EQ(list->Size(), 1u) << "past the end nothing is dispatched";
}

// Fixed-place states play in the effect category (heard within 5000), the others in the motion
// category (4000); a walking player lays a footprint first when features 97 and 161 are on.
TEST_F(ActionMasterTest, TheEntitysStatePicksTheSoundCategoryAndFootprints) {
    Load(ActWriter()
             .Sound(combatsound::kMalePlayer, "ani_run", 0.0f, "p.wav")
             .Sound(kBoar, "ani_run", 0.0f, "b.wav")
             .Bytes());
    std::vector<NetEntityClass2*> footprints;
    GetActionMasterHooks().layFootprint = [&](NetEntityClass2* e, int flag) {
        EXPECT_EQ(flag, 0);
        footprints.push_back(e);
    };
    // The rows vary one condition at a time. Player state 0x60008 lays a footprint with the
    // features on and none with them off; 0x60006 lays none even with them on, and neither does
    // the boar in 0x60001.
    struct Case {
        uint32_t type;
        uint32_t state;
        bool features;
        bool heardAt4500;
        int footprints;
    } cases[] = {
        {kBoar, 0x80001, false, true, 0},
        {kBoar, 0x20001, false, true, 0},
        {kBoar, 0x60001, true, false, 0},
        {combatsound::kMalePlayer, 0x60008, true, false, 1},
        {combatsound::kMalePlayer, 0x60008, false, false, 0},
        {combatsound::kMalePlayer, 0x60006, true, false, 0},
        {combatsound::kMalePlayer, 0xA0001, true, true, 0},
    };
    // Entities of earlier rows stay in the world, so each new one takes the next serial: two per
    // row, 14 in all, from 10 to 23.
    uint32_t serial = 10;
    for (const Case& c : cases) {
        world.SetFeature(97, c.features);
        world.SetFeature(161, c.features);
        footprints.clear();
        // 3500 lies within both ranges and 4500 only within the wider one, so whether the second
        // is heard tells which category was used.
        for (float x : {3500.0f, 4500.0f}) {
            testsupport::FlatWorldEntity* e = world.Add(c.type, serial++, D3DXVECTOR3(x, 0, 0));
            e->Enter(c.state);
            sound.played.clear();
            // Built anew for each distance, since dispatching removes the command from the list.
            ActionCommandList list = Commands(c.type, "ani_run");
            list.Dispatch(1, 0.0f, e);
            bool heard = !sound.played.empty();
            EXPECT_EQ(heard, x < 4000.0f || c.heardAt4500) << std::hex << c.state << " at " << x;
        }
        // Two dispatches per row, hence the factor 2. For the player in 0x60008 this also shows
        // that the footprint is laid at 4500, where the sound itself is not heard.
        EXPECT_EQ(static_cast<int>(footprints.size()), 2 * c.footprints) << std::hex << c.state;
    }
}

TEST_F(ActionMasterTest, SpecialModeLooksCommandsUpUnderItsOwnTypeWord) {
    Load(ActWriter()
             .Sound(combatsound::kMalePlayer, "ani_run", 0.0f, "own.wav")
             .Sound(258303, "ani_run", 0.0f, "special.wav")
             .Bytes());
    InstallActionMaster();
    ASSERT_NE(player->GetSkillSlotManager(), nullptr);
    SkillEffectRecord effect;
    effect.skillId = 16425;
    // Inserted while feature 49 is still off, so the first lookup shows that the skill effect
    // alone does not switch the type word.
    player->GetSkillSlotManager()->InsertSkillEffect(effect);
    // Goes through the hook and an animation change, the route on which the entity's current mode
    // is considered; FindCommands is simply given a type. A new list each time keeps earlier
    // results out.
    auto lookup = [&] {
        std::unique_ptr<EntityActionCommands> made = GetEntityActionHooks().create();
        auto* list = static_cast<ActionCommandList*>(made.get());
        list->OnAnimationChanged(*player, "ani_run");
        return Files(*list);
    };
    EXPECT_EQ(lookup(), std::vector<std::string>{"own.wav"}) << "feature 49 off";
    world.SetFeature(49, true);
    EXPECT_EQ(lookup(), std::vector<std::string>{"special.wav"});
    player->GetSkillSlotManager()->RemoveSkillEffect(16425, 0, 0);
    // The feature is still on here, so both are needed together: the feature and the effect. The
    // choice is made anew at each lookup, and removing the effect takes hold at once.
    EXPECT_EQ(lookup(), std::vector<std::string>{"own.wav"});
}

// The entity side as the client runs it: the real factory, actor cache (loading suspended) and actor,
// the fake model layer reporting the animation's progress. A walking player's step command lays a
// footprint as the animation reaches it.
struct ActionMasterEntityTest : ::testing::Test, testsupport::EntityModelBase {
    static constexpr uint32_t kPlayer = 0x30104;
    static constexpr int kFeatureVersion = 15;

    ActionMasterEntityTest() {
        AddScript(kPlayer);
        // Creates the name table only when none exists yet. In that case the fixture owns it, and
        // since it is declared before the factory it is destroyed after it.
        if (!AnimationNameTable::GetInstance()) names = std::make_unique<AnimationNameTable>();
        UseScripts();
        InstallSkillSlotHooks();
        ActionMasterExcuter::Destroy();
        InstallActionMaster();
        // The switches are set for one client version, and the version key chosen below makes that
        // version the current one; either step alone would leave the footprints off.
        for (uint32_t f : {97u, 161u})
            CFeatureSwitch::Instance().SetFeatureForVersions(f, 1, {kFeatureVersion});
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[kFeatureVersion]);
        GetActionMasterHooks().layFootprint = [this](NetEntityClass2* e, int) { footprints.push_back(e); };
    }
    ~ActionMasterEntityTest() override {
        // The entities are released first, while the hooks, the master and the script table they
        // were made with are still in place.
        for (NetEntityClass2* e : made) factory.ReleaseEntity(e);
        for (uint32_t f : {97u, 161u})
            CFeatureSwitch::Instance().SetFeatureForVersions(f, 0, {kFeatureVersion});
        GetActionMasterHooks().layFootprint = nullptr;
        GetEntityActionHooks().create = nullptr;
        ActionMasterExcuter::Destroy();
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetPerformanceTime();
    }
    // Builds a walker in state 0x60001 and remembers it for release in the destructor. Returns
    // null when the factory yields no entity of this class, so callers check before use.
    NetEntityClass2* Create(uint32_t serial) {
        EntityCreateInfo r;
        r.m_ID = HalixID2(kPlayer, serial);
        r.m_Name = "walker";
        r.m_InitialState = StateID(0x60001);
        auto* e = dynamic_cast<NetEntityClass2*>(factory.CreateWorldEntity(&r, nullptr));
        if (e) made.push_back(e);
        return e;
    }

    std::unique_ptr<AnimationNameTable> names;
    CEntityFactory factory{0.01f};
    std::vector<NetEntityClass2*> made;
    std::vector<NetEntityClass2*> footprints;
};

TEST_F(ActionMasterEntityTest, AnimationChangesAndProgressFireTheEntitysCommands) {
    // Serves to learn which animation the state plays, because the records must be filed under
    // exactly that name. It also has to exist before the file is loaded, so its own list is filled
    // from an empty master.
    NetEntityClass2* probe = Create(1);
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(probe->IsActorReady());
    const std::string walk = testsupport::FakeActorModel::I(probe->GetActor()->GetActorInstance())->playing;
    ASSERT_FALSE(walk.empty());
    testsupport::TempDir dir;
    ActionMasterExcuter::GetInstance()->Load(
        dir.Write("ZeravActionMaster.act", ActWriter()
                                               .Sound(kPlayer, walk, 40.0f, "step_l.wav")
                                               .Sound(kPlayer, walk, 90.0f, "step_r.wav")
                                               .Bytes())
            .c_str());

    // Created after the load, so entering its first state fills its list with both steps, at 40
    // and 90.
    NetEntityClass2* walker = Create(2);
    ASSERT_NE(walker, nullptr);
    model.m_Progress = 10.0f;
    walker->Update();
    EXPECT_TRUE(footprints.empty());
    // 45 has passed the step at 40 but not the one at 90. The second Update at the same progress
    // adds nothing, since the first already took the command.
    model.m_Progress = 45.0f;
    walker->Update();
    walker->Update();
    EXPECT_EQ(footprints, std::vector<NetEntityClass2*>{walker}) << "once per filling of the list";
    // The step at 90 is still pending, but the jump from 45 to 150 skips the range in which it
    // could have been dispatched.
    model.m_Progress = 150.0f;
    walker->Update();
    EXPECT_EQ(footprints.size(), 1u) << "progress past the end dispatches nothing";
    probe->Update();
    EXPECT_EQ(footprints.size(), 1u) << "the first walker's list was filled before the file was loaded";
}

// A looping run keeps its steps: when its cycle comes round (770) the state loads the commands again, and
// the second cycle steps as the first did.
TEST_F(ActionMasterEntityTest, ALoopingRunStepsInEveryCycle) {
    NetEntityClass2* probe = Create(1);
    ASSERT_TRUE(probe && probe->IsActorReady());
    const std::string run = testsupport::FakeActorModel::I(probe->GetActor()->GetActorInstance())->playing;
    testsupport::TempDir dir;
    ActionMasterExcuter::GetInstance()->Load(
        dir.Write("ZeravActionMaster.act", ActWriter().Sound(kPlayer, run, 40.0f, "step.wav").Bytes())
            .c_str());
    NetEntityClass2* runner = Create(2);
    ASSERT_TRUE(runner && runner->GetState().Get() == 0x60001u);
    // The runner is both sender and receiver, the form in which its own end of animation is handed
    // to the state.
    EntityMessage end;
    end.m_nMessage = kMsgAnimationEnd;
    end.m_Sender = end.m_Receiver = runner->GetID();
    for (size_t cycle = 1; cycle <= 3; ++cycle) {
        // Each round starts below the step's time of 40, where nothing is due, and then passes it
        // at 45. With the event refilling the list, the total grows by exactly one per round: 1,
        // 2, 3.
        model.m_Progress = 5.0f;
        runner->Update();
        model.m_Progress = 45.0f;
        runner->Update();
        EXPECT_EQ(footprints.size(), cycle);
        runner->ProcessEvent(kStateEventMessage, &end);
    }
    // The end of the animation repeats the state instead of leaving it, so the refills came from
    // the loop and not from entering another state.
    EXPECT_EQ(runner->GetState().Get(), 0x60001u);
}

}  // namespace

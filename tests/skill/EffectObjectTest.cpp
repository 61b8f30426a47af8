// Effect objects (kind 12) switched by range, hour window and guild war, the effect their script names,
// their drawing and debug line; and the texture shift that EtcEffect.bin puts on a static object's model.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "anim/ActorTestSupport.h"
#include "anim/CRenderControl.h"
#include "anim/HalixAnimCommon.h"
#include "anim/HalixMesh.h"
#include "anim/HalixRenderer.h"
#include "anim/HalixSubmesh.h"
#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPart.h"
#include "effect/EffectPartTemplate.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTemplateLibrary.h"
#include "effect/EntityEffectList.h"
#include "effect/SoundPartTemplate.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "skill/EffectSynthesizer.h"
#include "skill/EtcEffectTables.h"
#include "support/BugReportCapture.h"
#include "support/FakeEffectClock.h"
#include "support/FlatEntityWorld.h"
#include "support/SoundTableWriters.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/EnviornmentSystemClass.h"
#include "world/RegionSystem.h"

namespace {

// The kind sits in the high 16 bits and the object's own number in the low 16, so this is 0xC0005:
// kind 12, number 5.
constexpr uint32_t kWisp = (12u << 16) | 5;
// Same packing as kWisp, written out: 0xC is kind 12 and 0x14B is number 331. The guild war test
// uses it because its object must be one that the war rule covers.
constexpr uint32_t kWarBanner = 0xC014B;
constexpr const char* kWispEffect = "fx_wisp";
// Map tile (4, 0) starts here; the fixture's tile is guild-war area 181 throughout.
constexpr float kWarTileX = 4 * 262144.0f;

// The one sound part has a key on the loop track alone, so a started effect keeps running until
// something stops it, and a test can tell a stopped effect from one that ran out. NumberItems
// comes after AddItem so that it covers the part. The caller owns the result.
std::unique_ptr<EffectTemplate> LoopingTemplate() {
    auto effect = std::make_unique<EffectTemplate>();
    auto sound = std::make_unique<SoundPartTemplate>();
    sound->AddKey(EffectPartTemplate::kLoopTrack)->m_Duration = 1.0f;
    effect->AddItem(std::move(sound));
    effect->NumberItems();
    return effect;
}

// An instance counts as stopped once its first sound part has moved to the end track, even while
// it is still on its list. at(0) throws when there is no sound part, so this fits effects built
// from LoopingTemplate.
bool Stopped(const EffectInstance& instance) {
    return instance.GetSoundParts().at(0)->GetTrack() == EffectPartTemplate::kEndTrack;
}

// A local player at the origin, the effect-object wiring of the client, a looping "fx_wisp" template and
// a camera looking down +x; the object stands 1000 in front of it.
struct EffectObjectTest : ::testing::Test {
    EffectObjectTest() {
        InstallEffectObjects();
        // The template is filed under the same name that Script writes into the record by default,
        // which is how the object finds its effect.
        library.Add(EffectTypeName(kWispEffect), LoopingTemplate());
        const HalixID2 id(0x30080, 1);
        const D3DXVECTOR3 origin(0, 0, 0), rotation(0, 0, 0), scale(1, 1, 1);
        player.Setup(&id, "Arden", &origin, &rotation, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&player);
        world.graph.SetLocalPlayerKey(id);
        system.CreateCamera(0.8f, 800, 600, 10.0f, 100000.0f);
        system.GetCamera()->SetLookAt(0, 0, 0, 1000, 0, 0);
        Halix3DClass::SetInstance(&system);
        Place(kWisp, D3DXVECTOR3(1000, 0, 0));
        // A fixed screen position makes the expected debug lines independent of the camera's
        // projection: each one starts with "2@40,60".
        GetEffectSynthesizerHooks().worldToScreen = [](const D3DXVECTOR3&, int* x, int* y) {
            *x = 40;
            *y = 60;
            return true;
        };
        // The lambda holds this fixture's address, so the destructor has to take it out of the
        // global hooks again.
        GetEffectSynthesizerHooks().debugText = [this](int font, int x, int y, const std::string& text) {
            lines.push_back(std::to_string(font) + "@" + std::to_string(x) + "," + std::to_string(y) + " " +
                            text);
        };
    }
    // The hooks, the renderer instance and the script table are global and would outlive the
    // fixture, so they are cleared here, before the members they point to are destroyed. The
    // player leaves the graph for the same reason: it is declared after world and so is destroyed
    // first.
    ~EffectObjectTest() override {
        object.reset();
        RenderRegisteredEffectLists();
        GetEffectSynthesizerHooks().worldToScreen = nullptr;
        GetEffectSynthesizerHooks().debugText = nullptr;
        Halix3DClass::SetInstance(nullptr);
        world.graph.RemoveEntity(&player);
        EntityTemplateDb::SetScriptTable(nullptr);
        EntityKindHooks& hooks = GetEntityKindHooks();
        hooks.updateEffectObject = nullptr;
        hooks.renderEffectObject = nullptr;
        hooks.startEffectObjectEffect = nullptr;
        hooks.createExtraEffect = nullptr;
    }
    // Replaces the object with a new one that carries no state from the old. It keeps serial 9
    // whatever the type, and a test that needs an effect must register a record for that type with
    // Script.
    void Place(uint32_t type, const D3DXVECTOR3& at) {
        object = std::make_unique<EntityObjectClass>();
        const HalixID2 id(type, 9);
        const D3DXVECTOR3 rotation(0, 0, 0), scale(1, 1, 1);
        object->Setup(&id, "wisp", &at, &rotation, &scale, 0, StateID());
    }
    // ETC.bin holding the one record, read into a fresh script table.
    const EntityScript* Register(const testsupport::TableRecordBuilder& record, uint32_t type) {
        testsupport::items::WriteRecords(dir.Path(), "ETC.bin", 348, {record});
        // The file has just been written, so the path index is flushed before the table looks for
        // it.
        win32::FlushPathIndex();
        scripts = std::make_unique<CEntityScriptTable>(dir.Path().c_str());
        // The assignment above has freed the previous table, so the global pointer must move to
        // the new one before anything looks up a script.
        EntityTemplateDb::SetScriptTable(scripts.get());
        return scripts->FindScript(type);
    }
    // An effect object's record: name, hour window, effect switch and effect template.
    void Script(uint32_t type, float start, float end, int32_t effectSwitch = 1,
                const char* effect = kWispEffect) {
        // Offsets within the 348-byte record: type at 0, name at 4, effect name at 282, start hour
        // at 332, end hour at 336 and effect switch at 340. A failed ASSERT leaves this helper but
        // not the calling test.
        testsupport::TableRecordBuilder r(348);
        r.U32(0, type).Text(4, 50, "wisp").Text(282, 50, effect).F32(332, start).F32(336, end);
        r.I32(340, effectSwitch);
        ASSERT_NE(Register(r, type), nullptr);
    }
    void SetVariable(const char* name, const char* value) {
        // Registering is needed once per name; the SetString below then also covers a variable
        // that already exists with another value.
        if (!world.variables.FindVariable(name))
            world.variables.RegisterVariable(std::make_unique<CVariable>(name, value));
        world.variables.SetString(name, value);
    }
    // One frame of the object through its own slots: update, then drawing.
    void Frame() {
        // Drawing the registered lists first empties the registration left by the previous frame.
        // Without it Registered() would still be true after a frame in which the object did not
        // draw itself.
        RenderRegisteredEffectLists();
        object->Update();
        object->Render(1, 0, 0, 0);
    }
    bool Registered() const { return IsEffectListRegistered(object->GetEffectList()); }
    const EntityEffectList& Effects() const { return *object->GetEffectList(); }

    // Members are destroyed in reverse order, so the object and the player go before the world,
    // the script table and the effect library they use.
    testsupport::FlatEntityWorld world;
    testsupport::TempDir dir;
    testsupport::FakeEffectTimer timer;
    EffectTemplateLibrary library;
    std::unique_ptr<CEntityScriptTable> scripts;
    EnviornmentSystemClass environment;
    Halix3DClass system;
    CPlayer player;
    std::unique_ptr<EntityObjectClass> object;
    std::vector<std::string> lines;
};

// The window includes its start hour and excludes its end hour, and wraps past midnight when start
// is greater than end: 22-4 is on at 22, 23, 0 and 3, off at 4 and 21. Equal hours mean the whole
// day. The range is exclusive too: 24999.9 is on, 25000 is off.
TEST_F(EffectObjectTest, TheHourWindowAndTheRangeDecideWhetherTheObjectIsOn) {
    struct Case {
        float start, end;
        int hour;
        float x;
        bool active;
    } cases[] = {
        {22, 4, 22, 1000, true},    {22, 4, 23, 1000, true},  {22, 4, 0, 1000, true},
        {22, 4, 3, 1000, true},     {22, 4, 4, 1000, false},  {22, 4, 21, 1000, false},
        {8, 8, 0, 1000, true},      {8, 8, 8, 1000, true},    {8, 8, 17, 1000, true},
        {8, 20, 8, 1000, true},     {8, 20, 20, 1000, false}, {0, 0, 13, 1000, true},
        {0, 0, 13, 24999.9f, true}, {0, 0, 13, 25000, false}, {22, 4, 23, 25000, false},
    };
    for (const Case& c : cases) {
        Script(kWisp, c.start, c.end);
        // The local player stands at the origin, so x is the distance itself. The same object goes
        // through the whole table, so the rows also cover switching on and off from the state the
        // row before left.
        object->SetPosition(D3DXVECTOR3(c.x, 0, 0));
        environment.SetHourForTesting(c.hour);
        object->Update();
        EXPECT_EQ(object->IsActive(), c.active) << c.start << "-" << c.end << " at " << c.hour << ", " << c.x;
    }
}

TEST_F(EffectObjectTest, ActivationStartsTheScriptEffectOnceAndDeactivationStopsIt) {
    Script(kWisp, 0, 0);
    // Several frames with the object on must still leave one effect, because the start belongs to
    // the change from off to on and not to being on.
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(Effects().GetEffectCount(), 1u);
    const EffectInstance& effect = *Effects().GetEffects().front();
    // The effect is started by its name from the script, not from a table entry, so its handle
    // stays 0.
    EXPECT_EQ(effect.GetHandle(), 0u);
    EXPECT_TRUE(Registered());

    // Out of range: the effect ends and nothing is drawn.
    object->SetPosition(D3DXVECTOR3(26000, 0, 0));
    Frame();
    EXPECT_FALSE(object->IsActive());
    // Stopping may remove the instance at once or leave it on its end track for a while; both
    // count as stopped.
    EXPECT_TRUE(Effects().GetEffects().empty() || Stopped(*Effects().GetEffects().front()));
    EXPECT_FALSE(Registered());

    // Without a local player the object is on wherever it stands.
    world.graph.SetLocalPlayerKey(HalixID2());
    // The object is still at 26000, beyond the range, so it can come on only because no player is
    // found to measure from.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(object->IsActive());
    EXPECT_TRUE(Registered());
}

TEST_F(EffectObjectTest, AnEffectSwitchOfZeroOrAnUnknownTemplateStartsNothing) {
    Script(kWisp, 0, 0, 0);
    Frame();
    EXPECT_TRUE(object->IsActive());
    EXPECT_EQ(Effects().GetEffectCount(), 0u);

    Script(kWisp, 0, 0, 1, "fx_missing");
    // The object is still on from the first half. Without switching it off there would be no new
    // activation, and the unknown template would not be looked up at all.
    object->Deactivate();
    Frame();
    EXPECT_TRUE(object->IsActive());
    EXPECT_EQ(Effects().GetEffectCount(), 0u);
}

TEST_F(EffectObjectTest, TheGuildWarHoldsAWarObjectInItsStateAndUndrawn) {
    // Every cell of the tile carries the value 181, so the exact position inside the tile does not
    // matter.
    dir.Write("region/4-0.rdf", testsupport::BuildRdf([](int, int) { return uint16_t{181}; }));
    win32::FlushPathIndex();
    ASSERT_TRUE(CreateRegionSystem("", dir.Join("region").c_str()));
    // A local guard destroys the region system even when an ASSERT below returns early from the
    // test.
    struct Regions {
        ~Regions() { DestroyRegionSystem(); }
    } regions;
    const D3DXVECTOR3 inZone(kWarTileX + 1000, 0, 1000);
    // Player and camera move to the war tile with the object 1000 ahead. Left at the origin, the
    // player would be over a million units away and the range alone would keep the object off.
    player.SetPosition(D3DXVECTOR3(kWarTileX, 0, 1000));
    system.GetCamera()->SetLookAt(kWarTileX, 0, 1000, kWarTileX + 1000, 0, 1000);
    Script(kWarBanner, 0, 0);
    Place(kWarBanner, inZone);

    player.SetGuildWarPhase(3);
    Frame();
    EXPECT_FALSE(object->IsActive()) << "an inactive one stays inactive";
    EXPECT_EQ(Effects().GetEffectCount(), 0u);

    // Phase 0 lifts the hold, so the ordinary range and hour checks switch the object on, which
    // the phase 4 step needs as its starting state.
    player.SetGuildWarPhase(0);
    Frame();
    ASSERT_TRUE(object->IsActive());
    ASSERT_EQ(Effects().GetEffectCount(), 1u);
    EXPECT_TRUE(Registered());

    player.SetGuildWarPhase(4);
    Frame();
    EXPECT_TRUE(object->IsActive()) << "an active one stays active";
    EXPECT_FALSE(Registered());
    // Out of range still switches it off.
    player.SetPosition(D3DXVECTOR3(kWarTileX + 30000, 0, 1000));
    // The player is now 30000 into the tile and the object 1000, so they are 29000 apart, past the
    // 25000 limit. The range is therefore checked even while the war holds the state.
    Frame();
    EXPECT_FALSE(object->IsActive());
}

TEST_F(EffectObjectTest, TheStatusLineShowsTheWindowAndEffectsOfObjectsInView) {
    Script(kWisp, 22, 4);
    environment.SetHourForTesting(23);
    Frame();
    EXPECT_TRUE(lines.empty()) << "only with the switch on";

    SetVariable("SHOW_ALL_EFFECT_ENTITY_STATUS", "1");
    Frame();
    environment.SetHourForTesting(12);
    Frame();
    // The stopped effect may still be on the list or already gone, so the second line's count is
    // read back instead of assumed. An object switched off by the hour is still described, with
    // (D) in place of (A).
    const std::string left = std::to_string(Effects().GetEffectCount());
    EXPECT_EQ(lines, (std::vector<std::string>{"2@40,60 wisp[22.000000,4.000000] : (A)-(1)",
                                               "2@40,60 wisp[22.000000,4.000000] : (D)-(" + left + ")"}));

    // Behind the camera: neither drawn nor described.
    lines.clear();
    // Hour 23 is inside the window and the distance is 1000, so the object is on again; what hides
    // it is that the camera looks down +x and the object stands at -1000.
    environment.SetHourForTesting(23);
    object->SetPosition(D3DXVECTOR3(-1000, 0, 0));
    Frame();
    EXPECT_TRUE(object->IsActive());
    EXPECT_FALSE(Registered());
    EXPECT_TRUE(lines.empty());
}

// A static object (kind 10) whose actor holds a loaded model instance.
class LoadedActor : public StaticActorClass {
public:
    // Puts the given instance straight into part slot 0 under a made-up key, so that no model has
    // to be loaded. The actor borrows the instance; the test keeps ownership.
    LoadedActor(EntityObjectClass* owner, const EntityScript* script, HalixActorInst* instance)
        : StaticActorClass(owner, script) {
        m_PartKeys[0] = HalixID2(1, 1);
        m_Parts[0] = instance;
    }
    // Runs before the base destructor, which then finds no part in the slot, so the instance is
    // left for the test's unique_ptr to free.
    ~LoadedActor() override { m_Parts[0] = nullptr; }
};

TEST_F(EffectObjectTest, TheExtraEffectShiftsTheModelsTexturesOnce) {
    animtest::RiggedWorld rigged;
    namespace tables = testsupport::soundtables;
    // The two shift values are stored as raw 32-bit words, hence the bit casts. The "rock.gb" here
    // must equal the model name at offset 104 of the script record below, since that name joins
    // the two.
    tables::WriteEtcEffectFile(dir.Path(), {{3, "rock.gb", "", "", "moss", std::bit_cast<uint32_t>(0.25f),
                                             std::bit_cast<uint32_t>(-0.5f)}});
    LoadEtcEffectTables(dir.Path().c_str());
    testsupport::TableRecordBuilder record(348);
    record.U32(0, 0xA0001).Text(104, 50, "rock.gb");
    const EntityScript* rock = Register(record, 0xA0001);
    ASSERT_NE(rock, nullptr);

    // Declared before rockObject so that it is destroyed after it; the object's actor points to
    // this instance.
    std::unique_ptr<HalixActorInst> instance = rigged.NewInstance();
    CRenderControl* control = instance->GetRenderer()->getMeshes()[0]->getSubmesh(0)->getRenderControl();
    ASSERT_NE(control, nullptr);
    EntityObjectClass rockObject;
    const HalixID2 id(0xA0001, 4);
    rockObject.Setup(&id, "rock", nullptr, nullptr, nullptr, 0, StateID());
    {
        testsupport::BugReportCapture reports;
        // Without an actor the update reports the problem and does not count the effect as
        // applied: the next Update, with an actor set, still applies it.
        rockObject.Update();
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].subject, "actor null");
    }
    rockObject.SetActor(new LoadedActor(&rockObject, rock, instance.get()));
    rockObject.Update();
    EXPECT_TRUE(rockObject.IsExtraEffectApplied());
    ASSERT_TRUE(control->IsUvShiftOn());
    ASSERT_NE(control->GetUvAnimation(), nullptr);
    const double start = control->GetUvAnimation()->GetStartTime();
    // The shift is read through the animation clock, so the time is set relative to the recorded
    // start. One unit after it, the pair from the table is expected exactly.
    SetEngineTime(start + 1.0);
    float u = 0, v = 0;
    control->GetUvShift(u, v);
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, -0.5f);

    // Applied once: a later change of the model's shift is not undone by the next frames.
    instance->SetMaterialUvShift("", 0.0f, 0.0f);
    // If the update applied the table again, u and v would move away from the zeros set just
    // above.
    rockObject.Update();
    control->GetUvShift(u, v);
    EXPECT_FLOAT_EQ(u, 0.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    // Engine time and the loaded tables are shared by the whole process, so both are put back for
    // the tests that follow.
    SetEngineTime(0.0);
    LoadEtcEffectTables(nullptr);
}

}  // namespace

/*
 * Exercises game entities from creation record to release: a factory turns records into objects, a
 * scene graph finds and draws them, and a deferred deleter frees them once a hand-moved clock has
 * run far enough. The fixture joins these parts with a fake model layer, whose counters and last
 * values (updates, ground normal, brightness) show what an entity did to its actor. Tests usually
 * create an entity, drive it through Update, Render or a state event, then read those counters.
 * Viewer position, hooks, log sink and script table are process-wide, so whoever changes one puts
 * it back before the locals it refers to end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EntityEffectList.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/ProjectileHandOff.h"
#include "entity/SceneGraphEntityHooks.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "render/RenderTestSupport.h"
#include "support/EntityModelBase.h"
#include "support/FakeActorModel.h"
#include "support/ManualClock.h"
#include "support/ShadowPicture.h"
#include "support/SyntheticTerrain.h"
#include "tables/AnimationNameTable.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/EntityCollisionBase.h"
#include "world/EntityManagerClass.h"
#include "world/HalixClientShadowClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

// A world of entities: scripts for the kinds used, a fake model layer, suspended loading so
// that actors load at once, small factory pools and the scene graph the factory registers into.
struct EntityWorld : ::testing::Test, testsupport::EntityModelBase {
    // Scripts are added before UseScripts makes them current, and all of this happens before a
    // test body can create an entity, because set-up looks the script up by type.
    EntityWorld() {
        // The upper 16 bits of a type are the kind and the lower 16 the number within it: 0x40001
        // is kind 4, number 1, and 0x1C0001 is kind 28. A test that needs another type, such as
        // 0x40002, adds its own script.
        for (uint32_t type : {0x30104u, 0x40001u, 0x50001u, 0xB0001u, 0x60001u, 0x160001u, 0x1B0001u,
                              0x320001u, 0x470001u, 0xD0001u, 0x410001u, 0x3E0001u, 0x1C0001u})
            AddScript(type);
        // The name table may not exist, so it is checked first. The index is what a state selects:
        // an entity entered in state 0x60001 is expected to play entry 2, "ani_run".
        if (AnimationNameTable* names = AnimationNameTable::GetInstance()) {
            names->Insert(0, "ani_stand");
            names->Insert(2, "ani_run");
            names->Insert(11, "ani_attack1");
            names->Insert(12, "ani_attack2");
        }
        UseScripts();
        SceneGraphClass::SetInstance(&graph);
        // The graph knows entities by their scene interface, while the factory takes back
        // EntityObjectClass objects. The dynamic_cast yields null for other scene entities, such
        // as a test's own stack object, and these are then left alone.
        graph.SetEntityReleaser([this](SceneGraphEntity* e) {
            if (auto* object = dynamic_cast<EntityObjectClass*>(e)) factory.ReleaseEntity(object);
        });
    }
    // The loop walks a copy of the list, because Release erases from the original and would
    // invalidate the iterators. The factory and the graph are still alive here, as members are
    // destroyed after this body has run.
    ~EntityWorld() override {
        // The graph releases what its managers hold; the kinds no manager keeps go back here, as the
        // area loader gives back its placed objects.
        for (EntityObjectClass* e : std::vector<EntityObjectClass*>(made))
            if (graph.GetEntityManagerFor(e) == SceneGraphClass::kManagerCount) Release(e);
        // The script table is set through a static call and so outlasts the fixture; it is cleared
        // so that no later lookup reaches scripts that are gone.
        EntityTemplateDb::SetScriptTable(nullptr);
        ResetPerformanceTime();
    }

    // Builds an entity the way the world does, from a record. The serial also sets the place:
    // serial 1 stands at x = 100, serial 2 at x = 200, and several tests compute distances from
    // that. The result is null for a kind the factory does not make.
    EntityObjectClass* Create(uint32_t type, uint32_t serial, uint32_t state = 0x60006) {
        EntityCreateInfo r;
        r.m_ID = HalixID2(type, serial);
        r.m_Name = "e";
        r.m_Position = D3DXVECTOR3(100.0f * serial, 0, 0);
        r.m_InitialState = StateID(state);
        EntityObjectClass* e = factory.CreateWorldEntity(&r, nullptr);
        // Kind 13, the lights, is left out of the list, so a test that creates one must delete it
        // itself.
        if (e && (type >> 16) != 13) made.push_back(e);
        return e;
    }
    // Takes the entity out of the graph first, so the graph holds no pointer to it once the
    // factory has it. The factory does not free it at once: the pointer stays readable until the
    // clock advances and the deleter makes its pass.
    bool Release(EntityObjectClass* e) {
        graph.RemoveEntity(e);
        std::erase(made, e);
        return factory.ReleaseEntity(e);
    }

    // Declared before the graph, hence destroyed after it. The graph's releaser calls into this
    // factory, so swapping the two members would let a late release reach a factory that no longer
    // exists.
    CEntityFactory factory{0.01f};
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    // Non-owning list of what Create made, used by the destructor to find entities that no graph
    // manager keeps.
    std::vector<EntityObjectClass*> made;
};

TEST_F(EntityWorld, RecordsBecomeObjectsOfTheirKindsClass) {
    // One row per kind with the exact class expected. The class is held by reference because
    // std::type_info cannot be copied.
    struct Case {
        uint32_t type;
        const std::type_info& cls;
    } cases[] = {{0x30104, typeid(CPlayer)},
                 {0x40001, typeid(HalixMonsterClass)},
                 {0x50001, typeid(CNpc)},
                 {0xB0001, typeid(NetEntityClass2)},
                 {0x1B0001, typeid(CPet)},
                 {0x160001, typeid(CAniClientObject)},
                 {0x320001, typeid(CSiegeBuildingObject)},
                 {0x410001, typeid(HalixTrap)},
                 {0x470001, typeid(CHalixStatue)},
                 {0x3E0001, typeid(ItemPetEntity)},
                 {0x60001, typeid(EntityObjectClass)}};
    uint32_t serial = 1;
    for (const Case& c : cases) {
        EntityObjectClass* e = Create(c.type, serial++);
        ASSERT_NE(e, nullptr);
        // typeid on the dereferenced pointer compares the dynamic type exactly, so a class derived
        // from the expected one would fail as well.
        EXPECT_EQ(typeid(*e), c.cls) << std::hex << c.type;
        EXPECT_NE(e->GetSceneNode(), nullptr) << "registered in the scene graph";
        // Some kinds belong to no manager; they have a scene node but cannot be found by key, so
        // the lookup is tested just for the others.
        if (graph.GetEntityManagerFor(e) != SceneGraphClass::kManagerCount) {
            EXPECT_EQ(graph.FindEntity(e->GetID()), e);
        }
    }
    // The monster is the second row and so got serial 2. A lookup by type alone must lead to the
    // same object as the full key.
    EXPECT_EQ(graph.FindEntity(HalixID2(0x40001, 2)), graph.FindNetEntityByType(0x40001));
    // Lights are made but not registered; kind 28 makes nothing.
    EntityObjectClass* light = Create(0xD0001, 99);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetSceneNode(), nullptr);
    // The light is in neither the graph nor the fixture's list, so a plain delete is enough.
    delete light;
    EXPECT_EQ(Create(0x1C0001, 100), nullptr);
    // Kind 27 counts as a net entity and kind 65 does not, although both are made by the same
    // factory.
    HalixID2 pet(0x1B0001, 0), trap(0x410001, 0);
    EXPECT_TRUE(IsNetEntityKind(&pet));
    EXPECT_FALSE(IsNetEntityKind(&trap));
}

TEST_F(EntityWorld, SetupGivesFlagsActorCollisionBaseAndEntersTheInitialState) {
    // State 0x60001 is passed in place of the default 0x60006, so that the entered state can be
    // told apart from the resume state checked below.
    auto* e = static_cast<NetEntityClass2*>(Create(0x40001, 1, 0x60001));
    EXPECT_EQ(e->GetFlags(), 0x34u);
    EXPECT_EQ(e->GetState().Get(), 0x60001u) << "entered at set-up";
    ASSERT_NE(e->GetActor(), nullptr);
    EXPECT_TRUE(e->IsActorReady()) << "suspended loading builds at once";
    EXPECT_EQ(testsupport::FakeActorModel::I(e->GetActor()->GetActorInstance())->playing, "ani_run");
    ASSERT_NE(e->GetCollisionBase(), nullptr);
    EXPECT_GT(e->GetCollisionBase()->GetBoundingRadius(), 0.0f);
    // Serial 1 was placed at x = 100, so the move target starts at the entity's own position and
    // it has nowhere to walk to.
    EXPECT_EQ(e->GetMoveTarget().x, 100.0f);
    EXPECT_EQ(e->GetResumeState().Get(), 0x60006u);
    EXPECT_EQ(e->GetMoveMode(), 1);
    // A kind without the actor flag gets none; a type without a script gets none either.
    EntityObjectClass* light = Create(0xD0001, 2);
    EXPECT_EQ(light->GetActor(), nullptr);
    delete light;
    // 0x40999 is still kind 4, so the object itself is made; it is the absent script that leaves
    // it without an actor.
    EntityObjectClass* unknown = Create(0x40999, 3);
    EXPECT_EQ(unknown->GetActor(), nullptr);
}

// Uses a manager of its own beside the graph's, so the order of insertion and the removal list
// depend on nothing but the three entities added here.
TEST_F(EntityWorld, ManagerUpdatesInOrderAndCollectsRemovals) {
    auto* a = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    auto* b = static_cast<NetEntityClass2*>(Create(0x40001, 2));
    EntityObjectClass* siege = Create(0x320001, 3);
    EntityManagerClass manager;
    for (EntityObjectClass* e :
         {static_cast<EntityObjectClass*>(a), static_cast<EntityObjectClass*>(b), siege})
        manager.AddEntity(e);
    // SetNextState just records the wish; ProcessUpdateEvent carries it out, so the entity is
    // already in state 0x80003 when the manager runs.
    a->SetNextState(StateID(0x80003));
    a->ProcessUpdateEvent();
    // Read after the state change, so that whatever the change did to the actor is not counted
    // against the manager's pass.
    int before = testsupport::FakeActorModel::I(a->GetActor()->GetActorInstance())->updates;
    manager.UpdateAll(false);
    EXPECT_EQ(testsupport::FakeActorModel::I(a->GetActor()->GetActorInstance())->updates, before);
    // UpdateAll collects the entity and does not take it out: it is still found by type word
    // below, and the count stays at 3.
    ASSERT_EQ(manager.GetRemovalList().size(), 1u);
    EXPECT_EQ(manager.GetRemovalList()[0], a);
    EXPECT_GT(testsupport::FakeActorModel::I(b->GetActor()->GetActorInstance())->updates, 0);
    EXPECT_EQ(manager.FindBySerial(3), siege);
    // Both a and b have type 0x40001; the one added first is returned.
    EXPECT_EQ(manager.FindByTypeWord(0x40001), a);

    // A duplicate keeps the first.
    auto* dup = new HalixMonsterClass;
    HalixID2 id(0x40001, 2);
    dup->Setup(&id, "dup", nullptr, nullptr, nullptr, 0, StateID(0x60006));
    // The key (0x40001, 2) is already taken by b, so the newcomer is not taken in and remains the
    // test's to delete.
    manager.AddEntity(dup);
    EXPECT_EQ(manager.FindEntity(id), b);
    delete dup;
    // Serial 77 was not added, and removing an unknown key leaves the count unchanged.
    manager.RemoveEntity(HalixID2(0x40001, 77));
    EXPECT_EQ(manager.Count(), 3u);
    // The three entities still belong to the fixture, so the manager lets go of them here without
    // ending them.
    manager.Clear();
}

TEST_F(EntityWorld, ReleasedEntitiesAreFreedAfterFiveSecondsStaticOnesReturnToThePool) {
    EntityObjectClass* monster = Create(0x40001, 1);
    EntityObjectClass* building = Create(0x60001, 2);
    // Both figures are taken after creation and before release, so the expected changes are exact:
    // two instances fewer, and one more free object in the base pool.
    int live = model.m_InstancesLive;
    int poolBefore = factory.GetPool(CEntityFactory::kBasePool)->FreeCount();
    EXPECT_TRUE(Release(monster));
    EXPECT_TRUE(Release(building));
    // ProcessPass returns how many entities it freed. No time has passed on the manual clock, so
    // both are still waiting.
    EXPECT_EQ(deleter.ProcessPass(), 0) << "too young";
    clock.Advance(5.5);
    EXPECT_EQ(deleter.ProcessPass(), 2);
    EXPECT_EQ(factory.GetPool(CEntityFactory::kBasePool)->FreeCount(), poolBefore + 1);
    // The building may still be read because it went back to the pool as an object. The monster
    // was freed, so its pointer must not be used after the pass.
    EXPECT_EQ(building->GetActor(), nullptr);
    // The actors' releases were queued on the cache; suspended mode still queues them.
    ActorCache* c = cache.GetCache(0);
    // Instances are destroyed by the cache's own thread, which follows real time and not the
    // manual clock. The wait polls for at most 200 times 10 ms, about two seconds, and leaves the
    // verdict to the check after it.
    for (int i = 0; i < 200 && model.m_InstancesLive > live - 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(model.m_InstancesLive, live - 2);
    EXPECT_EQ(c->QueuedCount(), 0u);
}

// Whatever the kind, an entity's effects end at its release and leave the draw queue at once.
TEST_F(EntityWorld, ReleasingAnEntityEndsItsEffectsAtOnce) {
    // Serial 1 can be used again for each kind, since the type is part of the key.
    for (uint32_t type : {0x40001u, 0x30104u, 0x60001u, 0xB0001u}) {
        EntityObjectClass* e = Create(type, 1);
        ASSERT_NE(e, nullptr) << std::hex << type;
        EntityEffectList* list = e->GetEffectList();
        list->InsertEffect(std::make_unique<EffectInstance>());
        RegisterEffectListForRender(list);
        Release(e);
        // The list belongs to the released entity and can still be read because the clock has not
        // moved, so the deleter has not freed it. This also shows that the effects end with the
        // release and not with the later freeing.
        EXPECT_EQ(list->GetEffectCount(), 0u) << std::hex << type;
        EXPECT_FALSE(IsEffectListRegistered(list)) << std::hex << type;
    }
    // Moves past the five seconds so that the released entities are freed before the fixture ends.
    clock.Advance(5.5);
    deleter.ProcessPass();
}

TEST_F(EntityWorld, ReleasingAnEntityDropsTheProjectilesItFired) {
    std::vector<HalixID2> dropped;
    GetProjectileHandOffHooks().removeEntityProjectiles = [&dropped](const HalixID2& id) {
        dropped.push_back(id);
    };
    EntityObjectClass* monster = Create(0x40001, 1);
    EntityObjectClass* building = Create(0x60001, 2);
    Release(monster);
    Release(building);
    // The hook refers to the local vector, and the fixture's destructor may release more entities,
    // so the hooks are reset before the vector goes out of scope.
    GetProjectileHandOffHooks() = ProjectileHandOffHooks();
    EXPECT_EQ(dropped, std::vector<HalixID2>{HalixID2(0x40001, 1)}) << "static objects fire nothing";
}

TEST_F(EntityWorld, SceneGraphCreatesOnceAndReleasesThroughTheFactory) {
    // Gives the graph the means to create and release entities through this factory; AddNetEntity
    // below relies on it.
    InstallSceneGraphEntityHooks(factory, graph);
    EntityCreateInfo r;
    r.m_ID = HalixID2(0x40001, 9);
    r.m_Name = "wolf";
    r.m_Position = D3DXVECTOR3(300, 0, 0);
    graph.AddNetEntity(r, nullptr);
    SceneGraphEntity* wolf = graph.FindEntity(r.m_ID);
    ASSERT_NE(wolf, nullptr);
    EXPECT_NE(wolf->GetSceneNode(), nullptr);
    graph.AddNetEntity(r, nullptr);  // known key: no second entity
    EXPECT_EQ(graph.GetManagerCount(SceneGraphClass::kNetManager), 1u);
    EXPECT_EQ(graph.GetMonsterKeys().size(), 1u);

    graph.DeleteNetEntity(r.m_ID);
    EXPECT_EQ(graph.FindEntity(r.m_ID), nullptr);
    clock.Advance(5.5);
    EXPECT_EQ(deleter.ProcessPass(), 1);  // released to the factory, not deleted in place
    // The hooks are shared by the whole process and were installed for this fixture's factory and
    // graph, which end with the test.
    SceneGraphClass::Hooks() = SceneGraphHooks{};
}

TEST_F(EntityWorld, AnEntityWhoseActorNeverLoadsIsFreedAfterTheTimeOut) {
    // Turns suspended loading off, so the actor is left to the loader; with the cache stopped as
    // well, it stays unloaded for the rest of the test.
    cache.SuspendLoading(false, false);
    cache.GetCache(0)->Stop();  // nothing will ever load
    EntityObjectClass* e = Create(0x40001, 1);
    ASSERT_FALSE(e->IsActorReady());
    Release(e);
    clock.Advance(10.0);
    // Ten seconds is well past the five after which a loaded entity is freed, so it is the missing
    // load that holds this one back.
    EXPECT_EQ(deleter.ProcessPass(), 0);
    // The clock now stands at ten seconds plus the time-out since the release. A load that does
    // not finish must not keep an entity for ever.
    clock.Advance(CD3DTextureDeleter::kLoadTimeout);
    EXPECT_EQ(deleter.ProcessPass(), 1);
    EXPECT_EQ(deleter.PendingCount(), 0u);
}

TEST_F(EntityWorld, AModelThatLoadsAfterRegistrationResizesTheEntitysSceneSphere) {
    cache.SuspendLoading(false, false);  // the loader thread loads the model after set-up
    model.HoldCores(true);               // ... and only once the test lets it
    EntityObjectClass* e = Create(0x40001, 1);
    // Read while the loader is still held, since the radius changes once the model arrives. It is
    // stored and checked after HoldCores(false), so the loader is let go whatever the result. The
    // null check comes first to avoid reading through a missing node.
    const bool pending = e->GetSceneNode() != nullptr && e->GetSceneNode()->GetRadius() == 400.0f;
    model.HoldCores(false);
    EXPECT_TRUE(pending) << "the sphere starts with the pending radius";
    // A real clock is used because the loader is a real thread that the manual clock does not
    // drive. If the ten seconds run out, the loop ends and the ready check fails the test instead
    // of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!e->GetActor()->CheckLoaded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(e->IsActorReady());
    // The model's box measures 60 by 180 by 60, which gives a diagonal of sqrt(39600), about 199.
    // That full diagonal, not half of it, is the bounding radius.
    const float diagonal = std::sqrt(60.0f * 60.0f + 180.0f * 180.0f + 60.0f * 60.0f);
    EXPECT_NEAR(e->GetCollisionBase()->GetBoundingRadius(), diagonal, 0.01f);
    ASSERT_NE(e->GetSceneNode(), nullptr);
    EXPECT_NEAR(e->GetSceneNode()->GetRadius(), diagonal, 0.01f);
    // The entity stands at (100, 0, 0) and the query sphere has radius 1. At z = 250 it would
    // touch the pending sphere of 400 but not the new one of about 199, so a hit here would mean
    // the tree still held the old size.
    graph.CollectInRangeAll(D3DXVECTOR4(100.0f, 0, 250.0f, 1.0f));
    EXPECT_TRUE(graph.GetRangeResults().empty()) << "the old sphere is gone from the tree";
    // A distance of 150 lies inside the new radius of about 199, so the entity must still be in
    // the tree after the resize.
    graph.CollectInRangeAll(D3DXVECTOR4(100.0f, 0, 150.0f, 1.0f));
    ASSERT_EQ(graph.GetRangeResults().size(), 1u);
    EXPECT_EQ(graph.GetRangeResults()[0], static_cast<SceneGraphEntity*>(e))
        << "the new one finds the entity";
}

TEST_F(EntityWorld, KindsWithoutAnActorCarryTheDefaultRadiiUntilAModelOfTheirTypeIsKnown) {
    // The last two numbers are the script's collision radius of 40 and bounding radius of 300,
    // which must stay hidden until a model of the type is known.
    for (uint32_t type : {0xC0001u, 0x110001u}) AddScript(type, "", 40.0f, 300.0f);  // effect, ambient sound
    // Sets up an entity without factory or graph. The returned base is reached through the entity,
    // so it is read while that entity is still in scope.
    auto setUp = [](EntityObjectClass& e, uint32_t type) {
        const HalixID2 id(type, 1);
        const D3DXVECTOR3 zero(0, 0, 0), one(1, 1, 1);
        e.Setup(&id, "object", &zero, &zero, &one, 0, StateID(0x60006));
        return e.GetCollisionBase();
    };
    // Kinds 12, 17 and 13. The fixture has already added the script of the last one.
    for (uint32_t type : {0xC0001u, 0x110001u, 0xD0001u}) {
        EntityObjectClass e;
        const EntityCollisionBase* base = setUp(e, type);
        ASSERT_NE(base, nullptr) << std::hex << type;
        EXPECT_TRUE(base->m_bPending) << std::hex << type;
        // 1000 and 2000 are the defaults; the scripts' 40 and 300 are known by now but do not
        // apply while the base is pending.
        EXPECT_EQ(base->GetCollisionRadius(), 1000.0f) << std::hex << type;
        EXPECT_EQ(base->GetBoundingRadius(), 2000.0f) << std::hex << type;
    }
    // Once a model of the type has loaded, the script's extents apply.
    db.RegisterModelBounds(0xC0001, ActorBounds{{-1, 0, -1}, {1, 2, 1}, {-1, 0, -1}, {1, 2, 1}});
    // A fresh entity is set up after the registration, so its base is worked out with the bounds
    // in place.
    EntityObjectClass later;
    const EntityCollisionBase* base = setUp(later, 0xC0001);
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->m_bPending);
    // The script's 40 applies, not a value from the registered box, which reaches just from -1 to
    // 1 in x and z.
    EXPECT_EQ(base->GetCollisionRadius(), 40.0f);
    EXPECT_EQ(base->GetBoundingRadius(), 300.0f);
}

TEST_F(EntityWorld, AModelWithoutBoxesIsNamedOnceAndGetsTheDefaultBoxes) {
    std::vector<std::string> logged;
    SetClientLogSink([&logged](std::string_view line) { logged.emplace_back(line); });
    // The log remembers what it has already named across tests, so it is reset or an earlier test
    // could swallow the expected line.
    ResetClientLogOnceForTesting();
    const ActorBounds none{};
    const ModelBoundsRecord* loaded = db.RegisterModelBounds(0x60007, none, "tree.gbf", "\\model\\tree");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_CollMin, D3DXVECTOR3(-50, -50, -50));
    EXPECT_EQ(loaded->m_BoxMax, D3DXVECTOR3(50, 200, 50));
    // A model that never loaded names nothing; the type keeps the defaults silently.
    db.RegisterModelBounds(0x60008, none);
    // The same type and model as the first registration: the line must not be logged again, so the
    // count below stays at 1.
    db.RegisterModelBounds(0x60007, none, "tree.gbf", "\\model\\tree");
    SetClientLogSink(nullptr);
    ASSERT_EQ(logged.size(), 1u);
    // 393223 is 0x60007 in decimal; the message names the whole type, kind included.
    EXPECT_NE(
        logged[0].find("CollisionBox cannot be null (type:393223, model:tree.gbf \\model\\tree) ,set it!!"),
        std::string::npos);
    // An actor-drawn type without bounds has no extents: the engine error, no values.
    HalixID2 id(0x40099, 1);
    // Type 0x40099 has neither a script nor registered bounds in this test.
    EntityObjectClass lost;
    lost.Setup(&id, "lost", nullptr, nullptr, nullptr, 0, StateID(0x60006));
    // Seven is a marker value: finding it unchanged after the call shows that a failed computation
    // does not write to the output.
    D3DXVECTOR3 mn(7, 7, 7), mx(7, 7, 7);
    float coll = 7.0f, bound = 7.0f;
    EXPECT_FALSE(db.ComputeCollisionExtents(&lost, &mn, &mx, &coll, &bound));
    EXPECT_EQ(coll, 7.0f);
}

TEST_F(EntityWorld, PoolsGrowByThirtyAndPetsAreNeverPooled) {
    CEntityPoolBase* players = factory.GetPool(CEntityFactory::kPlayerPool);
    while (players->FreeCount() > 0) delete players->Alloc();
    // The loop above has emptied the pool, so this allocation has to make it grow.
    EntityObjectClass* extra = players->Alloc();
    // 30 is what remains free after the extra object has been handed out.
    EXPECT_EQ(players->FreeCount(), 30);
    delete extra;
    // Taken as the baseline because a pet must not be drawn from the monster pool; the count has
    // to be the same after the allocation.
    int monsters = factory.GetPool(CEntityFactory::kMonsterPool)->FreeCount();
    HalixID2 pet(0x1B0001, 5);
    EntityObjectClass* p = EntityTemplateDb::AllocEntityObject(&pet);
    EXPECT_EQ(factory.GetPool(CEntityFactory::kMonsterPool)->FreeCount(), monsters);
    delete p;
}

TEST_F(EntityWorld, TheLivingUpdateLaysTheDeadAndGroundAlignedMonstersAlongTheSlope) {
    // Ground rising along x up to x = 25600 and flat beyond, under physics.
    TerrainSystemClass terrain{10};
    // With cells of 100 units and 50 units of height per cell, the ground rises one for every two.
    // Cell 50 lies at x = 5000 and height 2500; from cell 256, x = 25600, the height stays 12800.
    // The two test positions below lie exactly on that ground.
    terrain.SetCellSize(100.0f);
    terrain.SetViewRange(16);
    terrain.SetPageCounts(16, 16);
    terrain.SetPageInSlot(0, new TerrainPage(0, 0, 100.0f, testsupport::SyntheticPageHeights([](int i, int) {
                                                 return 50.0f * static_cast<float>(std::min(i, 256));
                                             })));
    PhysicsClass physics;
    const D3DXVECTOR3 onSlope(5000.0f, 2500.0f, 5000.0f), onFlat(40000.0f, 12800.0f, 5000.0f);
    for (uint32_t type : {0x40002u, 0x50002u}) {
        AddScript(type);
        // FindScript returns a const script, so the test casts to set the field. It has to be done
        // before the entities are updated, as the update follows the script's value.
        const_cast<EntityScript*>(EntityTemplateDb::FindScript(type))->m_Value4 = 2;  // align to the ground
    }
    // Rows pair a type and state with whether the slope form is expected. 0x40002 and 0x50002 are
    // the types whose script has just been changed.
    struct Case {
        uint32_t type, state;
        bool slope;
    } cases[] = {{0x40001, 0x80002, true},    // a dead monster
                 {0x50001, 0x80002, true},    // a dead NPC
                 {0x40002, 0x60006, true},    // a living monster whose script asks for it
                 {0x40001, 0x60006, false},   // a living monster whose script does not
                 {0x50002, 0x60006, false}};  // only monsters and pets take the script's word
    uint32_t serial = 1;
    for (const Case& c : cases) {
        EntityObjectClass* e = Create(c.type, serial++, c.state);
        e->SetPosition(onSlope);
        e->Update();
        const auto* inst = testsupport::FakeActorModel::I(e->GetActor()->GetActorInstance());
        EXPECT_EQ(inst->groundUpdates, c.slope ? 1 : 0) << std::hex << c.type << " in " << c.state;
        // The slope form counts as an ordinary update too, so one Update gives 1 here whichever
        // way the actor was laid.
        EXPECT_EQ(inst->updates, 1);
        if (c.slope) {
            // A rise of one in two has the normal (-0.5, 1, 0) scaled to length 1, so x is about
            // -0.45; on flat ground it would be 0.
            EXPECT_LT(inst->groundNormal.x, -0.3f) << "tilted along the slope";
        }
    }

    // The ground is probed on one update in ten: off the slope the old normal stays for nine updates.
    EntityObjectClass* dead = Create(0x40001, serial++, 0x80002);
    // The first update, on the slope, probes the ground and stores the normal that the following
    // ones are measured against.
    dead->SetPosition(onSlope);
    dead->Update();
    dead->SetPosition(onFlat);
    const auto* inst = testsupport::FakeActorModel::I(dead->GetActor()->GetActorInstance());
    for (int i = 0; i < 9; ++i) {
        dead->Update();
        // i + 2 is the number of the update, counted from the entity's first: the loop covers
        // updates 2 to 10.
        EXPECT_LT(inst->groundNormal.x, -0.3f) << "update " << i + 2;
    }
    dead->Update();
    EXPECT_NEAR(inst->groundNormal.x, 0.0f, 1e-4f) << "the tenth update probes again";
    EXPECT_NEAR(inst->groundNormal.y, 1.0f, 1e-4f);
    // 1 + 9 + 1 = 11. The slope form is used on each of these updates; just the probing of the
    // ground is spaced out.
    EXPECT_EQ(inst->groundUpdates, 11);
}

TEST_F(EntityWorld, TheCreationRecordFillsLevelPointsAndAttributes) {
    auto* e = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    EntityCreateInfo r;
    r.m_Level = 41;
    // Points above the maximum are kept as sent, while the negative mana below is raised to 0; the
    // two directions are treated differently on purpose of the checks that follow.
    r.m_nHP = 150;
    r.m_nMaxHP = 100;
    r.m_nMP = -3;
    r.m_nMaxMP = 60;
    r.m_StatX1 = 7;
    r.m_StatX2 = -8;
    r.m_StatA7 = 17;
    r.m_StatA8 = 18;
    // Fills the six array entries with 11 to 16. With the separate fields A7 = 17 and A8 = 18, the
    // eight stored attributes must read 11 to 18 in order.
    for (int i = 0; i < 6; ++i) r.m_StatA[i] = static_cast<int16_t>(11 + i);
    e->FillStatsFromCreateRecord(&r);
    const EntityStatRecord& s = *e->GetStats();
    EXPECT_EQ(s.m_Level, 41);
    EXPECT_EQ(e->GetEffectiveLevel(), 41) << "no skill state, no bonus";
    EXPECT_EQ(e->GetHP(), 150) << "not brought under the maximum";
    EXPECT_EQ(e->GetMaxHP(), 100);
    EXPECT_EQ(e->GetMP(), 0);
    EXPECT_EQ(e->GetMaxMP(), 60);
    EXPECT_EQ(s.m_X1, 7);
    EXPECT_EQ(s.m_X2, -8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.m_A[i], 11 + i) << "A" << i + 1;
}

TEST_F(EntityWorld, LifeManaSequenceAndStatBlock) {
    auto* e = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    // The arguments are a kind, a sequence number, life and mana. Kinds 1 and 2 below are accepted
    // when the sequence is not older than the last one taken, here 10.
    e->ApplyLifeMana(2, 10, 50, 40);
    EXPECT_EQ(e->GetHP(), 50);
    e->ApplyLifeMana(2, 9, 70, 70);
    EXPECT_EQ(e->GetHP(), 50) << "older sequence refused";
    e->ApplyLifeMana(1, 10, -5, 30);
    EXPECT_EQ(e->GetHP(), 0) << "same sequence accepted, clamped at 0";
    e->ApplyLifeMana(4, 3, 80, 80);
    EXPECT_EQ(e->GetHP(), 80) << "kind 4 applies whatever the check says";
    // Kind 4 came with sequence 3 and was applied, yet the stored number did not go back;
    // otherwise older messages would be accepted again.
    EXPECT_EQ(e->GetLifeManaSequence(), 10u);
    // Kind 5 changes no life, even with a sequence as new as 99.
    e->ApplyLifeMana(5, 99, 1, 1);
    EXPECT_EQ(e->GetHP(), 80);

    // The display scale's target is clamped to 0.5-2.0, and the drawn scale steps onto it.
    for (auto [in, out] : {std::pair{3.0f, 2.0f}, {0.1f, 0.5f}, {1.5f, 1.5f}, {std::nanf(""), 1.5f}}) {
        // The order of the pairs matters: the NaN comes last and must leave the target at 1.5, the
        // value set by the pair before it.
        e->SetTargetDisplayScale(in);
        EXPECT_EQ(e->GetTargetDisplayScale(), out) << in;
    }
    e->SetTargetDisplayScale(1.12f);
    // Forty steps are more than enough to arrive; further steps must leave the scale resting on
    // the target and not swing around it.
    for (int i = 0; i < 40; ++i) e->StepDisplayScale();
    EXPECT_FLOAT_EQ(e->GetDisplayScale(), 1.12f) << "a partial last step lands on the target";

    // Stat block written field by field: A1, A2, A5, A3, A4, A6 order and the point clamps.
    ByteWriter w;
    // The block holds the attributes in the order A1, A2, A5, A3, A4, A6, so the third value
    // written, 13, must arrive in m_A[4], and 14 and 15 in m_A[2] and m_A[3].
    for (int16_t v : {11, 12, 13, 14, 15, 16}) w.I16(v);
    for (int i = 0; i < 7; ++i) w.I16(static_cast<int16_t>(100 + i));
    // The first 32-bit value, 60, is the life maximum and the second, 500, the mana maximum. Six
    // and seven 16-bit values, these 20 bytes and four single bytes add up to 12 + 14 + 20 + 4 =
    // 50.
    w.I32(60).I16(-2).I32(500).I16(3).I16(4).I16(0).I16(5).I16(-6);
    for (uint8_t f : {1, 2, 3, 4}) w.U8(f);
    ASSERT_EQ(w.Bytes().size(), 50u);
    e->ApplyStatBlock(reinterpret_cast<const uint8_t*>(w.Bytes().data()), w.Bytes().size());
    const EntityStatRecord& s = *e->GetStats();
    EXPECT_EQ(s.m_A[0], 11);
    EXPECT_EQ(s.m_A[1], 12);
    EXPECT_EQ(s.m_A[4], 13);
    EXPECT_EQ(s.m_A[2], 14);
    EXPECT_EQ(s.m_A[3], 15);
    EXPECT_EQ(s.m_A[5], 16);
    EXPECT_EQ(s.m_W1, -2);
    EXPECT_EQ(s.m_W3, -6);
    EXPECT_EQ(s.m_F[3], 4);
    // Life stood at 80 from the kind 4 message above, so the new maximum of 60 cuts it.
    EXPECT_EQ(e->GetHP(), 60) << "lowered to the new maximum";
    EXPECT_EQ(e->GetMP(), 80) << "a larger maximum leaves the points";
    e->ApplyStatBlock(reinterpret_cast<const uint8_t*>(w.Bytes().data()), 49);
    EXPECT_EQ(e->GetHP(), 60) << "a short block is ignored";
}

TEST_F(EntityWorld, RenderDistanceAndAnimationEndMessage) {
    auto* near = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    // The monster stands at x = 100, so the viewer is 8999.9 away and it is drawn. At exactly 9000
    // below it is not: the limit itself is outside.
    NetEntityClass2::SetViewerPosition(D3DXVECTOR3(100.0f + 8999.9f, 0, 0));
    near->Update();
    near->Render(1, 0, 0, 0);
    EXPECT_EQ(near->GetRenderCount(), 1);
    NetEntityClass2::SetViewerPosition(D3DXVECTOR3(100.0f + 9000.0f, 0, 0));
    near->Render(1, 0, 0, 0);
    EXPECT_EQ(near->GetRenderCount(), 1);
    auto* statue = static_cast<NetEntityClass2*>(Create(0x470001, 2));
    // The statue, serial 2, stands at x = 200, so the viewer is 20000 away, more than twice the
    // monster's limit, and it is still drawn.
    NetEntityClass2::SetViewerPosition(D3DXVECTOR3(20200.0f, 0, 0));
    statue->Render(1, 0, 0, 0);
    EXPECT_EQ(statue->GetRenderCount(), 1);
    // The viewer position is static and would carry over into later tests.
    NetEntityClass2::SetViewerPosition(D3DXVECTOR3(0, 0, 0));

    // An animation that has run to its end sends 770 to the entity itself.
    struct EndWatcher : HalixMonsterClass {
        // Counts the end message and then hands the event to NetEntityClass2, so the normal state
        // handling still runs. The message pointer is tested first, since an event may come
        // without one.
        bool HandleStateEvent(int event, EntityMessage* m, StateID* s) override {
            if (event == kStateEventMessage && m && m->m_nMessage == kMsgAnimationEnd) ++ends;
            return NetEntityClass2::HandleStateEvent(event, m, s);
        }
        int ends = 0;
    };
    auto* w = new EndWatcher;
    HalixID2 id(0x40001, 50);
    w->Setup(&id, "w", nullptr, nullptr, nullptr, 0, StateID(0x60006));
    // The message is addressed by key, so the watcher must be in the graph, and delivery to the
    // scene switched on, before the update that sends it.
    graph.AddEntity(w);
    DeliverEntityMessagesToScene(router);
    // The fake model reports an ended animation while this is 1. It is a setting of the whole
    // model layer, so it is put back straight after the single update.
    model.m_UpdateResult = 1;
    w->Update();
    model.m_UpdateResult = 0;
    EXPECT_EQ(w->ends, 1);
    // The watcher was made with new and not by the factory, so it leaves the graph first and is
    // then deleted by the test; the other order would leave the graph a dangling pointer.
    graph.RemoveEntity(w);
    delete w;
}

TEST_F(EntityWorld, ActorsStandingInALargeStaticShadowAreDrawnDarker) {
    // A tower whose projected shadow falls on flat ground, one monster at its foot and one away.
    struct Tower : SceneGraphEntity {
        // A minimal scene entity with a key of kind 7 and a bounding radius of 400, large enough
        // to cast a static shadow. It claims a loaded actor below, so the shadow manager accepts
        // it without a real model.
        explicit Tower(const D3DXVECTOR3& p) : key(7u << 16, 1), position(p), collision(0) {
            collision.m_fBoundingRadius = 400.0f;
        }
        const HalixID2& GetSceneKey() const override { return key; }
        const D3DXVECTOR3& GetScenePosition() const override { return position; }
        void SetScenePosition(const D3DXVECTOR3& p) override { position = p; }
        D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3&) override { return &rotation; }
        uint32_t GetSceneKindClass() const override { return 0x22; }
        EntityCollisionBase* GetSceneCollision() const override { return &collision; }
        bool HasSceneActor() const override { return true; }
        bool IsSceneActorLoaded() const override { return true; }
        bool GetSceneActorWorld(D3DXMATRIX* out) const override {
            D3DXMatrixTranslation(out, position.x, position.y, position.z);
            return true;
        }
        bool RenderSceneActorAs(int) override { return true; }
        HalixID2 key;
        D3DXVECTOR3 position, rotation{0, 0, 0};
        // Mutable because the const getter above hands out a non-const pointer to it.
        mutable EntityCollisionBase collision;
    };
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    TerrainSystemClass terrain{10};
    terrain.SetCellSize(100.0f);
    terrain.SetViewRange(16);
    terrain.SetPageCounts(16, 16);
    terrain.SetPageInSlot(
        0, new TerrainPage(0, 0, 100.0f, testsupport::SyntheticPageHeights([](int, int) { return 50.0f; })));
    PhysicsClass physics;
    HalixCamera* camera = headless.system->GetCamera();
    camera->SetProjection(camera->GetFov(), 800.0f, 600.0f, 10.0f, 40000.0f);
    const D3DXVECTOR3 foot(20000.0f, 50.0f, 10000.0f);
    camera->SetLookAt(foot.x, foot.y + 3000.0f, foot.z - 3000.0f, foot.x, foot.y, foot.z);
    // The frustum is worked out from the camera's projection and view, so it is updated after both
    // have been set.
    camera->GetFrustum()->Update(*camera);
    graph.SetCameraForTesting(camera);
    CStaticProjectShadowManager shadows(headless.system.get());
    Tower tower(foot);
    graph.AddEntity(&tower);
    EntityObjectClass* under = Create(0x40001, 1);
    EntityObjectClass* away = Create(0x40001, 2);
    // The entities were entered in the graph at the places Create gave them. Taking them out
    // before the move and adding them again puts their scene nodes at the new positions.
    for (EntityObjectClass* e : {under, away}) graph.RemoveEntity(e);
    under->SetScenePosition(foot);
    away->SetScenePosition(foot + D3DXVECTOR3(2000.0f, 0.0f, 0.0f));
    graph.AddEntity(under);
    graph.AddEntity(away);
    shadows.RegisterVisible({&tower});
    // Drawn as the scene graph draws its visible entities, the viewer (the local player) near.
    NetEntityClass2::SetViewerPosition(foot);
    for (EntityObjectClass* e : {under, away}) {
        e->Update();
        e->SceneRender(1, 0, 0, 0);
    }
    // Both monsters were drawn in the same way; 255 is the plain brightness and 127 about half of
    // it, so the difference comes from the shadow at the tower's foot.
    EXPECT_EQ(testsupport::FakeActorModel::I(under->GetActor()->GetActorInstance())->brightness, 127);
    EXPECT_EQ(testsupport::FakeActorModel::I(away->GetActor()->GetActorInstance())->brightness, 255);
    // Special passes (the reflection's) draw plain.
    under->SceneRender(1, 0, 18, 0);
    EXPECT_EQ(testsupport::FakeActorModel::I(under->GetActor()->GetActorInstance())->brightness, 255);
    // The plain draw of the special pass must not stick: the next normal draw is shaded again.
    under->SceneRender(1, 0, 0, 0);
    EXPECT_EQ(testsupport::FakeActorModel::I(under->GetActor()->GetActorInstance())->brightness, 127);
    // Without the static shadows (their switch off) nobody is shaded.
    shadows.SetEnabled(false);
    under->SceneRender(1, 0, 0, 0);
    EXPECT_EQ(testsupport::FakeActorModel::I(under->GetActor()->GetActorInstance())->brightness, 255);
    // The tower lives on the stack while the graph belongs to the fixture and ends later, so it
    // has to be taken out here.
    graph.RemoveEntity(&tower);
    NetEntityClass2::SetViewerPosition(D3DXVECTOR3(0, 0, 0));
}

// Ground shadows: shadow mode 1 only, the server-driven kinds, near the camera, ten a frame, none for a
// hidden entity, and a player's only while the world marks it.
TEST_F(EntityWorld, GroundShadowsFollowTheShadowModeKindsRangeCapAndHiding) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    HalixClientShadowClass shadows(headless.system.get());
    ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, *headless.system, 16, 5.0f, 255));
    TerrainSystemClass terrain{10};
    terrain.SetCellSize(100.0f);
    HalixCamera* camera = headless.system->GetCamera();
    camera->SetProjection(camera->GetFov(), 800.0f, 600.0f, 10.0f, 40000.0f);
    camera->SetLookAt(0.0f, 3000.0f, -3000.0f, 0.0f, 0.0f, 0.0f);
    camera->GetFrustum()->Update(*camera);
    // The hook reads this variable by reference, so the test changes the shadow mode by assigning
    // to it.
    int mode = 1;
    SceneGraphClass::Hooks().renderMode = [&] { return mode; };
    // Names the one entity that the hook reports as hidden; null hides nobody.
    const EntityObjectClass* hidden = nullptr;
    GetNetEntityStateHooks().hasEffectFromSet = [&](const NetEntityClass2* e, char set) {
        return set == 'A' && e == hidden;
    };
    // One frame: each entity updated in turn, the count of shadows queued, then the queue drawn.
    auto frame = [&](const std::vector<EntityObjectClass*>& entities) {
        // Update is what queues a shadow. The count is read before Render, which ends the frame
        // and leaves an empty queue for the next one.
        for (EntityObjectClass* e : entities) e->Update();
        const int queued = shadows.GetPatchCount();
        shadows.Render({});
        return queued;
    };
    auto at = [](EntityObjectClass* e, float x, float z) {
        e->SetPosition(D3DXVECTOR3(x, 0.0f, z));
        return e;
    };
    EntityObjectClass* monster = at(Create(0x40001, 1), 0, 0);
    EntityObjectClass* pet = at(Create(0x3E0001, 2), 100, 0);
    EntityObjectClass* trap = at(Create(0x410001, 3), 200, 0);
    EntityObjectClass* player = at(Create(0x30104, 4), 300, 0);
    // About 5800 units from the camera, against about 4200 for the monster at the origin. The
    // check below proves that it is in view, so distance alone is what leaves it without a shadow.
    EntityObjectClass* far = at(Create(0x40001, 5), 0, 2000);
    ASSERT_TRUE(monster && pet && trap && player && far);
    ASSERT_TRUE(monster->IsInCameraFrustum() && far->IsInCameraFrustum());

    // Of the five, the trap is not a server-driven kind, the player has not been marked and the
    // last monster is too far away.
    EXPECT_EQ(frame({monster, pet, trap, player, far}), 2) << "the monster and the item pet";
    player->SetCastShadow(true);
    EXPECT_EQ(frame({player}), 1);
    EXPECT_EQ(frame({player}), 0) << "the mark lasts one frame";
    hidden = monster;
    EXPECT_EQ(frame({monster, pet}), 1);
    hidden = nullptr;
    mode = 2;
    EXPECT_EQ(frame({monster, pet}), 0) << "projected shadows instead";
    mode = 1;
    std::vector<EntityObjectClass*> crowd;
    // Serials 10 to 21 keep clear of the five entities above. All twelve are near enough and in
    // view, so the cap of ten is what drops two.
    for (uint32_t i = 0; i < 12; ++i) crowd.push_back(at(Create(0x40001, 10 + i), 20.0f * i, 300));
    EXPECT_EQ(frame(crowd), 10);

    // Both hooks refer to locals of this test, so they are cleared before those go out of scope.
    SceneGraphClass::Hooks().renderMode = nullptr;
    GetNetEntityStateHooks().hasEffectFromSet = nullptr;
}

// A count of 0 starts a recoil, the count then rises by one per tick, and -1 stands for no recoil.
TEST_F(EntityWorld, AHitRecoilThrowsTheDrawnActorOnFourShakeTicksThenStops) {
    auto* e = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    const D3DXVECTOR3 at = e->GetPosition();
    auto* inst = testsupport::FakeActorModel::I(e->GetActor()->GetActorInstance());
    // Moves the clock, updates the actor and returns how far the drawn model stands from the
    // entity along z.
    const auto drawnZ = [&](double advance) {
        clock.Advance(advance);
        e->UpdateAnimatedActor(true);
        EXPECT_EQ(e->GetPosition(), at) << "the entity itself stays put";
        EXPECT_EQ(inst->position.x, at.x);
        return inst->position.z - at.z;
    };
    e->SetRecoilCount(0.0f);
    EXPECT_EQ(drawnZ(0.0), 0.0f) << "no tick yet";
    // Ticks come 30 a second: odd ticks forward along the heading, even ones back.
    EXPECT_EQ(drawnZ(0.035), 5.0f);
    // A tick lasts 1/30 s, about 0.033, so 0.035 crosses one. Summed up, the calls reach 0.035,
    // 0.07, 0.08, 0.105 and 0.14 s, which gives tick 1, tick 2, none, tick 3 and tick 4.
    EXPECT_EQ(drawnZ(0.035), -5.0f);
    EXPECT_EQ(drawnZ(0.01), 0.0f) << "a frame without a tick";
    EXPECT_EQ(drawnZ(0.025), 5.0f);
    EXPECT_EQ(drawnZ(0.035), -5.0f);
    EXPECT_EQ(e->GetRecoilCount(), 4.0f);
    EXPECT_EQ(drawnZ(0.035), 0.0f) << "four ticks end it";
    EXPECT_EQ(e->GetRecoilCount(), -1.0f);

    // Once shaking, one that sees no tick for 0.4 s ends as well.
    e->SetRecoilCount(0.0f);
    EXPECT_EQ(drawnZ(0.0), 0.0f);
    // The ticks run on the shared clock and do not restart with the recoil: the sum is now 0.21 s,
    // tick 6, which is even, so this recoil begins backwards.
    EXPECT_EQ(drawnZ(0.035), -5.0f);
    EXPECT_EQ(drawnZ(0.41), 0.0f);
    EXPECT_EQ(e->GetRecoilCount(), -1.0f);
}

TEST_F(EntityWorld, SwingAndStruckTiming) {
    auto* e = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    CAniSFManager* sf = e->GetAniSF();
    model.m_Events["GenStruckEffect"] = {30, 60, 90};
    struct Poll {
        // The polls must run in this order, as the manager remembers which events it has reported.
        // An event fires slightly early: 29 already reports the one at 30, and 88 the one at 90.
        // Phase 1 means that more hits follow, 2 is the last, and 95 finds none left.
        float progress;
        int phase;
    } polls[] = {{10, 0}, {29, 1}, {61, 1}, {88, 2}, {95, 0}};
    for (const Poll& p : polls) {
        model.m_Progress = p.progress;
        EXPECT_EQ(sf->CheckNearHitTempo(nullptr), p.phase) << p.progress;
    }
    // No struck events: threshold 90, or 65 for a kind-1 action other than 289.
    model.m_Events.clear();
    // Forgets the events and hits of the earlier swing, which would otherwise still count.
    sf->Reset();
    // 70 lies between the two thresholds, so the same progress gives no hit for action 289, held
    // to 90, and a hit for action 300, held to 65.
    model.m_Progress = 70;
    NetCommandRecord r;
    r.m_FirstWord = 1;
    r.m_ActionId = 289;
    r.m_ActionKind = 1;
    EXPECT_EQ(sf->CheckNearHitTempo(&r), 0);
    r.m_ActionId = 300;
    EXPECT_EQ(sf->CheckNearHitTempo(&r), 2);
    sf->SetNearHitPhase(3);
    // A phase of 3 set from outside is returned as it stands, without a new look at the progress.
    EXPECT_EQ(sf->CheckNearHitTempo(&r), 3);
    // More than ten events: the first ten are kept, nothing is written past them.
    sf->Reset();
    model.m_Events["GenStruckEffect"] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
    // Progress 3 is just short of the first event at 5 and already reports it, with phase 1
    // because more events follow.
    model.m_Progress = 3;
    EXPECT_EQ(sf->CheckNearHitTempo(nullptr), 1);
    EXPECT_EQ(sf->GetStruckCount(), 10);
    // Swing: without the event only above 20 percent; progress 100 never triggers.
    model.m_Events.clear();
    model.m_Progress = 20;
    // The limit is exclusive: exactly 20 gives nothing and 21 triggers.
    EXPECT_EQ(sf->CheckItemSwingSoundHitTempo(), 0);
    model.m_Progress = 21;
    EXPECT_EQ(sf->CheckItemSwingSoundHitTempo(), 2);
    model.m_Events["GenItemSwingSound"] = {40};
    model.m_Progress = 100;
    EXPECT_EQ(sf->CheckItemSwingSoundHitTempo(), 0);
    // Just short of the event at 40, which is reported slightly early like a hit.
    model.m_Progress = 38;
    EXPECT_EQ(sf->CheckItemSwingSoundHitTempo(), 2);
}

// The pet's model part follows its look variant (the level byte of its stat record): once at spawn,
// and again whenever a look upgrade raises the byte (the idle update applies it).
TEST_F(EntityWorld, AnItemPetShowsTheLookOfItsGrowingVariant) {
    std::vector<std::pair<int32_t, int32_t>> changes;
    ItemPetHooks& hooks = GetItemPetHooks();
    // Records the variant before and after each change, so a repeated or missing change shows in
    // the list.
    hooks.changePartVariant = [&](int32_t, HalixActorInst*, int32_t from, int32_t to, const CItemScript*) {
        changes.push_back({from, to});
    };
    auto* pet = dynamic_cast<ItemPetEntity*>(Create(0x3E0001, 1));
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(pet->IsActorReady());
    ASSERT_NE(pet->GetStats(), nullptr);
    // Set before the first update event, so the first variant applied is 1 and not whatever the
    // creation record left.
    pet->GetStats()->m_Level = 1;
    pet->ProcessUpdateEvent();
    // The second event with the same level must add nothing to the list; the same holds for the
    // pair after the rise to 3.
    pet->ProcessUpdateEvent();
    pet->GetStats()->m_Level = 3;
    pet->ProcessUpdateEvent();
    pet->ProcessUpdateEvent();
    // The first change starts from -1, the value that stands for no variant applied yet. The jump
    // from 1 to 3 is a single change without a stop at 2.
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{-1, 1}, {1, 3}}));
    hooks.changePartVariant = nullptr;
}

// The plain actor update: the actor is placed and animated without the slope form, an animation at
// its end sends 770 to the entity, and entities without an animated actor are left alone; the plain
// draw draws the actor once.
TEST_F(EntityWorld, ThePlainActorUpdateAndDraw) {
    auto* monster = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    ASSERT_TRUE(monster->IsActorReady());
    auto* inst = testsupport::FakeActorModel::I(monster->GetActor()->GetActorInstance());
    // Set-up may already have touched the counters, so the checks below compare against these
    // starting values.
    const int updates = inst->updates, ground = inst->groundUpdates, renders = inst->renders;
    monster->UpdateActor();
    EXPECT_EQ(inst->updates, updates + 1);
    EXPECT_EQ(inst->groundUpdates, ground) << "no slope alignment";
    EXPECT_TRUE(monster->IsActorUpdated());
    monster->RenderActor();
    EXPECT_EQ(inst->renders, renders + 1);

    struct EndWatcher : HalixMonsterClass {
        bool HandleStateEvent(int event, EntityMessage* m, StateID* s) override {
            if (event == kStateEventMessage && m && m->m_nMessage == kMsgAnimationEnd) ++ends;
            return NetEntityClass2::HandleStateEvent(event, m, s);
        }
        int ends = 0;
    };
    auto watcher = std::make_unique<EndWatcher>();
    HalixID2 id(0x40001, 50);
    watcher->Setup(&id, "w", nullptr, nullptr, nullptr, 0, StateID(0x60006));
    graph.AddEntity(watcher.get());
    DeliverEntityMessagesToScene(router);
    model.m_UpdateResult = 1;
    watcher->UpdateActor();
    model.m_UpdateResult = 0;
    EXPECT_EQ(watcher->ends, 1);
    // The unique_ptr frees the watcher at the end of the test while the graph lives on, so it is
    // taken out first.
    graph.RemoveEntity(watcher.get());

    EntityObjectClass* prop = Create(0x60001, 2);  // a static object: no actor update
    ASSERT_NE(prop->GetActor(), nullptr);
    auto* propInst = testsupport::FakeActorModel::I(prop->GetActor()->GetActorInstance());
    const int before = propInst->updates;
    prop->UpdateActor();
    EXPECT_EQ(propInst->updates, before);
}

// The draw pass queues an entity's effects only for the normal pass, within 5000 units of the local
// player (12000 for kind 71), with the actor loaded and opaque and a sphere of 400 around it in view.
TEST_F(EntityWorld, EffectsAreQueuedByTheDrawNearTheLocalPlayerAndInView) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    HalixCamera* camera = headless.system->GetCamera();
    EntityObjectClass* player = Create(0x30104, 1);
    graph.SetLocalPlayerKey(player->GetID());
    auto* monster = static_cast<NetEntityClass2*>(Create(0x40001, 2));
    auto* statue = static_cast<NetEntityClass2*>(Create(0x470001, 3));
    for (EntityObjectClass* e :
         {static_cast<EntityObjectClass*>(monster), static_cast<EntityObjectClass*>(statue)}) {
        ASSERT_TRUE(e->IsActorReady());
        e->GetEffectList()->InsertEffect(std::make_unique<EffectInstance>());
    }
    // Draws the entity once with the local player at the given distance and tells whether its
    // effects were queued. The viewer is put on the entity so the general draw limit cannot
    // interfere, and the list is unregistered first so that an earlier result does not count.
    const auto queued = [&](NetEntityClass2* e, float playerDistance, uint32_t renderType = 0) {
        const D3DXVECTOR3 at = e->GetPosition();
        player->SetPosition(D3DXVECTOR3(at.x, at.y, at.z - playerDistance));
        camera->SetLookAt(at.x, at.y + 1000.0f, at.z - 1000.0f, at.x, at.y, at.z);
        camera->GetFrustum()->Update(*camera);
        NetEntityClass2::SetViewerPosition(at);
        UnregisterEffectList(e->GetEffectList());
        e->Update();
        e->Render(1, 0, renderType, 0);
        return IsEffectListRegistered(e->GetEffectList());
    };
    EXPECT_TRUE(queued(monster, 4999.0f));
    // The limit is exclusive: 4999 is near enough and 5000 is not, and likewise 11999 and 12000
    // for the statue.
    EXPECT_FALSE(queued(monster, 5000.0f));
    EXPECT_FALSE(queued(monster, 100.0f, 9)) << "only the normal pass";
    EXPECT_TRUE(queued(statue, 11999.0f));
    EXPECT_FALSE(queued(statue, 12000.0f));

    // A translucent actor keeps its effects back.
    monster->GetActor()->GetFade().SetTranslucent(true);
    EXPECT_FALSE(queued(monster, 100.0f));
    // Made opaque again so that the next refusal can come from the view alone.
    monster->GetActor()->GetFade().SetTranslucent(false);

    // Out of the camera's view: the camera turned away from the monster.
    const D3DXVECTOR3 at = monster->GetPosition();
    // The player stands on the monster, so distance cannot be the reason for the refusal.
    player->SetPosition(at);
    UnregisterEffectList(monster->GetEffectList());
    // The camera stands 3000 units off on the negative z side and looks further that way, so the
    // monster is behind it. The helper above is not used, because it would turn the camera back to
    // the monster.
    camera->SetLookAt(at.x, at.y + 100.0f, at.z - 3000.0f, at.x, at.y + 100.0f, at.z - 6000.0f);
    camera->GetFrustum()->Update(*camera);
    monster->Render(1, 0, 0, 0);
    EXPECT_FALSE(IsEffectListRegistered(monster->GetEffectList()));

    // Without a local player nothing is queued.
    graph.SetLocalPlayerKey(HalixID2());
    EXPECT_FALSE(queued(monster, 100.0f));
    // The lists belong to the entities, so they leave the draw queue before the entities go.
    UnregisterEffectList(monster->GetEffectList());
    UnregisterEffectList(statue->GetEffectList());
    NetEntityClass2::SetViewerPosition(D3DXVECTOR3(0, 0, 0));
}

// The collision flag of the draw draws the entity's collision shape, when it has one.
TEST_F(EntityWorld, TheCollisionFlagDrawsTheCollisionShape) {
    struct CountingCollision : EntityCollisionBase {
        void RenderBox(SceneGraphEntity* entity) override { drawn.push_back(entity); }
        std::vector<SceneGraphEntity*> drawn;
    } counting;
    auto* monster = static_cast<NetEntityClass2*>(Create(0x40001, 1));
    NetEntityClass2::SetViewerPosition(monster->GetPosition());
    // The entity's own base is kept aside and put back at the end, because the replacement is a
    // local and must not stay attached when the test ends.
    EntityCollisionBase* own = monster->GetCollisionBase();
    monster->SetCollisionBase(&counting);
    monster->Render(1, 0, 0, 0);
    EXPECT_TRUE(counting.drawn.empty());
    // The second argument is the collision flag; the same draw with 0 left the list empty.
    monster->Render(1, 1, 0, 0);
    EXPECT_EQ(counting.drawn, std::vector<SceneGraphEntity*>{monster});
    monster->SetCollisionBase(nullptr);
    monster->Render(1, 1, 0, 0);  // nothing to draw, nothing fails
    monster->SetCollisionBase(own);
    NetEntityClass2::SetViewerPosition(D3DXVECTOR3(0, 0, 0));
}

// "SHOW_SOUND": an ambient sound object prints its sound, ranges and channel over itself.
TEST_F(EntityWorld, TheSoundSwitchPrintsAnAmbientObjectsSoundOverIt) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    HalixCamera* camera = headless.system->GetCamera();
    camera->SetLookAt(0.0f, 500.0f, -1000.0f, 0.0f, 0.0f, 0.0f);
    auto script = std::make_unique<EtcSoundScript>();
    script->m_Text104 = "bird.wav";
    // The script keeps its ranges as raw 32-bit words, so the floats are stored by bit pattern. A
    // plain conversion would store the integer 300, which reads back as a tiny float.
    script->m_Words156[0] = std::bit_cast<uint32_t>(300.0f);
    script->m_Words156[1] = std::bit_cast<uint32_t>(1.5f);
    scripts.RegisterScript(0x110001, std::move(script));
    CVariableManagerClass variables;
    // The instance in place before the test is remembered, since the local variables object must
    // not stay installed after it ends.
    CVariableManagerClass* const before = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(&variables);
    variables.RegisterVariable(std::make_unique<CVariable>("SHOW_SOUND", "0"));
    std::vector<std::string> lines;
    GetEntityKindHooks().debugText = [&](int font, int, int, const std::string& text) {
        EXPECT_EQ(font, 2);
        lines.push_back(text);
    };
    EntityObjectClass sound;
    const HalixID2 id(0x110001, 1);
    const D3DXVECTOR3 origin(0, 0, 0), one(1, 1, 1);
    sound.Setup(&id, "s", &origin, &origin, &one, 0, StateID());
    sound.Render(1, 0, 0, 0);
    EXPECT_TRUE(lines.empty()) << "switched off";
    variables.SetString("SHOW_SOUND", "1");
    // A channel without the playing mark prints (D); once playing is set, the same channel prints
    // (A).
    sound.GetAmbientSound().channel = 7;
    sound.Render(1, 0, 0, 0);
    sound.GetAmbientSound().playing = true;
    sound.Render(1, 0, 0, 0);
    sound.GetAmbientSound().channel = -1;
    sound.GetAmbientSound().playing = false;
    // Three draws give two lines, because the first came with the switch at "0". The ranges are
    // printed with six decimals.
    EXPECT_EQ(lines, (std::vector<std::string>{"bird.wav[300.000000,1.500000] : (D)-(CH:7)",
                                               "bird.wav[300.000000,1.500000] : (A)-(CH:7)"}));
    GetEntityKindHooks().debugText = nullptr;
    CVariableManagerClass::SetInstance(before);
}

}  // namespace

/*
 * Checks how actor models, collision meshes and terrain pages are requested on the test's thread,
 * built by loader threads and handed back. A request returns a key at once, and the tests then
 * poll until the result appears, or suspend loading so that it is built inside the request.
 * Instances of one type share a core, whose holder counts them; releases are queued and take
 * effect later. A fake model counts what is built and can delay or hold a build to force a certain
 * overlap. Hooks set for the whole process must be cleared again before a test ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "entity/ActorCacheManager.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "support/FakeActorModel.h"
#include "support/SyntheticTerrain.h"
#include "tables/AnimationNameTable.h"
#include "tables/CEntityScriptTable.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

// Asks at 5 ms intervals for up to 500 tries, about 2.5 seconds, and once more at the end. It
// returns as soon as the condition holds, so the limit costs time only on a failure. The condition
// runs on the calling thread while the loaders work.
template <class Pred>
bool WaitFor(Pred pred) {
    for (int i = 0; i < 500; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pred();
}

// Gives one monster type and one character type a model file each. The table is registered by raw
// pointer and cleared in the destructor body, while the table member still exists. Tests create
// their caches as locals, so the loader threads have ended before the fake model is destroyed.
struct CacheFixture : ::testing::Test {
    CacheFixture() {
        auto s = std::make_unique<EntityScript>();
        s->m_Text4 = "m_goblin.gbf";
        scripts.RegisterScript(0x40007, std::move(s));
        auto p = std::make_unique<EntityScript>();
        p->m_Text4 = "p_warrior.gbf";
        scripts.RegisterScript(0x30104, std::move(p));
        EntityTemplateDb::SetScriptTable(&scripts);
    }
    ~CacheFixture() override { EntityTemplateDb::SetScriptTable(nullptr); }
    testsupport::FakeActorModel model;
    CEntityScriptTable scripts{""};
    EntityTemplateDb db{nullptr};
};

TEST_F(CacheFixture, TheLoaderBuildsACoreOnceAndASecondInstanceSharesIt) {
    ActorCacheManager cache(false);
    HalixMonsterClass a, b;
    HalixID2 ida(0x40007, 1), idb(0x40007, 2);
    a.Setup(&ida, "a", nullptr, nullptr, nullptr, 0, StateID(0x60006));
    b.Setup(&idb, "b", nullptr, nullptr, nullptr, 0, StateID(0x60006));
    ASSERT_NE(a.GetActor(), nullptr);
    // The two keys share the type but have serials of their own, so one part can be released
    // without touching the other.
    HalixID2 ka = a.GetActor()->GetPartKey(0), kb = b.GetActor()->GetPartKey(0);
    EXPECT_EQ(ka.m_Type, 0x40007u);
    EXPECT_NE(ka.m_ID, kb.m_ID);
    ASSERT_TRUE(WaitFor([&] { return a.IsActorReady() && b.IsActorReady(); }));
    EXPECT_EQ(model.m_CoresBuilt, 1);
    ActorCoreHolder* holder = cache.FindCoreHolder(0x40007, 0);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->InstanceCount(), 2u);
    auto* ia = testsupport::FakeActorModel::I(a.GetActor()->GetActorInstance());
    auto* ib = testsupport::FakeActorModel::I(b.GetActor()->GetActorInstance());
    EXPECT_EQ(ia->core, ib->core);
    EXPECT_TRUE(ia->mixer) << "animation enabled once every part arrived";
    // Which of the two is built first is up to the loader, so the sum is checked and not one
    // particular instance.
    EXPECT_EQ(ia->touches + ib->touches, 1) << "only the instance made from the kept core is touched";
    // The bounds of the loaded core resize the pending collision base.
    EXPECT_NE(db.FindModelBounds(0x40007), nullptr);

    // Releasing the actor queues its part's release; a release of an unknown serial does nothing.
    cache.ReleasePart(HalixID2(0x40007, 999), 0);
    // The actor is deleted by hand, so the entity's pointer must be cleared right after; otherwise
    // the entity would be left with a dangling one.
    delete a.GetActor();
    a.SetActor(nullptr);
    // The release is carried out on the loader thread, so the count has to be polled. The core
    // stays, with the other entity's instance on it.
    ASSERT_TRUE(WaitFor([&] { return holder->InstanceCount() == 1u; }));
    EXPECT_EQ(model.m_InstancesLive, 1);
}

TEST_F(CacheFixture, ASiegeBuildingLoadsTheModelOfEachStatusItsTreeNamesAndShowsItsStatus) {
    for (uint32_t type : {0x320010u, 0x320011u}) {
        auto s = std::make_unique<EntityScript>();
        s->m_Text4 = "__REF_SIEGE_BD_TEMPLATE__";
        scripts.RegisterScript(type, std::move(s));
    }
    // Both door types name the same files: each type still gets cores of its own.
    GetEntityKindHooks().siegeStatusModel = [](uint32_t, uint32_t status) {
        return status == 4 ? std::string("door.gbf") : status == 5 ? std::string("gate.gbf") : std::string();
    };
    ActorCacheManager cache(false);
    CSiegeBuildingObject a, b;
    const HalixID2 ida(0x320010, 0xC0100501), idb(0x320011, 0xC0110502);
    a.Setup(&ida, "door", nullptr, nullptr, nullptr, 1, StateID(0x60006));
    b.Setup(&idb, "door", nullptr, nullptr, nullptr, 1, StateID(0x60006));
    HalixActorClass* actor = a.GetActor();
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->GetPartCount(), 8);
    EXPECT_EQ(actor->GetInstanceIndex(), 4u) << "the first status with a model is shown";
    for (int part = 0; part < 8; ++part)
        EXPECT_EQ(actor->GetPartKey(part).m_ID != 0, part == 4 || part == 5) << "status " << part;
    ASSERT_TRUE(WaitFor([&] { return a.IsActorReady() && b.IsActorReady(); }));

    actor->SetInstanceIndex(4);
    auto* closed = testsupport::FakeActorModel::I(actor->GetActorInstance());
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->core->name, "door.gbf");
    actor->SetInstanceIndex(5);
    auto* open = testsupport::FakeActorModel::I(actor->GetActorInstance());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->core->name, "gate.gbf");
    actor->SetInstanceIndex(2);
    // A status without a model can be selected; the actor then has no instance, and callers must
    // expect null.
    EXPECT_EQ(actor->GetActorInstance(), nullptr) << "no model for that status";

    b.GetActor()->SetInstanceIndex(4);
    auto* other = testsupport::FakeActorModel::I(b.GetActor()->GetActorInstance());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->core, closed->core);
    // Two types with two files each make four cores: sharing goes by type and status, not by file
    // name.
    EXPECT_EQ(model.m_CoresBuilt, 4);
    // The hook is global to the process, so it is cleared for the tests that follow.
    GetEntityKindHooks().siegeStatusModel = nullptr;

    delete a.GetActor();
    a.SetActor(nullptr);
    // The loader thread lets go of each status's instance in its own time.
    EXPECT_TRUE(WaitFor([&] {
        // The holders are still found after their last instance is gone, which is why the count
        // can be read without a null check.
        return cache.FindCoreHolder(0x320010, 4)->InstanceCount() == 0u &&
               cache.FindCoreHolder(0x320010, 5)->InstanceCount() == 0u;
    }));
}

TEST_F(CacheFixture, SuspendingWithAWaitFadesTheScreenOutOnce) {
    // The document frames that run the fade are outside the entity library: counted here.
    int fades = 0;
    // The callback is shared by the whole process and captures a local by reference, so it must be
    // reset before this test returns.
    ActorCache::FadeOut() = [&] { ++fades; };
    ActorCacheManager cache(true);
    cache.SuspendLoading(true, false);
    EXPECT_EQ(fades, 0);
    cache.SuspendLoading(false, true);
    EXPECT_EQ(fades, 0) << "resuming never fades";
    // The first argument suspends or resumes and the second asks for the wait. Of the four
    // combinations only suspending with a wait fades, and once for three caches, not three times.
    cache.SuspendLoading(true, true);
    EXPECT_EQ(fades, 1) << "only the first cache waits";
    cache.SuspendLoading(false, false);
    ActorCache::FadeOut() = nullptr;
}

TEST_F(CacheFixture, SuspendedLoadingBuildsBeforeTheRequestReturns) {
    ActorCacheManager cache(true);
    cache.SuspendLoading(true, false);
    EXPECT_TRUE(cache.IsLoadingSuspended());
    HalixMonsterClass m;
    HalixID2 id(0x40007, 3);
    // With loading suspended the request builds on the calling thread, so the actor is ready on
    // the next line without polling.
    m.Setup(&id, "m", nullptr, nullptr, nullptr, 0, StateID(0x60006));
    EXPECT_TRUE(m.GetActor()->CheckLoaded());
    // A collision model too; and a part built for no entity starts its first animation itself.
    const CollisionMeshHandle mesh = cache.RequestCollisionMesh("nothing.ncl", {0, 0, 0}, {0, 0, 0});
    EXPECT_NE(cache.FindCollisionMesh(mesh.id), nullptr);
    cache.ReleaseCollisionMesh(mesh);
    std::unique_ptr<AnimationNameTable> names;
    // The table is a single shared instance, so one is made only if none exists; the pointer keeps
    // it alive until the test ends.
    if (!AnimationNameTable::GetInstance()) names = std::make_unique<AnimationNameTable>();
    const HalixID2 preview = cache.RequestActorPart(HalixID2(0x30104, 4), false, 20, "p_warrior.gbf", "f",
                                                    {0, 0, 0}, {0, 0, 0}, false, nullptr, 0);
    HalixActorInst* inst = cache.GetPartInstance(preview, 0);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(testsupport::FakeActorModel::I(inst)->playing, "ani_char_stand");
    // Kinds with no named first animation (a mount, an object) start the model's first by index.
    for (uint32_t type : {0x39u, 0x60001u}) {
        const HalixID2 part = cache.RequestActorPart(HalixID2(type, 5), false, 30, "m_v_horse.gbf", "f",
                                                     {0, 0, 0}, {0, 0, 0}, false, nullptr, 0);
        HalixActorInst* built = cache.GetPartInstance(part, 0);
        ASSERT_NE(built, nullptr) << std::hex << type;
        // The whole list is compared, so exactly one animation may have been started.
        EXPECT_EQ(testsupport::FakeActorModel::I(built)->played, std::vector<std::string>{"first animation"});
        EXPECT_TRUE(testsupport::FakeActorModel::I(built)->loop);
    }
    cache.SuspendLoading(false, false);
    EXPECT_FALSE(cache.IsLoadingSuspended());
}

TEST_F(CacheFixture, ConcurrentBuildersOfOneModelShareOneCore) {
    // The delay keeps the first build open for 50 ms. The 5 ms pause below lets the loader get
    // into it before the second request arrives.
    model.m_CoreDelay = std::chrono::milliseconds(50);
    ActorCacheManager cache(false);
    // The loader builds one request while the main thread builds another of the same model at once.
    HalixID2 queued = cache.RequestActorPart(HalixID2(0x40007, 1), false, 30, "m_goblin.gbf", "f", {0, 0, 0},
                                             {0, 0, 0}, false, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The true near the end asks for the part to be built at once on this thread, which makes two
    // threads want the same core. One of them must wait for the other's core instead of building a
    // second.
    HalixID2 now = cache.RequestActorPart(HalixID2(0x40007, 2), false, 30, "m_goblin.gbf", "f", {0, 0, 0},
                                          {0, 0, 0}, true, nullptr, 0);
    ASSERT_TRUE(WaitFor([&] { return cache.GetPartInstance(queued, 0) != nullptr; }));
    EXPECT_NE(cache.GetPartInstance(now, 0), nullptr) << "both instances are found under the one name";
    EXPECT_EQ(model.m_CoresBuilt, 1);
}

TEST_F(CacheFixture, AskingForAPartNeverWaitsForAModelBeingRead) {
    ActorCacheManager cache(false);
    model.HoldCores(true);
    HalixID2 key = cache.RequestActorPart(HalixID2(0x40007, 1), false, 30, "m_goblin.gbf", "f", {0, 0, 0},
                                          {0, 0, 0}, false, nullptr, 0);
    ASSERT_TRUE(WaitFor([&] { return model.m_CoresWaiting == 1; })) << "the loader is reading the model";
    // The main thread asks each frame whether the actor has arrived: the answer must come at once.
    auto asked = std::async(std::launch::async, [&] {
        return cache.GetPartInstance(key, 0) == nullptr && cache.FindCoreHolder(0x40007, 0) != nullptr;
    });
    const bool answered = asked.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    // The hold is lifted before the results are checked: a blocked lookup could otherwise not
    // finish, and get would wait for it without end.
    model.HoldCores(false);
    EXPECT_TRUE(answered) << "a lookup waited for the model";
    EXPECT_TRUE(asked.get()) << "not there yet, its holder listed";
    ASSERT_TRUE(WaitFor([&] { return cache.GetPartInstance(key, 0) != nullptr; }));
    EXPECT_EQ(model.m_CoresBuilt, 1);
}

TEST_F(CacheFixture, ThreeCachesRouteByKindAndAllThreadsJoin) {
    auto cache = std::make_unique<ActorCacheManager>(true);
    // Character kinds on cache 1, every other kind (mounts, objects) on cache 2.
    for (uint32_t kind : {3u, 4u, 5u, 11u, 27u, 49u, 51u, 71u, 76u})
        EXPECT_EQ(cache->CacheForKind(kind), cache->GetCache(0)) << kind;
    // GetCache counts from 0, so index 0 is cache 1, index 1 is cache 2 and index 2 the world
    // cache.
    for (uint32_t kind : {0u, 6u, 50u, 62u, 75u})
        EXPECT_EQ(cache->CacheForKind(kind), cache->GetCache(1)) << kind;
    // Collision models load beside the terrain pages on the world cache.
    const CollisionMeshHandle mesh = cache->RequestCollisionMesh("nothing.ncl", {0, 0, 0}, {0, 0, 0});
    // The handle carries the address of the cache that made it, which tells a release where the
    // model belongs.
    EXPECT_EQ(mesh.owner, reinterpret_cast<uintptr_t>(cache->GetCache(2)));
    cache->ReleaseCollisionMesh(mesh);
    cache->RequestActorPart(HalixID2(0x30104, 1), false, 20, "p_warrior.gbf", "f", {0, 0, 0}, {0, 0, 0},
                            false, nullptr, 0);
    ASSERT_TRUE(WaitFor([&] { return cache->FindCoreHolder(0x30104, 0) != nullptr; }));
    EXPECT_EQ(cache->GetCache(1)->CoreCount(), 0u);
    // Stops are signalled and joined well before the loaders' idle rest would end.
    auto start = std::chrono::steady_clock::now();
    // The destructor joins the loader threads, so timing it shows that they are woken instead of
    // sleeping out their rest.
    cache.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(CacheFixture, TerrainPagesLoadOnTheWorldCacheAndAreFreedOnlyOnceUnlinked) {
    TerrainSystemClass terrain(4);
    terrain.SetCellSize(10.0f);
    // The builder hands over a page made with new, so ownership passes to the caller. It is called
    // for pages loading on the world cache and must not rely on the test's thread.
    ActorCache::SetPageBuilder([](int32_t x, int32_t z) {
        return new TerrainPage(x, z, 10.0f, testsupport::SyntheticPageHeights([](int, int) { return 7.0f; }));
    });
    {
        ActorCacheManager cache(true);
        uint32_t serial = cache.RequestTerrainPage(2, 1);
        ASSERT_TRUE(WaitFor([&] { return terrain.GetPage(2, 1) != nullptr; }));
        float h = 0;
        // A page is 5120 units wide, so this point lies 10 units inside page (2, 1) on both axes.
        EXPECT_TRUE(terrain.GetHeight(2 * 5120.0f + 10, 5120.0f + 10, &h));
        EXPECT_EQ(h, 7.0f);
        EXPECT_NE(cache.GetCache(2)->FindTerrainPage(serial), nullptr);

        // Released while still linked: the loader keeps it, the main thread frees it after unlinking.
        cache.ReleaseTerrainPage(serial);
        ASSERT_TRUE(WaitFor([&] { return cache.GetCache(2)->FindTerrainPage(serial) == nullptr; }));
        EXPECT_NE(terrain.GetPage(2, 1), nullptr);
        // The loader has dropped its entry but left the page linked, because the terrain may still
        // be reading it. The unlinking call then frees that one page and returns the count.
        EXPECT_EQ(terrain.UnlinkRetiredPages(), 1);
        EXPECT_EQ(terrain.GetPage(2, 1), nullptr);

        uint32_t second = cache.RequestTerrainPage(3, 1);
        ASSERT_TRUE(WaitFor([&] { return terrain.GetPage(3, 1) != nullptr; }));
        // The index is x + 16 * z, so page (3, 1) is 19. Unlinked before its release, it can be
        // freed by the loader, and the next call finds nothing retired.
        terrain.UnlinkPage(3 + 16);
        cache.ReleaseTerrainPage(second);
        ASSERT_TRUE(WaitFor([&] { return cache.GetCache(2)->FindTerrainPage(second) == nullptr; }));
        EXPECT_EQ(terrain.UnlinkRetiredPages(), 0);
    }
    // Cleared after the inner scope has destroyed the cache, so no loader can still be calling the
    // builder.
    ActorCache::SetPageBuilder(nullptr);
}

}  // namespace

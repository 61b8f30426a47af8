/*
 * Checks the scene graph against stub entities: which manager and sphere tree an entity lands in,
 * and whether lookups, range and frustum queries, target lists and removal agree afterwards. A
 * fixture test makes entities, adds them to the graph and reads the graph back. The fixture owns
 * the entities and its releaser hook merely records pointers, which lets a test tell removal from
 * release and still inspect the entity. The identity index is tested apart from the graph, by
 * running the same operations on a std::map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "render/HalixFrustum.h"
#include "support/BugReportCapture.h"
#include "support/ScopedFeatures.h"
#include "world/EntityCollisionBase.h"
#include "world/EntityManagerClass.h"
#include "world/SceneGraphClass.h"

namespace {

// The kind goes into the upper 16 bits of the key's first word and the id into the second: kind 4
// with id 7 gives the type word 4 << 16 = 262144 = 0x40000.
class FakeSceneEntity : public SceneGraphEntity {
public:
    FakeSceneEntity(uint32_t kind, uint32_t id, D3DXVECTOR3 pos, uint32_t kindClass,
                    uint32_t collisionKind = 0, float radius = 50.0f)
        : m_Key(kind << 16, id), m_Pos(pos), m_KindClass(kindClass), m_Collision(collisionKind) {
        m_Collision.m_fBoundingRadius = radius;
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    // Hands back the address of the stored rotation, so the pointer a test gets from
    // SetEntityRotation shows what reached the entity.
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rot = r;
        return &m_Rot;
    }
    uint32_t GetSceneKindClass() const override { return m_KindClass; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    void OnSceneEnterView() override { ++enterViews; }

    int enterViews = 0;

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    D3DXVECTOR3 m_Rot{0, 0, 0};
    uint32_t m_KindClass;
    mutable EntityCollisionBase m_Collision;
};

struct SceneGraphFixture : ::testing::Test {
    SceneGraphFixture()
        : graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f, 500.0f) {
        // The hook takes no ownership: deleting e here would free it a second time when owned is
        // destroyed.
        graph.SetEntityReleaser([this](SceneGraphEntity* e) { released.push_back(e); });
    }
    FakeSceneEntity* Make(uint32_t kind, uint32_t id, D3DXVECTOR3 pos, uint32_t kindClass,
                          uint32_t collision = 0) {
        // Growing the vector moves the unique_ptrs, not the entities, so pointers returned earlier
        // stay valid for the whole test.
        owned.push_back(std::make_unique<FakeSceneEntity>(kind, id, pos, kindClass, collision));
        return owned.back().get();
    }
    // The query sphere is packed as centre x, y, z with the radius in w; y is fixed at 0. Sorting
    // by address makes the result independent of the order in which the trees are walked.
    std::vector<SceneGraphEntity*> Range(float x, float z, float r) {
        graph.CollectInRangeAll(D3DXVECTOR4(x, 0, z, r));
        std::vector<SceneGraphEntity*> got = graph.GetRangeResults();
        std::sort(got.begin(), got.end());
        return got;
    }

    // Declared before the graph: its destructor hands what it still holds to the releaser.
    std::vector<std::unique_ptr<FakeSceneEntity>> owned;
    std::vector<SceneGraphEntity*> released;
    SceneGraphClass graph;
};

TEST_F(SceneGraphFixture, FindChoosesManagerByKind) {
    // Having a manager and being found are separate answers: for kinds 10 and 12 a manager can be
    // chosen while FindEntity still returns null. For kind 10 the id matters too, since 655760
    // gets kKind10 and 655759, one lower, gets kManagerCount, which stands for no manager.
    struct Case {
        uint32_t kind, id, kindClass;
        bool found;
        SceneGraphClass::Manager manager;
    } cases[] = {
        {3, 1, 0x34, true, SceneGraphClass::kPlayerManager},
        {4, 2, 0x34, true, SceneGraphClass::kNetManager},
        {50, 3, 0x22, true, SceneGraphClass::kKind50},
        {62, 4, 0x24, true, SceneGraphClass::kKind62},
        {10, 655760, 0x22, false, SceneGraphClass::kKind10},
        {10, 655759, 0x22, false, SceneGraphClass::kManagerCount},
        {12, 5, 0x02, false, SceneGraphClass::kKind12},
        {7, 6, 0x22, false, SceneGraphClass::kManagerCount},
    };
    for (const Case& c : cases) {
        FakeSceneEntity* e = Make(c.kind, c.id, {0, 0, 0}, c.kindClass);
        graph.AddEntity(e);
        EXPECT_EQ(graph.GetEntityManagerFor(e), c.manager) << c.kind;
        EXPECT_EQ(graph.FindEntity(e->GetSceneKey()), c.found ? e : nullptr) << c.kind;
        EXPECT_NE(e->GetSceneNode(), nullptr);
    }
    // Of the two kind 10 rows one was taken, though FindEntity did not return it.
    EXPECT_EQ(graph.GetManagerCount(SceneGraphClass::kKind10), 1u);
    EXPECT_EQ(graph.FindPlayerById(1), owned[0].get());
    EXPECT_EQ(graph.FindNetEntityById(2), owned[1].get());
    EXPECT_EQ(graph.FindNetEntityByType(4u << 16), owned[1].get());
    EXPECT_EQ(graph.FindNetEntityById(99), nullptr);
}

TEST_F(SceneGraphFixture, OneEntityPerIdentityAndRemovalsOfUnknownOnesAreReported) {
    testsupport::BugReportCapture capture;
    FakeSceneEntity* first = Make(4, 7, {0, 0, 0}, 0x34);
    FakeSceneEntity* second = Make(4, 7, {5, 0, 0}, 0x34);
    graph.AddEntity(first);
    graph.AddEntity(second);
    EXPECT_EQ(graph.FindEntity(first->GetSceneKey()), first) << "the first keeps the identity";
    EXPECT_EQ(second->GetSceneNode(), nullptr) << "the second stays out of the scene";
    // Both entities carry the same key, so a removal that went by key alone would evict first
    // here.
    graph.RemoveEntity(second);
    EXPECT_EQ(graph.FindEntity(first->GetSceneKey()), first);
    graph.RemoveEntity(first);
    graph.RemoveEntity(first);                        // no longer registered
    graph.RemoveEntity(Make(7, 8, {0, 0, 0}, 0x22));  // a kind no manager holds: nothing to report
    // Each case: the manager's report and the engine error's.
    EXPECT_EQ(capture.Count("Entity Duplicate!"), 2u);
    // The same type word appears in two notations: 4 << 16 is 40000 in hexadecimal here and 262144
    // in decimal in the removal report.
    EXPECT_EQ(capture.Count("Type:40000, Id:7"), 1u);
    EXPECT_EQ(capture.Count("RemoveEntity Error 262144 : 7"), 1u);
    EXPECT_EQ(capture.Count("Entity Not Exist!"), 1u);
}

// Thousands of identities coming and going, many on neighbouring slots: every lookup agrees with an
// ordered map, whatever was erased before it.
TEST(EntityIdIndexTest, LookupsAgreeWithAMapThroughGrowthAndErasure) {
    EntityIdIndex index;
    std::map<uint64_t, SceneGraphEntity*> reference;
    std::vector<std::unique_ptr<FakeSceneEntity>> pool;
    for (uint32_t i = 0; i < 64; ++i)
        pool.push_back(std::make_unique<FakeSceneEntity>(4, i, D3DXVECTOR3(0, 0, 0), 0x34));
    // A fixed seed makes a failing step reproducible. The shift keeps the upper 31 bits, because
    // the low bits of a generator modulo 2^64 repeat after short periods.
    uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return state >> 33;
    };
    for (int step = 0; step < 20000; ++step) {
        // Keys of two shapes: small serials under one type, and type words that differ only high up.
        const uint64_t r = next();
        // Bit 0 picks the shape, the remaining bits the value. The shapes have 3000 and 512 keys
        // and share one: 4 << 48 equals 0x40000 << 32 with serial 0. With so few keys for 20000
        // steps, overwriting, erasing an absent key and setting an erased one again all come up.
        const uint64_t key = r & 1 ? (0x40000ull << 32 | (r >> 1) % 3000) : ((r >> 1) % 512) << 48;
        if (next() % 3 == 0) {
            index.Erase(key);
            reference.erase(key);
        } else {
            SceneGraphEntity* e = pool[next() % pool.size()].get();
            index.Set(key, e);
            reference[key] = e;
        }
        // Half of the probes look at the key just changed, the rest at a random serial that an
        // earlier erasure may have disturbed.
        const uint64_t probe = next() & 1 ? key : (0x40000ull << 32 | next() % 3000);
        const auto it = reference.find(probe);
        ASSERT_EQ(index.Find(probe), it == reference.end() ? nullptr : it->second) << step;
    }
    ASSERT_EQ(index.Size(), reference.size());
    for (const auto& [key, e] : reference) ASSERT_EQ(index.Find(key), e);
    index.Clear();
    EXPECT_EQ(index.Find(reference.begin()->first), nullptr);
    EXPECT_EQ(index.Size(), 0u);
}

TEST_F(SceneGraphFixture, TreesByKindAndCollision) {
    FakeSceneEntity* player = Make(3, 1, {0, 0, 0}, 0x34);
    FakeSceneEntity* solid = Make(7, 2, {0, 0, 0}, 0x22, 1);
    FakeSceneEntity* plain = Make(7, 3, {0, 0, 0}, 0x22, 0);
    // The tree is chosen from the entity alone, before it is added. The two kind 7 entities differ
    // in collision kind: 1 selects the solid tree, 0 the plain one.
    EXPECT_EQ(graph.GetSpherePackFor(player), &graph.GetNetTree());
    EXPECT_EQ(graph.GetSpherePackFor(solid), &graph.GetSolidTree());
    EXPECT_EQ(graph.GetSpherePackFor(plain), &graph.GetPlainTree());
    for (FakeSceneEntity* e : {player, solid, plain}) graph.AddEntity(e);
    graph.CollectInRangeSolid(D3DXVECTOR4(0, 0, 0, 10));
    EXPECT_EQ(graph.GetRangeResults(), std::vector<SceneGraphEntity*>{solid});
    graph.CollectInRangeNetAndPlain(D3DXVECTOR4(0, 0, 0, 10));
    // Compared without sorting: entities from the net tree are expected ahead of those from the
    // second tree.
    EXPECT_EQ(graph.GetRangeResults(), (std::vector<SceneGraphEntity*>{player, plain}));
    graph.CollectInRangeNetAndSolid(D3DXVECTOR4(0, 0, 0, 10));
    EXPECT_EQ(graph.GetRangeResults(), (std::vector<SceneGraphEntity*>{player, solid}));
    SphereNode* node = solid->GetSceneNode();
    // Kind 7 has no manager to reject a duplicate, so the existing node has to be what stops a
    // second sphere.
    graph.AddEntity(solid);  // already has a sphere: no second one
    EXPECT_EQ(solid->GetSceneNode(), node);
    graph.CollectInRangeSolid(D3DXVECTOR4(0, 0, 0, 10));
    EXPECT_EQ(graph.GetRangeResults().size(), 1u);
}

TEST_F(SceneGraphFixture, MoveAndRemoveFollowTheTree) {
    FakeSceneEntity* a = Make(4, 1, {0, 0, 0}, 0x34);
    FakeSceneEntity* b = Make(4, 2, {3000, 0, 0}, 0x34);
    graph.AddEntity(a);
    graph.AddEntity(b);
    EXPECT_EQ(Range(0, 0, 100), std::vector<SceneGraphEntity*>{a});
    // Moving through the graph has to update both the entity and its sphere; changing just the
    // position would leave a findable at the old place.
    graph.SetEntityPosition(a, 20000, 0, 20000);
    EXPECT_EQ(a->GetScenePosition().x, 20000.0f);
    EXPECT_TRUE(Range(0, 0, 100).empty());
    EXPECT_EQ(Range(20000, 20000, 10), std::vector<SceneGraphEntity*>{a});
    D3DXVECTOR3* rot = graph.SetEntityRotation(b, 0.5f, 0, 0);
    ASSERT_NE(rot, nullptr);
    EXPECT_EQ(rot->x, 0.5f);

    graph.RemoveEntityByKey(a->GetSceneKey());
    EXPECT_EQ(a->GetSceneNode(), nullptr);
    EXPECT_EQ(graph.FindEntity(a->GetSceneKey()), nullptr);
    EXPECT_TRUE(Range(20000, 20000, 10).empty());
    EXPECT_TRUE(released.empty());                    // removing does not destroy
    graph.RemoveEntityByKey(HalixID2(4u << 16, 77));  // unknown key: nothing
    EXPECT_EQ(graph.GetMonsterKeys(), std::vector<HalixID2>{b->GetSceneKey()});
}

TEST_F(SceneGraphFixture, TargetListsSortNearestFirstAndMissingLast) {
    FakeSceneEntity* me = Make(3, 1, {100, 0, 100}, 0x34);
    graph.SetLocalPlayerKey(me->GetSceneKey());
    graph.AddEntity(me);
    FakeSceneEntity* far = Make(5, 2, {100, 0, 2100}, 0x34);  // exactly 2000 away
    FakeSceneEntity* nearer = Make(3, 3, {100, 0, 600}, 0x34);
    FakeSceneEntity* beyond = Make(5, 4, {100, 0, 2100.01f}, 0x34);  // just beyond 2000 (float)
    for (FakeSceneEntity* e : {far, nearer, beyond}) graph.AddEntity(e);
    ASSERT_EQ(graph.GetPlayerNpcKeys().size(), 4u);
    EXPECT_EQ(graph.GetNearbyCombatantAt(0), me);
    EXPECT_EQ(graph.GetNearbyCombatantAt(1), nearer);
    EXPECT_EQ(graph.GetNearbyCombatantAt(2), far);
    // Two different reasons for null: index 3 is in the list but out of reach, index 4 is past its
    // end.
    EXPECT_EQ(graph.GetNearbyCombatantAt(3), nullptr);
    EXPECT_EQ(graph.GetNearbyCombatantAt(4), nullptr);

    // Tab walks outward and starts again after the last usable entry.
    std::vector<SceneGraphEntity*> walk;
    for (int i = 0; i < 5; ++i) walk.push_back(graph.GetNextTabTarget());
    EXPECT_EQ(walk, (std::vector<SceneGraphEntity*>{me, nearer, far, nullptr, me}));

    // Monsters: one key outlives its entity (purged elsewhere); it sorts last and is dropped on removal.
    std::vector<FakeSceneEntity*> monsters;
    // The factor 37 % 11 = 4 scatters the distances: i = 1, 2, 3 give 400, 800, 100. i = 0 and i =
    // 11 both give 0, and the one added first is expected as nearest.
    for (uint32_t i = 0; i < 12; ++i) {
        monsters.push_back(
            Make(4, 10 + i, {100.0f + static_cast<float>(i * 37 % 11) * 100.0f, 0, 100}, 0x34));
        graph.AddEntity(monsters.back());
    }
    graph.PurgeExpiredEntities({monsters[3], monsters[3]});
    EXPECT_EQ(graph.GetNextNearbyMonster(), monsters[0]);
    std::vector<HalixID2> keys = graph.GetMonsterKeys();
    EXPECT_EQ(keys.size(), 11u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), monsters[3]->GetSceneKey()), 0);
}

TEST_F(SceneGraphFixture, FeatureSeventyFourKeepsMonstersOutOfTheListUnlessHuntingIsOn) {
    const struct {
        bool homeKeyOff, hunting, listed;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    uint32_t id = 1;
    for (const auto& c : cases) {
        testsupport::ScopedFeatures features{{74, c.homeKeyOff ? 1 : 0}, {151, c.hunting ? 1 : 0}};
        FakeSceneEntity* monster = Make(4, id++, {0, 0, 0}, 0x34);
        graph.AddEntity(monster);
        EXPECT_EQ(graph.GetNextNearbyMonster() == monster, c.listed) << c.homeKeyOff << c.hunting;
        // Otherwise a monster from an earlier row could be returned in the next one and the
        // comparison would fail for the wrong reason.
        graph.RemoveEntity(monster);
    }
}

TEST_F(SceneGraphFixture, PurgeAndDeleteReleaseThroughTheHook) {
    FakeSceneEntity* a = Make(4, 1, {0, 0, 0}, 0x34);
    FakeSceneEntity* b = Make(3, 2, {10, 0, 0}, 0x34);
    FakeSceneEntity* c = Make(11, 3, {20, 0, 0}, 0x34);
    for (FakeSceneEntity* e : {a, b, c}) graph.AddEntity(e);
    HalixFrustum everything;  // no planes: nothing is culled
    graph.FrustumTest(everything);
    EXPECT_EQ(graph.GetVisibleList().size(), 3u);
    EXPECT_EQ(a->enterViews, 1);

    graph.PurgeExpiredEntities({a});
    EXPECT_EQ(released, std::vector<SceneGraphEntity*>{a});
    // The list holds raw pointers, so an entity left here after its release would dangle wherever
    // the hook really deletes.
    EXPECT_EQ(std::count(graph.GetVisibleList().begin(), graph.GetVisibleList().end(), a), 0);
    EXPECT_EQ(graph.FindEntity(a->GetSceneKey()), nullptr);

    graph.DeleteNetEntity(HalixID2(11u << 16, 99));  // unknown: nothing
    EXPECT_EQ(released.size(), 1u);
    graph.ClearAll();
    EXPECT_EQ(released.size(), 3u);
    EXPECT_EQ(graph.GetManagerCount(SceneGraphClass::kNetManager), 0u);
    EXPECT_EQ(graph.GetManagerCount(SceneGraphClass::kPlayerManager), 0u);
    EXPECT_TRUE(graph.GetVisibleList().empty());
    EXPECT_TRUE(graph.GetPlayerNpcKeys().empty());
    EXPECT_TRUE(Range(0, 0, 1000).empty());
}

TEST_F(SceneGraphFixture, FrustumKeepsOnlyWhatTheCameraSees) {
    D3DXMATRIX view, projection;
    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // With a field of view of 1 radian, half the view's width at depth z is z * tan(0.5), about
    // 0.546 z. At z = 500 that is 273, so the entity at x = 5000 is outside even with its radius
    // of 50.
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 10000.0f);
    HalixFrustum frustum;
    frustum.Update(view, projection);
    struct Case {
        D3DXVECTOR3 pos;
        uint32_t collision;
        bool visible;
    } cases[] = {
        {{0, 0, 1000}, 0, true},     // ahead, plain tree
        {{0, 0, 3000}, 1, true},     // ahead, solid tree
        {{0, 0, -1000}, 0, false},   // behind
        {{5000, 0, 500}, 1, false},  // far to the side
        {{0, 0, 20000}, 0, false},   // beyond the far plane
    };
    std::vector<SceneGraphEntity*> expected;
    uint32_t id = 1;
    for (const Case& c : cases) {
        FakeSceneEntity* e = Make(7, id++, c.pos, 0x22, c.collision);
        graph.AddEntity(e);
        if (c.visible) expected.push_back(e);
    }
    FakeSceneEntity* player = Make(3, 100, {0, 0, 500}, 0x34);
    graph.AddEntity(player);
    expected.push_back(player);
    graph.FrustumTest(frustum);
    std::vector<SceneGraphEntity*> got = graph.GetVisibleList();
    // The graph's list is expected to arrive in address order already, so expected is sorted and
    // got is not.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/EntityRecords.h"
#include "render/HalixFrustum.h"
#include "support/RecordingServices.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

EntityCreateInfo SceneRecord(HalixID2 key, D3DXVECTOR3 position) {
    EntityCreateInfo r;
    r.m_ID = key;
    r.m_Position = position;
    return r;
}

// Answers the graph from plain fields that a test may change at any time. Counters and lists start
// at values the graph would not leave behind, such as -1 for the attackers, so a call that was not
// made can be seen.
class FrameSceneEntity : public SceneGraphEntity {
public:
    FrameSceneEntity(uint32_t type, uint32_t id, D3DXVECTOR3 pos, uint32_t collisionKind = 0,
                     float radius = 50.0f)
        : m_Key(type, id), pos(pos), m_Collision(collisionKind) {
        m_Collision.m_fBoundingRadius = radius;
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        rot = r;
        return &rot;
    }
    uint32_t GetSceneKindClass() const override { return KindOf(m_Key) == 7 ? 0x22 : 0x34; }
    EntityCollisionBase* GetSceneCollision() const override { return hasCollision ? &m_Collision : nullptr; }
    uint32_t GetSceneState() const override { return state; }
    void SceneUpdate() override { ++updates; }
    // Keeps the first argument of every draw call; its length counts the draws, and its values
    // tell the pass with 1 from the one with 0.
    void SceneRender(uint32_t first, uint32_t, uint32_t, uint32_t) override { renders.push_back(first); }
    bool IsSceneDrawnLast() const override { return drawnLast; }
    int32_t GetSceneHitPoints() const override { return hp; }
    bool HasSceneTargetObject() const override { return true; }
    HalixID2 GetSceneTargetKey() const override { return target; }
    HalixID2 GetScenePendingTargetKey() const override { return pending; }
    void ClearSceneTargets() override { target = HalixID2(); }
    void ClearScenePendingTarget() override { pending = HalixID2(); }
    void SetSceneAttackerCount(int32_t count) override { attackers = count; }
    int32_t GetSceneGroupNumber() const override { return group; }
    bool HasSceneEffectHolder() const override { return true; }
    uint32_t GetScenePlayerFlags() const override { return flags; }

    HalixID2 m_Key;
    D3DXVECTOR3 pos;
    D3DXVECTOR3 rot{0, 0, 0};
    mutable EntityCollisionBase m_Collision;
    bool hasCollision = true;
    uint32_t state = 0x10001;
    int updates = 0;
    std::vector<uint32_t> renders;
    bool drawnLast = false;
    int32_t hp = 100;
    HalixID2 target, pending;
    int32_t attackers = -1;
    int32_t group = 0;
    uint32_t flags = 0;
};

struct FrameFixture : ::testing::Test {
    FrameFixture()
        : graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f, 500.0f) {
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        // Released entities are only noted, not deleted: they stay in the owned list, so tests can
        // still read them after a purge.
        graph.SetEntityReleaser([this](SceneGraphEntity* e) { released.push_back(e); });
    }
    // The hooks are static and often capture locals of a test. They must be cleared here, because
    // the next fixture builds its graph before its constructor body runs, and a graph asks the
    // marker hook while it is being built.
    ~FrameFixture() override { SceneGraphClass::Hooks() = SceneGraphHooks{}; }

    // Only creates the entity; Add also puts it into the graph. The kind goes into the upper half
    // of the type word, so the lower half is 0.
    FrameSceneEntity* Make(uint32_t kind, uint32_t id, D3DXVECTOR3 pos, uint32_t collision = 0) {
        owned.push_back(std::make_unique<FrameSceneEntity>(kind << 16, id, pos, collision));
        return owned.back().get();
    }
    FrameSceneEntity* Add(uint32_t kind, uint32_t id, D3DXVECTOR3 pos, uint32_t collision = 0) {
        FrameSceneEntity* e = Make(kind, id, pos, collision);
        graph.AddEntity(e);
        return e;
    }
    FrameSceneEntity* AddLocal(D3DXVECTOR3 pos) {
        FrameSceneEntity* me = Add(3, 1, pos);
        graph.SetLocalPlayerKey(me->GetSceneKey());
        return me;
    }
    // Fills the visible list, so it is called after the entities are added and before the step
    // that reads that list.
    void SeeEverything() {
        HalixFrustum everything;
        graph.FrustumTest(everything);
    }

    std::vector<std::unique_ptr<FrameSceneEntity>> owned;
    std::vector<SceneGraphEntity*> released;
    // Declared last and so destroyed first, while the entities and the released list used by its
    // releaser still exist.
    SceneGraphClass graph;
};

std::set<SceneGraphEntity*> FrameSorted(const std::vector<SceneGraphEntity*>& v) {
    return std::set<SceneGraphEntity*>(v.begin(), v.end());
}

TEST_F(FrameFixture, TreeQueriesMatchBruteForceOnRandomScenes) {
    for (uint32_t seed : {1u, 7u, 2026u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coord(-40000.0f, 40000.0f);
        std::uniform_real_distribution<float> radius(5.0f, 400.0f);
        std::vector<FrameSceneEntity*> live;
        uint32_t kinds[] = {3, 4, 7, 7, 11};
        for (uint32_t i = 0; i < 1500; ++i) {
            uint32_t kind = kinds[i % 5];
            // Ids cannot clash between seeds: i stays below 1500 and the seeds are 10000 apart per
            // unit. Every entity of kind 7 gets collision kind 0 or 1 by its index, the others 0.
            FrameSceneEntity* e = Make(kind, seed * 10000 + i, {coord(rng), coord(rng) * 0.05f, coord(rng)},
                                       kind == 7 ? i % 2 : 0);
            // Set before AddEntity, so the graph places the entity with its final radius.
            e->m_Collision.m_fBoundingRadius = radius(rng);
            graph.AddEntity(e);
            live.push_back(e);
        }
        // Move a third (some far, most near) and remove a tenth so the trees repair themselves.
        for (size_t i = 0; i < live.size(); i += 3) {
            D3DXVECTOR3 p = live[i]->pos;
            // The index runs 0, 3, 6, 9, so near and far steps take turns: of 500 moves, 250 go
            // 20000 units and 250 go 150.
            float step = i % 2 ? 20000.0f : 150.0f;
            graph.SetEntityPosition(live[i], p.x + step, p.y, p.z - step);
        }
        for (size_t i = 0; i < live.size(); i += 10) graph.RemoveEntity(live[i]);
        // An entity without a scene node has left the graph, which drops the 150 removed above
        // from the expected side as well.
        std::erase_if(live, [](FrameSceneEntity* e) { return e->GetSceneNode() == nullptr; });
        graph.GetNetTree().ProcessQueues();

        for (int q = 0; q < 60; ++q) {
            D3DXVECTOR3 c(coord(rng), 0.0f, coord(rng));
            float r = q % 2 ? 3000.0f : 12000.0f;
            graph.CollectInRangeAll(D3DXVECTOR4(c.x, c.y, c.z, r));
            std::set<SceneGraphEntity*> expected;
            for (FrameSceneEntity* e : live) {
                D3DXVECTOR3 d = e->pos - c;
                // An entity counts as soon as its bounding sphere touches the query sphere: with r
                // = 3000 and a radius of 400, a centre 3400 away is still in.
                if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= r + e->m_Collision.m_fBoundingRadius)
                    expected.insert(e);
            }
            EXPECT_EQ(FrameSorted(graph.GetRangeResults()), expected) << "seed " << seed << " range " << q;
        }
        graph.ClearAll();
        for (FrameSceneEntity* e : live)
            if (e->GetSceneNode() != nullptr) graph.RemoveEntity(e);
    }
}

// Two players target the wolf, which gives it 2 attackers. The bear has none, and its count must
// be 0, not the initial -1: the update writes to untargeted monsters too. State 0x80003 marks the
// entity that has to leave the lookup and the visible list within the same update.
TEST_F(FrameFixture, UpdateCountsAttackersAndPurgesTheExpired) {
    FrameSceneEntity* me = AddLocal({0, 0, 0});
    FrameSceneEntity* other = Add(3, 2, {10, 0, 0});
    FrameSceneEntity* wolf = Add(4, 3, {20, 0, 0});
    FrameSceneEntity* bear = Add(4, 4, {30, 0, 0});
    FrameSceneEntity* gone = Add(4, 5, {40, 0, 0});
    me->target = wolf->GetSceneKey();
    other->target = wolf->GetSceneKey();
    gone->state = 0x80003;
    SeeEverything();
    // Stands in for the projectile controller.
    struct Projectiles : testsupport::FakeSkills {
        void UpdateProjectiles() override { ++updates; }
        int updates = 0;
    } projectiles;
    // The projectile fake is never passed to the graph; it takes effect by being constructed, so
    // it has to exist before this call.
    graph.Update();
    EXPECT_EQ(wolf->attackers, 2);
    EXPECT_EQ(bear->attackers, 0);
    EXPECT_EQ(me->updates, 1);
    EXPECT_EQ(bear->updates, 1);
    EXPECT_EQ(projectiles.updates, 1);
    EXPECT_EQ(released, std::vector<SceneGraphEntity*>{gone});
    EXPECT_EQ(graph.FindEntity(gone->GetSceneKey()), nullptr);
    EXPECT_EQ(std::count(graph.GetVisibleList().begin(), graph.GetVisibleList().end(), gone), 0);
}

std::vector<uint16_t> g_FrameBattleNotices;

int RecordFrameBattleNotice(CPacketWriter*, const void*) {
    // A plain function has no test object to write to, so the notice goes into a global list,
    // which each case clears first.
    g_FrameBattleNotices.push_back(0x1827);
    return 1;
}

// A player in battle mode who leaves by the server's word tells the server so; one whose life simply
// ran out is purged quietly, and leaves the target list all the same.
TEST_F(FrameFixture, OnlyADeletedPlayerSendsTheBattleModeNotice) {
    // The switch object is shared by the whole program, so the old key is kept and set again at
    // the end.
    const std::string oldKey = CFeatureSwitch::Instance().GetVersionKey();
    CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[3]);  // feature 146 on
    ASSERT_TRUE(CFeatureSwitch::Instance().IsEnabled(146));
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
    disposer.RegisterProtocol(0x1827, 0, 0, RecordFrameBattleNotice, nullptr, 0, 0, 0, 1023, 3600.0f);
    struct Battle : testsupport::FakeSkills {
        bool HasBattleModeEffect(const SceneGraphEntity*) override { return true; }
    } battle;
    AddLocal({0, 0, 0});
    struct Case {
        bool expired;
        size_t notices;
    } cases[] = {{true, 0}, {false, 1}};
    uint32_t id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expired);
        g_FrameBattleNotices.clear();
        FrameSceneEntity* rival = Add(3, ++id, {100, 0, 0});
        const HalixID2 key = rival->GetSceneKey();
        ASSERT_EQ(std::count(graph.GetPlayerNpcKeys().begin(), graph.GetPlayerNpcKeys().end(), key), 1);
        if (c.expired) {
            rival->state = 0x80003;
            graph.Update();
        } else {
            // Deletion by key is the path for an entity the server removes; only here is the
            // notice sent, though both paths release the entity.
            graph.DeleteNetEntity(key);
        }
        EXPECT_EQ(g_FrameBattleNotices.size(), c.notices);
        EXPECT_EQ(graph.FindEntity(key), nullptr);
        EXPECT_EQ(std::count(graph.GetPlayerNpcKeys().begin(), graph.GetPlayerNpcKeys().end(), key), 0);
        EXPECT_EQ(released.back(), rival);
    }
    CFeatureSwitch::Instance().SetVersionKey(oldKey);
}

// A second record with a known key must not reach the factory again, so the count stays at 1. An
// entity the factory makes but does not register cannot be found by key later, so the graph gives
// it to the releaser at once.
TEST_F(FrameFixture, AddNetEntityCreatesOnceThroughTheFactory) {
    int created = 0;
    SceneGraphHooks& hooks = SceneGraphClass::Hooks();
    hooks.recordKey = [](const EntityCreateInfo& r) { return r.m_ID; };
    hooks.recordPosition = [](EntityCreateInfo& r) { return &r.m_Position; };
    hooks.createFromServerRecord = [&](EntityCreateInfo& r, const GR_NewEntityItem*) -> SceneGraphEntity* {
        // Counted before the refusal of kind 28, so the later count of 2 proves the factory was
        // asked and simply made nothing.
        ++created;
        if (SceneGraphEntity::KindOf(r.m_ID) == 28) return nullptr;
        owned.push_back(std::make_unique<FrameSceneEntity>(r.m_ID.m_Type, r.m_ID.m_ID, r.m_Position));
        // Lights are not registered by the factory.
        if (SceneGraphEntity::KindOf(r.m_ID) != 13) graph.AddEntity(owned.back().get());
        return owned.back().get();
    };

    // Stands in for the game-effect table, recording (entity, id << 16 | subtype).
    struct Effects : testsupport::FakeSkills {
        bool StartEntityEffect(SceneGraphEntity* e, uint32_t id, uint32_t sub) override {
            started.emplace_back(e, id << 16 | sub);
            return true;
        }
        std::vector<std::pair<SceneGraphEntity*, uint32_t>> started;
    } table;
    const auto& effects = table.started;
    // Stand-ins for the resource scripts (the owner is the type's low byte) and the player's craft type.
    hooks.markerOwner = [](uint32_t type, uint32_t* owner) {
        *owner = type & 0xFF;
        return true;
    };
    hooks.localPlayerNumber = [] { return 5u; };
    AddLocal({0, 0, 0});

    EntityCreateInfo monster = SceneRecord(HalixID2(4u << 16, 9), {1, 2, 3});
    graph.AddNetEntity(monster, nullptr);
    graph.AddNetEntity(monster, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_NE(graph.FindEntity(monster.m_ID), nullptr);
    EntityCreateInfo rider = SceneRecord(HalixID2(28u << 16, 1), {0, 0, 0});
    graph.AddNetEntity(rider, nullptr);  // the factory makes nothing for kind 28
    EXPECT_EQ(created, 2);
    // A light from the server is made but never enters the scene: it goes back, not lost.
    EntityCreateInfo light = SceneRecord(HalixID2(13u << 16, 3), {0, 0, 0});
    graph.AddNetEntity(light, nullptr);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released.back(), owned.back().get());

    // The two markers differ in the low byte of their type, 5 and 6, which the hook reports as the
    // owner. The local number is 5, so only the first one starts an effect, with id 14 and subtype
    // 111.
    EntityCreateInfo mine = SceneRecord(HalixID2(76u << 16 | 5, 1), {0, 0, 0});
    EntityCreateInfo theirs = SceneRecord(HalixID2(76u << 16 | 6, 2), {0, 0, 0});
    graph.AddNetEntity(mine, nullptr);
    graph.AddNetEntity(theirs, nullptr);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].first, graph.FindEntity(mine.m_ID));
    EXPECT_EQ(effects[0].second, 14u << 16 | 111);
}

TEST_F(FrameFixture, DeletingAMonsterNearbyPlaysTheDespawnEffect) {
    AddLocal({0, 0, 0});
    // Stands in for the game-effect table, counting the despawn effects.
    struct Effects : testsupport::FakeSkills {
        bool StartPositionEffect(const D3DXVECTOR3&, uint32_t id, uint32_t sub) override {
            EXPECT_EQ(id << 16 | sub, 4u << 16 | 71);
            ++count;
            return true;
        }
        int count = 0;
    } table;
    const int& effects = table.count;
    // The effect needs a distance below 1500, hit points above 0 and neither of the states 0x80001
    // and 0x80002. The last three rows stand at 100, well in range, so only hit points or state
    // can hold the effect back.
    struct Case {
        float distance;
        int32_t hp;
        uint32_t state;
        bool effect;
    } cases[] = {{1499, 10, 0x10001, true},
                 {1500, 10, 0x10001, false},
                 {100, 0, 0x10001, false},
                 {100, 10, 0x80001, false},
                 {100, 10, 0x80002, false}};
    uint32_t id = 10;
    for (const Case& c : cases) {
        FrameSceneEntity* m = Add(4, id++, {c.distance, 0, 0});
        m->hp = c.hp;
        m->state = c.state;
        // The count runs on over all rows, so each row looks at the difference.
        int before = effects;
        graph.DeleteNetEntity(m->GetSceneKey());
        EXPECT_EQ(effects - before, c.effect ? 1 : 0) << c.distance << " " << c.hp;
        // The entity is released in every row, with or without an effect.
        EXPECT_EQ(released.back(), m);
    }
}

// With room in the bag the nearest item wins, at 100 against 500. With a full bag the plain item
// is passed over and the farther money is chosen. Without a local player there is no point to
// measure from, and the result is null.
TEST_F(FrameFixture, GroundItemPrefersMoneyWhenTheBagIsFull) {
    EXPECT_EQ(graph.FindNearestGroundItem(), nullptr);  // no local player
    AddLocal({0, 0, 0});
    FrameSceneEntity* money = Add(11, 3, {500, 0, 0});  // type word 0xB0000
    // Built by hand because Make leaves the low half of the type word at 0, which is the money
    // type; the 1 makes this an ordinary item.
    owned.push_back(std::make_unique<FrameSceneEntity>(0xB0001, 2, D3DXVECTOR3(100, 0, 0)));
    FrameSceneEntity* item = owned.back().get();
    graph.AddEntity(item);
    Add(11, 4, {0, 0, 1000});  // at the limit: never a candidate
    SeeEverything();
    EXPECT_EQ(graph.FindNearestGroundItem(), item);
    // Stands in for the inventory: the bag is full.
    struct FullBag : testsupport::FakeItemWindows {
        int CheckCanObtainItem() override { return 3; }
    } fullBag;
    EXPECT_EQ(graph.FindNearestGroundItem(), money);
}

// The walk gives the local player, then the NPC, then null once at the end, and starts over. The
// hidden player and the one with flag 0x80 are left out. The local player is reported as hidden as
// well and still appears, so hiding does not apply to it.
TEST_F(FrameFixture, TabSkipsHiddenAndFlaggedPlayers) {
    FrameSceneEntity* me = AddLocal({0, 0, 0});
    FrameSceneEntity* hidden = Add(3, 2, {100, 0, 0});
    FrameSceneEntity* flagged = Add(3, 3, {200, 0, 0});
    FrameSceneEntity* npc = Add(5, 4, {300, 0, 0});
    flagged->flags = 0x80;
    // Stands in for the skill state that hides players.
    struct Hiding : testsupport::FakeSkills {
        Hiding(const SceneGraphEntity* a, const SceneGraphEntity* b) : first(a), second(b) {}
        bool ShouldHideEntity(const SceneGraphEntity* e) override { return e == first || e == second; }
        const SceneGraphEntity* first;
        const SceneGraphEntity* second;
    } hiding{hidden, me};
    std::vector<SceneGraphEntity*> walk;
    for (int i = 0; i < 4; ++i) walk.push_back(graph.GetNextTabTarget());
    EXPECT_EQ(walk, (std::vector<SceneGraphEntity*>{me, npc, nullptr, me}));
}

// The marker goes to entities that share the group of the local player's pending target, but not
// to the target itself. The effect number is asked for when a graph is built, so the fixture's
// graph, built without the hook, keeps -1 and shows nothing.
TEST_F(FrameFixture, GroupMarkerFollowsThePendingTargetsGroup) {
    FrameSceneEntity* me = AddLocal({0, 0, 0});
    FrameSceneEntity* leader = Add(4, 2, {10, 0, 0});
    FrameSceneEntity* member = Add(4, 3, {20, 0, 0});
    FrameSceneEntity* stranger = Add(4, 4, {30, 0, 0});
    leader->group = member->group = 7;
    stranger->group = 8;
    // Stands in for the game-effect layer, counting starts and recording stopped keys.
    struct Effects : testsupport::FakeSkills {
        bool StartEntityEffect(SceneGraphEntity*, uint32_t, uint32_t) override {
            ++started;
            return true;
        }
        void StopEntityGameEffect(SceneGraphEntity*, uint32_t key) override { stopped.push_back(key); }
        int started = 0;
        std::vector<uint32_t> stopped;
    } marker;
    const int& started = marker.started;
    const std::vector<uint32_t>& stopped = marker.stopped;

    me->pending = leader->GetSceneKey();
    graph.UpdateGroupMarker(member->GetSceneKey());  // the effect table had no marker entry
    EXPECT_FALSE(member->IsGroupMarkerShown());
    EXPECT_EQ(graph.GetGroupMarkerEffect(), -1);

    // A scene graph built while the table has the entry asks for it once.
    int asked = 0;
    SceneGraphClass::Hooks().groupMarkerEffect = [&] {
        ++asked;
        return 12;
    };
    SceneGraphClass marked(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f,
                           500.0f);
    EXPECT_EQ(asked, 1);
    // An entity holds a single scene node, so it has to leave the first graph before it joins the
    // second.
    for (FrameSceneEntity* e : {me, leader, member, stranger}) {
        graph.RemoveEntity(e);
        marked.AddEntity(e);
    }
    marked.SetLocalPlayerKey(me->GetSceneKey());
    for (FrameSceneEntity* e : {leader, member, stranger}) marked.UpdateGroupMarker(e->GetSceneKey());
    // A repeated update of a marked entity must not start the effect again; the count of 1 below
    // covers this call.
    marked.UpdateGroupMarker(member->GetSceneKey());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(leader->IsGroupMarkerShown());  // the target itself
    EXPECT_TRUE(member->IsGroupMarkerShown());
    EXPECT_FALSE(stranger->IsGroupMarkerShown());
    EXPECT_EQ(started, 1);

    me->pending = HalixID2();
    marked.UpdateGroupMarker(member->GetSceneKey());
    EXPECT_FALSE(member->IsGroupMarkerShown());
    // The stop key packs the effect number in the upper half with subtype 0 below it.
    EXPECT_EQ(stopped, std::vector<uint32_t>{12u << 16});
}

// With a cap of 1 both the local player and the nearest other player are drawn, so the local one
// does not use up the cap. The next player gets an info sprite instead of a model. The decoration
// is drawn with 0 as its first argument, the rest with 1, and an entity without collision is
// skipped.
TEST_F(FrameFixture, RenderDrawsPlayersUpToTheCapAndDecorationsLast) {
    FrameSceneEntity* me = AddLocal({0, 0, 0});
    FrameSceneEntity* near = Add(3, 2, {100, 0, 0});
    FrameSceneEntity* far = Add(3, 3, {200, 0, 0});
    FrameSceneEntity* tree = Add(7, 4, {50, 0, 0}, 1);
    FrameSceneEntity* noCollision = Add(4, 5, {60, 0, 0});
    // Not added to the graph by Make; it is known only through the list of always drawn entities.
    FrameSceneEntity* always = Make(7, 6, {0, 0, 0});
    tree->drawnLast = true;
    noCollision->hasCollision = false;
    graph.AddAlwaysDrawn(always);
    std::vector<SceneGraphEntity*> sprites;
    SceneGraphHooks& hooks = SceneGraphClass::Hooks();
    // Stand-ins for the options window's player cap and the HUD's info sprites (not built yet).
    hooks.playerDrawCap = [](int* cap, bool*) { *cap = 1; };
    hooks.drawInfoSprite = [&](SceneGraphEntity* e) { sprites.push_back(e); };
    SeeEverything();
    graph.Render();
    EXPECT_EQ(me->renders, std::vector<uint32_t>{1});
    EXPECT_EQ(near->renders, std::vector<uint32_t>{1});
    EXPECT_TRUE(far->renders.empty());
    EXPECT_EQ(sprites, std::vector<SceneGraphEntity*>{far});
    EXPECT_EQ(tree->renders, std::vector<uint32_t>{0});
    EXPECT_TRUE(noCollision->renders.empty());
    EXPECT_EQ(always->renders, std::vector<uint32_t>{1});
    // Nearest first once drawn.
    EXPECT_EQ(graph.GetVisibleList().front(), me);

    graph.m_bDecorationsOn = 0;
    graph.Render();
    EXPECT_EQ(tree->renders.size(), 1u);
    // Of the three draws, the player takes part in the first two and the tree in the first only.
    // The always drawn entity reaches 3, so neither switch affects it.
    graph.m_bDrawWorldEntities = 0;
    graph.Render();
    EXPECT_EQ(me->renders.size(), 2u);
    EXPECT_EQ(always->renders.size(), 3u);
}

TEST_F(FrameFixture, TargetReferencesAreReleased) {
    FrameSceneEntity* me = AddLocal({0, 0, 0});
    FrameSceneEntity* wolf = Add(4, 2, {10, 0, 0});
    me->target = me->pending = wolf->GetSceneKey();
    // A key nobody targets must leave the target alone; the matching key then clears both the
    // target and the pending target.
    graph.ReleaseTargetReference(HalixID2(4u << 16, 99));
    EXPECT_EQ(me->target, wolf->GetSceneKey());
    graph.ReleaseTargetReference(wolf->GetSceneKey());
    EXPECT_TRUE(me->target.IsNull());
    EXPECT_TRUE(me->pending.IsNull());
}

}  // namespace

/*
 * Runs ground height queries, segment traces, terrain triangle building and single movement steps
 * against a small made-up world. The base fixture lays one flat terrain page at height 50 and
 * publishes a scene graph as the global instance, through which the physics code finds the
 * entities the tests add. Slab entities answer ray tests with plain geometry of their own; movers
 * carry box collisions and record what the movement step reports back. Triangle lists come from a
 * shared pool, so tests that build them also give them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "support/ManualClock.h"
#include "support/SyntheticTerrain.h"
#include "tables/EntityScript.h"
#include "world/CollisionTriangle.h"
#include "world/CollisionWalker.h"
#include "world/EntityCollisionBase.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

// A horizontal square slab at height y, hit from above or below.
class SlabCollision : public EntityCollisionBase {
public:
    // The factor 1.5 is a little more than the square root of 2, so the radius reaches past the
    // corners of the square seen from above: half = 50 gives 75, and a corner is about 70.7 from
    // the centre.
    SlabCollision(float y, float half) : EntityCollisionBase(1), m_Y(y), m_Half(half) {
        m_fBoundingRadius = half * 1.5f;
    }
    void SetCentre(const D3DXVECTOR3& c) { m_Centre = c; }
    bool IntersectRay(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3&, const D3DXVECTOR3&,
                      SceneGraphEntity*, D3DXVECTOR3* hit, D3DXVECTOR3* normal, float* distance) override {
        // A positive product means both ends lie on the same side. An end exactly on the slab
        // gives 0 and goes on, and the second test keeps level segments away from the division
        // below.
        if ((from.y - m_Y) * (to.y - m_Y) > 0.0f || from.y == to.y) return false;
        // Fraction of the way along the segment: from y = 100 to y = 0 with the slab at 80 gives
        // 20 / 100 = 0.2.
        float t = (from.y - m_Y) / (from.y - to.y);
        D3DXVECTOR3 p = from + (to - from) * t;
        if (std::fabs(p.x - m_Centre.x) > m_Half || std::fabs(p.z - m_Centre.z) > m_Half) return false;
        *hit = p;
        *normal = D3DXVECTOR3(0.0f, from.y > to.y ? 1.0f : -1.0f, 0.0f);
        *distance = std::sqrt((p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y) +
                              (p.z - from.z) * (p.z - from.z));
        return true;
    }

private:
    float m_Y;
    float m_Half;
    D3DXVECTOR3 m_Centre{0, 0, 0};
};

class SlabEntity : public SceneGraphEntity {
public:
    // The collision centre is taken from the position here and nowhere else, so a later
    // SetScenePosition moves the entity but leaves its slab where it was.
    SlabEntity(uint32_t type, uint32_t id, D3DXVECTOR3 pos, float y, float half)
        : m_Key(type, id), m_Pos(pos), m_Collision(y, half) {
        m_Collision.SetCentre(pos);
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3&) override { return nullptr; }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    bool HasSceneActor() const override { return true; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }
    int32_t GetSceneHitPoints() const override { return hitPoints; }

    int32_t hitPoints = 1;

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    mutable SlabCollision m_Collision;
    EntityScript m_Script = [] {
        EntityScript s;
        s.m_Value1 = 1;
        return s;
    }();
};

// Page (0, 0) is flat at height 50 with cell size 10; nothing is loaded elsewhere.
struct PhysicsFixture : ::testing::Test {
    PhysicsFixture() {
        terrain.SetCellSize(10.0f);
        terrain.SetViewRange(16);
        terrain.SetPageCounts(16, 16);
        terrain.SetPageInSlot(
            0,
            new TerrainPage(0, 0, 10.0f, testsupport::SyntheticPageHeights([](int, int) { return 50.0f; })));
        // TraceSegmentObjects and the collecting functions take no scene graph argument, so they
        // reach this one through the global instance.
        SceneGraphClass::SetInstance(&graph);
    }
    // Runs before the members are destroyed, so the global pointer does not outlive the graph.
    ~PhysicsFixture() override { SceneGraphClass::SetInstance(nullptr); }
    SlabEntity* AddSlab(uint32_t type, uint32_t id, D3DXVECTOR3 pos, float y, float half) {
        slabs.push_back(std::make_unique<SlabEntity>(type, id, pos, y, half));
        graph.AddEntity(slabs.back().get());
        return slabs.back().get();
    }

    testsupport::ManualClock clock;
    TerrainSystemClass terrain{10};
    PhysicsClass physics;
    // Declared before the graph and therefore destroyed after it: the slabs still exist while the
    // graph that refers to them is torn down.
    std::vector<std::unique_ptr<SlabEntity>> slabs;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
};

// The position is input and output at once: its y says where the search starts and is then
// replaced by the height found. The roof at 80 beats the terrain at 50, and the slab at 20 loses
// to it.
TEST_F(PhysicsFixture, GroundHeightPrefersObjectsAtOrAboveTheTerrain) {
    AddSlab(7u << 16, 1, {1000, 0, 1000}, 80.0f, 50.0f);  // roof above the ground
    AddSlab(7u << 16, 2, {2000, 0, 2000}, 20.0f, 50.0f);  // slab buried below the ground
    struct Case {
        D3DXVECTOR3 at;
        float y;
    } cases[] = {
        {{1000, 90, 1000}, 80.0f},  // on the roof
        {{1000, 60, 1000}, 80.0f},  // under the roof but within the offset: the roof
        {{1500, 90, 1500}, 50.0f},  // open ground
        {{2000, 90, 2000}, 50.0f},  // buried slab: terrain wins
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 p = c.at;
        D3DXVECTOR3 n(0, 0, 0);
        // The last argument is the offset: with 100, a start at y = 60 still finds the roof 20
        // units above it.
        physics.GetGroundHeight(HalixID2(3u << 16, 9), &p, &n, 100);
        EXPECT_NEAR(p.y, c.y, 1e-3f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(n.y, 1.0f, 1e-4f);
    }
    // The excluded id ignores its own roof.
    D3DXVECTOR3 p(1000, 90, 1000), n;
    physics.GetGroundHeight(HalixID2(7u << 16, 1), &p, &n, 100);
    EXPECT_NEAR(p.y, 50.0f, 1e-3f);

    // No page is loaded here and no slab is near, so the height stays at 7, yet the normal is
    // reset to point up instead of keeping its 5.
    D3DXVECTOR3 outside(6000, 7, 6000);
    D3DXVECTOR3 up(5, 5, 5);
    physics.GetGroundHeight(HalixID2(3u << 16, 9), &outside, &up, 100);
    EXPECT_EQ(outside.y, 7.0f);
    EXPECT_EQ(up.y, 1.0f);
}

// The end point is also the output for the hit. A null result means either terrain or nothing at
// all, so a caller has to compare the end point with the one it passed in to tell the two apart.
TEST_F(PhysicsFixture, TraceSegmentAgainstTerrainAndObjects) {
    // Terrain only: the end moves to the hit, the normal is untouched and no entity is returned.
    D3DXVECTOR3 end(300, 0, 300);
    D3DXVECTOR3 normal(7, 7, 7);
    EXPECT_EQ(physics.TraceSegment(nullptr, D3DXVECTOR3(300, 100, 300), &end, &normal), nullptr);
    EXPECT_NEAR(end.y, 50.0f, 1e-3f);
    EXPECT_EQ(normal.x, 7.0f);

    // A segment that stays above the ground leaves the end alone.
    D3DXVECTOR3 high(400, 120, 300);
    EXPECT_EQ(physics.TraceSegment(nullptr, D3DXVECTOR3(300, 100, 300), &high, &normal), nullptr);
    EXPECT_EQ(high.x, 400.0f);

    // A slab lying exactly on the ground ties with the terrain: the object wins.
    SlabEntity* flat = AddSlab(7u << 16, 3, {600, 0, 600}, 50.0f, 40.0f);
    D3DXVECTOR3 down(600, 0, 600);
    EXPECT_EQ(physics.TraceSegment(nullptr, D3DXVECTOR3(600, 100, 600), &down, &normal), flat);
    EXPECT_NEAR(down.y, 50.0f, 1e-3f);
}

// Distances count from the start at y = 500. The slab at 400 is hit after 100 units and the
// 0xB0000 one after 250, which is 150 behind and within the 200 allowed, so the farther entity is
// returned with its own distance.
TEST_F(PhysicsFixture, MoneyBehindTheNearestHitWithin200IsReported) {
    SlabEntity* top = AddSlab(7u << 16, 4, {800, 0, 800}, 400.0f, 30.0f);
    SlabEntity* money = AddSlab(0xB0000, 5, {800, 0, 800}, 250.0f, 30.0f);
    D3DXVECTOR3 hit, normal;
    float distance = 0.0f;
    EXPECT_EQ(TraceSegmentObjects(nullptr, {800, 500, 800}, {800, 0, 800}, &hit, &distance, &normal), money);
    EXPECT_NEAR(distance, 250.0f, 1e-3f);
    // 300 units behind: the nearest object.
    SlabEntity* far = AddSlab(0xB0000, 6, {900, 0, 900}, 100.0f, 30.0f);
    AddSlab(7u << 16, 7, {900, 0, 900}, 400.0f, 30.0f);
    // Here the 0xB0000 slab is met after 400 units, 300 behind the first hit, so the preference
    // does not apply and the distance is that of the nearer slab.
    EXPECT_NE(TraceSegmentObjects(nullptr, {900, 500, 900}, {900, 0, 900}, &hit, &distance, &normal), far);
    EXPECT_NEAR(distance, 100.0f, 1e-3f);
    (void)top;
}

// The first segment drops evenly from 100 to 0 and meets the ground halfway, at x = 70. The last
// one would cross height 50 at three quarters of its length, at x = 680, which is 66 cells from
// the start in x alone and so past the sampling limit.
TEST_F(PhysicsFixture, TerrainTraceGivesTrianglesBack) {
    D3DXVECTOR3 hit;
    float distance = 0.0f;
    size_t before = GetQueryTrianglePool().FreeCount();
    EXPECT_TRUE(TraceTerrainSegment({20, 100, 20}, {120, 0, 120}, &hit, &distance, false));
    EXPECT_NEAR(hit.y, 50.0f, 1e-3f);
    EXPECT_GE(GetQueryTrianglePool().FreeCount(), before);
    // Over unloaded ground: no hit, the hit output is the end point.
    EXPECT_FALSE(TraceTerrainSegment({6000, 200, 6000}, {6400, 0, 6400}, &hit, &distance, false));
    EXPECT_EQ(hit.x, 6400.0f);
    // Past 51 cell steps along the segment the terrain is not sampled.
    EXPECT_FALSE(TraceTerrainSegment({20, 200, 20}, {900, 0, 900}, &hit, &distance, false));
}

TEST_F(PhysicsFixture, TerrainGridIsLinkedAndFindsTheStartTriangle) {
    std::vector<CollisionTriangle*> list;
    CollisionTriangle object;
    list.push_back(&object);  // object triangles come first and stay
    PhysicsMoveRequest request;
    request.position = D3DXVECTOR3(26, 50, 28);  // cell (2, 2), beyond its diagonal: L
    // The box is widened to whole cells: x from 11 to 29 gives columns 1 to 3, as 1.1 rounds down
    // and 2.9 up. The result is the triangle under the request's position, which lies 6 and 8 into
    // its cell; 6 + 8 is more than the cell size of 10, hence L.
    CollisionTriangle* start = BuildTerrainTriangleGrid(&list, request, {11, 0, 12}, {29, 0, 38});
    // Columns 1..3, rows 1..4: 2 x 3 cells, two triangles each.
    ASSERT_EQ(list.size(), 1u + 12u);
    EXPECT_EQ(list[0], &object);
    for (size_t t = 1; t < list.size(); ++t) {
        CollisionTriangle* tri = list[t];
        EXPECT_EQ(tri->kind, CollisionTriangle::kTerrain);
        EXPECT_GT(tri->plane.GetUnitDirection().y, 0.99f);
        // Two triangles that share an edge know it by the same edge number, so a link can be
        // followed there and back without translating the index.
        for (int e = 0; e < 3; ++e) {
            const CollisionTriangle::Neighbour& n = tri->neighbour[e];
            if (n.triangle != nullptr) {
                EXPECT_EQ(n.edge, e);
                EXPECT_EQ(n.triangle->neighbour[e].triangle, tri) << "links are mutual";
            }
        }
    }
    // Cell (2, 2) is the second of the second row (cell 3): K at 1 + 2 * 3, L after it.
    EXPECT_EQ(start, list[1 + 2 * 3 + 1]);
    request.position = D3DXVECTOR3(23, 50, 27);  // on the diagonal: K
    std::vector<CollisionTriangle*> again;
    CollisionTriangle* onDiagonal = BuildTerrainTriangleGrid(&again, request, {11, 0, 12}, {29, 0, 38});
    ASSERT_EQ(again.size(), 12u);
    EXPECT_EQ(onDiagonal, again[2 * 3]);
    // K of an inner cell has all three links; the first cell misses the outer ones.
    EXPECT_NE(list[1 + 2 * 3]->neighbour[0].triangle, nullptr);
    EXPECT_NE(list[1 + 2 * 3]->neighbour[2].triangle, nullptr);
    // The first cell is a corner of the grid, and edges 0 and 2 of its K face outwards; a null
    // link marks the border.
    EXPECT_EQ(list[1]->neighbour[0].triangle, nullptr);
    EXPECT_EQ(list[1]->neighbour[2].triangle, nullptr);

    // A box reaching unloaded ground builds nothing.
    std::vector<CollisionTriangle*> none;
    EXPECT_EQ(BuildTerrainTriangleGrid(&none, request, {5100, 0, 10}, {5200, 0, 30}), nullptr);
    EXPECT_TRUE(none.empty());
    // Starts at 1 because list[0] is a local object that never came from the pool.
    for (size_t t = 1; t < list.size(); ++t) GetQueryTrianglePool().Give(list[t]);
    for (CollisionTriangle* t : again) GetQueryTrianglePool().Give(t);
}

// A box-carrying entity as the movement step sees it: kind, state, hit points, target and a walker.
class MoverTestEntity : public SceneGraphEntity {
public:
    // The moving flag is stored in m_Value10, which selects kind class 0x34 over 0x22. Key,
    // position and script are all set before Build is handed this entity.
    MoverTestEntity(uint32_t kind, uint32_t id, D3DXVECTOR3 pos, float half, bool moving)
        : m_Key(kind << 16, id), m_Pos(pos) {
        m_Script.m_Value1 = 1;
        m_Script.m_Value10 = moving ? 1 : 0;
        m_Collision.SetSphereRadius(half * 2.0f);
        m_Collision.Build(D3DXVECTOR3(-half, -20, -half), D3DXVECTOR3(half, 20, half), this);
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3&) override { return nullptr; }
    uint32_t GetSceneKindClass() const override { return m_Script.m_Value10 ? 0x34 : 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    bool HasSceneActor() const override { return true; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }
    int32_t GetSceneHitPoints() const override { return hitPoints; }
    uint32_t GetSceneState() const override { return state; }
    HalixID2 GetSceneTarget() const override { return target; }
    CollisionWalker* GetSceneWalker() override { return &walker; }
    void SetSceneSolverResult(int r) override { result = r; }
    void SetSceneMoveTarget(const D3DXVECTOR3& p, uint8_t, int) override {
        moveTarget = p;
        ++moveTargetSets;
    }

    int32_t hitPoints = 10;
    uint32_t state = 0x60001;
    HalixID2 target;
    CollisionWalker walker;
    int result = -1;
    D3DXVECTOR3 moveTarget{0, 0, 0};
    int moveTargetSets = 0;

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    EntityScript m_Script;
    mutable CBoxCollisionBase m_Collision;
};

struct MoveFixture : PhysicsFixture {
    MoverTestEntity* Add(uint32_t kind, uint32_t id, D3DXVECTOR3 pos, float half, bool moving) {
        movers.push_back(std::make_unique<MoverTestEntity>(kind, id, pos, half, moving));
        graph.AddEntity(movers.back().get());
        return movers.back().get();
    }
    // The movers are destroyed before the graph, which is a member of the base class, so they have
    // to leave it here while both still exist.
    ~MoveFixture() override {
        for (auto& m : movers) graph.RemoveEntity(m.get());
    }
    std::vector<std::unique_ptr<MoverTestEntity>> movers;
};

TEST_F(MoveFixture, MoveEntityClampsTheTimeStepAndStopsAtTheGoal) {
    // Off the cell lines of the 10-unit terrain, so no walk starts on an edge or corner.
    MoverTestEntity* mover = Add(3, 1, {103, 50, 105}, 10, true);
    // The distance covered shows the limits on the step. At speed 40, 2.0 s moves 20 units, as 0.5
    // s would; 0.001 s moves 0.8, as 0.02 s would; 0.1 s is used as it is and moves 4. In the
    // fourth case the goal is 12 units away and the reach 20, so the walk ends at the goal and the
    // call returns false. At speed 0.001 the reach is 0.0005 and no result is reported.
    struct Case {
        double dt;
        float speed;
        D3DXVECTOR3 goal;
        bool returned;
        float expectedX;
        int result;
    } cases[] = {
        {2.0, 40, {1000, 50, 105}, true, 123.0f, CollisionWalker::kDistanceUsed},
        {0.001, 40, {1000, 50, 105}, true, 103.8f, CollisionWalker::kDistanceUsed},
        {0.1, 40, {1000, 50, 105}, true, 107.0f, CollisionWalker::kDistanceUsed},
        {0.5, 40, {115, 50, 105}, false, 115.0f, CollisionWalker::kGoalReached},
        {0.5, 0.001f, {1000, 50, 105}, true, 103.0f, -1},  // too slow to move at all
    };
    for (const Case& c : cases) {
        mover->result = -1;
        mover->moveTargetSets = 0;
        size_t freeBefore = GetQueryTrianglePool().FreeCount();
        PhysicsMoveRequest request;
        request.entity = mover->GetSceneKey();
        request.speed = c.speed;
        request.position = D3DXVECTOR3(103, 50, 105);
        request.goal = c.goal;
        EXPECT_EQ(physics.MoveEntity(&request, nullptr, c.dt, 0, false), c.returned) << c.dt;
        EXPECT_NEAR(request.position.x, c.expectedX, 0.01f) << c.dt;
        EXPECT_NEAR(request.position.y, 50.0f, 0.01f) << c.dt;
        EXPECT_EQ(mover->result, c.result) << c.dt;
        EXPECT_EQ(mover->moveTargetSets, c.result >= 1 ? 1 : 0) << c.dt;
        EXPECT_GE(GetQueryTrianglePool().FreeCount(), freeBefore) << "the working list goes back";
    }
    // An entity the scene graph does not know.
    PhysicsMoveRequest unknown;
    // False has two meanings for a caller: the goal was reached, as above, or the entity was not
    // found.
    unknown.entity = HalixID2(3u << 16, 99);
    unknown.speed = 100;
    unknown.position = D3DXVECTOR3(100, 50, 100);
    EXPECT_FALSE(physics.MoveEntity(&unknown, nullptr, 0.1, 0, false));
}

// The step is 40 * 0.5 = 20 units. The static box spans x from 180 to 220, so its face is reached
// after 17 and the position stops right at 180: the mover's own half width of 10 is not added. The
// 3 units left are spent along the face.
TEST_F(MoveFixture, MoverSlidesAlongAStaticBox) {
    MoverTestEntity* mover = Add(3, 1, {163, 50, 105}, 10, true);
    Add(7, 2, {200, 50, 105}, 20, false);
    PhysicsMoveRequest request;
    request.entity = mover->GetSceneKey();
    request.speed = 40;
    request.position = D3DXVECTOR3(163, 50, 105);
    request.goal = D3DXVECTOR3(400, 50, 107);
    EXPECT_TRUE(physics.MoveEntity(&request, nullptr, 0.5, 0, false));
    EXPECT_EQ(mover->result, CollisionWalker::kDistanceUsed);
    EXPECT_NEAR(request.position.x, 180.0f, 0.01f);
    EXPECT_GT(request.position.z - 105.0f, 2.0f) << "slid along the side";
}

// Both entities stand inside the collecting box in every row, so kinds, state, hit points and
// target decide the outcome, not distance. Kind flags can combine: for a player a building is
// marked only when targeted, for a monster without any target.
TEST_F(MoveFixture, MoverObjectTrianglesFollowKindsStatesAndTarget) {
    struct Case {
        const char* name;
        uint32_t moverKind;
        uint32_t otherKind;
        bool otherMoving;
        uint32_t state;
        int32_t hitPoints;
        bool targeted;
        uint32_t expectedKind;  // 0: nothing collected
    } cases[] = {
        {"player vs fighting monster", 3, 4, true, 0x60001, 10, false, CollisionTriangle::kMovingBox},
        {"player vs targeted monster", 3, 4, true, 0x60015, 10, true, CollisionTriangle::kMarkedBox},
        {"player vs dead monster", 3, 4, true, 0x60001, 0, false, 0},
        {"player vs idle monster", 3, 4, true, 0x10002, 10, false, 0},
        {"player vs ground item", 3, 11, false, 0x60001, 10, false, 0},
        {"player vs building", 3, 7, false, 0, 0, false, CollisionTriangle::kStaticBox},
        {"player vs targeted building", 3, 7, false, 0, 0, true,
         CollisionTriangle::kStaticBox | CollisionTriangle::kMarkedBox},
        {"monster vs monster", 4, 4, true, 0x60001, 10, false, 0},
        {"monster vs fighting player", 4, 3, true, 0x60005, 10, false, CollisionTriangle::kMovingBox},
        {"monster vs building", 4, 7, false, 0, 0, false,
         CollisionTriangle::kStaticBox | CollisionTriangle::kMarkedBox},
        {"npc vs statue", 5, 71, true, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        MoverTestEntity* mover = Add(c.moverKind, 1, {100, 50, 100}, 10, true);
        MoverTestEntity* other = Add(c.otherKind, 2, {130, 50, 100}, 10, c.otherMoving);
        other->state = c.state;
        other->hitPoints = c.hitPoints;
        if (c.targeted) mover->target = other->GetSceneKey();
        PhysicsMoveRequest request;
        request.entity = mover->GetSceneKey();
        std::vector<CollisionTriangle*> list;
        CollectMoverObjectTriangles(request, &list, {50, 0, 50}, {150, 100, 150}, false);
        if (c.expectedKind == 0) {
            EXPECT_TRUE(list.empty()) << c.name;
        } else {
            ASSERT_FALSE(list.empty()) << c.name;
            EXPECT_EQ(list[0]->kind, c.expectedKind) << c.name;
        }
        for (CollisionTriangle* t : list) GetQueryTrianglePool().Give(t);
        // A dead player collects nothing at all.
        if (c.moverKind == 3) {
            mover->hitPoints = 0;
            list.clear();
            CollectMoverObjectTriangles(request, &list, {50, 0, 50}, {150, 100, 150}, false);
            EXPECT_TRUE(list.empty()) << c.name;
        }
        // Both leave the graph before clear() destroys them, and the next row can then reuse ids 1
        // and 2.
        graph.RemoveEntity(other);
        graph.RemoveEntity(mover);
        movers.clear();
    }
}

}  // namespace

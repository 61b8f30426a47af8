/*
 * Checks the collision shapes that entities use: a quad tree filled from file bytes or vertex
 * lists, a box built from two corners, and a model whose mesh arrives through an installed source.
 * Small test entities supply the position, rotation and script that the shapes read. Triangles
 * collected by a query belong to a shared pool and are given back once a test has looked at them.
 * The mesh source is installed globally, so the tests that need one install it before requesting a
 * model and remove it after the model is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/CollisionFileWriter.h"
#include "render/HalixMultiRender.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportCapture.h"
#include "tables/EntityScript.h"
#include "world/CollisionQuadTree.h"
#include "world/CollisionTriangle.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

using testsupport::BuildCollisionFile;
using testsupport::CollisionFace;

// An entity with a settable pose and a script of its own. The tests pass it to the shapes by hand,
// so it reports no collision object itself.
class CollisionTestEntity : public SceneGraphEntity {
public:
    CollisionTestEntity(D3DXVECTOR3 pos, D3DXVECTOR3 rot, bool moving) : m_Pos(pos), m_Rot(rot) {
        m_Script.m_Value1 = 1;
        // Decides how a box treats the entity. With 1 Build prepares no triangles and queries
        // return kMovingBox, and with 0 the triangles are prebuilt and tagged kStaticBox.
        m_Script.m_Value10 = moving ? 1 : 0;
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rot = r;
        // Hands out the address of the stored rotation, which is valid only as long as the entity
        // lives.
        return &m_Rot;
    }
    const D3DXVECTOR3& GetSceneRotation() const override { return m_Rot; }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return nullptr; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }

private:
    HalixID2 m_Key{7u << 16, 1};
    D3DXVECTOR3 m_Pos;
    D3DXVECTOR3 m_Rot;
    EntityScript m_Script;
};

// Returns the triangles of one query to the pool. Clearing the list as well keeps a reused vector
// from holding pointers that are no longer its own, or from giving them back twice.
void GiveBackQueryTriangles(std::vector<CollisionTriangle*>& list) {
    for (CollisionTriangle* t : list) GetQueryTrianglePool().Give(t);
    list.clear();
}

// Files are z-up: a face at file z = 10 lies at world y = 10 above the placement.
const std::vector<CollisionFace> kCollisionFloor = {
    CollisionFace{{{-100, -100, 10}, {100, -100, 10}, {100, 100, 10}}},
    CollisionFace{{{-100, -100, 10}, {100, 100, 10}, {-100, 100, 10}}},
};

TEST(EntityCollisionTest, CollisionFileLoadsIntoWorldSpace) {
    std::string file = BuildCollisionFile(kCollisionFloor);
    // A 4-byte count is followed by 36 bytes per face, which is three corners of three 4-byte
    // floats. Two faces make 76 bytes.
    ASSERT_EQ(file.size(), 4u + 2u * 36u);
    CollisionQuadTree mesh;
    ASSERT_TRUE(mesh.LoadFromMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                    D3DXVECTOR3(1000, 50, 2000), D3DXVECTOR3(0, 0, 0)));
    EXPECT_EQ(mesh.CountTriangles(), 2u);
    // The floor spans -100 to 100 both ways, so the root covers 200 units.
    EXPECT_EQ(mesh.GetRootSize(), 200.0f);
    D3DXVECTOR3 hit, normal;
    // The placement height 50 plus the face's 10 puts the floor at y = 60. The sign of the normal
    // is left open by comparing its absolute value.
    ASSERT_TRUE(mesh.RayCast({1010, 500, 2020}, {1010, 0, 2020}, &hit, &normal));
    EXPECT_NEAR(hit.y, 60.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(normal.y), 1.0f, 1e-4f);
    // After placement the floor covers x from 900 to 1100, so a ray at 1300 passes beside it.
    EXPECT_FALSE(mesh.RayCast({1300, 500, 2020}, {1300, 0, 2020}, &hit, &normal));
    // A floor is never a wall.
    EXPECT_FALSE(mesh.RayCastWalls({1010, 500, 2020}, {1010, 0, 2020}, &hit, &normal));
}

TEST(EntityCollisionTest, HostileCollisionFilesAreRejected) {
    // The broken inputs derive from this valid file, either by cutting bytes or by writing a count
    // that does not fit the data. The truncated one keeps its count of 2 but has 71 of the 76
    // bytes.
    std::string good = BuildCollisionFile(kCollisionFloor);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", std::string()},
        {"short count", good.substr(0, 3)},
        {"negative count", BuildCollisionFile(kCollisionFloor, -1 & 0xFFFFFFFFll)},
        {"count beyond the bytes", BuildCollisionFile(kCollisionFloor, 3)},
        {"huge count", BuildCollisionFile(kCollisionFloor, 0x7FFFFFFF)},
        {"truncated record", good.substr(0, good.size() - 5)},
    };
    for (const Case& c : cases) {
        CollisionQuadTree mesh;
        EXPECT_FALSE(mesh.LoadFromMemory(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                                         D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0)))
            << c.name;
        // A refused load must leave the tree empty but usable, so the ray cast below has to report
        // a miss rather than fail.
        EXPECT_EQ(mesh.CountTriangles(), 0u) << c.name;
        D3DXVECTOR3 hit, normal;
        EXPECT_FALSE(mesh.RayCast({0, 100, 0}, {0, -100, 0}, &hit, &normal)) << c.name;
    }
}

TEST(EntityCollisionTest, QuadTreeFilesTrianglesByFitAndDropsDegenerates) {
    // Every three vertices form one triangle. The last one has sides of about 100 and one of
    // 0.000001, and that ratio gets it dropped, so two of the three remain.
    std::vector<D3DXVECTOR3> v = {
        // Spans the whole mesh: stays in the root.
        {-400, -400, 0},
        {400, -400, 0},
        {400, 400, 0},
        // Tiny: descends, but never below level 4.
        {301, 301, 0},
        {302, 301, 0},
        {302, 302, 0},
        // Degenerate by the edge ratio: dropped.
        {0, 0, 0},
        {100, 0, 0},
        {100, 0.000001f, 0},
    };
    CollisionQuadTree mesh;
    mesh.AddTriangles(v, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(mesh.CountTriangles(), 2u);
    const CollisionQuadNode* root = mesh.GetRoot();
    ASSERT_NE(root, nullptr);
    // Only the triangle that spans the whole mesh stays in the root, so the tiny one must have
    // moved down.
    EXPECT_EQ(root->triangles.size(), 1u);
    int deepest = 0;
    // Visits the nodes with an explicit stack and skips absent children. Only nodes that hold
    // triangles count towards the depth, so an empty deeper node would not alter the result.
    std::vector<const CollisionQuadNode*> stack{root};
    while (!stack.empty()) {
        const CollisionQuadNode* n = stack.back();
        stack.pop_back();
        if (!n->triangles.empty()) deepest = std::max(deepest, n->level);
        for (const CollisionQuadNode* c : n->children)
            if (c) stack.push_back(c);
    }
    // The tiny triangle is 1 unit wide in an 800-unit mesh and would fit far smaller cells, so
    // stopping at 4 shows the depth limit and not its size.
    EXPECT_EQ(deepest, 4);
}

TEST(EntityCollisionTest, BoxCollectsNearTrianglesOrAllWhenMoving) {
    // Corners relative to the entity. With the entity at (1000, 0, 1000) the box covers 950 to
    // 1050 in x and z.
    const D3DXVECTOR3 lo(-50, 0, -50), hi(50, 100, 50);
    CollisionTestEntity still({1000, 0, 1000}, {0, 0, 0}, false);
    CBoxCollisionBase staticBox;
    staticBox.Build(lo, hi, &still);
    ASSERT_NE(staticBox.GetPrebuilt(), nullptr);
    std::vector<CollisionTriangle*> list;
    // A small query box beside the x1 face touches only that face's triangles.
    staticBox.CollectTriangles(&still, &list, {1052, 45, 995}, {1062, 55, 1005}, false, 0.0f);
    // The face lies at x = 1050 and the query box starts at 1052, so a triangle is collected
    // across a gap of 2 units. One face is two triangles.
    EXPECT_EQ(list.size(), 2u);
    for (const CollisionTriangle* t : list) {
        EXPECT_EQ(t->kind, CollisionTriangle::kStaticBox);
        // Dividing by the absolute value leaves only the sign, so this asks for a normal towards
        // +x whatever its length. A zero component gives NaN and fails.
        EXPECT_NEAR(t->plane.direction.x / std::fabs(t->plane.direction.x), 1.0f, 1e-6f);
    }
    GiveBackQueryTriangles(list);
    // The same query with the flag set adds kMarkedBox to the kind of the collected triangles.
    staticBox.CollectTriangles(&still, &list, {1052, 45, 995}, {1062, 55, 1005}, true, 0.0f);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0]->kind, CollisionTriangle::kStaticBox | CollisionTriangle::kMarkedBox);
    GiveBackQueryTriangles(list);

    CollisionTestEntity walker({0, 0, 0}, {0, 0, 0}, true);
    CBoxCollisionBase movingBox;
    movingBox.Build(lo, hi, &walker);
    EXPECT_EQ(movingBox.GetPrebuilt(), nullptr);
    movingBox.CollectTriangles(&walker, &list, {5000, 0, 5000}, {5001, 1, 5001}, false, 0.0f);
    // The query lies 5000 units away, yet all six faces come back with two triangles each. A
    // moving box is not filtered by the query region.
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(list[0]->kind, CollisionTriangle::kMovingBox);
    GiveBackQueryTriangles(list);
}

TEST(EntityCollisionTest, BoxRayReportsEntryOrExitAndTheNearestFace) {
    // The box covers x from 90 to 110 and y from 0 to 20 in the world. The end point sets only the
    // ray's direction: the row that ends at x = 50 still hits the face at 90. A ray starting
    // inside reports where it leaves, here the top at y = 20.
    CollisionTestEntity e({100, 0, 0}, {0, 0, 0}, false);
    CBoxCollisionBase box;
    box.Build({-10, 0, -10}, {10, 20, 10}, &e);
    struct Case {
        const char* name;
        D3DXVECTOR3 start, end;
        bool hit;
        D3DXVECTOR3 point, normal;
    } cases[] = {
        {"from the side", {0, 5, 0}, {200, 5, 0}, true, {90, 5, 0}, {-1, 0, 0}},
        {"end short of the box", {0, 5, 0}, {50, 5, 0}, true, {90, 5, 0}, {-1, 0, 0}},
        {"from inside: the exit", {100, 5, 0}, {100, 50, 0}, true, {100, 20, 0}, {0, 1, 0}},
        {"pointing away", {0, 5, 0}, {-50, 5, 0}, false, {}, {}},
        {"passing above", {0, 30, 0}, {200, 30, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 hit, normal;
        float distance = -1.0f;
        bool got = box.IntersectRay(c.start, c.end, {-1, -1, -1}, {1, 1, 1}, &e, &hit, &normal, &distance);
        ASSERT_EQ(got, c.hit) << c.name;
        // For a miss only the return value counts, and the output values are left unchecked.
        if (!got) continue;
        EXPECT_NEAR(hit.x, c.point.x, 1e-3f) << c.name;
        EXPECT_NEAR(hit.y, c.point.y, 1e-3f) << c.name;
        EXPECT_NEAR(normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(normal.y, c.normal.y, 1e-4f) << c.name;
        // The rays all run in the plane z = 0, so the expected distance needs only x and y. For
        // the side hit it is 90, and for the exit from inside it is 15.
        EXPECT_NEAR(
            distance,
            std::sqrt((hit.x - c.start.x) * (hit.x - c.start.x) + (hit.y - c.start.y) * (hit.y - c.start.y)),
            1e-3f)
            << c.name;
    }
    // A quarter turn of yaw turns the hit face's normal with the box.
    CollisionTestEntity turned({100, 0, 0}, {0, 1.5707964f, 0}, false);
    CBoxCollisionBase thin;
    thin.Build({-30, 0, -5}, {30, 20, 5}, &turned);
    D3DXVECTOR3 hit, normal;
    float distance = 0.0f;
    ASSERT_TRUE(thin.IntersectRay({0, 5, 0}, {200, 5, 0}, {-1, -1, -1}, {1, 1, 1}, &turned, &hit, &normal,
                                  &distance));
    // The quarter turn brings the 5-unit half depth onto the x axis, so the near face is at 100 -
    // 5 = 95. Without the turn it would be at 70.
    EXPECT_NEAR(hit.x, 95.0f, 1e-3f);
    EXPECT_NEAR(normal.x, -1.0f, 1e-4f);
}

// The actor cache's side of model meshes: requests get ids, meshes appear once "loaded".
class CollisionTestMeshSource : public CollisionMeshSource {
public:
    CollisionMeshHandle RequestCollisionMesh(const std::string& fileName, const D3DXVECTOR3& position,
                                             const D3DXVECTOR3& rotation) override {
        requested = fileName;
        at = position;
        (void)rotation;
        // Each request gets a new id, starting at 1.
        return CollisionMeshHandle{1, ++lastId};
    }
    CollisionQuadTree* FindCollisionMesh(uint32_t id) override {
        // Null stands for a mesh that is still loading. Only the latest id resolves, and only
        // after a test sets `loaded`.
        return loaded && id == lastId ? &mesh : nullptr;
    }
    // Keeps each released id, so a test can tell a missing release from a repeated one.
    void ReleaseCollisionMesh(const CollisionMeshHandle& handle) override { released.push_back(handle.id); }

    std::string requested;
    D3DXVECTOR3 at{0, 0, 0};
    uint32_t lastId = 0;
    bool loaded = false;
    // The source owns the mesh and hands out a bare pointer to it, so it must outlive the models
    // that look it up.
    CollisionQuadTree mesh;
    std::vector<uint32_t> released;
};

TEST(EntityCollisionTest, ModelObjectResolvesItsMeshOnceLoadedAndReleasesIt) {
    CollisionTestMeshSource source;
    // The installed pointer refers to a local object, so it is reset to null at the end of the
    // test, before that object is destroyed.
    CollisionMeshSource::Install(&source);
    CollisionTestEntity e({0, 0, 0}, {0, 0, 0}, false);
    {
        // The inner block ends the model's life early, so the release can be checked while the
        // source still exists.
        CModelCollisionBase model;
        model.RequestModel("\\collision\\rock.col", D3DXVECTOR3(5, 0, 5), D3DXVECTOR3(0, 0, 0),
                           D3DXVECTOR3(2, 2, 2));
        EXPECT_EQ(source.requested, "\\collision\\rock.col");
        D3DXVECTOR3 hit, normal;
        float distance = 0.0f;
        EXPECT_FALSE(model.IntersectRay({0, 100, 0}, {0, -100, 0}, {}, {}, &e, &hit, &normal, &distance))
            << "still loading";
        std::string file = BuildCollisionFile(kCollisionFloor);
        ASSERT_TRUE(source.mesh.LoadFromMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                               D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0)));
        source.loaded = true;
        // The same call as before now succeeds without a new request, because the model looks its
        // mesh up again once it is there.
        ASSERT_TRUE(model.IntersectRay({0, 100, 0}, {0, -100, 0}, {}, {}, &e, &hit, &normal, &distance));
        // The floor is at y = 10 in the loaded mesh, and the scale of 2 given with the request
        // does not move the hit to 20. From y = 100 the distance is 90.
        EXPECT_NEAR(hit.y, 10.0f, 1e-3f);
        EXPECT_NEAR(distance, 90.0f, 1e-3f);
        // The segment slot sees walls only.
        EXPECT_FALSE(model.IntersectSegment({0, 100, 0}, {0, -100, 0}, {}, {}, &e, &hit, &normal, &distance));
        std::vector<CollisionTriangle*> list;
        model.CollectTriangles(&e, &list, {-10, 0, -10}, {10, 20, 10}, true, 0.0f);
        ASSERT_FALSE(list.empty());
        // For a model the same flag adds kOwnBox, where a box adds kMarkedBox.
        EXPECT_EQ(list[0]->kind, CollisionTriangle::kModel | CollisionTriangle::kOwnBox);
        GiveBackQueryTriangles(list);
    }
    // Exactly one release, for the id handed out by the single request.
    EXPECT_EQ(source.released, std::vector<uint32_t>{1});
    CollisionMeshSource::Install(nullptr);
}

// An entity whose actor may be missing, loading or loaded with known model bounds.
class ActorTestEntity : public CollisionTestEntity {
public:
    using CollisionTestEntity::CollisionTestEntity;
    bool HasSceneActor() const override { return hasActor; }
    bool IsSceneActorLoaded() const override { return loaded; }
    // Fixed bounds, reported whatever the two flags say, so a test controls drawing through the
    // flags alone.
    bool GetSceneActorBounds(D3DXVECTOR3* minimum, D3DXVECTOR3* maximum) const override {
        *minimum = D3DXVECTOR3(-10, 0, -10);
        *maximum = D3DXVECTOR3(10, 40, 10);
        return true;
    }
    // Two separate flags allow three states: no actor, an actor still loading, and one that is
    // loaded.
    bool hasActor = true;
    bool loaded = false;
};

TEST(EntityCollisionTest, ModelDebugDrawShowsTheActorBoundsThenTheMeshOnceTheActorIsLoaded) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    // A reference to the device's own draw log, so clearing it before a call leaves only that
    // call's draws to count.
    std::vector<D3D9DrawRecord>& draws = headless.D3D()->NullControl().draws;
    CollisionTestMeshSource source;
    CollisionMeshSource::Install(&source);
    std::string file = BuildCollisionFile(kCollisionFloor);
    ASSERT_TRUE(source.mesh.LoadFromMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size(),
                                           D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0)));
    source.loaded = true;
    {
        CModelCollisionBase model;
        model.RequestModel("\\collision\\rock.col", D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0),
                           D3DXVECTOR3(1, 1, 1));
        ActorTestEntity e({0, 0, 0}, {0, 0, 0}, false);
        draws.clear();
        model.RenderBox(&e);
        // The collision mesh is already available here, so it is the unloaded actor that holds
        // back the drawing.
        EXPECT_TRUE(draws.empty()) << "parts still loading";

        e.loaded = true;
        model.RenderBox(&e);
        // The bounding box's 12 edges in (123, 125, 0, 122), then the two triangles' outlines.
        ASSERT_EQ(draws.size(), 12u + 6u);
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(draws[i].renderStates[D3DRS_TEXTUREFACTOR], 0x7B7D007Au) << i;
        // The mesh outline is white with the same alpha of 123 (0x7B) as the box, so the colour
        // tells the two groups apart.
        for (size_t i = 12; i < draws.size(); ++i)
            EXPECT_EQ(draws[i].renderStates[D3DRS_TEXTUREFACTOR], 0x7BFFFFFFu) << i;

        // Created only now, so it holds just the reports of the call below. `loaded` is still
        // true, which leaves the missing actor as the only change.
        testsupport::BugReportCapture reports;
        e.hasActor = false;
        draws.clear();
        model.RenderBox(&e);
        EXPECT_TRUE(draws.empty());
        const auto sent = reports.Reports();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].subject, "actor null");
        EXPECT_EQ(sent[0].body, "CModelCollisionBase::RenderBox");
    }
    CollisionMeshSource::Install(nullptr);
}

}  // namespace

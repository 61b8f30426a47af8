#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tables/EntityScript.h"
#include "world/CollisionQuadTree.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"
#include "world/ShadowReceiverFaces.h"

namespace {

// One collision mesh per request, "loaded" at once.
class MeshSource : public CollisionMeshSource {
public:
    CollisionMeshHandle RequestCollisionMesh(const std::string&, const D3DXVECTOR3&,
                                             const D3DXVECTOR3&) override {
        meshes.push_back(std::make_unique<CollisionQuadTree>());
        return CollisionMeshHandle{1, static_cast<uint32_t>(meshes.size())};
    }
    CollisionQuadTree* FindCollisionMesh(uint32_t id) override {
        return id >= 1 && id <= meshes.size() ? meshes[id - 1].get() : nullptr;
    }
    void ReleaseCollisionMesh(const CollisionMeshHandle&) override {}
    std::vector<std::unique_ptr<CollisionQuadTree>> meshes;
};

// A static object of the solid tree whose script gives a model collision (kind 2) or a box (kind 1).
class Structure : public SceneGraphEntity {
public:
    Structure(uint32_t id, D3DXVECTOR3 position, uint32_t collisionKind)
        : m_Key(7u << 16, id), m_Pos(position) {
        m_Script.m_Value1 = static_cast<float>(collisionKind);
        m_Collision.m_fBoundingRadius = 600.0f;
        m_Collision.RequestModel("\\collision\\deck.col", position, D3DXVECTOR3(0, 0, 0),
                                 D3DXVECTOR3(1, 1, 1));
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rot = r;
        return &m_Rot;
    }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }
    bool HasSceneActor() const override { return true; }
    bool IsSceneActorLoaded() const override { return loaded; }

    // Triangles given in world space (y up); the mesh keeps them as the collision files do, z up.
    void AddFaces(MeshSource& source, const std::vector<D3DXVECTOR3>& world) {
        std::vector<D3DXVECTOR3> file;
        for (const D3DXVECTOR3& v : world) file.emplace_back(v.x, -v.z, v.y);
        source.meshes.back()->AddTriangles(file, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0));
    }

    bool loaded = true;

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    D3DXVECTOR3 m_Rot{0, 0, 0};
    EntityScript m_Script;
    mutable CModelCollisionBase m_Collision;
};

// A face 20 across with its first corner at a, spanned by the edges u and v (their cross product is the
// side it faces).
std::vector<D3DXVECTOR3> Face(D3DXVECTOR3 a, D3DXVECTOR3 u, D3DXVECTOR3 v) {
    return {a, a + u, a + v};
}

struct ShadowReceiverFacesTest : ::testing::Test {
    ShadowReceiverFacesTest() { CollisionMeshSource::Install(&source); }
    ~ShadowReceiverFacesTest() override {
        for (auto& s : structures) graph.RemoveEntity(s.get());
        CollisionMeshSource::Install(nullptr);
    }
    Structure* Add(D3DXVECTOR3 position, uint32_t collisionKind, const std::vector<D3DXVECTOR3>& faces) {
        structures.push_back(std::make_unique<Structure>(static_cast<uint32_t>(structures.size() + 1),
                                                         position, collisionKind));
        structures.back()->AddFaces(source, faces);
        graph.AddEntity(structures.back().get());
        return structures.back().get();
    }

    MeshSource source;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    std::vector<std::unique_ptr<Structure>> structures;
};

// The caster stands at (1000, 50, 1000): a deck's faces take its shadow when they face up (no more than
// 45 degrees off) and lie within 200 of it on every axis; the faces of unloaded objects, of box objects and
// of the caster itself do not.
TEST_F(ShadowReceiverFacesTest, OnlyUpwardModelFacesWithinReachTakeTheShadow) {
    const D3DXVECTOR3 caster(1000.0f, 50.0f, 1000.0f), eye(900.0f, 500.0f, 800.0f);
    const D3DXVECTOR3 east(20, 0, 0), north(0, 0, 20), up(0, 20, 0);
    struct Case {
        const char* what;
        std::vector<D3DXVECTOR3> face;
        bool taken;
    };
    const Case cases[] = {
        {"a floor under the feet", Face({990, 60, 990}, north, east), true},
        {"its underside", Face({991, 60, 990}, east, north), false},
        {"a wall", Face({992, 60, 990}, up, north), false},
        // Facing (0.7, 0, -0.7): the x and z parts of its normal cancel, a wall all the same.
        {"a diagonal wall", Face({993, 60, 990}, up, D3DXVECTOR3(20, 0, 20)), false},
        {"a ramp of 30 degrees", Face({994, 60, 990}, north, D3DXVECTOR3(17.32f, -10, 0)), true},
        {"a ramp of 60 degrees", Face({995, 60, 990}, north, D3DXVECTOR3(10, -17.32f, 0)), false},
        {"a floor 250 to the east", Face({1250, 60, 990}, north, east), false},
        {"a floor 250 below", Face({996, -200, 990}, north, east), false},
        {"a floor 190 to the north", Face({997, 60, 1190}, north, east), true},
    };
    std::vector<D3DXVECTOR3> all;
    for (const Case& c : cases) all.insert(all.end(), c.face.begin(), c.face.end());
    Add(D3DXVECTOR3(1000, 0, 1000), EntityCollisionBase::kModel, all);
    Add(D3DXVECTOR3(1000, 0, 1000), EntityCollisionBase::kModel, Face({1001, 60, 990}, north, east))->loaded =
        false;
    Add(D3DXVECTOR3(1000, 0, 1000), EntityCollisionBase::kBox, Face({1002, 60, 990}, north, east));
    Structure* self = Add(caster, EntityCollisionBase::kModel, Face({1003, 60, 990}, north, east));

    std::vector<HalixShadowVertex> out{HalixShadowVertex{}};
    GatherShadowReceiverFaces(graph, self, caster, eye, &out);
    ASSERT_EQ(out.size() % 3, 0u);
    std::vector<float> firstCorners;
    for (size_t i = 0; i < out.size(); i += 3) {
        // Camera-relative, a unit above the face, white, with the face's normal.
        for (size_t k = i; k < i + 3; ++k) {
            EXPECT_EQ(out[k].colour, 0xFFFFFFFFu);
            EXPECT_GT(out[k].ny, 0.7f);
            EXPECT_NEAR(out[k].nx * out[k].nx + out[k].ny * out[k].ny + out[k].nz * out[k].nz, 1.0f, 1e-4f);
        }
        firstCorners.push_back(std::min({out[i].x, out[i + 1].x, out[i + 2].x}) + eye.x);
        EXPECT_NEAR(out[i].y + eye.y, 61.0f, 1e-3f) << firstCorners.back();
    }
    for (const Case& c : cases) {
        const bool taken = std::any_of(firstCorners.begin(), firstCorners.end(),
                                       [&](float x) { return std::abs(x - c.face[0].x) < 0.01f; });
        EXPECT_EQ(taken, c.taken) << c.what;
    }
    EXPECT_EQ(firstCorners.size(), 3u);
}

}  // namespace

/*
 * Walks a CollisionWalker over small hand-built triangle meshes and checks its result code, the
 * position it writes and the neighbour links that Solve leaves on the triangles. A test fills a
 * WalkerMesh and hands its raw pointer list to Solve, and the multi-frame tests feed each output
 * position back in as the next start. Links stay on the triangles after a call, so a mesh used
 * again carries them into the next Solve unless Unlink clears them first. List order matters too,
 * since an edge joins the first match in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "world/CollisionTriangle.h"
#include "world/CollisionWalker.h"

namespace {

// Hand-built collision meshes: quads split into two triangles, wound so the normal follows a, b, c.
struct WalkerMesh {
    // Set supplies the corners before Update receives the kind. The raw pointer in `list` stays
    // valid while `owned` grows, because a reallocation moves the unique_ptrs and not the
    // triangles they hold.
    void Triangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, uint32_t kind) {
        owned.push_back(std::make_unique<CollisionTriangle>());
        owned.back()->Set(a, b, c);
        owned.back()->Update(kind);
        list.push_back(owned.back().get());
    }
    // Corners go round the outline in order. Both halves keep that winding, so the diagonal is c
    // to a in the first and a to c in the second, which is the reversed pair that edge linking
    // looks for.
    void Quad(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, const D3DXVECTOR3& d,
              uint32_t kind) {
        Triangle(a, b, c, kind);
        Triangle(a, c, d, kind);
    }
    // Upward-facing cells of `cell` units over [x0, x1] x [z0, z1] at height y.
    void Floor(float x0, float x1, float z0, float z1, float y, float cell, uint32_t kind) {
        // Whole cells are laid until the start passes x1 or z1, so ranges should be multiples of
        // `cell`. From -300 to 300 with 100-unit cells this gives 6 x 6 quads, or 72 triangles.
        for (float x = x0; x < x1; x += cell)
            for (float z = z0; z < z1; z += cell)
                Quad({x, y, z}, {x, y, z + cell}, {x + cell, y, z + cell}, {x + cell, y, z}, kind);
    }
    // A vertical face at x from y0 to y1 over [z0, z1] in 100-unit strips (so edges meet the floors').
    void WallX(float x, float y0, float y1, float z0, float z1, uint32_t kind, bool facingPlusX) {
        for (float z = z0; z < z1; z += 100.0f) {
            // The last strip is cut at z1. Strips are counted from z0, so they share corners with
            // a 100-unit floor only if z0 falls on one of its cell borders.
            const float zn = std::min(z + 100.0f, z1);
            // Both orders describe the same rectangle. Going up first and then along z puts the
            // normal on +x, and going along z first puts it on -x.
            if (facingPlusX)
                Quad({x, y0, z}, {x, y1, z}, {x, y1, zn}, {x, y0, zn}, kind);
            else
                Quad({x, y0, z}, {x, y0, zn}, {x, y1, zn}, {x, y1, z}, kind);
        }
    }
    // The 12 faces of a box, outward, with the box's own kind.
    void Box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, uint32_t kind) {
        // Top and bottom use opposite windings so that both normals point out of the box, and the
        // two z faces below do the same.
        Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, kind);
        Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, kind);
        // WallX splits the x sides every 100 units of z. A box up to 100 deep has 12 triangles,
        // while one from -200 to 200 has four strips on each side and 24 triangles.
        WallX(lo.x, lo.y, hi.y, lo.z, hi.z, kind, false);
        WallX(hi.x, lo.y, hi.y, lo.z, hi.z, kind, true);
        Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, kind);
        Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, kind);
    }
    // Forgets the links of an earlier Solve but keeps the triangles, so the next Solve on this
    // mesh links from scratch.
    void Unlink() {
        for (CollisionTriangle* t : list) t->ClearNeighbours();
    }

    // Owns the triangles, so the mesh must outlive each Solve that is given `list`.
    std::vector<std::unique_ptr<CollisionTriangle>> owned;
    // The view passed to Solve, in the order the triangles were added. Tests also index it to find
    // a given triangle again.
    std::vector<CollisionTriangle*> list;
};

// The floor reaches 300 units each way, so no case runs off its edge. A goal equal to the start
// has its own result, kAtGoal, while a goal 200 away with 50 to spend ends at x = 50. The diagonal
// case covers about 227 units over several cells.
TEST(CollisionWalkerTest, WalksOnFlatGround) {
    WalkerMesh mesh;
    mesh.Floor(-300, 300, -300, 300, 100, 100, CollisionTriangle::kTerrain);
    struct Case {
        const char* name;
        D3DXVECTOR3 goal;
        float distance;
        int result;
        D3DXVECTOR3 expected;
    } cases[] = {
        {"goal within reach", {30, 100, 0}, 100, CollisionWalker::kGoalReached, {30, 100, 0}},
        {"distance used up", {200, 100, 0}, 50, CollisionWalker::kDistanceUsed, {50, 100, 0}},
        {"across cell edges", {-150, 100, 170}, 1000, CollisionWalker::kGoalReached, {-150, 100, 170}},
        {"already there", {0, 100, 0}, 100, CollisionWalker::kAtGoal, {0, 100, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one mesh, so links from the previous case are dropped to give each the
        // same starting state.
        mesh.Unlink();
        CollisionWalker walker;
        // No case expects -9, so a Solve that returned without writing the position would fail the
        // checks below.
        D3DXVECTOR3 out(-9, -9, -9);
        int result = walker.Solve(0, 100, 0, c.goal, &out, c.distance, mesh.list, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_NEAR(out.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(out.y, c.expected.y, 0.01f) << c.name;
        EXPECT_NEAR(out.z, c.expected.z, 0.01f) << c.name;
    }
}

// A long step over small cells crosses more triangles than one solve walks; it must still get on, frame
// by frame, rather than fail and leave the walker where it stood.
TEST(CollisionWalkerTest, KeepsWalkingOverGroundFinerThanOneStep) {
    // Along z = 2 each 4-unit cell is crossed through both of its triangles, so a 60-unit step
    // would pass about 30 of them. The links are kept between frames here.
    WalkerMesh mesh;
    mesh.Floor(-8, 120, -8, 8, 100, 4, CollisionTriangle::kTerrain);
    CollisionWalker walker;
    D3DXVECTOR3 position(0, 100, 2);
    const D3DXVECTOR3 goal(100, 100, 2);
    int result = CollisionWalker::kDistanceUsed;
    // kDistanceUsed means there is still way to go. The limit of 50 frames ends the loop if the
    // walker makes no headway.
    for (int frame = 0; frame < 50 && result == CollisionWalker::kDistanceUsed; ++frame) {
        // Starting from the current position makes an unwritten output show up as no progress in
        // the check on out.x.
        D3DXVECTOR3 out = position;
        result = walker.Solve(position.x, position.y, position.z, goal, &out, 60, mesh.list, nullptr);
        ASSERT_NE(result, CollisionWalker::kFailed) << "frame " << frame;
        EXPECT_GT(out.x, position.x) << "frame " << frame;
        position = out;
    }
    EXPECT_EQ(result, CollisionWalker::kGoalReached);
    EXPECT_NEAR(position.x, 100.0f, 0.01f);
    EXPECT_NEAR(position.z, 2.0f, 0.01f);
}

TEST(CollisionWalkerTest, SlidesAlongAnObjectWallAndStopsAtAMarkedOne) {
    struct Case {
        const char* name;
        uint32_t boxKind;
        int result;
    } cases[] = {
        {"plain box slides", CollisionTriangle::kStaticBox, CollisionWalker::kDistanceUsed},
        {"mover's target stops", CollisionTriangle::kStaticBox | CollisionTriangle::kMarkedBox,
         CollisionWalker::kTouchedMarked},
    };
    for (const Case& c : cases) {
        // A new mesh per case, since the kind is stored in the triangles when they are built.
        WalkerMesh mesh;
        // The box first, as the physics query lists object triangles before the terrain.
        mesh.Box({50, 90, -200}, {150, 200, 200}, c.boxKind);
        mesh.Floor(-300, 300, -300, 300, 100, 100, CollisionTriangle::kTerrain);
        CollisionWalker walker;
        D3DXVECTOR3 out(-9, -9, -9);
        // Heading into the box side at an angle.
        int result = walker.Solve(0, 100, 0, D3DXVECTOR3(300, 100, 100), &out, 80, mesh.list, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        // The box side stands at x = 50, and the extra 0.001 allows for float rounding.
        EXPECT_LE(out.x, 50.001f) << c.name << ": never inside the box";
        if (c.result == CollisionWalker::kDistanceUsed) {
            EXPECT_NEAR(out.x, 50.0f, 0.01f) << c.name;
            // The straight line to the goal rises 1 in z for 3 in x, so it meets x = 50 at z of
            // about 16.7. A z above 20 with x still at 50 can only come from moving on along the
            // side.
            EXPECT_GT(out.z, 20.0f) << c.name << ": slid along the side";
            EXPECT_TRUE(walker.HasWall()) << c.name;
        }
    }
}

TEST(CollisionWalkerTest, ClimbsLowModelStepsOnly) {
    struct Case {
        float height;
        bool climbed;
    } cases[] = {{40.0f, true}, {60.0f, false}};
    for (const Case& c : cases) {
        WalkerMesh mesh;
        // Two floors joined by a riser at x = 100 that faces the walker. The heights 40 and 60
        // bracket the climbing limit without fixing its exact value.
        mesh.Floor(-300, 100, -600, 600, 100, 100, CollisionTriangle::kModel);
        mesh.WallX(100, 100, 100 + c.height, -600, 600, CollisionTriangle::kModel, false);
        mesh.Floor(100, 400, -600, 600, 100 + c.height, 100, CollisionTriangle::kModel);
        CollisionWalker walker;
        D3DXVECTOR3 out(-9, -9, -9);
        D3DXVECTOR3 position(50, 100, 30);
        int result = CollisionWalker::kDistanceUsed;
        // Four frames of 60 cover at most 240 units, less than the 250 to the goal, so the loop is
        // not cut short by arrival.
        for (int frame = 0; frame < 4 && result == CollisionWalker::kDistanceUsed; ++frame) {
            mesh.Unlink();
            result = walker.Solve(position.x, position.y, position.z, D3DXVECTOR3(300, 100, 30), &out, 60,
                                  mesh.list, nullptr);
            ASSERT_NE(result, CollisionWalker::kFailed) << c.height;
            position = out;
        }
        if (c.climbed) {
            EXPECT_GT(position.x, 100.0f) << c.height;
            EXPECT_NEAR(position.y, 100 + c.height, 0.01f) << c.height;
        } else {
            EXPECT_LE(position.x, 100.001f) << c.height;
            EXPECT_NEAR(position.y, 100.0f, 0.01f) << c.height;
        }
    }
}

TEST(CollisionWalkerTest, FallsOffACliffAndLandsOverFrames) {
    WalkerMesh mesh;
    mesh.Floor(-200, 0, -200, 200, 500, 100, CollisionTriangle::kModel);
    // The cliff face: steep, below the upper floor's plane, facing away from the walker.
    mesh.WallX(0, 100, 500, -200, 200, CollisionTriangle::kModel, true);
    mesh.Floor(0, 400, -200, 200, 100, 100, CollisionTriangle::kModel);
    // One walker serves all frames, because the falling flag and the fall counter are read from it
    // between calls and the counter runs on through the whole fall.
    CollisionWalker walker;
    walker.SetSpeed(500.0f);
    D3DXVECTOR3 position(-20, 500, 30);
    D3DXVECTOR3 out;
    bool fell = false;
    int frames = 0;
    for (; frames < 40; ++frames) {
        mesh.Unlink();
        int result = walker.Solve(position.x, position.y, position.z, D3DXVECTOR3(300, 500, 30), &out, 50,
                                  mesh.list, nullptr);
        ASSERT_NE(result, CollisionWalker::kFailed) << "frame " << frames;
        // Free fall: the drop after n steps is 0.5 * 1000 * t^2.
        if (walker.IsFalling()) {
            fell = true;
            // One count is 0.004 seconds. A counter of 100 gives t = 0.4 and a drop of 500 * 0.16
            // = 80, so y should be 420.
            const float t = static_cast<float>(walker.GetFallCounter()) * 0.004f;
            EXPECT_NEAR(500.0f - out.y, 0.5f * 1000.0f * t * t, 0.05f) << "frame " << frames;
        }
        position = out;
        // Stops at the landing frame. Before the fall `fell` is still false, so walking on the
        // upper floor does not end the loop.
        if (fell && !walker.IsFalling()) break;
    }
    // Needed beside the next check, since a walker that never left the cliff top would not be
    // falling either.
    EXPECT_TRUE(fell);
    EXPECT_FALSE(walker.IsFalling());
    EXPECT_NEAR(position.y, 100.0f, 0.01f);
    EXPECT_GT(position.x, 0.0f);
    // The break skips the increment, so `frames` is the index of the landing frame, and a value
    // above 1 means at least three Solve calls.
    EXPECT_GT(frames, 1) << "the fall spans several frames";
}

TEST(CollisionWalkerTest, LinksEdgesOnlyWithinTolerance) {
    struct Case {
        float gap;
        bool linked;
    } cases[] = {{0.00005f, true}, {0.001f, false}};
    for (const Case& c : cases) {
        WalkerMesh mesh;
        // Edge e runs from vertex e to vertex e + 1. Edge 1 here goes from (0, 100) to (100, 0) in
        // x and z, and edge 0 of the second triangle comes back the other way with one corner
        // shifted by the gap.
        mesh.Triangle({0, 100, 0}, {0, 100, 100}, {100, 100, 0}, CollisionTriangle::kTerrain);
        mesh.Triangle({100 + c.gap, 100, 0}, {0, 100, 100}, {100, 100, 100}, CollisionTriangle::kTerrain);
        CollisionWalker walker;
        D3DXVECTOR3 out;
        // Start and goal are the same point, because only the linking done inside Solve is of
        // interest.
        walker.Solve(10, 100, 10, D3DXVECTOR3(10, 100, 10), &out, 10, mesh.list, nullptr);
        EXPECT_EQ(mesh.list[0]->neighbour[1].triangle == mesh.list[1], c.linked) << c.gap;
    }
}

// Every open edge joins the first reversed open edge in list order within the tolerance, as a scan of the
// whole list finds it; far from the origin (where floats are coarse) and with a face given twice.
TEST(CollisionWalkerTest, LinksEdgesAsAScanOfTheWholeListWould) {
    // The box bottom lies in the floor's plane and shares its cell borders, and the extra triangle
    // repeats the first one in the list. Some edges therefore have several reversed candidates,
    // and list order must decide.
    auto build = [](WalkerMesh& mesh) {
        mesh.Floor(12000, 12400, 9000, 9300, 40, 100, CollisionTriangle::kModel);
        mesh.Box({12100, 40, 9100}, {12200, 140, 9200}, CollisionTriangle::kStaticBox);
        mesh.Triangle({12000, 40, 9000}, {12000, 40, 9100}, {12100, 40, 9100}, CollisionTriangle::kModel);
        // A near-miss copy of an edge, inside the tolerance.
        mesh.Triangle({12300.00003f, 40, 9200}, {12300, 40, 9300}, {12250, 80, 9250},
                      CollisionTriangle::kModel);
    };
    // Compares each axis on its own and strictly. Floats near 12000 are about 0.001 apart, so x
    // and z pass only when they are stored equal.
    auto near = [](const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
        return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f &&
               std::fabs(a.z - b.z) < 0.0001f;
    };
    WalkerMesh walked, scanned;
    build(walked);
    build(scanned);
    // The reference scan takes edges in list order and tries partners from the front of the list.
    // The inner loop ends as soon as the edge is linked.
    for (size_t i = 0; i < scanned.list.size(); ++i)
        for (int e = 0; e < 3; ++e)
            for (size_t j = 0; j < scanned.list.size() && !scanned.list[i]->neighbour[e].triangle; ++j) {
                if (j == i) continue;
                CollisionTriangle *t = scanned.list[i], *u = scanned.list[j];
                for (int f = 0; f < 3; ++f)
                    if (!u->neighbour[f].triangle && near(t->Vertex(e), u->Vertex((f + 1) % 3)) &&
                        near(t->Vertex((e + 1) % 3), u->Vertex(f))) {
                        // Both sides are linked at once, so neither edge is open any more and no
                        // third triangle can join it.
                        t->neighbour[e] = {u, f};
                        u->neighbour[f] = {t, e};
                        break;
                    }
            }
    CollisionWalker walker;
    D3DXVECTOR3 out;
    walker.Solve(12050, 40, 9250, D3DXVECTOR3(12060, 40, 9250), &out, 5, walked.list, nullptr);
    int linked = 0;
    for (size_t i = 0; i < walked.list.size(); ++i)
        for (int e = 0; e < 3; ++e) {
            const CollisionTriangle::Neighbour& w = walked.list[i]->neighbour[e];
            const CollisionTriangle::Neighbour& s = scanned.list[i]->neighbour[e];
            // The meshes hold different objects, so links are compared by list position. A null
            // neighbour gives the list size in both, which makes two open edges compare equal.
            const auto index = [](const WalkerMesh& m, const CollisionTriangle* t) {
                return std::find(m.list.begin(), m.list.end(), t) - m.list.begin();
            };
            EXPECT_EQ(index(walked, w.triangle), index(scanned, s.triangle)) << i << " edge " << e;
            EXPECT_EQ(w.edge, s.edge) << i << " edge " << e;
            // Counts each link from both sides, 58 for the floor and 36 for the box. Without the
            // total, two meshes with no links at all would also agree.
            linked += s.triangle != nullptr;
        }
    EXPECT_GT(linked, 80) << "the floor's cells and the box's faces join up";
}

TEST(CollisionWalkerTest, FailureLeavesTheOutputAlone) {
    WalkerMesh mesh;  // nothing to stand on
    CollisionWalker walker;
    // Distinct values show that a failed Solve writes nothing, so a caller can go on using the
    // position it had.
    D3DXVECTOR3 out(7, 8, 9);
    EXPECT_EQ(walker.Solve(0, 100, 0, D3DXVECTOR3(50, 100, 0), &out, 10, mesh.list, nullptr),
              CollisionWalker::kFailed);
    EXPECT_EQ(out.x, 7.0f);
    EXPECT_EQ(out.z, 9.0f);
}

}  // namespace

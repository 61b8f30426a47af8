/*
 * Drives the sphere tree through random and crowded scenes and checks its answers against slower
 * ways of finding them, then pins down placement, movement and refitting with small cases worked
 * by hand. Leaves live in one tree, and a supersphere over them is represented in a second tree by
 * a link node. New leaves and links take their place in ProcessQueues, and a link made in one pass
 * is placed in the next, so some tests run two passes before they check. Queries report the user
 * data pointers given to CreateSphere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "world/CollisionTriangle.h"
#include "world/SpherePackFactory.h"

namespace {

// Gathers ray and range hits into one list in the order reported and never empties it, so each
// query needs a fresh collector.
struct SphereCollector : SpherePackCallback {
    std::vector<void*> found;
    void RayTestCallback(const D3DXVECTOR3&, const D3DXVECTOR3&, SphereNode* node) override {
        found.push_back(node->GetUserData());
    }
    void RangeTestCallback(const D3DXVECTOR3&, float, SphereNode* node, int) override {
        found.push_back(node->GetUserData());
    }
};

// What the test itself knows about one sphere. The object's address serves as user data, so the
// vector holding it must not be resized while nodes exist. A null node means released; pos and
// radius stay usable.
struct SceneObject {
    D3DXVECTOR3 pos;
    float radius = 0.0f;
    SphereNode* node = nullptr;
};

float SphereTestDist(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A multiset drops the order but keeps repeats, so a leaf reported twice fails against a
// brute-force set that holds it once.
std::multiset<void*> SortedFound(const SphereCollector& c) {
    return {c.found.begin(), c.found.end()};
}

// Every placed leaf sits inside its parent, every superspheres' count matches its list, and the child
// arrays hold the list backwards with each child's centre and radius.
void ExpectTreeSound(SphereNode* node) {
    int count = 0;
    std::vector<SphereNode*> inArrays;
    // Walks the slots from last to first, because the arrays hold the sibling list backwards, and
    // skips null slots. Testing i before the decrement lets the unsigned index stop at 0 and copes
    // with empty arrays.
    if (const SphereChildArrays* a = node->GetChildArrays())
        for (size_t i = a->node.size(); i-- > 0;)
            if (a->node[i] != nullptr) inArrays.push_back(a->node[i]);
    std::vector<SphereNode*> inList;
    for (SphereNode* c = node->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
        ++count;
        inList.push_back(c);
        EXPECT_EQ(c->GetParent(), node);
        const SphereChildArrays* a = node->GetChildArrays();
        ASSERT_NE(a, nullptr);
        ASSERT_GE(c->GetSlot(), 0);
        const auto slot = static_cast<size_t>(c->GetSlot());
        ASSERT_LT(slot, a->node.size());
        EXPECT_EQ(a->node[slot], c);
        EXPECT_EQ(a->x[slot], c->GetCentre().x);
        EXPECT_EQ(a->y[slot], c->GetCentre().y);
        EXPECT_EQ(a->z[slot], c->GetCentre().z);
        EXPECT_EQ(a->radius[slot], c->GetRadius());
        // Its block's box holds it.
        ASSERT_LT(slot / SphereChildArrays::kBlock, a->blocks.size());
        // Slots are grouped kBlock to a block, so slots 0 to kBlock - 1 share block 0. An
        // unbounded block promises nothing about its box, so its bounds are not compared.
        const SphereChildArrays::Bounds& b = a->blocks[slot / SphereChildArrays::kBlock];
        if (!b.unbounded) {
            EXPECT_TRUE(b.minX <= c->GetCentre().x && c->GetCentre().x <= b.maxX);
            EXPECT_TRUE(b.minY <= c->GetCentre().y && c->GetCentre().y <= b.maxY);
            EXPECT_TRUE(b.minZ <= c->GetCentre().z && c->GetCentre().z <= b.maxZ);
            EXPECT_LE(c->GetRadius(), b.maxRadius);
        }
        // Roots are exempt because new nodes wait directly under them, and a child flagged
        // kIntegrate has not been placed yet. For the rest, centre distance plus child radius must
        // fit the parent's radius; the factor and the 0.01 absorb float rounding.
        if (!(node->GetFlags() & SphereNode::kRootNode) && !(c->GetFlags() & SphereNode::kIntegrate)) {
            EXPECT_LE(SphereTestDist(c->GetCentre(), node->GetCentre()) + c->GetRadius(),
                      node->GetRadius() * 1.0001f + 0.01f);
        }
        ExpectTreeSound(c);
    }
    EXPECT_EQ(count, node->GetChildCount());
    EXPECT_EQ(inArrays, inList);
}

// The range query walked over the sibling lists: the order its leaves are reported in.
void ListRange(const SphereNode* node, const D3DXVECTOR3& centre, float radius, std::vector<void*>* out) {
    const D3DXVECTOR3 d = centre - node->GetCentre();
    const float reach = radius + node->GetRadius();
    // Equality passes, so spheres that just touch count. The sign test is needed because squaring
    // a negative reach would make it positive. Rejecting a supersphere drops its whole subtree,
    // which holds only while parents enclose their placed children.
    if (reach < 0.0f || d.x * d.x + d.y * d.y + d.z * d.z > reach * reach) return;
    if (node->GetFlags() & SphereNode::kSuperSphere) {
        for (const SphereNode* c = node->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            ListRange(c, centre, radius, out);
    } else if (node->GetFlags() & SphereNode::kRootTree) {
        // A link carries the leaf-tree supersphere as its user data, so the walk crosses from the
        // root tree into the leaf tree here. A link with none is passed over.
        if (node->GetUserData() != nullptr)
            ListRange(static_cast<const SphereNode*>(node->GetUserData()), centre, radius, out);
    } else {
        out->push_back(node->GetUserData());
    }
}

// Fixed seeds make each history repeatable. A round runs a single ProcessQueues, so links made in
// it can still be waiting under the root when the queries run, and their leaves must be found all
// the same.
TEST(SpherePackFactory, RandomScenesMatchBruteForce) {
    for (unsigned seed : {1u, 7u, 42u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> coord(-60000.0f, 60000.0f);
        std::uniform_real_distribution<float> step(-3000.0f, 3000.0f);
        std::uniform_real_distribution<float> rad(10.0f, 400.0f);
        SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 100, 108140.0f, 15000.0f, 500.0f);
        std::vector<SceneObject> objects(400);
        for (SceneObject& o : objects) {
            o.pos = D3DXVECTOR3(coord(rng), coord(rng) * 0.05f, coord(rng));
            o.radius = rad(rng);
            o.node = factory.CreateSphere(o.pos, o.radius, &o, SphereNode::kLeafTree);
            factory.ProcessQueues();
        }
        for (int round = 0; round < 30; ++round) {
            for (size_t i = 0; i < objects.size(); ++i) {
                SceneObject& o = objects[i];
                if (o.node == nullptr) continue;
                if (rng() % 40 == 0) {
                    factory.ReleaseSphere(o.node);
                    o.node = nullptr;
                    continue;
                }
                if (rng() % 3 == 0) {
                    o.pos += D3DXVECTOR3(step(rng), 0.0f, step(rng));
                    o.node->MoveTo(o.pos);
                }
            }
            factory.ProcessQueues();
            ExpectTreeSound(factory.GetLeafTreeRoot());
            ExpectTreeSound(factory.GetRootTreeRoot());
            for (int q = 0; q < 5; ++q) {
                D3DXVECTOR3 centre(coord(rng), 0.0f, coord(rng));
                float radius = 500.0f + static_cast<float>(rng() % 20000);
                std::multiset<void*> expected;
                for (SceneObject& o : objects)
                    if (o.node != nullptr && SphereTestDist(centre, o.pos) <= radius + o.radius)
                        expected.insert(&o);
                SphereCollector got;
                factory.RangeTest(centre, radius, &got);
                ASSERT_EQ(SortedFound(got), expected) << "seed " << seed << " round " << round;
                std::vector<void*> listed;
                ListRange(factory.GetRootTreeRoot(), centre, radius, &listed);
                ASSERT_EQ(got.found, listed) << "seed " << seed << " round " << round;

                D3DXVECTOR3 start(coord(rng), 0.0f, coord(rng));
                D3DXVECTOR3 offset(step(rng) * 10.0f, 0.0f, step(rng) * 10.0f);
                std::multiset<void*> hitExpected;
                // The ray is the segment from start to start + offset. It hits an object when the
                // object's centre lies no farther from the segment than its radius, compared in
                // squares.
                for (SceneObject& o : objects)
                    if (o.node != nullptr &&
                        PointSegmentDistanceSq(o.pos, start, offset, nullptr) <= o.radius * o.radius)
                        hitExpected.insert(&o);
                SphereCollector ray;
                factory.RayTest(start, offset, &ray);
                ASSERT_EQ(SortedFound(ray), hitExpected) << "seed " << seed << " round " << round;
            }
        }
    }
}

// A crowd under one leaf supersphere, walking small circles, some leaving and new ones coming: small
// queries report what the sibling lists hold, in their order.
TEST(SpherePackFactory, CrowdRangeFollowsListOrder) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 2000, 108140.0f, 15000.0f, 500.0f);
    std::vector<SceneObject> objects(600);
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject& o = objects[i];
        // Lays the 600 objects out in rows of 25, 300 apart: index 30 lands at x = 5 x 300 = 1500
        // and z = 1 x 300 = 300.
        o.pos = D3DXVECTOR3(static_cast<float>(i % 25) * 300.0f, 0.0f, static_cast<float>(i / 25) * 300.0f);
        o.radius = 30.0f + 50.0f * unit(rng);
        o.node = factory.CreateSphere(o.pos, o.radius, &o, SphereNode::kLeafTree);
        factory.ProcessQueues();
    }
    factory.ProcessQueues();
    for (int frame = 0; frame < 60; ++frame) {
        for (SceneObject& o : objects) {
            if (o.node == nullptr) {
                if (unit(rng) < 0.2f)
                    o.node = factory.CreateSphere(o.pos, o.radius, &o, SphereNode::kLeafTree);
                continue;
            }
            if (unit(rng) < 0.01f) {
                factory.ReleaseSphere(o.node);
                o.node = nullptr;
                continue;
            }
            const float a = unit(rng) * 6.2831853f;
            o.pos += D3DXVECTOR3(std::cos(a) * 40.0f, 0.0f, std::sin(a) * 40.0f);
            o.node->MoveTo(o.pos);
        }
        factory.ProcessQueues();
        ExpectTreeSound(factory.GetLeafTreeRoot());
        ExpectTreeSound(factory.GetRootTreeRoot());
        for (int q = 0; q < 20; ++q) {
            const SceneObject& at = objects[rng() % objects.size()];
            // The first query of a frame spans the whole scene and so checks the full order; the
            // others, with radii from 50 to 650, check the order when only part of the crowd is
            // reported.
            const float radius = q == 0 ? 1e6f : 50.0f + 600.0f * unit(rng);
            SphereCollector got;
            factory.RangeTest(at.pos, radius, &got);
            std::vector<void*> listed;
            ListRange(factory.GetRootTreeRoot(), at.pos, radius, &listed);
            ASSERT_EQ(got.found, listed) << "frame " << frame << " query " << q;
        }
    }
}

TEST(SpherePackFactory, NewSphereWaitsUnderLeafRootUntilProcessed) {
    SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 10, 108140.0f, 15000.0f, 500.0f);
    int tag = 0;
    SphereNode* n = factory.CreateSphere(D3DXVECTOR3(10, 0, 10), 50.0f, &tag, SphereNode::kLeafTree);
    EXPECT_EQ(n->GetParent(), factory.GetLeafTreeRoot());
    EXPECT_TRUE(n->GetFlags() & SphereNode::kIntegrate);
    factory.ProcessQueues();
    SphereNode* super = n->GetParent();
    ASSERT_NE(super, factory.GetLeafTreeRoot());
    EXPECT_TRUE(super->GetFlags() & SphereNode::kSuperSphere);
    // The leaf's radius of 50 plus the 500 given to the factory. The binding distance is the
    // square of the slack between the two spheres: (550 - 50) squared = 250000.
    EXPECT_FLOAT_EQ(super->GetRadius(), 550.0f);
    EXPECT_FLOAT_EQ(n->GetBindingDistance(), 500.0f * 500.0f);
    auto* link = static_cast<SphereNode*>(super->GetUserData());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetUserData(), super);
    EXPECT_EQ(link->GetParent(), factory.GetRootTreeRoot());  // the link waits for the next pass
}

TEST(SpherePackFactory, RemovingOnlyChildRemovesSuperAndLink) {
    SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 10, 108140.0f, 15000.0f, 500.0f);
    size_t freeBefore = factory.GetFreeNodeCount();
    int tag = 0;
    SphereNode* n = factory.CreateSphere(D3DXVECTOR3(0, 0, 0), 50.0f, &tag, SphereNode::kLeafTree);
    factory.ProcessQueues();
    // The second pass places the link, which makes a supersphere in the root tree and brings the
    // nodes in use to four.
    factory.ProcessQueues();
    EXPECT_EQ(factory.GetFreeNodeCount(), freeBefore - 4);  // leaf, super, link, root-tree super
    factory.ReleaseSphere(n);
    // No pass runs after the release: the emptied superspheres and the link return to the free
    // nodes at once, up through both trees.
    EXPECT_EQ(factory.GetFreeNodeCount(), freeBefore);
    EXPECT_EQ(factory.GetLeafTreeRoot()->GetChildCount(), 0);
    EXPECT_EQ(factory.GetRootTreeRoot()->GetChildCount(), 0);
}

TEST(SpherePackFactory, MoveToExactBindingDistanceReintegrates) {
    SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 10, 108140.0f, 15000.0f, 500.0f);
    int tag = 0;
    SphereNode* n = factory.CreateSphere(D3DXVECTOR3(0, 0, 0), 50.0f, &tag, SphereNode::kLeafTree);
    factory.ProcessQueues();
    SphereNode* super = n->GetParent();
    n->MoveTo(D3DXVECTOR3(499.0f, 0, 0));
    EXPECT_EQ(n->GetParent(), super);
    n->MoveTo(D3DXVECTOR3(500.0f, 0, 0));  // squared distance equals the binding distance
    // MoveTo finds the leaf its new place at once, with no ProcessQueues in between, so it is not
    // left waiting under the root. One supersphere remains, centred on the new position.
    EXPECT_NE(n->GetParent(), factory.GetLeafTreeRoot());
    EXPECT_FLOAT_EQ(n->GetParent()->GetCentre().x, 500.0f);
    EXPECT_EQ(factory.GetLeafTreeRoot()->GetChildCount(), 1);
}

TEST(SpherePackFactory, RefitNeverGrowsAndShrinksToMeanCentre) {
    SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 10, 108140.0f, 15000.0f, 500.0f);
    int a = 0, b = 0, c = 0;
    SphereNode* first = factory.CreateSphere(D3DXVECTOR3(0, 0, 0), 50.0f, &a, SphereNode::kLeafTree);
    factory.ProcessQueues();
    SphereNode* super = first->GetParent();
    // Inside: the mean centre (50) would need 100 + gravy >= 550, so centre and radius stay.
    SphereNode* inside = factory.CreateSphere(D3DXVECTOR3(100, 0, 0), 50.0f, &b, SphereNode::kLeafTree);
    factory.ProcessQueues();
    EXPECT_EQ(inside->GetParent(), super);
    EXPECT_FLOAT_EQ(super->GetCentre().x, 0.0f);
    EXPECT_FLOAT_EQ(super->GetRadius(), 550.0f);
    // Outside by 100: the sphere grows to 1150, then refits around the mean of its three children.
    SphereNode* grown = factory.CreateSphere(D3DXVECTOR3(600, 0, 0), 50.0f, &c, SphereNode::kLeafTree);
    factory.ProcessQueues();
    EXPECT_EQ(grown->GetParent(), super);
    // (0 + 100 + 600) / 3 = 233.33. The leaf at 600 is the farthest from it, so the radius becomes
    // 366.67 + 50 + 500 = 916.67, which is below 1150 and is therefore taken.
    const float mean = 700.0f / 3.0f;
    EXPECT_NEAR(super->GetCentre().x, mean, 1e-3f);
    EXPECT_NEAR(super->GetRadius(), 600.0f - mean + 50.0f + 500.0f, 1e-3f);
    // A refit must also renew the binding distance of children that were already there: the first
    // leaf's slack is now 916.67 - 50 = 866.67 instead of 500. The tolerance of 1 suits a square
    // near 751111.
    const float d = super->GetRadius() - 50.0f;
    EXPECT_NEAR(first->GetBindingDistance(), d * d, 1.0f);
    ExpectTreeSound(factory.GetLeafTreeRoot());
}

TEST(SpherePackFactory, RangeTouchingAndOversizedObjects) {
    SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 10, 108140.0f, 15000.0f, 500.0f);
    int big = 0;
    int small = 0;
    SphereNode* b = factory.CreateSphere(D3DXVECTOR3(0, 0, 0), 20000.0f, &big, SphereNode::kLeafTree);
    factory.CreateSphere(D3DXVECTOR3(40000, 0, 0), 100.0f, &small, SphereNode::kLeafTree);
    factory.ProcessQueues();
    factory.ProcessQueues();
    ASSERT_NE(b->GetParent(), factory.GetLeafTreeRoot());
    // A leaf larger than the 15000 passed to the factory still gets a supersphere of its own
    // radius plus 500.
    EXPECT_FLOAT_EQ(b->GetParent()->GetRadius(), 20500.0f);

    SphereCollector touch;
    factory.RangeTest(D3DXVECTOR3(40200, 0, 0), 100.0f, &touch);  // 200 apart, radii 100 + 100
    EXPECT_EQ(touch.found, std::vector<void*>{&small});
    SphereCollector apart;
    factory.RangeTest(D3DXVECTOR3(40200.5f, 0, 0), 100.0f, &apart);
    EXPECT_TRUE(apart.found.empty());
}

TEST(SpherePackFactory, QueuesGrowPastCapacity) {
    // The factory is sized for 1, yet 50 spheres are queued before the first pass, so it has to
    // grow without losing an entry.
    SpherePackFactory factory(D3DXVECTOR3(0, 0, 0), 1, 108140.0f, 15000.0f, 500.0f);
    std::vector<int> tags(50);
    for (size_t i = 0; i < tags.size(); ++i)
        factory.CreateSphere(D3DXVECTOR3(static_cast<float>(i) * 3000.0f, 0, 0), 10.0f, &tags[i],
                             SphereNode::kLeafTree);
    factory.ProcessQueues();
    factory.ProcessQueues();
    SphereCollector all;
    factory.RangeTest(D3DXVECTOR3(0, 0, 0), 1e6f, &all);
    EXPECT_EQ(all.found.size(), tags.size());
    ExpectTreeSound(factory.GetLeafTreeRoot());
}

}  // namespace

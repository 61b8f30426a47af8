/*
 * Drives CMouseHandler's picks against a small hand-built scene. A test places entities, aims the
 * cursor with PointAt at a point on the face it wants to hit, then compares the returned entity,
 * the world point and the recorded SetTarget calls. The same scene serves the segment search, the
 * fading of whatever hides the player and the collision overlay. The cursor stays where PointAt
 * last put it, so several tests swap entities under it without aiming again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "render/HalixCamera.h"
#include "support/HandBuiltGround.h"
#include "support/PlainSceneEntity.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "ui/CMouseHandler.h"

namespace {

using testsupport::GroundEntity;
using testsupport::GroundPlayer;
using testsupport::HandBuiltGround;

// The kind sits in the upper 16 bits of a type, which leaves the lower 16 free to tell types of
// one kind apart: Kind(50) | 6 is 0x00320006.
constexpr uint32_t Kind(uint32_t kind) {
    return kind << 16;
}

// The targeting state of the entities: only what the picks set.
class RecordingTargeting final : public testsupport::FakeTargeting {
public:
    struct Call {
        const NetEntityClass2* entity;
        HalixID2 id;
    };
    // Records the call and changes no entity, so a test sees the order and the ids of the
    // requests, with a null id standing for a cleared target.
    void SetTarget(NetEntityClass2* entity, const HalixID2& id) override { calls.push_back({entity, id}); }
    std::vector<Call> calls;
};

// The camera stands behind and above the local player and looks down at its feet.
struct PickerTest : ::testing::Test {
    static constexpr float kGround = 50.0f;

    // The player has to be in the scene before it can be made the local one, and the picks depend
    // on the local player being set.
    void SetUp() override {
        player = ground.AddPlayer(1, kPlayerAt);
        ground.SetLocalPlayer(player);
        ground.LookFrom(kEye, kPlayerAt);
    }
    // A 200-unit cube standing on the ground at x, z.
    GroundEntity* Cube(uint32_t type, uint32_t serial, float x, float z, float height = 200.0f) {
        // The box is relative to the position, so a cube at z 6000 reaches from 5900 to 6100. The
        // camera looks towards larger z and sees the face at 5900, which is why the tests aim
        // there.
        return ground.Add(type, serial, D3DXVECTOR3(x, kGround, z), D3DXVECTOR3(-100, 0, -100),
                          D3DXVECTOR3(100, height, 100));
    }
    static float Horizontal(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }

    const D3DXVECTOR3 kPlayerAt{5000, kGround, 5000};
    // The eye is 1000 above and 1500 behind the player along z. Entities with z below 5000 can
    // therefore stand between the two, and those above 5000 stand beyond the player.
    const D3DXVECTOR3 kEye{5000, kGround + 1000, 3500};
    HandBuiltGround ground{kGround};
    RecordingTargeting targeting;
    // Takes the address of a member of ground, so ground must stay declared before it: members are
    // built in this order and destroyed in reverse.
    CMouseHandler mouse{&ground.engine};
    GroundPlayer* player = nullptr;
};

TEST_F(PickerTest, WithoutLocalPlayerNothingIsPickedAndNothingWritten) {
    Cube(Kind(4), 7, 5000, 6000);
    // A null key leaves the graph without a local player. The cursor still points at a cube that
    // would otherwise be picked, so the null results below can only come from the missing player.
    ground.graph.SetLocalPlayerKey(HalixID2());
    ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(5000, kGround + 100, 5900)));
    // Recognisable values that show whether the pick wrote to its output.
    D3DXVECTOR3 out(-1, -2, -3);
    EXPECT_EQ(mouse.PickUnderCursor(&out, true), nullptr);
    EXPECT_EQ(out, D3DXVECTOR3(-1, -2, -3));
    EXPECT_TRUE(targeting.calls.empty());
    EXPECT_EQ(mouse.PickEntityUnderCursor(), nullptr);
    EXPECT_EQ(mouse.FindOccluder(), nullptr);
}

TEST_F(PickerTest, GroundClickClearsTargetAndGivesTheGroundPoint) {
    const D3DXVECTOR3 spot(5300, kGround, 6500);
    ASSERT_TRUE(ground.PointAt(spot));
    D3DXVECTOR3 out;
    EXPECT_EQ(mouse.PickUnderCursor(&out, true), nullptr);
    EXPECT_NEAR(out.x, spot.x, 5.0f);
    EXPECT_NEAR(out.z, spot.z, 5.0f);
    EXPECT_NEAR(out.y, kGround, 1e-3f);
    ASSERT_EQ(targeting.calls.size(), 1u);
    // Clearing is a SetTarget call on the local player with a null id, not the absence of a call.
    EXPECT_EQ(targeting.calls[0].entity, player);
    EXPECT_TRUE(targeting.calls[0].id.IsNull());

    // Without the set-target flag the target is left alone.
    EXPECT_EQ(mouse.PickUnderCursor(&out, false), nullptr);
    EXPECT_EQ(targeting.calls.size(), 1u);
}

TEST(PickerSlopeTest, GroundPointFollowsASlope) {
    // The height is 0.2 * z, so the player's 1000 at z 5000 lies on the ground, and the two points
    // aimed at lie at 1120 and 1280. A pick that assumed flat ground at the player's height would
    // miss both.
    HandBuiltGround ground([](float, float z) { return 0.2f * z; });
    testsupport::FakeTargeting targeting;
    CMouseHandler mouse(&ground.engine);
    GroundPlayer* player = ground.AddPlayer(1, D3DXVECTOR3(5000, 1000, 5000));
    ground.SetLocalPlayer(player);
    ground.LookFrom(D3DXVECTOR3(5000, 2500, 3500), D3DXVECTOR3(5000, 1000, 5000));
    for (float z : {5600.0f, 6400.0f}) {
        ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(5000, ground.GroundAt(5000, z), z)));
        D3DXVECTOR3 out;
        EXPECT_EQ(mouse.PickUnderCursor(&out, true), nullptr);
        EXPECT_NEAR(out.z, z, 10.0f);
        EXPECT_NEAR(out.y, ground.GroundAt(out.x, out.z), 1.0f);
    }
}

TEST_F(PickerTest, KindFilterRunsAfterTheTargetIsSet) {
    // Kind 22 (flag 2 clear) with a box: targeted, the point moved towards the eye, but not picked.
    GroundEntity* wall = Cube(Kind(22), 3, 5000, 6000);
    ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(5000, kGround + 100, 5900)));
    D3DXVECTOR3 out;
    EXPECT_EQ(mouse.PickUnderCursor(&out, true), nullptr);
    ASSERT_EQ(targeting.calls.size(), 1u);
    EXPECT_EQ(targeting.calls[0].id, wall->GetID());
    // Eye and aimed point share x 5000, so the 50-unit step back towards the eye shows up in z
    // alone: 5900 becomes 5850.
    EXPECT_NEAR(out.z, 5900.0f - 50.0f, 1.0f);

    // Kind 50: only a siege building of a known type is picked.
    ground.Remove(wall);
    testsupport::TempDir data;
    CEntityScriptTable scripts(data.Path().c_str());
    // The database is given a raw pointer to a local table, so it must be set back to null before
    // the table goes out of scope at the end of the test.
    EntityTemplateDb::SetScriptTable(&scripts);
    struct Case {
        uint32_t serial;
        int32_t buildingCode;  // -1: no siege script at all
        // Codes 3 and 15 are picked while 0 and 16 are not, so both sides of the upper limit are
        // covered. Without a script there is no code to accept.
        bool picked;
    } cases[] = {{4, -1, false}, {5, 0, false}, {6, 3, true}, {7, 15, true}, {8, 16, false}};
    for (const Case& c : cases) {
        // The serial is part of the type, so each case has a type of its own and a script
        // registered for one case cannot answer for the next.
        const uint32_t type = Kind(50) | c.serial;
        if (c.buildingCode >= 0) {
            auto script = std::make_unique<SiegeBuildingScript>();
            script->m_BuildingCode = c.buildingCode;
            scripts.RegisterScript(type, std::move(script));
        }
        GroundEntity* tower = Cube(type, c.serial, 5000, 6000);
        EXPECT_EQ(mouse.PickUnderCursor(&out, true), c.picked ? tower : nullptr) << c.buildingCode;
        // The target is set even for the towers that are not picked, as for the wall above.
        EXPECT_EQ(targeting.calls.back().id, tower->GetID());
        // Leaves the spot free, or the next tower would share it with this one and the pick could
        // return either.
        ground.Remove(tower);
    }
    EntityTemplateDb::SetScriptTable(nullptr);
}

TEST_F(PickerTest, MonsterIsPickedAndLit) {
    GroundEntity* monster = Cube(Kind(4), 5, 5000, 6000);
    ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(5000, kGround + 100, 5900)));
    D3DXVECTOR3 out;
    EXPECT_EQ(mouse.PickUnderCursor(&out, true), monster);
    EXPECT_EQ(targeting.calls.back().id, monster->GetID());
    // A living entity (flag 0x10): 80 units back towards the eye, on the ground.
    EXPECT_NEAR(out.z, 5900.0f - 80.0f, 1.0f);
    EXPECT_NEAR(out.y, kGround, 1e-3f);

    const EntityMouseOverLight& light = monster->GetMouseOverLight();
    EXPECT_EQ(light.m_bOn, 1);
    EXPECT_FLOAT_EQ(light.m_fFactor, 0.5f);
    EXPECT_FLOAT_EQ(light.m_fRange, 1000.0f);
    EXPECT_FLOAT_EQ(light.m_fAttenuation1, 0.0025f);
    // Works on a normalised copy, so that the factor 200 below is a length in world units.
    D3DXVECTOR3 view = *ground.Camera()->GetViewDirection();
    D3DXVec3Normalize(&view, &view);
    // The light hangs 150 above the monster's position and 200 back along the view. For a view
    // from kEye to kPlayerAt, about (0, -0.555, 0.832), that is roughly (5000, 311, 5834).
    const D3DXVECTOR3 expected = monster->GetPosition() + D3DXVECTOR3(0, 150, 0) - view * 200.0f;
    EXPECT_NEAR(light.m_Position.x, expected.x, 1e-2f);
    EXPECT_NEAR(light.m_Position.y, expected.y, 1e-2f);
    EXPECT_NEAR(light.m_Position.z, expected.z, 1e-2f);

    // Switches the light off again, so that the check after the second pick proves that this pick
    // lights the monster too.
    monster->GetMouseOverLight() = EntityMouseOverLight();
    EXPECT_EQ(mouse.PickEntityUnderCursor(), monster);
    EXPECT_EQ(monster->GetMouseOverLight().m_bOn, 1);

    // Dead: the entity pick passes it over.
    monster->SetHP(0);
    EXPECT_EQ(mouse.PickEntityUnderCursor(), nullptr);
}

TEST_F(PickerTest, HiddenPlayerIsNeitherPickedNorLit) {
    GroundPlayer* other = ground.AddPlayer(2, D3DXVECTOR3(5000, kGround, 6000));
    ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(5000, kGround + 100, 5970)));
    D3DXVECTOR3 out;
    EXPECT_EQ(mouse.PickUnderCursor(&out, false), other);
    EXPECT_EQ(mouse.PickEntityUnderCursor(), other);

    // Clears whatever light the two successful picks left; otherwise the last check could not tell
    // an old light from a new one.
    other->GetMouseOverLight() = EntityMouseOverLight();
    other->SetGrade(2);  // another player of that grade is not visible
    ASSERT_FALSE(other->IsVisible());
    EXPECT_EQ(mouse.PickUnderCursor(&out, false), nullptr);
    EXPECT_EQ(mouse.PickEntityUnderCursor(), nullptr);
    EXPECT_EQ(other->GetMouseOverLight().m_bOn, 0);
}

TEST_F(PickerTest, PointingAbovePlayerPassesOverWhatStandsBetween) {
    // A tall pillar between the eye and the player.
    GroundEntity* pillar = Cube(Kind(4), 6, 5000, 4200, 900.0f);
    struct Case {
        float y;  // height of the pillar's face point under the cursor
        bool picked;
    } cases[] = {
        {kGround + 100, true},   // below the player on the screen
        {kGround + 650, false},  // more than 5 pixels above it
    };
    for (const Case& c : cases) {
        // The pillar's near face is at z 4100, 600 in front of the eye. At y 150 the line of sight
        // drops 900 over 600, steeper than the 1000 over 1500 to the player, so the point appears
        // lower on the screen. At y 700 it drops only 350 over 600 and appears higher.
        const D3DXVECTOR3 face(5000, c.y, 4100);

        ASSERT_TRUE(ground.PointAt(face));
        int faceX = 0, faceY = 0, playerX = 0, playerY = 0;
        ground.Camera()->WorldToScreen(&face, &faceX, &faceY);
        ground.Camera()->WorldToScreen(&kPlayerAt, &playerX, &playerY);
        // Screen y grows downwards. This confirms that the geometry puts the point on the intended
        // side of the 5-pixel margin before the picks are judged.
        ASSERT_EQ(faceY + 5 < playerY, !c.picked) << c.y;
        D3DXVECTOR3 out;
        EXPECT_EQ(mouse.PickUnderCursor(&out, false), c.picked ? pillar : nullptr) << c.y;
        EXPECT_EQ(mouse.PickEntityUnderCursor(), c.picked ? pillar : nullptr) << c.y;
    }
}

TEST_F(PickerTest, NearestOnSegmentTestsOnlyServerDrivenLivingEntities) {
    // The segment runs along z at height 150, through the boxes placed below. The player stands at
    // z 5000 on the same line; its id is passed in and it must not come back as the hit.
    const D3DXVECTOR3 from(5000, kGround + 100, 4000), to(5000, kGround + 100, 9000);
    GroundEntity* post = Cube(Kind(7), 10, 5000, 5500);  // not server-driven: never tested
    GroundEntity* near65 = Cube(Kind(65), 11, 5000, 6000);
    GroundEntity* far4 = Cube(Kind(4), 12, 5000, 7000);
    (void)post;
    D3DXVECTOR3 hit(7, 7, 7), normal(7, 7, 7);
    float distance = -1.0f;
    EXPECT_EQ(mouse.FindNearestEntityOnSegment(player->GetID(), from, to, &hit, &distance, &normal), near65);
    // The post's face at 5400 is nearer but does not count, so the hit is the face of the cube at
    // 6000: z 5900, which is 1900 from the start.
    EXPECT_NEAR(hit.z, 5900.0f, 1e-2f);
    EXPECT_NEAR(distance, 1900.0f, 1e-2f);
    // The normal points back towards the start of the segment, out of the face that was entered.
    EXPECT_EQ(normal, D3DXVECTOR3(0, 0, -1));

    // With no hit points left the nearer entity drops out and the search falls through to the one
    // behind it.
    near65->SetHP(0);
    EXPECT_EQ(mouse.FindNearestEntityOnSegment(player->GetID(), from, to, &hit, &distance, &normal), far4);
    far4->SetHP(0);
    // Fresh marker values, because the earlier hits overwrote them; a search that finds nothing
    // must leave the outputs as they are.
    hit = normal = D3DXVECTOR3(7, 7, 7);
    distance = -1.0f;
    EXPECT_EQ(mouse.FindNearestEntityOnSegment(player->GetID(), from, to, &hit, &distance, &normal), nullptr);
    EXPECT_EQ(hit, D3DXVECTOR3(7, 7, 7));
    EXPECT_EQ(distance, -1.0f);

    // An entity without an actor is passed over.
    GroundEntity* bare = Cube(Kind(5), 13, 5000, 8000);
    bare->DropActor();
    EXPECT_EQ(mouse.FindNearestEntityOnSegment(player->GetID(), from, to, &hit, &distance, &normal), nullptr);
}

TEST_F(PickerTest, EqualDistanceKeepsTheFirstCandidate) {
    Cube(Kind(4), 20, 5000, 6000);
    Cube(Kind(4), 21, 5000, 6000);
    const D3DXVECTOR3 from(5000, kGround + 100, 4000), to(5000, kGround + 100, 9000);
    const float length = 5000.0f;
    // Two cubes in the same place give the same distance, so the order of the graph's range
    // results decides. The expected entity is read from that order instead of assuming that it
    // follows insertion. The fourth component is the radius, here the segment's full length.
    ground.graph.CollectInRangeNetAndSolid(D3DXVECTOR4(from.x, from.y, from.z, length));
    SceneGraphEntity* first = nullptr;
    for (SceneGraphEntity* e : ground.graph.GetRangeResults())
        if (SceneGraphEntity::KindOf(e->GetSceneKey()) == 4) {
            first = e;
            break;
        }
    ASSERT_NE(first, nullptr);
    D3DXVECTOR3 hit, normal;
    float distance = 0.0f;
    EXPECT_EQ(mouse.FindNearestEntityOnSegment(player->GetID(), from, to, &hit, &distance, &normal), first);
}

TEST_F(PickerTest, OccluderIsTranslucentOnlyWithinTheDrawingBracket) {
    struct Case {
        uint32_t type;
        float x, z;
        uint32_t collision;
        bool occludes;
    } cases[] = {
        {Kind(7), 5000, 4200, EntityCollisionBase::kBox, true},     // flag 2, box, nearer than the player
        {Kind(7), 5900, 4700, EntityCollisionBase::kBox, false},    // as far from the eye as the player
        {Kind(7), 5000, 4200, EntityCollisionBase::kModel, false},  // flag 2, not a box, low camera
        {Kind(10), 5000, 4200, EntityCollisionBase::kModel, true},  // kind 10 regardless
        {Kind(22), 5000, 4200, EntityCollisionBase::kBox, true},    // flag 2 clear, kind 22 box
        {Kind(4), 5000, 4200, EntityCollisionBase::kBox, false},    // flag 2 clear, other kind
    };
    uint32_t serial = 30;
    // The second case stands level with the player in distance: 900 across and 1200 along z from
    // the eye make 1500, the player's own horizontal distance. An occluder has to be strictly
    // nearer.
    for (const Case& c : cases) {
        GroundEntity* e = ground.Add(c.type, serial++, D3DXVECTOR3(c.x, kGround, c.z),
                                     D3DXVECTOR3(-100, 0, -100), D3DXVECTOR3(100, 400, 100), c.collision);
        ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(c.x, kGround + 200, c.z - 100)));
        EXPECT_EQ(mouse.FindOccluder(), c.occludes ? e : nullptr) << c.type << " " << c.x;
        HalixActorFade& fade = e->GetActor()->GetFade();
        // Starts from full opacity, so that 120 after the update and 255 after the clear can be
        // told apart from leftovers.
        fade.m_nAlpha = 255;
        // UpdateOccluder lowers the alpha and ClearOccluder restores it, so a draw of the scene
        // belongs between the two calls. For a case that does not occlude, the pair changes
        // nothing.
        mouse.UpdateOccluder();
        EXPECT_EQ(fade.m_nAlpha, c.occludes ? 120 : 255);
        mouse.ClearOccluder();
        EXPECT_EQ(fade.m_nAlpha, 255);
        EXPECT_EQ(mouse.GetOccluder(), nullptr);
        // The fade reference belongs to this entity's actor and must not be used after this.
        ground.Remove(e);
    }
}

// A solid object of the scene that is no entity of ours: it has no actor to fade.
class SceneOnlyWall : public testsupport::PlainSceneEntity {
public:
    SceneOnlyWall(const HalixID2& key, const D3DXVECTOR3& at)
        : PlainSceneEntity(key, at), m_Box(EntityCollisionBase::kBox, {-100, 0, -100}, {100, 400, 100}) {
        m_Script.m_Value1 = EntityCollisionBase::kBox;
    }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Box; }
    bool HasSceneActor() const override { return true; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }

private:
    // The const getter hands out a non-const pointer to this box, which needs mutable.
    mutable testsupport::HandBuiltBox m_Box;
    EntityScript m_Script;
};

TEST_F(PickerTest, OccluderWithoutActorIsSkipped) {
    SceneOnlyWall wall(HalixID2(Kind(7), 40), D3DXVECTOR3(5000, kGround, 4200));
    ground.graph.AddEntity(&wall);
    ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(5000, kGround + 200, 4100)));
    // The search does find the wall; it is UpdateOccluder that turns it down, since there is no
    // actor whose alpha it could lower.
    ASSERT_EQ(mouse.FindOccluder(), &wall);
    mouse.UpdateOccluder();
    EXPECT_EQ(mouse.GetOccluder(), nullptr);
    mouse.ClearOccluder();
    // The graph was given the address of a local object, so the wall must leave it before the test
    // ends. It would also stand in front of the entity added next.
    ground.graph.RemoveEntity(&wall);

    GroundEntity* entity = Cube(Kind(7), 41, 5000, 4200, 400.0f);
    mouse.UpdateOccluder();
    EXPECT_EQ(mouse.GetOccluder(), entity);
    EXPECT_EQ(entity->GetActor()->GetFade().m_nAlpha, 120);
    mouse.ClearOccluder();
    EXPECT_EQ(mouse.GetOccluder(), nullptr);
    EXPECT_EQ(entity->GetActor()->GetFade().m_nAlpha, 255);
}

TEST_F(PickerTest, DebugOverlayFollowsShowCollision) {
    GroundEntity* monster = Cube(Kind(4), 50, 5000, 6000);
    ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(5000, kGround + 100, 5900)));
    D3DXVECTOR3 out;

    // Without the SHOW_COLLISION variable the pick succeeds but remembers no entity for the
    // overlay.
    ASSERT_EQ(mouse.PickUnderCursor(&out, false), monster);
    EXPECT_EQ(mouse.GetDebugEntity(), nullptr);
    mouse.DrawDebugOverlay();
    EXPECT_EQ(monster->Box()->renderCount, 0);

    ground.variables.RegisterVariable(std::make_unique<CVariable>("SHOW_COLLISION", "1"));
    // The variable takes effect at the next pick, so a new one is needed before the overlay has
    // anything to draw.
    ASSERT_EQ(mouse.PickUnderCursor(&out, false), monster);
    EXPECT_EQ(mouse.GetDebugEntity(), monster);
    mouse.DrawDebugOverlay();
    EXPECT_EQ(monster->Box()->renderCount, 1);

    // The entity leaves the scene: the overlay no longer reaches it.
    ground.Remove(monster);
    EXPECT_EQ(mouse.GetDebugEntity(), nullptr);
    mouse.DrawDebugOverlay();

    // A world object has no manager: it is found again where it was picked, until it leaves.
    GroundEntity* post = Cube(Kind(7), 52, 5000, 6000);
    ASSERT_EQ(mouse.PickUnderCursor(&out, false), nullptr);
    // The pick returns nothing for this kind, yet the overlay still gets the entity, so the debug
    // entity is not the same as the pick's result.
    EXPECT_EQ(mouse.GetDebugEntity(), post);
    mouse.DrawDebugOverlay();
    EXPECT_EQ(post->Box()->renderCount, 1);
    ground.Remove(post);
    EXPECT_EQ(mouse.GetDebugEntity(), nullptr);

    // A click on open ground drops the debug entity.
    GroundEntity* again = Cube(Kind(4), 51, 5000, 6000);
    ASSERT_EQ(mouse.PickUnderCursor(&out, false), again);
    ASSERT_TRUE(ground.PointAt(D3DXVECTOR3(6000, kGround, 7000)));
    EXPECT_EQ(mouse.PickUnderCursor(&out, false), nullptr);
    EXPECT_EQ(mouse.GetDebugEntity(), nullptr);
}

}  // namespace

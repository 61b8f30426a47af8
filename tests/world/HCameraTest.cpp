/*
 * Drives a follow camera through scripted frames and compares the eye, the look-at point, the
 * flags and the zoom values with worked numbers. A fixture puts one followed entity at (1000, 0,
 * 1000) into a scene graph, attaches the camera to it and replaces the clock and the ground query
 * with members that a test can change. A test then sets camera fields directly, calls Update with
 * a time step and reads the outcome from the engine camera. The mouse tests work the same way
 * through injected cursor and button callbacks. The scene graph instance, the camera world, the
 * mouse input and the feature key outlive a single test, so changes to them are put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/HalixException.h"
#include "platform/win32/WinDefs.h"
#include "render/HalixCamera.h"
#include "tables/CEntityScriptTable.h"
#include "world/CameraMouseLook.h"
#include "world/EntityCollisionBase.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

// The entity the camera follows. Its fields are public so that a test can move it, switch its
// state or give it a head between two frames without going through the interface.
class CameraFollowedEntity : public SceneGraphEntity {
public:
    CameraFollowedEntity(HalixID2 key, D3DXVECTOR3 pos) : m_Key(key), pos(pos) {}
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        rot = r;
        return &rot;
    }
    uint32_t GetSceneKindClass() const override { return 0x34; }
    EntityCollisionBase* GetSceneCollision() const override { return nullptr; }
    uint32_t GetSceneState() const override { return state; }
    const D3DXVECTOR3& GetSceneRotation() const override { return rot; }
    // Succeeds only with hasHead set and leaves out untouched otherwise, whatever bone name is
    // asked for. The head sits straight above the position, so headHeight is also the height over
    // the feet.
    bool GetSceneBonePosition(const char*, D3DXVECTOR3* out) const override {
        if (!hasHead) return false;
        *out = D3DXVECTOR3(pos.x, pos.y + headHeight, pos.z);
        return true;
    }

    HalixID2 m_Key;
    D3DXVECTOR3 pos;
    D3DXVECTOR3 rot{0, 0, 0};
    uint32_t state = 0x10001;
    bool hasHead = false;
    float headHeight = 0.0f;
};

// A wall across z = m_Z (x and y within 5000 of the origin), hit from either side.
class WallCollision : public EntityCollisionBase {
public:
    // The radius has to cover the whole wall as seen from a WallEntity, which stands at x = 1000:
    // the farthest corner is sqrt(6000² + 5000²), about 7810, away.
    WallCollision(uint32_t kind, float z) : EntityCollisionBase(kind), m_Z(z) { m_fBoundingRadius = 8000.0f; }
    bool IntersectRay(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3&, const D3DXVECTOR3&,
                      SceneGraphEntity*, D3DXVECTOR3* hit, D3DXVECTOR3* normal, float* distance) override {
        // A positive product means both ends lie on the same side of the plane. The second test
        // rejects a ray that runs within the plane, whose product is 0 and which would divide by
        // zero below.
        if ((from.z - m_Z) * (to.z - m_Z) > 0.0f || from.z == to.z) return false;
        // Fraction of the way from start to end at which the plane is met. From z = 1000 to z =
        // -500 with the wall at 500 it is 500 / 1500, so a third of the segment.
        const float t = (from.z - m_Z) / (from.z - to.z);
        const D3DXVECTOR3 p = from + (to - from) * t;
        if (std::fabs(p.x) > 5000.0f || std::fabs(p.y) > 5000.0f) return false;
        *hit = p;
        *normal = D3DXVECTOR3(0.0f, 0.0f, from.z > to.z ? 1.0f : -1.0f);
        // The distance is measured from the start of the ray to the hit, not to its end.
        const D3DXVECTOR3 d = p - from;
        *distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return true;
    }

private:
    float m_Z;
};

// An obstacle for the camera's ray queries. The collision kind is stored twice, in the collision
// object and in the script, and both must agree for the entity to describe one obstacle.
class WallEntity : public SceneGraphEntity {
public:
    WallEntity(uint32_t type, uint32_t id, uint32_t collisionKind, float z)
        : m_Key(type, id), m_Pos(1000.0f, 0.0f, z), m_Collision(collisionKind, z) {
        m_Script.m_Value1 = static_cast<int32_t>(collisionKind);  // the script's collision kind
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3&) override { return nullptr; }
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    bool HasSceneActor() const override { return true; }
    const EntityScript* GetSceneScript() const override { return &m_Script; }

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    // Mutable because the const getter has to hand out a non-const pointer to it.
    mutable WallCollision m_Collision;
    EntityScript m_Script;
};

float CameraTestDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    D3DXVECTOR3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Common setup for the camera tests. The member order matters: engine is declared before camera,
// so it exists when the camera receives its address and is destroyed after it.
struct CameraFixture : ::testing::Test {
    static constexpr uint32_t kPlayerType = 0x30101;

    CameraFixture()
        : graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f, 500.0f),
          player(HalixID2(kPlayerType, 7), D3DXVECTOR3(1000, 0, 1000)),
          scripts("/nonexistent-camera-data"),
          camera(HalixID2(0x100001, 1), &engine) {
        SceneGraphClass::SetInstance(&graph);
        graph.AddEntity(&player);
        graph.SetLocalPlayerKey(player.GetSceneKey());
        // The script for the player's type is registered, and the table handed to the camera,
        // before Attach, so that the lookup can succeed from the first use.
        auto script = std::make_unique<EntityScript>();
        script->m_Type = kPlayerType;
        scripts.RegisterScript(kPlayerType, std::move(script));
        camera.SetScriptTable(&scripts);
        HCameraWorld& world = HCamera::World();
        // World() returns shared state, so it is reset first and then filled with callbacks that
        // read this fixture's members when called. A test can therefore change clock or ground
        // between frames.
        world = HCameraWorld{};
        // The clock, and flat ground with a scripted obstacle in place of the physics queries.
        world.now = [this] { return clock; };
        world.groundHeight = [this](const D3DXVECTOR3&, int, float* h) {
            *h = ground;
            return true;
        };
        camera.Attach(nullptr, &player);
    }
    ~CameraFixture() override {
        // The callbacks hold this fixture's address and the graph holds the player's, so both
        // links are cut before the members are destroyed.
        HCamera::World() = HCameraWorld{};
        graph.RemoveEntity(&player);
        SceneGraphClass::SetInstance(nullptr);
    }

    SceneGraphClass graph;
    CameraFollowedEntity player;
    CEntityScriptTable scripts;
    HalixCamera engine;
    HCamera camera;
    double clock = 0.0;
    float ground = 0.0f;
};

// A notch subtracts one from the requested level, which is then limited to -14 to 3, or to at most
// 200 in test mode. So 2 with -5 notches would give 7 and stops at 3, and -13 with 4 notches would
// give -17 and stops at -14.
TEST_F(CameraFixture, ZoomStaysWithinLimits) {
    struct Case {
        bool testMode;
        float start;
        int notches;
        float expected;
    } cases[] = {
        {false, -5.0f, -1, -4.0f},  {false, -5.0f, 1, -6.0f},    {false, 2.0f, -5, 3.0f},
        {false, -13.0f, 4, -14.0f}, {true, 90.0f, -200, 200.0f}, {true, 90.0f, 10, 80.0f},
    };
    for (const Case& c : cases) {
        camera.SetTestMode(c.testMode);
        camera.m_fRequestedZoomLevel = c.start;
        // A value unlike any requested level, so the check below proves that Zoom saves the
        // effective level as the previous one and not the requested level.
        camera.m_fEffectiveZoomLevel = -7.0f;
        camera.Zoom(c.notches);
        EXPECT_FLOAT_EQ(camera.m_fRequestedZoomLevel, c.expected) << c.start << " " << c.notches;
        EXPECT_FLOAT_EQ(camera.m_fPreviousZoomLevel, -7.0f);
    }
}

// The minimum zoom depends on the type of the followed entity's script. 0x171080 and 0x170080
// differ in a single bit, 0x1000, yet give -12 and -14; the maximum stays 3 in these cases.
TEST_F(CameraFixture, ZoomLimitsComeFromTheScriptKind) {
    struct Case {
        uint32_t scriptType;
        int32_t minimum;
    } cases[] = {{0x171000, -12}, {0x171080, -12}, {0x170080, -14}};
    for (const Case& c : cases) {
        CameraFollowedEntity other(HalixID2(c.scriptType, 1), D3DXVECTOR3(0, 0, 0));
        auto script = std::make_unique<EntityScript>();
        script->m_Type = c.scriptType;
        scripts.RegisterScript(c.scriptType, std::move(script));
        camera.SetZoomLimits(&other);
        EXPECT_EQ(camera.m_nMinZoomLevel, c.minimum);
        EXPECT_EQ(camera.m_nMaxZoomLevel, 3);
    }
    // An entity without a script keeps the common limit instead of ending the client.
    CameraFollowedEntity unknown(HalixID2(0x40001, 1), D3DXVECTOR3(0, 0, 0));
    // Starts from the other minimum, so that -14 afterwards shows a real reset and not a value
    // that was simply left alone.
    camera.m_nMinZoomLevel = -12;
    EXPECT_NO_THROW(camera.SetZoomLimits(&unknown));
    EXPECT_EQ(camera.m_nMinZoomLevel, -14);
}

// Beyond a polar angle of 2.0 the numbers follow pull = (polar - 2.0) * 30, and the effective
// level is the requested one minus the pull. For 2.5 and -5 that is 15 and -20, which the minimum
// of -14 cuts to a pull of 9. The zoom factor fits 1 + 0.06 * effective, here 0.16, and the
// look-at point rises by the pull that was really used.
TEST_F(CameraFixture, PullInShortensTheOrbitAndRaisesTheLookAt) {
    struct Case {
        float polar;
        float requested;
        float zoomFactor;
        float effective;
        float lookAtRise;
    } cases[] = {
        {2.3f, -5.0f, 0.16f, -14.0f, 9.0f},  // pull 9 reaches the minimum exactly
        {2.5f, -5.0f, 0.16f, -14.0f, 9.0f},  // pull 15 is cut to 9
        {2.1f, -5.0f, 0.52f, -8.0f, 3.0f},   // pull 3
        {1.49f, -5.0f, 0.70f, -5.0f, 0.0f},  // no pull above the threshold
        {1.49f, 3.0f, 1.18f, 3.0f, 0.0f},
    };
    // Ground far below the orbit keeps the ground clearance from changing the distances checked
    // here.
    ground = -100000.0f;
    for (const Case& c : cases) {
        camera.m_fPolarAngle = c.polar;
        camera.m_fRequestedZoomLevel = c.requested;
        camera.Update(0.1f);
        EXPECT_NEAR(camera.m_fZoomFactor, c.zoomFactor, 1e-4f) << c.polar;
        EXPECT_NEAR(camera.m_fEffectiveZoomLevel, c.effective, 1e-4f) << c.polar;
        EXPECT_NEAR(engine.GetTarget()->y, 150.0f + c.lookAtRise, 1e-3f) << c.polar;
        // The orbit is measured from the look-at point without the rise. Only the engine's target
        // is lifted; the eye stays 1500 * 0.16 = 240 units from y = 150 in the first case.
        D3DXVECTOR3 lookAt(1000.0f, 150.0f, 1000.0f);
        EXPECT_NEAR(CameraTestDistance(*engine.GetEyePosition(), lookAt), 1500.0f * c.zoomFactor, 0.05f);
    }
}

// A polar angle of a quarter turn is level and azimuth 0 points along +x. Zoom level 0 means
// factor 1, so the eye lies the full 1500 units away, at x = 1000 + 1500.
TEST_F(CameraFixture, OrbitPlacesTheEyeAroundTheLookAt) {
    camera.m_fPolarAngle = 1.5707963f;
    camera.m_fAzimuth = 0.0f;
    camera.m_fRequestedZoomLevel = 0.0f;
    camera.Update(0.1f);
    EXPECT_NEAR(engine.GetEyePosition()->x, 2500.0f, 0.01f);
    EXPECT_NEAR(engine.GetEyePosition()->y, 150.0f, 0.01f);
    EXPECT_NEAR(engine.GetEyePosition()->z, 1000.0f, 0.01f);
    EXPECT_EQ(camera.GetScenePosition().x, engine.GetEyePosition()->x);
}

TEST_F(CameraFixture, FastMoveCatchUpRunsThreePhases) {
    // A 300-unit jump in a running state: proportional steps until within 10, unit steps, then the snap.
    camera.Update(0.1f);
    player.state = 0x20001;
    player.pos.x += 300.0f;
    int proportional = 0, unit = 0;
    bool snapped = false;
    // The frame limit ends the loop if the snap never comes, and the check on snapped then reports
    // it.
    for (int frame = 0; frame < 200 && !snapped; ++frame) {
        float before = 1300.0f - camera.m_SmoothedTarget.x;
        camera.Update(0.1f);
        float after = 1300.0f - camera.m_SmoothedTarget.x;
        // Exact comparison is intended: the snap sets the target to the player's position, while
        // the other two phases merely approach it.
        if (after == 0.0f) {
            snapped = true;
            EXPECT_LT(before, 3.0f);
            EXPECT_EQ(camera.m_Flags[HCamera::kCatchUp], 0);
        } else if (before >= 10.0f) {
            ++proportional;
            // A frame of 0.1 closes 49 % of the gap: 300, 153, 78.0, 39.8, 20.3, 10.35, 5.28. The
            // step from 10.35 is still proportional because it starts at 10 or more, and unit
            // steps take over from 5.28.
            EXPECT_NEAR(before - after, before * 0.1f * 4.9f, 1e-3f);
        } else {
            ++unit;
            EXPECT_NEAR(before - after, 1.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(snapped);
    EXPECT_GT(proportional, 0);
    EXPECT_GT(unit, 0);
}

TEST_F(CameraFixture, LongFramesAreCappedAndNeverOvershoot) {
    struct Case {
        uint32_t mode;
        float step;
        float moved;  // of a 300-unit jump in a running state
    } cases[] = {{3, 0.5f, 300.0f * 0.3f * 1.9f}, {3, 0.1f, 300.0f * 0.1f * 1.9f}, {1, 0.5f, 300.0f}};
    for (const Case& c : cases) {
        camera.m_nCameraMode = c.mode;
        // Clears the smoothing left over from the previous case. The update in the 0x10001 state
        // then settles the target before the next jump; the player keeps its new x, which is why
        // the move is measured as a difference.
        std::fill(std::begin(camera.m_Flags), std::end(camera.m_Flags), 0);
        player.state = 0x10001;
        camera.Update(0.1f);
        player.state = 0x20001;
        player.pos.x += 300.0f;
        float before = camera.m_SmoothedTarget.x;
        camera.Update(c.step);
        EXPECT_NEAR(camera.m_SmoothedTarget.x - before, c.moved, 1e-2f) << c.mode << " " << c.step;
    }
}

TEST_F(CameraFixture, SmoothingEndsWhenTheRunStops) {
    camera.Update(0.1f);
    player.state = 0x20001;
    player.pos.x += 300.0f;
    camera.Update(0.1f);
    player.state = 0x10001;
    float before = 1300.0f - camera.m_SmoothedTarget.x;
    camera.Update(0.05f);
    EXPECT_NEAR(before - (1300.0f - camera.m_SmoothedTarget.x), before * 0.05f * 9.5f, 1e-3f);
    for (int i = 0; i < 100; ++i) camera.Update(0.2f);
    // Both the exact position and the cleared flag are needed; a target that merely came near
    // would leave smoothing switched on.
    EXPECT_EQ(camera.m_SmoothedTarget.x, 1300.0f);
    EXPECT_EQ(camera.m_Flags[HCamera::kTargetSmoothing], 0);
}

// Two ways in which Update leaves the eye alone: camera mode 0, and a followed entity that is no
// longer in the graph. The player is moved first, so a view that still followed would show a
// different x.
TEST_F(CameraFixture, ModeZeroFreezesTheViewAndNoFollowedEntityIsSkipped) {
    camera.Update(0.1f);
    D3DXVECTOR3 eye = *engine.GetEyePosition();
    camera.m_nCameraMode = 0;
    player.pos.x += 500.0f;
    camera.Update(0.1f);
    EXPECT_EQ(engine.GetEyePosition()->x, eye.x);
    camera.m_nCameraMode = 1;
    graph.RemoveEntity(&player);
    camera.Update(0.1f);
    EXPECT_EQ(engine.GetEyePosition()->x, eye.x);
    // Goes back in because the fixture's destructor removes it from the graph.
    graph.AddEntity(&player);
}

// The shake is timed by the world clock and not by the step: six updates of 0.01 reach its end
// because the clock says 0.5. At 0.069 only 0.001 has passed since the last change, so the offset
// stays -4, whereas by 0.49 it has changed sign again.
TEST_F(CameraFixture, ShakeAlternatesForHalfASecond) {
    camera.Update(0.1f);
    camera.StartShake();
    struct Step {
        double time;
        float rise;
    } steps[] = {{0.001, 2.0f}, {0.034, 4.0f}, {0.068, -4.0f}, {0.069, -4.0f}, {0.49, 4.0f}, {0.5, 0.0f}};
    for (const Step& s : steps) {
        clock = s.time;
        camera.Update(0.01f);
        EXPECT_NEAR(engine.GetTarget()->y, 150.0f + s.rise, 1e-3f) << s.time;
    }
    EXPECT_EQ(camera.m_bShakeActive, 0);
}

TEST_F(CameraFixture, GroundAndObstaclesKeepTheEyeClear) {
    camera.m_fPolarAngle = 1.5707963f;
    camera.m_fRequestedZoomLevel = 0.0f;
    // The level eye would be at y = 150, under this ground, so it is lifted to 40 above it.
    ground = 200.0f;  // above the level eye
    camera.Update(0.1f);
    EXPECT_NEAR(engine.GetEyePosition()->y, 240.0f, 1e-3f);

    // A wall of the blocking group between look-at point and eye pulls the eye to 10 units before it.
    ground = 0.0f;
    // Both properties must fit for a wall to pull the eye in. The second case changes just the
    // collision kind and the third just the type, and in both the eye keeps its full 1500 units.
    struct Case {
        uint32_t kind;
        uint32_t type;
        bool pulled;
    } cases[] = {{2, 0x60003, true}, {1, 0x60003, false}, {2, 0x70003, false}};
    uint32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << std::hex << c.type);
        // Walls 500 units before and behind the followed player at (1000, 0, 1000).
        WallEntity before(c.type, ++id, c.kind, 500.0f), behind(c.type, ++id, c.kind, 1500.0f);
        graph.AddEntity(&before);
        graph.AddEntity(&behind);
        camera.Update(0.1f);
        float distance = CameraTestDistance(*engine.GetEyePosition(), D3DXVECTOR3(1000, 150, 1000));
        EXPECT_NEAR(distance, c.pulled ? 490.0f : 1500.0f, 0.05f);
        // The camera entity's own position has to follow the corrected eye, not the orbit point
        // from before the collision test.
        EXPECT_NEAR(camera.GetScenePosition().z, engine.GetEyePosition()->z, 1e-3f);
        // The walls are locals of this loop pass and the graph was given their addresses, so they
        // must leave it before the pass ends.
        graph.RemoveEntity(&before);
        graph.RemoveEntity(&behind);
    }
}

TEST_F(CameraFixture, NewCameraProbesKeepTheRaisedLookAt) {
    // The feature switch is shared by the whole process, so the old key is kept and set again at
    // the end.
    const std::string oldKey = CFeatureSwitch::Instance().GetVersionKey();
    CFeatureSwitch::Instance().SetVersionKey(
        CFeatureSwitch::kVersionKeys[3]);  // the edition with feature 141
    camera.SetNewCamera(1);
    camera.m_fAzimuth = 0.0f;  // the eye lies toward +x, the probes' right vector toward +z
    struct Case {
        float polar;
        float rise;  // the pull
    } cases[] = {{2.3f, 9.0f}, {1.5707963f, 0.0f}};
    uint32_t id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polar);
        camera.m_fPolarAngle = c.polar;
        camera.m_fRequestedZoomLevel = -5.0f;
        // Any object just beside the eye: only the right probe meets it and pushes the eye away.
        WallEntity side(0x70003, ++id, 1, 1010.0f);
        graph.AddEntity(&side);
        camera.Update(0.1f);
        graph.RemoveEntity(&side);
        EXPECT_LT(engine.GetEyePosition()->z, 1000.0f - 20.0f);
        EXPECT_NEAR(camera.GetScenePosition().z, engine.GetEyePosition()->z, 1e-3f);
        // The probes may move just the eye. The target keeps the player's x and z, and its height
        // is still 150 plus the pull, 9 for a polar angle of 2.3 and 0 for a level view.
        EXPECT_NEAR(engine.GetTarget()->x, 1000.0f, 1e-3f);
        EXPECT_NEAR(engine.GetTarget()->y, 150.0f + c.rise, 1e-3f);
        EXPECT_NEAR(engine.GetTarget()->z, 1000.0f, 1e-3f);
    }
    camera.SetNewCamera(0);
    CFeatureSwitch::Instance().SetVersionKey(oldKey);
}

// While the eye travels back to its orbit, modes 1 and 3 print a line with the remaining distance,
// and at the end the same text without a number. Mode 2 interpolates silently.
TEST_F(CameraFixture, InterpolationShowsItsDistanceInModesOneAndThree) {
    std::vector<std::pair<int, std::string>> lines;
    HCamera::World().drawDebugLine = [&](int y, const std::string& text) { lines.emplace_back(y, text); };
    camera.Update(0.1f);  // settles the view
    for (uint32_t mode : {1u, 3u, 2u}) {
        SCOPED_TRACE(mode);
        lines.clear();
        camera.m_nCameraMode = mode;
        // Setting both flags by hand starts an interpolation without the event that would normally
        // cause it. The eye placed 4850 units above the look-at point then gives it a distance to
        // cover.
        camera.m_Flags[HCamera::kEyeInterpolation] = 1;
        camera.m_Flags[HCamera::kEyeInterpolationPending] = 1;
        engine.SetLookAt(1000.0f, 5000.0f, 1000.0f, 1000.0f, 150.0f, 1000.0f);  // far from the orbit
        for (int frame = 0; frame < 300 && (camera.m_Flags[HCamera::kEyeInterpolation] ||
                                            camera.m_Flags[HCamera::kEyeInterpolationPending]);
             ++frame)
            camera.Update(0.1f);
        if (mode == 2) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front().first, 350);
        // rfind with start position 0 can match at the beginning only, so this is a prefix test
        // that leaves the printed distance open.
        EXPECT_EQ(lines.front().second.rfind("No camera interpolate ", 0), 0u) << lines.front().second;
        EXPECT_EQ(lines.back(), (std::pair<int, std::string>{350, "No camera interpolate"}));
    }
}

// In states 0xD0001 and 0xD0003 the head height is used, but not less than 50, and is stored: a
// head at 20 gives 50. State 0xD0002 returns the stored height without asking for the head. A
// missing head or another state gives 150 and leaves the stored height as it was.
TEST_F(CameraFixture, TargetHeightFollowsTheHeadWhileSitting) {
    struct Case {
        uint32_t state;
        bool hasHead;
        float head;
        float stored;
        float result;
        float storedAfter;
    } cases[] = {
        {0xD0001, true, 90.0f, 150.0f, 90.0f, 90.0f},   {0xD0001, true, 20.0f, 150.0f, 50.0f, 50.0f},
        {0xD0003, true, 120.0f, 90.0f, 120.0f, 120.0f}, {0xD0003, false, 120.0f, 90.0f, 150.0f, 90.0f},
        {0xD0002, true, 10.0f, 70.0f, 70.0f, 70.0f},    {0x10001, true, 10.0f, 70.0f, 150.0f, 70.0f},
    };
    for (const Case& c : cases) {
        player.state = c.state;
        player.hasHead = c.hasHead;
        player.headHeight = c.head;
        camera.m_fLookAtHeight = c.stored;
        EXPECT_FLOAT_EQ(camera.GetTargetHeight(), c.result) << std::hex << c.state;
        EXPECT_FLOAT_EQ(camera.m_fLookAtHeight, c.storedAfter) << std::hex << c.state;
    }
}

// The first call turns the camera to the player's rotation plus a quarter turn, about 2.571. Since
// it is already there at the second call, that one adds half a turn and gives about 5.712.
TEST_F(CameraFixture, TurnBehindPlayerFlipsOrAligns) {
    player.rot.y = 1.0f;
    camera.m_fAzimuth = 0.0f;
    camera.TurnBehindPlayer();
    EXPECT_NEAR(camera.m_fAzimuth, 1.0f + D3DX_PI / 2.0f, 1e-5f);
    camera.TurnBehindPlayer();
    EXPECT_NEAR(camera.m_fAzimuth, 1.0f + D3DX_PI * 1.5f, 1e-5f);
}

TEST_F(CameraFixture, MouseLookPitchClampsOnlyFurtherOut) {
    CameraMouseLook look;
    struct Case {
        float polar;
        int counts;
        float expected;
    } cases[] = {
        {1.49f, 4, 1.49f - 0.0065f}, {0.69f, 4, 0.7f},          {0.69f, -4, 0.69f + 0.0065f},
        {2.19f, -8, 2.2f},           {2.3f, 4, 2.3f - 0.0065f}, {2.3f, 0, 2.3f},
    };
    ground = -100000.0f;
    for (const Case& c : cases) {
        camera.m_fPolarAngle = c.polar;
        look.Pitch(c.counts);
        EXPECT_NEAR(camera.m_fPolarAngle, c.expected, 1e-6f) << c.polar << " " << c.counts;
        // The step is recorded from the raw counts, so it is the same whether or not the angle was
        // stopped at a limit.
        EXPECT_FLOAT_EQ(look.m_fLastVerticalStep, c.counts * 0.25f);
    }
    camera.m_fAzimuth = 0.0f;
    look.Yaw(-20);
    EXPECT_NEAR(camera.m_fAzimuth, -20 * 0.25f * 0.015f, 1e-6f);
}

TEST_F(CameraFixture, MouseLookTurnsOnlyWhileHeldAndKeepsTheCursor) {
    int32_t cursorX = 100, cursorY = 100;
    bool right = false;
    int warps = 0;
    // The mouse: stands in for the mouse handler's cursor and buttons (the client does not run mouse
    // look yet).
    CameraMouseLookInput& in = CameraMouseLook::Input();
    in = CameraMouseLookInput{};
    // These callbacks capture locals of the test, so the shared input has to be reset before the
    // test returns.
    in.getCursor = [&](int32_t* x, int32_t* y) {
        *x = cursorX;
        *y = cursorY;
    };
    in.setCursor = [&](int32_t x, int32_t y) {
        cursorX = x;
        cursorY = y;
    };
    in.rightHeld = [&] { return right; };
    in.warpCursor = [&](int32_t, int32_t) { ++warps; };
    CameraMouseLook look;
    camera.m_bMouseLook = 1;
    camera.m_fAzimuth = 0.0f;
    camera.m_fPolarAngle = 1.49f;

    // Without the button the stored point follows, so a later press does not jump.
    cursorX = 300;
    cursorY = 250;
    look.Update();
    EXPECT_EQ(camera.m_fAzimuth, 0.0f);
    EXPECT_EQ(look.m_StoredX, 300);

    right = true;
    cursorX = 308;
    cursorY = 254;
    look.Update();
    // Movement is the cursor minus the stored point, here 8 and 4 counts. Afterwards the cursor is
    // set back to the stored point, so the same motion is not counted again in the next frame.
    EXPECT_NEAR(camera.m_fAzimuth, 8 * 0.25f * 0.015f, 1e-6f);
    EXPECT_NEAR(camera.m_fPolarAngle, 1.49f - 0.0065f, 1e-6f);
    EXPECT_EQ(cursorX, 300);
    EXPECT_EQ(cursorY, 250);
    EXPECT_EQ(warps, 1);

    // In the input hook's modes 1 and 2 the stored point moves instead of the cursor.
    in.inputHookMode = [] { return 1; };
    cursorX = 310;
    look.Update();
    EXPECT_EQ(cursorX, 310);
    EXPECT_EQ(look.m_StoredX, 310);

    camera.m_bMouseLook = 0;
    float azimuth = camera.m_fAzimuth;
    // The button is still held and the cursor is 90 counts away, so an unchanged azimuth shows
    // that the camera's own flag alone can stop the turning.
    cursorX = 400;
    look.Update();
    EXPECT_EQ(camera.m_fAzimuth, azimuth);
    in = CameraMouseLookInput{};
}

// A slow frame: the pointer goes on moving after the frame read it and before the warp. That motion turns
// the camera in the next frame instead of being warped away.
TEST_F(CameraFixture, MouseLookKeepsTheMotionThatCameAfterTheFramesRead) {
    int32_t pointerX = 300, pointerY = 250;  // where the system has it
    int32_t handlerX = 0, handlerY = 0;      // the mouse handler's copy, read once a frame
    CameraMouseLookInput& in = CameraMouseLook::Input();
    in = CameraMouseLookInput{};
    in.getCursor = [&](int32_t* x, int32_t* y) {
        *x = handlerX;
        *y = handlerY;
    };
    in.setCursor = [&](int32_t x, int32_t y) {
        handlerX = x;
        handlerY = y;
    };
    in.rightHeld = [] { return true; };
    in.warpCursor = [&](int32_t x, int32_t y) {
        pointerX = x;
        pointerY = y;
    };
    in.liveCursor = [&](int32_t* x, int32_t* y) {
        *x = pointerX;
        *y = pointerY;
    };
    CameraMouseLook look;
    camera.m_fAzimuth = 0.0f;
    camera.m_fPolarAngle = 1.49f;
    // One frame in the order that matters: the handler copies the pointer, the pointer moves on,
    // and then Update runs with the outdated copy.
    auto frame = [&](int32_t movedDuringFrame) {
        handlerX = pointerX;
        handlerY = pointerY;
        pointerX += movedDuringFrame;
        look.Update();
    };

    // A frame with mouse look off makes (300, 250) the stored point, from which the motion below
    // is counted.
    camera.m_bMouseLook = 0;
    frame(0);
    camera.m_bMouseLook = 1;
    pointerX += 20;
    // The handler reads 320, so this frame turns by 20 while the pointer is already at 340. The
    // warp goes to 300 plus the unread 20, and the following frame turns by those, which makes 40
    // counts in total.
    frame(20);
    EXPECT_EQ(pointerX, 320) << "the warp keeps the 20 the frame did not read";
    frame(0);
    EXPECT_NEAR(camera.m_fAzimuth, 40 * 0.25f * 0.015f, 1e-6f);
    EXPECT_EQ(pointerX, 300);
    EXPECT_EQ(pointerY, 250);
    in = CameraMouseLookInput{};
}

TEST_F(CameraFixture, MouseLookStepNormalisesAndPinsOnlyForTheTurningButton) {
    int warps = 0;
    bool right = false, left = false, leftTurns = false;
    CameraMouseLookInput& in = CameraMouseLook::Input();
    in = CameraMouseLookInput{};
    in.getCursor = [](int32_t* x, int32_t* y) { *x = *y = 50; };
    in.setCursor = [](int32_t, int32_t) {};
    in.rightHeld = [&] { return right; };
    in.leftHeld = [&] { return left; };
    in.leftButtonTurns = [&] { return leftTurns; };
    in.warpCursor = [&](int32_t, int32_t) { ++warps; };
    CameraMouseControl look;
    const float twoPi = 2.0f * D3DX_PI;

    // In mode 0 the step still brings the angles into one turn and copies them to the scene
    // rotation, but it leaves the pointer alone even with the button held. 7.0 becomes about 0.717
    // and -1.0 about 5.283; the z rotation is not written.
    look.m_nMode = 0;
    camera.m_bMouseLook = 1;
    right = true;
    camera.SetSceneRotation(D3DXVECTOR3(0.0f, 0.0f, 9.0f));
    camera.m_fPolarAngle = 7.0f;
    camera.m_fAzimuth = -1.0f;
    look.Update();
    EXPECT_NEAR(camera.m_fPolarAngle, 7.0f - twoPi, 1e-5f);
    EXPECT_NEAR(camera.m_fAzimuth, -1.0f + twoPi, 1e-5f);
    EXPECT_NEAR(camera.GetSceneRotation().x, 7.0f - twoPi, 1e-5f);
    EXPECT_NEAR(camera.GetSceneRotation().y, -1.0f + twoPi, 1e-5f);
    EXPECT_EQ(camera.GetSceneRotation().z, 9.0f);
    EXPECT_EQ(warps, 0);

    // A warp needs the camera's flag and a turning button: the right one, or the left one if
    // leftButtonTurns says so. The last case shows that this setting without a pressed button does
    // nothing.
    struct Case {
        uint8_t flag;
        bool right, left, leftTurns;
        int warps;
    } cases[] = {
        {1, true, false, false, 1}, {0, true, false, false, 0}, {1, false, true, false, 0},
        {1, false, true, true, 1},  {1, false, false, true, 0},
    };
    look.m_nMode = 1;
    for (const Case& c : cases) {
        camera.m_bMouseLook = c.flag;
        right = c.right, left = c.left, leftTurns = c.leftTurns;
        warps = 0;
        look.Update();
        EXPECT_EQ(warps, c.warps) << int(c.flag) << c.right << c.left << c.leftTurns;
    }
    // The angle is more than a full turn below zero, so adding one turn would still leave -1. NaN
    // gives 0 and so cannot spread into the view.
    EXPECT_NEAR(CameraMouseControl::NormaliseAngle(-twoPi - 1.0f), twoPi - 1.0f, 1e-5f);
    EXPECT_EQ(CameraMouseControl::NormaliseAngle(std::nanf("")), 0.0f);
    in = CameraMouseLookInput{};
}

}  // namespace

// Runs four frames in test mode: two with W and Tab held, one with no key, one with Tab and Space.
// The toggle reacts to the change from released to held, so it needs the empty frame before it can
// fire again.
TEST_F(CameraFixture, TestModeMovesThePlayerTogglesTheInterfaceOnceAPressAndPrintsItsOverlay) {
    std::set<unsigned> held;
    int toggles = 0;
    std::vector<std::pair<int, std::string>> lines;
    std::vector<D3DXVECTOR3> moves;
    HCameraWorld& world = HCamera::World();
    world.keyHeld = [&](unsigned key) { return held.count(key) != 0; };
    world.toggleUiActive = [&] { ++toggles; };
    world.drawDebugLine = [&](int y, const std::string& text) { lines.emplace_back(y, text); };
    world.testModeMoved = [&](SceneGraphEntity* followed, const D3DXVECTOR3& at) {
        EXPECT_EQ(followed, &player);
        moves.push_back(at);
    };
    camera.SetTestMode(true);

    held = {'W', VK_TAB};
    camera.Update(0.016f);
    camera.Update(0.016f);
    EXPECT_EQ(toggles, 1) << "a held Tab is one press";
    // Movement, unlike the toggle, repeats while the key is held. The sizes are asserted and not
    // merely expected because the indexing after them depends on them.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_NEAR(CameraTestDistance(moves[0], D3DXVECTOR3(1000, 0, 1000)), 100.0f, 0.01f);
    // The reported position is the one the player really has after the move.
    EXPECT_EQ(player.GetScenePosition(), moves[1]);
    held = {};
    camera.Update(0.016f);
    held = {VK_TAB, VK_SPACE};
    camera.Update(0.016f);
    EXPECT_EQ(toggles, 2);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].first, 220);
    EXPECT_EQ(lines[1].second.rfind("(ZoomFactor) : (", 0), 0u);
    EXPECT_EQ(lines[3].second.rfind("TargetPos : (", 0), 0u);
    EXPECT_EQ(lines[4].first, 280);
}

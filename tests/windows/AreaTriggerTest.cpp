/*
 * Runs area triggers against a local player in a flat world and checks what walking into them
 * leaves behind. A test places trigger entities, moves or turns the hero, and calls Frame(), which
 * updates every trigger once; the outcome is read from the recorders for warps, chat lines and
 * effects. Trigger behaviour comes from records in a script table that SetUp installs globally,
 * keyed by entity type. The in-world flag, the remembered trigger and the script table are shared
 * program state, so TearDown puts them back. A fired warp is merely a pending position until
 * RunPendingWarp turns it into a request.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/WarpPlacement.h"
#include "shell/WarpWiring.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/WarpFixtures.h"
#include "tables/CEntityScriptTable.h"
#include "windows/chat/CPartyData.h"
#include "windows/npc/AreaTriggers.h"
#include "windows/npc/PortalWarps.h"

namespace areatriggertest {

constexpr float kGround = testsupport::FlatGround::kGround;
constexpr float kPi = 3.14159265f;
constexpr uint32_t kSphere = 0x1E0001;
constexpr uint32_t kFacingSphere = 0x1E0002;
constexpr uint32_t kBox = 0x1E0003;
constexpr uint32_t kLostPortal = 0x1E0004;
constexpr uint32_t kEffect = 0x1E0005;
constexpr uint32_t kSecondSphere = 0x1E0006;
// This number matters, unlike its neighbours': its record is the same as that of kSphere, yet it
// stays quiet until feature 58 is on, so the gate goes by entity type and not by record.
constexpr uint32_t kGated = 0x1E0034;
constexpr uint32_t kLacon03 = 0x1E0007;
constexpr uint32_t kLacon04 = 0x1E0008;

// The effects a trigger starts on an entity.
class RecordingNamedEffects final : public testsupport::FakeEffects {
public:
    // A null name is stored as an empty string, because building a std::string from a null pointer
    // is undefined.
    void CreateNamedEffect(EntityObjectClass* entity, const char* name) override {
        started.emplace_back(entity, name ? name : "");
    }
    std::vector<std::pair<EntityObjectClass*, std::string>> started;
};

// The local player "Hero" in a flat world with the program's trigger wiring; trigger entities of
// kind 30 are placed as the world places them (their size in the scale) and updated frame by frame.
class AreaTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        HalixID2 id(0x30100, 77);
        D3DXVECTOR3 pos(1000, kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        // The 9 here and the 40 of PORTAL_TARGET below are the two values that end the warp
        // request expected in the first test.
        hero.SetReturnPortalId(9);
        portals.Add("PORTAL_TARGET", 5000, 400, 5000, 40).Add("PORTAL_BIND", 9000, 400, 9000, 9);
        // One record for each trigger type. PORTAL_NOWHERE is left out of the portal table on
        // purpose, and the PORTAL_EXT_LACON names are not in it either until a test adds them.
        const struct {
            uint32_t type;
            const char* action;
            const char* shape;
            const char* target;
        } records[] = {
            {kSphere, "SET_PLAYER_NEW_POS", "SPHERE", "PORTAL_TARGET"},
            {kFacingSphere, "SET_PLAYER_NEW_POS", "SPHERE_RECOGNIZE_DIRECTION", "PORTAL_TARGET"},
            {kBox, "SET_PLAYER_NEW_POS", "BOX", "PORTAL_TARGET"},
            {kLostPortal, "SET_PLAYER_NEW_POS", "SPHERE", "PORTAL_NOWHERE"},
            {kEffect, "CREATE_EFFECT", "SPHERE", "fx_glow"},
            {kSecondSphere, "SET_PLAYER_NEW_POS", "SPHERE", "PORTAL_TARGET"},
            {kGated, "SET_PLAYER_NEW_POS", "SPHERE", "PORTAL_TARGET"},
            {kLacon03, "SET_PLAYER_NEW_POS", "SPHERE", "PORTAL_EXT_LACON_03"},
            {kLacon04, "SET_PLAYER_NEW_POS", "SPHERE", "PORTAL_EXT_LACON_04_01"},
        };
        for (const auto& r : records) {
            const std::vector<uint8_t> record =
                testsupport::TriggerRecord(r.type, r.action, r.shape, r.target);
            scripts.AddTriggerRecord(record.data(), record.size());
        }
        savedScripts = EntityTemplateDb::GetScriptTable();
        EntityTemplateDb::SetScriptTable(&scripts);
        InstallWarpWiring();
        warps.Attach();
        // The remembered trigger outlives a fixture, and ids repeat between tests (the first
        // sphere is type kSphere, number 1 each time). A leftover would make the next test's first
        // trigger look already entered, and it would not fire.
        ForgetLastEnteredTrigger();
        g_InWorldFlag = true;
    }
    void TearDown() override {
        g_InWorldFlag = false;
        ForgetLastEnteredTrigger();
        EntityTemplateDb::SetScriptTable(savedScripts);
        // The graph was given the hero's address, and hero is destroyed before world, so it has to
        // be taken out here.
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
    }
    EntityObjectClass* AddTrigger(uint32_t type, const D3DXVECTOR3& position, const D3DXVECTOR3& size,
                                  const D3DXVECTOR3& rotation = D3DXVECTOR3(0, 0, 0)) {
        auto trigger = std::make_unique<EntityObjectClass>();
        // The number counts up from 1, so two triggers of one type still have different ids. The
        // returned pointer stays valid while the vector grows, since the vector holds unique_ptrs.
        HalixID2 id(type, static_cast<uint32_t>(triggers.size() + 1));
        trigger->Setup(&id, "trigger", &position, &rotation, &size, 0, StateID(0x60006));
        triggers.push_back(std::move(trigger));
        return triggers.back().get();
    }
    // One frame of the entity update over every trigger.
    void Frame() {
        for (auto& trigger : triggers) trigger->Update();
    }
    void StandAt(float x, float y, float z) { hero.SetPosition(D3DXVECTOR3(x, y, z)); }

    testsupport::FlatEntityWorld world;
    testsupport::PortalFixture portals;
    testsupport::RecordingWarps warps;
    testsupport::RecordingChat chat;
    CEntityScriptTable scripts{"no-such-folder"};
    const CEntityScriptTable* savedScripts = nullptr;
    CPlayer hero;
    std::vector<std::unique_ptr<EntityObjectClass>> triggers;
};

TEST_F(AreaTriggers, ASphereFiresOncePerEntryAndTheMainLoopWarpsThere) {
    // A scale of 200 is the diameter: the radius is 100, so x 2090 (distance 90) is inside and
    // 2110 (distance 110) is outside.
    AddTrigger(kSphere, D3DXVECTOR3(2000, kGround, 2000), D3DXVECTOR3(200, 200, 200));
    StandAt(2090, kGround, 2000);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(warps.pending.size(), 1u) << "standing still inside fires once";
    EXPECT_FLOAT_EQ(warps.pending[0].x, 5000.0f);
    EXPECT_FLOAT_EQ(warps.pending[0].y, 400.0f);
    StandAt(2110, kGround, 2000);
    Frame();
    EXPECT_TRUE(GetLastEnteredTrigger().IsNull());
    StandAt(2000, kGround, 2000);
    Frame();
    EXPECT_EQ(warps.pending.size(), 2u) << "out and back in fires again";
    EXPECT_TRUE(warps.sent.empty()) << "the trigger only leaves the destination";

    const auto& p = warps.pending.back();
    // The pending position has the portal's height 400, while the request body is expected to
    // carry kGround.
    ASSERT_TRUE(RunPendingWarp(p.x, p.y, p.z));
    ASSERT_EQ(warps.sent.size(), 1u);
    EXPECT_EQ(warps.sent[0].body, testsupport::WarpRequestBody(5000, kGround, 5000, 2, 9, 40));

    // Outside the world nothing is tested.
    g_InWorldFlag = false;
    // The same walk out and back in fired a second warp above; with the flag off the count stays
    // at 2.
    StandAt(2110, kGround, 2000);
    Frame();
    StandAt(2000, kGround, 2000);
    Frame();
    EXPECT_EQ(warps.pending.size(), 2u);
}

TEST_F(AreaTriggers, AFacingTriggerWaitsUntilThePlayerTurnsItsWay) {
    AddTrigger(kFacingSphere, D3DXVECTOR3(2000, kGround, 2000), D3DXVECTOR3(200, 200, 200));
    StandAt(2000, kGround, 2000);
    hero.SetRotation(D3DXVECTOR3(0, kPi, 0));
    Frame();
    hero.SetRotation(D3DXVECTOR3(0, kPi / 2, 0));  // at right angles: still not facing
    Frame();
    EXPECT_TRUE(warps.pending.empty());
    // About 17 degrees off the trigger's own direction, which is +z. The earlier frames inside
    // must not count as an entry, or turning round on the spot could no longer fire it.
    hero.SetRotation(D3DXVECTOR3(0, 0.3f, 0));
    Frame();
    EXPECT_EQ(warps.pending.size(), 1u);
}

TEST_F(AreaTriggers, BoxesTestThePointThirtyUnitsUpAlongTheirOwnAxes) {
    // Centred on its position, the box spans x 2900 to 3100, y 50 to 150 and z 2800 to 3200.
    EntityObjectClass* box = AddTrigger(kBox, D3DXVECTOR3(3000, 100, 3000), D3DXVECTOR3(200, 100, 400));
    const struct {
        float x, y, z;
        bool inside;
    } plain[] = {
        {3000, 25, 3000, true},    // 55 after the lift: just above the lower face
        {3000, 15, 3000, false},   // 45: below it
        {3000, 115, 3000, true},   // 145
        {3000, 125, 3000, false},  // 155: within 30 of the upper face is already outside
        {3099, 50, 3000, true},   {3100, 50, 3000, false},  // on the face is outside
        {3000, 50, 3190, true},
    };
    for (const auto& c : plain) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        StandAt(c.x, c.y, c.z);
        EXPECT_EQ(IsInsideTriggerBox(box, nullptr), c.inside);
    }
    // Turned a quarter about y, the long side lies along x.
    box->SetRotation(D3DXVECTOR3(0, kPi / 2, 0));
    // The half length of 200 now lies along x, so 190 is inside there; along z the half width is
    // 100, so 190 is outside.
    StandAt(3190, 50, 3000);
    EXPECT_TRUE(IsInsideTriggerBox(box, nullptr));
    StandAt(3000, 50, 3190);
    EXPECT_FALSE(IsInsideTriggerBox(box, nullptr));

    StandAt(3190, 50, 3000);
    Frame();
    Frame();
    EXPECT_EQ(warps.pending.size(), 1u);
}

TEST_F(AreaTriggers, OverlappingTriggersTakeTurnsAsTheRememberedOne) {
    AddTrigger(kSphere, D3DXVECTOR3(2000, kGround, 2000), D3DXVECTOR3(400, 400, 400));
    AddTrigger(kSecondSphere, D3DXVECTOR3(2100, kGround, 2000), D3DXVECTOR3(400, 400, 400));
    // Both radii are 200 and the player is 50 from each centre. One trigger is remembered at a
    // time, so each firing displaces the other: two triggers over two frames give 4 warps.
    StandAt(2050, kGround, 2000);
    Frame();
    Frame();
    EXPECT_EQ(warps.pending.size(), 4u);
}

TEST_F(AreaTriggers, ActionsThatDoNotWarp) {
    RecordingNamedEffects effects;
    AddTrigger(kLostPortal, D3DXVECTOR3(2000, kGround, 2000), D3DXVECTOR3(200, 200, 200));
    AddTrigger(kGated, D3DXVECTOR3(6000, kGround, 6000), D3DXVECTOR3(200, 200, 200));
    AddTrigger(kEffect, D3DXVECTOR3(8000, kGround, 8000), D3DXVECTOR3(200, 200, 200));
    AddTrigger(kLacon03, D3DXVECTOR3(10000, kGround, 10000), D3DXVECTOR3(200, 200, 200));

    // A portal the table does not know leaves no warp that could run.
    StandAt(2000, kGround, 2000);
    Frame();
    for (const auto& p : warps.pending) EXPECT_FALSE(p.x > 0 && p.y > 0 && p.z > 0);

    // Feature 58 gates two trigger types.
    StandAt(6000, kGround, 6000);
    Frame();
    // Nothing empties the list between the steps, so this also shows that the unknown portal left
    // no entry at all.
    EXPECT_TRUE(warps.pending.empty());
    world.SetFeature(58, true);
    // Stepping out first makes the next visit a fresh entry, whatever the gated visit left
    // remembered.
    StandAt(1000, kGround, 1000);
    Frame();
    StandAt(6000, kGround, 6000);
    Frame();
    EXPECT_EQ(warps.pending.size(), 1u);

    StandAt(8000, kGround, 8000);
    Frame();
    ASSERT_EQ(effects.started.size(), 1u);
    // The effect starts on the player who walked in, not on the trigger entity.
    EXPECT_EQ(effects.started[0].first, &hero);
    EXPECT_EQ(effects.started[0].second, "fx_glow");

    world.SetFeature(87, true);
    StandAt(10000, kGround, 10000);
    Frame();
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0], "Do not Enter Portal. This Portal Prohibit This Version.");
    EXPECT_EQ(chat.kinds[0], 12);
    EXPECT_EQ(warps.pending.size(), 1u);
}

// The party's exit of that area is the one its party value names.
TEST_F(AreaTriggers, ThePartyExitFollowsThePartyValue) {
    portals.Add("PORTAL_EXT_LACON_04_01", 100, 400, 100, 91)
        .Add("PORTAL_EXT_LACON_04_02", 200, 400, 200, 92)
        .Add("PORTAL_EXT_LACON_04_03", 300, 400, 300, 93)
        .Add("PORTAL_EXT_LACON_04_04", 400, 400, 400, 94);
    AddTrigger(kLacon04, D3DXVECTOR3(2000, kGround, 2000), D3DXVECTOR3(200, 200, 200));
    // The record names exit 01 for every round, but the party value picks the portal: 0 gives 01
    // (x 100), 6 gives 03 (x 300), 7 gives 04 (x 400) and 9 gives 02 (x 200).
    for (const auto& [value, x] :
         std::vector<std::pair<int32_t, float>>{{0, 100}, {6, 300}, {7, 400}, {9, 200}}) {
        SCOPED_TRACE(value);
        CPartyData::Instance().SetParty({}, value, false);
        // Leaving first lets each round enter anew; without it the trigger would fire in the first
        // round alone.
        StandAt(1000, kGround, 1000);
        Frame();
        StandAt(2000, kGround, 2000);
        Frame();
        ASSERT_FALSE(warps.pending.empty());
        EXPECT_FLOAT_EQ(warps.pending.back().x, x);
    }
    CPartyData::Instance().Clear();
    EXPECT_EQ(CPartyData::Instance().GetPortalNumber(), -1);
}

TEST(AreaTriggerGeometry, FacingDirectionTurnsTheZAxis) {
    const struct {
        D3DXVECTOR3 angles;
        D3DXVECTOR3 expected;
    } cases[] = {
        {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1)},
        {D3DXVECTOR3(0, kPi, 0), D3DXVECTOR3(0, 0, -1)},
        {D3DXVECTOR3(0, kPi / 2, 0), D3DXVECTOR3(1, 0, 0)},
        {D3DXVECTOR3(kPi / 2, 0, 0), D3DXVECTOR3(0, -1, 0)},
    };
    // The tolerance is needed because kPi is a rounded float, so its sine is not exactly zero.
    for (const auto& c : cases) {
        const D3DXVECTOR3 d = GetFacingDirection(c.angles);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f);
    }
}

}  // namespace areatriggertest

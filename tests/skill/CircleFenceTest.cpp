// Circle fences: raised and dropped with effects 1070 and 1089, expired on the main-loop timer, the
// local player's move targets clamped to them, move steps refused at their boundary, fenced players
// pushed back in, and their ground decals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "entity/CEntityFactory.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/SkillTables.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "skill/CSkillSlotManager.h"
#include "skill/CircleFenceManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/BugReportCapture.h"
#include "support/HandBuiltGround.h"
#include "support/RecordingQuadQueue.h"
#include "support/TempDir.h"

namespace {

using testsupport::GroundEntity;
using testsupport::GroundPlayer;
using testsupport::HandBuiltGround;
using testsupport::TableRecordBuilder;

// Terrain rising 1 unit per 100 along x: a point's height tells where it was sampled.
float Slope(float x, float) {
    return 50.0f + x / 100.0f;
}

D3DXVECTOR3 OnGround(float x, float z) {
    return D3DXVECTOR3(x, Slope(x, z), z);
}

float Horizontal(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void ExpectAt(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.z, expected.z, 0.01f);
}

constexpr uint32_t kMonster = 4u << 16 | 7;

class CircleFenceTest : public ::testing::Test {
protected:
    static constexpr float kRadius = 300.0f;      // skill 1070, level 0
    static constexpr float kWideRadius = 500.0f;  // skill 1089

    void SetUp() override {
        SetClientLogToStderr(false);
        InstallSkillSlotHooks();
        std::vector<TableRecordBuilder> skills, levels;
        auto add = [&](uint16_t id, uint32_t radius, uint32_t duration) {
            testsupport::skills::SkillFields s;
            s.id = id;
            s.kind = 1;
            skills.push_back(testsupport::skills::SkillRecord(s));
            TableRecordBuilder l = testsupport::skills::SkillLevelRecord(id);
            for (int level = 0; level < 7; ++level) {
                testsupport::skills::SkillLevelFields f;
                f.duration = duration;
                f.values[3] = radius + 100u * static_cast<uint32_t>(level);
                testsupport::skills::SetLevel(l, level, f);
            }
            levels.push_back(l);
        };
        add(1070, 300, 10000);
        add(1089, 500, 20000);
        ASSERT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize, skills).c_str(),
            testsupport::items::WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
                .c_str()));
        Halix3DClass::SetInstance(&ground.engine);
        fences = std::make_unique<CircleFenceManager>();
        GetNetEntityStateHooks().send = [this](uint16_t id, const void* payload) {
            if (id == 0x1207) reported.push_back(static_cast<const NetEntityClass2*>(payload)->GetPosition());
            return 0;
        };
        player = ground.AddPlayer(1, OnGround(5000, 5000));
        ground.SetLocalPlayer(player);
    }
    void TearDown() override {
        GetNetEntityStateHooks() = NetEntityStateHooks{};
        fences.reset();
        Halix3DClass::SetInstance(nullptr);
        LoadSkillTables(nullptr, nullptr);
    }

    static SkillEffectRecord FenceEffect(uint16_t skill, uint8_t level = 0) {
        SkillEffectRecord r;
        r.skillId = skill;
        r.level = level;
        r.startTime = win32::timeGetTime();
        r.durationMs = 60000;
        return r;
    }
    // The owner takes the fence effect, which raises its fence.
    CircleFence* Raise(NetEntityClass2* owner, uint16_t skill = 1070, uint8_t level = 0) {
        owner->GetSkillSlotManager()->InsertEffectRecord(FenceEffect(skill, level));
        return fences->FindFenceByOwner(owner->GetID());
    }
    GroundPlayer* OtherPlayer(uint32_t serial, float x, float z) {
        return ground.AddPlayer(serial, OnGround(x, z));
    }
    GroundEntity* Monster(uint32_t serial, float x, float z) {
        return ground.Add(kMonster, serial, OnGround(x, z), D3DXVECTOR3(-20, 0, -20),
                          D3DXVECTOR3(20, 100, 20));
    }
    void MoveTo(NetEntityClass2* e, float x, float z) {
        ground.graph.SetEntityPosition(e, x, Slope(x, z), z);
    }
    void Head(NetEntityClass2* e, float x, float z) { e->SetMoveTarget(x, Slope(x, z), z, 0, 1); }
    D3DXVECTOR3 Clamp(const D3DXVECTOR3& target) {
        return fences->ClampMoveTarget(target.x, target.y, target.z);
    }

    testsupport::TempDir dir;
    HandBuiltGround ground{Slope};
    std::unique_ptr<CircleFenceManager> fences;
    GroundPlayer* player = nullptr;
    std::vector<D3DXVECTOR3> reported;
};

TEST_F(CircleFenceTest, FenceEffectsRaiseAndDropTheOwnersFence) {
    CircleFence* fence = Raise(player);
    ASSERT_NE(fence, nullptr);
    EXPECT_FLOAT_EQ(fence->GetRadius(), kRadius);
    EXPECT_EQ(fence->GetDuration(), 10000);
    ExpectAt(fence->GetCentre(), player->GetPosition());
    EXPECT_TRUE(fence->GetDecal().IsEnabled());

    // The level picks the level block: level 2 of 1089 is 700 wide.
    GroundPlayer* other = OtherPlayer(2, 5400, 5000);
    CircleFence* wide = Raise(other, 1089, 2);
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->GetRadius(), 700.0f);
    EXPECT_EQ(wide->GetDuration(), 20000);
    // Overlapping circles know each other, both ways, until one goes.
    EXPECT_EQ(fence->GetOverlapping(), std::vector<CircleFence*>{wide});
    EXPECT_EQ(wide->GetOverlapping(), std::vector<CircleFence*>{fence});
    Raise(OtherPlayer(3, 20000, 20000));
    EXPECT_EQ(fence->GetOverlapping().size(), 1u) << "a far fence overlaps nothing";

    EXPECT_TRUE(player->GetSkillSlotManager()->RemoveEffectRecord(1070, 0, 0));
    EXPECT_EQ(fences->FindFenceByOwner(player->GetID()), nullptr);
    EXPECT_TRUE(wide->GetOverlapping().empty());
    EXPECT_EQ(fences->GetFenceCount(), 2u);

    // Unknown skills and levels beyond the seven blocks raise nothing.
    EXPECT_EQ(fences->CreateFence(*player, 1070, 7, 0), nullptr);
    EXPECT_EQ(fences->CreateFence(*player, 1234, 0, 0), nullptr);
    EXPECT_EQ(fences->GetFenceCount(), 2u);

    // Removing a fence frees the local player from it.
    player->GetSkillSlotManager()->AddAreaMember(other->GetID());
    fences->RemoveFence(other->GetID());
    EXPECT_FALSE(player->GetSkillSlotManager()->IsAreaMember(other->GetID()));
    fences->Clear();
    EXPECT_EQ(fences->GetFenceCount(), 0u);
}

TEST_F(CircleFenceTest, AFenceGoesMoreThanFiveSecondsAfterItsDuration) {
    struct Case {
        uint32_t start;
        uint32_t now;
        bool kept;
    } cases[] = {
        {1000, 16000, true},
        {1000, 16001, false},
        {1000, 500, true},  // a start stamped after the tick
        // The millisecond clock wraps between start and tick.
        {0xFFFFF000u, 0xFFFFF000u + 15000u, true},
        {0xFFFFF000u, 0xFFFFF000u + 15001u, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(fences->CreateFence(*player, 1070, 0, c.start), nullptr);
        fences->ExpireFences(c.now);
        EXPECT_EQ(fences->GetFenceCount(), c.kept ? 1u : 0u) << c.start << " " << c.now;
        fences->Clear();
    }

    // On the main loop's timer (every 2 seconds from the manager's start): started a second after it,
    // the fence survives the tick 15 seconds after its start and goes at the next.
    const uint32_t start = win32::timeGetTime() + 1000;
    fences->CreateFence(*player, 1070, 0, start);
    GroundPlayer* other = OtherPlayer(2, 8000, 8000);
    fences->CreateFence(*other, 1089, 0, start);  // 20 seconds: outlives the other
    player->GetSkillSlotManager()->AddAreaMember(player->GetID());
    ASSERT_TRUE(fences->HasExpiryTimer());
    for (int tick = 1; tick <= 8; ++tick) {
        ground.clock.Advance(2.0);
        EXPECT_EQ(win32::DispatchTimers(), 1);
    }
    EXPECT_NE(fences->FindFenceByOwner(player->GetID()), nullptr);
    ground.clock.Advance(2.0);
    win32::DispatchTimers();
    EXPECT_EQ(fences->FindFenceByOwner(player->GetID()), nullptr);
    EXPECT_NE(fences->FindFenceByOwner(other->GetID()), nullptr);
    EXPECT_FALSE(player->GetSkillSlotManager()->IsAreaMember(player->GetID()))
        << "an expired fence holds the local player no longer";
}

TEST_F(CircleFenceTest, PointsOnTheCircleAreInsideAndLookupsKeepListOrder) {
    CircleFence* a = fences->CreateFence(*OtherPlayer(2, 5000, 5000), 1070, 0, 0);
    struct Case {
        float x, z;
        bool inside;
    } cases[] = {
        {5300, 5000, true},     {5000, 4700, true},     {5000 + 212.0f, 5000 + 212.0f, true},
        {5300.1f, 5000, false}, {4699.9f, 5000, false},
    };
    for (const Case& c : cases) EXPECT_EQ(a->Contains(c.x, c.z), c.inside) << c.x << "," << c.z;
    EXPECT_EQ(fences->FindFenceContaining(5300, -9999, 5000), a) << "height does not matter";

    // Three fences; the first contains the point, the third is nearer than the second.
    CircleFence* b = fences->CreateFence(*OtherPlayer(3, 7000, 5000), 1070, 0, 0);
    CircleFence* c = fences->CreateFence(*OtherPlayer(4, 6000, 5000), 1070, 0, 0);
    const D3DXVECTOR3 p = OnGround(5100, 5000);
    EXPECT_EQ(fences->FindNearestFenceOutside(p.x, p.y, p.z), c);
    EXPECT_NE(b, nullptr);
    CircleFence* d = fences->CreateFence(*OtherPlayer(5, 5200, 5000), 1070, 0, 0);
    CircleFence* found[4] = {};
    EXPECT_EQ(fences->CollectFencesContaining(p.x, p.y, p.z, found, 4), 2);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], d);
    EXPECT_EQ(fences->CollectFencesContaining(p.x, p.y, p.z, found, 1), 1);
}

TEST_F(CircleFenceTest, ThePlayersOwnFenceHoldsItsMoveTargets) {
    ASSERT_NE(Raise(player), nullptr);
    struct Case {
        D3DXVECTOR3 target;
        D3DXVECTOR3 expected;
    } cases[] = {
        // Three radii east: the circle point east of the centre, at the terrain height there.
        {OnGround(5900, 5000), OnGround(5300, 5000)},
        // Straight along z (no slope to speak of).
        {OnGround(5000, 5900), OnGround(5000, 5300)},
        {OnGround(5000, 4000), OnGround(5000, 4700)},
        {OnGround(4000, 4000), OnGround(5000 - 212.132f, 5000 - 212.132f)},
        // Inside (on the circle too) the target stays.
        {OnGround(5100, 5050), OnGround(5100, 5050)},
        {OnGround(4700, 5000), OnGround(4700, 5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.z);
        ExpectAt(Clamp(c.target), c.expected);
    }
}

TEST_F(CircleFenceTest, AreaMembersFencesHoldTheTargetAndForeignFencesKeepItOut) {
    // Foreign fences: the target lies in two; the one whose centre is nearer the player wins, and the
    // target moves to its chord point nearer the player.
    GroundPlayer* near = OtherPlayer(2, 6000, 5000);
    GroundPlayer* far = OtherPlayer(3, 6200, 5000);
    Raise(far, 1089);
    Raise(near, 1089);
    ExpectAt(Clamp(OnGround(6100, 5000)), OnGround(6000 - kWideRadius, 5000));
    // Outside every fence the target stays.
    ExpectAt(Clamp(OnGround(4000, 5000)), OnGround(4000, 5000));

    // Bound to `near`'s fence: a target outside it goes to its chord point nearer the target.
    player->GetSkillSlotManager()->AddAreaMember(near->GetID());
    MoveTo(player, 6000, 5000);
    ExpectAt(Clamp(OnGround(7000, 5000)), OnGround(6000 + kWideRadius, 5000));
    ExpectAt(Clamp(OnGround(6100, 5000)), OnGround(6100, 5000));
}

TEST_F(CircleFenceTest, MoveStepsThatCrossABoundaryAreRefused) {
    Raise(player);
    // The owner: the step 100 ahead must stay inside its own fence.
    Head(player, 9000, 5000);
    EXPECT_FALSE(fences->CheckEntityMove(*player));
    MoveTo(player, 5250, 5000);
    EXPECT_TRUE(fences->CheckEntityMove(*player));
    Head(player, 5000, 5000);
    EXPECT_FALSE(fences->CheckEntityMove(*player));

    // Another entity inside the fence stays in; one outside stays out (its edge, 28 ahead, decides).
    GroundEntity* inside = Monster(10, 5000, 5250);
    Head(inside, 5000, 9000);
    EXPECT_TRUE(fences->CheckEntityMove(*inside));
    Head(inside, 5000, 5000);
    EXPECT_FALSE(fences->CheckEntityMove(*inside));
    GroundEntity* outside = Monster(11, 5000 - kRadius - 20, 5000);
    Head(outside, 5000, 5000);
    EXPECT_TRUE(fences->CheckEntityMove(*outside));
    Head(outside, 3000, 5000);
    EXPECT_FALSE(fences->CheckEntityMove(*outside));
    GroundEntity* away = Monster(12, 5000 - kRadius - 35, 5000);
    Head(away, 5000, 5000);
    EXPECT_FALSE(fences->CheckEntityMove(*away));

    // A fence's owner is not kept out of it.
    GroundEntity* owner = Monster(13, 9000, 9000);
    fences->CreateFence(*owner, 1070, 0, 0);
    MoveTo(owner, 9000 - kRadius - 15, 9000);
    Head(owner, 9000, 9000);
    EXPECT_FALSE(fences->CheckEntityMove(*owner));
}

TEST_F(CircleFenceTest, TheBoundPlayerOutsideItsFenceIsPushedBackIn) {
    GroundPlayer* caster = OtherPlayer(2, 6000, 5000);
    CircleFence* fence = Raise(caster, 1089);
    player->GetSkillSlotManager()->AddAreaMember(caster->GetID());
    MoveTo(player, 6600, 5000);
    Head(player, 7000, 5000);
    EXPECT_FALSE(fences->IsInsideAreaFences(*player));
    // Pushed inside by its own radius and 50 more, then refused: its way leads out again.
    EXPECT_TRUE(fences->CheckEntityMove(*player));
    const float radius = CollisionRadiusOf(*player);
    EXPECT_NEAR(Horizontal(player->GetPosition(), fence->GetCentre()), kWideRadius - radius - 50.0f, 0.5f);
    EXPECT_TRUE(fences->IsInsideAreaFences(*player));
    ASSERT_EQ(reported.size(), 1u) << "the new position is reported";
    ExpectAt(reported[0], player->GetPosition());

    // Already inside: not pushed again, and free to move inward.
    Head(player, 6000, 5000);
    EXPECT_FALSE(fences->CheckEntityMove(*player));
    EXPECT_EQ(reported.size(), 1u);
    // A push on an entity still inside is an internal fault: reported, nothing moves.
    testsupport::BugReportCapture reports;
    const D3DXVECTOR3 before = player->GetPosition();
    EXPECT_FALSE(fences->PushInside(*fence, *player));
    ExpectAt(player->GetPosition(), before);
    EXPECT_EQ(reports.Count("Damn It!"), 1u);
}

TEST_F(CircleFenceTest, ThePursuitAndTheFactoryReachTheFences) {
    CEntityFactory factory(0.0f);
    InstallCircleFenceHooks();
    GroundPlayer* caster = OtherPlayer(2, 6000, 5000);
    Raise(caster, 1089);
    const auto& nearFence = GetNetEntityPursuitHooks().nearFence;
    EXPECT_TRUE(nearFence(caster));
    EXPECT_FALSE(nearFence(player)) << "outside, no fence effect";
    player->GetSkillSlotManager()->AddAreaMember(caster->GetID());
    EXPECT_TRUE(nearFence(player)) << "bound to a fence";
    player->GetSkillSlotManager()->RemoveAreaMember(caster->GetID());
    MoveTo(player, 5600, 5000);
    EXPECT_TRUE(nearFence(player)) << "standing in one";

    // A released entity's fence goes with it.
    auto* leaving = new GroundEntity(HalixID2(3u << 16, 40), OnGround(9000, 9000), "leaving");
    fences->CreateFence(*leaving, 1070, 0, 0);
    EXPECT_TRUE(factory.ReleaseEntity(leaving));
    EXPECT_EQ(fences->FindFenceByOwner(HalixID2(3u << 16, 40)), nullptr);
    EXPECT_NE(fences->FindFenceByOwner(caster->GetID()), nullptr);
    GetNetEntityPursuitHooks().nearFence = nullptr;
}

TEST_F(CircleFenceTest, DecalsAreBuiltNearTheCameraAndDrawnWhereSeen) {
    CircleFence* seen = Raise(OtherPlayer(2, 6000, 6000));
    CircleFence* behind = Raise(OtherPlayer(3, 6000, 2000));
    ground.LookFrom(D3DXVECTOR3(6000, 1000, 4500), OnGround(6000, 6000));
    testsupport::RecordingQuadQueue queue;
    fences->UpdateDecals();
    EXPECT_TRUE(seen->GetDecal().IsBuilt());
    EXPECT_FALSE(behind->GetDecal().IsBuilt());
    fences->RenderDecals();
    EXPECT_EQ(queue.quads.size(), 100u);
    // The square covers the circle.
    EXPECT_FLOAT_EQ(seen->GetDecal().GetCell(0).m_Corners[0].x, 6000 - kRadius);

    // Too far to rebuild, still near enough to draw.
    ground.LookFrom(D3DXVECTOR3(6000, 1000, 6000 - 5000), OnGround(6000, 6000));
    seen->GetDecal().Build(D3DXVECTOR3(60000, 0, 0), 1, 1, false);  // fails: no terrain there
    fences->UpdateDecals();
    EXPECT_FALSE(seen->GetDecal().IsBuilt());
}

TEST(CircleFenceTimer, WithoutAMainWindowTheManagerWorksWithoutExpiry) {
    SetClientLogToStderr(false);
    const HWND previous = g_hWnd;
    g_hWnd = nullptr;
    testsupport::BugReportCapture reports;
    {
        CircleFenceManager fences;
        EXPECT_FALSE(fences.HasExpiryTimer());
        EXPECT_EQ(CircleFenceManager::GetInstance(), &fences);
    }
    EXPECT_EQ(reports.Count("Fence Timer Error!"), 1u);
    EXPECT_EQ(CircleFenceManager::GetInstance(), nullptr);
    g_hWnd = previous;
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "core/PerformanceTime.h"
#include "frontend/PreviewWorld.h"
#include "support/ManualClock.h"
#include "support/SampleWorld.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"

namespace {

using frontendtest::EquipCall;
using frontendtest::PreviewWorld;

class PlayerDisplayTest : public ::testing::Test {
protected:
    PlayerDisplayTest() { ResetPerformanceTime(); }
    ~PlayerDisplayTest() override { ResetPerformanceTime(); }

    // A preview at home spot (0, 0, 0) with its entity loaded and standing.
    PlayerDisplayClass& Standing() {
        preview.UpdatePlayer(HalixID2(0x30104, 0), nullptr);
        preview.SetState(PlayerDisplayClass::kStandHome);
        return preview;
    }

    testsupport::ManualClock clock;
    PreviewWorld world;
    PlayerDisplayClass preview{D3DXVECTOR3(0.0f, 0.0f, 0.0f), &world.scene};
};

TEST_F(PlayerDisplayTest, UpdatePlayerBuildsALoadedEntityAndDressesEveryUsedSlot) {
    GateCharacterSlot::Equipment equipment[GateCharacterSlot::kEquipmentSlots];
    equipment[0] = {0x10001, 7};
    equipment[5] = {0x20002, 8};
    equipment[28] = {0x30003, 9};
    equipment[6] = {0, 99};  // no type: not worn
    preview.UpdatePlayer(HalixID2(0x30180, 0), equipment);
    ASSERT_NE(preview.GetEntity(), nullptr);
    EXPECT_EQ(preview.GetEntity()->GetID().m_Type, 0x30180u);
    EXPECT_TRUE(preview.GetEntity()->GetActor()->CheckLoaded());
    EXPECT_TRUE(world.waits.empty()) << "a loaded actor is not waited for";
    EXPECT_EQ(world.equipped, (std::vector<EquipCall>{{0, 0x10001, 7}, {5, 0x20002, 8}, {28, 0x30003, 9}}));

    // A second build replaces the entity; ReleaseEntity forgets it and the preview goes quiet.
    preview.UpdatePlayer(HalixID2(0x30104, 0), nullptr);
    EXPECT_EQ(preview.GetEntity()->GetID().m_Type, 0x30104u);
    preview.ReleaseEntity();
    EXPECT_EQ(preview.GetEntity(), nullptr);
    preview.SetState(PlayerDisplayClass::kRunToFront);
    preview.Step(1.0f);
    EXPECT_EQ(preview.GetState(), PlayerDisplayClass::kStandHome);
}

TEST_F(PlayerDisplayTest, TheLoadIsWaitedForOnlyWhileTheLoaderWorks) {
    // A loader still building: the preview polls until the model is there. Long enough that a loaded
    // machine still starts polling before the model arrives; short of the 1000 polls of about 1 ms.
    world.model.m_CoreDelay = std::chrono::milliseconds(500);
    world.cache.SuspendLoading(false, false);
    preview.UpdatePlayer(HalixID2(0x30104, 0), nullptr);
    ASSERT_NE(preview.GetEntity(), nullptr);
    EXPECT_TRUE(preview.GetEntity()->GetActor()->CheckLoaded());
    ASSERT_FALSE(world.waits.empty());
    EXPECT_LT(world.waits.size(), static_cast<size_t>(PlayerDisplayClass::kLoadPolls));
    EXPECT_EQ(world.waits.front(), PlayerDisplayClass::kLoadPollMs);
    preview.ReleaseEntity();
    world.cache.SuspendLoading(true, true);

    // A loader that has nothing left to do will not bring the model: no waiting at all.
    world.waits.clear();
    ActorModelPort::Install(nullptr);
    preview.UpdatePlayer(HalixID2(0x30104, 0), nullptr);
    ActorModelPort::Install(&world.model);
    EXPECT_TRUE(world.waits.empty());
    EXPECT_FALSE(preview.GetEntity()->GetActor()->CheckLoaded());
}

TEST_F(PlayerDisplayTest, StatesStartTheirAnimationsAndPlaces) {
    struct Case {
        int32_t state;
        const char* animation;  // null: nothing new plays
        bool loop;
        D3DXVECTOR3 position;
    } cases[] = {
        {PlayerDisplayClass::kStandHome, "ani_char_stand", true, {0.0f, 10.0f, 0.0f}},
        {PlayerDisplayClass::kIdleHome, "ani_char_idle", false, {0.0f, 10.0f, 0.0f}},
        {PlayerDisplayClass::kRunToFront, "ani_char_run", true, {0.0f, 10.0f, 0.0f}},
        {PlayerDisplayClass::kStandFront, "ani_char_stand", true, {0.0f, 10.0f, 1000.0f}},
        {PlayerDisplayClass::kIdleFront, "ani_char_idle", false, {0.0f, 10.0f, 1000.0f}},
        {PlayerDisplayClass::kRunHome, "ani_char_run", true, {0.0f, 10.0f, 1000.0f}},
        {9, nullptr, false, {0.0f, 10.0f, 1000.0f}},
    };
    preview.UpdatePlayer(HalixID2(0x30104, 0), nullptr);
    for (const Case& c : cases) {
        auto* inst = PreviewWorld::Inst(preview);
        ASSERT_NE(inst, nullptr);
        // Another animation first: the model already stands from its set-up, and a looping
        // animation that already plays is not started again.
        preview.GetEntity()->GetActor()->PlayAnimation(0, false, nullptr);
        inst->playing.clear();
        preview.SetState(c.state);
        EXPECT_EQ(preview.GetState(), c.state);
        if (c.animation) {
            EXPECT_EQ(inst->playing, c.animation) << c.state;
            EXPECT_EQ(inst->loop, c.loop) << c.state;
        } else {
            EXPECT_EQ(preview.GetAnimationId(), c.state);
        }
        EXPECT_EQ(preview.m_CurrentPosition, c.position) << c.state;
    }
}

TEST_F(PlayerDisplayTest, RunningMovesAtFourHundredAndStopsExactlyOnTheSpot) {
    PlayerDisplayClass& p = Standing();
    p.SetState(PlayerDisplayClass::kRunToFront);
    p.Step(0.5f);
    EXPECT_EQ(p.GetState(), PlayerDisplayClass::kRunToFront);
    EXPECT_NEAR(p.m_CurrentPosition.z, 200.0f, 0.01f);
    EXPECT_NEAR(p.m_Direction.z, 1.0f, 1e-5f);
    p.Step(10.0f);  // would pass the spot
    EXPECT_EQ(p.GetState(), PlayerDisplayClass::kStandFront);
    EXPECT_EQ(p.m_CurrentPosition, D3DXVECTOR3(0.0f, 10.0f, 1000.0f));

    p.SetState(PlayerDisplayClass::kRunHome);
    p.Step(2.0f);
    EXPECT_NEAR(p.m_CurrentPosition.z, 200.0f, 0.01f);
    p.Step(0.6f);
    EXPECT_EQ(p.GetState(), PlayerDisplayClass::kStandHome);
    EXPECT_EQ(p.m_CurrentPosition, D3DXVECTOR3(0.0f, 10.0f, 0.0f));
}

TEST_F(PlayerDisplayTest, AMinuteOfStandingDrawsTheIdleWithOneChanceInThree) {
    // The draws a seeded rand gives decide each case; both outcomes occur over these seeds.
    int idles = 0, stays = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        for (int32_t standing : {PlayerDisplayClass::kStandHome, PlayerDisplayClass::kStandFront}) {
            std::srand(seed);
            const bool expectIdle = std::rand() % 6 < 2;
            std::srand(seed);
            PlayerDisplayClass& p = Standing();
            p.SetState(standing);
            p.Step(59.0f);
            EXPECT_EQ(p.GetState(), standing) << "not yet a minute";
            p.Step(2.0f);
            const int32_t idle = standing == PlayerDisplayClass::kStandHome ? PlayerDisplayClass::kIdleHome
                                                                            : PlayerDisplayClass::kIdleFront;
            EXPECT_EQ(p.GetState(), expectIdle ? idle : standing) << seed;
            EXPECT_EQ(p.GetTimer(), 0.0f);
            (expectIdle ? idles : stays)++;
        }
    }
    EXPECT_GT(idles, 0);
    EXPECT_GT(stays, 0);
}

TEST_F(PlayerDisplayTest, IdleEndsAtNinetyFivePointFivePercent) {
    PlayerDisplayClass& p = Standing();
    for (int32_t idle : {PlayerDisplayClass::kIdleHome, PlayerDisplayClass::kIdleFront}) {
        p.SetState(idle);
        world.model.m_Progress = 95.4f;
        p.Step(0.1f);
        EXPECT_EQ(p.GetState(), idle);
        world.model.m_Progress = 95.5f;
        p.Step(0.1f);
        EXPECT_EQ(p.GetState(), idle == PlayerDisplayClass::kIdleHome ? PlayerDisplayClass::kStandHome
                                                                      : PlayerDisplayClass::kStandFront);
    }
}

TEST_F(PlayerDisplayTest, ShowPlacesTheActorAndShowAtAddsItsOffsets) {
    PlayerDisplayClass& p = Standing();
    auto* inst = PreviewWorld::Inst(p);
    p.Show();
    EXPECT_EQ(inst->updates, 1);
    EXPECT_EQ(inst->renders, 1);
    p.ShowAt(1.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.0f);
    p.ShowAt(1.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.0f);
    EXPECT_EQ(p.m_CurrentPosition.x, 2.0f) << "offsets add up from call to call";
    EXPECT_EQ(inst->renders, 3);
}

TEST(PlayerDisplayLabel, RemainingTimeTurnsIntoDaysAfterTwentyFourHours) {
    testsupport::TempDir dir;
    testsupport::WriteSampleData(dir.Path());
    CTextTable texts((dir.Path() + "/data").c_str());
    g_pTextTable = &texts;
    EXPECT_EQ(PlayerDisplayClass::FormatRemainingTime(86400), "[24 : 0 : 0]");
    EXPECT_EQ(PlayerDisplayClass::FormatRemainingTime(3661), "[1 : 1 : 1]");
    EXPECT_EQ(PlayerDisplayClass::FormatRemainingTime(86401), "1 days");
    EXPECT_EQ(PlayerDisplayClass::FormatRemainingTime(3 * 86400 + 5), "3 days");
    g_pTextTable = nullptr;
}

}  // namespace

// The entity extras through the client's own wiring. Footprints: a sound step of the walk lays one, and the
// player's render draws it as a terrain decal whose alpha runs down until it is gone two seconds after the
// step. Transformed players: the pool's timer ends an expired transformation through the player's own
// special-mode effect, which gives the borrowed instance back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/CPlayer.h"
#include "entity/TransformedActorInstManager.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "item/SkillTables.h"
#include "net/EntityRecords.h"
#include "render/Halix3DClass.h"
#include "shell/EntityExtrasWiring.h"
#include "shell/GameClientManagerClass.h"
#include "skill/ActionMasterHooks.h"
#include "skill/CSkillSlotManager.h"
#include "support/HandBuiltGround.h"
#include "support/HeadlessClient.h"
#include "support/RecordingQuadQueue.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "world/SceneGraphClass.h"

namespace {

// A walker of race 0x100 with the sex bit: its steps on foot show at 64 units.
class Walker : public CPlayer {
public:
    Walker() {
        m_ID = HalixID2(0x30184, 5);
        m_Position = D3DXVECTOR3(2000.0f, 50.0f, 2000.0f);
    }
};

TEST(EntityExtrasWiring, AStepLeavesADecalThatFadesAndIsGoneAfterTwoSeconds) {
    testsupport::HandBuiltGround ground;
    // The performance clock keeps the counter it first met; this test's is the ground's manual one.
    ResetPerformanceTime();
    Halix3DClass::SetInstance(&ground.engine);
    HalixSystemClass system;
    testsupport::ScopedFeatures features{{97, 1}, {161, 1}};
    const PlayerHooks savedPlayer = GetPlayerHooks();
    const ActionMasterHooks savedActions = GetActionMasterHooks();
    InstallEntityExtrasWiring();
    testsupport::RecordingQuadQueue queue;
    Walker walker;
    system.GetElapsedTime();

    GetActionMasterHooks().layFootprint(&walker, 0);
    ASSERT_EQ(walker.GetFootprints().size(), 1u);
    // One render: expiry and drawing, then the textures.
    auto render = [&] {
        queue.quads.clear();
        walker.UpdateFootprints();
        walker.ApplyFootprintTextures();
    };
    render();
    EXPECT_TRUE(queue.quads.empty()) << "drawn from the render after its texture is given";
    const struct {
        double after;    // seconds since the step
        uint32_t alpha;  // 0: nothing drawn
    } frames[] = {{0.5, 150}, {1.5, 50}, {2.0, 0}};
    double now = 0.0;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.after);
        ground.clock.Advance(f.after - now);
        now = f.after;
        render();
        if (f.alpha == 0) {
            EXPECT_TRUE(queue.quads.empty());
            continue;
        }
        ASSERT_EQ(queue.quads.size(), 100u);
        EXPECT_EQ(queue.quads[0].Vertices[0].colour >> 24, f.alpha);
        // A 64-unit square on the right step, 10 units to the side of the walker.
        const ParticleQuadRequest& first = queue.quads.front();
        const ParticleQuadRequest& last = queue.quads.back();
        EXPECT_NEAR(last.Centre.z - first.Centre.z, 64.0f * 0.9f, 0.5f);
        EXPECT_NEAR((first.Centre.x + last.Centre.x) / 2.0f, 2010.0f, 0.5f);
    }
    EXPECT_TRUE(walker.GetFootprints().empty());

    GetPlayerHooks() = savedPlayer;
    GetActionMasterHooks() = savedActions;
    Halix3DClass::SetInstance(nullptr);
    ResetPerformanceTime();
}

TEST(EntityExtrasWiring, AnExpiredTransformationEndsThroughThePlayersSpecialMode) {
    constexpr uint16_t kSpecialMode = 16406;
    constexpr uint32_t kShifterType = 0x38104;
    SetClientLogToStderr(false);
    auto client = std::make_unique<testsupport::HeadlessClient>();
    ASSERT_TRUE(client->Manager()->IsReady());
    testsupport::TempDir dir;
    testsupport::skills::SkillFields skill;
    skill.id = kSpecialMode;
    skill.kind = 16;
    testsupport::skills::SkillLevelFields level;
    level.requiredLevel = 1;
    ASSERT_TRUE(LoadSkillTables(
        testsupport::items::WriteRecords(dir.Path(), "skill.bin", kSkillRecordSize,
                                         {testsupport::skills::SkillRecord(skill)})
            .c_str(),
        testsupport::items::WriteRecords(dir.Path(), "skilllevel.bin", kSkillLevelRecordSize,
                                         {testsupport::skills::SkillLevelRecord(kSpecialMode, level)})
            .c_str()));
    client->AddEntityScript(kShifterType);
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    EntityCreateInfo r;
    r.m_ID = HalixID2(kShifterType, 12);
    r.m_Name = "shifter";
    r.m_Position = D3DXVECTOR3(1000.0f, 0.0f, 1000.0f);
    graph->AddNetEntity(r, nullptr);
    auto* shifter = dynamic_cast<CPlayer*>(graph->FindEntity(r.m_ID));
    ASSERT_NE(shifter, nullptr);
    CSkillSlotManager* skills = shifter->GetSkillSlotManager();
    ASSERT_NE(skills, nullptr);
    TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance();
    ASSERT_NE(transformed, nullptr);
    // The items' dressing is the neighbour left out: no look definitions here.
    auto& look = TransformedActorInstManager::Hooks().applyLook;
    const auto installedLook = look;
    look = [](uint32_t, uint32_t, HalixActorInst* instance, uint32_t) { return instance != nullptr; };

    SkillEffectRecord mode;
    mode.skillId = kSpecialMode;
    mode.durationMs = 5000;
    ASSERT_EQ(skills->AddSkillEffect(mode), 1);
    ASSERT_NE(transformed->Find(r.m_ID), nullptr);
    const uint32_t start = skills->FindSkillEffect(kSpecialMode)->startTime;
    transformed->OnTimer(start + 5006);
    EXPECT_NE(transformed->Find(r.m_ID), nullptr) << "not before duration + 6 ms";
    transformed->OnTimer(start + 5007);
    EXPECT_EQ(transformed->Find(r.m_ID), nullptr);
    EXPECT_FALSE(skills->HasSkillEffect(kSpecialMode));

    look = installedLook;
    client.reset();
    LoadSkillTables(nullptr, nullptr);
    SetClientLogToStderr(true);
}

}  // namespace

// Footprints through the client's own wiring: a sound step of the walk lays one, and the player's render
// draws it as a terrain decal whose alpha runs down until it is gone two seconds after the step.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/HalixSystemClass.h"
#include "entity/CPlayer.h"
#include "render/Halix3DClass.h"
#include "shell/EntityExtrasWiring.h"
#include "skill/ActionMasterHooks.h"
#include "support/HandBuiltGround.h"
#include "support/RecordingQuadQueue.h"
#include "support/ScopedFeatures.h"

namespace {

// A walker of race 0x100 with the sex bit: its steps on foot show at 64 units.
class Walker : public CPlayer {
public:
    Walker() {
        m_ID = HalixID2(0x30184, 5);
        m_Position = D3DXVECTOR3(2000.0f, 50.0f, 2000.0f);
    }
};

TEST(FootprintWiring, AStepLeavesADecalThatFadesAndIsGoneAfterTwoSeconds) {
    testsupport::HandBuiltGround ground;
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
}

}  // namespace

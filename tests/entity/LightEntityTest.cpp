/*
 * Checks that a light entity keeps one light registered with the light manager while it is in
 * view, and how close two points must be to count as the same. The fixture publishes an engine
 * holding the manager, the entity reaches both through that shared instance, and the test reads
 * the result from the entity and from the manager's list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/HalixID2.h"
#include "entity/CLightEntity.h"
#include "render/Halix3DClass.h"
#include "render/HalixLight.h"
#include "render/HalixLightManager.h"

namespace {

// The renderer's light manager under a 3D system without a device: lights are kept, nothing is drawn.
class LightEntityTest : public ::testing::Test {
protected:
    LightEntityTest() {
        engine.SetLightManager(&lights);
        Halix3DClass::SetInstance(&engine);
    }
    ~LightEntityTest() override {
        Halix3DClass::SetInstance(nullptr);
        engine.SetLightManager(nullptr);
    }
    Halix3DClass engine;
    // Declared after the engine because it takes the engine's address. It is therefore destroyed
    // first, so the destructor detaches it from the engine beforehand.
    HalixLightManager lights{&engine};
};

TEST_F(LightEntityTest, ALightFollowsItsEntityAndIsMadeAgainWhenItComesBackIntoView) {
    {
        CLightEntity lamp;
        const HalixID2 id(0xD0001, 1);
        const D3DXVECTOR3 at(100.0f, 5.0f, 200.0f);
        lamp.Setup(&id, "lamp", &at, nullptr, nullptr, 0, StateID(0x60006));
        lamp.SetLightParams(600, 255, 200, 120);
        ASSERT_NE(lamp.GetLight(), nullptr);
        EXPECT_EQ(lights.GetLights().size(), 1u);
        EXPECT_FLOAT_EQ(lamp.GetLight()->GetD3DLight().Range, 600.0f);

        lamp.SetPosition(D3DXVECTOR3(400.0f, 5.0f, 200.0f));
        lamp.Render(0, 0, 0, 0);
        EXPECT_FLOAT_EQ(lamp.GetLight()->GetD3DLight().Position.x, 400.0f) << "the light went along";

        lamp.OnLeaveView();
        EXPECT_EQ(lamp.GetLight(), nullptr);
        EXPECT_TRUE(lights.GetLights().empty());
        lamp.OnEnterView();
        ASSERT_NE(lamp.GetLight(), nullptr);
        EXPECT_FLOAT_EQ(lamp.GetLight()->GetD3DLight().Range, 600.0f) << "same values again";
        // The new light takes the entity's present x of 400, not the 100 given to Setup.
        EXPECT_FLOAT_EQ(lamp.GetLight()->GetD3DLight().Position.x, 400.0f);
    }
    EXPECT_TRUE(lights.GetLights().empty()) << "the entity's light goes with it";
}

// A difference of 0.0001f itself still counts as the same, while a NaN component does not, so a
// comparison that fails on NaN must end in false.
TEST(LightEntityPoints, NearlyTheSameMeansUnderATenThousandthInEveryComponent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        D3DXVECTOR3 b;
        bool same;
    } cases[] = {
        {{0.00005f, 0, 0}, true},  {{0.0002f, 0, 0}, false}, {{0.0001f, 0, 0}, true},
        {{0, 0, -0.0002f}, false}, {{nan, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNearlySamePoint(D3DXVECTOR3(0, 0, 0), c.b), c.same) << c.b.x << " " << c.b.z;
}

}  // namespace

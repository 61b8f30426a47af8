// The sample's shadow picture as the client installs it: the shadow effect clamps its lookup into the
// picture, and the picture is clear at its edge, so a caster's ground patch leaves the ground beyond its
// shadow as it is and draws only the cells under the shadow.
#include <gtest/gtest.h>

#include <vector>

#include "core/PoolTemplateClass.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixShadowClass.h"
#include "support/HeadlessClient.h"
#include "support/SampleWorld.h"
#include "support/TempDir.h"

namespace {

class FlatGround : public HalixShadowGround {
public:
    float GetCellSize() const override { return 100.0f; }
    float GetHeight(float, float) const override { return 0.0f; }
};

TEST(SampleShadow, ACastersGroundPatchDrawsOnlyTheCellsUnderItsShadow) {
    testsupport::TempDir dir;
    testsupport::WriteSampleData(dir.Path());
    testsupport::HeadlessClient client(dir.Path());
    Halix3DClass* system = Halix3DClass::Get();
    ASSERT_NE(system, nullptr);
    HalixShadowClass* shadow = system->GetClientShadow();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->GetShadowTexture(), nullptr);
    system->GetCamera()->SetLookAt(1000.0f, 2000.0f, 900.0f, 1000.0f, 0.0f, 1000.0f);
    // The patch's 14 x 14 vertices are blocks of the shadow patches' pool (200 free at least from the
    // start) until the render that draws them.
    PoolTemplateClass& blocks = PoolTemplateClass::ShadowPatchPool();
    const int free = blocks.Available();
    ASSERT_GE(free, 200);
    shadow->AddCaster(1.0f, FlatGround(), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, false);
    ASSERT_EQ(shadow->GetPatchCount(), 1);
    EXPECT_EQ(blocks.Available(), free - 196);
    std::vector<D3D9DrawRecord>& draws = system->GetDevice()->GetD3DDevice()->NullControl().draws;
    draws.clear();
    EXPECT_EQ(shadow->Render({}), 1);
    EXPECT_EQ(blocks.Available(), free);
    // The patch is 13 x 13 cells of 100; a size-1 picture covers 128 units, the 2 x 2 cells about the
    // caster.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitiveCount, 2u * 2 * 2);
}

}  // namespace
